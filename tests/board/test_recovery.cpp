#include "BoardFixture.h"
#include "recovery/Recovery.h"
#include "datafile/DataFile.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>

// The recovery file through the window: a board in a child process (this
// executable with --child) makes a change and is killed or quits; a fresh
// board in this process offers the play and Ctrl+R brings it back. Both use
// the test's own folder (QStandardPaths' test mode).
class TestRecovery : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void killedRun_isRestoredByCtrlR_asOneStep();
    void quitRun_leavesItsUnsavedFile();
    void save_marksTheFileClean_andLoadToo();
    void startUp_removesSavedLeftovers_andKeepsUnsavedOnes();
    void twoRuns_keepOneFileEach_andOfferOnlyAGoneOne();
    void damagedFile_givesTheLoadsMessage_andChangesNothing();
    void restore_isOfferedOnlyWhenThereIsSomething();
    void unwritableFolder_isSaidOnce_andAgainWhenItWorks();
    void olderCopy_saysHowMuchOlderAfterTheRestore();
};

namespace {

constexpr qint64 GonePid = 999999999;   // above any pid_max: never alive

QString folder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

// The state file of the run with `pid` (its name adds a random part), or
// where it is not.
QString statePath(qint64 pid)
{
    const QStringList found = QDir(folder()).entryList({QStringLiteral("play-%1-*.state").arg(pid)}, QDir::Files);
    return QDir(folder()).filePath(found.value(0, QStringLiteral("play-%1.state").arg(pid)));
}

QString playPath(qint64 pid)
{
    QString path = statePath(pid);
    return path.replace(QLatin1String(".state"), QLatin1String(".txt"));
}

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool says(const QString &state, const char *line)
{
    return contents(state).split('\n').contains(QByteArray(line));
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// A pair as a run that is gone left it.
void leaveGoneRun(qint64 pid, bool unsaved, const QByteArray &play, const QString &name = QString())
{
    QDir().mkpath(folder());
    write(QDir(folder()).filePath(QStringLiteral("play-%1.txt").arg(pid)), play);
    write(statePath(pid), "unsaved=" + QByteArray(unsaved ? "1" : "0") + "\npid=" + QByteArray::number(pid) +
                              "\nstarted=1\nname=" + name.toUtf8() + "\n");
}

QByteArray aPlay(const QString &name)
{
    FrameStore play;
    play.CreateFrames();
    play.Frames(1).PutBall_x(1500);
    play.Frames(1).PutBLK_name(4, "フォワード");
    play.Frames(12).PutComment("from the gone run");
    play.DataFileName = name;
    QByteArray bytes;
    if (const QString why = EncodeDataFile(play, bytes); !why.isEmpty())
        qFatal("%s", qPrintable(why));
    return bytes;
}

QAction *restoreItem(const BoardFixture &b)
{
    return b.form.findChild<QAction *>(QStringLiteral("Restore"));
}

// What the child does to its board: one turn, a few typed characters.
void change(BoardFixture &b)
{
    QTest::mouseClick(b.window(), Qt::LeftButton, {}, b.at(b.redNumber(2), QPoint(4, 6)));
    b.comments()->setFocus();
    b.comments()->moveCursor(QTextCursor::End);
    for (const char c : QByteArray(" kept"))
        QTest::keyClick(b.window(), c);
}

void checkChanged(const FrameStore &store)
{
    QCOMPARE(store.Frames(1).GetRED_rot(2), 7);
    QCOMPARE(store.Frames(1).GetComment(), QStringLiteral("COMMENTS 1 kept"));
}

// Starts this executable as a board that changes its play and then waits
// ("wait") or quits with Ctrl+Q ("quit").
struct Child {
    QProcess process;
    explicit Child(const char *mode)
    {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), QString::fromLatin1(mode)});
        if (!process.waitForStarted())
            qFatal("the child board did not start");
    }
    ~Child()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
    bool changed()
    {
        while (!process.canReadLine())
            if (!process.waitForReadyRead(20000))
                return false;
        return process.readLine().trimmed() == "changed";
    }
    qint64 pid() const { return process.processId(); }
};

} // namespace

void TestRecovery::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    TestPaths::emptied = true;   // each test empties the folder itself
}

void TestRecovery::init()
{
    QDir(folder()).removeRecursively();
}

