#pragma once

#include "reading/Notation.h"
#include "scene/MarkerNames.h"
#include "scene/PictureScene.h"
#include "scene/PlayView.h"
#include "scene/Pose.h"
#include "scene/SceneDrawing.h"
#include "scene/View.h"

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

class FrameStore;
class QPainter;

namespace reading {
class PlayReading;
}

// One picture of a play at any size, the same for the video, the GIF, the
// PNG, the SVG, the clipboard and the presenting view: a view of the court
// (PlayView.h) as large as the picture allows, and with captions the play's
// title, the frame's number and its comment beside the court (on a picture
// at least as wide as tall, when that leaves the court larger) or below it.
// The layout is made once for all the frames of an export, so that the
// court stands still while the captions change.
namespace scene {

struct CaptionText {
    bool captions = true;
    QString title;
    // The comments the caption must hold, as they are printed (default
    // comments are none): the caption area grows until each fits at the
    // smallest comment font before anything is cut with "…".
    QStringList comments;
    // The players' own names, drawn under their markers (MarkerNames.h).
    MarkerNames names;
};

struct PictureLayout {
    View view;            // the court's view; its device rect is the court's area
    QRectF lines;         // the court's outer lines on the picture
    QRectF caption;       // the title, the number and the comment; empty without captions
    bool below = false;   // the caption under the court rather than beside it
    double commentFont = 0;      // pixel sizes: the comment's largest,
    double minCommentFont = 0;   // and its smallest (1/40 of the height)

    // The part of the picture the court's outer lines cover.
    [[nodiscard]] double courtShare(QSize size) const;
};

[[nodiscard]] PictureLayout LayoutPicture(QSize size, const CourtView &view, const CaptionText &text);

// What changes from one picture to the next.
struct PictureFrame {
    Pose pose;
    int frameNumber = 1;
    QString comment;   // as the frame holds it; a default comment is not printed
    // The notation under the markers (SceneContent) and who has the ball.
    QList<reading::Mark> marks{};
    double marksFrom = 0;
    double marksOpacity = 1;
    std::optional<int> holder{};
    std::optional<int> receiver{};
    reading::Team attack = reading::Team::Red;
};

// Frame `frameNumber` standing, without notation.
[[nodiscard]] PictureFrame FrameOf(const FrameStore &store, int frameNumber);
// The picture at moment t of the move out of `frame` as `reading` reads
// it: the pose, who has the ball before and after, and with `arrows` the
// move's notation (whole at t = 0, the way still ahead faintly after).
// The caption is the frame's own comment all through its move.
[[nodiscard]] PictureFrame FrameAt(const reading::PlayReading &reading, const FrameStore &store, int frame, double t,
                                   bool arrows);

// One line block of a caption, where it goes.
struct CaptionBlock {
    QStringList lines;
    QFont font;
    QRectF box;
    QColor colour;
};

// A whole picture worked out: the court's scene and the caption's blocks.
struct PictureDrawing {
    SceneDrawing scene;
    QList<CaptionBlock> captions;
};

class Composition {
public:
    Composition(QSize size, const PlayView &view, CaptionText text, DefenceStyle defence = DefenceStyle::Outlined);

    // For pictures of frames first..last of `store` (a single frame:
    // first == last): the view `court` asks for (Court::Auto chooses) and
    // captions that hold all their comments; with `names` the play's own
    // names beside the markers.
    [[nodiscard]] static Composition ForPlay(const FrameStore &store, int first, int last, QSize size, Court court,
                                             bool captions, const QString &title, bool names = true,
                                             DefenceStyle defence = DefenceStyle::Outlined);

    [[nodiscard]] QSize size() const { return size_; }
    [[nodiscard]] const PictureLayout &layout() const { return layout_; }
    [[nodiscard]] const PlayView &playView() const { return view_; }
    [[nodiscard]] const CaptionText &text() const { return text_; }

    // Where everything of `frame`'s picture goes.
    [[nodiscard]] PictureDrawing draw(const PictureFrame &frame) const;
    // The whole picture from the painter's origin over size(): white, the
    // court scene and with captions the texts. Nothing is drawn outside.
    // Safe to call from several threads at once.
    void paint(QPainter &painter, const PictureDrawing &drawing, const Overlays &overlays = {}) const;
    void paint(QPainter &painter, const PictureFrame &frame, const Overlays &overlays = {}) const;
    // The same as an opaque (RGB32) image.
    [[nodiscard]] QImage image(const PictureFrame &frame, const Overlays &overlays = {}) const;

    // The caption's fonts.
    [[nodiscard]] QFont titleFont() const;
    [[nodiscard]] QFont labelFont() const;
    // The comment's font for `comment`: the largest that fits, down to the
    // smallest, at which a comment too long is cut.
    [[nodiscard]] QFont commentFont(const QString &comment) const;

private:
    QSize size_;
    PlayView view_;
    CaptionText text_;
    PictureLayout layout_;
    DefenceStyle defence_;
};

} // namespace scene
