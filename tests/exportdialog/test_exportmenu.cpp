/*
 * Tests here build a board, put the answers to the coming dialogs in place, trigger an entry of
 * the export menu and check what was asked, written or remembered. The answers must be ready
 * before trigger(), because the export dialog and the save dialog are both dealt with inside that
 * call. The export itself goes on after trigger() returns and reports through exportEnded, with
 * the path and an error text that is empty after a success and after a cancel alike. Boards made
 * one after the other share the throwaway user settings, which are cleared before each test.
 */
#include "ExportBoard.h"
#include "ExternalTools.h"
#include "board/Playback.h"
#include "datafile/TextRule.h"
#include "export/ExportFormat.h"

#include <QFile>
#include <QImage>
#include <QMenuBar>
#include <QLabel>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

#include <sys/stat.h>

// The File menu's exports as the coach uses them: the submenu, each
// format's dialog answered by the test, the save dialog answered by the
// script, and the file read back with independent tools.
class TestExportMenu : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void fileMenu_holdsTheExportSubmenuBetweenSaveAndQuit();
    void openingTheSubmenu_stopsAPlayback();
    void dialog_showsTheFieldsOfItsFormat_data();
    void dialog_showsTheFieldsOfItsFormat();
    void dialog_keepsTheFirstFrameAtOrBeforeTheLast();
    void dialogCancelled_asksNothingMore();
    void whileASaveDialogIsOpen_itComesToTheFrontInstead_data();
    void whileASaveDialogIsOpen_itComesToTheFrontInstead();
    void export_throughTheMenu_writesTheChosenFile_data();
    void export_throughTheMenu_writesTheChosenFile();
    void saveDialog_opensInThePlaysFolder();
    void existingFile_answeredNo_keepsTheOldFile();
    void existingFile_answeredYes_replacesIt();
    void cancel_leavesNoFileAndShowsNothing();
    void failure_showsOneMessageNamingThePath();
    void failure_namesAPathWithControlsWithSpaces_data();
    void failure_namesAPathWithControlsWithSpaces();
    void closingTheBoardDuringAnExport_cancelsIt();
    void choices_areRememberedForTheNextOpening_data();
    void choices_areRememberedForTheNextOpening();
    void title_isOfferedAndEditable_andNamesThePdf();

private:
    // The folder that stands in for the home. As a member it outlives the single tests and is
    // removed with the test object.
    QTemporaryDir home_;
};

namespace {

// True only when the three bytes were taken. The file is closed as f goes out of scope, so a
// caller finds the content on disk.
bool writeOld(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write("old") == 3;
}

// Separators become "-", so that one list comparison covers the captions, their order and their
// grouping.
QStringList captionsOf(const QMenu *menu)
{
    QStringList result;
    for (const QAction *a : menu->actions())
        result << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return result;
}

// Frames 1 to 255, 10 s each at 60 fps: long enough that a cancel or a
// close always comes before the end.
void aLongVideo(ExportDialog &d)
{
    // At 10 s and 60 fps a frame of the play takes 600 pictures, so 255 frames come to about
    // 153,000. 255 is also the highest number the frame fields take; a larger value would be cut
    // down to it.
    field<QSpinBox>(d, "Last")->setValue(255);
    field<QDoubleSpinBox>(d, "SecondsPerFrame")->setValue(10);
    // The second entry of the video's list, 60 fps.
    field<QComboBox>(d, "Fps")->setCurrentIndex(1);
}

// Shortens an export that has a duration: three frames at 0.25 s instead of the default 1 s. A
// dialog without the field, such as the picture's, is left as it is.
void quickly(ExportDialog &d)
{
    if (auto *seconds = field<QDoubleSpinBox>(d, "SecondsPerFrame"))
        seconds->setValue(0.25);
}

} // namespace

// A home of its own: the documents folder and the settings are throwaway.
void TestExportMenu::initTestCase()
{
    QVERIFY(home_.isValid());
    // The environment is changed before a board or the settings are first used, since a path
    // worked out earlier would point into the real home. XDG_CONFIG_HOME has to go as well: where
    // it is set, it takes precedence over HOME for the settings.
    qputenv("HOME", QFile::encodeName(home_.path()));
    qunsetenv("XDG_CONFIG_HOME");
    QStandardPaths::setTestModeEnabled(true);
}

