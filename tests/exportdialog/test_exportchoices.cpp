/*
 * Checks the functions that decide what an export starts with: its settings, title, folder, file
 * name and copy of the play, all called directly without a window. Most tests are tables, a
 * `_data` function giving the rows and its partner checking one row at a time. They share one
 * settings store and one temporary home: `initTestCase` redirects the home before anything looks
 * up a path, and `init` empties the store so that no row sees what another one stored.
 */
#include "FormatNamed.h"
#include "exportdialog/ExportChoices.h"
#include "exportdialog/ExportTarget.h"
#include "model/FrameStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>


// The plain pieces behind the export menu: the remembered choices, the
// file name, the starting folder and the copy of the play.
class TestExportChoices : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void nothingStored_givesTheFormatsDefaults_data();
    void nothingStored_givesTheFormatsDefaults();
    void rememberThenRead_givesTheSameChoices();
    void badStoredValue_fallsBackToTheDefault_data();
    void badStoredValue_fallsBackToTheDefault();
    void withExtension_addsItOnlyWhenMissing_data();
    void withExtension_addsItOnlyWhenMissing();
    void exportFolder_isThePlaysFolderOrTheDocuments();
    void copyOfPlay_holdsEveryFrameAndChangesApart();
    void suggestedFileName_isTheTitleMadeSafe_data();
    void suggestedFileName_isTheTitleMadeSafe();

private:
    // Has to outlive all the tests, since HOME points into it; it is deleted with the test object.
    QTemporaryDir home_;
};

static QSettings userSettings()
{
    // Has to open the same store as the code under test. If the two differed, the rows with bad
    // values would pass without their value ever being read; the check of "Export/Gif/Size" below
    // shows that they agree.
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QCoreApplication::applicationName());
}

// A home of its own, so the documents folder made here is a throwaway one.
void TestExportChoices::initTestCase()
{
    QVERIFY(home_.isValid());
    qputenv("HOME", QFile::encodeName(home_.path()));
    // This variable takes precedence over HOME, so if set it would lead the settings out of the
    // temporary home.
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DOCUMENTS_DIR");
    QStandardPaths::setTestModeEnabled(true);
}

void TestExportChoices::init()
{
    // Qt calls `init` before each data row too, not just once per test function.
    userSettings().clear();
}

void TestExportChoices::nothingStored_givesTheFormatsDefaults_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("fps");
    QTest::newRow("video") << QStringLiteral("Video") << QSize(1920, 1080) << 30;
    QTest::newRow("gif") << QStringLiteral("Gif") << QSize(825, 690) << 15;
    QTest::newRow("picture") << QStringLiteral("Picture") << QSize(1920, 1080) << 30;
}

void TestExportChoices::nothingStored_givesTheFormatsDefaults()
{
    QFETCH(QString, format);
    QFETCH(QSize, size);
    QFETCH(int, fps);
    // The store is empty here, so what comes back is the format's own defaults; one second per
    // frame and captions on are expected of all three.
    const ExportSettings s = RememberedSettings(FormatNamed(format));
    QCOMPARE(s.format->key, format);
    QCOMPARE(s.size, size);
    QCOMPARE(s.fps, fps);
    QCOMPARE(s.secondsPerFrame, 1.0);
    QVERIFY(s.captions);
}

void TestExportChoices::rememberThenRead_givesTheSameChoices()
{
    ExportSettings s = FormatNamed("Gif").Defaults();
    // All four values differ from the GIF defaults (825x690, 15, 1.0, captions on), so a read that
    // ignored the store would fail.
    s.size = {1280, 1070};
    s.fps = 20;
    s.secondsPerFrame = 2.75;
    s.captions = false;
    RememberSettings(s);
    const ExportSettings read = RememberedSettings(FormatNamed("Gif"));
    QCOMPARE(read.size, s.size);
    QCOMPARE(read.fps, 20);
    QCOMPARE(read.secondsPerFrame, 2.75);
    QVERIFY(!read.captions);
    // Pins the stored form, key and text alike: another spelling would lose the choices users
    // already have.
    QCOMPARE(userSettings().value("Export/Gif/Size").toString(), QStringLiteral("1280x1070"));
    // Another format keeps its own.
    QCOMPARE(RememberedSettings(FormatNamed("Video")).size, QSize(1920, 1080));
}

