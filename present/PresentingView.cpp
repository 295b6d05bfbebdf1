/*
 * Draws the team's picture and turns the mouse into steps and pen strokes. The free functions
 * paint at whatever size they are given, so the presenter's view can share them. PresentingView
 * passes clicks, drags and wheel turns to the session, whose changed signal brings the repaint
 * that shows the result. Strokes are handed over as fractions of the window and scaled back when
 * painted, which keeps them in place on the picture at other sizes. A press stays undecided until
 * the pointer moves far enough to draw or the button is released.
 */
#include "present/PresentingView.h"

#include "model/FrameStore.h"
#include "scene/Caption.h"
#include "scene/Composition.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

constexpr int PointerRestMilliseconds = 3000;

// A stroke's width: a marker pen on a board seen from the back of a room.
double penWidth(QSize size)
{
    // In proportion to the height, so a stroke looks alike in the large and small pictures: 6
    // pixels at 1080 high, and 3 from 540 down.
    return std::max(3.0, size.height() / 180.0);
}

void paintStrokes(QPainter &painter, QSize size, const QList<Presentation::Stroke> &strokes)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The points are mapped rather than the painter scaled, since unequal scales across and down
    // would distort the pen's width.
    const QTransform toDevice = QTransform::fromScale(size.width(), size.height());
    for (const Presentation::Stroke &stroke : strokes) {
        QPen pen(stroke.colour, penWidth(size), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        const QPolygonF points = toDevice.map(stroke.points);
        // A polyline needs two points to show anything; a single point is drawn as a dot, round
        // because of the pen's cap.
        if (points.size() == 1)
            painter.drawPoint(points.first());
        else
            painter.drawPolyline(points);
    }
    painter.restore();
}

} // namespace

void PaintPresented(QPainter &painter, QSize size, const Presentation &session)
{
    // A blank screen returns before the composition and the strokes, so neither shows through.
    switch (session.BlankScreen()) {
    case Presentation::Blank::Black:
        painter.fillRect(QRect(QPoint(0, 0), size), Qt::black);
        return;
    case Presentation::Blank::White:
        painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
        return;
    case Presentation::Blank::None:
        break;
    }
    // The notation under the markers, as the exports draw it.
    session.CompositionAt(size).paint(painter, session.CurrentPicture());
    paintStrokes(painter, size, session.Strokes());
}

void PaintKeyList(QPainter &painter, const QRect &area)
{
    const QFont font = caption::JapaneseFont(std::max(12.0, area.height() / 36.0));
    const QStringList lines = Presentation::KeyList();
    const double lineHeight = caption::LineHeight(font);
    const QFontMetricsF metrics(font);
    double width = 0;
    for (const QString &line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    const double pad = lineHeight / 2;
    // Wide enough for the longest line, with half a line's height of padding on each side.
    const QRectF box(area.left() + pad, area.top() + pad, width + 2 * pad, lineHeight * lines.size() + 2 * pad);
    painter.save();
    painter.fillRect(box, QColor(0, 0, 0, 200));
    caption::PaintLines(painter, lines, font, box.adjusted(pad, pad, -pad, -pad), Qt::white);
    painter.restore();
}

void PaintRecordingMark(QPainter &painter, const QRect &area, const Presentation &session, bool top)
{
    if (session.RecordingMark().isEmpty())
        return;
    const QFont font = caption::JapaneseFont(std::max(12.0, area.height() / 40.0));
    const double lineHeight = caption::LineHeight(font);
    const QFontMetricsF metrics(font);
    const double pad = lineHeight / 3;
    const double dot = lineHeight * 0.6;
    const double barWidth = lineHeight * 3;
    // Left to right: dot, text and level bar with a pad around each. The positions below follow
    // the same order, so a change here must be made there too.
    const double width = pad + dot + pad + metrics.horizontalAdvance(session.RecordingMark()) + pad + barWidth + pad;
    const double height = lineHeight + 2 * pad;
    const QRectF box(area.right() - width - pad, top ? area.top() + pad : area.bottom() - height - pad, width, height);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(box, QColor(0, 0, 0, 190));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(230, 0, 18));
    painter.drawEllipse(QRectF(box.left() + pad, box.center().y() - dot / 2, dot, dot));
    const QRectF text(box.left() + 2 * pad + dot, box.top() + pad, metrics.horizontalAdvance(session.RecordingMark()), lineHeight);
    caption::PaintLines(painter, {session.RecordingMark()}, font, text, Qt::white);
    // The level: green while the microphone hears, grey and empty while not.
    const QRectF bar(text.right() + pad, box.center().y() - lineHeight / 4, barWidth, lineHeight / 2);
    painter.setBrush(QColor(90, 90, 90));
    painter.drawRect(bar);
    // A negative level leaves the grey bar empty.
    if (session.RecordingLevel() >= 0) {
        // Speech peaks far below full scale: the bar reads on a log scale.
        const double db = 20 * std::log10(std::max(session.RecordingLevel(), 1e-4));
        const double shown = std::clamp((db + 60) / 60, 0.0, 1.0);
        painter.setBrush(QColor(60, 200, 90));
        painter.drawRect(QRectF(bar.left(), bar.top(), bar.width() * shown, bar.height()));
    }
    painter.restore();
}