// Qt Test calls this before each test function and again before each data row, so a size or rate
// remembered by one row cannot become the starting choice of the next. Two boards inside one test
// still share their settings, which choices_areRememberedForTheNextOpening needs.
void TestExportMenu::init()
{
    userSettings().clear();
}

void TestExportMenu::fileMenu_holdsTheExportSubmenuBetweenSaveAndQuit()
{
    ExportBoard b;
    QMenu *file = b.find<QMenu>("File");
    QCOMPARE(captionsOf(file), (QStringList{"新規作成(N)", "読み込み(L)", "保存(S)", "テンプレートから新規作成(&T)", "-", "書き出し(&E)", "-", "前回の作業を復元(&R)", "終了(Q)"}));
    // Separators count as actions: four entries and one separator come before the export submenu,
    // which gives it index 5.
    QCOMPARE(file->actions()[5]->menu(), b.form.ExportMenu());
    QCOMPARE(b.form.ExportMenu()->objectName(), QStringLiteral("Export"));
    QCOMPARE(captionsOf(b.form.ExportMenu()), (QStringList{"動画 (MP4)(&V)...", "アニメーション GIF(&G)...",
                                                          "画像 (PNG)(&I)...", "作戦シート (PDF)(&S)...",
                                                          "画像 (SVG)(&E)...", "作戦ブック (PDF)(&B)...",
                                                          "録音からナレーション付き動画(&R)..."}));
    // The object names are what the other tests pass to item(), so they have to stay the same even
    // when a caption changes.
    QStringList names;
    for (const QAction *a : b.form.ExportMenu()->actions())
        names << a->objectName();
    QCOMPARE(names, (QStringList{"ExportVideo", "ExportGif", "ExportPicture", "ExportStoryboard", "ExportSvg", "ExportBook", "ExportRecording"}));
}

void TestExportMenu::openingTheSubmenu_stopsAPlayback()
{
    ExportBoard b;
    b.makeAThreeFramePlay();
    auto *playback = b.form.findChild<Playback *>();
    // With the time fixed at 0 the playback cannot run to its end, so when IsPlaying() turns false
    // below, opening the submenu is the cause.
    playback->SetClock([] { return 0.0; });   // stands still until stopped
    QTest::keyClick(b.window(), Qt::Key_F5);
    QVERIFY(playback->IsPlaying());
    QMenu *file = b.find<QMenu>("File");
    file->popup(b.form.mapToGlobal(QPoint(0, 0)));
    // The menu has to be on screen before the key is sent, or the mnemonic might find no open menu
    // to act on.
    QVERIFY(QTest::qWaitForWindowExposed(file));
    QTest::keyClick(file, Qt::Key_E);   // the submenu's mnemonic
    QTRY_VERIFY(b.form.ExportMenu()->isVisible());
    QVERIFY(!playback->IsPlaying());
    b.form.ExportMenu()->close();
    file->close();
}

void TestExportMenu::dialog_showsTheFieldsOfItsFormat_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QStringList>("sizes");
    QTest::addColumn<QStringList>("rates");
    // The sizes are compared in order, because other tests choose them by index. The GIF puts
    // three sizes of its own in front, so its index 1 is 640 × 535; the picture adds two at the
    // end, so its index 5 is 825 × 690; for the video index 1 is 1280 × 720.
    const QStringList screens{"1920 × 1080", "1280 × 720", "1080 × 1080", "1080 × 1920", "1080 × 1350"};
    QTest::newRow("video") << "ExportVideo" << "動画の書き出し"
                           << QStringList{"First", "Last", "SecondsPerFrame", "Size", "Fps", "Court", "Title", "Captions", "Arrows", "Names"}
                           << screens << QStringList{"30 fps", "60 fps"};
    QTest::newRow("gif") << "ExportGif" << "アニメーション GIF の書き出し"
                         << QStringList{"First", "Last", "SecondsPerFrame", "Size", "Fps", "Court", "Title", "Captions", "Arrows", "Names"}
                         << QStringList{"825 × 690", "640 × 535", "1280 × 1070"} + screens
                         << QStringList{"15 fps", "10 fps", "20 fps"};
    QTest::newRow("picture") << "ExportPicture" << "画像の書き出し"
                             << QStringList{"Frame", "Size", "Court", "Title", "Captions", "Arrows", "Names"}
                             << screens + QStringList{"825 × 690", "3840 × 2160"} << QStringList{};
    QTest::newRow("svg") << "ExportSvg" << "SVG 画像の書き出し"
                         << QStringList{"Frame", "Size", "Court", "Title", "Captions", "Arrows", "Names"} << screens << QStringList{};
    QTest::newRow("storyboard") << "ExportStoryboard" << "作戦シートの書き出し" << QStringList{"First", "Last", "Court", "Title", "Arrows", "Names"}
                                << QStringList{} << QStringList{};
}

