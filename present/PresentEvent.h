#pragma once

#include <QColor>
#include <QPointF>

// One change of what a presentation shows, at a time on its clock: what a
// recording keeps and a narrated video replays.
struct PresentEvent {
    enum class Kind {
        Glide,    // value: the frame glided to; start: when the glide began
        Reach,    // value: the frame the board stands at
        Blank,    // value: 0 the picture, 1 black, 2 white
        Stroke,   // a stroke of the pen begins at point, in colour
        Extend,   // the stroke under way goes on to point
        Clear,    // the strokes are gone
        Notation, // value: 1 the moves' notation shows, 0 not
    };
    Kind kind = Kind::Reach;
    double at = 0;
    int value = 0;
    double start = 0;
    QPointF point;
    QColor colour;

    bool operator==(const PresentEvent &) const = default;
};
