/*
 * Opens a real FormTip window in its modal loop and checks what it shows, what it remembers
 * between openings and what reaches the settings file. A typical test writes bytes to a tips file
 * in a fresh temporary folder, builds a form on that path and gives RunModal two lambdas: one
 * calls ShowModal, the other acts on the open window. The settings file is shared by the whole
 * run, so it is deleted before each test, and the settings path is put back after each. Its name
 * comes from the application name, which therefore has to be set before any settings object is
 * made.
 */
#include "help/FormTip.h"
#include "ModalRun.h"
#include "ScriptedDialogs.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// Gives the tests FormTip's own list and position, for cases the label cannot tell apart, such as
// tips loaded twice. Tips comes back by reference, so it follows later changes and must not
// outlive the form.
class FormTipTestAccess {
public:
    static const QStringList &Tips(const FormTip &form) { return form.Tips; }
    // The position counts from one: with six tips loaded and the first one on show it is 1, as the
    // reopening test checks.
    static qint32 CurrentTip(const FormTip &form) { return form.CurrentTip; }
};

namespace {

// The part before the slash becomes the section of the settings file, the rest becomes the key
// inside it.
const QString SettingKey = QStringLiteral("Options/Show Tips at Startup");

// True when the file took every byte. The file is closed as it leaves scope, so the caller can
// open it again straight away.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened gives the same empty bytes as an empty file.
QByteArray fileContents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The application name is passed where QSettings expects an organization, so the file sits
// directly in the settings folder as name.conf. QSettings cannot be copied; returning it works
// because the object is built in place for the caller.
QSettings userSettings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QCoreApplication::applicationName());
}

} // namespace

// Qt Test runs initTestCase once, then init and cleanup around each test, and around each row
// where a test has a matching _data slot.
class TestTips : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void window_hasCaptionPlaceAndControls();
    void window_resized_movesNoControl();
    void firstOpening_showsFirstTip_nextCyclesRound();
    void reopening_continuesAfterLastTipShown();
    void emptyFile_showsNothing_nextChangesNothing();
    void emptyLine_isATipOfItsOwn();
    void loneLineFeed_staysInsideTip();
    void carriageReturnsAlone_endLines();
    void japaneseTip_isDecodedFromCodePage932();
    void missingFile_showsMessage_untilReopened();
    void missingFile_noClicks_reopeningShowsFirstTip();
    void invalidCodePage932_showsReadFailure_addsNoTips();
    void tooLargeFile_showsReadFailure();
    void setting_notZero_opensAndWritesOne_data();
    void setting_notZero_opensAndWritesOne();
    void settingZero_showsNothing();
    void reopening_uncheckedUntilLoaded_writesSettingAgain();
    void unchecking_writesZeroAtOnce_thenNothingOpens();
    void altS_togglesCheckBox();
    void altN_showsNextTip();
    void enter_closesThroughOk();
    void escape_closesWindow();
    void settingsFile_holdsSectionAndKey();
    void settingNotWritable_showsMessage();
    void settingsFileNotPlain_isTreatedAsAbsentAndSaidOnce_data();
    void settingsFileNotPlain_isTreatedAsAbsentAndSaidOnce();
    void garbledSettingsFile_isRewrittenAndSaysSo();

private:
    // Works on the file at tipsPath_ and returns that path.
    QString writeTips(const QByteArray &bytes);
    void setSetting(const QString &text);
    QString setting();
    // The form's widgets are found by object name, so these names have to stay the same in
    // FormTip. An unknown name gives null.
    static QLabel *tipText(FormTip &form) { return form.findChild<QLabel *>("lblTipText"); }
    static QPushButton *button(FormTip &form, const char *name) { return form.findChild<QPushButton *>(name); }
    static QCheckBox *checkBox(FormTip &form) { return form.findChild<QCheckBox *>("chkLoadTipsAtStartup"); }
    // Opens the window, records the tip shown, clicks "次を表示" `clicks`
    // times recording each tip, then clicks OK.
    QStringList openAndStep(FormTip &form, int clicks, ModalRun *run = nullptr);

    // Lives as long as the test object, so the settings folder is the same for all tests.
    QTemporaryDir settingsDir_;
    // Replaced in init, which deletes the folder of the test before along with its files.
    std::unique_ptr<QTemporaryDir> dir_;
    // Just a path until writeTips is called; the missing-file tests rely on nothing being there.
    QString tipsPath_;
};

