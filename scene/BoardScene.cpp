/*
 * Paints a pose of the board through a view: court first, then markers, ball and numbers.
 * Positions stay in board units until they are turned into device points, so one pose can be
 * painted at any scale. BoardImage runs the same painting on an image of its own.
 */
#include "scene/BoardScene.h"

#include "scene/CourtDrawing.h"
#include "scene/Markers.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>

#include <cmath>

namespace scene {

namespace {

// Number labels straddle their marker's lower right corner; the sum is a
// float, as the window adds it.
constexpr float LabelOffsetX = 340;
constexpr float LabelOffsetY = 280;

// The label offsets are added before this conversion, so a label's distance from its marker scales
// with the view.
QPointF at(const View &view, float x, float y)
{
    return view.toDevice(BoardPixels(x, y));
}

} // namespace

void PaintBoard(QPainter &painter, const Pose &pose, const View &view, const QFont &labelFont)
{
    painter.save();
    const QRectF area = view.deviceRect();
    // Intersecting respects a clip the caller has set; restore() brings it back.
    painter.setClipRect(area, Qt::IntersectClip);
    painter.fillRect(area, Qt::white);
    PaintCourt(painter, view);
    for (int i = 0; i < 5; ++i) {
        const PlayerPose &red = pose.red[i];
        const PlayerPose &black = pose.black[i];
        PaintPlayer(painter, at(view, red.x, red.y), view.scale, RedTeam, red.angle);
        PaintPlayer(painter, at(view, black.x, black.y), view.scale, BlackTeam, black.angle);
    }
    PaintBall(painter, at(view, pose.ball.x, pose.ball.y), view.scale);
    // A second pass, so that neither a marker nor the ball covers a number.
    for (int i = 0; i < 5; ++i) {
        const QString number = QString::number(i + 1);
        const PlayerPose &red = pose.red[i];
        const PlayerPose &black = pose.black[i];
        PaintNumber(painter, at(view, red.x + LabelOffsetX, red.y + LabelOffsetY), view.scale, number, RedTeam,
                    labelFont);
        PaintNumber(painter, at(view, black.x + LabelOffsetX, black.y + LabelOffsetY), view.scale, number,
                    BlackTeam, labelFont);
    }
    painter.restore();
}

void PaintBoard(QPainter &painter, const Pose &pose, const View &view)
{
    PaintBoard(painter, pose, view, QGuiApplication::font());
}

QImage BoardImage(const Pose &pose, const View &view)
{
    const QRectF area = view.deviceRect();
    // The image reaches from (0, 0) to the area's far corner: an area of 300.5 x 200 at (10, 20)
    // needs 311 x 220 pixels. PaintBoard leaves the strip before the area alone, so the fill makes
    // it white.
    QImage image(static_cast<int>(std::ceil(area.right())), static_cast<int>(std::ceil(area.bottom())),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintBoard(painter, pose, view);
    return image;
}

} // namespace scene
