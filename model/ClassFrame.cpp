/*
 * Holds the start-up line-up of a frame and the numbered access to its players. Every red and
 * black accessor goes through `player`, which checks the number and turns 1 to 5 into an array
 * position, so the accessors themselves need no check. The two rotate methods share `rotateNext`,
 * which changes the piece and returns its new facing.
 */
#include "model/ClassFrame.h"

#include <stdexcept>
#include <string>

ClassFrame::ClassFrame()
{
    // Both teams stand in one column at x 5760, 600 twips apart: red tops run from 1080 to 3480,
    // black from 6360 to 8760. Red starts facing down (6), black up (0).
    for (int i = 1; i <= 5; ++i) {
        const QString name = QStringLiteral("No.%1").arg(i);
        const auto num = static_cast<std::int16_t>(i);
        RED[i - 1] = Piece{5760, 1080.0f + 600.0f * (i - 1), num, 6, name};
        BLK[i - 1] = Piece{5760, 6360.0f + 600.0f * (i - 1), num, 0, name};
    }
    Ball = Piece{5880, 4920, 0, 0, QStringLiteral("Ball")};
    Comment = QStringLiteral("COMMENTS");
}

Piece &ClassFrame::player(Team &team, int num)
{
    // Checked before the array is indexed, because std::array's operator[] does not have to check
    // its range. The message carries the number as the caller gave it, not the array position.
    if (num < 1 || num > 5)
        throw std::out_of_range("player index " + std::to_string(num) + " is outside 1 to 5");
    return team[num - 1];
}

const Piece &ClassFrame::player(const Team &team, int num)
{
    // The cast selects the overload above, so the range check exists once and this does not call
    // itself. Nothing is written through it, and the result is const again.
    return player(const_cast<Team &>(team), num);
}

// Only 11 wraps; anything else goes up by one. The largest 16-bit value wraps
// to 0 as well, so a facing from a damaged file never turns negative.
std::int16_t ClassFrame::rotateNext(Piece &piece)
{
    piece.rot = (piece.rot == 11 || piece.rot == INT16_MAX) ? 0 : static_cast<std::int16_t>(piece.rot + 1);
    return piece.rot;
}

float ClassFrame::GetRED_x(int num) const { return player(RED, num).x; }
float ClassFrame::GetRED_y(int num) const { return player(RED, num).y; }
std::int16_t ClassFrame::GetRED_num(int num) const { return player(RED, num).num; }
std::int16_t ClassFrame::GetRED_rot(int num) const { return player(RED, num).rot; }
QString ClassFrame::GetRED_name(int num) const { return player(RED, num).name; }
void ClassFrame::PutRED_x(int num, float xValue) { player(RED, num).x = xValue; }
void ClassFrame::PutRED_y(int num, float yValue) { player(RED, num).y = yValue; }
void ClassFrame::PutRED_num(int num, std::int16_t numValue) { player(RED, num).num = numValue; }
void ClassFrame::PutRED_rot(int num, std::int16_t rotValue) { player(RED, num).rot = rotValue; }
// Returns the facing after the step: 10 gives 11, and 11 gives 0.
std::int16_t ClassFrame::RotateNextRED(int num) { return rotateNext(player(RED, num)); }
void ClassFrame::PutRED_name(int num, const QString &nameValue) { player(RED, num).name = nameValue; }

float ClassFrame::GetBLK_x(int num) const { return player(BLK, num).x; }
float ClassFrame::GetBLK_y(int num) const { return player(BLK, num).y; }
std::int16_t ClassFrame::GetBLK_num(int num) const { return player(BLK, num).num; }
std::int16_t ClassFrame::GetBLK_rot(int num) const { return player(BLK, num).rot; }
QString ClassFrame::GetBLK_name(int num) const { return player(BLK, num).name; }
void ClassFrame::PutBLK_x(int num, float xValue) { player(BLK, num).x = xValue; }
void ClassFrame::PutBLK_y(int num, float yValue) { player(BLK, num).y = yValue; }
void ClassFrame::PutBLK_num(int num, std::int16_t numValue) { player(BLK, num).num = numValue; }
void ClassFrame::PutBLK_rot(int num, std::int16_t rotValue) { player(BLK, num).rot = rotValue; }
std::int16_t ClassFrame::RotateNextBLK(int num) { return rotateNext(player(BLK, num)); }
void ClassFrame::PutBLK_name(int num, const QString &nameValue) { player(BLK, num).name = nameValue; }
