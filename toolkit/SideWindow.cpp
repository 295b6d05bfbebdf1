/*
 * Keeps a floating tool window beside a board window without taking the keyboard from it. Parts
 * are stacked in one layout, and Refit is where every change ends: a part added, a layout request,
 * the board moved, resized or shown. It hides the window when there is nothing to show; otherwise
 * it asks keepOut_ for the area to leave free and lets Place choose the spot.
 */
#include "toolkit/SideWindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Between the board and the window, in pixels.
constexpr int Gap = 4;

} // namespace

SideWindow::SideWindow(QWidget *board)
    : QFrame(board, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus), board_(board)
{
    setObjectName(QStringLiteral("SideWindow"));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    parts_ = new QVBoxLayout(this);
    parts_->setSizeConstraint(QLayout::SetFixedSize);
    keepOut_ = [board] { return board->frameGeometry(); };
    board->installEventFilter(this);
    // A null focus window leaves keys_ as it was, so the last other window to have focus can still
    // get the keys back.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *focus) {
        if (focus && focus == windowHandle()) {
            if (keys_)
                keys_->requestActivate();
        } else if (focus) {
            keys_ = focus;
        }
    });
}

// One per top-level window: a later call finds the first one among the window's direct children,
// and the window owns it as its parent.
SideWindow &SideWindow::Of(QWidget *board)
{
    QWidget *window = board->window();
    if (auto *side = window->findChild<SideWindow *>(QString(), Qt::FindDirectChildrenOnly))
        return *side;
    return *new SideWindow(window);
}

// The rectangle must be in screen coordinates, as it is compared with the screen's geometry. It is
// asked for anew at each fit, so it may change.
void SideWindow::SetKeepOut(std::function<QRect()> keepOut)
{
    keepOut_ = std::move(keepOut);
    Refit();
}

void SideWindow::Add(QWidget *part)
{
    parts_->addWidget(part);
    // Its buttons are clicked, never given the keys.
    for (QWidget *w : part->findChildren<QWidget *>())
        w->setFocusPolicy(Qt::NoFocus);
    Refit();
}

// Tries right, below, left, then above. With keepOut at (100, 100) sized 800 × 600 and a 200 × 300
// window, the right place starts at (904, 400), bottoms level; on a screen 1000 wide and 1080 high
// that sticks out, so (700, 704) below is taken.
QRect SideWindow::Place(const QRect &keepOut, const QSize &size, const QRect &screen)
{
    const int w = size.width(), h = size.height();
    // The inner max keeps clamp's bounds in order when the window is taller than the screen; its
    // top edge then stays visible.
    const auto intoHeight = [&](int y) { return std::clamp(y, screen.top(), std::max(screen.top(), screen.bottom() - h + 1)); };
    const auto intoWidth = [&](int x) { return std::clamp(x, screen.left(), std::max(screen.left(), screen.right() - w + 1)); };
    const QRect right(QPoint(keepOut.right() + 1 + Gap, keepOut.bottom() - h + 1), size);
    const QRect candidates[] = {
        right.translated(0, intoHeight(right.top()) - right.top()),
        QRect(QPoint(intoWidth(keepOut.right() - w + 1), keepOut.bottom() + 1 + Gap), size),
        QRect(QPoint(keepOut.left() - Gap - w, intoHeight(keepOut.bottom() - h + 1)), size),
        QRect(QPoint(intoWidth(keepOut.right() - w + 1), keepOut.top() - Gap - h), size),
    };
    for (const QRect &place : candidates)
        if (screen.contains(place) && !place.intersects(keepOut))
            return place;
    // No room beside the controls: on the screen at their lower right end,
    // over the frame strip rather than the court, pushed in from the right
    // or up from the screen's lower edge, whichever covers less of them.
    const auto onScreen = [&](const QRect &place) { return QRect(QPoint(intoWidth(place.left()), intoHeight(place.top())), size); };
    const auto covered = [&](const QRect &place) {
        const QRect both = place.intersected(keepOut);
        return qint64(both.width()) * both.height();
    };
    const QRect inFromRight = onScreen(right), upFromBelow = onScreen(candidates[1]);
    return covered(upFromBelow) < covered(inFromRight) ? upFromBelow : inFromRight;
}

bool SideWindow::event(QEvent *event)
{
    const bool done = QFrame::event(event);
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::ChildRemoved)
        Refit();
    return done;
}

bool SideWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == board_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize
                              || event->type() == QEvent::Show || event->type() == QEvent::WindowStateChange))
        Refit();
    return QFrame::eventFilter(watched, event);
}

void SideWindow::Refit()
{
    bool anyShown = false;
    // Tests isHidden, not isVisible: while this window is hidden no part is visible, and it would
    // never come back.
    for (int i = 0; i < parts_->count(); ++i)
        if (QWidget *part = parts_->itemAt(i)->widget(); part && !part->isHidden())
            anyShown = true;
    if (!anyShown || !board_->isVisible()) {
        hide();
        return;
    }
    // Brings the layout up to date first, so that sizeHint counts the parts as they are now.
    parts_->activate();
    const QScreen *screen = board_->screen();
    const QRect place = Place(keepOut_(), sizeHint(), screen ? screen->availableGeometry() : QRect());
    setGeometry(place);
    show();
}
