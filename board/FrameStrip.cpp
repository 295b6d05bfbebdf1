#include "board/FrameStrip.h"

#include "board/FrameScrollBar.h"

#include "model/FrameStore.h"
#include "scene/PictureScene.h"
#include "reading/PlayLength.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr int ScrollBarHeight = 16;

} // namespace

std::optional<int> StripLayout::TileAt(QPoint p, int height) const
{
    const int x = p.x() + scroll - 2;
    if (x < 0 || p.y() < 0 || p.y() >= height || x % Pitch() >= tileWidth)
        return std::nullopt;
    const int index = x / Pitch() + 1;
    if (index > Tiles())
        return std::nullopt;
    return index;
}

int StripLayout::GapAt(int x) const
{
    // The tiles wholly left of x (none left of the first), and which half
    // of the next one x is over.
    const int from = x - TileLeft(1);
    const int before = from / Pitch();
    const bool rightHalf = from - before * Pitch() >= tileWidth / 2;
    return std::clamp(before + (rightHalf ? 1 : 0), 0, length);
}

int StripLayout::DropTarget(int from, int gap)
{
    return gap >= from ? gap : gap + 1;
}

FrameStrip::FrameStrip(const FrameStore &store, QWidget *parent) : QWidget(parent), store_(store)
{
    // Taken by a click, not by Tab: the specified window's Tab order stays.
    setFocusPolicy(Qt::ClickFocus);
    setAutoFillBackground(true);
    scrollBar_ = new QScrollBar(Qt::Horizontal, this);
    scrollBar_->setObjectName(QStringLiteral("FrameStripScroll"));
    scrollBar_->setFocusPolicy(Qt::NoFocus);
    connect(scrollBar_, &QScrollBar::valueChanged, this, [this](int value) {
        layout_.scroll = value;
        update();
    });
    repaint_.setSingleShot(true);
    connect(&repaint_, &QTimer::timeout, this, [this] {
        relayout();
        update();
    });
}

void FrameStrip::Changed()
{
    stale_ = true;
    if (repaint_.isActive())
        return;
    const double rate = screen() && screen()->refreshRate() > 1 ? screen()->refreshRate() : 60;
    repaint_.start(static_cast<int>(1000 / rate));
}

void FrameStrip::ShowCurrent(int frame)
{
    current_ = frame;
    relayout();
    // The last frame with the "+" after it, to go on with.
    ensureVisible(std::min(frame + (frame == layout_.length ? 1 : 0), layout_.Tiles()));
    ensureVisible(frame);
    Changed();
}

void FrameStrip::relayout()
{
    // The frame on the board is always among the tiles, also a new frame
    // that only repeats the one before it so far.
    layout_.length = std::max(reading::PlayLength(store_), current_);
    chooseView();
    scrollBar_->setSingleStep(layout_.Pitch() / 2);
    scrollBar_->setRange(0, std::max(0, layout_.Width() - width()));
    scrollBar_->setPageStep(width());
    scrollBar_->setVisible(scrollBar_->maximum() > 0);
    layout_.scroll = scrollBar_->value();
}

// The exports' automatic view of the strip's frames, as an upright picture
// (a play across the centre line shows the full court as the board does).
// Once per change of the play: a look at each frame's eleven markers.
void FrameStrip::chooseView()
{
    stale_ = false;
    const scene::CourtView full = scene::ViewOf(scene::Court::Full);
    const scene::PlayView view =
        scene::ChoosePlayView(store_, 1, layout_.length, scene::Court::Auto, full.region.size());
    // The width from the court's own shape, not from the grown region, so
    // that the tiles keep their places while a marker is dragged.
    const QRectF shape = scene::ViewOf(view.view.court).region;
    const int pictureHeight = tilesHeight() - StripLayout::NumberHeight;
    const int tileWidth = std::max(1, int(std::lround(pictureHeight * shape.width() / shape.height())));
    if (view == view_ && tileWidth == layout_.tileWidth)
        return;
    view_ = view;
    layout_.tileWidth = tileWidth;
    for (Picture &p : pictures_)
        p.pose.reset();
}

void FrameStrip::ensureVisible(int index)
{
    const int left = layout_.TileLeft(index);
    if (left < 0)
        scrollBar_->setValue(scrollBar_->value() + left - 2);
    else if (left + layout_.tileWidth > width())
        scrollBar_->setValue(scrollBar_->value() + left + layout_.Pitch() - width());
}

void FrameStrip::resizeEvent(QResizeEvent *)
{
    scrollBar_->setGeometry(0, height() - ScrollBarHeight, width(), ScrollBarHeight);
    relayout();
}

int FrameStrip::tilesHeight() const
{
    return height() - ScrollBarHeight;
}

// Drawn again only when the frame's pose changed since it was last drawn.
const QImage &FrameStrip::picture(int frame)
{
    Picture &p = pictures_[frame];
    const scene::Pose pose = scene::PoseOf(store_.Frames(frame));
    if (p.pose != pose) {
        const qreal ratio = devicePixelRatioF();
        const QSize size(layout_.tileWidth, tilesHeight() - StripLayout::NumberHeight);
        p.image = QImage(size * ratio, QImage::Format_RGB32);
        p.image.fill(Qt::white);
        QPainter painter(&p.image);
        painter.setRenderHint(QPainter::Antialiasing);
        scene::PaintPictureScene(painter, view_.view.into(QRectF(QPointF(), QSizeF(size) * ratio)), pose,
                                 view_.leftOut);
        painter.end();
        p.image.setDevicePixelRatio(ratio);
        p.pose = pose;
    }
    return p.image;
}

