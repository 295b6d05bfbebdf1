#include "scene/MarkerNames.h"

#include "model/FrameStore.h"
#include "model/PlayNames.h"
#include "scene/Caption.h"
#include "scene/PictureMarkers.h"
#include "scene/PictureScene.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace scene {

namespace {

// The name's letters, in board pixels: a little smaller than the numbers.
constexpr double NameSize = 11;
constexpr double NameGap = 1.5;
constexpr double HaloWidth = 3;
constexpr int MaxShown = 16;   // characters; a longer name ends in "…"

QColor colourOf(int m)
{
    return m == reading::BallMarker ? PictureBrown : m < 5 ? PictureRed : PictureBlack;
}

} // namespace

MarkerNames NamesOf(const FrameStore &store)
{
    const PlayNames play = PlayNames::Of(store.Frames(FrameStore::FirstFrame));
    MarkerNames names;
    for (int i = 0; i < 5; ++i) {
        names[i] = PlayNames::Shown(play.red[i], PlayNames::DefaultPlayerName(i + 1));
        names[i + 5] = PlayNames::Shown(play.blk[i], PlayNames::DefaultPlayerName(i + 1));
    }
    names[reading::BallMarker] = PlayNames::Shown(play.ball, PlayNames::DefaultBallName());
    for (QString &name : names)
        if (name.size() > MaxShown)
            name = name.left(MaxShown - 1) + QStringLiteral("…");
    return names;
}

bool AnyName(const MarkerNames &names)
{
    return std::any_of(names.begin(), names.end(), [](const QString &n) { return !n.isEmpty(); });
}

void PaintMarkerNames(QPainter &painter, const View &view, const Pose &pose, const MarkerNames &names,
                      const MarkerSet &leftOut)
{
    if (!AnyName(names))
        return;
    const QFont font = caption::JapaneseFont(std::max(1.0, NameSize * view.scale));
    const QFontMetricsF metrics(font);
    const QRectF area = view.deviceRect();
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int m = 0; m < MarkerCount; ++m) {
        if (names[m].isEmpty() || leftOut[m])
            continue;
        const PlacedMarker placed = PlaceMarker(view, pose, m);
        const double radius = ((m == reading::BallMarker ? BallRadius : PlayerRadius) + NameGap) * view.scale;
        const double width = metrics.horizontalAdvance(names[m]);
        const double x = std::clamp(placed.centre.x() - width / 2, area.left(), std::max(area.left(), area.right() - width));
        double baseline = placed.centre.y() + radius + metrics.ascent();
        if (baseline + metrics.descent() > area.bottom())
            baseline = placed.centre.y() - radius - metrics.descent();
        QPainterPath path;
        path.addText(QPointF(x, baseline), font, names[m]);
        painter.strokePath(path, QPen(CourtWhite, HaloWidth * view.scale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // As text, so that a PDF's reader finds the name.
        painter.setFont(font);
        painter.setPen(colourOf(m));
        painter.drawText(QPointF(x, baseline), names[m]);
    }
    painter.restore();
}

} // namespace scene
