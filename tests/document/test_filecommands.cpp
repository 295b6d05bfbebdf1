/*
 * Drives the New, Load and Save commands with scripted dialogs in place of a user and with real
 * files in a temporary folder. Each test builds a Session, queues the answers, runs a command and
 * then checks three things as needed: the order of the dialogs, the store, and the signals the
 * document sent to its views. Answers are used up in the order they were queued, and an empty file
 * queue acts as a cancelled dialog. Where a command must change nothing, a snapshot taken
 * beforehand is compared with the store afterwards.
 */
#include "datafile/DataFile.h"
#include "document/FileCommands.h"
#include "document/Play.h"
#include "PlayFixtures.h"
#include "ScriptedDialogs.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Compared in full with what the dialog was asked, including the space before the question mark.
const QString NewQuestion = QStringLiteral("新規にデータを作成しますよろしいですか ?");
const QString SaveQuestion = QStringLiteral("現在のデータを保存しますか ?");
const QString Filter = QStringLiteral("TEXT File(*.txt)");

// A play document with a play in it, its recovery file in the test's own
// folder, the scripted dialogs, and what the document told its views.
struct Session {
    // Members are built in this order and destroyed in reverse: the folder must exist before
    // `play` takes its recovery path from it, and `commands` must go before the play and dialogs
    // it was given.
    QTemporaryDir dir;
    Play play{dir.filePath(QStringLiteral("recovery"))};
    // The document's own store, not a copy, so what a command does to the play is seen here.
    FrameStore &store = play.Store();
    ScriptedDialogs dialogs;
    QStringList labels;
    int frame1Calls = 0;
    FileCommands commands{play, dialogs, dir.path()};

    Session()
    {
        // Reads the name at the moment of the signal, so `labels` keeps the history of names in
        // order. The lambdas capture this Session, which therefore must not be copied or moved.
        QObject::connect(&play, &Play::fileNameChanged, [this] { labels << QStringLiteral("ファイル名：") + store.DataFileName; });
        // Counts only the requests to show frame 1; showing another frame leaves the count alone.
        QObject::connect(&play, &Play::showFrame, [this](int frame) { frame1Calls += frame == 1; });
        fillVariedPlay(store);
        // Away from 1, so that a return to frame 1 can be told from having stayed there.
        store.CurrentFrame = 200;
    }
    QString path(const QString &name) const { return dir.filePath(name); }
    // Nothing in the store, on the label or on the board has changed.
    bool unchangedSince(const StoreState &before) const
    {
        // `before` has to be taken after the test's last direct change to the store, or that
        // change would count as the command's.
        return StoreState(store) == before && labels.isEmpty() && frame1Calls == 0;
    }
};

QByteArray withoutLine1(const QByteArray &bytes)
{
    return bytes.mid(bytes.indexOf("\r\n"));
}

} // namespace

class TestFileCommands : public QObject {
    Q_OBJECT
private slots:
    void new_answeredNo_asksNothingMoreAndChangesNothing();
    void new_notSaving_renewsThePlay();
    void new_saveCancelled_stillRenewsThePlay();
    void new_saved_savesTheOldPlayThenRenews();
    void new_saveFailed_keepsThePlay();
    void new_whileASaveDialogIsOpen_keepsThePlay();
    void load_cancelled_showsCancelledOnceAndChangesNothing();
    void load_readsTheFileShowsItsPathAndMakesFrame1Current();
    void load_nameWithoutTxt_isReadUnchanged();
    void load_failure_showsOneMessageAndChangesNothing_data();
    void load_failure_showsOneMessageAndChangesNothing();
    void save_cancelled_changesNothingSilently();
    void save_extensionRule_data();
    void save_extensionRule();
    void save_overExistingFile_replacesItWithoutAQuestion();
    void save_failure_keepsTheOldFileAndTheName_data();
    void save_failure_keepsTheOldFileAndTheName();
    void japaneseFolderAndFileNames_saveAndLoad();
    void saveLoadSave_givesTheSameFileButLine1();
};

void TestFileCommands::new_answeredNo_asksNothingMoreAndChangesNothing()
{
    Session s;
    // A single answer: the first "no" must end the command, so the question about saving is never
    // reached.
    s.dialogs.yesNoAnswers = {false};
    const StoreState before(s.store);
    s.commands.New();
    QCOMPARE(s.dialogs.kinds(), QStringList({"yesno"}));
    QCOMPARE(s.dialogs.asked[0].text, NewQuestion);
    QVERIFY(s.unchangedSince(before));
}

