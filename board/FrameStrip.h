#pragma once

#include "scene/PlayView.h"
#include "scene/Pose.h"

#include <QAbstractSlider>
#include <QImage>
#include <QList>
#include <QTimer>
#include <QWidget>

#include <array>
#include <optional>

class FrameStore;
class QAction;
class QScrollBar;

// Where the strip's tiles lie: frame n's tile, the "+" after the play's
// last frame, and the gap a dragged tile is dropped into. Plain geometry in
// the strip's pixels, `scroll` pixels scrolled.
struct StripLayout {
    static constexpr int Gap = 4;             // between two tiles
    static constexpr int NumberHeight = 14;   // the frame's number above its picture

    int length = 1;   // the play's frames; tile length + 1 is the "+"
    int scroll = 0;
    int tileWidth = 74;   // the view's shape at the strip's height

    [[nodiscard]] int Pitch() const { return tileWidth + Gap; }   // a tile and the space after it
    // Tiles 1 .. length, and the "+" unless the play fills frame 255.
    [[nodiscard]] int Tiles() const { return length < 255 ? length + 1 : length; }
    [[nodiscard]] int TileLeft(int index) const { return (index - 1) * Pitch() + 2 - scroll; }
    // The tile under p, 1 .. Tiles(); none between or beyond them.
    [[nodiscard]] std::optional<int> TileAt(QPoint p, int height) const;
    // Where gap n's insertion line stands: amid the space before tile n + 1.
    [[nodiscard]] int GapX(int gap) const { return TileLeft(gap + 1) - Gap / 2; }
    // The gap nearest x, 0 before tile 1 .. length after the last: over a
    // tile's left half the gap before it, from its middle on (and over the
    // space after it) the gap after it.
    [[nodiscard]] int GapAt(int x) const;
    // Where frame `from` lands when dropped into `gap`.
    [[nodiscard]] static int DropTarget(int from, int gap);
    [[nodiscard]] int Width() const { return Tiles() * Pitch() + 2; }
};

// The play's frames as small pictures in the frame panel below the comment
// box: frames 1 to the play's last (or the frame on the board, when later)
// and a "+" after them. A click goes to a
// frame, the "+" continues the play; a tile dragged elsewhere moves its
// frame; the current frame is marked. Every tile shows the one view of the
// court the exports choose for the whole play (PlayView.h: a half court
// when the play stays in it), upright, its tiles as wide as that view is at
// the strip's height. Pictures are drawn by the scene at the tile's size
// and kept until their frame or the view changes; changes are painted at
// most once a display frame.
class FrameStrip : public QWidget {
    Q_OBJECT
public:
    FrameStrip(const FrameStore &store, QWidget *parent);

    // The board shows `frame`: marked, and scrolled into sight.
    void ShowCurrent(int frame);
    // Something of the play changed: repainted within a display frame.
    void Changed();
    // The items of its context menu (the 編集 menu's frame items).
    void SetContextActions(const QList<QAction *> &actions) { actions_ = actions; }
    [[nodiscard]] const StripLayout &Layout() const { return layout_; }
    // The view every tile shows.
    [[nodiscard]] const scene::PlayView &View() const { return view_; }

signals:
    void frameChosen(int frame);
    void frameMoved(int from, int to);
    // The "+": a copy of frame `last`, the strip's last, after it.
    void continueChosen(int last);
    // PgUp, PgDn, the arrows, Home, End: as on the frame scroll bar.
    void stepChosen(QAbstractSlider::SliderAction action);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Picture {
        std::optional<scene::Pose> pose;
        QImage image;
    };
    void relayout();
    void chooseView();
    int tilesHeight() const;
    const QImage &picture(int frame);
    void ensureVisible(int index);

    const FrameStore &store_;
    StripLayout layout_;
    QScrollBar *scrollBar_ = nullptr;
    int current_ = 1;
    std::array<Picture, 256> pictures_;
    QList<QAction *> actions_;
    QTimer repaint_;
    std::optional<int> pressed_;   // the tile a button went down on
    QPoint pressedAt_;
    bool dragging_ = false;        // the pressed tile has moved off
    std::optional<int> dropGap_;   // while dragged over the strip
    scene::PlayView view_;
    bool stale_ = true;   // the play changed since the view was chosen
};
