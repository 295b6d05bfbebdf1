/*
 * Measures how long edits take on a shown board, each sample covering the edit and the paint that
 * follows. MeasureAuthoring runs its steps in a fixed order because they build on each other: the
 * ten markers chosen for the group drag must still be chosen for the half-court drag, and the play
 * is filled again before the frame commands. An unmet expectation clears times.ok.
 */
#include "Authoring.h"

#include "board/FormMAIN.h"
#include "board/FrameStrip.h"
#include "document/Play.h"
#include "model/FrameStore.h"
#include "Play.h"
#include "Stats.h"
#include "Sweep.h"

#include <QtTest>

namespace {

QWidget *child(FormMAIN &form, const char *name)
{
    auto *widget = form.findChild<QWidget *>(QLatin1String(name));
    if (!widget)
        qFatal("the board has no %s", name);
    return widget;
}

// Moves of the marker `name` to and fro, each with the paint of what it
// made dirty and the strip's picture.
void dragMoves(FormMAIN &form, const char *name, int runs, std::vector<double> &into)
{
    QWindow *window = form.windowHandle();
    QWidget *strip = child(form, "FrameStrip");
    const QPoint grab = child(form, name)->mapTo(&form, QPoint(12, 12));
    QTest::mousePress(window, Qt::LeftButton, {}, grab);
    for (int i = 0; i < runs; ++i) {
        // The target differs at every step, so no move is without effect: i = 0 goes to (-1, 1), i
        // = 39 to (-40, 6), and i = 40 starts again on the left-right way at (-1, 7).
        const QPoint to = grab + QPoint(-(i % 40) - 1, i % 17 + 1);
        const double start = NowMs();
        QTest::mouseMove(window, to);
        // Marks the strip dirty by hand, so that the pending repaint includes it in every sample.
        strip->update();
        RepaintNow(form, Repaint::Pending);
        into.push_back(NowMs() - start);
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, grab);
}

// The play pressed into the upper half (each marker's height scaled), so
// the strip shows the half court.
void pressIntoUpperHalf(FrameStore &store)
{
    // Height 360 stays where it is and distances from it shrink: 600 becomes 460, 120 becomes 260.
    const auto upper = [](float y) { return 360 + (y - 360) / 2.4f; };
    for (int n = FrameStore::FirstFrame; n <= FrameStore::LastFrame; ++n) {
        ClassFrame &f = store.Frames(n);
        for (int i = 1; i <= 5; ++i) {
            f.PutRED_y(i, upper(f.GetRED_y(i)));
            f.PutBLK_y(i, upper(f.GetBLK_y(i)));
        }
        f.PutBall_y(upper(f.GetBall_y()));
    }
}

template <class Command>
void timedCommand(FormMAIN &form, Play &play, int runs, std::vector<double> &into, Command command)
{
    for (int i = 0; i < runs; ++i) {
        const double start = NowMs();
        command();
        RepaintNow(form, Repaint::WholeWindow);
        into.push_back(NowMs() - start);
        // Undone outside the timing, so that each run starts from the same play; the command must
        // therefore be a single undo step.
        play.Undo();
        RepaintNow(form, Repaint::WholeWindow);
    }
}

} // namespace

AuthoringTimes MeasureAuthoring(int runs)
{
    AuthoringTimes times;
    ShownBoard board;
    FormMAIN &form = board.form;
    Play &play = board.program.play;
    if (!board.exposed) {
        times.ok = false;
        return times;
    }
    FillDistinctPlay(board.store);
    form.MakeFrameCurrent(1);
    // Untimed first: the first paints lay out every glyph.
    for (int i = 0; i < 5; ++i)
        RepaintNow(form, Repaint::WholeWindow);
    for (int i = 0; i < runs; ++i) {
        const double start = NowMs();
        RepaintNow(form, Repaint::WholeWindow);
        times.plainRepaintMs.push_back(NowMs() - start);
    }

    dragMoves(form, "PictureRED(2)", runs, times.singleDragMs);
    // All ten players chosen with Ctrl+clicks, then one of them dragged.
    QWindow *window = form.windowHandle();
    for (const char *name : {"PictureRED(1)", "PictureRED(2)", "PictureRED(3)", "PictureRED(4)", "PictureRED(5)",
                             "PictureBLK(1)", "PictureBLK(2)", "PictureBLK(3)", "PictureBLK(4)", "PictureBLK(5)"})
        QTest::mouseClick(window, Qt::LeftButton, Qt::ControlModifier, child(form, name)->mapTo(&form, QPoint(12, 12)));
    // With fewer than ten chosen, the next drag would not measure a whole group.
    times.ok = times.ok && form.Selected().count() == 10;
    dragMoves(form, "PictureBLK(3)", runs, times.groupDragMs);

    FrameStore &store = board.store;
    pressIntoUpperHalf(store);
    // The store was changed directly, so the frame is shown again and painted before the strip's
    // view is checked.
    form.MakeFrameCurrent(1);
    RepaintNow(form, Repaint::WholeWindow);
    const auto *strip = static_cast<FrameStrip *>(child(form, "FrameStrip"));
    times.ok = times.ok && form.Selected().count() == 10 && strip->View().view.court == scene::Court::Top;
    dragMoves(form, "PictureBLK(3)", runs, times.halfGroupDragMs);

    FillDistinctPlay(store);
    form.MakeFrameCurrent(1);
    timedCommand(form, play, runs, times.deleteMs, [&] { play.DeleteFrame(1); });
    timedCommand(form, play, runs, times.moveMs, [&] { play.MoveFrame(1, FrameStore::LastFrame); });
    store.CopyFrame(254, 255);   // frame 255 only repeats 254: a 254-frame play
    store.Frames(255).PutComment(store.Frames(254).GetComment());
    // An empty answer from InsertFrame means that the frame went in.
    timedCommand(form, play, runs, times.insertMs, [&] { times.ok = times.ok && play.InsertFrame(1).isEmpty(); });
    return times;
}
