#pragma once

#include "scene/View.h"

#include <QRectF>
#include <QString>

#include <optional>

// The views of the court a picture can show: the whole court upright, as
// the board shows it, or turned landscape, and either half with its basket
// at the top. A view is a region of the board and a turn; the lower half
// is turned half round, so nothing is ever mirrored.
namespace scene {

enum class Court {
    Auto,        // chosen from the play (see PlayView.h)
    Full,        // upright, baskets at the top and the bottom
    Landscape,   // turned a quarter clockwise: the top basket on the right
    Top,         // the upper half, its basket at the top
    Bottom,      // the lower half turned half round, its basket at the top
};

// "auto", "full", "landscape", "top", "bottom": the command line's words.
[[nodiscard]] QString CourtName(Court court);
[[nodiscard]] std::optional<Court> CourtNamed(const QString &name);

// In board pixels: the court's outer lines (the side and end lines), and
// the centre line's height (5040 twips, not the middle of the end lines).
inline constexpr QRectF CourtBounds{32, 24, 336, 640};
inline constexpr double CentreLineY = 336;
// Space kept around the lines, so that a marker on a line is whole.
inline constexpr double CourtMargin = 12;
// How far beyond the board's court region a view grows at most.
inline constexpr double Beyond = 36;

struct CourtView {
    Court court = Court::Full;
    QRectF region;   // board pixels shown
    QRectF lines;    // the outer lines of what is shown: the share's measure
    int turn = 0;    // degrees clockwise

    // Whether a place (board pixels) belongs to the view's side of the
    // centre line (a full view: anywhere on the board).
    [[nodiscard]] bool holds(QPointF board) const;
    // The region grown to show `place` as well, but never across the
    // centre line of a half view; at most the board's court region and a
    // disc beyond it (a marker on the board's edge stays whole).
    [[nodiscard]] CourtView showing(const QRectF &place) const;
    // Where the view lands, turned, in `target`.
    [[nodiscard]] View into(const QRectF &target) const;

    friend bool operator==(const CourtView &, const CourtView &) = default;
};

// The view of `court` (not Auto), with its margin around the lines.
[[nodiscard]] CourtView ViewOf(Court court);

} // namespace scene