// Qt Test runs no test slot after a failure in here, which is what makes the last check a real
// barrier.
void TestTips::initTestCase()
{
    QCoreApplication::setApplicationName("korvante");
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(settingsDir_.isValid());
    // setPath has no effect on QSettings objects that exist already, so it comes before the first
    // call of userSettings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir_.path());
    // Never go on if the user's own settings could be touched.
    QCOMPARE(userSettings().fileName(), settingsDir_.filePath("korvante.conf"));
}

// Each test, and each data row, starts with no stored setting and no tips file.
void TestTips::init()
{
    QFile::remove(userSettings().fileName());
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    tipsPath_ = dir_->filePath("TIPOFDAY.TXT");
}

// One test points the settings at a place that cannot be made. Putting the path back here, and not
// at the end of that test, also covers the case where one of its checks fails and returns early.
void TestTips::cleanup()
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir_.path());
}

QString TestTips::writeTips(const QByteArray &bytes)
{
    QFile file(tipsPath_);
    // QVERIFY returns without a value when it fails, which a function returning QString cannot do,
    // so a failure here ends the program.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the tips file");
    return tipsPath_;
}

// The value reaches the file when the local QSettings object is destroyed, so it is stored before
// the caller opens a form.
void TestTips::setSetting(const QString &text)
{
    QSettings settings = userSettings();
    settings.setValue(SettingKey, text);
}

// Makes a new QSettings object for each call. An absent key and a stored empty text both come back
// as an empty string.
QString TestTips::setting()
{
    return userSettings().value(SettingKey).toString();
}

// Gives one entry more than there are clicks, since the tip on show at opening is recorded first:
// 3 clicks on A, B, C give A, B, C, A. ShowModal returns once OK is clicked, so the second lambda
// has to end with that click. If the window does not open, the list stays empty.
QStringList TestTips::openAndStep(FormTip &form, int clicks, ModalRun *run)
{
    QStringList shown;
    const ModalRun result = RunModal(form, [&] { form.ShowModal(); }, [&] {
        shown << tipText(form)->text();
        for (int i = 0; i < clicks; ++i) {
            QTest::mouseClick(button(form, "cmdNextTip"), Qt::LeftButton);
            shown << tipText(form)->text();
        }
        QTest::mouseClick(button(form, "cmdOK"), Qt::LeftButton);
    });
    if (run)
        *run = result;
    return shown;
}

