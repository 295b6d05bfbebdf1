/*
 * Places labels by twips, paints the markers and passes mouse and wheel input on as signals.
 * Move() is the one place where a position is set, and it feeds both the stored floats and the
 * widget's pixels. Marker pictures come from markerPixmap(), directly or through the pixmap cache.
 * The mouse handlers turn the label's own pixel coordinates into twips before they emit, and both
 * label classes count wheel steps with WheelSteps(), each with its own remainder.
 */
#include "board/PlacedLabel.h"

#include "scene/Markers.h"
#include "toolkit/Twips.h"

#include <QImage>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>

#include <cmath>

namespace {

constexpr int MarkerPixels = 24;

// A marker's picture at `ratio` device pixels per pixel, so that a 200 %
// desktop shows sharp discs; painted on an unscaled image, where the scene
// tests every device pixel at its centre.
template <class Paint>
QPixmap markerPixmap(qreal ratio, Paint paint)
{
    const int side = qRound(MarkerPixels * ratio);
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paint(painter, ratio);
    painter.end();
    // Set only after painting: a painter opened on an image that already has the ratio would scale
    // by it too, on top of the scale given to `paint`. At ratio 2 the image is 48 pixels a side
    // and is laid out as 24.
    image.setDevicePixelRatio(ratio);
    return QPixmap::fromImage(image);
}

// Drawn once for each look and ratio, in Qt's pixmap cache.
template <class Paint>
QPixmap cachedPixmap(const QString &key, qreal ratio, Paint paint)
{
    const QString name = QStringLiteral("korvante-%1@%2").arg(key).arg(ratio);
    QPixmap pixmap;
    // The cache may drop entries when it is full; a miss just paints the picture again.
    if (!QPixmapCache::find(name, &pixmap)) {
        pixmap = markerPixmap(ratio, paint);
        QPixmapCache::insert(name, pixmap);
    }
    return pixmap;
}

} // namespace

void PlacedLabel::Move(float left, float top)
{
    // The floats are kept apart from the widget's pos(), so many small moves do not add up
    // rounding errors.
    left_ = left;
    top_ = top;
    move(Twips::ToPixels(left, top));
}

MarkerBox::MarkerBox(QWidget *parent) : PlacedLabel(parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setCursor(Qt::CrossCursor);
    resize(Twips::ToPixels(375), Twips::ToPixels(375));
}

void MarkerBox::ShowPlayer(const QColor &team, std::optional<double> angle)
{
    const auto paint = [&](QPainter &p, qreal scale) { scene::PaintPlayer(p, {}, scale, team, angle); };
    // The twelve facings are kept; the angles between them (playback) are
    // drawn each time.
    const bool facing = !angle || std::fmod(*angle, 30) == 0;
    // Caching an angle such as 37.4 would fill the cache with pictures that are hardly ever asked
    // for again.
    if (!facing) {
        setPixmap(markerPixmap(devicePixelRatioF(), paint));
        return;
    }
    // -1 marks the disc without a line. It cannot clash with a real angle, since -1 is no multiple
    // of 30 and would have returned above. Opaque red at 90 gives "player-ffff0000-90".
    const QString key = QStringLiteral("player-%1-%2").arg(team.rgb(), 0, 16).arg(angle ? *angle : -1);
    setPixmap(cachedPixmap(key, devicePixelRatioF(), paint));
}

void MarkerBox::ShowBall()
{
    setPixmap(cachedPixmap(QStringLiteral("ball"), devicePixelRatioF(),
                           [](QPainter &p, qreal scale) { scene::PaintBall(p, {}, scale); }));
}

void MarkerBox::mousePressEvent(QMouseEvent *event)
{
    // QLabel's handler is not called, so the event stays accepted and does not go on to the
    // parent.
    emit mousePressed(Twips::FromPixels(event->position().x()), Twips::FromPixels(event->position().y()),
                      event->modifiers());
}

void MarkerBox::mouseMoveEvent(QMouseEvent *event)
{
    emit mouseMoved(Twips::FromPixels(event->position().x()), Twips::FromPixels(event->position().y()));
}

void MarkerBox::mouseReleaseEvent(QMouseEvent *)
{
    emit mouseReleased();
}

int WheelSteps(QWheelEvent *event, int &rest)
{
    event->accept();
    rest += event->angleDelta().y();
    // The division cuts towards zero and the remainder keeps its sign. Three turns of 50 give 0, 0
    // and then 1 step with 30 left over; a single -150 gives -1 step with -30 left.
    const int steps = rest / 120;
    rest -= steps * 120;
    return steps;
}

void MarkerBox::wheelEvent(QWheelEvent *event)
{
    if (const int steps = WheelSteps(event, wheel_))
        emit wheelTurned(steps);
}

NumberLabel::NumberLabel(const QString &text, const QColor &colour, QWidget *parent) : PlacedLabel(text, parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setMargin(0);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::WindowText, colour);
    setPalette(p);
    setCursor(Qt::UpArrowCursor);
    setTextInteractionFlags(Qt::NoTextInteraction);
    resize(Twips::ToPixels(135), Twips::ToPixels(180));
}

void NumberLabel::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        emit mousePressed(Twips::FromPixels(event->position().x()), Twips::FromPixels(event->position().y()));
}

void NumberLabel::mouseMoveEvent(QMouseEvent *event)
{
    // A move event's button() is always NoButton, so the held buttons are tested instead.
    if (event->buttons() & Qt::LeftButton)
        emit mouseMoved(Twips::FromPixels(event->position().x()), Twips::FromPixels(event->position().y()));
}

void NumberLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The release goes out before the click, so a receiver can end a drag first. A release outside
    // the label gives no click; how far the pointer travelled in between is not looked at.
    emit mouseReleased();
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

void NumberLabel::wheelEvent(QWheelEvent *event)
{
    if (const int steps = WheelSteps(event, wheel_))
        emit wheelTurned(steps);
}
