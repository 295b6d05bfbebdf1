#pragma once

#include "board/FormMAIN.h"
#include "document/Play.h"
#include "model/FrameStore.h"
#include "board/PlacedLabel.h"
#include "ScriptedDialogs.h"

#include <QAction>
#include <QDir>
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
};

inline QImage imageOf(const QLabel *label)
{
    return label->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
}
