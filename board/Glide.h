#pragma once

#include "reading/PlayReading.h"
#include "scene/Moment.h"

#include <optional>
#include <vector>

class FrameStore;

// Where the markers stand at a moment of a playback: they follow the
// notation's paths, on through a frame where they keep moving. The play is
// read when a playback starts, and again when a moment lies outside what
// was read.
class Glide {
public:
    void Start(const FrameStore &store, int last);
    // The play may change now.
    void Forget() { reading_.reset(); }
    // The moment t (0..1) on the way from `frame` to the next.
    scene::Pose At(const FrameStore &store, int frame, double t);
    // How much longer than a frame's time each move of what was read takes
    // (reading::GlideStretch), from frame 1 on.
    std::vector<double> Stretches() const;

private:
    std::optional<reading::PlayReading> reading_;
};
