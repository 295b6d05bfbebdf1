#pragma once

#include "model/ClassFrame.h"

#include <QString>

#include <array>

// The eleven names a play keeps (the data file's lines 2 to 4, frame 1's
// names): the ball's and the ten players'. A name that is still the
// start-up one ("Ball", "No.1" to "No.5") says nothing about the player.
struct PlayNames {
    QString ball;
    std::array<QString, 5> red;   // players 1 to 5
    std::array<QString, 5> blk;

    [[nodiscard]] static PlayNames Of(const ClassFrame &frame);
    void Put(ClassFrame &frame) const;
    friend bool operator==(const PlayNames &, const PlayNames &) = default;

    [[nodiscard]] static QString DefaultPlayerName(int index) { return QStringLiteral("No.%1").arg(index); }
    [[nodiscard]] static QString DefaultBallName() { return QStringLiteral("Ball"); }
    // The name as a picture shows it: empty for a start-up name or blanks.
    [[nodiscard]] static QString Shown(const QString &name, const QString &defaultName);
};
