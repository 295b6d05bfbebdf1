/*
 * Exercises the play document through its public calls, mostly by way of a Session that owns a
 * temporary folder, the play and spies on its signals. Tests edit through the play, then check the
 * store, the undo stack, the signals and the files in the recovery folder against each other.
 * Helpers build a second play and the pair of files a dead run would leave, which Restore then
 * finds. Edits carry a run number where merging matters: the same number joins a step, a new one
 * starts another.
 */
#include "recovery/Recovery.h"
#include "datafile/DataFile.h"
#include "document/Play.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// The play document alone, without a window: each edit one call and one
// step, what undo and redo change and what they tell the views, the saved
// state, and the recovery file kept in the test's own folder.
class TestPlay : public QObject {
    Q_OBJECT
private slots:
    void undoRedo_ofEachKindOfStep_data();
    void undoRedo_ofEachKindOfStep();
    void moves_ofOneDrag_areOneStep_perFrame();
    void typing_ofOneRun_isOneStep_andTheShownCommentNone();
    void editCommand_thatChangesNothing_isNoStep_butShowsTheFrame();
    void history_isBounded();
    void save_marksTheHistoryClean_andKeepsIt();
    void failedSaveOrLoad_leavesThePlayAndTheHistory();
    void recovery_writesAMomentAfterAChange_andASaveSaysClean();
    void recovery_lastChangeIsWrittenWhenThePlayGoes();
    void restore_bringsBackAGoneRunsPlay_asOneStep();
    void restore_ofADamagedFile_givesTheLoadsMessage();
};

