/*
 * Builds a play for the benchmarks by plain arithmetic on frame and player numbers, with no
 * randomness, so that each run measures the same data.
 */
#include "Play.h"

#include "model/FrameStore.h"

#include <QString>

namespace {

// Steps that are never a multiple of the ranges, so no two neighbouring
// frames share a place.
float along(int frame, int player, int step, int spread, int origin, int range)
{
    // The remainder keeps results from origin to origin + range - 1. Red 1's x in frame 1 is 480 +
    // (37 + 911) % 5000 = 1428, and in frame 2 it is 1465.
    return static_cast<float>(origin + (frame * step + player * spread) % range);
}

QString comment(int n)
{
    static const QString lines[] = {
        QStringLiteral("速攻から%1番へのロングパス。"),
        QStringLiteral("４番が右ウイングでスクリーン、２番はコーナーへ移動（%1）。"),
        QStringLiteral("５番はゴール下でリバウンドに備え、３番がトップに戻る。%1"),
        QStringLiteral("ディフェンスはマンツーマンからゾーンへ切り替え、第%1クォーター。"),
    };
    QString text;
    for (int k = 0; k < 3; ++k) {
        if (k)
            text += QStringLiteral("\r\n");
        // Takes three of the four lines in turn, starting at n % 4: frame 1 gets lines[1], [2] and
        // [3] with the numbers 3, 4 and 5.
        text += lines[(n + k) % 4].arg(n * 3 + k);
    }
    return text;
}

} // namespace

void FillDistinctPlay(FrameStore &store, int last)
{
    for (int n = FrameStore::FirstFrame; n <= last; ++n) {
        ClassFrame &f = store.Frames(n);
        for (int i = 1; i <= 5; ++i) {
            f.PutRED_x(i, along(n, i, 37, 911, 480, 5000));
            f.PutRED_y(i, along(n, i, 53, 1301, 360, 9600));
            // Stays within 0 to 11 and goes up by one a frame, 11 being followed by 0.
            f.PutRED_rot(i, static_cast<std::int16_t>((n + i) % 12));
            f.PutBLK_x(i, along(n, i, 41, 577, 480, 5000));
            f.PutBLK_y(i, along(n, i, 59, 1777, 360, 9600));
            f.PutBLK_rot(i, static_cast<std::int16_t>((n + 2 * i) % 12));
        }
        f.PutBall_x(along(n, 0, 67, 0, 480, 5000));
        f.PutBall_y(along(n, 0, 71, 0, 360, 9600));
        f.PutComment(comment(n));
    }
}
