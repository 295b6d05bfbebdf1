/*
 * Checks that an action on the board makes one undo step, and that undo and redo restore the
 * stored play, the widgets, the current frame and the file name label together. Setup writes
 * straight to the store, which adds no step; events then make the steps, and PlaySnapshot copies
 * from before and after are compared with the store. Dialogs are answered from lists in the
 * fixture, so an answer must be queued before the key that asks for it. Each test that touches the
 * board builds its own BoardFixture.
 */
#include "BoardFixture.h"
#include "board/CommentText.h"
#include "datafile/DataFile.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>

using History::PlaySnapshot;

// Undo and redo through the window: real mouse and key events, one step per
// action of the coach, the board showing the frame of the step.
class TestHistory : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void undoRedo_ofEachKindOfStep_data();
    void undoRedo_ofEachKindOfStep();
    void manyMoves_areOneStep_andTwoDragsTwo();
    void typing_isOneStepUntilTheFrameChanges();
    void ctrlZ_inTheTextBoxes_undoesTheBoardsStep_data();
    void ctrlZ_inTheTextBoxes_undoesTheBoardsStep();
    void ctrlShiftZ_redoes();
    void menuItems_endTheEditMenu_andFollowTheHistory();
    void history_isBounded();
    void save_betweenSteps_keepsTheHistory();
    void noOpEdit_isNoStep();
    void load_whileTheThumbIsHeld_showsFrame1();
};

namespace {

// Aborts the whole run when no item has this object name, so callers can use the result without a
// null check.
QAction *action(const BoardFixture &b, const char *name)
{
    auto *a = b.form.findChild<QAction *>(QString::fromLatin1(name));
    if (!a)
        qFatal("no menu item %s", name);
    return a;
}

// The offsets in by are each measured from the press, not from the point before, and the last is
// where the button is released. The list must not be empty, since last() is read. However many
// moves it holds, there is one press and one release.
void drag(BoardFixture &b, QWidget *marker, const QList<QPoint> &by)
{
    const QPoint start = b.at(marker, QPoint(12, 12));
    QTest::mousePress(b.window(), Qt::LeftButton, {}, start);
    for (const QPoint d : by)
        QTest::mouseMove(b.window(), start + d);
    QTest::mouseRelease(b.window(), Qt::LeftButton, {}, start + by.last());
}

void key(BoardFixture &b, Qt::Key k, Qt::KeyboardModifiers m = Qt::ControlModifier)
{
    QTest::keyClick(b.window(), k, m);
}

// Through the window, to whichever box has the focus.
void type(BoardFixture &b, const char *text)
{
    for (const char *c = text; *c; ++c)
        QTest::keyClick(b.window(), *c);
}

// Writes a play that can be told from a fresh one: red 3 at x 1200, a name for red 2 and a comment
// in frame 9. WriteDataFile returns an empty string on success; any other text ends the run. The
// path is returned so that it can be queued as a dialog answer.
QString writeAPlay(const QString &path)
{
    FrameStore play;
    play.CreateFrames();
    play.Frames(1).PutRED_x(3, 1200);
    play.Frames(1).PutRED_name(2, "ガード");
    play.Frames(9).PutComment("loaded");
    play.DataFileName = path;
    if (const QString failure = WriteDataFile(play); !failure.isEmpty())
        qFatal("%s", qPrintable(failure));
    return path;
}

bool same(const PlaySnapshot &a, const PlaySnapshot &b)
{
    return a.frames == b.frames && a.dataFileName == b.dataFileName;
}

QString label(const BoardFixture &b)
{
    return b.find<QLabel>("Label2")->text();
}

} // namespace

void TestHistory::initTestCase()
{
    // Test mode points QStandardPaths at separate test folders. Without it the restore step would
    // write its recovery files among the user's own application data.
    QStandardPaths::setTestModeEnabled(true);
}

void TestHistory::undoRedo_ofEachKindOfStep_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("frame");   // where the step is made, and shown again
    QTest::newRow("drag") << "drag" << 7;
    QTest::newRow("turn") << "turn" << 7;
    QTest::newRow("typing") << "typing" << 7;
    QTest::newRow("copy from the previous frame") << "pCopy" << 7;
    QTest::newRow("copy from the next frame") << "nCopy" << 7;
    QTest::newRow("clear") << "Cls" << 7;
    // Steps that replace the whole play are shown again at frame 1, even though they are made
    // while frame 7 is current.
    QTest::newRow("new play") << "New" << 1;
    QTest::newRow("load") << "Load" << 1;
    QTest::newRow("restore") << "Restore" << 1;
}

