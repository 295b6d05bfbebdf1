#pragma once

#include "board/FormMAIN.h"
#include "document/Play.h"
#include "model/FrameStore.h"
#include "board/PlacedLabel.h"
#include "ScriptedDialogs.h"

#include "toolkit/SideWindow.h"
#include "toolkit/Twips.h"

#include <QAction>
#include <QDir>
#include <QFrame>
#include <QMenuBar>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStandardPaths>
#include <QtTest>

#include <utility>

// Before the board exists: whatever it keeps for the user (the recovery
// files) goes to the test's own folder, never the user's, and the first
// board of a test run finds that folder empty.
struct TestPaths {
    static inline bool emptied = false;
    TestPaths()
    {
        QStandardPaths::setTestModeEnabled(true);
        if (!std::exchange(emptied, true))
            QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)).removeRecursively();
    }
};

// A started board, shown, with scripted dialogs: the state right after
// start-up. Each test makes its own.
struct BoardFixture {
    TestPaths paths;
    Play play;
    FrameStore &store = play.Store();
    ScriptedDialogs dialogs;
    FormMAIN form{play, dialogs};

    BoardFixture()
    {
        form.show();
        form.activateWindow();
        if (!QTest::qWaitForWindowActive(&form))
            qFatal("the board window did not become active");
    }

    template <class T = QWidget>
    T *find(const QString &name) const
    {
        T *widget = form.findChild<T *>(name);
        if (!widget)
            qFatal("no control named %s", qPrintable(name));
        return widget;
    }
    // A menu item by its object name.
    QAction *action(const char *name) const { return find<QAction>(QString::fromLatin1(name)); }
    MarkerBox *red(int i) const { return find<MarkerBox>(QStringLiteral("PictureRED(%1)").arg(i)); }
    MarkerBox *black(int i) const { return find<MarkerBox>(QStringLiteral("PictureBLK(%1)").arg(i)); }
    MarkerBox *ball() const { return find<MarkerBox>(QStringLiteral("PictureBall")); }
    NumberLabel *redNumber(int i) const { return find<NumberLabel>(QStringLiteral("TextRED(%1)").arg(i)); }
    NumberLabel *blackNumber(int i) const { return find<NumberLabel>(QStringLiteral("TextBLK(%1)").arg(i)); }
    QScrollBar *scrollBar() const { return find<QScrollBar>(QStringLiteral("HScrollFrame")); }
    QPlainTextEdit *comments() const { return find<QPlainTextEdit>(QStringLiteral("TextComments")); }
    QLineEdit *frameNumber() const { return find<QLineEdit>(QStringLiteral("TextFrameNum")); }
    QWindow *window() const { return form.windowHandle(); }

    // A point of a control, in the coordinates of the window's client area,
    // for events sent through the window (hit-testing and the mouse grab).
    QPoint at(const QWidget *widget, QPoint local) const { return widget->mapTo(&form, local); }
    // A point of the client area (below the menu bar), likewise.
    QPoint client(QPoint p) const { return at(form.centralWidget(), p); }

    ClassFrame &current() { return store.Frames(store.CurrentFrame); }

    // The board's own controls on the screen, which no window of ours may
    // cover: the menus' titles, the frame panel and what it holds, and the
    // markers with their numbers wherever a drag may put them (left up to
    // 6000 twips and top up to 10000, the number 340 and 280 beyond).
    QList<QRect> controlsOnScreen() const
    {
        const QWidget *client = form.centralWidget();
        QList<QRect> controls{QRect(client->mapToGlobal(QPoint(0, 0)),
                                    QSize(Twips::ToPixels(6000 + 340 + 135), Twips::ToPixels(10000 + 280 + 180)))};
        for (QAction *menu : form.menuBar()->actions())
            controls << QRect(form.menuBar()->mapToGlobal(form.menuBar()->actionGeometry(menu).topLeft()),
                              form.menuBar()->actionGeometry(menu).size());
        const auto *panel = find<QFrame>(QStringLiteral("Frame1"));
        controls << QRect(panel->mapToGlobal(QPoint(0, 0)), panel->size());
        for (const QWidget *w : panel->findChildren<QWidget *>())
            controls << QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
        return controls;
    }
    // The side window's place on the screen, checked against every control.
    QString sideWindowCovers() const
    {
        const auto *side = form.findChild<SideWindow *>();
        if (!side || !side->isVisible())
            return QStringLiteral("no side window shown");
        for (const QRect &control : controlsOnScreen())
            if (side->frameGeometry().intersects(control))
                return QStringLiteral("the side window %1,%2 %3x%4 covers %5,%6 %7x%8")
                    .arg(side->x()).arg(side->y()).arg(side->width()).arg(side->height())
                    .arg(control.x()).arg(control.y()).arg(control.width()).arg(control.height());
        return {};
    }
};

inline QImage imageOf(const QLabel *label)
{
    return label->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
}