void TestExportChoices::badStoredValue_fallsBackToTheDefault_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    // 825x690 is a real size, but the GIF's: a stored value has to be one that this format offers.
    QTest::newRow("size not offered") << "Export/Video/Size" << QVariant("825x690");
    QTest::newRow("size garbage") << "Export/Video/Size" << QVariant("banana");
    // 99999999 still fits an int, so it parses well and has to be refused by the list of sizes
    // instead.
    QTest::newRow("size huge") << "Export/Video/Size" << QVariant("99999999x1080");
    QTest::newRow("size as a list") << "Export/Video/Size" << QVariant(QStringList{"1280", "720"});
    QTest::newRow("fps not offered") << "Export/Video/Fps" << QVariant("15");
    QTest::newRow("fps text") << "Export/Video/Fps" << QVariant("sixty");
    QTest::newRow("seconds too short") << "Export/Video/SecondsPerFrame" << QVariant("0.1");
    QTest::newRow("seconds too long") << "Export/Video/SecondsPerFrame" << QVariant("11");
    // Within the allowed range, unlike 0.1 and 11, but between two steps.
    QTest::newRow("seconds off the steps") << "Export/Video/SecondsPerFrame" << QVariant("1.3");
    // "nan" can parse as a number, and NaN compares false with every bound, so a check for too
    // small or too large alone would let it through.
    QTest::newRow("seconds not a number") << "Export/Video/SecondsPerFrame" << QVariant("nan");
    QTest::newRow("captions neither 0 nor 1") << "Export/Video/Captions" << QVariant("maybe");
}

void TestExportChoices::badStoredValue_fallsBackToTheDefault()
{
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    // Just one key is stored, yet all four settings are compared: a bad value must not disturb the
    // others.
    userSettings().setValue(key, value);
    const ExportSettings s = RememberedSettings(FormatNamed("Video"));
    QCOMPARE(s.size, QSize(1920, 1080));
    QCOMPARE(s.fps, 30);
    QCOMPARE(s.secondsPerFrame, 1.0);
    QVERIFY(s.captions);
}

void TestExportChoices::withExtension_addsItOnlyWhenMissing_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("path");
    QTest::newRow("no extension") << QStringLiteral("Video") << "/tmp/play" << "/tmp/play.mp4";
    QTest::newRow("its own") << QStringLiteral("Video") << "/tmp/play.mp4" << "/tmp/play.mp4";
    // The comparison ignores case, and the coach's own spelling is kept.
    QTest::newRow("its own in capitals") << QStringLiteral("Gif") << "/tmp/play.GIF" << "/tmp/play.GIF";
    // An extension of another format is treated as part of the name: ".png" is added after it, not
    // put in its place.
    QTest::newRow("another format's") << QStringLiteral("Picture") << "/tmp/play.gif" << "/tmp/play.gif.png";
    // Only the last part of the path counts, so ".pdf" in the folder's name does not stand for the
    // file's extension.
    QTest::newRow("a dot in the folder") << QStringLiteral("Storyboard") << "/tmp/a.pdf/sheet" << "/tmp/a.pdf/sheet.pdf";
    QTest::newRow("Japanese name") << QStringLiteral("Storyboard") << "/tmp/速攻" << "/tmp/速攻.pdf";
}

void TestExportChoices::withExtension_addsItOnlyWhenMissing()
{
    QFETCH(QString, format);
    QFETCH(QString, chosen);
    QFETCH(QString, path);
    QCOMPARE(WithExtension(chosen, FormatNamed(format)), path);
}