void TestTips::window_hasCaptionPlaceAndControls()
{
    writeTips("A\r\n");
    FormTip form(nullptr, tipsPath_);
    QRect geometry;
    QMap<QString, QRect> places;
    QMap<QString, QString> texts;
    // Values are collected inside the lambda and compared after it. A failing QCOMPARE returns
    // from the function it stands in, so here it would skip the close and leave the window open.
    const ModalRun run = RunModal(form, [&] { form.ShowModal(); }, [&] {
        geometry = form.geometry();
        for (const char *name : {"Picture1", "Label1", "lblTipText", "cmdOK", "cmdNextTip", "chkLoadTipsAtStartup"}) {
            auto *widget = form.findChild<QWidget *>(name);
            // A widget that is not found gets an empty rectangle, so the comparison below fails
            // with a readable message instead of a crash.
            places[name] = widget ? widget->geometry() : QRect();
        }
        texts["Label1"] = form.findChild<QLabel *>("Label1")->text();
        texts["cmdOK"] = button(form, "cmdOK")->text();
        texts["cmdNextTip"] = button(form, "cmdNextTip")->text();
        texts["chk"] = checkBox(form)->text();
        form.close();
    });
    QVERIFY(!run.hung);
    QCOMPARE(form.windowTitle(), QStringLiteral("ﾜﾝﾎﾟｲﾝﾄ"));
    // geometry() leaves out the window frame, so 361 by 219 is the inner area.
    QCOMPARE(geometry, QRect(158, 160, 361, 219));
    QVERIFY(!(form.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(form.windowFlags() & Qt::WindowCloseButtonHint);
    QCOMPARE(form.minimumSize(), QSize(0, 0)); // sizable

    QCOMPARE(places["Picture1"], QRect(8, 8, 249, 181));
    // Child positions count from the parent: Label1 at 8, 8 inside Picture1, itself at 8, 8,
    // stands at 16, 16 in the window.
    QCOMPARE(places["Label1"], QRect(8, 8, 233, 17)); // in Picture1
    QCOMPARE(places["lblTipText"], QRect(16, 40, 217, 125)); // in Picture1
    QCOMPARE(places["cmdOK"], QRect(272, 8, 81, 25));
    QCOMPARE(places["cmdNextTip"], QRect(272, 40, 81, 25));
    QCOMPARE(places["chkLoadTipsAtStartup"], QRect(8, 196, 217, 21));
    QCOMPARE(tipText(form)->parentWidget()->objectName(), QStringLiteral("Picture1"));

    QCOMPARE(texts["Label1"], QStringLiteral("便利な使い方..."));
    QCOMPARE(texts["cmdOK"], QStringLiteral("OK"));
    // The letter after & is the access key, which the Alt+N and Alt+S tests press.
    QCOMPARE(texts["cmdNextTip"], QStringLiteral("次を表示(&N)"));
    QCOMPARE(texts["chk"], QStringLiteral("起動時にﾜﾝﾎﾟｲﾝﾄを表示する(&S)"));
    QVERIFY(button(form, "cmdOK")->isDefault());
    QVERIFY(tipText(form)->wordWrap());
    // With plain text, a tip that holds angle brackets is shown as written and not taken for
    // markup.
    QCOMPARE(tipText(form)->textFormat(), Qt::PlainText);
}

// The controls keep fixed places whatever size the window gets, and a size chosen by the user
// lasts for one opening.
void TestTips::window_resized_movesNoControl()
{
    writeTips("A\r\n");
    FormTip form(nullptr, tipsPath_);
    QRect before, after;
    RunModal(form, [&] { form.ShowModal(); }, [&] {
        before = button(form, "cmdOK")->geometry();
        form.resize(600, 400);
        // Lets the resize be handled first; otherwise the button would be measured before anything
        // had a chance to move it.
        QCoreApplication::processEvents();
        after = button(form, "cmdOK")->geometry();
        form.close();
    });
    QCOMPARE(after, before);
    // The next opening has its own size and place again.
    RunModal(form, [&] { form.ShowModal(); }, [&] {
        after = form.geometry();
        form.close();
    });
    QCOMPARE(after, QRect(158, 160, 361, 219));
}

void TestTips::firstOpening_showsFirstTip_nextCyclesRound()
{
    writeTips("A\r\nB\r\nC\r\n");
    FormTip form(nullptr, tipsPath_);
    ModalRun run;
    // The third click steps past C and wraps round to A.
    QCOMPARE(openAndStep(form, 3, &run), QStringList({"A", "B", "C", "A"}));
    QVERIFY(!run.hung);
    // Next changes the text in the open window; it does not show the window again.
    QCOMPARE(run.shows, 1);
}

// Each opening loads the file again and appends to the list, while the position runs on. The first
// opening ends on B at position 2. The second has six tips, starts at 3 and shows C, A, B, C for 3
// to 6, then wraps to 1.
void TestTips::reopening_continuesAfterLastTipShown()
{
    writeTips("A\r\nB\r\nC\r\n");
    FormTip form(nullptr, tipsPath_);
    QCOMPARE(openAndStep(form, 1), QStringList({"A", "B"}));
    QCOMPARE(openAndStep(form, 4), QStringList({"C", "A", "B", "C", "A"}));
    QCOMPARE(FormTipTestAccess::Tips(form), QStringList({"A", "B", "C", "A", "B", "C"}));
    QCOMPARE(FormTipTestAccess::CurrentTip(form), 1);
}

// An empty file counts as read, with no tips in it, so the label stays blank and the missing-file
// message does not appear.
void TestTips::emptyFile_showsNothing_nextChangesNothing()
{
    writeTips("");
    FormTip form(nullptr, tipsPath_);
    QCOMPARE(openAndStep(form, 2), QStringList({"", "", ""}));
    QVERIFY(FormTipTestAccess::Tips(form).isEmpty());
}

void TestTips::emptyLine_isATipOfItsOwn()
{
    writeTips("A\r\n\r\nB\r\n");
    FormTip form(nullptr, tipsPath_);
    // The line end after B adds no further tip, so the list has three entries and the third click
    // is back at A.
    QCOMPARE(openAndStep(form, 3), QStringList({"A", "", "B", "A"}));
}

// A line feed alone is part of the tip's text. The last tip, B, counts even though no line end
// follows it.
void TestTips::loneLineFeed_staysInsideTip()
{
    writeTips("A\nstill A\r\nB");
    FormTip form(nullptr, tipsPath_);
    QCOMPARE(openAndStep(form, 2), QStringList({"A\nstill A", "B", "A\nstill A"}));
}

// A carriage return ends a line without needing a line feed after it.
void TestTips::carriageReturnsAlone_endLines()
{
    writeTips("A\rB\rC");
    FormTip form(nullptr, tipsPath_);
    QCOMPARE(openAndStep(form, 3), QStringList({"A", "B", "C", "A"}));
}

void TestTips::japaneseTip_isDecodedFromCodePage932()
{
    // "選手ﾜﾝﾎﾟｲﾝﾄ" in code page 932, half-width katakana one byte each.
    writeTips(QByteArray::fromHex("91 49 8e e8 dc dd ce df b2 dd c4 0d 0a 41 0d 0a"));
    FormTip form(nullptr, tipsPath_);
    QCOMPARE(openAndStep(form, 1), QStringList({QStringLiteral("選手ﾜﾝﾎﾟｲﾝﾄ"), "A"}));
}

void TestTips::missingFile_showsMessage_untilReopened()
{
    // The wording is spelled out here, so that a change to MissingFileMessage makes the test fail.
    const QString expected = QStringLiteral("ﾌｧｲﾙ ") + QStringLiteral("TIPOFDAY.TXT")
        + QStringLiteral(" が見つかりませんでした。 ") + QStringLiteral("\r\n") + QStringLiteral("\r\n")
        + QStringLiteral("「メモ帳」を使用して、1 行に 1 つのﾜﾝﾎﾟｲﾝﾄという形式でﾃｷｽﾄ ﾌｧｲﾙを作成し、")
        + QStringLiteral("TIPOFDAY.TXT") + QStringLiteral(" という名前で保存してください。 ")
        + QStringLiteral("その後、そのﾌｧｲﾙをｱﾌﾟﾘｹｰｼｮﾝと同じﾌｫﾙﾀﾞに保存してください。");
    FormTip form(nullptr, tipsPath_);
    QStringList shown;
    const ModalRun run = RunModal(form, [&] { form.ShowModal(); }, [&] {
        shown << tipText(form)->text();
        QTest::mouseClick(button(form, "cmdNextTip"), Qt::LeftButton);
        shown << tipText(form)->text();
        // The file now exists, yet Next still shows the message: the tips are read on opening, not
        // on a click.
        writeTips("A\r\nB\r\n");
        QTest::mouseClick(button(form, "cmdNextTip"), Qt::LeftButton);
        shown << tipText(form)->text();
        form.close();
    });
    QVERIFY(!run.hung);
    QCOMPARE(shown, QStringList({expected, expected, expected}));
    QCOMPARE(FormTip::MissingFileMessage(), expected);
    // The two clicks while `Tips` was empty made `CurrentTip` 1, so the
    // reopened window goes on with the second tip.
    QCOMPARE(FormTipTestAccess::CurrentTip(form), 1);
    // Two tips are loaded and the position goes from 1 to 2, which shows B; the click then wraps
    // to A.
    QCOMPARE(openAndStep(form, 1), QStringList({"B", "A"}));
}

// The counterpart to the test above: an opening that finds no file does not move the position by
// itself, so the next one starts with the first tip.
void TestTips::missingFile_noClicks_reopeningShowsFirstTip()
{
    FormTip form(nullptr, tipsPath_);
    QCOMPARE(openAndStep(form, 0), QStringList({FormTip::MissingFileMessage()}));
    writeTips("A\r\nB\r\n");
    QCOMPARE(openAndStep(form, 0), QStringList({"A"}));
}

void TestTips::invalidCodePage932_showsReadFailure_addsNoTips()
{
    // The bad byte is the fourth in the file, after A, carriage return and line feed. The message
    // counts from one and so names byte 4.
    writeTips("A\r\n\x80\r\n");
    FormTip form(nullptr, tipsPath_);
    const QStringList shown = openAndStep(form, 1);
    QCOMPARE(shown.size(), 2);
    // Next leaves the failure message in place, because there are no tips to step through.
    QCOMPARE(shown[0], shown[1]);
    QVERIFY2(shown[0].startsWith(QStringLiteral("ﾌｧｲﾙ TIPOFDAY.TXT を読み込めませんでした。")), qPrintable(shown[0]));
    QVERIFY(shown[0].contains(QStringLiteral("4 ﾊﾞｲﾄ目")));
    // The good line before the bad byte is dropped as well; a file is taken whole or not at all.
    QVERIFY(FormTipTestAccess::Tips(form).isEmpty());
    QVERIFY(!form.LoadTips(tipsPath_));
}

void TestTips::tooLargeFile_showsReadFailure()
{
    // One byte over 1 MiB, that is 1048577 bytes.
    writeTips(QByteArray(1024 * 1024 + 1, 'A'));
    FormTip form(nullptr, tipsPath_);
    const QStringList shown = openAndStep(form, 0);
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].contains(QStringLiteral("大きすぎます")), qPrintable(shown[0]));
    QVERIFY(FormTipTestAccess::Tips(form).isEmpty());
}

