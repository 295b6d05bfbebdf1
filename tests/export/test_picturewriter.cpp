/*
 * Writes single frames of a small built play to image files and reads them back, so the checks run
 * on what is on disk as well as on the returned message. playStore supplies the play and pictureOf
 * the settings; an empty string from WritePicture or WriteSvg means success, and other text
 * describes the failure. Each test that writes works in its own QTemporaryDir, and the failure
 * tests list that folder afterwards to see that nothing new was left in it. The arrow test
 * compares pairs of pictures that differ in a single setting.
 */
#include "export/PictureWriter.h"

#include "FormatNamed.h"
#include "model/FrameStore.h"
#include "scene/Composition.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

// Returned by value, so a test may alter its own store, as the arrow test does when it makes frame
// 5 equal to frame 4.
FrameStore playStore()
{
    FrameStore store;
    store.CreateFrames();
    ClassFrame &f = store.Frames(4);
    f.PutRED_x(3, 2000);
    f.PutRED_y(3, 3000);
    f.PutBall_x(2150);
    f.PutBall_y(3100);
    f.PutComment(QStringLiteral("３番がドライブ\r\n外へパス"));
    // The play ends with red 3 on at the elbow; frame 6 on is the line-up.
    ClassFrame &next = store.Frames(5);
    // Copies the whole of frame 4 first, so that red 3 and the comment are the differences between
    // the two frames; assigned after the Put calls, the copy would wipe them out.
    next = f;
    next.PutRED_x(3, 2600);
    next.PutRED_y(3, 2200);
    next.PutComment(QStringLiteral("エルボーへ"));
    return store;
}

// Starts from the format's defaults, so a setting not named here keeps the value the Picture
// format gives it. Arrows are on unless the caller says otherwise.
ExportSettings pictureOf(int frame, QSize size, bool captions, bool arrows = true)
{
    ExportSettings settings = FormatNamed("Picture").Defaults();
    settings.frame = frame;
    settings.size = size;
    settings.captions = captions;
    settings.arrows = arrows;
    return settings;
}

} // namespace

// The PNG export: the composed picture, written whole or not at all.
class TestPictureWriter : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void picture_isTheComposedFrame_data();
    void picture_isTheComposedFrame();
    void arrows_drawTheMovesToTheNextFrameOverTheCourtOnly();
    void missingFolder_isNamed_andNothingIsWritten();
    void folderThatIsAFile_isNamed();
    void readOnlyFolder_isNamed_andNothingIsWritten();
    void pathThatIsAFolder_isRefused_andTheFolderKept();
    void frameOutsideThePlay_isRefused();
    void emptySize_isRefused();
    void existingFile_isReplaced();
};

void TestPictureWriter::initTestCase()
{
    // Sends QStandardPaths to its test locations, so that files looked up through it are not the
    // user's own.
    QStandardPaths::setTestModeEnabled(true);
}

void TestPictureWriter::picture_isTheComposedFrame_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("captions");
    QTest::newRow("1920x1080 with captions") << QSize(1920, 1080) << true;
    QTest::newRow("720x1280 with captions") << QSize(720, 1280) << true;
    QTest::newRow("825x690 without captions") << QSize(825, 690) << false;
}

void TestPictureWriter::picture_isTheComposedFrame()
{
    QFETCH(QSize, size);
    QFETCH(bool, captions);
    const FrameStore store = playStore();
    QTemporaryDir dir;
    // A name outside ASCII also checks that the path reaches the disk unharmed.
    const QString path = dir.filePath(QStringLiteral("作戦.png"));
    QCOMPARE(WritePicture(store, pictureOf(4, size, captions, false), path), QString());

    QImage written(path, "PNG");
    QCOMPARE(written.size(), size);
    // QImage compares unequal when the pixel formats differ, whatever the pixels, and a PNG may
    // load in another format than RGB32; hence the conversion before comparing.
    QCOMPARE(written.convertToFormat(QImage::Format_RGB32), PictureOf(store, pictureOf(4, size, captions, false)));
    // Hidden entries are listed too, so a temporary file left beside the picture would fail here.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("作戦.png")});
}

