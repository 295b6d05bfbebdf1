/*
 * Steps a board through a playback's moments without a timer, as fast as they can be shown, and
 * times each together with its repaint.
 */
#include "PlaybackFrames.h"

#include "board/FormMAIN.h"
#include "Stats.h"

PlaybackTimes PlayMoments(FormMAIN &form, int length, int ticksPerSecond, Repaint how, bool floor)
{
    PlaybackTimes times;
    // From the last frame, so that the first moment is a change too.
    form.ShowMoment(length, 0);
    // Untimed, so that painting left over from the jump isn't charged to the first moment.
    RepaintNow(form, Repaint::WholeWindow);
    for (int frame = 1; frame <= length; ++frame) {
        // No move follows the last frame, so it is a single moment: 11 frames at 60 ticks give 10
        // x 60 + 1 = 601.
        const int steps = frame < length ? ticksPerSecond : 1;
        for (int k = 0; k < steps; ++k) {
            const double t = static_cast<double>(k) / ticksPerSecond;
            double start = NowMs();
            form.ShowMoment(frame, t);
            RepaintNow(form, how);
            times.moments.push_back(NowMs() - start);
            if (floor) {
                start = NowMs();
                RepaintNow(form, Repaint::WholeWindow);
                times.unchanged.push_back(NowMs() - start);
            }
        }
    }
    return times;
}