void TestFileCommands::new_notSaving_renewsThePlay()
{
    Session s;
    s.store.DataFileName = s.path(QStringLiteral("old.txt"));
    s.dialogs.yesNoAnswers = {true, false};
    // A copy, since New changes the store. Frame 0 must survive while frames 1 to 255 are renewed;
    // the checks below take both ends of that range.
    const ClassFrame frame0 = s.store.Frames(0);
    s.commands.New();
    QCOMPARE(s.dialogs.kinds(), QStringList({"yesno", "yesno"}));
    QCOMPARE(s.dialogs.asked[1].text, SaveQuestion);
    QCOMPARE(s.store.Frames(1), ClassFrame());
    QCOMPARE(s.store.Frames(255), ClassFrame());
    QVERIFY(s.store.Frames(0) == frame0);
    QCOMPARE(s.labels, QStringList({QStringLiteral("ファイル名：デフォルト")}));
    // One request to show frame 1, and the current frame goes from 200 back to 1.
    QCOMPARE(s.frame1Calls, 1);
    QCOMPARE(s.store.CurrentFrame, 1);
}

void TestFileCommands::new_saveCancelled_stillRenewsThePlay()
{
    Session s;
    // Yes to both questions, but no file is queued, so the save dialog is cancelled. Unlike a
    // failed save, that does not stop the renewal.
    s.dialogs.yesNoAnswers = {true, true};
    s.commands.New();
    QCOMPARE(s.dialogs.kinds(), QStringList({"yesno", "yesno", "save"}));
    QVERIFY(s.dialogs.messages().isEmpty());
    QCOMPARE(QDir(s.dir.path()).entryList(QDir::Files), QStringList());
    QCOMPARE(s.store.Frames(1).GetComment(), QStringLiteral("COMMENTS"));
    QCOMPARE(s.store.DataFileName, QStringLiteral("デフォルト"));
    QCOMPARE(s.labels, QStringList({QStringLiteral("ファイル名：デフォルト")}));
    QCOMPARE(s.frame1Calls, 1);
}

void TestFileCommands::new_saved_savesTheOldPlayThenRenews()
{
    Session s;
    // The expected play is built a second time on its own, because New has emptied the session's
    // store by the time of the comparison.
    FrameStore old = createdStore();
    fillVariedPlay(old);
    s.dialogs.yesNoAnswers = {true, true};
    // Chosen without an extension; the save adds .txt, hence before.txt below.
    s.dialogs.fileAnswers = {s.path(QStringLiteral("before"))};
    s.commands.New();

    FrameStore read = createdStore();
    // ReadDataFile takes the file to read from the store's own name.
    read.DataFileName = s.path(QStringLiteral("before.txt"));
    QCOMPARE(ReadDataFile(read), QString());
    QVERIFY(samePlay(read, old));
    QCOMPARE(s.store.Frames(1), ClassFrame());
    // The saved name comes first and the default name second, which shows that the old play was
    // written before the renewal.
    QCOMPARE(s.labels, QStringList({QStringLiteral("ファイル名：") + read.DataFileName, QStringLiteral("ファイル名：デフォルト")}));
    QCOMPARE(s.frame1Calls, 1);
}

void TestFileCommands::new_saveFailed_keepsThePlay()
{
    Session s;
    s.dialogs.yesNoAnswers = {true, true};
    // The folder "missing" does not exist, so the save fails after both questions were answered
    // yes, and New must then stop before renewing.
    s.dialogs.fileAnswers = {s.path(QStringLiteral("missing/play.txt"))};
    const StoreState before(s.store);
    s.commands.New();
    QCOMPARE(s.dialogs.kinds(), QStringList({"yesno", "yesno", "save", "message"}));
    QVERIFY(s.dialogs.messages()[0].contains(QStringLiteral("保存できませんでした")));
    QVERIFY(s.unchangedSince(before));
}

// The open dialog, confirmed later, would otherwise write the new play.
void TestFileCommands::new_whileASaveDialogIsOpen_keepsThePlay()
{
    Session s;
    s.dialogs.saveDialogOpen = true;
    s.dialogs.yesNoAnswers = {true, true};
    const StoreState before(s.store);
    s.commands.New();
    // "raise" in place of "save": the dialog already open is brought forward and no second one
    // appears.
    QCOMPARE(s.dialogs.kinds(), QStringList({"yesno", "yesno", "raise"}));
    QVERIFY(s.unchangedSince(before));
}

