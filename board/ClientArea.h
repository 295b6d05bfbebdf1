#pragma once

#include "reading/Notation.h"
#include "scene/Pose.h"

#include <QImage>
#include <QList>
#include <QWidget>

class QRubberBand;

#include <optional>

// The board's white client area: a background image that holds the court's
// circles and arcs, and the court's lines drawn above it; every control lies
// above both.
class ClientArea : public QWidget {
    Q_OBJECT
public:
    static constexpr int WidthTwips = 12375;
    static constexpr int HeightTwips = 10350;

    explicit ClientArea(QWidget *parent);

    // At the screen's resolution: on a 200 % desktop the background holds
    // twice the pixels each way, and the outlines are drawn at that size.
    void DrawCourt(qreal devicePixelRatio);
    const QImage &Background() const { return background_; }
    // What the 表示 menu adds over the court and under the markers: the
    // frame before faintly and the moves to the next frame; and over the
    // markers a ring round the centre (twips) of the player who has the
    // ball, which the ball and a tight defender would hide from beneath.
    // Nothing: the board as ever.
    void ShowNotation(const std::optional<scene::Pose> &ghost, const QList<reading::Mark> &moves,
                      const std::optional<QPointF> &holder = std::nullopt);
    // Outlines around the chosen markers' boxes (pixels of the area).
    void ShowSelection(const QList<QRect> &boxes);
    // A rubber band under way goes, choosing nothing (presenting begins).
    void DropBand();
    // Where the board's own controls may lie, on the screen: from the menu
    // bar's top-left corner to the client area's far corner at its own size,
    // whatever the window's size.
    QRect ControlsOnScreen() const;

signals:
    // A rubber band drawn from a press where no marker lies (with Ctrl: to
    // add to the markers chosen), and a press and release there without
    // moving.
    void bandChosen(const QRect &band, bool add);
    void courtClicked();

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QRubberBand *band_ = nullptr;
    std::optional<QPoint> bandStart_;   // while the left button is down on the area
    QList<QRect> selection_;
    QImage background_;
    std::optional<scene::Pose> ghost_;
    QList<reading::Mark> moves_;
    QWidget *over_;   // above every marker and label, never taking the mouse
    std::optional<QPointF> holder_;
};
