#include "ExportBoard.h"
#include "ExternalTools.h"
#include "board/Playback.h"
#include "document/Play.h"
#include "export/ExportFormat.h"
#include "export/Animation.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include "toolkit/SideWindow.h"
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

// A menu export runs in the background: the board goes on answering the
// coach (edits, playback, saving, another export), and closing it while an
// export runs asks first. All through the real window and its events.
class TestBackgroundExport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void board_answersKeysAndClicksDuringAnExport();
    void export_isOfThePlayAsItWasWhenItStarted();
    void secondExport_runsBesideTheFirst();
    void exportsAtOnce_shareOneWindowBesideTheControls_data();
    void exportsAtOnce_shareOneWindowBesideTheControls();
    void onASmallScreen_theWindowStaysOnIt();
    void sameFileTwice_isRefused();
    void progress_saysTheTimeLeftOnceATenthIsDone();
    void quitDuringAnExport_answeredNo_keepsTheBoardAndFinishesTheFile();
    void quitDuringAnExport_answeredYes_cancelsAndCloses();
    void quitWithoutAnExport_asksNothing();

private:
    // Lives as long as the test object, so HOME names an existing folder through all the tests.
    QTemporaryDir home_;
};

namespace {

// Frames 1 to 255, 10 s each: still running whatever the test does.
void aLongVideo(ExportDialog &d)
{
    // Both fields are used unchecked, so the dialog must have them; the video and the GIF dialog
    // do. At 10 s a frame the play lasts over 40 minutes.
    field<QSpinBox>(d, "Last")->setValue(255);
    field<QDoubleSpinBox>(d, "SecondsPerFrame")->setValue(10);
}

void quickly(ExportDialog &d)
{
    // A dialog without this field is left as it is, and simply accepted.
    if (auto *seconds = field<QDoubleSpinBox>(d, "SecondsPerFrame"))
        seconds->setValue(0.25);
}

// Starts the export of `item` into `path` through the menu, the dialog
// answered by `fill`, then the coach is back on the board. (A window
// manager gives the board the keys again when the dialog closes, and the
// progress window appears without taking them; offscreen, every window
// shown takes them, and nothing gives them back.)
void start(ExportBoard &b, const char *item, const QString &path, const ExportDialogAnswer::Fill &fill)
{
    // The path and the answer must be ready before trigger(): it opens the modal dialog and
    // returns only after that has closed. The timer in `answer` fires inside the dialog's own
    // event loop, which is why answered() can be checked right after.
    b.dialogs.fileAnswers.push_back(path);
    ExportDialogAnswer answer(fill);
    b.item(item)->trigger();
    QVERIFY(answer.answered());
    b.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&b.form));
}

void cancelAll(ExportBoard &b)
{
    QSignalSpy ended(&b.exports, &ExportCommands::exportEnded);
    const int running = static_cast<int>(b.exports.RunningJobs().size());
    for (const auto &job : b.exports.RunningJobs())
        QTest::mouseClick(job->CancelButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(ended.size(), running, 120000);
}

void type(ExportBoard &b, const char *text)
{
    // The keys go to the window and from there to whatever has the focus, so click into the
    // comment box first.
    for (const char *c = text; *c; ++c)
        QTest::keyClick(b.window(), *c);
}

void quit(ExportBoard &b)
{
    // With an export running the board asks yes or no, so push the answer to yesNoAnswers before
    // calling this.
    QTest::keyClick(b.window(), Qt::Key_Q, Qt::ControlModifier);
}

} // namespace

void TestBackgroundExport::initTestCase()
{
    // Remembered export choices live in the user's settings, and a stored size or rate would
    // change what the tests expect. XDG_CONFIG_HOME goes as well, since it would win over HOME.
    QVERIFY(home_.isValid());
    qputenv("HOME", QFile::encodeName(home_.path()));
    qunsetenv("XDG_CONFIG_HOME");
    QStandardPaths::setTestModeEnabled(true);
}