void TestHistory::undoRedo_ofEachKindOfStep()
{
    QFETCH(QString, step);
    QFETCH(int, frame);
    QTemporaryDir dir;
    BoardFixture b;
    // A play that differs from the fresh one around frame 7, with a file name.
    b.store.Frames(6).PutBall_x(100);
    b.store.Frames(8).PutBLK_y(2, 300);
    b.store.Frames(7).PutRED_rot(1, 4);
    b.store.DataFileName = dir.filePath("before.txt");
    b.scrollBar()->setValue(7);
    const QString labelBefore = QStringLiteral("ファイル名：") + b.store.DataFileName;
    b.form.MakeFrameCurrent(7);
    // The label shows the name once a command shows it; set it as a save would.
    b.dialogs.fileAnswers.push_back(b.store.DataFileName);
    key(b, Qt::Key_S);
    QCOMPARE(label(b), labelBefore);
    // Taken after the save, so it holds the file name too. The save itself must add no step, or
    // the count of 1 below would fail.
    const PlaySnapshot before = PlaySnapshot::Take(b.store);

    if (step == "drag") {
        drag(b, b.red(2), {{-5, 3}, {-40, 10}, {-60, 20}});
    } else if (step == "turn") {
        QTest::mouseClick(b.window(), Qt::LeftButton, {}, b.at(b.blackNumber(4), QPoint(4, 6)));
    } else if (step == "typing") {
        b.comments()->setFocus();
        b.comments()->moveCursor(QTextCursor::End);
        type(b, " fast");
    } else if (step == "pCopy" || step == "nCopy" || step == "Cls") {
        key(b, step == "pCopy" ? Qt::Key_P : step == "nCopy" ? Qt::Key_B : Qt::Key_C);
    } else if (step == "New") {
        b.dialogs.yesNoAnswers = {true, false};
        key(b, Qt::Key_N);
    } else if (step == "Load") {
        b.dialogs.fileAnswers.push_back(writeAPlay(dir.filePath("other.txt")));
        key(b, Qt::Key_L);
    } else if (step == "Restore") {
        // What a run that is gone (no process has this pid) left unsaved.
        const QDir recovery(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
        QVERIFY(recovery.mkpath("."));
        writeAPlay(recovery.filePath("play-999999999.txt"));
        // The state file marks the play as unsaved and carries the name it had. After restoring,
        // the play takes that name, gone.txt, and not the path of the recovery file. It is closed
        // before the menu looks, so that the text is written out.
        QFile state(recovery.filePath("play-999999999.state"));
        QVERIFY(state.open(QIODevice::WriteOnly));
        state.write("unsaved=1\npid=999999999\nname=" + dir.filePath("gone.txt").toUtf8() + "\n");
        state.close();
        // Looked for again each time the File menu opens.
        emit b.form.menuBar()->findChild<QMenu *>(QStringLiteral("File"))->aboutToShow();
        key(b, Qt::Key_R);
        QCOMPARE(b.store.DataFileName, dir.filePath("gone.txt"));
    }
    const PlaySnapshot after = PlaySnapshot::Take(b.store);
    const QString labelAfter = label(b);
    // Keeps the row from passing on a step that did nothing, where undo and redo would have
    // nothing to prove.
    QVERIFY(!same(before, after));
    QCOMPARE(b.play.UndoHistory().count(), 1);

    // Elsewhere on the board, undo brings the step's frame back as it was.
    b.scrollBar()->setValue(30);
    key(b, Qt::Key_Z);
    QVERIFY(same(PlaySnapshot::Take(b.store), before));
    QCOMPARE(b.store.CurrentFrame, frame);
    QCOMPARE(b.scrollBar()->value(), frame);
    QCOMPARE(b.frameNumber()->text(), QString::number(frame));
    // A snapshot's frames count from 0 and the store's from 1, hence frame - 1. The stored comment
    // goes through Shown() first, as the box shows it in that form.
    QCOMPARE(b.comments()->toPlainText(), CommentText::Shown(before.frames[frame - 1].GetComment()));
    QCOMPARE(b.red(2)->Left(), before.frames[frame - 1].GetRED_x(2));
    QCOMPARE(label(b), labelBefore);

    b.scrollBar()->setValue(40);
    key(b, Qt::Key_Y);
    QVERIFY(same(PlaySnapshot::Take(b.store), after));
    QCOMPARE(b.store.CurrentFrame, frame);
    QCOMPARE(b.red(2)->Left(), after.frames[frame - 1].GetRED_x(2));
    // The number label has to follow its player, 340 units right of his left.
    QCOMPARE(b.redNumber(2)->Left(), after.frames[frame - 1].GetRED_x(2) + 340);
    QCOMPARE(b.comments()->toPlainText(), CommentText::Shown(after.frames[frame - 1].GetComment()));
    QCOMPARE(label(b), labelAfter);
}

void TestHistory::manyMoves_areOneStep_andTwoDragsTwo()
{
    BoardFixture b;
    QList<QPoint> path;
    // Forty moves within one press, ending at (-40, 20), as i / 2 is a whole-number division.
    for (int i = 1; i <= 40; ++i)
        path << QPoint(-i, i / 2);
    drag(b, b.ball(), path);
    QCOMPARE(b.play.UndoHistory().count(), 1);
    const float dropped = b.current().GetBall_x();
    drag(b, b.ball(), {{3, 3}, {10, 4}});
    QCOMPARE(b.play.UndoHistory().count(), 2);
    key(b, Qt::Key_Z);
    QCOMPARE(b.current().GetBall_x(), dropped);
    QCOMPARE(b.ball()->Left(), dropped);
    key(b, Qt::Key_Z);
    QCOMPARE(b.current().GetBall_x(), 5880.0f);
    QCOMPARE(b.current().GetBall_y(), 4920.0f);
    // A drag back to where it began, and a press without a move, are no steps.
    drag(b, b.ball(), {{30, 0}, {0, 0}});
    drag(b, b.ball(), {{0, 0}});
    // The index is the number of steps now applied. The count would not do here, because undone
    // steps stay in the history to be redone.
    QCOMPARE(b.play.UndoHistory().index(), 0);
}

void TestHistory::typing_isOneStepUntilTheFrameChanges()
{
    BoardFixture b;
    b.comments()->setFocus();
    b.comments()->moveCursor(QTextCursor::End);
    type(b, " one");
    QCOMPARE(b.current().GetComment(), QStringLiteral("COMMENTS 1 one"));
    QCOMPARE(b.play.UndoHistory().count(), 1);
    key(b, Qt::Key_Right, Qt::NoModifier);
    // Going to frame 2 and back ends the typing step, though the same frame is shown again.
    // Without the change of frame " two" would join " one" and a single undo would remove both.
    b.scrollBar()->setValue(2);
    b.scrollBar()->setValue(1);
    b.comments()->setFocus();
    b.comments()->moveCursor(QTextCursor::End);
    type(b, " two");
    QCOMPARE(b.play.UndoHistory().count(), 2);
    key(b, Qt::Key_Z);
    QCOMPARE(b.current().GetComment(), QStringLiteral("COMMENTS 1 one"));
    QCOMPARE(b.comments()->toPlainText(), QStringLiteral("COMMENTS 1 one"));
    key(b, Qt::Key_Z);
    QCOMPARE(b.current().GetComment(), QStringLiteral("COMMENTS 1"));
    // Typing, a turn, typing: three steps.
    b.comments()->moveCursor(QTextCursor::End);
    type(b, "a");
    QTest::mouseClick(b.window(), Qt::LeftButton, {}, b.at(b.redNumber(1), QPoint(4, 6)));
    b.comments()->setFocus();
    b.comments()->moveCursor(QTextCursor::End);
    type(b, "b");
    // The two steps undone above are dropped when the new typing begins, so only these three
    // remain. The turn splits the typing although the frame stays the same.
    QCOMPARE(b.play.UndoHistory().count(), 3);
}

void TestHistory::ctrlZ_inTheTextBoxes_undoesTheBoardsStep_data()
{
    QTest::addColumn<QString>("box");
    QTest::newRow("comment box") << "TextComments";
    QTest::newRow("frame-number box") << "TextFrameNum";
}

void TestHistory::ctrlZ_inTheTextBoxes_undoesTheBoardsStep()
{
    QFETCH(QString, box);
    BoardFixture b;
    b.comments()->setFocus();
    b.comments()->moveCursor(QTextCursor::End);
    type(b, "xy");
    drag(b, b.red(1), {{-20, 0}});
    QVERIFY(b.current().GetRED_x(1) != 5760.0f);
    // The drag is the latest step, so Ctrl+Z must take it back first and leave the typed text
    // alone, whichever box has the focus. Only the second Ctrl+Z removes "xy", in one go.
    b.find(box)->setFocus();
    key(b, Qt::Key_Z);
    QCOMPARE(b.current().GetRED_x(1), 5760.0f);
    QCOMPARE(b.current().GetComment(), QStringLiteral("COMMENTS 1xy"));
    key(b, Qt::Key_Z);
    QCOMPARE(b.current().GetComment(), QStringLiteral("COMMENTS 1"));
    QCOMPARE(b.comments()->toPlainText(), QStringLiteral("COMMENTS 1"));
    // Nothing left: the box's own undo does not run either.
    QVERIFY(!b.comments()->isUndoRedoEnabled());
    key(b, Qt::Key_Z);
    QCOMPARE(b.comments()->toPlainText(), QStringLiteral("COMMENTS 1"));
    QCOMPARE(b.frameNumber()->text(), QStringLiteral("1"));
}

void TestHistory::ctrlShiftZ_redoes()
{
    BoardFixture b;
    QTest::mouseClick(b.window(), Qt::LeftButton, {}, b.at(b.redNumber(5), QPoint(4, 6)));
    QCOMPARE(b.current().GetRED_rot(5), 7);
    b.comments()->setFocus();
    key(b, Qt::Key_Z);
    QCOMPARE(b.current().GetRED_rot(5), 6);
    key(b, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(b.current().GetRED_rot(5), 7);
    QCOMPARE(b.comments()->toPlainText(), QStringLiteral("COMMENTS 1"));
}

void TestHistory::menuItems_endTheEditMenu_andFollowTheHistory()
{
    BoardFixture b;
    QMenu *edit = b.form.menuBar()->findChild<QMenu *>(QStringLiteral("Edit"));
    QVERIFY(edit);
    // Entries are checked by position, separators included, so adding or moving an Edit item
    // shifts the indexes and the total below.
    const QList<QAction *> items = edit->actions();
    // After the undo items and a separator, "画像としてコピー", then the
    // whole play's additions, the frames' and the ball with its holder.
    QCOMPARE(items.size(), 19);
    QVERIFY(items[8]->isSeparator());
    QCOMPARE(items[9]->objectName(), QStringLiteral("Mirror"));
    QCOMPARE(items[10]->objectName(), QStringLiteral("OtherHalf"));
    QCOMPARE(items[11]->objectName(), QStringLiteral("Names"));
    QVERIFY(items[12]->isSeparator());
    QCOMPARE(items[13]->text(), QStringLiteral("フレームを挿入(&F)"));
    QCOMPARE(items[14]->text(), QStringLiteral("フレームを削除(&D)"));
    QCOMPARE(items[15]->text(), QStringLiteral("フレームを前へ(&E)"));
    QCOMPARE(items[16]->text(), QStringLiteral("フレームを後ろへ(&L)"));
    QVERIFY(items[17]->isSeparator());
    QCOMPARE(items[18]->text(), QStringLiteral("ボールも一緒に動かす(&H)"));
    QVERIFY(items[18]->isCheckable());
    QVERIFY(!items[18]->isChecked());
    QCOMPARE(items[0]->objectName(), QStringLiteral("pCopy"));
    QCOMPARE(items[2]->objectName(), QStringLiteral("Cls"));
    QVERIFY(items[3]->isSeparator());
    QCOMPARE(items[4]->text(), QStringLiteral("元に戻す(&U)"));
    QCOMPARE(items[4]->shortcut(), QKeySequence("Ctrl+Z"));
    QCOMPARE(items[5]->text(), QStringLiteral("やり直し(&R)"));
    QCOMPARE(items[5]->shortcuts(), QList<QKeySequence>({QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")}));
    QVERIFY(items[6]->isSeparator());
    QCOMPARE(items[7]->objectName(), QStringLiteral("CopyPicture"));
    QAction *undo = action(b, "Undo");
    QAction *redo = action(b, "Redo");
    QVERIFY(!undo->isEnabled());
    QVERIFY(!redo->isEnabled());
    // Ctrl+C clears the frame on this board and does not copy text, so it makes the step the two
    // items react to.
    key(b, Qt::Key_C);
    QVERIFY(undo->isEnabled());
    QVERIFY(!redo->isEnabled());
    key(b, Qt::Key_Z);
    QVERIFY(!undo->isEnabled());
    QVERIFY(redo->isEnabled());
}

void TestHistory::history_isBounded()
{
    BoardFixture b;
    const QPoint number = b.at(b.blackNumber(3), QPoint(4, 6));
    // Each click is a step and turns black 3 by one of 12 positions, starting at 0. The oldest 50
    // steps fall out of the history, so undoing all that is left stops at 50 % 12 = 2 and not at
    // 0.
    for (int i = 0; i < Play::UndoLimit + 50; ++i)
        QTest::mouseClick(b.window(), Qt::LeftButton, {}, number);
    QCOMPARE(b.play.UndoHistory().count(), Play::UndoLimit);
    QCOMPARE(b.current().GetBLK_rot(3), (Play::UndoLimit + 50) % 12);
    for (int i = 0; i < Play::UndoLimit; ++i)
        key(b, Qt::Key_Z);
    QVERIFY(!b.play.UndoHistory().canUndo());
    QCOMPARE(b.current().GetBLK_rot(3), 50 % 12);
}

void TestHistory::save_betweenSteps_keepsTheHistory()
{
    QTemporaryDir dir;
    BoardFixture b;
    key(b, Qt::Key_C);
    b.dialogs.fileAnswers.push_back(dir.filePath("play.txt"));
    key(b, Qt::Key_S);
    // The save marks the current point of the history as clean. The turn leaves that point and its
    // undo returns to it, so the play counts as saved again without another save.
    QVERIFY(b.play.UndoHistory().isClean());
    QTest::mouseClick(b.window(), Qt::LeftButton, {}, b.at(b.redNumber(1), QPoint(4, 6)));
    QVERIFY(!b.play.UndoHistory().isClean());
    key(b, Qt::Key_Z);
    QVERIFY(b.play.UndoHistory().isClean());
    key(b, Qt::Key_Z);
    QCOMPARE(b.current().GetComment(), QStringLiteral("COMMENTS 1"));
    // Undoing a step from before the save does not take back the file name the save gave.
    QCOMPARE(b.store.DataFileName, dir.filePath("play.txt"));
    key(b, Qt::Key_Y);
    key(b, Qt::Key_Y);
    QCOMPARE(b.current().GetRED_rot(1), 7);
}

void TestHistory::noOpEdit_isNoStep()
{
    BoardFixture b;
    b.scrollBar()->setValue(5);
    key(b, Qt::Key_B);   // frame 6 equals frame 5 but for the comment
    QCOMPARE(b.play.UndoHistory().count(), 1);
    // The first copy made the frames equal, comment included, so the second changes nothing.
    key(b, Qt::Key_B);
    QCOMPARE(b.play.UndoHistory().count(), 1);
}

void TestHistory::load_whileTheThumbIsHeld_showsFrame1()
{
    QTemporaryDir dir;
    BoardFixture b;
    QScrollBar *bar = b.scrollBar();
    bar->setSliderDown(true);
    // Moves the thumb as a held mouse would, and the board follows it to frame 200. Qt keeps the
    // value and the slider position apart, so both are checked after the load: a thumb left at 200
    // would not match the frame shown.
    bar->setSliderPosition(200);
    QCOMPARE(b.store.CurrentFrame, 200);
    b.dialogs.fileAnswers.push_back(writeAPlay(dir.filePath("play.txt")));
    key(b, Qt::Key_L);
    QCOMPARE(b.store.CurrentFrame, 1);
    QCOMPARE(bar->value(), 1);
    QCOMPARE(bar->sliderPosition(), 1);
    QCOMPARE(b.red(3)->Left(), 1200.0f);
    QCOMPARE(b.frameNumber()->text(), QStringLiteral("1"));
    // A new play while held likewise.
    bar->setSliderDown(true);
    bar->setSliderPosition(90);
    b.dialogs.yesNoAnswers = {true, false};
    key(b, Qt::Key_N);
    QCOMPARE(b.store.CurrentFrame, 1);
    // A new play's comment has no number, unlike the fixture's "COMMENTS 1", so this shows that
    // the box was filled anew.
    QCOMPARE(b.comments()->toPlainText(), QStringLiteral("COMMENTS"));
}

QTEST_MAIN(TestHistory)
#include "test_history.moc"
