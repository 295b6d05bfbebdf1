#pragma once

#include "BoardFixture.h"

#include "datafile/DataFile.h"
#include "present/PresentationMode.h"

#include <QAction>
#include <QTemporaryDir>

// Frame 1 a give and go's start; red 1 runs to the basket in frames 2 to 4
// while the ball goes to red 2 and back; each frame has its comment. L = 4.
inline void giveAndGo(FrameStore &store, const QString &folder)
{
    const float x[] = {2900, 2600, 2500, 2800};
    const float y[] = {1400, 1900, 3600, 4400};
    for (int n = 1; n <= 4; ++n) {
        ClassFrame &f = store.Frames(n);
        f.PutRED_x(1, x[n - 1]);
        f.PutRED_y(1, y[n - 1]);
        f.PutRED_rot(1, n == 2 ? 4 : 6);
        f.PutBall_x(n % 2 ? 3100 : 1400);
        f.PutBall_y(n % 2 ? 1500 : 2500);
        f.PutComment(QStringLiteral("フレーム%1の説明").arg(n));
    }
    store.DataFileName = folder + QStringLiteral("/giveandgo.txt");
}

// The bytes a save would write now.
inline QByteArray savedBytes(const FrameStore &store)
{
    QByteArray bytes;
    const QString problem = EncodeDataFile(store, bytes);
    if (!problem.isEmpty())
        qFatal("the play does not encode: %s", qPrintable(problem));
    return bytes;
}

// The board on the give and go, with presenting wired as the program wires
// it, and a clock the test sets for every glide.
struct PresentFixture : BoardFixture {
    QTemporaryDir folder;
    double now = 0;
    PresentationMode presenting{play,
                                {&form, form.PresentAction(), [this] { return form.SecondsPerFrame(); },
                                 [this](int frame) { form.MakeFrameCurrent(frame); }}};

    PresentFixture()
    {
        giveAndGo(store, folder.path());
        presenting.SetPictureFolder(folder.filePath(QStringLiteral("Documents")));
    }

    // F11 in the board at `frame` (0: where it stands), as a coach starts presenting.
    Presentation &start(int frame = 1)
    {
        if (frame)
            form.MakeFrameCurrent(frame);
        form.activateWindow();
        if (!QTest::qWaitForWindowActive(&form))
            qFatal("the board did not become active again");
        QTest::keyClick(window(), Qt::Key_F11);
        if (!presenting.IsPresenting())
            qFatal("F11 did not start presenting");
        presenting.Session()->SetClock([this] { return now; });
        QCoreApplication::processEvents();
        return *presenting.Session();
    }
    Presentation &session() const { return *presenting.Session(); }
    PresentingView *team() const { return presenting.TeamView(); }

    void key(Qt::Key k, QWidget *to = nullptr)
    {
        QTest::keyClick(to ? to : team(), k);
    }
    // The clock `seconds` on, and the tick the timer would give.
    void after(double seconds)
    {
        now += seconds;
        session().Tick();
    }
    // Any glide under way has ended.
    void settle() { after(100); }

    QImage picture() const { return team()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};
