/*
 * Converts a frame's players, numbered from 1, and their facings into a Pose indexed from 0,
 * keeping positions in twips.
 */
#include "scene/Pose.h"

#include "model/ClassFrame.h"

namespace scene {

std::optional<double> AngleOf(int rot)
{
    if (rot < 0 || rot > 11)
        return std::nullopt;
    // Facing 3 gives 90 degrees, 11 gives 330.
    return rot * 30.0;
}

Pose PoseOf(const ClassFrame &frame)
{
    Pose pose;
    for (int i = 1; i <= 5; ++i) {
        pose.red[i - 1] = {frame.GetRED_x(i), frame.GetRED_y(i), AngleOf(frame.GetRED_rot(i))};
        pose.black[i - 1] = {frame.GetBLK_x(i), frame.GetBLK_y(i), AngleOf(frame.GetBLK_rot(i))};
    }
    pose.ball = {frame.GetBall_x(), frame.GetBall_y()};
    return pose;
}

} // namespace scene
