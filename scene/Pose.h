#pragma once

#include <array>
#include <optional>

class ClassFrame;

// What one picture of the board shows: where each marker stands and where
// each player looks. Positions are twips (x the marker's left edge, y its
// top edge), as in a frame.
namespace scene {

struct PlayerPose {
    float x = 0;
    float y = 0;
    // Degrees clockwise from straight up; none: a disc without a line.
    std::optional<double> angle;

    friend bool operator==(const PlayerPose &, const PlayerPose &) = default;
};

struct BallPose {
    float x = 0;
    float y = 0;

    friend bool operator==(const BallPose &, const BallPose &) = default;
};

struct Pose {
    std::array<PlayerPose, 5> red;
    std::array<PlayerPose, 5> black;
    BallPose ball;

    friend bool operator==(const Pose &, const Pose &) = default;
};

// The angle of facing `rot` (0..11); none for anything else, which the
// board shows as a disc without a line.
[[nodiscard]] std::optional<double> AngleOf(int rot);

[[nodiscard]] Pose PoseOf(const ClassFrame &frame);

} // namespace scene