// Apart from a stored zero, whatever is in the setting opens the window, including text that is no
// number.
void TestTips::setting_notZero_opensAndWritesOne_data()
{
    // A separate column is needed because an empty text can be stored too, which is not the same
    // as having no key.
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("stored");
    QTest::newRow("absent") << false << QString();
    QTest::newRow("one") << true << "1";
    QTest::newRow("two") << true << "2";
    QTest::newRow("negative") << true << "-7";
    QTest::newRow("not a number") << true << "abc";
    QTest::newRow("empty text") << true << "";
}

void TestTips::setting_notZero_opensAndWritesOne()
{
    QFETCH(bool, present);
    QFETCH(QString, stored);
    if (present)
        setSetting(stored);
    writeTips("A\r\n");
    FormTip form(nullptr, tipsPath_);
    bool checked = false;
    QString during;
    const ModalRun run = RunModal(form, [&] { form.ShowModal(); }, [&] {
        checked = checkBox(form)->isChecked();
        // Read while the window is still open, which shows that the 1 is written on opening and
        // not on closing.
        during = setting();
        form.close();
    });
    // Had the lambda not run, the values compared below would just be their starting ones.
    QVERIFY(run.acted);
    QVERIFY(checked);
    QCOMPARE(during, QStringLiteral("1"));
    QCOMPARE(tipText(form)->text(), QStringLiteral("A"));
}

