#pragma once

#include <QByteArray>
#include <QString>

// What the reader and the writer promise on any input, checked by the fuzzing harnesses
// and, on the kept inputs, by the ordinary test suite. Each returns an empty
// text when the promise held, otherwise what broke.

// ReadDataFrom over a buffer, as ReadDataFile does over a file: either the
// whole play is read and what the file does not hold keeps its value, or the
// store is left exactly as it was. A play read is saved and read again
// unchanged.
QString CheckDataFileRead(const QByteArray &bytes);

// The writer over a play built from `bytes` (any texts, positions, facings
// and path): EncodeDataFile either refuses it, leaving its output alone, or
// writes a file that ReadDataFrom reads back to the same play, each text as
// Cp932::Canonical gives it.
QString CheckDataFileWrite(const QByteArray &bytes);

// ParseTips, as LoadTips uses it: no line holds a CR, the lines give back
// the decoded text, and each line is the decoding of its own bytes.
QString CheckTipsParse(const QByteArray &bytes);
