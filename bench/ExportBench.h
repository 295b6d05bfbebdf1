#pragma once

#include "export/ExportSettings.h"

#include <QString>

#include <vector>

class FrameStore;

struct AnimationRuns {
    std::vector<double> exportMs;   // WriteAnimation, the whole export
    std::vector<double> encoderMs;  // the writer alone on pictures drawn before
    long long bytes = 0;            // of the export's file
    double seconds = 0;             // the play's length in the file
    int pictures = 0;
    double prepareMs = 0;           // drawing the floor's pictures, untimed
    std::vector<double> ffmpegMs;   // FFmpeg's command line fed the same pictures (video only)
    QString ffmpegSkipped;          // why there is no such floor
    bool ok = true;
};

// `runs` exports of settings' frames of `store` by WriteAnimation, each
// followed by its floor: the same writer (VideoWriter or GifWriter) with the
// same settings, opened, fed the same number of pictures and finished, the
// pictures being the composition of the same moments drawn before the clock
// runs (a hold's pictures are one picture shared). For a video, also the
// second floor: `ffmpeg -f rawvideo ... -c:v libx264` with the writer's
// preset and quality, the same pictures piped in. In a temporary folder.
AnimationRuns MeasureAnimation(const FrameStore &store, const ExportSettings &settings, int runs);

// `runs` storyboards of settings' frames by WriteStoryboard.
std::vector<double> MeasureStoryboard(const FrameStore &store, const ExportSettings &settings, int runs,
                                      long long *bytes);
