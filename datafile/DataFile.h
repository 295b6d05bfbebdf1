#pragma once

#include "model/FrameStore.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

// The data file: four header lines (stored path, ball name, red names, black
// names, all of frame 1) and one record of 34 fields for each of frames 1 to
// 255, in code page 932 with CR LF line ends. Frame 0, the num fields and the
// names of frames 2 to 255 are not in the file, and none of these functions
// changes CurrentFrame or DataFileName.
//
// Each returns an empty text on success; otherwise why it failed, in
// Japanese, ready to show to the user.

// Writes the file named by store.DataFileName through a temporary file in the
// same folder, so a failed save leaves any existing file as it was (see
// files/OutputFile.h). Where no temporary can be made there, an existing file
// that may be written is written in place, its old bytes put back on any
// failure. Nothing is written unless the whole play encodes.
[[nodiscard]] QString WriteDataFile(const FrameStore &store);

// Reads the file named by store.DataFileName. All or nothing: only a complete,
// valid file changes frames 1 to 255 and frame 1's names.
[[nodiscard]] QString ReadDataFile(FrameStore &store);

// The bytes of the whole file, only what ReadDataFrom reads back: refuses a
// text that code page 932 cannot hold as itself or that holds a NUL, a text
// beyond the field limit, a play beyond the file limit (datafile/Limits.h)
// and a position that is not a finite number, each naming where. Look-alikes
// are written as Cp932::Canonical gives them. `bytes` is set only on success.
[[nodiscard]] QString EncodeDataFile(const FrameStore &store, QByteArray &bytes);

// Reads a data file from `device` (opened for reading here if it is closed).
// Reads no further than the last field, in bounded steps; the reasons name
// the line and the field. The store changes only on success.
[[nodiscard]] QString ReadDataFrom(QIODevice &device, FrameStore &store);
