#pragma once

#include "Sweep.h"

#include <vector>

class FormMAIN;

// The moments a playback at `ticksPerSecond` shows of a play `length` frames
// long at one second a frame: frame 1 to `length`, `ticksPerSecond` moments
// per move, and the last frame.
struct PlaybackTimes {
    std::vector<double> moments;    // per moment, in milliseconds
    std::vector<double> unchanged;  // the floor, one after each moment
};

// One pass over those moments: per moment FormMAIN::ShowMoment (the pose by
// the pose on the play's paths, the markers moved and turned, the labels moved, at a new
// frame its number and comment) and the repaint `how`; with `floor`, each
// moment is followed by a whole-window repaint with nothing changed.
PlaybackTimes PlayMoments(FormMAIN &form, int length, int ticksPerSecond, Repaint how, bool floor);