void TestExportChoices::exportFolder_isThePlaysFolderOrTheDocuments()
{
    QTemporaryDir dir;
    FrameStore store;
    store.CreateFrames();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Guards the next step: `QVERIFY` leaves the test when the path lies outside the temporary
    // home, before the recursive delete is reached.
    QVERIFY(documents.startsWith(home_.path()));
    QDir(documents).removeRecursively();
    QCOMPARE(ExportFolder(store), documents);
    QVERIFY(QFileInfo(documents).isDir());   // made when missing
    QCOMPARE(ExportTitle(store), QStringLiteral("作戦"));

    // play.txt is never created: the folder has to exist, not the file.
    store.DataFileName = dir.filePath("play.txt");
    QCOMPARE(ExportFolder(store), dir.path());
    QCOMPARE(ExportTitle(store), QStringLiteral("play"));

    store.DataFileName = dir.filePath("gone/play.txt");   // its folder was removed since
    QCOMPARE(ExportFolder(store), documents);
}

void TestExportChoices::copyOfPlay_holdsEveryFrameAndChangesApart()
{
    FrameStore store;
    store.CreateFrames();
    // Frames 0, 7 and 255 take in both ends, so a copy that stops one short is noticed.
    store.Frames(0).PutRED_name(2, "Ken");
    store.Frames(7).PutBLK_x(3, 1234);
    store.Frames(255).PutComment("last");
    store.CurrentFrame = 7;
    store.DataFileName = "/tmp/x.txt";
    const std::unique_ptr<FrameStore> copy = CopyOfPlay(store);
    // `LastFrame` is itself a valid index, hence `<=`.
    for (int i = 0; i <= FrameStore::LastFrame; ++i)
        QVERIFY2(copy->Frames(i) == store.Frames(i), qPrintable(QString::number(i)));
    QCOMPARE(copy->CurrentFrame, 7);
    QCOMPARE(copy->DataFileName, store.DataFileName);
    // Changes the original after the copy was made. The copy still has 1234, so the two share no
    // frame data.
    store.Frames(7).PutBLK_x(3, 1);
    QCOMPARE(copy->Frames(7).GetBLK_x(3), 1234.0f);
}

void TestExportChoices::suggestedFileName_isTheTitleMadeSafe_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("name");
    QTest::newRow("a play's own title") << "giveandgo" << QStringLiteral("Video") << "giveandgo.mp4";
    QTest::newRow("Japanese, the storyboard") << "速攻 A" << QStringLiteral("Storyboard") << "速攻 A.pdf";
    QTest::newRow("a slash is no folder") << "2/3 ゾーン" << QStringLiteral("Picture") << "2_3 ゾーン.png";
    // Each refused character becomes one underscore, so the neighbours ? and " give two in a row.
    QTest::newRow("what Windows refuses") << "a:b*c?\"d<e>f|g\\h" << QStringLiteral("Gif") << "a_b_c__d_e_f_g_h.gif";
    QTest::newRow("no title") << "" << QStringLiteral("Svg") << "作戦.svg";
    // The two dots are kept but "作戦" goes in front, so the name does not begin with a dot: "作戦" +
    // ".." + ".svg".
    QTest::newRow("no hidden file") << ".." << QStringLiteral("Svg") << "作戦...svg";
}

void TestExportChoices::suggestedFileName_isTheTitleMadeSafe()
{
    QFETCH(QString, title);
    QFETCH(QString, format);
    QFETCH(QString, name);
    ExportSettings settings = FormatNamed(format).Defaults();
    settings.title = title;
    QCOMPARE(SuggestedFileName(settings), name);
}

// Creates a `QCoreApplication` only, so these tests need no display; `userSettings` takes the
// application name from it.
QTEST_GUILESS_MAIN(TestExportChoices)
#include "test_exportchoices.moc"