void TestFileCommands::load_cancelled_showsCancelledOnceAndChangesNothing()
{
    Session s;
    const StoreState before(s.store);
    s.commands.Load();
    // Cancelling Load is announced in a message, while cancelling Save is silent.
    QCOMPARE(s.dialogs.kinds(), QStringList({"open", "message"}));
    QCOMPARE(s.dialogs.messages(), QStringList({QStringLiteral("キャンセルされました")}));
    QVERIFY(s.unchangedSince(before));
}

void TestFileCommands::load_readsTheFileShowsItsPathAndMakesFrame1Current()
{
    Session s;
    FrameStore written = createdStore();
    // A different play from the varied one the Session starts with, so samePlay can hold only if
    // the file was really loaded.
    fillPlainPlay(written);
    written.DataFileName = s.path(QStringLiteral("play.txt"));
    QCOMPARE(WriteDataFile(written), QString());

    s.dialogs.fileAnswers = {written.DataFileName};
    s.commands.Load();
    QCOMPARE(s.dialogs.kinds(), QStringList({"open"}));
    QCOMPARE(s.dialogs.asked[0].text, QStringLiteral("TXTファイルを選択"));
    // The dialog opens in the folder that was handed to FileCommands.
    QCOMPARE(s.dialogs.asked[0].folder, s.dir.path());
    QCOMPARE(s.dialogs.asked[0].filter, Filter);
    QVERIFY(samePlay(s.store, written));
    QCOMPARE(s.store.DataFileName, written.DataFileName);
    QCOMPARE(s.labels, QStringList({QStringLiteral("ファイル名：") + written.DataFileName}));
    QCOMPARE(s.frame1Calls, 1);
}

void TestFileCommands::load_nameWithoutTxt_isReadUnchanged()
{
    Session s;
    FrameStore written = createdStore();
    // Written directly, because the Save command would turn play.dat into play.dat.txt. Load must
    // take the chosen name as it is.
    written.DataFileName = s.path(QStringLiteral("play.dat"));
    QCOMPARE(WriteDataFile(written), QString());
    s.dialogs.fileAnswers = {written.DataFileName};
    s.commands.Load();
    QVERIFY(s.dialogs.messages().isEmpty());
    QVERIFY(samePlay(s.store, written));
    QCOMPARE(s.store.DataFileName, written.DataFileName);
}

void TestFileCommands::load_failure_showsOneMessageAndChangesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");   // written under `name` unless empty
    QTest::addColumn<QString>("why");
    FrameStore store = createdStore();
    // The bytes of a valid file, from which the damaged rows are cut or altered. qFatal is used
    // because QVERIFY returns without a value and cannot stand in a lambda that returns one.
    const QByteArray good = [&] {
        QByteArray bytes;
        if (!EncodeDataFile(store, bytes).isEmpty())
            qFatal("the writer refused a fresh play");
        return bytes;
    }();
    // Empty bytes mean that no file is written: here the name leads nowhere, and in the next row
    // it meets the folder the test creates.
    QTest::newRow("no such file") << QStringLiteral("missing.txt") << QByteArray() << QStringLiteral("ファイルがありません");
    QTest::newRow("a folder") << QStringLiteral("sub") << QByteArray() << QStringLiteral("フォルダーです");
    // The length is given outright. The format begins with a quoted string, so the first byte
    // already fails.
    QTest::newRow("not a data file") << QStringLiteral("picture.txt") << QByteArray("\x89PNG\r\n\x1a\n", 8)
                                     << QStringLiteral("二重引用符で囲んだ文字列が必要です");
    // Cut just before the record of frame 130, so the records up to there are whole and the end of
    // the file is the only fault.
    QTest::newRow("truncated") << QStringLiteral("short.txt") << good.left(good.indexOf("130,5880,"))
                               << QStringLiteral("ファイルが途中で終わっています");
    QTest::newRow("malformed in the last record") << QStringLiteral("bad.txt")
                                                  << QByteArray(good).replace("255,5880,", "255,58a0,")
                                                  << QStringLiteral("259 行目の 2 番目の項目（フレーム 255 のボールの x 座標）に数値が必要です");
}

