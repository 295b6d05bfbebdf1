#pragma once

#include <QString>

// Names one field of the data file for a message ("フレーム 8 の赤 2 の向き").
// Kept as plain numbers and formatted only when a message needs it, since
// the reader passes one for each of its 8682 fields.
struct FieldLabel {
    enum class Part { Path, Name, FrameNumber, X, Y, Rot, Comment };
    enum class Who { Ball, Red, Black };

    Part part = Part::Path;
    int frame = 0;   // records only: 1 to 255
    Who who = Who::Ball;
    int player = 0;  // Red and Black only: 1 to 5

    QString text() const;
};

// The error every part of the reader and writer throws internally; the
// public functions turn it into their result.
struct DataFileError {
    QString why;
};