// A stored zero stops the opening early: no window, no tips loaded, and the setting stays as it
// was.
void TestTips::settingZero_showsNothing()
{
    setSetting("0");
    writeTips("A\r\n");
    FormTip form(nullptr, tipsPath_);
    // The second lambda is there so that a window opened by mistake gets closed.
    const ModalRun run = RunModal(form, [&] { form.ShowModal(); }, [&] { form.close(); });
    QCOMPARE(run.shows, 0);
    QVERIFY(!run.acted);
    QVERIFY(!run.hung);
    QVERIFY(!form.isVisible());
    QCOMPARE(setting(), QStringLiteral("0"));
    QVERIFY(FormTipTestAccess::Tips(form).isEmpty());
    QVERIFY(!checkBox(form)->isChecked());
}

void TestTips::reopening_uncheckedUntilLoaded_writesSettingAgain()
{
    writeTips("A\r\n");
    FormTip form(nullptr, tipsPath_);
    openAndStep(form, 0);
    // Not zero, so the window opens, and not 1, so the write made by the opening can be seen.
    setSetting("5");
    // Made after the first opening, so it records just the second one.
    QSignalSpy toggled(checkBox(form), &QCheckBox::toggled);
    openAndStep(form, 0);
    // Unchecked quietly, then checked by the opening, which writes.
    QCOMPARE(toggled.size(), 1);
    QCOMPARE(toggled.at(0).at(0).toBool(), true);
    QCOMPARE(setting(), QStringLiteral("1"));
}