void TestExportMenu::dialog_showsTheFieldsOfItsFormat()
{
    QFETCH(QString, item);
    QFETCH(QString, title);
    QFETCH(QStringList, fields);
    QFETCH(QStringList, sizes);
    QFETCH(QStringList, rates);
    ExportBoard b;
    b.makeAThreeFramePlay();
    // Frame 2 is neither the first nor the last of the three, so a dialog that offered a fixed end
    // of the play would fail the check of Frame below.
    b.scrollBar()->setValue(2);
    QStringList present, sizeItems, rateItems;
    int first = 0, last = 0, frame = 0;
    double seconds = 0;
    bool captions = false;
    // The callback runs while the dialog is open and copies what it sees into locals; the
    // comparisons wait until trigger() has returned. The false at the end answers the dialog with
    // a cancel, so no save dialog follows.
    ExportDialogAnswer answer([&](ExportDialog &d) {
        // The names are tried in this fixed order, and the expected lists in the data rows follow
        // it. A field that a format should not have shows up as an extra entry.
        for (const char *name :
             {"First", "Last", "Frame", "SecondsPerFrame", "Size", "Fps", "Court", "Title", "Captions", "Arrows", "Names"})
            if (d.findChild<QWidget *>(QString::fromLatin1(name)))
                present << QString::fromLatin1(name);
        if (auto *box = field<QComboBox>(d, "Size"))
            for (int i = 0; i < box->count(); ++i)
                sizeItems << box->itemText(i);
        if (auto *box = field<QComboBox>(d, "Fps"))
            for (int i = 0; i < box->count(); ++i)
                rateItems << box->itemText(i);
        // First and Last come as a pair in the rows, so finding First is enough to read both.
        if (auto *box = field<QSpinBox>(d, "First"))
            first = box->value(), last = field<QSpinBox>(d, "Last")->value();
        if (auto *box = field<QSpinBox>(d, "Frame"))
            frame = box->value();
        if (auto *box = field<QDoubleSpinBox>(d, "SecondsPerFrame"))
            seconds = box->value();
        if (auto *box = field<QCheckBox>(d, "Captions"))
            captions = box->isChecked();
    }, false);
    b.item(qPrintable(item))->trigger();
    QVERIFY(answer.answered());
    QCOMPARE(answer.title(), title);
    QCOMPARE(present, fields);
    QCOMPARE(sizeItems, sizes);
    QCOMPARE(rateItems, rates);
    // For a format without these fields the locals keep their zeros, so each value is compared
    // only where the row lists its field.
    if (fields.contains("First")) {
        QCOMPARE(first, 1);
        QCOMPARE(last, 3);   // the play's length
    }
    if (fields.contains("Frame"))
        QCOMPARE(frame, 2);   // the frame on the board
    if (fields.contains("SecondsPerFrame")) {
        QCOMPARE(seconds, 1.0);
        QVERIFY(captions);
    }
}

// Moving either end past the other drags the other along. Typing 10 into First brings Last to 10;
// setting Last to 4 then pulls First down to 4. Settings() must report the corrected pair, which
// gives 10, 10, 4, 4, 4, 4.
void TestExportMenu::dialog_keepsTheFirstFrameAtOrBeforeTheLast()
{
    ExportBoard b;
    QList<int> seen;
    ExportDialogAnswer answer([&](ExportDialog &d) {
        auto *first = field<QSpinBox>(d, "First");
        auto *last = field<QSpinBox>(d, "Last");
        QCOMPARE(first->maximum(), 255);
        QCOMPARE(first->minimum(), 1);
        first->setFocus();
        // Without the selection the typed digits would join the number already in the field.
        first->selectAll();
        QTest::keyClicks(first, "10");
        seen << first->value() << last->value();
        last->setValue(4);
        seen << first->value() << last->value();
        seen << d.Settings().first << d.Settings().last;
    }, false);
    b.item("ExportStoryboard")->trigger();
    QVERIFY(answer.answered());
    QCOMPARE(seen, (QList<int>{10, 10, 4, 4, 4, 4}));
}

