/*
 * Paints the coach's window from a presentation session. Each paintEvent works out the layout
 * afresh from the window's size: the team's picture with the comment under it on the left, the
 * next frame with the frame count, elapsed time and state lines on the right, then the recording
 * mark and the key list on top. Repaints come from the session's changed signal and from a timer
 * that keeps the elapsed time moving while nothing else happens. The session is held by reference,
 * so it must outlive the widget.
 */
#include "present/PresenterView.h"

#include "scene/Caption.h"
#include "scene/Composition.h"
#include "scene/PlayText.h"
#include "model/FrameStore.h"
#include "present/PresentingView.h"

#include <QPainter>

#include <functional>

namespace {

const QColor Ground(32, 32, 36);
const QColor Dim(170, 170, 180);

// The largest rectangle of `shape`'s proportions inside `box`, at its top left.
QRect fitted(QSize shape, const QRect &box)
{
    // Only the proportions of `shape` count, so 16x9 and a screen's pixel size do equally well: in
    // a box of 900x600 both give 900x506.
    const QSize size = shape.scaled(box.size(), Qt::KeepAspectRatio);
    return {box.topLeft(), size};
}

// `paint` draws from the origin at the size it is given; the translation puts that at `at`, and
// restoring first keeps its painter changes out of the border.
void paintPictureAt(QPainter &painter, const QRect &at, const std::function<void(QPainter &, QSize)> &paint)
{
    painter.save();
    painter.translate(at.topLeft());
    paint(painter, at.size());
    painter.restore();
    painter.setPen(QPen(Dim, 1));
    // An outline drawn with a one-pixel pen reaches one pixel past its rectangle at the right and
    // bottom, so it is pulled in to stay on the picture.
    painter.drawRect(at.adjusted(0, 0, -1, -1));
}

} // namespace

