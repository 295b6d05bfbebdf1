/*
 * Works out where the court, the title, the frame's number and the comment go in a picture, then
 * paints them. ForPlay gathers the view and the comments of a range of frames, and the constructor
 * turns them into one layout by searching for a large court scale that still leaves the caption
 * enough room. FrameOf or FrameAt describes a single moment, draw turns that into a scene and
 * caption blocks, and paint puts these on a painter. Drawing reads the stored layout without
 * changing it, so pictures from one Composition share the same court area.
 */
#include "scene/Composition.h"

#include "datafile/TextRule.h"
#include "model/FrameStore.h"
#include "reading/PlayReading.h"
#include "scene/Caption.h"
#include "scene/Moment.h"
#include "scene/NotationPainter.h"
#include "scene/PlayText.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace scene {

namespace {

// Pixel sizes as parts of the picture's height.
constexpr double TitleShare = 1.0 / 24;
constexpr double LabelShare = 1.0 / 34;
constexpr double CommentShare = 1.0 / 24;
constexpr double MinCommentShare = 1.0 / 40;
// The court first fits at a comment font between the two, then the
// smallest; it shrinks to no less than this part of its largest scale.
constexpr double FittingCommentShare = 1.0 / 32;
constexpr double SmallestCourt = 0.5;
// headerHeight reserves no more title lines than this, and draw cuts a longer title to the same
// number.
constexpr int TitleLines = 2;
const QColor LabelGrey(96, 96, 96);

// The height the caption's type is measured against: the picture's, except
// in a picture far taller than wide, where type of that size would not fit
// across the caption (a strip 200 pixels wide and 2400 tall).
int typeHeight(QSize size)
{
    // At 200 x 2400 this gives min(2400, 400) = 400, so the largest comment type is 400 / 24,
    // about 17 pixels, instead of 100. A picture no more than twice as tall as wide uses its own
    // height.
    return std::min(size.height(), 2 * size.width());
}

QFont titleFontAt(int height)
{
    QFont font = caption::JapaneseFont(height * TitleShare);
    font.setBold(true);
    return font;
}

QFont labelFontAt(int height)
{
    return caption::JapaneseFont(height * LabelShare);
}

int linesOf(const QString &text, const QFont &font, double width)
{
    // The huge height keeps CaptionLines from cutting, so this counts the full wrapped lines. An
    // empty text, or a width of zero or less, counts as 0.
    return int(caption::CaptionLines(text, font, QSizeF(width, 1e9)).size());
}

// The texts above the comment: the title's lines and the frame's number.
double headerHeight(const QString &title, int height, double width)
{
    const QFont title_ = titleFontAt(height);
    const QFont label = labelFontAt(height);
    const int titleLines = std::min(TitleLines, linesOf(title, title_, width));
    // The 1.5 label lines are the number itself plus the quarter-line gaps draw leaves above and
    // below it. Change both together, or the fit is measured against a different header from the
    // one drawn.
    return titleLines * caption::LineHeight(title_) + caption::LineHeight(label) * 1.5;
}

// Whether the caption box holds the header and every comment at `fontSize`.
bool holds(const QRectF &box, const CaptionText &text, int height, double fontSize)
{
    // The box must be at least eight type sizes wide: 30-pixel type needs 240 pixels.
    if (box.width() < 8 * fontSize || box.height() <= 0)
        return false;
    double needed = headerHeight(text.title, height, box.width());
    const QFont font = caption::JapaneseFont(fontSize);
    int lines = 0;
    for (const QString &comment : text.comments) {
        // Whole words: a line breaks only where Japanese text may.
        if (caption::LongestWord(comment, font) > box.width())
            return false;
        // The maximum, not the sum: a picture shows one frame's comment, so the box needs room
        // only for the tallest.
        lines = std::max(lines, linesOf(comment, font, box.width()));
    }
    needed += lines * caption::LineHeight(font);
    return needed <= box.height();
}

// The result of one fitted search. The scale is kept beside the layout so that LayoutPicture can
// compare the two arrangements.
struct Candidate {
    double scale = 0;
    PictureLayout layout;
};

// The court at `scale`, placed for a caption beside it or below it.
PictureLayout placed(QSize size, const CourtView &view, double scale, bool below)
{
    const double w = size.width();
    const double h = size.height();
    // The margin around the caption box, 1/40 of the shorter side: 27 pixels at 1920 x 1080. A
    // court that fills the picture makes the box's width or height negative, which holds rejects.
    const double pad = std::min(w, h) / 40;
    // The view's size inside a 1 x 1 square, times `scale`: a view shown there as 1 x 0.5 takes
    // 800 x 400 pixels at scale 800.
    const QSizeF shown = FitInto(view.region, QRectF(0, 0, 1, 1), view.turn).shownSize() * scale;
    PictureLayout layout;
    layout.below = below;
    if (below) {
        layout.view = view.into(QRectF(0, 0, w, shown.height()));
        layout.caption = QRectF(pad, shown.height() + pad, w - 2 * pad, h - shown.height() - 2 * pad);
    } else {
        layout.view = view.into(QRectF(0, 0, shown.width(), h));
        layout.caption = QRectF(shown.width() + pad, pad, w - shown.width() - 2 * pad, h - 2 * pad);
    }
    return layout;
}

// Bisects between half and full court scale for the largest at which the header and the comments
// fit, first with type of 1/32 of the type height, then of 1/40. It relies on a smaller court
// leaving a larger caption box. If half scale fails with both, half scale is returned and draw
// cuts what does not fit.
Candidate fitted(QSize size, const CourtView &view, const CaptionText &text, bool below)
{
    const QSizeF shown = FitInto(view.region, QRectF(0, 0, 1, 1), view.turn).shownSize();
    const double largest = std::min(size.width() / shown.width(), size.height() / shown.height());
    const double smallest = largest * SmallestCourt;
    const auto fits = [&](double scale, double font) {
        return holds(placed(size, view, scale, below).caption, text, typeHeight(size), font);
    };
    for (const double share : {FittingCommentShare, MinCommentShare}) {
        const double font = typeHeight(size) * share;
        if (!fits(smallest, font))
            continue;
        double lo = smallest;
        double hi = largest;
        if (fits(hi, font))
            lo = hi;
        // Here `lo` fits and `hi` does not, unless both are already the largest scale and the loop
        // is skipped. The gap starts at half of `largest` and halves each pass, so 13 passes bring
        // it under the tolerance. Returning `lo` keeps the result on the fitting side.
        for (int i = 0; i < 24 && hi - lo > 1e-4 * largest; ++i) {
            const double mid = (lo + hi) / 2;
            (fits(mid, font) ? lo : hi) = mid;
        }
        return {lo, placed(size, view, lo, below)};
    }
    return {smallest, placed(size, view, smallest, below)};
}

} // namespace