void TestExportMenu::dialogCancelled_asksNothingMore()
{
    ExportBoard b;
    // The callback changes nothing; what counts is the cancel, after which neither a save dialog
    // nor a job may appear.
    ExportDialogAnswer answer([](ExportDialog &) {}, false);
    b.item("ExportVideo")->trigger();
    QVERIFY(answer.answered());
    QVERIFY(b.dialogs.asked.isEmpty());
    QVERIFY(!b.exports.Running());
}

void TestExportMenu::whileASaveDialogIsOpen_itComesToTheFrontInstead_data()
{
    QTest::addColumn<QString>("item");
    QTest::newRow("video") << "ExportVideo";
    QTest::newRow("book") << "ExportBook";
}

// Its settings would be asked for and then lost: no second save dialog opens.
void TestExportMenu::whileASaveDialogIsOpen_itComesToTheFrontInstead()
{
    QFETCH(QString, item);
    ExportBoard b;
    // Tells the scripted dialogs to report a save dialog as already open. The command must then
    // ask for that one to be raised, before it shows a dialog of its own.
    b.dialogs.saveDialogOpen = true;
    // Stands ready although no dialog is expected: if one opened, answered() would tell.
    ExportDialogAnswer answer([](ExportDialog &) {});
    b.item(qPrintable(item))->trigger();
    QVERIFY(!answer.answered());
    QCOMPARE(b.dialogs.kinds(), QStringList{"raise"});
    QVERIFY(!b.exports.Running());
}

// "chosen" is what the save dialog returns and "written" is what must be on disk: "play" gains
// .mp4, while "sheet.PDF" keeps its capitals and gains nothing. A sizeIndex of -1 leaves the size
// alone, as the storyboard has no such field. An empty tool means that Qt reads the picture back
// itself.
void TestExportMenu::export_throughTheMenu_writesTheChosenFile_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::addColumn<int>("sizeIndex");
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");   // a pattern in the tool's output
    // These arguments make ffprobe print the first video stream as one bare line of codec, width
    // and height, such as "h264,1280,720", which the patterns match from start to end.
    const QStringList stream{"-v", "error", "-select_streams", "v:0", "-show_entries",
                             "stream=codec_name,width,height", "-of", "csv=p=0"};
    QTest::newRow("video, extension added") << "ExportVideo" << "play" << "play.mp4" << 1 << "ffprobe" << stream
                                            << "^h264,1280,720\\n$";
    QTest::newRow("gif") << "ExportGif" << "play.gif" << "play.gif" << 1 << "ffprobe" << stream << "^gif,640,535\\n$";
    QTest::newRow("storyboard, capital extension") << "ExportStoryboard" << "sheet.PDF" << "sheet.PDF" << -1
                                                   << "pdfinfo" << QStringList{} << "Pages:\\s+1\\n";
    QTest::newRow("picture") << "ExportPicture" << "frame" << "frame.png" << 5 << QString() << QStringList{}
                             << QString();
    // rsvg-convert sends the picture to its standard output, where the letters PNG are part of the
    // file signature. Finding them shows that the SVG could be drawn.
    QTest::newRow("svg, read by librsvg") << "ExportSvg" << "frame" << "frame.svg" << 1 << "rsvg-convert"
                                          << QStringList{"-f", "png"} << "PNG";
}

