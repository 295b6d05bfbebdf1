/*
 * Turns a whole play in place. Each public function picks a `Turn`, and `turnPlay` applies it to
 * both teams and the ball in every frame from 1 on, comparing each marker with frame 0 to leave
 * those on their start-up spots alone. New positions pass through the board limits before they are
 * stored.
 */
#include "model/Reflect.h"

#include "model/BoardLimits.h"
#include "model/FrameStore.h"

namespace reflect {

namespace {

// Markers are 24 board pixels square (360 twips); the ball's disc is centred
// 150 twips from its top-left corner, a player's 180.
constexpr float PlayerSpan = 360;
// Twice the distance from corner to centre, so that reflecting a corner reflects the centre: 2 *
// 150 for the ball.
constexpr float BallSpan = 300;
constexpr float AxisX = 3000;
constexpr float TurnY = 5160;

int wrap(int facing)
{
    // The second remainder is needed because % keeps the sign in C++: -1 gives -1, then 11.
    return ((facing % 12) + 12) % 12;
}

struct Turn {
    bool flipY;         // half a turn, or a mirror about the long axis
    // A player at left 1000 has its centre at 1180; it goes to 6000 - 360 - 1000 = 4640, centre
    // 4820, equally far from 3000. Applying it again gives 1000.
    float x(float left, float span) const { return 2 * AxisX - span - left; }
    float y(float top, float span) const { return flipY ? 2 * TurnY - span - top : top; }
    std::int16_t facing(int k) const { return static_cast<std::int16_t>(flipY ? wrap(k + 6) : wrap(12 - k)); }
};

float limitLeft(float v)
{
    return board_limits::Limit(v, float(board_limits::MaxLeft));
}

float limitTop(float v)
{
    return board_limits::Limit(v, float(board_limits::MaxTop));
}

// One team's players, each through `turn` unless it stands at its spot in
// the line-up.
template <auto GetX, auto GetY, auto GetRot, auto PutX, auto PutY, auto PutRot>
void turnTeam(ClassFrame &frame, const ClassFrame &lineUp, const Turn &turn)
{
    for (int i = 1; i <= 5; ++i) {
        // Both old coordinates are read before either is written, so the comparison and the turn
        // work on the untouched position. Sharing only one coordinate with the line-up does not
        // exempt a player.
        const float x = (frame.*GetX)(i);
        const float y = (frame.*GetY)(i);
        if (x == (lineUp.*GetX)(i) && y == (lineUp.*GetY)(i))
            continue;
        (frame.*PutX)(i, limitLeft(turn.x(x, PlayerSpan)));
        (frame.*PutY)(i, limitTop(turn.y(y, PlayerSpan)));
        (frame.*PutRot)(i, turn.facing((frame.*GetRot)(i)));
    }
}

void turnPlay(FrameStore &store, const Turn &turn)
{
    const ClassFrame &lineUp = store.Frames(0);
    for (int n = FrameStore::FirstFrame; n <= FrameStore::LastFrame; ++n) {
        ClassFrame &frame = store.Frames(n);
        turnTeam<&ClassFrame::GetRED_x, &ClassFrame::GetRED_y, &ClassFrame::GetRED_rot, &ClassFrame::PutRED_x,
                 &ClassFrame::PutRED_y, &ClassFrame::PutRED_rot>(frame, lineUp, turn);
        turnTeam<&ClassFrame::GetBLK_x, &ClassFrame::GetBLK_y, &ClassFrame::GetBLK_rot, &ClassFrame::PutBLK_x,
                 &ClassFrame::PutBLK_y, &ClassFrame::PutBLK_rot>(frame, lineUp, turn);
        // The ball follows the same rule with its own span, and has no facing to turn.
        if (frame.GetBall_x() != lineUp.GetBall_x() || frame.GetBall_y() != lineUp.GetBall_y()) {
            frame.PutBall_x(limitLeft(turn.x(frame.GetBall_x(), BallSpan)));
            frame.PutBall_y(limitTop(turn.y(frame.GetBall_y(), BallSpan)));
        }
    }
}

} // namespace

void MirrorLeftRight(FrameStore &store)
{
    turnPlay(store, Turn{false});
}

void TurnToOtherHalf(FrameStore &store)
{
    turnPlay(store, Turn{true});
}

} // namespace reflect
