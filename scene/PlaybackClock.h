#pragma once

#include <vector>

// Where a playback stands after some time: the frame being left and the
// moment on the way to the next one. Pure arithmetic, so that the window's
// timer and the tests agree on every moment.
namespace scene {

struct PlaybackPlan {
    int from = 1;                  // the frame the playback starts at
    int length = 1;                // the play's last frame, >= 1
    double secondsPerFrame = 1.0;  // from one frame to the next, > 0
    bool loop = false;             // start again at frame 1 after the last
    // The move from frame k to k + 1 takes stretches[k - 1] times
    // secondsPerFrame (reading::GlideStretch); 1 for a move not listed.
    std::vector<double> stretches = {};

    [[nodiscard]] double secondsOf(int frame) const;
};

struct PlaybackMoment {
    int frame = 1;        // the frame being left (the last frame once ended)
    double t = 0;         // 0..1 of the way to frame + 1
    bool ended = false;   // only without loop: the last frame was reached
};

// The frame a playback starts at when asked at `current`: there, unless
// there is nothing left to play, when it starts at frame 1.
[[nodiscard]] int PlaybackStart(int current, int length);

// The moment `elapsed` seconds after the start. A loop holds the last frame
// for one step before it starts again at frame 1, so that the end is seen.
[[nodiscard]] PlaybackMoment PlaybackAt(const PlaybackPlan &plan, double elapsed);

} // namespace scene