void TestExportMenu::export_throughTheMenu_writesTheChosenFile()
{
    QFETCH(QString, item);
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QFETCH(int, sizeIndex);
    QFETCH(QString, tool);
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    // The tool is looked up first, so that a row without its tool is skipped before any export has
    // started.
    const QString program = tool.isEmpty() ? QString() : ExternalTools::find(tool);
    if (!tool.isEmpty() && program.isEmpty())
        QSKIP(qPrintable(tool + " is not installed"));
    QTemporaryDir dir;
    ExportBoard b;
    b.makeAThreeFramePlay();
    b.dialogs.fileAnswers.push_back(dir.filePath(chosen));
    ExportDialogAnswer answer([&](ExportDialog &d) {
        quickly(d);
        if (sizeIndex >= 0)
            field<QComboBox>(d, "Size")->setCurrentIndex(sizeIndex);
    });
    // The spy is connected before the trigger, so that an export that ends quickly is not missed.
    QSignalSpy ended(&b.exports, &ExportCommands::exportEnded);
    b.item(qPrintable(item))->trigger();
    QVERIFY(answer.answered());
    // The job is still there when trigger() returns, so the wait below is needed before the file
    // can be read.
    QVERIFY(b.exports.Running());
    QVERIFY(ended.wait(120000));
    const QString path = dir.filePath(written);
    QCOMPARE(ended[0][0].toString(), path);
    QCOMPARE(ended[0][1].toString(), QString());
    QVERIFY(b.dialogs.messages().isEmpty());
    // The whole folder is compared, not just the one file: a temporary file left behind, or a
    // second file under the name without its extension, would fail here.
    QCOMPARE(ExternalTools::leftovers(dir.path()), QStringList{written});
    // The name was free, so the save dialog is the only question and no yes or no is asked.
    QCOMPARE(b.dialogs.kinds(), QStringList{"save"});
    // The format is found again from the written name, capitals included, and supplies the filter
    // and the extension that the save dialog should have had.
    const ExportFormat *format = ExportFormats::OfFile(path);
    QVERIFY(format);
    QCOMPARE(b.dialogs.asked[0].filter, format->filter);
    // An unsaved play: the documents folder, the name "作戦" and the extension.
    QCOMPARE(b.dialogs.asked[0].folder, QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                            .filePath(QStringLiteral("作戦") + format->extension));
    if (tool.isEmpty()) {
        // The picture row chose index 5, the 825 × 690 entry that follows the five screen sizes.
        QCOMPARE(QImage(path).size(), QSize(825, 690));
        return;
    }
    QString diagnostics;
    const QByteArray out = ExternalTools::run(program, arguments + QStringList{path}, &diagnostics);
    // A null result stands for a tool that failed, in which case its diagnostics are shown; output
    // that is merely wrong is caught by the pattern.
    QVERIFY2(!out.isNull(), qPrintable(diagnostics));
    QVERIFY2(QString::fromUtf8(out).contains(QRegularExpression(expected)), out.constData());
}

void TestExportMenu::saveDialog_opensInThePlaysFolder()
{
    QTemporaryDir dir;
    ExportBoard b;
    // Only the name is set and no play is written. The proposal is built from its parts: the
    // folder stays and "play.txt" turns into "play.png".
    b.store.DataFileName = dir.filePath("play.txt");
    ExportDialogAnswer answer([](ExportDialog &) {});
    b.item("ExportPicture")->trigger();   // the save dialog is cancelled
    QVERIFY(answer.answered());
    QCOMPARE(b.dialogs.kinds(), QStringList{"save"});
    QCOMPARE(b.dialogs.asked[0].folder, dir.filePath("play.png"));   // the title, with the format's extension
    QVERIFY(!b.exports.Running());
}

void TestExportMenu::existingFile_answeredNo_keepsTheOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("old.png");
    QVERIFY(writeOld(path));
    ExportBoard b;
    // The answer lacks the extension on purpose. The question must still be about old.png, so the
    // extension has to be added before the program looks for an existing file.
    b.dialogs.fileAnswers.push_back(dir.filePath("old"));
    b.dialogs.yesNoAnswers.push_back(false);
    ExportDialogAnswer answer([](ExportDialog &) {});
    b.item("ExportPicture")->trigger();
    QVERIFY(answer.answered());
    QVERIFY(!b.exports.Running());
    QCOMPARE(b.dialogs.kinds(), (QStringList{"save", "yesno"}));
    QCOMPARE(b.dialogs.asked[1].text, QStringLiteral("「old.png」は既にあります。置き換えますか ?"));
    // After a no, both the content and the folder are as before, so nothing may be written or
    // renamed ahead of the question.
    QCOMPARE(contents(path), QByteArray("old"));
    QCOMPARE(ExternalTools::leftovers(dir.path()), QStringList{"old.png"});
}

