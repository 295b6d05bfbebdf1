#pragma once

#include "model/ClassFrame.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>

// Positions, facings and the comment of `source` into `target`; names and
// numbers stay.
void CopyFrameContent(const ClassFrame &source, ClassFrame &target);

// The play being edited: frames 0 to 255 (0 is the starting line-up, never
// shown), the frame on the board and the file the play belongs to. The
// program creates exactly one and hands it to whoever needs it.
class FrameStore {
public:
    static constexpr int FirstFrame = 1;
    static constexpr int LastFrame = 255;
    static inline const QString DefaultFileName = QStringLiteral("デフォルト");

    // Throws std::out_of_range for an index outside 0 to 255, and
    // std::logic_error before CreateFrames has filled the store.
    ClassFrame &Frames(int index);
    const ClassFrame &Frames(int index) const;

    void CreateFrames();
    void RenewFrames();
    void CopyFrame(int from, int to);
    void CopyFromPrevious();
    // There is no frame after 255: there the request changes nothing.
    void CopyFromNext();
    void ClearFrame();

    std::int16_t CurrentFrame = 1;
    QString DataFileName = DefaultFileName;
    // The name a ready-made play gives itself (the template menu's), kept
    // while the play is one read from the ready-made plays' folder or
    // started from one and not yet saved under a name of its own; empty
    // otherwise. Never written to a file.
    QString ReadyMadeName;

private:
    std::array<std::unique_ptr<ClassFrame>, LastFrame + 1> frames_;
};