PresenterView::PresenterView(Presentation &session, QSize pictureShape, QWidget *parent)
    : QWidget(parent), session_(session), shape_(pictureShape.isEmpty() ? QSize(16, 9) : pictureShape)
{
    setObjectName(QStringLiteral("PresenterView"));
    setWindowTitle(QStringLiteral("発表者ビュー"));
    // Holds because paintEvent begins by filling the whole window; without that fill old pixels
    // would stay between the boxes.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    started_.start();
    connect(&session_, &Presentation::changed, this, qOverload<>(&QWidget::update));
    // Twice a second, so that a slightly late tick doesn't make the seconds shown skip one.
    clock_.setInterval(500);
    connect(&clock_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    clock_.start();
}

void PresenterView::SetPictureShape(QSize shape)
{
    // An empty shape has no proportions to scale by, so the previous one stays.
    if (!shape.isEmpty())
        shape_ = shape;
    update();
}

// Negative times count as zero. 3,725,000 ms is 3725 s, giving minutes 62 % 60 = 2 and seconds 5,
// so "1:02:05"; below an hour the hours are left out.
QString PresenterView::ElapsedText(qint64 milliseconds)
{
    const qint64 seconds = std::max<qint64>(0, milliseconds) / 1000;
    const QString minutesSeconds = QStringLiteral("%1:%2").arg(seconds / 60 % 60, 2, 10, QChar(u'0')).arg(seconds % 60, 2, 10, QChar(u'0'));
    return seconds >= 3600 ? QStringLiteral("%1:%2").arg(seconds / 3600).arg(minutesSeconds) : minutesSeconds;
}

QString PresenterView::FrameText() const
{
    return QStringLiteral("フレーム %1 / %2").arg(session_.CaptionFrame()).arg(session_.Length());
}

void PresenterView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Ground);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Sizes follow the window's height, with floors for small windows: at 1080 high the padding is
    // 27 and the label 30.
    const int pad = std::max(8, height() / 40);
    const QRect inner = rect().adjusted(pad, pad, -pad, -pad);
    const int labelHeight = std::max(14, height() / 36);
    const QFont label = caption::JapaneseFont(labelHeight);

    // Left, three fifths of the width: what the team sees now.
    const int leftWidth = inner.width() * 3 / 5;
    // Starts one and a half label heights down to leave room for the heading. In a 1920x1080
    // window the box is 1092x615, and a 16:9 picture takes 1092x614 of it.
    const QRect nowBox(inner.left(), inner.top() + labelHeight * 3 / 2, leftWidth - pad, inner.height() * 3 / 5);
    const QRect nowAt = fitted(shape_, nowBox);
    caption::PaintLines(painter, {QStringLiteral("いま映っている画面")}, label,
                        QRectF(inner.left(), inner.top(), leftWidth, labelHeight * 1.5), Dim);
    paintPictureAt(painter, nowAt, [this](QPainter &p, QSize size) { PaintPresented(p, size, session_); });

    // Right: the next frame, smaller.
    const QRect right(inner.left() + leftWidth, inner.top(), inner.width() - leftWidth, inner.height());
    const int frame = session_.CaptionFrame();
    const int next = frame + 1;
    caption::PaintLines(painter, {QStringLiteral("次のフレーム")}, label, QRectF(right.left(), right.top(), right.width(), labelHeight * 1.5), Dim);
    const QRect nextBox(right.left(), right.top() + labelHeight * 3 / 2, right.width(), right.height() / 3);
    // At the last frame there is no next one to read, so a line of text takes the picture's place.
    if (next <= session_.Length()) {
        const ClassFrame &f = session_.Store().Frames(next);
        // The lambda runs before paintPictureAt returns, so capturing `f` by reference is fine.
        paintPictureAt(painter, fitted(shape_, nextBox), [this, &f, next](QPainter &p, QSize size) {
            session_.CompositionAt(size).paint(p, {scene::PoseOf(f), next, f.GetComment()});
        });
    } else {
        caption::PaintLines(painter, {QStringLiteral("（最後のフレームです）")}, label, nextBox, Dim);
    }

    // Under the next frame: where the play stands and for how long.
    const QFont big = caption::JapaneseFont(std::max(18, height() / 14));
    const QFont middle = caption::JapaneseFont(std::max(14, height() / 24));
    // Measured from the box and not from the fitted picture, so the text stays put when the
    // picture's shape changes.
    QRectF status(right.left(), nextBox.bottom() + pad, right.width(), right.bottom() - nextBox.bottom() - pad);
    double used = caption::PaintLines(painter, {FrameText()}, big, status, Qt::white);
    // PaintLines' result moves the top down past what was just written, so the next text starts
    // below it.
    status.adjust(0, used, 0, 0);
    used = caption::PaintLines(painter, {QStringLiteral("経過 ") + ElapsedText(started_.elapsed())}, middle, status, Qt::white);
    status.adjust(0, used, 0, 0);
    // These can apply together, each on its own line, except black and white, which are values of
    // one setting.
    QStringList state;
    if (session_.IsPlaying())
        state << QStringLiteral("再生中（P で一時停止）");
    if (session_.BlankScreen() == Presentation::Blank::Black)
        state << QStringLiteral("黒い画面（B で戻る）");
    if (session_.BlankScreen() == Presentation::Blank::White)
        state << QStringLiteral("白い画面（W で戻る）");
    if (!session_.TypedNumber().isEmpty())
        state << QStringLiteral("フレーム %1 へ（Enter）").arg(session_.TypedNumber());
    if (!session_.Note().isEmpty())
        state << session_.Note();
    // A saved picture's path is long: wrapped, never cut short of the box.
    caption::PaintLines(painter, caption::CaptionLines(state.join(u'\n'), label, status.size()), label, status,
                        QColor(255, 210, 80));

    // Below the picture: the comment of the frame shown, large.
    const QRectF commentBox(inner.left(), nowBox.bottom() + pad, leftWidth - pad, inner.bottom() - nowBox.bottom() - pad);
    caption::PaintLines(painter, {QStringLiteral("コメント")}, label, commentBox, Dim);
    // Skips the heading's row, as the picture boxes above do.
    const QRectF text = commentBox.adjusted(0, labelHeight * 1.5, 0, 0);
    const QFont comment = caption::JapaneseFont(std::max(16, height() / 26));
    caption::PaintLines(painter, caption::CaptionLines(scene::ShownComment(session_.Store().Frames(frame).GetComment()), comment, text.size()),
                        comment, text, Qt::white);
    PaintRecordingMark(painter, rect(), session_, true);
    // Over everything, until F1 or H again.
    if (session_.ShowsKeys())
        PaintKeyList(painter, rect());
}