void TestExportMenu::existingFile_answeredYes_replacesIt()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("old.png");
    QVERIFY(writeOld(path));
    ExportBoard b;
    b.dialogs.fileAnswers.push_back(path);
    b.dialogs.yesNoAnswers.push_back(true);
    // A size is chosen so that the result can be told from the old file: three bytes of text
    // cannot load as a picture of 1280 × 720.
    ExportDialogAnswer answer([](ExportDialog &d) { field<QComboBox>(d, "Size")->setCurrentIndex(1); });
    QSignalSpy ended(&b.exports, &ExportCommands::exportEnded);
    b.item("ExportPicture")->trigger();
    QVERIFY(answer.answered());
    QVERIFY(ended.wait(120000));
    QCOMPARE(ended[0][1].toString(), QString());
    QCOMPARE(QImage(path).size(), QSize(1280, 720));
    QCOMPARE(ExternalTools::leftovers(dir.path()), QStringList{"old.png"});
}

void TestExportMenu::cancel_leavesNoFileAndShowsNothing()
{
    QTemporaryDir dir;
    ExportBoard b;
    b.dialogs.fileAnswers.push_back(dir.filePath("long.mp4"));
    ExportDialogAnswer answer(aLongVideo);
    QSignalSpy ended(&b.exports, &ExportCommands::exportEnded);
    b.item("ExportVideo")->trigger();
    QVERIFY(answer.answered());
    QVERIFY(b.exports.Running());
    // Running() gives the job while an export is going and null otherwise. The pointer is used
    // only up to the wait for the end.
    ExportJob *job = b.exports.Running();
    QVERIFY(job->Row()->isVisible());
    // A row in the side window, which blocks nothing (test_backgroundexport
    // uses the board meanwhile) and does not take the keys when it appears.
    QVERIFY(!job->Row()->isWindow());
    QCOMPARE(job->Text()->text(), QStringLiteral("「long.mp4」を書き出しています...\n残り時間を見積もっています"));
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(b.item("ExportGif")->isEnabled());   // another export may start beside it
    QCOMPARE(job->CancelButton()->text(), QStringLiteral("キャンセル"));
    QTest::mouseClick(job->CancelButton(), Qt::LeftButton);
    // The click is handled inside mouseClick, so the new text must be there at once, before the
    // export has had time to stop.
    QCOMPARE(job->Text()->text(), QStringLiteral("「long.mp4」の書き出しをキャンセルしています..."));
    // A cancel is seen at the next picture: an ignored one fails here, in seconds.
    QVERIFY(ended.wait(5000));
    // A cancel is no failure: the error text is empty, just as after a success, and it is the
    // empty folder that shows nothing was written.
    QCOMPARE(ended[0][1].toString(), QString());
    QVERIFY(b.dialogs.messages().isEmpty());
    QVERIFY(ExternalTools::leftovers(dir.path()).isEmpty());
    QVERIFY(!b.exports.Running());
    QVERIFY(b.item("ExportGif")->isEnabled());
}

void TestExportMenu::failure_showsOneMessageNamingThePath()
{
    QTemporaryDir dir;
    // The folder "missing" does not exist, so the export has no place to write to.
    const QString path = dir.filePath("missing/frame.png");
    ExportBoard b;
    b.dialogs.fileAnswers.push_back(path);
    ExportDialogAnswer answer([](ExportDialog &) {});
    QSignalSpy ended(&b.exports, &ExportCommands::exportEnded);
    b.item("ExportPicture")->trigger();
    QVERIFY(answer.answered());
    QVERIFY(ended.wait(120000));
    QVERIFY(!ended[0][1].toString().isEmpty());
    QCOMPARE(b.dialogs.messages().size(), 1);
    const QString message = b.dialogs.messages()[0];
    QVERIFY2(message.startsWith(QStringLiteral("「%1」に書き出せませんでした。\n").arg(path)), qPrintable(message));
    // Beside the path the first line takes 15 characters, its line break included. More than 20
    // therefore asks for at least six characters of cause.
    QVERIFY(message.size() > path.size() + 20);   // and says why
    QVERIFY(!QFileInfo::exists(path));
}

// One control or direction character becomes one space, and the rest of the name stays: the escape
// in the folder's name goes, but its "[2J" is still shown. In the last row "shown" is the missing
// folder alone, because that part is found in the full path and can be found again in the cause.
void TestExportMenu::failure_namesAPathWithControlsWithSpaces_data()
{
    QTest::addColumn<QString>("kind");   // what stands at the path: fifo, folder or nothing
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a FIFO named with U+202E") << "fifo" << QStringLiteral("pipe\u202Egnp.txt.png")
                                             << QStringLiteral("pipe gnp.txt.png");
    QTest::newRow("a folder named with an escape") << "folder" << QStringLiteral("d\x1b[2J.png")
                                                  << QStringLiteral("d [2J.png");
    QTest::newRow("a missing folder with U+2066 and a tab") << "" << QStringLiteral("no\u2066t\tthere/x.png")
                                                           << QStringLiteral("no t there");
}

