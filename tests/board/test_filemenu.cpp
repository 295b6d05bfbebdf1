/*
 * Sends the board window its menu shortcuts and checks what saving, loading, starting a new play
 * and opening the help windows leave behind. Answers for the file and yes/no dialogs are queued in
 * the fixture before the key is sent, because the dialogs are answered while the key is being
 * handled. Results are then read from places that must agree: the frame store, the widgets and the
 * file on disk. Plays to load are first written by the program's own writer into a temporary
 * folder that lasts as long as the test function.
 */
#include "BoardFixture.h"
#include "datafile/DataFile.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

// The File and Help menus as the coach uses them: shortcuts on the board,
// the scripted dialogs answering, the board and the store checked after.
class TestFileMenu : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this slot once before the tests. A slot whose name ends in _data runs first
    // and supplies the rows for the slot of the same name.
    void initTestCase();
    void save_writesThePlayAndShowsTheName();
    void longPath_wrapsInsideTheFileNameLabel();
    void load_fromFrame200_showsFrame1OfTheFile_data();
    void load_fromFrame200_showsFrame1OfTheFile();
    void load_ofANameWithControls_showsThemAsSpaces_data();
    void load_ofANameWithControls_showsThemAsSpaces();
    void load_ofABadFile_leavesTheBoardAsItWas();
    void new_fromFrame200_showsAFreshFrame1();
    void saveLoadSave_throughTheMenus_givesTheSameFileButLine1();
    void help_opensTheTipsAndAboutWindowsModally_data();
    void help_opensTheTipsAndAboutWindowsModally();
};

void TestFileMenu::initTestCase()
{
    // In test mode Qt's standard paths lead to separate test folders, so a run does not touch the
    // user's own files there.
    QStandardPaths::setTestModeEnabled(true);
}