void TestFileCommands::load_failure_showsOneMessageAndChangesNothing()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, why);
    Session s;
    QVERIFY(QDir(s.dir.path()).mkdir(QStringLiteral("sub")));
    if (!bytes.isEmpty())
        QVERIFY(writeBytes(s.path(name), bytes));
    // Assigned directly, without a signal, so `labels` stays empty; the name belongs to the
    // snapshot and must survive the failed load.
    s.store.DataFileName = s.path(QStringLiteral("previous.txt"));
    const StoreState before(s.store);

    s.dialogs.fileAnswers = {s.path(name)};
    s.commands.Load();
    QCOMPARE(s.dialogs.kinds(), QStringList({"open", "message"}));
    const QString message = s.dialogs.messages()[0];
    QVERIFY2(message.startsWith(QStringLiteral("「%1」を読み込めませんでした。\n").arg(s.path(name))), qPrintable(message));
    QVERIFY2(message.contains(why), qPrintable(message));
    QVERIFY(s.unchangedSince(before));
}

void TestFileCommands::save_cancelled_changesNothingSilently()
{
    Session s;
    const StoreState before(s.store);
    QCOMPARE(s.commands.Save(), FileCommands::SaveOutcome::Cancelled);
    QCOMPARE(s.dialogs.kinds(), QStringList({"save"}));
    QCOMPARE(s.dialogs.asked[0].folder, s.dir.path());
    QCOMPARE(s.dialogs.asked[0].filter, Filter);
    QVERIFY(s.unchangedSince(before));
}

void TestFileCommands::save_extensionRule_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("saved");
    // The ending is compared without regard to case, and a name that has it keeps its own
    // spelling.
    QTest::newRow("no extension") << QStringLiteral("play") << QStringLiteral("play.txt");
    QTest::newRow("upper case") << QStringLiteral("play.TXT") << QStringLiteral("play.TXT");
    QTest::newRow("mixed case") << QStringLiteral("play.Txt") << QStringLiteral("play.Txt");
    QTest::newRow("other extension") << QStringLiteral("play.dat") << QStringLiteral("play.dat.txt");
    // Spaces at the end are ignored when looking for .txt but stay in the name: " play.txt " is
    // left alone, while " play " gets the ending after its space. A tab is not ignored, so
    // "play.txt" plus a tab gets a second .txt.
    QTest::newRow("spaces around .txt") << QStringLiteral(" play.txt ") << QStringLiteral(" play.txt ");
    QTest::newRow("spaces around, no extension") << QStringLiteral(" play ") << QStringLiteral(" play .txt");
    QTest::newRow("a tab is not a space") << QStringLiteral("play.txt\t") << QStringLiteral("play.txt\t.txt");
}

// The dialog's path is the folder, "/" and the typed name; the rule looks at
// the end of the whole path.
void TestFileCommands::save_extensionRule()
{
    QFETCH(QString, chosen);
    QFETCH(QString, saved);
    Session s;
    s.dialogs.fileAnswers = {s.path(chosen)};
    QCOMPARE(s.commands.Save(), FileCommands::SaveOutcome::Saved);
    QCOMPARE(s.store.DataFileName, s.path(saved));
    QVERIFY(QFileInfo(s.path(saved)).isFile());
    // Exactly one file, under the expected name, so nothing was also written under the name as
    // typed.
    QCOMPARE(QDir(s.dir.path()).entryList(QDir::Files), QStringList({saved}));
    QCOMPARE(s.labels, QStringList({QStringLiteral("ファイル名：") + s.path(saved)}));
    // Saving leaves the current frame alone and does not ask the views to show frame 1.
    QCOMPARE(s.store.CurrentFrame, 200);
    QCOMPARE(s.frame1Calls, 0);
}

void TestFileCommands::save_overExistingFile_replacesItWithoutAQuestion()
{
    Session s;
    const QString path = s.path(QStringLiteral("play.txt"));
    QVERIFY(writeBytes(path, "an older play"));
    s.dialogs.fileAnswers = {path};
    QCOMPARE(s.commands.Save(), FileCommands::SaveOutcome::Saved);
    QCOMPARE(s.dialogs.kinds(), QStringList({"save"}));
    QByteArray expected;
    QCOMPARE(EncodeDataFile(s.store, expected), QString());
    QCOMPARE(fileBytes(path), expected);
}