void FrameStrip::paintEvent(QPaintEvent *)
{
    // A change not laid out yet (its display frame has not come) is shown
    // now, so a picture and its view never disagree.
    if (stale_)
        relayout();
    QPainter painter(this);
    const int pictureTop = StripLayout::NumberHeight;
    const int pictureHeight = tilesHeight() - pictureTop;
    for (int index = 1; index <= layout_.Tiles(); ++index) {
        const int left = layout_.TileLeft(index);
        if (left + layout_.tileWidth < 0 || left > width()) {
            // Only the tiles in sight keep their pictures: a long play's
            // would otherwise hold some 90 kB each.
            pictures_[index] = {};
            continue;
        }
        const QRect number(left, 0, layout_.tileWidth, pictureTop);
        const QRect frame(left, pictureTop, layout_.tileWidth, pictureHeight);
        if (index > layout_.length) {
            painter.setPen(QPen(palette().color(QPalette::Mid), 1, Qt::DashLine));
            painter.drawRect(frame.adjusted(0, 0, -1, -1));
            QFont big = font();
            big.setPixelSize(28);
            painter.setFont(big);
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(frame, Qt::AlignCenter, QStringLiteral("+"));
            painter.setFont(font());
            continue;
        }
        painter.drawImage(frame.topLeft(), picture(index));
        const bool current = index == current_;
        QFont f = font();
        f.setBold(current);
        painter.setFont(f);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(number, Qt::AlignCenter, QString::number(index));
        painter.setPen(current ? QPen(palette().color(QPalette::Highlight), 3) : QPen(palette().color(QPalette::Mid), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(current ? frame.adjusted(1, 1, -2, -2) : frame.adjusted(0, 0, -1, -1));
    }
    if (dropGap_) {
        const int x = layout_.GapX(*dropGap_);
        painter.fillRect(QRect(x - 1, 0, 3, tilesHeight()), palette().color(QPalette::Highlight));
    }
}

// Each tile says what it does.
bool FrameStrip::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    const std::optional<int> tile = layout_.TileAt(help->pos(), tilesHeight());
    if (!tile) {
        QToolTip::hideText();
        event->ignore();
    } else if (*tile > layout_.length) {
        QToolTip::showText(help->globalPos(), QStringLiteral("クリックすると最後のフレームの続きを追加します。"), this);
    } else {
        QToolTip::showText(help->globalPos(),
                           QStringLiteral("フレーム %1：クリックでこのフレームへ、ドラッグで並べ替え、右クリックで挿入・削除・移動").arg(*tile), this);
    }
    return true;
}

void FrameStrip::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    pressed_ = layout_.TileAt(event->position().toPoint(), tilesHeight());
    pressedAt_ = event->position().toPoint();
}

void FrameStrip::mouseMoveEvent(QMouseEvent *event)
{
    if (!pressed_ || *pressed_ > layout_.length)
        return;
    const QPoint p = event->position().toPoint();
    if (!dragging_ && (p - pressedAt_).manhattanLength() < QApplication::startDragDistance())
        return;
    dragging_ = true;
    // Off the strip there is no gap to drop into: the line goes, and a
    // release there changes nothing.
    if (!rect().contains(p)) {
        dropGap_.reset();
        update();
        return;
    }
    // Near either end the strip scrolls on.
    if (p.x() < 8)
        scrollBar_->setValue(scrollBar_->value() - layout_.Pitch() / 4);
    else if (p.x() > width() - 8)
        scrollBar_->setValue(scrollBar_->value() + layout_.Pitch() / 4);
    dropGap_ = layout_.GapAt(p.x());
    update();
}

// A release off the strip is no click and no drop.
void FrameStrip::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !pressed_)
        return;
    const int from = *std::exchange(pressed_, std::nullopt);
    const bool dragged = std::exchange(dragging_, false);
    dropGap_.reset();
    update();
    const QPoint p = event->position().toPoint();
    if (!rect().contains(p))
        return;
    if (dragged) {
        if (const int to = StripLayout::DropTarget(from, layout_.GapAt(p.x())); to != from)
            emit frameMoved(from, to);
        return;
    }
    if (from > layout_.length)
        emit continueChosen(layout_.length);
    else
        emit frameChosen(from);
}

void FrameStrip::contextMenuEvent(QContextMenuEvent *event)
{
    const std::optional<int> tile = layout_.TileAt(event->pos(), tilesHeight());
    if (!tile || *tile > layout_.length)
        return;
    emit frameChosen(*tile);
    QMenu::exec(actions_, event->globalPos(), nullptr, this);
}

void FrameStrip::wheelEvent(QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    const int steps = (delta.x() != 0 ? delta.x() : delta.y()) / 120;
    scrollBar_->setValue(scrollBar_->value() - steps * layout_.Pitch());
    event->accept();
}

void FrameStrip::keyPressEvent(QKeyEvent *event)
{
    if (const std::optional<QAbstractSlider::SliderAction> step = FrameStepOf(*event))
        return emit stepChosen(*step);
    QWidget::keyPressEvent(event);
}