void TestTips::unchecking_writesZeroAtOnce_thenNothingOpens()
{
    writeTips("A\r\n");
    FormTip form(nullptr, tipsPath_);
    QString afterUncheck;
    RunModal(form, [&] { form.ShowModal(); }, [&] {
        QCheckBox *box = checkBox(form);
        // A check box reacts to clicks on its indicator and text. The click goes 8 pixels in from
        // the left at half height, onto the indicator, not to the middle of a 217 pixel wide
        // widget.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        // Read before closing, to show that the click itself writes the 0.
        afterUncheck = setting();
        form.close();
    });
    QCOMPARE(afterUncheck, QStringLiteral("0"));
    const ModalRun run = RunModal(form, [&] { form.ShowModal(); }, [&] { form.close(); });
    QCOMPARE(run.shows, 0);
    QCOMPARE(setting(), QStringLiteral("0"));
}

void TestTips::altS_togglesCheckBox()
{
    writeTips("A\r\n");
    FormTip form(nullptr, tipsPath_);
    QList<bool> states;
    QStringList written;
    RunModal(form, [&] { form.ShowModal(); }, [&] {
        QCheckBox *box = checkBox(form);
        // Opening the window checks the box, so the first press has to clear it and the second
        // sets it again.
        for (bool expected : {false, true}) {
            // An access key clicks the way a mouse does, the release
            // coming a moment after the press.
            QTest::keyClick(&form, Qt::Key_S, Qt::AltModifier);
            (void)QTest::qWaitFor([&] { return box->isChecked() == expected; }, 2000);   // checked below
            states << box->isChecked();
            written << setting();
        }
        form.close();
    });
    QCOMPARE(states, QList<bool>({false, true}));
    QCOMPARE(written, QStringList({"0", "1"}));
}

void TestTips::altN_showsNextTip()
{
    writeTips("A\r\nB\r\n");
    FormTip form(nullptr, tipsPath_);
    QStringList shown;
    RunModal(form, [&] { form.ShowModal(); }, [&] {
        // The items are plain C strings; the loop variable turns each into a QString for the
        // comparison. With two tips, the second press wraps back to A.
        for (const QString expected : {"B", "A"}) {
            QTest::keyClick(&form, Qt::Key_N, Qt::AltModifier);
            (void)QTest::qWaitFor([&] { return tipText(form)->text() == expected; }, 2000);   // checked below
            shown << tipText(form)->text();
        }
        form.close();
    });
    QCOMPARE(shown, QStringList({"B", "A"}));
}

void TestTips::enter_closesThroughOk()
{
    writeTips("A\r\n");
    FormTip form(nullptr, tipsPath_);
    QSignalSpy clicked(button(form, "cmdOK"), &QPushButton::clicked);
    const ModalRun run = RunModal(form, [&] { form.ShowModal(); }, [&] {
        QCheckBox *box = checkBox(form);
        // With the focus on the check box, Return gets to cmdOK because that is the default
        // button, not because it has the focus.
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Return);
    });
    QVERIFY(run.acted);
    QVERIFY(!run.hung);
    QCOMPARE(clicked.size(), 1);
    // Still 1, so Return closed the window without switching the focused box.
    QCOMPARE(setting(), QStringLiteral("1"));
}

// Escape goes to whichever widget has the focus, as a real key press would. Closing this way keeps
// the loaded tips and the setting written on opening.
void TestTips::escape_closesWindow()
{
    writeTips("A\r\nB\r\n");
    FormTip form(nullptr, tipsPath_);
    const ModalRun run = RunModal(form, [&] { form.ShowModal(); },
                                  [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); });
    QVERIFY(run.acted);
    QVERIFY(!run.hung);
    QVERIFY(!form.isVisible());
    QCOMPARE(FormTipTestAccess::Tips(form).size(), 2);
    QCOMPARE(setting(), QStringLiteral("1"));
}

// Pins the exact text on disk, so that settings written earlier are still found. In this format
// the spaces in the key are stored as %20.
void TestTips::settingsFile_holdsSectionAndKey()
{
    writeTips("A\r\n");
    FormTip form(nullptr, tipsPath_);
    openAndStep(form, 0);
    QFile file(userSettings().fileName());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    QVERIFY2(content.contains("[Options]\nShow%20Tips%20at%20Startup=1\n"), content.constData());
}