void TestFileCommands::save_failure_keepsTheOldFileAndTheName_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("unencodable");
    QTest::addColumn<QString>("why");
    // The rows differ in where the save fails: while encoding the play, on a missing folder, and
    // on a folder that has the file's name.
    QTest::newRow("text outside code page 932") << QStringLiteral("play.txt") << true << QStringLiteral("フレーム 9 のコメントに");
    QTest::newRow("folder does not exist") << QStringLiteral("missing/play.txt") << false << QStringLiteral("保存先のフォルダーがありません");
    QTest::newRow("a folder of that name") << QStringLiteral("sub.txt") << false << QStringLiteral("同じ名前のフォルダーがあります");
}

void TestFileCommands::save_failure_keepsTheOldFileAndTheName()
{
    QFETCH(QString, chosen);
    QFETCH(bool, unencodable);
    QFETCH(QString, why);
    Session s;
    // Both entries are made for every row, so the listing at the end can expect the same two names
    // each time.
    QVERIFY(QDir(s.dir.path()).mkdir(QStringLiteral("sub.txt")));
    QVERIFY(writeBytes(s.path(QStringLiteral("play.txt")), "an older play"));
    if (unencodable)
        s.store.Frames(9).PutComment(QStringLiteral("🏀"));
    s.store.DataFileName = s.path(QStringLiteral("previous.txt"));
    const StoreState before(s.store);

    s.dialogs.fileAnswers = {s.path(chosen)};
    QCOMPARE(s.commands.Save(), FileCommands::SaveOutcome::Failed);
    QCOMPARE(s.dialogs.kinds(), QStringList({"save", "message"}));
    const QString message = s.dialogs.messages()[0];
    QVERIFY2(message.startsWith(QStringLiteral("「%1」に保存できませんでした。\n").arg(s.path(chosen))), qPrintable(message));
    QVERIFY2(message.contains(why), qPrintable(message));
    // The encoding row chose this very file, so its old bytes must outlast the failed save.
    QCOMPARE(fileBytes(s.path(QStringLiteral("play.txt"))), QByteArray("an older play"));
    // Also shows that the absent folder was not created for the save.
    QCOMPARE(QDir(s.dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList({QStringLiteral("play.txt"), QStringLiteral("sub.txt")}));
    // Covers the name too: previous.txt stays, although another path was chosen.
    QVERIFY(s.unchangedSince(before));
}

void TestFileCommands::japaneseFolderAndFileNames_saveAndLoad()
{
    Session s;
    QVERIFY(QDir(s.dir.path()).mkpath(QStringLiteral("作戦/ﾌﾟﾚｲ集")));
    const QString path = s.path(QStringLiteral("作戦/ﾌﾟﾚｲ集/速攻 その１"));
    s.dialogs.fileAnswers = {path};
    QCOMPARE(s.commands.Save(), FileCommands::SaveOutcome::Saved);
    QCOMPARE(s.store.DataFileName, path + ".txt");

    // A second document with its own folder loads by full path from the first one's folder, which
    // exists while `s` lives.
    Session other;
    other.dialogs.fileAnswers = {path + ".txt"};
    other.commands.Load();
    QVERIFY(other.dialogs.messages().isEmpty());
    QVERIFY(samePlay(other.store, s.store));
    // The label proves that Load took the file with its Japanese path unaltered.
    QCOMPARE(other.labels, QStringList({QStringLiteral("ファイル名：") + path + ".txt"}));
}

void TestFileCommands::saveLoadSave_givesTheSameFileButLine1()
{
    Session s;
    const QString first = s.path(QStringLiteral("first.txt"));
    const QString second = s.path(QStringLiteral("second.txt"));
    // Used in turn by the first save, the load and the second save.
    s.dialogs.fileAnswers = {first, first, second};
    QCOMPARE(s.commands.Save(), FileCommands::SaveOutcome::Saved);

    // Empties the play between the two saves, so the second file can get its contents only from
    // the first.
    s.store.RenewFrames();
    s.commands.Load();
    QCOMPARE(s.commands.Save(), FileCommands::SaveOutcome::Saved);
    QVERIFY(s.dialogs.messages().isEmpty());
    const QByteArray a = fileBytes(first);
    const QByteArray b = fileBytes(second);
    QVERIFY(a.startsWith('"' + first.toUtf8() + "\"\r\n"));
    QVERIFY(b.startsWith('"' + second.toUtf8() + "\"\r\n"));
    QCOMPARE(withoutLine1(b), withoutLine1(a));
}

// The dialogs are scripted, so a QCoreApplication is enough and no display is needed.
QTEST_GUILESS_MAIN(TestFileCommands)
#include "test_filecommands.moc"
