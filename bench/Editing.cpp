/*
 * Times what a user waits for while editing on one shown board: keystrokes, a paste, a visit to a
 * very long comment, marker drags and recovery writes. MeasureEditing runs these in turn on the
 * same store, so a later phase starts from what the earlier ones left. The comment phases have to
 * come before the full play is filled in, because that replaces the comments. Checks along the way
 * are gathered in times.ok.
 */
#include "Editing.h"

#include "board/CommentBox.h"
#include "board/FormMAIN.h"
#include "recovery/Recovery.h"
#include "datafile/Limits.h"
#include "model/FrameStore.h"
#include "Play.h"
#include "Stats.h"
#include "Sweep.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// QWidget::repaint paints before it returns, so the result holds the drawing as well as the step.
// With update() the paint would only be queued and fall outside the clock.
double timed(const std::function<void()> &step, QWidget *repaint)
{
    const double start = NowMs();
    step();
    repaint->repaint();
    return NowMs() - start;
}

void showComment(FormMAIN &form, FrameStore &store, const QString &comment)
{
    store.Frames(store.CurrentFrame).PutComment(comment);
    form.RefreshFrameView();
}

} // namespace

EditingTimes MeasureEditing(int runs)
{
    EditingTimes times;
    ShownBoard board;
    FrameStore &store = board.store;
    FormMAIN &form = board.form;
    // Without an exposed window the repaints would measure nothing, so the vectors stay empty and
    // ok tells the caller.
    if (!board.exposed) {
        times.ok = false;
        return times;
    }
    auto *box = form.findChild<CommentBox *>(QStringLiteral("TextComments"));
    QWidget *view = box->viewport();
    box->setFocus();

    const auto keystrokes = [&](const QString &comment, std::vector<double> &into) {
        showComment(form, store, comment);
        box->moveCursor(QTextCursor::End);
        view->repaint();
        for (int i = 0; i < runs; ++i) {
            into.push_back(timed([&] { QTest::keyClick(box, Qt::Key_A); }, view));
            // Untimed; takes the A out again so that each round types into a comment of the same
            // length.
            QTest::keyClick(box, Qt::Key_Backspace);
        }
    };
    keystrokes(QString(), times.keyEmptyMs);
    keystrokes(QString(CommentBox::MaxLength - 1, QLatin1Char('x')), times.keyFullMs);
    // Also shows that the box took the keystrokes: had it refused an A, the Backspace after it
    // would have left at most MaxLength - 2 characters.
    times.ok = times.ok && store.Frames(1).GetComment().size() == CommentBox::MaxLength - 1;

    QGuiApplication::clipboard()->setText(QString(CommentBox::MaxLength, QLatin1Char('y')));
    for (int i = 0; i < runs; ++i) {
        showComment(form, store, QString());
        view->repaint();
        times.pasteFullMs.push_back(timed([&] { box->paste(); }, view));
        times.ok = times.ok && store.Frames(1).GetComment().size() == CommentBox::MaxLength;
    }

    // A visit to a frame whose comment is at the reader's limit, 1 MiB on
    // one line, from another frame: what a coach waits for after a load.
    store.Frames(2).PutComment(QString(DataFileLimits::MaxFieldBytes, QLatin1Char('L')));
    for (int i = 0; i < runs; ++i) {
        // The way back is not timed, but without it only the first round would change the frame.
        form.MakeFrameCurrent(1);
        view->repaint();
        times.showLongMs.push_back(timed([&] { form.MakeFrameCurrent(2); }, &form));
        times.ok = times.ok && store.Frames(2).GetComment().size() == DataFileLimits::MaxFieldBytes;
    }

    // A drag of red 1 to and fro across a full play, and the recovery file
    // of that play written beside it.
    FillDistinctPlay(store);
    form.MakeFrameCurrent(1);
    QWidget *marker = form.findChild<QWidget *>(QStringLiteral("PictureRED(1)"));
    QWindow *window = form.windowHandle();
    const QPoint grab = marker->mapTo(&form, QPoint(12, 12));
    QTest::mousePress(window, Qt::LeftButton, {}, grab);
    for (int i = 0; i < runs; ++i) {
        // The offsets run from 0 to -39 across and from 0 to 16 down, so two steps in a row
        // differ: step 41 goes to (-1, 7), step 42 to (-2, 8).
        const QPoint to = grab + QPoint(-(i % 40), i % 17);
        times.dragStepMs.push_back(timed([&] { QTest::mouseMove(window, to); }, &form));
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, grab);
    QTemporaryDir folder;
    Recovery recovery(store, [] { return true; }, folder.path());
    for (int i = 0; i < runs; ++i) {
        const double start = NowMs();
        times.ok = times.ok && !recovery.WriteNow();
        times.recoveryMs.push_back(NowMs() - start);
    }
    return times;
}