static QByteArray contents(const QString &path)
{
    // Opened without the Text flag, so the bytes come back as they are on disk and the checks for
    // CRLF hold on each platform. A file that cannot be opened reads as empty.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A play that differs from the start-up one in frame 1 and frame 2.
static QString writeAPlay(const QString &path)
{
    FrameStore play;
    play.CreateFrames();
    play.Frames(1).PutRED_x(3, 1200);
    play.Frames(1).PutBLK_rot(1, 4);
    play.Frames(1).PutComment("loaded\r\nplay");
    play.Frames(2).PutBall_y(700);
    // WriteDataFile is handed only the play, so the target path has to be in DataFileName before
    // the call.
    play.DataFileName = path;
    const QString failure = WriteDataFile(play);
    // An empty string means success. A failure aborts the whole run, since the tests would
    // otherwise go on to load a file that was not written.
    if (!failure.isEmpty())
        qFatal("%s", qPrintable(failure));
    return path;
}

void TestFileMenu::save_writesThePlayAndShowsTheName()
{
    QTemporaryDir dir;
    BoardFixture b;
    b.scrollBar()->setValue(9);
    b.comments()->setFocus();
    b.comments()->selectAll();
    QTest::keyClicks(b.comments(), "fast break");
    // The answer has no extension; the save has to add ".txt", and the store and the label must
    // then carry the completed name.
    b.dialogs.fileAnswers.push_back(dir.filePath("プレー"));
    QTest::keyClick(b.window(), Qt::Key_S, Qt::ControlModifier);
    const QString saved = dir.filePath("プレー.txt");
    // Searching with the line break in front pins the 9 to the start of a row, so it is frame 9's
    // row and not a 9 further along another one.
    QVERIFY(contents(saved).contains("\r\n9,5880,4920,"));
    // The text was typed just before the shortcut, with no change of frame or focus in between, so
    // the save itself has to pick it up from the box.
    QVERIFY(contents(saved).contains(",\"fast break\"\r\n"));
    QCOMPARE(b.store.DataFileName, saved);
    QCOMPARE(b.find<QLabel>("Label2")->text(), QStringLiteral("ファイル名：") + saved);
    QCOMPARE(b.store.CurrentFrame, 9);
    QCOMPARE(b.scrollBar()->value(), 9);
    QCOMPARE(b.dialogs.kinds(), QStringList{"save"});
    QCOMPARE(b.dialogs.asked[0].filter, QStringLiteral("TEXT File(*.txt)"));
}

void TestFileMenu::longPath_wrapsInsideTheFileNameLabel()
{
    QTemporaryDir dir;
    // A file name longer than the label is wide, with nowhere to break it.
    const QString name = dir.filePath(QString(70, QLatin1Char('x')));
    BoardFixture b;
    auto *label = b.find<QLabel>("Label2");
    b.dialogs.fileAnswers.push_back(name);
    QTest::keyClick(b.window(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(label->text(), QStringLiteral("ファイル名：") + name + ".txt");
    // The folder fills the first line and the name the next ones: its end
    // shows on a third line instead of running out to the right.
    const QImage image = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int lineHeight = label->fontMetrics().height();
    int inkOnThirdLine = 0;
    // Starts below two full lines of text: with a line height of 12 the first row looked at is 26.
    // A pixel counts as ink when its grey is below 128, and the outer two pixels on the other
    // sides are left out.
    for (int y = 2 * lineHeight + 2; y < image.height() - 2; ++y)
        for (int x = 2; x < image.width() - 2; ++x)
            inkOnThirdLine += qGray(image.pixel(x, y)) < 128;
    QVERIFY(inkOnThirdLine > 20);
}

void TestFileMenu::load_fromFrame200_showsFrame1OfTheFile_data()
{
    QTest::addColumn<int>("from");
    QTest::newRow("from frame 200") << 200;
    // A scroll bar set to the value it already has emits no valueChanged, so this row passes only
    // if loading refreshes the board without relying on that signal.
    QTest::newRow("frame 1 already shown") << 1;
}

void TestFileMenu::load_fromFrame200_showsFrame1OfTheFile()
{
    QFETCH(int, from);
    QTemporaryDir dir;
    const QString path = writeAPlay(dir.filePath("play.dat"));
    BoardFixture b;
    b.scrollBar()->setValue(from);
    b.dialogs.fileAnswers.push_back(path);
    QTest::keyClick(b.window(), Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(b.dialogs.asked[0].text, QStringLiteral("TXTファイルを選択"));
    QCOMPARE(b.store.CurrentFrame, 1);
    QCOMPARE(b.scrollBar()->value(), 1);
    QCOMPARE(b.frameNumber()->text(), QStringLiteral("1"));
    QCOMPARE(b.red(3)->Left(), 1200.0f);
    // The number stands 340 to the right of its marker's left edge, 1200 + 340 = 1540, so it has
    // to move along with the marker.
    QCOMPARE(b.redNumber(3)->Left(), 1540.0f);
    // The text box gives line breaks as a bare newline while the store keeps CRLF. Showing the
    // loaded comment must not rewrite the stored one.
    QCOMPARE(b.comments()->toPlainText(), QStringLiteral("loaded\nplay"));
    QCOMPARE(b.store.Frames(1).GetComment(), QStringLiteral("loaded\r\nplay"));
    QCOMPARE(b.find<QLabel>("Label2")->text(), QStringLiteral("ファイル名：") + path);
    QCOMPARE(b.store.Frames(2).GetBall_y(), 700.0f);
}

void TestFileMenu::load_ofANameWithControls_showsThemAsSpaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    // Each control character becomes one space and the rest of the name stays, so the shown name
    // is as long as the real one.
    QTest::newRow("U+202E turns txt.gpj.txt round") << QStringLiteral("rlo\u202Etxt.gpj.txt")
                                                   << QStringLiteral("rlo txt.gpj.txt");
    QTest::newRow("U+2066 and U+2069 isolate") << QStringLiteral("a\u2066b\u2069.txt") << QStringLiteral("a b .txt");
    QTest::newRow("an escape") << QStringLiteral("B\x1b[2Jall.txt") << QStringLiteral("B [2Jall.txt");
    QTest::newRow("a line break and a tab") << QStringLiteral("two\nlines\t.txt") << QStringLiteral("two lines .txt");
    QTest::newRow("C1's CSI") << QStringLiteral("c\u009B1.txt") << QStringLiteral("c 1.txt");
}

// Only the label shows the name so: the play keeps its file's own name.
void TestFileMenu::load_ofANameWithControls_showsThemAsSpaces()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    QTemporaryDir dir;
    const QString path = writeAPlay(dir.filePath(name));
    BoardFixture b;
    b.dialogs.fileAnswers.push_back(path);
    QTest::keyClick(b.window(), Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(b.store.DataFileName, path);
    auto *label = b.find<QLabel>("Label2");
    QCOMPARE(label->text(), QStringLiteral("ファイル名：") + dir.filePath(shown));
    QCOMPARE(label->toolTip(), dir.filePath(shown));
    // The folder must still hold just the one file under its unaltered name, so the replacement
    // has not reached the disk.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{name});
}

void TestFileMenu::load_ofABadFile_leavesTheBoardAsItWas()
{
    QTemporaryDir dir;
    QFile bad(dir.filePath("picture.txt"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("\x89PNG\r\n\x1a\n not a play");
    bad.close();
    BoardFixture b;
    b.scrollBar()->setValue(200);
    // An edit that is in no file: it shows that a failed load keeps the work in memory as well as
    // the frame number.
    b.current().PutRED_x(1, 4000);
    b.form.RefreshFrameView();
    b.dialogs.fileAnswers.push_back(bad.fileName());
    QTest::keyClick(b.window(), Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(b.dialogs.kinds(), QStringList({"open", "message"}));
    QVERIFY(b.dialogs.messages().first().contains(bad.fileName()));
    QCOMPARE(b.store.CurrentFrame, 200);
    QCOMPARE(b.scrollBar()->value(), 200);
    QCOMPARE(b.red(1)->Left(), 4000.0f);
    QCOMPARE(b.store.DataFileName, QStringLiteral("デフォルト"));
    QCOMPARE(b.find<QLabel>("Label2")->text(), QStringLiteral("ファイル名：デフォルト"));
    QCOMPARE(b.store.Frames(1).GetComment(), QStringLiteral("COMMENTS 1"));

    // Cancelling says so once and changes nothing either.
    b.dialogs.asked.clear();
    // The only queued file answer was used up by the first load, so this one is cancelled. The
    // record was cleared above so that it holds this attempt's message alone.
    QTest::keyClick(b.window(), Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(b.dialogs.messages(), QStringList{"キャンセルされました"});
    QCOMPARE(b.store.CurrentFrame, 200);
}

void TestFileMenu::new_fromFrame200_showsAFreshFrame1()
{
    BoardFixture b;
    b.scrollBar()->setValue(200);
    b.store.Frames(1).PutRED_x(2, 100);
    // Yes to starting a new play, no to saving the present one. Exactly two questions and no save
    // dialog must follow.
    b.dialogs.yesNoAnswers = {true, false};
    QTest::keyClick(b.window(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(b.dialogs.kinds(), QStringList({"yesno", "yesno"}));
    QCOMPARE(b.dialogs.asked[0].text, QStringLiteral("新規にデータを作成しますよろしいですか ?"));
    QCOMPARE(b.dialogs.asked[1].text, QStringLiteral("現在のデータを保存しますか ?"));
    QCOMPARE(b.scrollBar()->value(), 1);
    QCOMPARE(b.frameNumber()->text(), QStringLiteral("1"));
    QCOMPARE(b.comments()->toPlainText(), QStringLiteral("COMMENTS"));
    QCOMPARE(b.red(2)->Left(), 5760.0f);
    QCOMPARE(b.find<QLabel>("Label2")->text(), QStringLiteral("ファイル名：デフォルト"));
    // Clearing a frame of the new play gives the line-up's comment.
    QTest::keyClick(b.window(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(b.comments()->toPlainText(), QStringLiteral("COMMENTS 0"));
}

void TestFileMenu::saveLoadSave_throughTheMenus_givesTheSameFileButLine1()
{
    QTemporaryDir dir;
    const QString first = writeAPlay(dir.filePath("first.txt"));
    BoardFixture b;
    // Answers are used in order: the load takes first.txt and the save takes second.txt.
    b.dialogs.fileAnswers = {first, dir.filePath("second.txt")};
    QTest::keyClick(b.window(), Qt::Key_L, Qt::ControlModifier);
    // Leaving frame 1 and coming back passes it through the board once more, which must not alter
    // what is saved.
    b.scrollBar()->setValue(2);
    b.scrollBar()->setValue(1);
    QTest::keyClick(b.window(), Qt::Key_S, Qt::ControlModifier);
    QList<QByteArray> a = contents(first).split('\n');
    QList<QByteArray> c = contents(dir.filePath("second.txt")).split('\n');
    QCOMPARE(a.size(), c.size());
    // Also catches two unreadable files: both would read as empty, split into one empty line each
    // and so have equal first lines.
    QVERIFY(a[0] != c[0]);
    a.removeFirst();
    c.removeFirst();
    QCOMPARE(a, c);
}

void TestFileMenu::help_opensTheTipsAndAboutWindowsModally_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("caption");
    QTest::newRow("Ctrl+H") << int(Qt::Key_H) << QStringLiteral("ﾜﾝﾎﾟｲﾝﾄ");
    QTest::newRow("Ctrl+A") << int(Qt::Key_A) << QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報");
}

void TestFileMenu::help_opensTheTipsAndAboutWindowsModally()
{
    QFETCH(int, key);
    QFETCH(QString, caption);
    BoardFixture b;
    QString shown;
    bool boardBlocked = false;
    // The modal window runs its own event loop inside the key click below, so the look at it has
    // to be scheduled beforehand. Escape then closes it and lets the key click return.
    QTimer::singleShot(200, this, [&] {
        auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!modal)
            return;
        shown = modal->windowTitle();
        // Modal to the board: the whole application, or the board's own window.
        boardBlocked = modal->isModal() && modal->isVisible()
            && (modal->windowModality() == Qt::ApplicationModal || modal->parentWidget()->window() == &b.form);
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    // A fallback for a window that Escape did not close: without it the test would hang in the
    // modal loop. It captures no locals, so it may fire after the function has returned.
    QTimer::singleShot(5000, this, [] {
        if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            modal->reject();
    });
    b.comments()->setFocus();
    QTest::keyClick(b.window(), static_cast<Qt::Key>(key), Qt::ControlModifier);
    QCOMPARE(shown, caption);
    QVERIFY(boardBlocked);
    // The focus was in the comment box, where Ctrl+A normally selects all. The unchanged text
    // shows that neither shortcut edited it.
    QCOMPARE(b.comments()->toPlainText(), QStringLiteral("COMMENTS 1"));
}

// The test class is declared in a .cpp, so its moc output has to be included after it.
QTEST_MAIN(TestFileMenu)
#include "test_filemenu.moc"