void TestBackgroundExport::board_answersKeysAndClicksDuringAnExport()
{
    QTemporaryDir dir;
    ExportBoard b;
    b.makeAThreeFramePlay();
    start(b, "ExportVideo", dir.filePath("long.mp4"), aLongVideo);
    QVERIFY(b.exports.Running());
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(QApplication::activeWindow(), &b.form);

    // A click on a number turns the player.
    NumberLabel *number = b.redNumber(3);
    QTest::mouseClick(b.window(), Qt::LeftButton, {}, b.at(number, QPoint(4, 6)));
    QCOMPARE(b.current().GetRED_rot(3), 7);
    // A click into the comment box, then keys: the comment changes.
    QTest::mouseClick(b.window(), Qt::LeftButton, {}, b.at(b.comments(), QPoint(10, 10)));
    QTest::keyClick(b.window(), Qt::Key_End, Qt::ControlModifier);
    type(b, "xy");
    QCOMPARE(b.current().GetComment(), QStringLiteral("COMMENTS 1xy"));
    // Undo, playback and saving.
    QTest::keyClick(b.window(), Qt::Key_Z, Qt::ControlModifier);   // the run of typing is one step
    QCOMPARE(b.current().GetComment(), QStringLiteral("COMMENTS 1"));
    QCOMPARE(b.current().GetRED_rot(3), 7);
    auto *playback = b.form.findChild<Playback *>();
    playback->SetClock([] { return 0.0; });
    QTest::keyClick(b.window(), Qt::Key_F5);
    QVERIFY(playback->IsPlaying());
    QTest::keyClick(b.window(), Qt::Key_Escape);
    QVERIFY(!playback->IsPlaying());
    b.dialogs.fileAnswers.push_back(dir.filePath("play"));
    QTest::keyClick(b.window(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(QFile::exists(dir.filePath("play.txt")));

    // Meanwhile the export went on.
    QVERIFY(b.exports.Running());
    QProgressBar *progress = b.exports.Running()->Progress();
    QTRY_VERIFY(progress->value() > 0);
    QVERIFY(b.dialogs.messages().isEmpty());
    cancelAll(b);
    QCOMPARE(ExternalTools::leftovers(dir.path()), QStringList{"play.txt"});
}

void TestBackgroundExport::export_isOfThePlayAsItWasWhenItStarted()
{
    const QString pdftotext = ExternalTools::find("pdftotext");
    if (pdftotext.isEmpty())
        QSKIP("pdftotext is not installed (./run.sh --test-setup installs poppler-utils)");
    QTemporaryDir dir;
    ExportBoard b;
    b.makeAThreeFramePlay();
    // Written straight into the frame, so the view has to be refreshed before the comment box
    // shows it. The six Backspaces below remove exactly the six letters of "before".
    b.current().PutComment(QStringLiteral("before"));
    b.form.RefreshFrameView();
    QSignalSpy ended(&b.exports, &ExportCommands::exportEnded);
    start(b, "ExportStoryboard", dir.filePath("sheet.pdf"), [](ExportDialog &) {});
    // Typed at once, while the storyboard is being written.
    QTest::mouseClick(b.window(), Qt::LeftButton, {}, b.at(b.comments(), QPoint(10, 10)));
    QTest::keyClick(b.window(), Qt::Key_End, Qt::ControlModifier);
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(b.window(), Qt::Key_Backspace);
    type(b, "after");
    // The board already holds the new comment while the export is still to end; the PDF must show
    // the old one, as the play was when the export started.
    QCOMPARE(b.current().GetComment(), QStringLiteral("after"));
    QVERIFY(ended.wait(120000));
    QCOMPARE(ended[0][1].toString(), QString());
    const QString text = QString::fromUtf8(ExternalTools::run(pdftotext, {dir.filePath("sheet.pdf"), "-"}));
    QVERIFY2(text.contains("before"), qPrintable(text));
    QVERIFY2(!text.contains("after"), qPrintable(text));
}

void TestBackgroundExport::secondExport_runsBesideTheFirst()
{
    QTemporaryDir dir;
    ExportBoard b;
    b.makeAThreeFramePlay();
    start(b, "ExportVideo", dir.filePath("long.mp4"), aLongVideo);
    QSignalSpy ended(&b.exports, &ExportCommands::exportEnded);
    start(b, "ExportGif", dir.filePath("short.gif"), quickly);
    QCOMPARE(b.exports.RunningJobs().size(), size_t(2));
    // The second ends while the first goes on.
    QVERIFY(ended.wait(120000));
    QCOMPARE(ended[0][0].toString(), dir.filePath("short.gif"));
    QCOMPARE(ended[0][1].toString(), QString());
    QVERIFY(b.exports.Running());
    QCOMPARE(b.exports.Running()->Path(), dir.filePath("long.mp4"));
    QCOMPARE(QImage(dir.filePath("short.gif")).size(), QSize(825, 690));
    cancelAll(b);
    QCOMPARE(ExternalTools::leftovers(dir.path()), QStringList{"short.gif"});
}

void TestBackgroundExport::exportsAtOnce_shareOneWindowBesideTheControls_data()
{
    QTest::addColumn<int>("exports");
    QTest::newRow("two") << 2;
    QTest::newRow("three") << 3;
}

// However many run, one window holds them, one row each, in the order they
// began; it covers none of the board's controls, and the keys stay with the
// board.
void TestBackgroundExport::exportsAtOnce_shareOneWindowBesideTheControls()
{
    QFETCH(int, exports);
    QTemporaryDir dir;
    ExportBoard b;
    for (int i = 0; i < exports; ++i)
        start(b, "ExportGif", dir.filePath(QStringLiteral("long%1.gif").arg(i)), aLongVideo);
    QCOMPARE(b.exports.RunningJobs().size(), size_t(exports));
    const QList<SideWindow *> windows = b.form.findChildren<SideWindow *>();
    QCOMPARE(windows.size(), 1);
    SideWindow *side = windows.first();
    QVERIFY(side->isVisible());
    QVERIFY(side->isWindow());
    QVERIFY(side->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    QVERIFY(side->testAttribute(Qt::WA_ShowWithoutActivating));
    int above = -1;
    for (const auto &job : b.exports.RunningJobs()) {
        QCOMPARE(job->Row()->window(), side);
        QVERIFY(job->Row()->isVisible());
        QCOMPARE(job->CancelButton()->focusPolicy(), Qt::NoFocus);
        const int top = job->Row()->mapTo(side, QPoint(0, 0)).y();
        QVERIFY(top > above);
        above = top + job->Row()->height() - 1;
    }
    QVERIFY2(b.sideWindowCovers().isEmpty(), qPrintable(b.sideWindowCovers()));
    // Typed at whichever window has the keys, as a keyboard types.
    QTest::mouseClick(b.window(), Qt::LeftButton, {}, b.at(b.comments(), QPoint(10, 10)));
    QTest::keyClick(b.window(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::focusWindow(), b.window());
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_X);
    QCOMPARE(b.current().GetComment(), QStringLiteral("COMMENTS 1x"));
    // Moved with the board, still beside it.
    b.form.move(b.form.pos() + QPoint(40, 30));
    QTRY_VERIFY2(b.sideWindowCovers().isEmpty(), qPrintable(b.sideWindowCovers()));
    cancelAll(b);
    QVERIFY(!side->isVisible());
    QVERIFY(ExternalTools::leftovers(dir.path()).isEmpty());
}

// A 1024x768 screen has no room beside the board: the window stays on it,
// its キャンセル within reach, over the frame panel rather than the court.
void TestBackgroundExport::onASmallScreen_theWindowStaysOnIt()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    QCOMPARE(screens.size(), 2);
    QScreen *small = screens[1];
    QCOMPARE(small->geometry().size(), QSize(1024, 768));
    QTemporaryDir dir;
    ExportBoard b;
    b.form.move(small->availableGeometry().topLeft());
    QTRY_COMPARE(b.form.screen(), small);
    start(b, "ExportGif", dir.filePath("long.gif"), aLongVideo);
    auto *side = b.form.findChild<SideWindow *>();
    QVERIFY(side && side->isVisible());
    QVERIFY(small->availableGeometry().contains(side->frameGeometry()));
    const auto &job = b.exports.RunningJobs().front();
    const QRect cancel(job->CancelButton()->mapToGlobal(QPoint(0, 0)), job->CancelButton()->size());
    QVERIFY(small->availableGeometry().contains(cancel));
    // The first of the controls: the court where the markers may go.
    QVERIFY(!side->frameGeometry().intersects(b.controlsOnScreen().first()));
    cancelAll(b);
}

void TestBackgroundExport::sameFileTwice_isRefused()
{
    QTemporaryDir dir;
    ExportBoard b;
    const QString path = dir.filePath("long.mp4");
    start(b, "ExportVideo", path, aLongVideo);
    // Both dialogs are answered as usual and the refusal comes as a message; the first job keeps
    // running, so the count stays at 1.
    start(b, "ExportVideo", path, quickly);
    QCOMPARE(b.exports.RunningJobs().size(), size_t(1));
    QCOMPARE(b.dialogs.messages(),
             QStringList{QStringLiteral("「%1」に書き出せませんでした。\nこのファイルには今書き出しています。").arg(path)});
    cancelAll(b);
    QVERIFY(ExternalTools::leftovers(dir.path()).isEmpty());
}

void TestBackgroundExport::progress_saysTheTimeLeftOnceATenthIsDone()
{
    QTemporaryDir dir;
    ExportBoard b;
    b.makeAThreeFramePlay();
    // 20 s at 720p: 600 pictures, a tenth of them soon done.
    start(b, "ExportVideo", dir.filePath("play.mp4"), [](ExportDialog &d) {
        field<QDoubleSpinBox>(d, "SecondsPerFrame")->setValue(9);
        field<QComboBox>(d, "Size")->setCurrentIndex(1);
    });
    QProgressBar *progress = b.exports.Running()->Progress();
    QLabel *text = b.exports.Running()->Text();
    QVERIFY(text->text().endsWith(QStringLiteral("残り時間を見積もっています")));
    QTRY_VERIFY_WITH_TIMEOUT(progress->maximum() > 0 && progress->value() * 10 >= progress->maximum(), 60000);
    QTRY_VERIFY(text->text().contains(QRegularExpression(QStringLiteral("\\n残り 約 \\d+ (秒|分 \\d+ 秒)$"))));
    QVERIFY(text->text().startsWith(QStringLiteral("「play.mp4」を書き出しています...\n")));
    cancelAll(b);
}

void TestBackgroundExport::quitDuringAnExport_answeredNo_keepsTheBoardAndFinishesTheFile()
{
    const QString ffprobe = ExternalTools::find("ffprobe");
    QTemporaryDir dir;
    ExportBoard b;
    b.makeAThreeFramePlay();
    b.dialogs.yesNoAnswers.push_back(false);
    QSignalSpy ended(&b.exports, &ExportCommands::exportEnded);
    start(b, "ExportVideo", dir.filePath("play.mp4"), quickly);
    quit(b);
    QCOMPARE(b.dialogs.kinds(), (QStringList{"save", "yesno"}));
    QCOMPARE(b.dialogs.asked[1].text, QStringLiteral("書き出し中です。中止して終了しますか ?"));
    QVERIFY(b.form.isVisible());
    QVERIFY(ended.wait(120000));
    QCOMPARE(ended[0][1].toString(), QString());
    QCOMPARE(ExternalTools::leftovers(dir.path()), QStringList{"play.mp4"});
    if (!ffprobe.isEmpty()) {
        const QByteArray frames = ExternalTools::run(ffprobe, {"-v", "error", "-count_frames", "-show_entries",
                                                               "stream=nb_read_frames", "-of", "csv=p=0",
                                                               dir.filePath("play.mp4")});
        ExportSettings quick = ExportFormats::Named(QStringLiteral("Video"))->Defaults();
        quick.last = 3;
        quick.secondsPerFrame = 0.25;
        QCOMPARE(frames.trimmed().toInt(), AnimationTimeline(b.store, quick).count());
    }
    // With nothing running, the next quit asks nothing.
    quit(b);
    QVERIFY(!b.form.isVisible());
    QCOMPARE(b.dialogs.kinds().size(), 2);
}

void TestBackgroundExport::quitDuringAnExport_answeredYes_cancelsAndCloses()
{
    QTemporaryDir dir;
    ExportBoard b;
    b.dialogs.yesNoAnswers.push_back(true);
    QSignalSpy ended(&b.exports, &ExportCommands::exportEnded);
    start(b, "ExportVideo", dir.filePath("long.mp4"), aLongVideo);
    start(b, "ExportGif", dir.filePath("long.gif"), aLongVideo);
    QCOMPARE(b.exports.RunningJobs().size(), size_t(2));
    quit(b);
    QCOMPARE(b.dialogs.kinds(), (QStringList{"save", "save", "yesno"}));
    QCOMPARE(b.dialogs.asked[2].text, QStringLiteral("書き出し中です。中止して終了しますか ?"));
    // Both cancelled and waited for before the window went.
    QVERIFY(!b.form.isVisible());
    // Checked without waiting: quit() must come back only when both jobs have ended, so both
    // signals are already in the spy.
    QVERIFY(!b.exports.Running());
    QCOMPARE(ended.size(), 2);
    QCOMPARE(ended[0][1].toString(), QString());
    QVERIFY(ExternalTools::leftovers(dir.path()).isEmpty());
    QVERIFY(b.dialogs.messages().isEmpty());
}

void TestBackgroundExport::quitWithoutAnExport_asksNothing()
{
    ExportBoard b;
    quit(b);
    QVERIFY(!b.form.isVisible());
    // No answer was queued either; a question of any kind would show up in `asked`.
    QVERIFY(b.dialogs.asked.isEmpty());
}

QTEST_MAIN(TestBackgroundExport)
#include "test_backgroundexport.moc"
