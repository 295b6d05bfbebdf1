#pragma once

#include <vector>

struct EditingTimes {
    std::vector<double> keyEmptyMs;     // one keystroke into an empty comment
    std::vector<double> keyFullMs;      // one keystroke into the largest comment the box takes
    std::vector<double> pasteFullMs;    // the paste of that comment into an empty box
    std::vector<double> showLongMs;     // showing a frame whose comment is 1 MiB on one line
    std::vector<double> dragStepMs;     // one drag step of a marker
    std::vector<double> recoveryMs;     // one write of the recovery file of a full play
    bool ok = true;
};

// In-process, offscreen, each keystroke and paste followed by the comment
// box's repaint. The largest comment is one unbroken line of
// CommentBox::MaxLength characters, the costliest layout.
EditingTimes MeasureEditing(int runs);