void TestRecovery::killedRun_isRestoredByCtrlR_asOneStep()
{
    Child child("wait");
    QVERIFY(child.changed());
    const qint64 pid = child.pid();
    // Written within two seconds of the change, marked unsaved.
    QTRY_VERIFY_WITH_TIMEOUT(says(statePath(pid), "unsaved=1"), 10000);
    ::kill(static_cast<pid_t>(pid), SIGKILL);
    QVERIFY(child.process.waitForFinished());

    BoardFixture b;
    QVERIFY(restoreItem(b)->isEnabled());
    b.scrollBar()->setValue(40);
    QTest::keyClick(b.window(), Qt::Key_R, Qt::ControlModifier);
    checkChanged(b.store);
    QCOMPARE(b.store.CurrentFrame, 1);
    QCOMPARE(b.comments()->toPlainText(), QStringLiteral("COMMENTS 1 kept"));
    QCOMPARE(b.store.DataFileName, QStringLiteral("デフォルト"));
    QCOMPARE(b.play.UndoHistory().count(), 1);
    // The earlier run's pair is gone; this run's own holds the play now.
    QVERIFY(!QFile::exists(statePath(pid)));
    QVERIFY(says(statePath(QCoreApplication::applicationPid()), "unsaved=1"));
    QVERIFY(!restoreItem(b)->isEnabled());

    QTest::keyClick(b.window(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(b.store.Frames(1).GetRED_rot(2), 6);
    QCOMPARE(b.store.Frames(1).GetComment(), QStringLiteral("COMMENTS 1"));
    QTest::keyClick(b.window(), Qt::Key_Y, Qt::ControlModifier);
    checkChanged(b.store);
}

void TestRecovery::quitRun_leavesItsUnsavedFile()
{
    Child child("quit");
    QVERIFY(child.changed());
    const qint64 pid = child.pid();
    QVERIFY(child.process.waitForFinished(20000));
    QCOMPARE(child.process.exitStatus(), QProcess::NormalExit);
    // Ctrl+Q came before the timer ran out: the last change was still written.
    QVERIFY(says(statePath(pid), "unsaved=1"));

    BoardFixture b;
    QVERIFY(restoreItem(b)->isEnabled());
    QTest::keyClick(b.window(), Qt::Key_R, Qt::ControlModifier);
    checkChanged(b.store);
}

void TestRecovery::save_marksTheFileClean_andLoadToo()
{
    QTemporaryDir dir;
    BoardFixture b;
    // Named at its first write.
    const auto own = [] { return statePath(QCoreApplication::applicationPid()); };
    change(b);
    QTRY_VERIFY_WITH_TIMEOUT(says(own(), "unsaved=1"), 10000);
    b.dialogs.fileAnswers.push_back(dir.filePath("play.txt"));
    QTest::keyClick(b.window(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(says(own(), "unsaved=0"));
    QVERIFY(says(own(), QStringLiteral("name=%1").arg(dir.filePath("play.txt")).toUtf8().constData()));

    QTest::mouseClick(b.window(), Qt::LeftButton, {}, b.at(b.redNumber(1), QPoint(4, 6)));
    QTRY_VERIFY_WITH_TIMEOUT(says(own(), "unsaved=1"), 10000);
    b.dialogs.fileAnswers.push_back(dir.filePath("play.txt"));
    QTest::keyClick(b.window(), Qt::Key_L, Qt::ControlModifier);
    QVERIFY(says(own(), "unsaved=0"));
}

void TestRecovery::startUp_removesSavedLeftovers_andKeepsUnsavedOnes()
{
    leaveGoneRun(GonePid, false, aPlay("a.txt"));
    leaveGoneRun(GonePid - 1, true, aPlay("b.txt"));
    BoardFixture b;
    QVERIFY(!QFile::exists(statePath(GonePid)));
    QVERIFY(QFile::exists(statePath(GonePid - 1)));
    QVERIFY(restoreItem(b)->isEnabled());
}

void TestRecovery::twoRuns_keepOneFileEach_andOfferOnlyAGoneOne()
{
    Child other("wait");
    QVERIFY(other.changed());
    QTRY_VERIFY_WITH_TIMEOUT(says(statePath(other.pid()), "unsaved=1"), 10000);
    const QByteArray othersPlay = contents(playPath(other.pid()));

    BoardFixture b;
    // Named at its first write.
    const auto own = [] { return statePath(QCoreApplication::applicationPid()); };
    QTest::mouseClick(b.window(), Qt::LeftButton, {}, b.at(b.blackNumber(5), QPoint(4, 6)));
    QTRY_VERIFY_WITH_TIMEOUT(says(own(), "unsaved=1"), 10000);
    QVERIFY(own() != statePath(other.pid()));
    QCOMPARE(contents(playPath(other.pid())), othersPlay);
    // The other run is alive: nothing to offer, also on opening the menu.
    QMenu *file = b.form.menuBar()->findChild<QMenu *>(QStringLiteral("File"));
    emit file->aboutToShow();
    QVERIFY(!restoreItem(b)->isEnabled());

    ::kill(static_cast<pid_t>(other.pid()), SIGKILL);
    QVERIFY(other.process.waitForFinished());
    emit file->aboutToShow();
    QVERIFY(restoreItem(b)->isEnabled());
}

void TestRecovery::damagedFile_givesTheLoadsMessage_andChangesNothing()
{
    QByteArray play = aPlay("c.txt");
    play.truncate(play.size() / 2);
    leaveGoneRun(GonePid, true, play);
    BoardFixture b;
    QVERIFY(restoreItem(b)->isEnabled());
    const History::PlaySnapshot before = History::PlaySnapshot::Take(b.store);
    // Asked whether to discard it; No keeps it.
    QTest::keyClick(b.window(), Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(b.dialogs.kinds(), QStringList{"yesno"});
    const QString damaged = QDir(folder()).filePath(QStringLiteral("play-%1.txt").arg(GonePid));
    const QString question = b.dialogs.asked.first().text;
    QVERIFY2(question.contains(QStringLiteral("「%1」を読み込めませんでした。").arg(damaged)), qPrintable(question));
    QVERIFY2(question.endsWith(QStringLiteral("壊れている控えを削除しますか ?")), qPrintable(question));
    QVERIFY(History::PlaySnapshot::Take(b.store).frames == before.frames);
    QCOMPARE(b.store.DataFileName, QStringLiteral("デフォルト"));
    QCOMPARE(b.play.UndoHistory().count(), 0);
    QVERIFY(QFile::exists(damaged));
    QVERIFY(restoreItem(b)->isEnabled());

    // Yes discards it, and then there is nothing left to restore.
    b.dialogs.yesNoAnswers.push_back(true);
    QTest::keyClick(b.window(), Qt::Key_R, Qt::ControlModifier);
    QVERIFY(!QFile::exists(damaged));
    QVERIFY(!QFile::exists(statePath(GonePid)));
    QCOMPARE(b.play.UndoHistory().count(), 0);
    QVERIFY(!restoreItem(b)->isEnabled());
}

void TestRecovery::restore_isOfferedOnlyWhenThereIsSomething()
{
    BoardFixture b;
    QVERIFY(!restoreItem(b)->isEnabled());
    QMenu *file = b.form.menuBar()->findChild<QMenu *>(QStringLiteral("File"));
    const QList<QAction *> items = file->actions();
    // After Save, the templates and the export submenu, before Quit.
    QCOMPARE(items.size(), 9);
    QCOMPARE(items[2]->objectName(), QStringLiteral("Save"));
    QCOMPARE(items[3]->menu()->objectName(), QStringLiteral("Templates"));
    QCOMPARE(items[5]->menu()->objectName(), QStringLiteral("Export"));
    QCOMPARE(items[7], restoreItem(b));
    QCOMPARE(items[7]->text(), QStringLiteral("前回の作業を復元(&R)"));
    QCOMPARE(items[7]->shortcut(), QKeySequence("Ctrl+R"));
    QCOMPARE(items[8]->objectName(), QStringLiteral("Quit"));
    // A gone run's unsaved play, with its file name.
    leaveGoneRun(GonePid, true, aPlay("ignored"), QStringLiteral("/plays/速攻.txt"));
    emit file->aboutToShow();
    QVERIFY(restoreItem(b)->isEnabled());
    QTest::keyClick(b.window(), Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(b.store.Frames(1).GetBall_x(), 1500.0f);
    QCOMPARE(b.store.Frames(1).GetBLK_name(4), QStringLiteral("フォワード"));
    QCOMPARE(b.store.Frames(12).GetComment(), QStringLiteral("from the gone run"));
    QCOMPARE(b.store.DataFileName, QStringLiteral("/plays/速攻.txt"));
    QCOMPARE(b.find<QLabel>("Label2")->text(), QStringLiteral("ファイル名：/plays/速攻.txt"));
}

// The recovery folder is a file: the board says once that it cannot keep
// the copy, however many changes follow, and once that it can again, beside
// the board and without a modal box: the keys typed after it all reach the
// comment box.
void TestRecovery::unwritableFolder_isSaidOnce_andAgainWhenItWorks()
{
    QDir().mkpath(QFileInfo(folder()).path());
    write(folder(), "not a folder");
    BoardFixture b;
    auto *notice = b.find<QWidget>(QStringLiteral("RecoveryNotice"));
    auto *text = notice->findChild<QLabel *>();
    change(b);
    QTRY_VERIFY_WITH_TIMEOUT(notice->isVisible(), 10000);
    const QString said = text->text();
    QVERIFY2(said.startsWith(QStringLiteral("作業中のプレーの控え（異常終了したときに復元するためのファイル）を保存できません。")),
             qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("同じ名前のファイルがすでにあります")), qPrintable(said));
    QVERIFY(b.dialogs.asked.isEmpty());
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY2(b.sideWindowCovers().isEmpty(), qPrintable(b.sideWindowCovers()));
    // Typed at whichever window has the keys, as a keyboard types.
    QCOMPARE(QGuiApplication::focusWindow(), b.window());
    for (const char c : QByteArray(" after"))
        QTest::keyClick(QGuiApplication::focusWindow(), c);
    QCOMPARE(b.current().GetComment(), QStringLiteral("COMMENTS 1 kept after"));

    QTest::mouseClick(notice->findChild<QPushButton *>(), Qt::LeftButton);
    QVERIFY(!notice->isVisible());
    QVERIFY(!b.form.findChild<SideWindow *>()->isVisible());
    QTest::mouseClick(b.window(), Qt::LeftButton, {}, b.at(b.redNumber(3), QPoint(4, 6)));
    QTest::qWait(2 * Recovery::DelayMs + 500);
    QVERIFY(!notice->isVisible());

    QVERIFY(QFile::remove(folder()));
    QTRY_VERIFY_WITH_TIMEOUT(notice->isVisible(), 10000);
    QCOMPARE(text->text(), QStringLiteral("作業中のプレーの控えを、再び保存できるようになりました。"));
    QVERIFY(b.dialogs.asked.isEmpty());
    QVERIFY(says(statePath(QCoreApplication::applicationPid()), "unsaved=1"));
}

// A run whose disk was full for its last five minutes left a copy of an
// earlier state, and its lock file the time of its last change.
void TestRecovery::olderCopy_saysHowMuchOlderAfterTheRestore()
{
    const QDateTime held = QDateTime::fromString(QStringLiteral("2026-12-24T18:00:00"), Qt::ISODate);
    leaveGoneRun(GonePid, true, aPlay("d.txt"));
    QFile state(statePath(GonePid));
    QVERIFY(state.open(QIODevice::Append));
    state.write("holds=" + QByteArray::number(held.toMSecsSinceEpoch()) + "\n");
    state.close();
    write(QDir(folder()).filePath(QStringLiteral("play-%1.lock").arg(GonePid)),
          "changed=" + QByteArray::number(held.addSecs(5 * 60 + 3).toMSecsSinceEpoch()) + "\n");
    BoardFixture b;
    QTest::keyClick(b.window(), Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(b.store.Frames(12).GetComment(), QStringLiteral("from the gone run"));
    QCOMPARE(b.dialogs.messages(),
             QStringList{QStringLiteral("復元した控えは 2026/12/24 18:00:00 の状態です。前回の作業の最後の変更（2026/12/24 "
                                        "18:05:03）より 5 分 3 秒 古く、それより後の変更は控えに書き込めなかったため含まれていません。")});
}

namespace {

int runChild(int argc, char **argv)
{
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    TestPaths::emptied = true;
    const QByteArray mode = argv[2];
    BoardFixture b;
    change(b);
    std::printf("changed\n");
    std::fflush(stdout);
    if (mode == "quit")
        QTimer::singleShot(0, [&b] { QTest::keyClick(b.window(), Qt::Key_Q, Qt::ControlModifier); });
    return app.exec();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 3 && qstrcmp(argv[1], "--child") == 0)
        return runChild(argc, argv);
    QApplication app(argc, argv);
    TestRecovery test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_recovery.moc"
