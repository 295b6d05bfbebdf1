#pragma once

#include "model/ClassFrame.h"
#include "reading/Notation.h"

#include <QList>
#include <QMetaType>
#include <QStringList>

#include <functional>

// Plays for the notation's tables: the markers placed by their centres, each
// frame a copy of the one before with a few changes.
namespace playbuilder {

using Step = std::function<void(ClassFrame &)>;

// Markers by name.
constexpr int R1 = 0, R2 = 1, R3 = 2, R4 = 3, R5 = 4;
constexpr int B1 = 5, B2 = 6, B3 = 7, B4 = 8, B5 = 9;
constexpr int Ball = reading::BallMarker;

inline void put(ClassFrame &f, int marker, double cx, double cy)
{
    const double c = marker == Ball ? reading::BallCentre : reading::PlayerCentre;
    const auto x = static_cast<float>(cx - c);
    const auto y = static_cast<float>(cy - c);
    if (marker == Ball) {
        f.PutBall_x(x);
        f.PutBall_y(y);
    } else if (marker < 5) {
        f.PutRED_x(marker + 1, x);
        f.PutRED_y(marker + 1, y);
    } else {
        f.PutBLK_x(marker - 4, x);
        f.PutBLK_y(marker - 4, y);
    }
}

// A player at (cx, cy) with the ball beside them: 200 twips to the right,
// 30 below, well within reach.
inline void with(ClassFrame &f, int player, double cx, double cy)
{
    put(f, player, cx, cy);
    put(f, Ball, cx + 200, cy + 30);
}

// Frame 1 is the line-up (everybody in a column on the right, the ball
// loose) changed by steps[0]; frame k + 1 is frame k changed by steps[k].
inline QList<ClassFrame> play(const QList<Step> &steps)
{
    QList<ClassFrame> frames;
    ClassFrame f;
    for (const Step &step : steps) {
        step(f);
        frames.append(f);
    }
    return frames;
}

// A play towards the top basket with every symbol: red 1 dribbles right with
// black 1 tight on him, red 4 sets a screen on black 1, red 1 dribbles off
// it, hands the ball to red 2 running past, red 2 drives and shoots.
inline QList<ClassFrame> showcase()
{
    return play({
        [](ClassFrame &f) {
            with(f, R1, 3000, 3600);
            put(f, R2, 1200, 2600);
            put(f, R3, 4800, 2600);
            put(f, R4, 3000, 2300);
            put(f, R5, 3900, 1300);
            put(f, B1, 3000, 3250);
            put(f, B2, 1450, 2350);
            put(f, B3, 4550, 2350);
            put(f, B4, 3000, 1950);
            put(f, B5, 3650, 1100);
            f.PutComment(QStringLiteral("1番が右へ"));
        },
        [](ClassFrame &f) {
            with(f, R1, 3900, 3300);
            put(f, B1, 3800, 2980);
            f.PutComment(QStringLiteral("4番が寄る"));
        },
        [](ClassFrame &f) {
            put(f, R4, 3550, 2900);
            put(f, B4, 3150, 2500);
            f.PutComment(QStringLiteral("4番を使って左へ"));
        },
        [](ClassFrame &f) {
            with(f, R1, 2700, 2500);
            put(f, B1, 3700, 3050);
            f.PutComment(QStringLiteral("2番へ"));
        },
        [](ClassFrame &f) {
            put(f, R2, 2450, 2250);
            put(f, Ball, 2420, 2200);
            put(f, B2, 1900, 2300);
            f.PutComment(QStringLiteral("2番がゴールへ"));
        },
        [](ClassFrame &f) {
            with(f, R2, 2700, 1400);
            put(f, B2, 2400, 1600);
            f.PutComment(QStringLiteral("フィニッシュ"));
        },
        [](ClassFrame &f) {
            put(f, Ball, 3000, 700);
            f.PutComment(QStringLiteral("リバウンド"));
        },
    });
}

inline QString nameOf(int marker)
{
    if (marker == Ball)
        return QStringLiteral("ball");
    return (marker < 5 ? QStringLiteral("R%1") : QStringLiteral("B%1")).arg(marker % 5 + 1);
}

inline QString nameOf(reading::Symbol symbol)
{
    switch (symbol) {
    case reading::Symbol::Run: return QStringLiteral("run");
    case reading::Symbol::Dribble: return QStringLiteral("dribble");
    case reading::Symbol::Pass: return QStringLiteral("pass");
    case reading::Symbol::Screen: return QStringLiteral("screen");
    case reading::Symbol::HandOff: return QStringLiteral("hand-off");
    case reading::Symbol::Shot: return QStringLiteral("shot");
    }
    return {};
}

// "R1 dribble, ~B1 run, ball pass": the defence's marks with a tilde.
inline QString described(const QList<reading::Mark> &marks)
{
    QStringList parts;
    for (const reading::Mark &mark : marks)
        parts.append((mark.defence ? QStringLiteral("~") : QString()) + nameOf(mark.marker) + ' '
                     + nameOf(mark.symbol));
    return parts.join(QStringLiteral(", "));
}

} // namespace playbuilder

Q_DECLARE_METATYPE(playbuilder::Step)