// The board's message names the path with its control and direction
// characters as spaces, in the first line and in the cause alike.
void TestExportMenu::failure_namesAPathWithControlsWithSpaces()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(QString, shown);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    // The row decides what occupies the path before the export: a FIFO, a folder, or nothing where
    // even the parent folder is missing.
    if (kind == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == "folder")
        QVERIFY(QDir(dir.path()).mkdir(name));
    ExportBoard b;
    b.dialogs.fileAnswers.push_back(path);
    b.dialogs.yesNoAnswers.push_back(true);   // a FIFO is there already: replace it
    ExportDialogAnswer answer([](ExportDialog &) {});
    QSignalSpy ended(&b.exports, &ExportCommands::exportEnded);
    b.item("ExportPicture")->trigger();
    // With a folder at the path no end of an export is awaited: the message has to be there as
    // soon as trigger() returns. The other two kinds fail in the running export and report through
    // exportEnded.
    if (kind != "folder") {
        QVERIFY(answer.answered());
        QVERIFY(ended.wait(120000));
    }
    QCOMPARE(b.dialogs.messages().size(), 1);
    const QString message = b.dialogs.messages()[0];
    // The line break between the first line and the cause is the one control character allowed.
    // The failure text gives the code in hexadecimal, since such a character would not be seen in
    // print.
    for (const QChar c : message)
        QVERIFY2(c == u'\n' || !TextRule::IsControl(c.unicode()), qPrintable(QString::number(c.unicode(), 16) + ' ' + message));
    QVERIFY2(message.startsWith(QStringLiteral("「%1」に書き出せませんでした。\n").arg(TextRule::WithoutControls(path))),
             qPrintable(message));
    // The first line holds the name once. A failed export must repeat it in the cause, which makes
    // two; for a folder one is enough.
    QVERIFY2(message.count(shown) >= (kind == "folder" ? 1 : 2), qPrintable(message));   // the cause names it too
}

void TestExportMenu::closingTheBoardDuringAnExport_cancelsIt()
{
    QTemporaryDir dir;
    // Held by pointer so that the test can destroy the board itself and look at the folder once
    // more afterwards.
    auto b = std::make_unique<ExportBoard>();
    b->dialogs.fileAnswers.push_back(dir.filePath("long.mp4"));
    b->dialogs.yesNoAnswers.push_back(true);   // 中止して終了
    ExportDialogAnswer answer(aLongVideo);
    b->item("ExportVideo")->trigger();
    QVERIFY(answer.answered());
    QVERIFY(b->exports.Running());
    QTest::qWait(0);
    // close() returns true only if the window agreed to close, which here depends on the yes
    // queued above. By the time it returns, the job must be gone and its partial file with it.
    QVERIFY(b->form.close());
    QCOMPARE(b->dialogs.kinds(), (QStringList{"save", "yesno"}));
    QVERIFY(!b->exports.Running());
    QVERIFY(ExternalTools::leftovers(dir.path()).isEmpty());
    b.reset();   // the commands first, as in the program
    QVERIFY(ExternalTools::leftovers(dir.path()).isEmpty());
}

// No index is 0, so a list that merely opens on its first entry cannot pass for a remembered
// choice. An fpsIndex of -1 marks a format without the timing fields.
void TestExportMenu::choices_areRememberedForTheNextOpening_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("sizeIndex");
    QTest::addColumn<int>("fpsIndex");
    QTest::newRow("video") << "ExportVideo" << 2 << 1;
    QTest::newRow("gif") << "ExportGif" << 1 << 2;
    QTest::newRow("picture") << "ExportPicture" << 3 << -1;
}

