#pragma once

#include "reading/Notation.h"
#include "scene/MarkerNames.h"
#include "scene/PlayView.h"
#include "scene/Pose.h"
#include "scene/View.h"

#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

class QPainter;

// One picture of the court worked out once as a value: where each marker,
// each mark of the notation and each name goes, in the order they are
// painted. The painters only draw this value, and tests check its geometry
// (no arrowhead under a disc, no name over another disc) without pixels.
namespace scene {

// How a picture draws the team without the ball.
enum class DefenceStyle {
    // A white disc ringed in the team's colour, the number in that colour:
    // on a black-and-white copy it stays light where the attack's filled
    // discs turn dark.
    Outlined,
    // Filled like the attack, told apart by the team's colour only.
    Filled,
};

// What a picture of the court shows.
struct SceneContent {
    Pose pose;
    MarkerSet leftOut{};
    QList<reading::Mark> marks;         // the notation, under the markers
    double marksFrom = 0;      // only the way ahead of a marker this far through its move
    double marksOpacity = 1;
    MarkerNames names;
    // Who has the ball, and who has it at the end of the move under way:
    // drawn over the other discs, the ball beside them rather than on them.
    std::optional<int> holder;
    std::optional<int> receiver;
    reading::Team attack = reading::Team::Red;   // the other team is the defence
    DefenceStyle defence = DefenceStyle::Outlined;
};

// A mark as drawn: its line in board pixels, its end drawn back to the
// edge of a disc that stands there so that the head shows; over the discs
// when no part of it is clear of them.
// A screen's bar that a disc would cover is drawn over the discs: a
// standing screener's, which would lie between him and the defender he
// touches, as a bar on the edge of his disc facing that defender, without
// its stroke.
struct DrawnMark {
    reading::Mark mark;
    QPolygonF line;
    bool over = false;
    bool barOver = false;

    [[nodiscard]] bool headed() const;   // ends in an arrowhead
    [[nodiscard]] QPointF tip() const { return line.isEmpty() ? QPointF() : line.last(); }
};

struct DrawnMarker {
    int marker = 0;             // 0..10, BallMarker the ball
    QPointF centre;             // device pixels
    double radius = 0;          // device pixels, with the white outline
    bool away = false;          // outside the view, at its edge as a ring
    bool outlined = false;      // a defender in DefenceStyle::Outlined
    std::optional<double> angle;   // the facing as shown
};

struct DrawnName {
    int marker = 0;
    QString text;
    QPointF baseline;   // device pixels: the text's left end on its baseline
    QRectF box;         // the letters with their halo
};

struct SceneDrawing {
    View view;
    QList<DrawnMark> marks;        // board pixels, through view
    double marksFrom = 0;
    double marksOpacity = 1;
    QList<DrawnMarker> markers;    // painting order: defence, attack, the holder, the ball
    qsizetype barsAt = 0;          // the screens' bars drawn over are painted before markers[barsAt]
    QList<DrawnName> names;
    double nameSize = 0;           // the names' pixel size
};

// Where a ball held by `holder` is drawn (board pixels): beside the disc,
// touching it, in the ball's own direction from the centre (below right when
// it lies on the centre); where it is when it does not overlap the disc.
// A scene turns it further round the disc, off any other player's.
[[nodiscard]] QPointF BallBeside(QPointF ball, QPointF holder);

// Where marker `m` standing at `board` (board pixels) is drawn, in device
// pixels, and whether it is away: a marker outside the view's region at the
// nearest place inside its edge.
struct PlacedMarker {
    QPointF centre;
    bool away = false;
};
[[nodiscard]] PlacedMarker PlaceAt(const View &view, QPointF board, int m);

[[nodiscard]] SceneDrawing DrawScene(const View &view, const SceneContent &content);

// Drawing of the caller's own on the court, through the same view (arrows,
// notation): under the markers, and over them. Painted clipped to the view.
using Overlay = std::function<void(QPainter &painter, const View &view)>;
struct Overlays {
    Overlay underMarkers;
    Overlay overMarkers;
};

// The court, the marks, the under-overlay, the markers with the screens'
// bars drawn over them under the ball handler and the ball, the names, then
// the over-overlay, clipped to the view.
void PaintSceneDrawing(QPainter &painter, const SceneDrawing &drawing, const Overlays &overlays = {});

} // namespace scene