double PictureLayout::courtShare(QSize size) const
{
    const double area = double(size.width()) * size.height();
    return area > 0 ? lines.width() * lines.height() / area : 0;
}

PictureLayout LayoutPicture(QSize size, const CourtView &view, const CaptionText &text)
{
    PictureLayout layout;
    if (!text.captions || size.isEmpty()) {
        layout.view = view.into(QRectF(QPointF(0, 0), QSizeF(size)));
    } else {
        const Candidate below = fitted(size, view, text, true);
        // A portrait picture keeps its caption below a court as wide as it.
        if (size.width() >= size.height()) {
            const Candidate beside = fitted(size, view, text, false);
            // Both scales count from the same unit square, so they compare directly. A tie goes to
            // the caption beside the court.
            layout = beside.scale >= below.scale ? beside.layout : below.layout;
        } else {
            layout = below.layout;
        }
        layout.commentFont = typeHeight(size) * CommentShare;
        layout.minCommentFont = typeHeight(size) * MinCommentShare;
    }
    layout.lines = layout.view.transform().mapRect(view.lines);
    return layout;
}

PictureFrame FrameOf(const FrameStore &store, int frameNumber)
{
    const ClassFrame &frame = store.Frames(frameNumber);
    // The members not listed keep their defaults: no marks, no holder or receiver.
    return {PoseOf(frame), frameNumber, frame.GetComment()};
}

PictureFrame FrameAt(const reading::PlayReading &reading, const FrameStore &store, int frame, double t, bool arrows)
{
    PictureFrame picture;
    picture.pose = PoseAt(reading, frame, t);
    picture.frameNumber = frame;
    picture.comment = store.Frames(frame).GetComment();
    const reading::Possession now = reading.PossessionOf(frame);
    picture.holder = now.holder;
    picture.attack = now.team;
    // The next frame's holder counts only once the move has begun, and the last frame has no next
    // one to ask.
    if (frame < reading.last() && t > 0)
        picture.receiver = reading.PossessionOf(frame + 1).holder;
    if (arrows) {
        picture.marks = reading.MarksFrom(frame);
        picture.marksFrom = t;
        picture.marksOpacity = t > 0 ? AheadOpacity : 1;
    }
    return picture;
}

Composition::Composition(QSize size, const PlayView &view, CaptionText text, DefenceStyle defence)
    : size_(size), view_(view), text_(std::move(text)), defence_(defence)
{
    // Every title drawn passes the rule, whoever gave it (a typed one may
    // hold a pasted tab or escape).
    text_.title = TextRule::WithoutControls(text_.title);
    // Must follow the cleaning above: the layout measures the title, and draw later prints the
    // same text.
    layout_ = LayoutPicture(size_, view_.view, text_);
}