void TestPictureWriter::arrows_drawTheMovesToTheNextFrameOverTheCourtOnly()
{
    // Red 3 runs on from frame 4 to the elbow in frame 5.
    const FrameStore store = playStore();
    QTemporaryDir dir;
    const QSize size(1280, 720);
    QCOMPARE(WritePicture(store, pictureOf(4, size, true), dir.filePath("on.png")), QString());
    QCOMPARE(WritePicture(store, pictureOf(4, size, true, false), dir.filePath("off.png")), QString());
    const QImage on = QImage(dir.filePath("on.png"), "PNG").convertToFormat(QImage::Format_RGB32);
    const QImage off = QImage(dir.filePath("off.png"), "PNG").convertToFormat(QImage::Format_RGB32);
    // The court's rectangle has fractional edges, and toAlignedRect rounds them outward: 10.4 to
    // 95.2 covers pixels 10 to 95. A pixel the court touches only in part still counts as court.
    const QRect court = scene::Composition::ForPlay(store, 4, 4, size, scene::Court::Auto, true, QString())
                            .layout()
                            .view.deviceRect()
                            .toAlignedRect();
    int changed = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            if (on.pixel(x, y) != off.pixel(x, y)) {
                QVERIFY2(court.contains(x, y), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                ++changed;
            }
    // Without a lower limit the loop would pass just as well when no arrow was drawn at all.
    QVERIFY2(changed > 200, qPrintable(QString::number(changed)));
    // The SVG the same way: with --no-arrows it is the picture of a frame
    // that has no move to the next.
    const auto svg = [&](const FrameStore &play, bool arrows) {
        ExportSettings settings = pictureOf(4, size, true, arrows);
        settings.format = &FormatNamed("Svg");
        const QString path = dir.filePath(QStringLiteral("frame.svg"));
        const QString why = WriteSvg(play, settings, path);
        QFile file(path);
        // A failed write gives empty bytes, which the caller has to rule out before comparing two
        // results.
        return why.isEmpty() && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    FrameStore still = playStore();
    still.Frames(5) = still.Frames(4);
    // Two failed writes would compare equal, so this check has to come before the comparison.
    QVERIFY(!svg(store, false).isEmpty());
    QCOMPARE(svg(store, false), svg(still, true));
    QVERIFY(svg(store, true) != svg(store, false));
    // Neither the play's last frame (5; no run back to the line-up in
    // frame 6) nor the store's has a move to draw.
    for (const int last : {5, 255}) {
        QCOMPARE(WritePicture(store, pictureOf(last, size, true), dir.filePath("last.png")), QString());
        QCOMPARE(WritePicture(store, pictureOf(last, size, true, false), dir.filePath("last-off.png")), QString());
        QCOMPARE(QImage(dir.filePath("last.png")), QImage(dir.filePath("last-off.png")));
    }
}

void TestPictureWriter::missingFolder_isNamed_andNothingIsWritten()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("ない"));
    const QString message = WritePicture(playStore(), pictureOf(1, {320, 180}, true), folder + "/a.png");
    QVERIFY2(message.contains(folder) && message.contains(QStringLiteral("ありません")), qPrintable(message));
    // The missing folder must not have been created either.
    QVERIFY(QDir(dir.path()).isEmpty());
}

void TestPictureWriter::folderThatIsAFile_isNamed()
{
    QTemporaryDir dir;
    const QString notAFolder = dir.filePath(QStringLiteral("メモ.txt"));
    QFile file(notAFolder);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString message = WritePicture(playStore(), pictureOf(1, {320, 180}, true), notAFolder + "/a.png");
    QVERIFY2(message.contains(notAFolder), qPrintable(message));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("メモ.txt")});
}

void TestPictureWriter::readOnlyFolder_isNamed_andNothingIsWritten()
{
    // Permission bits do not stop root, so the write would succeed and the test would fail for no
    // reason in the writer.
    if (geteuid() == 0)
        QSKIP("root writes into a read-only folder");
    QTemporaryDir dir;
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    const QString message = WritePicture(playStore(), pictureOf(1, {320, 180}, true), dir.filePath("a.png"));
    // Write permission comes back before the checks, because a failing check returns from the test
    // at once and would leave the folder read-only when QTemporaryDir removes it.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY2(message.contains(QDir::toNativeSeparators(dir.path())), qPrintable(message));
    QVERIFY(QDir(dir.path()).isEmpty());
}

void TestPictureWriter::pathThatIsAFolder_isRefused_andTheFolderKept()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.png"));
    QVERIFY(QDir().mkdir(path));
    const QString message = WritePicture(playStore(), pictureOf(1, {320, 180}, true), path);
    QVERIFY2(message.contains(QDir::toNativeSeparators(dir.path())), qPrintable(message));
    QVERIFY(QFileInfo(path).isDir());
    // Folders have to be in the filter here, since the entry expected to survive is itself a
    // folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("a.png")});
}

void TestPictureWriter::frameOutsideThePlay_isRefused()
{
    QTemporaryDir dir;
    // The store's last frame is 255, so 256 is the first number past the end; the message has to
    // quote it.
    const QString message = WritePicture(playStore(), pictureOf(256, {320, 180}, true), dir.filePath("a.png"));
    QVERIFY2(message.contains(QStringLiteral("256")), qPrintable(message));
    QVERIFY(QDir(dir.path()).isEmpty());
}

void TestPictureWriter::emptySize_isRefused()
{
    QTemporaryDir dir;
    // One side of zero is enough to make a QSize empty, even with a height of 180.
    QVERIFY(!WritePicture(playStore(), pictureOf(1, {0, 180}, true), dir.filePath("a.png")).isEmpty());
    QVERIFY(QDir(dir.path()).isEmpty());
}

void TestPictureWriter::existingFile_isReplaced()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.png");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    QCOMPARE(WritePicture(playStore(), pictureOf(2, {320, 180}, true), path), QString());
    // The old bytes are no PNG, so a size of 320 by 180 can only come from the new picture.
    QCOMPARE(QImage(path, "PNG").size(), QSize(320, 180));
}

QTEST_MAIN(TestPictureWriter)
#include "test_picturewriter.moc"