void TestTips::settingNotWritable_showsMessage()
{
    // A folder that cannot be made, because a file stands in its way.
    const QString blocked = dir_->filePath("file");
    QFile file(blocked);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Closed at once; an empty ordinary file is enough to keep a folder of that name from being
    // made.
    file.close();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, blocked + "/settings");
    writeTips("A\r\n");
    ScriptedDialogs dialogs;
    // The form reports through the dialogs object passed to it, and the test reads the messages
    // back from there.
    FormTip form(nullptr, tipsPath_, &dialogs);
    // The failed write does not keep the tip from being shown.
    QCOMPARE(openAndStep(form, 0), QStringList({"A"}));
    QCOMPARE(dialogs.messages().size(), 1);
    QVERIFY2(dialogs.messages().at(0).startsWith(QStringLiteral("設定をﾌｧｲﾙ ")), qPrintable(dialogs.messages().at(0)));
}

void TestTips::settingsFileNotPlain_isTreatedAsAbsentAndSaidOnce_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("why");
    QTest::newRow("a pipe, which would block the read for good") << "fifo" << QStringLiteral("通常のファイルではない");
    // One byte over the limit: 64 times 1024 is 65536.
    QTest::newRow("a file beyond 64 KiB") << "large" << QStringLiteral("大きすぎる（65537 バイト。64 KiB まで）");
    QTest::newRow("a folder") << "folder" << QStringLiteral("通常のファイルではない");
}

void TestTips::settingsFileNotPlain_isTreatedAsAbsentAndSaidOnce()
{
    QFETCH(QString, kind);
    QFETCH(QString, why);
    // The same path that userSettings uses, as initTestCase has checked.
    const QString path = settingsDir_.filePath("korvante.conf");
    if (kind == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == "folder")
        QVERIFY(QDir(settingsDir_.path()).mkdir("korvante.conf"));
    else
        QVERIFY(QFile(path).open(QIODevice::WriteOnly) && QFile(path).resize(65537));
    writeTips("A\r\nB\r\n");
    ScriptedDialogs dialogs;
    FormTip form(nullptr, tipsPath_, &dialogs);
    // Absent counts as 1: the window opens, both times.
    QCOMPARE(openAndStep(form, 0), QStringList({"A"}));
    // B, not A, because the position runs on over the second opening.
    QCOMPARE(openAndStep(form, 0), QStringList({"B"}));
    // Whatever stood at the path has to be there unchanged, since nothing may be saved over it.
    const QFileInfo info(path);
    if (kind == "large")
        QCOMPARE(info.size(), 65537);
    else
        QVERIFY(!info.isFile() && info.exists());
    // Two openings, each meeting the same obstacle, give one message between them.
    QCOMPARE(dialogs.messages().size(), 1);
    const QString message = dialogs.messages().at(0);
    QVERIFY2(message.startsWith(QStringLiteral("設定ファイル %1 は").arg(path)), qPrintable(message));
    QVERIFY2(message.contains(why), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("設定はないものとして扱い、保存もしません")), qPrintable(message));
    // The QFile::remove in init cannot delete a folder, so this one has to go here or it would
    // stand in the way of later tests.
    if (kind == "folder")
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

// QSettings writes the setting but reports a format error, from reading
// the old contents.
void TestTips::garbledSettingsFile_isRewrittenAndSaysSo()
{
    const QString path = userSettings().fileName();
    // The length is given by hand: 13 characters plus the closing zero byte of the literal. None
    // of it forms a section or a key.
    QVERIFY(writeBytes(path, QByteArray("\x01\xff[[[garbage\n", 14)));
    writeTips("A\r\n");
    ScriptedDialogs dialogs;
    FormTip form(nullptr, tipsPath_, &dialogs);
    QCOMPARE(openAndStep(form, 0), QStringList({"A"}));
    // Unlike the blocked folder, this case does save the setting, so the message speaks of lost
    // contents and not of a failed write.
    QCOMPARE(setting(), QStringLiteral("1"));
    QCOMPARE(dialogs.messages(), QStringList({QStringLiteral("設定は保存しましたが、設定ファイル %1 に読めない内容があったため、"
                                                             "ファイルを書き直しました（読めなかった内容は失われました）。").arg(path)}));
    QVERIFY(!fileContents(path).contains("garbage"));
}

// QTEST_MAIN creates a QApplication, without which no widget can be built. The moc file is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestTips)
#include "test_tips.moc"