Composition Composition::ForPlay(const FrameStore &store, int first, int last, QSize size, Court court,
                                 bool captions, const QString &title, bool names, DefenceStyle defence)
{
    first = std::clamp(first, int(FrameStore::FirstFrame), int(FrameStore::LastFrame));
    // `last` is held to at least `first`, so a reversed range such as 5..3 becomes frame 5 alone,
    // where 5 is a valid frame.
    last = std::clamp(last, first, int(FrameStore::LastFrame));
    CaptionText text{captions, title, {}, {}};
    if (names)
        text.names = NamesOf(store);
    // Repeated and unprinted comments are left out: they cannot change the tallest one, yet the
    // search would measure them again at each step.
    for (int n = first; n <= last; ++n)
        if (const QString shown = ShownComment(store.Frames(n).GetComment());
            !shown.isEmpty() && !text.comments.contains(shown))
            text.comments.append(shown);
    return Composition(size, ChoosePlayView(store, first, last, court, QSizeF(size)), std::move(text), defence);
}

QFont Composition::titleFont() const
{
    return titleFontAt(typeHeight(size_));
}

QFont Composition::labelFont() const
{
    return labelFontAt(typeHeight(size_));
}

QFont Composition::commentFont(const QString &comment) const
{
    const double room = layout_.caption.height() - headerHeight(text_.title, typeHeight(size_), layout_.caption.width());
    const int smallest = std::max(1, int(std::ceil(layout_.minCommentFont)));
    // Tries whole pixel sizes from large to small: for a type height of 1080, 45 down to 28, while
    // 27 is returned untested. A size passes only if the wrapped lines fit the room under the
    // header and no unbreakable word is wider than the caption.
    for (int px = int(std::lround(layout_.commentFont)); px > smallest; --px) {
        const QFont font = caption::JapaneseFont(px);
        if (linesOf(comment, font, layout_.caption.width()) * caption::LineHeight(font) <= room
            && caption::LongestWord(comment, font) <= layout_.caption.width())
            return font;
    }
    return caption::JapaneseFont(smallest);
}

PictureDrawing Composition::draw(const PictureFrame &frame) const
{
    SceneContent content;
    content.pose = frame.pose;
    content.leftOut = view_.leftOut;
    content.marks = frame.marks;
    content.marksFrom = frame.marksFrom;
    content.marksOpacity = frame.marksOpacity;
    content.names = text_.names;
    content.holder = frame.holder;
    content.receiver = frame.receiver;
    content.attack = frame.attack;
    content.defence = defence_;
    PictureDrawing drawing{DrawScene(layout_.view, content), {}};
    if (!text_.captions || !layout_.caption.isValid())
        return drawing;
    QRectF box = layout_.caption;
    // Each block takes the box as it stands, then the top moves down by the height of its lines,
    // so the calls must run in reading order. An empty title yields no lines and takes no space.
    const auto add = [&](const QStringList &lines, const QFont &font, const QColor &colour) {
        drawing.captions.append({lines, font, box, colour});
        box.setTop(box.top() + lines.size() * caption::LineHeight(font));
    };
    const QFont title = titleFont();
    add(caption::CaptionLines(text_.title, title, QSizeF(box.width(), TitleLines * caption::LineHeight(title))), title,
        Qt::black);
    const QFont label = labelFont();
    box.setTop(box.top() + caption::LineHeight(label) * 0.25);
    add({caption::FrameLabel(frame.frameNumber)}, label, LabelGrey);
    box.setTop(box.top() + caption::LineHeight(label) * 0.25);
    const QString comment = ShownComment(frame.comment);
    if (!comment.isEmpty()) {
        const QFont font = commentFont(comment);
        // `box` now holds only the height left under the number, so a comment too long for it ends
        // with "…" at the caption's bottom.
        add(caption::CaptionLines(comment, font, box.size()), font, Qt::black);
    }
    return drawing;
}

void Composition::paint(QPainter &painter, const PictureFrame &frame, const Overlays &overlays) const
{
    // Works the drawing out anew on each call. A caller that paints one frame repeatedly can keep
    // the result of draw and use the overload below.
    paint(painter, draw(frame), overlays);
}

void Composition::paint(QPainter &painter, const PictureDrawing &drawing, const Overlays &overlays) const
{
    const QRectF whole(QPointF(0, 0), QSizeF(size_));
    painter.save();
    painter.setClipRect(whole, Qt::IntersectClip);
    painter.fillRect(whole, Qt::white);
    PaintSceneDrawing(painter, drawing.scene, overlays);
    // White over what reaches past the court's area: a device that ignores
    // the clip (Qt's SVG generator) would show the other half of the court
    // under the caption.
    const QRectF court = layout_.view.deviceRect();
    QPainterPath outside;
    outside.addRect(whole);
    QPainterPath inside;
    inside.addRect(court);
    painter.fillPath(outside.subtracted(inside), Qt::white);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::Antialiasing);
    // The texts come after the white fill, which would otherwise cover them.
    for (const CaptionBlock &block : drawing.captions)
        caption::PaintLines(painter, block.lines, block.font, block.box, block.colour);
    painter.restore();
}

QImage Composition::image(const PictureFrame &frame, const Overlays &overlays) const
{
    QImage image(size_, QImage::Format_RGB32);
    // A new QImage has undefined pixels until it is filled.
    image.fill(Qt::white);
    QPainter painter(&image);
    paint(painter, frame, overlays);
    return image;
}

} // namespace scene