void TestExportMenu::choices_areRememberedForTheNextOpening()
{
    QFETCH(QString, item);
    QFETCH(int, sizeIndex);
    QFETCH(int, fpsIndex);
    const bool timing = fpsIndex >= 0;
    {
        // The first board is destroyed at the end of this block, so the second can know the
        // choices only through the saved settings.
        ExportBoard b;
        ExportDialogAnswer answer([&](ExportDialog &d) {
            field<QComboBox>(d, "Size")->setCurrentIndex(sizeIndex);
            // A click toggles, so the result depends on the default: Arrows and Captions go from
            // on to off, FilledDefence from off to on. A changed default would turn the
            // expectations below around.
            QTest::mouseClick(field<QCheckBox>(d, "Arrows"), Qt::LeftButton);
            QTest::mouseClick(field<QCheckBox>(d, "FilledDefence"), Qt::LeftButton);
            if (!timing)
                return;
            field<QComboBox>(d, "Fps")->setCurrentIndex(fpsIndex);
            field<QDoubleSpinBox>(d, "SecondsPerFrame")->setValue(2.5);
            QTest::mouseClick(field<QCheckBox>(d, "Captions"), Qt::LeftButton);
        });
        // The choices must be kept once the export dialog is accepted, even though no file is
        // chosen and nothing is exported.
        b.item(qPrintable(item))->trigger();   // then the save dialog is cancelled
        QVERIFY(answer.answered());
    }
    ExportBoard b;
    // The locals start at values the checks below reject, so a callback that read nothing could
    // not pass.
    int size = -1, fps = -1;
    double seconds = 0;
    bool captions = true;
    bool arrows = true;
    bool filledDefence = false;
    ExportDialogAnswer answer([&](ExportDialog &d) {
        size = field<QComboBox>(d, "Size")->currentIndex();
        arrows = field<QCheckBox>(d, "Arrows")->isChecked();
        filledDefence = field<QCheckBox>(d, "FilledDefence")->isChecked();
        if (!timing)
            return;
        fps = field<QComboBox>(d, "Fps")->currentIndex();
        seconds = field<QDoubleSpinBox>(d, "SecondsPerFrame")->value();
        captions = field<QCheckBox>(d, "Captions")->isChecked();
    }, false);
    b.item(qPrintable(item))->trigger();
    QVERIFY(answer.answered());
    QCOMPARE(size, sizeIndex);
    QVERIFY(!arrows);
    QVERIFY(filledDefence);
    if (timing) {
        QCOMPARE(fps, fpsIndex);
        QCOMPARE(seconds, 2.5);
        QVERIFY(!captions);
    }
}

// The dialog offers the play's title; the edited one names the storyboard,
// and the save dialog offers it as the file's name.
void TestExportMenu::title_isOfferedAndEditable_andNamesThePdf()
{
    if (ExternalTools::find("pdfinfo").isEmpty())
        QSKIP("pdfinfo is not installed");
    QTemporaryDir dir;
    ExportBoard b;
    b.makeAThreeFramePlay();
    b.store.DataFileName = dir.filePath("giveandgo.txt");
    b.dialogs.fileAnswers.push_back(dir.filePath("sheet.pdf"));
    QString offered;
    ExportDialogAnswer answer([&](ExportDialog &d) {
        auto *title = field<QLineEdit>(d, "Title");
        offered = title->text();
        // Spaces at the ends must go and a run of spaces inside must shrink to one, which leaves
        // "ギブアンドゴー 右" for both the file name and the PDF.
        title->setText(QStringLiteral("  ギブアンドゴー   右  "));
    });
    QSignalSpy ended(&b.exports, &ExportCommands::exportEnded);
    b.item("ExportStoryboard")->trigger();
    QVERIFY(answer.answered());
    QCOMPARE(offered, QStringLiteral("giveandgo"));
    // This is the name the save dialog offered. The script answers with sheet.pdf, so the title
    // read from the PDF below cannot come from the name of the file.
    QCOMPARE(b.dialogs.asked[0].folder, dir.filePath(QStringLiteral("ギブアンドゴー 右.pdf")));
    QVERIFY(ended.wait(60000));
    QCOMPARE(ended[0][1].toString(), QString());
    const QByteArray info = ExternalTools::run(ExternalTools::find("pdfinfo"), {dir.filePath("sheet.pdf")});
    QVERIFY2(QString::fromUtf8(info).contains(QRegularExpression(QStringLiteral("Title:\\s+ギブアンドゴー 右\\n"))), info.constData());
}

QTEST_MAIN(TestExportMenu)
#include "test_exportmenu.moc"
