#pragma once

#include "model/FrameStore.h"

// Small plays for the pictures' tests, in twips as a frame holds them (a
// marker's image's top-left; a player's centre is 180 further, the ball's 150).
namespace plays {

inline FrameStore fresh()
{
    FrameStore store;
    store.CreateFrames();
    return store;
}

// Three frames in the upper half: red 1..5 and black 1..3 move there, the
// ball goes from red 5 to red 4; black 4 and 5 stay on the bench.
inline FrameStore upperHalf()
{
    FrameStore store = fresh();
    for (int n = 1; n <= 3; ++n) {
        ClassFrame &f = store.Frames(n);
        for (int i = 1; i <= 5; ++i) {
            f.PutRED_x(i, 900 + 900 * (i - 1) + 40 * n);
            f.PutRED_y(i, 1200 + 500 * i - 100 * n);
        }
        for (int i = 1; i <= 3; ++i) {
            f.PutBLK_x(i, 1100 + 1200 * (i - 1));
            f.PutBLK_y(i, 1000 + 400 * i + 50 * n);
        }
        f.PutBall_x(n < 3 ? 4600 : 3600);
        f.PutBall_y(n < 3 ? 3700 : 3100);
    }
    store.Frames(2).PutComment(QStringLiteral("５番から４番へパス"));
    return store;
}

// The same play in the lower half, turned half round on the board.
inline FrameStore lowerHalf()
{
    const FrameStore upper = upperHalf();
    FrameStore store = fresh();
    for (int n = 1; n <= 3; ++n) {
        const ClassFrame &u = upper.Frames(n);
        ClassFrame &f = store.Frames(n);
        const auto x = [](float v) { return 6000 - 360 - v; };
        const auto y = [](float v) { return 10320 - 360 - v; };
        for (int i = 1; i <= 5; ++i) {
            f.PutRED_x(i, x(u.GetRED_x(i)));
            f.PutRED_y(i, y(u.GetRED_y(i)));
        }
        for (int i = 1; i <= 3; ++i) {
            f.PutBLK_x(i, x(u.GetBLK_x(i)));
            f.PutBLK_y(i, y(u.GetBLK_y(i)));
        }
        f.PutBall_x(6000 - 300 - u.GetBall_x());
        f.PutBall_y(10320 - 300 - u.GetBall_y());
    }
    return store;
}

// A fast break: everybody runs from the lower half into the upper one.
inline FrameStore fullCourt()
{
    FrameStore store = fresh();
    for (int n = 1; n <= 3; ++n) {
        ClassFrame &f = store.Frames(n);
        for (int i = 1; i <= 5; ++i) {
            f.PutRED_x(i, 800 + 900 * (i - 1));
            f.PutRED_y(i, 8800 - 3000 * (n - 1) - 150 * i);
            f.PutBLK_x(i, 1000 + 900 * (i - 1));
            f.PutBLK_y(i, 7800 - 3000 * (n - 1) - 150 * i);
        }
        f.PutBall_x(f.GetRED_x(1) + 200);
        f.PutBall_y(f.GetRED_y(1));
    }
    return store;
}

} // namespace plays