PresentingView::PresentingView(Presentation &session, QWidget *parent) : QWidget(parent), session_(session)
{
    setObjectName(QStringLiteral("PresentingView"));
    setWindowTitle(QStringLiteral("プレゼンテーション"));
    // Every pixel is painted each time: nothing to erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
    // Moves must arrive with no button held as well, or a hidden pointer would not come back when
    // the mouse moves.
    setMouseTracking(true);
    pointerRest_.setSingleShot(true);
    pointerRest_.setInterval(PointerRestMilliseconds);
    // A held button keeps the pointer visible, even when the hand pauses in the middle of a
    // stroke.
    connect(&pointerRest_, &QTimer::timeout, this, [this] {
        if (!pressedAt_)
            setCursor(Qt::BlankCursor);
    });
    // Started here so that the pointer also hides if the mouse is never moved.
    pointerRest_.start();
    setFocusPolicy(Qt::StrongFocus);
    connect(&session_, &Presentation::changed, this, qOverload<>(&QWidget::update));
}

void PresentingView::SetCornerNotes(bool on)
{
    cornerNotes_ = on;
    update();
}

void PresentingView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    PaintPresented(painter, size(), session_);
    if (!cornerNotes_)
        return;
    // With no presenter's view the coach sees the recording here, low on
    // the right, where the captions rarely reach, above a note's corner;
    // the narrated video is drawn afresh, without it.
    PaintRecordingMark(painter, rect().adjusted(0, 0, 0, -(std::max(12, height() / 54) * 2 + 16)), session_, false);
    if (session_.ShowsKeys())
        PaintKeyList(painter, rect());
    // For the presenter's eyes, small in a corner: a number being typed and
    // a note such as where a picture went. Never in a saved picture.
    const QString corner = session_.TypedNumber().isEmpty() ? session_.Note() : session_.TypedNumber() + u'_';
    if (corner.isEmpty())
        return;
    QFont font = painter.font();
    font.setPixelSize(std::max(12, height() / 54));
    painter.setFont(font);
    // The bounding rectangle is placed relative to the text's baseline, so just its size, with the
    // margins added, is used for the box below.
    const QRect box = painter.fontMetrics().boundingRect(corner).adjusted(-8, -4, 8, 4);
    const QRect at(QPoint(width() - box.width() - 8, height() - box.height() - 8), box.size());
    painter.fillRect(at, QColor(0, 0, 0, 160));
    painter.setPen(Qt::white);
    painter.drawText(at, Qt::AlignCenter, corner);
}

// Turns a window position into fractions of its size: x 480 in a window 1920 wide is 0.25. A drag
// that leaves the window gives values below 0 or above 1. The floor of 1 avoids dividing by zero.
QPointF PresentingView::inPicture(QPointF at) const
{
    return {at.x() / std::max(1, width()), at.y() / std::max(1, height())};
}

void PresentingView::mousePressEvent(QMouseEvent *event)
{
    // Nothing is sent to the session yet; the move and release handlers decide what the press was.
    if (event->button() == Qt::LeftButton)
        pressedAt_ = event->position();
}

void PresentingView::mouseMoveEvent(QMouseEvent *event)
{
    // Comes before the early returns so that a plain move also shows the pointer and restarts its
    // rest.
    setCursor(Qt::CrossCursor);
    pointerRest_.start();
    if (!pressedAt_ || !(event->buttons() & Qt::LeftButton))
        return;
    if (!drawing_) {
        // A hand's tremble on a click is not a stroke.
        if ((event->position() - *pressedAt_).manhattanLength() < QApplication::startDragDistance())
            return;
        drawing_ = true;
        // Begins at the press, not at the current position, so the distance covered before the
        // threshold is part of the line. With a drag distance of 10, moving 6 across and 3 down
        // makes 9 and is still a click.
        session_.BeginStroke(inPicture(*pressedAt_));
    }
    // The move that begins a stroke gets here too, so its own position is added at once.
    session_.ExtendStroke(inPicture(event->position()));
}

void PresentingView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !pressedAt_)
        return;
    pressedAt_.reset();
    // Clears the flag for the next press and tells whether this one drew; a finished stroke must
    // not step the play as well.
    if (std::exchange(drawing_, false))
        return;
    session_.Next();
}

void PresentingView::leaveEvent(QEvent *)
{
    // Keeps the cursor from being blanked while the pointer is elsewhere; the next move over the
    // window starts the timer again.
    pointerRest_.stop();
}

void PresentingView::wheelEvent(QWheelEvent *event)
{
    // A notch is 120, and turning towards the user is negative and steps forward. Three deltas of
    // -50 make -150: one step on, with -30 kept for later. A single delta of 360 steps back three
    // times.
    wheel_ += event->angleDelta().y();
    // One step a notch; a touchpad's small deltas add up to one.
    while (std::abs(wheel_) >= 120) {
        if (wheel_ < 0) {
            wheel_ += 120;
            session_.Next();
        } else {
            wheel_ -= 120;
            session_.Previous();
        }
    }
    // Accepted even when no step was made, so that the event doesn't go on to a parent widget.
    event->accept();
}