namespace {

using History::PlaySnapshot;
using Kind = Play::Kind;

constexpr qint64 GonePid = 999999999;   // above any pid_max: never alive

bool same(const PlaySnapshot &a, const PlaySnapshot &b)
{
    return a.frames == b.frames && a.dataFileName == b.dataFileName;
}

QByteArray contents(const QString &path)
{
    // A file that cannot be opened reads as empty, so says is false for a state file not yet
    // written.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool says(const QString &state, const char *line)
{
    // Whole lines are compared, so a longer value that merely begins with the wanted text does not
    // count.
    return contents(state).split('\n').contains(QByteArray(line));
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

QByteArray encoded(const FrameStore &play)
{
    QByteArray bytes;
    // EncodeDataFile returns the reason for a failure, and an empty string means success. The
    // helper returns a value, so it cannot use QVERIFY and stops the program instead.
    if (const QString why = EncodeDataFile(play, bytes); !why.isEmpty())
        qFatal("%s", qPrintable(why));
    return bytes;
}

// A play unlike the fresh one, with a name.
FrameStore otherPlay(const QString &name)
{
    FrameStore play;
    play.CreateFrames();
    play.Frames(1).PutBall_x(1500);
    play.Frames(1).PutBLK_name(4, "フォワード");
    play.Frames(12).PutComment("from elsewhere");
    play.DataFileName = name;
    return play;
}

// A pair as a run that is gone left it in `folder`.
void leaveGoneRun(const QString &folder, bool unsaved, const QByteArray &play, const QString &name)
{
    QDir().mkpath(folder);
    // The two files belong together by the pid in their names. The state file is lines of
    // key=value, and its name line, not the DataFileName of the encoded play, is what a restored
    // play is called.
    write(QDir(folder).filePath(QStringLiteral("play-%1.txt").arg(GonePid)), play);
    write(QDir(folder).filePath(QStringLiteral("play-%1.state").arg(GonePid)),
          "unsaved=" + QByteArray(unsaved ? "1" : "0") + "\npid=" + QByteArray::number(GonePid) + "\nstarted=1\nname=" +
              name.toUtf8() + "\n");
}

// A document with its recovery file in a folder of its own, and what it
// told its views.
struct Session {
    // The order of these members matters. Each initialiser uses the ones above it, and destruction
    // runs backwards, so the play can still write its recovery file while the folder exists. store
    // and history refer into the play and must not be used after play.reset().
    QTemporaryDir dir;
    QString recovery = dir.filePath(QStringLiteral("recovery"));
    std::unique_ptr<Play> play = std::make_unique<Play>(recovery);
    FrameStore &store = play->Store();
    QUndoStack &history = play->UndoHistory();
    QSignalSpy shown{play.get(), &Play::showFrame};
    QSignalSpy names{play.get(), &Play::fileNameChanged};

    // Where this run's state goes (its name adds a random part to the pid).
    QString own = play->RecoveryFile().StatePath();
    QString ownState() const { return own; }
    // 0 stands for no signal at all, as no test here expects frame 0 to be shown.
    int lastShown() const { return shown.isEmpty() ? 0 : shown.last().at(0).toInt(); }
};

} // namespace

void TestPlay::undoRedo_ofEachKindOfStep_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("frame");   // where the step is made, and shown again
    QTest::newRow("move") << "move" << 7;
    QTest::newRow("turn") << "turn" << 7;
    QTest::newRow("comment") << "comment" << 7;
    QTest::newRow("copy from the previous frame") << "pCopy" << 7;
    QTest::newRow("copy from the next frame") << "nCopy" << 7;
    QTest::newRow("clear") << "Cls" << 7;
    QTest::newRow("new play") << "New" << 1;
    QTest::newRow("load") << "Load" << 1;
    QTest::newRow("restore") << "Restore" << 1;
}

void TestPlay::undoRedo_ofEachKindOfStep()
{
    QFETCH(QString, step);
    QFETCH(int, frame);
    Session s;
    // Written straight to the store, so no step arises. Frames 6 and 8 are made unlike 7 so that
    // copying either one changes something, and the turned red marker gives the clear something to
    // undo.
    s.store.Frames(6).PutBall_x(100);
    s.store.Frames(8).PutBLK_y(2, 300);
    s.store.Frames(7).PutRED_rot(1, 4);
    // The save gives the play a file name, so undoing a load or a restore has a name to bring
    // back.
    QCOMPARE(s.play->Save(s.dir.filePath("before.txt")), QString());
    // The copy and clear commands take no frame number and work on the current frame.
    s.store.CurrentFrame = 7;
    const PlaySnapshot before = PlaySnapshot::Take(s.store);
    const int stepsBefore = s.history.count();

    if (step == "move") {
        s.play->Move(7, Kind::Red, 2, {4000, 2500}, 1);
    } else if (step == "turn") {
        s.play->Turn(7, Kind::Black, 4);
    } else if (step == "comment") {
        s.play->TypeComment(7, "COMMENTS 7 fast", 1);
    } else if (step == "pCopy") {
        s.play->CopyFromPrevious();
    } else if (step == "nCopy") {
        s.play->CopyFromNext();
    } else if (step == "Cls") {
        s.play->ClearFrame();
    } else if (step == "New") {
        s.play->New();
    } else if (step == "Load") {
        const FrameStore other = otherPlay(s.dir.filePath("other.txt"));
        QCOMPARE(WriteDataFile(other), QString());
        QCOMPARE(s.play->Load(other.DataFileName), QString());
    } else if (step == "Restore") {
        // The play is encoded under the name "x" while the state file says gone.txt, which shows
        // which of the two names Restore uses.
        leaveGoneRun(s.recovery, true, encoded(otherPlay("x")), s.dir.filePath("gone.txt"));
        QVERIFY(s.play->CanRestore());
        QVERIFY(s.play->Restore().copy);
        QCOMPARE(s.store.DataFileName, s.dir.filePath("gone.txt"));
    }
    const PlaySnapshot after = PlaySnapshot::Take(s.store);
    // A step that did nothing would pass the undo check below without proving anything.
    QVERIFY(!same(before, after));
    QCOMPARE(s.history.count(), stepsBefore + 1);
    QCOMPARE(s.store.CurrentFrame, frame);

    // Elsewhere in the play, undo brings the step's frame back as it was,
    // makes it current and tells the views.
    s.store.CurrentFrame = 30;
    // Emptied here so that what follows counts only the signals of the undo.
    s.shown.clear();
    s.names.clear();
    s.play->Undo();
    QVERIFY(same(PlaySnapshot::Take(s.store), before));
    QCOMPARE(s.store.CurrentFrame, frame);
    QCOMPARE(s.lastShown(), frame);
    // In the table frame 1 belongs to the three steps that replace the whole play. Only their undo
    // may announce a file name, and exactly once.
    const bool wholePlay = frame == 1;
    QCOMPARE(s.names.count(), wholePlay ? 1 : 0);

    s.store.CurrentFrame = 40;
    s.play->Redo();
    QVERIFY(same(PlaySnapshot::Take(s.store), after));
    QCOMPARE(s.store.CurrentFrame, frame);
    QCOMPARE(s.lastShown(), frame);
}

void TestPlay::moves_ofOneDrag_areOneStep_perFrame()
{
    Session s;
    // Forty small moves with the same drag number, 1. The last one, x = 40, leaves the ball at
    // 5840, 4960, and one undo must return it to the start at 5880, 4920.
    for (int x = 1; x <= 40; ++x)
        s.play->Move(1, Kind::Ball, 0, {5880.0f - x, 4920.0f + x}, 1);
    QCOMPARE(s.history.count(), 1);
    QCOMPARE(s.store.Frames(1).GetBall_x(), 5840.0f);
    // Another marker of the same drag (a group, the ball with its holder)
    // joins its step; another frame or another drag is a step each.
    s.play->Move(1, Kind::Red, 1, {100, 100}, 1);
    QCOMPARE(s.history.count(), 1);
    s.play->Move(2, Kind::Red, 1, {100, 100}, 1);
    // Same frame and marker as the line above, but drag 2, so it becomes a third step. Undoing it
    // gives 100, the end of drag 1, not the line-up position.
    s.play->Move(2, Kind::Red, 1, {200, 100}, 2);
    QCOMPARE(s.history.count(), 3);
    s.play->Undo();
    QCOMPARE(s.store.Frames(2).GetRED_x(1), 100.0f);
    s.play->Undo();
    s.play->Undo();
    QCOMPARE(s.store.Frames(1).GetRED_x(1), 5760.0f);
    QCOMPARE(s.store.Frames(1).GetBall_x(), 5880.0f);
    s.play->Redo();
    QCOMPARE(s.store.Frames(1).GetRED_x(1), 100.0f);
    QCOMPARE(s.store.Frames(1).GetBall_x(), 5840.0f);
    s.play->Redo();
    s.play->Redo();
    // No shown signal for a view's own edit, only for the undos and redos.
    QCOMPARE(s.shown.count(), 6);
    // A drag back to where it began is no step, and a move to where the marker is none either.
    const History::Spot start = History::PositionOf(s.store.Frames(3), Kind::Black, 5);
    // The first move makes a step and the second, in the same drag, cancels it. The count returns
    // to 3 and nothing is left to redo, so the cancelled step does not linger as an undone one.
    s.play->Move(3, Kind::Black, 5, {10, 10}, 3);
    s.play->Move(3, Kind::Black, 5, start, 3);
    QCOMPARE(s.history.count(), 3);
    QVERIFY(!s.history.canRedo());
    // Drag 4 has no earlier move to join, so this checks a single move that goes nowhere.
    s.play->Move(3, Kind::Black, 5, start, 4);
    QCOMPARE(s.history.count(), 3);
}

void TestPlay::typing_ofOneRun_isOneStep_andTheShownCommentNone()
{
    Session s;
    s.play->TypeComment(1, "COMMENTS 1 o", 1);
    s.play->TypeComment(1, "COMMENTS 1 on", 1);
    s.play->TypeComment(1, "COMMENTS 1 one", 1);
    QCOMPARE(s.history.count(), 1);
    // Run 2 starts a new step although the text only grows.
    s.play->TypeComment(1, "COMMENTS 1 one two", 2);
    QCOMPARE(s.history.count(), 2);
    // KeepShownComment changes the text without a step. The undo after it still goes to the text
    // before run 2, "COMMENTS 1 one", and "as shown" is lost.
    s.play->KeepShownComment(1, "as shown");
    QCOMPARE(s.history.count(), 2);
    QCOMPARE(s.store.Frames(1).GetComment(), QStringLiteral("as shown"));
    s.play->Undo();
    QCOMPARE(s.store.Frames(1).GetComment(), QStringLiteral("COMMENTS 1 one"));
    s.play->Undo();
    QCOMPARE(s.store.Frames(1).GetComment(), QStringLiteral("COMMENTS 1"));
    // Typed and taken back within one run: no step left.
    s.play->TypeComment(5, "COMMENTS 5x", 3);
    s.play->TypeComment(5, "COMMENTS 5", 3);
    // index counts the steps in force. Both earlier steps were undone, so 0 means the run left
    // nothing to undo.
    QCOMPARE(s.history.index(), 0);
}

void TestPlay::editCommand_thatChangesNothing_isNoStep_butShowsTheFrame()
{
    Session s;
    s.store.CurrentFrame = 5;
    s.play->CopyFromNext();   // frame 6 equals frame 5 but for the comment
    QCOMPARE(s.history.count(), 1);
    // The first copy made the frames equal, so this one adds no step but still signals the frame,
    // giving two signals for one step.
    s.play->CopyFromNext();
    QCOMPARE(s.history.count(), 1);
    QCOMPARE(s.shown.count(), 2);
    QCOMPARE(s.lastShown(), 5);
    s.store.CurrentFrame = 255;
    // Frame 255 has no next frame to copy from, so the history stays as it was.
    s.play->CopyFromNext();
    QCOMPARE(s.history.count(), 1);
}

void TestPlay::history_isBounded()
{
    Session s;
    // Turns carry no run number and do not merge, so each makes its own step. The rotation starts
    // at 0 and counts through twelve values.
    for (int i = 0; i < Play::UndoLimit + 50; ++i)
        s.play->Turn(1, Kind::Black, 3);
    QCOMPARE(s.history.count(), Play::UndoLimit);
    QCOMPARE(s.store.Frames(1).GetBLK_rot(3), (Play::UndoLimit + 50) % 12);
    while (s.history.canUndo())
        s.play->Undo();
    // The 50 oldest steps have been dropped, so undoing everything stops after the fiftieth turn,
    // at 50 % 12 = 2, and not at 0.
    QCOMPARE(s.store.Frames(1).GetBLK_rot(3), 50 % 12);
}

void TestPlay::save_marksTheHistoryClean_andKeepsIt()
{
    Session s;
    // An unsaved step has to exist first, so that the save is seen to move the clean mark and a
    // later undo can go back past it.
    s.play->ClearFrame();
    QVERIFY(!s.history.isClean());
    s.names.clear();
    QCOMPARE(s.play->Save(s.dir.filePath("play.txt")), QString());
    QCOMPARE(s.names.count(), 1);
    QVERIFY(s.history.isClean());
    s.play->Turn(1, Kind::Red, 1);
    QVERIFY(!s.history.isClean());
    s.play->Undo();
    QVERIFY(s.history.isClean());
    s.play->Undo();
    // The step from before the save can still be undone, and doing so leaves the file name the
    // save gave.
    QCOMPARE(s.store.Frames(1).GetComment(), QStringLiteral("COMMENTS 1"));
    QCOMPARE(s.store.DataFileName, s.dir.filePath("play.txt"));
    // A new play leaves nothing unsaved either, and is a step.
    s.play->New();
    QVERIFY(s.history.isClean());
    // Both earlier steps were undone, so the new play is the first step in force.
    QCOMPARE(s.history.index(), 1);
    s.play->Undo();
    QCOMPARE(s.store.DataFileName, s.dir.filePath("play.txt"));
}

void TestPlay::failedSaveOrLoad_leavesThePlayAndTheHistory()
{
    Session s;
    // One unsaved step beforehand lets the test notice a failed call that clears the history or
    // marks it clean.
    s.play->Turn(4, Kind::Red, 2);
    const PlaySnapshot before = PlaySnapshot::Take(s.store);
    s.names.clear();
    QVERIFY(s.play->Save(s.dir.filePath("missing/play.txt")).contains(QStringLiteral("保存できませんでした")));
    QVERIFY(!s.play->Load(s.dir.filePath("missing.txt")).isEmpty());
    QVERIFY(same(PlaySnapshot::Take(s.store), before));
    QCOMPARE(s.history.count(), 1);
    QVERIFY(!s.history.isClean());
    QVERIFY(s.names.isEmpty());
    QVERIFY(s.shown.isEmpty());
}

void TestPlay::recovery_writesAMomentAfterAChange_andASaveSaysClean()
{
    Session s;
    QVERIFY(!QFile::exists(s.ownState()));
    s.play->Turn(1, Kind::Red, 2);
    QVERIFY(s.play->RecoveryFile().Pending());
    // The write comes from a delay that needs the event loop, which this macro keeps running while
    // it waits up to three times DelayMs.
    QTRY_VERIFY_WITH_TIMEOUT(says(s.ownState(), "unsaved=1"), 3 * Recovery::DelayMs);
    FrameStore read;
    read.CreateFrames();
    // ReadDataFile takes its path from DataFileName. The recovery copy is read like an ordinary
    // play file, and one turn has taken red 2 from 6 to 7.
    read.DataFileName = s.play->RecoveryFile().PlayPath();
    QCOMPARE(ReadDataFile(read), QString());
    QCOMPARE(read.Frames(1).GetRED_rot(2), 7);

    QCOMPARE(s.play->Save(s.dir.filePath("play.txt")), QString());
    // Checked without waiting: Save must have updated the state file by the time it returns.
    QVERIFY(says(s.ownState(), "unsaved=0"));
    // An undo past the save is unsaved again.
    s.play->Undo();
    QTRY_VERIFY_WITH_TIMEOUT(says(s.ownState(), "unsaved=1"), 3 * Recovery::DelayMs);
}

void TestPlay::recovery_lastChangeIsWrittenWhenThePlayGoes()
{
    Session s;
    s.play->TypeComment(3, "kept", 1);
    QVERIFY(s.play->RecoveryFile().Pending());
    // RecoveryFile belongs to the play, so the path has to be fetched before the reset.
    const QString playPath = s.play->RecoveryFile().PlayPath();
    // No event loop runs between the edit and this line, so the pending write can only happen as
    // the play is destroyed.
    s.play.reset();
    QVERIFY(says(s.ownState(), "unsaved=1"));
    FrameStore read;
    read.CreateFrames();
    read.DataFileName = playPath;
    QCOMPARE(ReadDataFile(read), QString());
    QCOMPARE(read.Frames(3).GetComment(), QStringLiteral("kept"));
}

void TestPlay::restore_bringsBackAGoneRunsPlay_asOneStep()
{
    Session s;
    QVERIFY(!s.play->CanRestore());
    QVERIFY(!s.play->Restore().copy);   // nothing there: nothing changes
    QCOMPARE(s.history.count(), 0);

    // This path need not exist: Restore takes the name from the state file and the content from
    // the recovery copy.
    leaveGoneRun(s.recovery, true, encoded(otherPlay("ignored")), QStringLiteral("/plays/速攻.txt"));
    QVERIFY(s.play->CanRestore());
    QVERIFY(s.play->Restore().copy);
    QCOMPARE(s.store.Frames(1).GetBall_x(), 1500.0f);
    QCOMPARE(s.store.Frames(1).GetBLK_name(4), QStringLiteral("フォワード"));
    QCOMPARE(s.store.Frames(12).GetComment(), QStringLiteral("from elsewhere"));
    QCOMPARE(s.store.DataFileName, QStringLiteral("/plays/速攻.txt"));
    QCOMPARE(s.history.count(), 1);
    // The restored play counts as unsaved, since no file of that name has received it.
    QVERIFY(!s.history.isClean());
    QCOMPARE(s.lastShown(), 1);
    QCOMPARE(s.names.count(), 1);
    // The gone run's pair is gone; this run's own holds the play now.
    QVERIFY(!s.play->CanRestore());
    QVERIFY(!QFile::exists(QDir(s.recovery).filePath(QStringLiteral("play-%1.state").arg(GonePid))));
    // Read at once, without waiting for the delay, so this run's own state is written before
    // Restore returns.
    QVERIFY(says(s.ownState(), "unsaved=1"));
}

void TestPlay::restore_ofADamagedFile_givesTheLoadsMessage()
{
    Session s;
    QByteArray play = encoded(otherPlay("c.txt"));
    // Half a file is enough to be found but not to be loaded.
    play.truncate(play.size() / 2);
    leaveGoneRun(s.recovery, true, play, QString());
    const PlaySnapshot before = PlaySnapshot::Take(s.store);
    const QString damaged = QDir(s.recovery).filePath(QStringLiteral("play-%1.txt").arg(GonePid));
    const Play::Restored restored = s.play->Restore();
    // Failure is reported in two places: copy is empty, and damaged lists the file with its
    // reason. The play and history stay untouched, and the damaged file stays on disk.
    QVERIFY(!restored.copy);
    QCOMPARE(restored.damaged.size(), 1);
    const QString why = restored.damaged.first().why;
    QVERIFY2(why.startsWith(QStringLiteral("「%1」を読み込めませんでした。").arg(damaged)), qPrintable(why));
    QVERIFY(same(PlaySnapshot::Take(s.store), before));
    QCOMPARE(s.history.count(), 0);
    QVERIFY(QFile::exists(damaged));
}

// Runs without a display but with an event loop, which the delayed recovery write needs. The moc
// file is included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestPlay)
#include "test_play.moc"
