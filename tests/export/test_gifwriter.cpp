/*
 * Writes plays of drawn boards with GifWriter and checks their delays, loop, colours and size. A
 * Timeline gives the moment of each picture; frame plus progress makes a single phase, from which
 * pictureFor draws the board, and writePlay sends the pictures through open, write and finish in
 * that order. The files are then read directly and with ImageMagick, whose programs are looked up
 * once in initTestCase. Because the source pictures can be drawn again from the same phase,
 * decoded pictures are compared with their exact originals.
 */
#include "export/GifWriter.h"
#include "export/Timeline.h"

#include "BoardPictures.h"
#include "ExternalTools.h"

#include <QLinearGradient>
#include <QSet>
#include <QtTest>

enum class Kind { Sharp, Antialiased, Busy };
// Lets Kind be stored in a QVariant, which the data column and QFETCH need.
Q_DECLARE_METATYPE(Kind)

class TestGifWriter : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void delayOf_addsUpToExactCentiseconds_data();
    void delayOf_addsUpToExactCentiseconds();
    void play_loopsForeverWithEveryPictureAndItsDelay_data();
    void play_loopsForeverWithEveryPictureAndItsDelay();
    void decodedPictures_keepTheBoardsColoursExactly_data();
    void decodedPictures_keepTheBoardsColoursExactly();
    void tenSecondsAt825Wide_fitIn1MB();

private:
    QString m_identify;
    QString m_convert;
};

static const QSize GifSize(825, 464);

// A board with many colours besides its own: a caption and a strip of
// colour that no 256-colour palette holds.
static QImage busyPicture(QSize size, double phase)
{
    QImage image = BoardPictures::picture(size, phase, QStringLiteral("ピック＆ロール"));
    QPainter p(&image);
    QLinearGradient g(0, 0, size.width(), 0);
    g.setColorAt(0, Qt::cyan);
    g.setColorAt(0.5, Qt::magenta);
    g.setColorAt(1, Qt::yellow);
    p.fillRect(QRect(0, size.height() - 12, size.width(), 12), g);
    return image;
}

static QImage pictureFor(Kind kind, QSize size, double phase)
{
    switch (kind) {
    case Kind::Sharp:
        return BoardPictures::picture(size, phase, {}, true);
    case Kind::Antialiased:
        return BoardPictures::picture(size, phase);
    case Kind::Busy:
        // Leaves the switch for the return below it, so that the function ends in a return
        // whatever the value.
        break;
    }
    return busyPicture(size, phase);
}

// The phase joins frame and progress: frame 1 with t = 0.5 is drawn as 1.5. The first failure ends
// the writing without finish, and the reason is in error.
static bool writePlay(const QString &path, QSize size, const Timeline &tl, Kind kind, QString *error)
{
    GifWriter w;
    if (!w.open(path, size.width(), size.height(), tl.fps(), error))
        return false;
    for (int i = 0; i < tl.count(); ++i) {
        const Timeline::Moment m = tl.at(i);
        if (!w.write(pictureFor(kind, size, m.frame + m.t), error))
            return false;
    }
    return w.finish(error);
}

// The loop count of the NETSCAPE2.0 block, or -1 when there is none.
static int loopCount(const QByteArray &gif)
{
    const int at = gif.indexOf("NETSCAPE2.0");
    // The last byte read is at + 14, so the size must be at least at + 15. Behind the 11-byte name
    // a 3 (the block's length) and a 1 (the loop id) are required before the count is believed.
    if (at < 0 || at + 15 > gif.size() || gif[at + 11] != 3 || gif[at + 12] != 1)
        return -1;
    // The low byte comes first. The casts to quint8 keep a byte above 127 from turning negative
    // and spoiling the result.
    return quint8(gif[at + 13]) | quint8(gif[at + 14]) << 8;
}

void TestGifWriter::initTestCase()
{
    // A tool that is not found leaves its path empty, and the tests that need it skip; the delay
    // and size tests run without either.
    m_identify = ExternalTools::find("identify");
    m_convert = ExternalTools::find("convert");
}

void TestGifWriter::delayOf_addsUpToExactCentiseconds_data()
{
    QTest::addColumn<int>("fps");
    QTest::addColumn<QList<int>>("firstDelays");
    QTest::newRow("10 fps") << 10 << QList<int>{10, 10, 10};
    // At 15 fps a picture lasts 6.67 hundredths, which a GIF cannot store. The ends of the
    // pictures are rounded instead, to 7, 13 and 20, and the delays are the steps between them: 7,
    // 6, 7. The error thus never adds up.
    QTest::newRow("15 fps") << 15 << QList<int>{7, 6, 7, 7, 6, 7};
    QTest::newRow("20 fps") << 20 << QList<int>{5, 5, 5};
    QTest::newRow("30 fps") << 30 << QList<int>{3, 4, 3, 3, 4, 3};
}

void TestGifWriter::delayOf_addsUpToExactCentiseconds()
{
    QFETCH(int, fps);
    QFETCH(QList<int>, firstDelays);
    for (int i = 0; i < firstDelays.size(); ++i)
        QCOMPARE(GifWriter::delayOf(i, fps), firstDelays[i]);
    int total = 0;
    // A minute of pictures, long enough for a rounding error that grows to show itself at one of
    // the whole seconds.
    for (int i = 0; i < 60 * fps; ++i) {
        total += GifWriter::delayOf(i, fps);
        if ((i + 1) % fps == 0)
            QCOMPARE(total, (i + 1) / fps * 100); // every whole second is exact
    }
}

void TestGifWriter::play_loopsForeverWithEveryPictureAndItsDelay_data()
{
    QTest::addColumn<int>("fps");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<double>("seconds");
    QTest::newRow("15 fps, 1..2, 1 s") << 15 << 1 << 2 << 1.0;
    QTest::newRow("15 fps, 1..4, 0.25 s") << 15 << 1 << 4 << 0.25;
    QTest::newRow("10 fps, still") << 10 << 3 << 3 << 1.0;
    QTest::newRow("30 fps, 1..2, 0.5 s") << 30 << 1 << 2 << 0.5;
}

void TestGifWriter::play_loopsForeverWithEveryPictureAndItsDelay()
{
    if (m_identify.isEmpty())
        QSKIP("ImageMagick's identify is not installed (./run.sh --test-setup installs it)");
    QFETCH(int, fps);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(double, seconds);
    QTemporaryDir dir;
    const QString path = dir.filePath("play.gif");
    const Timeline tl(first, last, seconds, fps);
    QString error;
    QVERIFY2(writePlay(path, GifSize, tl, Kind::Antialiased, &error), qPrintable(error));
    QCOMPARE(ExternalTools::leftovers(dir.path()), QStringList{"play.gif"});

    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.startsWith("GIF89a"));
    QCOMPARE(loopCount(bytes), 0); // forever

    // %w and %h are the size of the stored picture, %W and %H that of the whole canvas. The
    // doubled backslash hands \n to identify, which then prints one line for each picture.
    const QByteArray out = ExternalTools::run(m_identify, {"-format", "%T %w %h %W %H\\n", path});
    const QList<QByteArray> lines = out.trimmed().split('\n');
    QCOMPARE(lines.size(), tl.count());
    int total = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].split(' ');
        QCOMPARE(fields.size(), 5);
        QCOMPARE(fields[0].toInt(), GifWriter::delayOf(i, fps));
        QCOMPARE(fields[3].toInt(), GifSize.width()); // the logical screen
        QCOMPARE(fields[4].toInt(), GifSize.height());
        total += fields[0].toInt();
    }
    QCOMPARE(total, qRound(tl.count() * 100.0 / fps));
    // Only the first picture is required to fill the width: a later one may store just the part
    // that changed, and has nothing beneath it to complete it if it came first.
    QCOMPARE(lines[0].split(' ')[1].toInt(), GifSize.width()); // the first picture is whole
}

void TestGifWriter::decodedPictures_keepTheBoardsColoursExactly_data()
{
    QTest::addColumn<Kind>("kind");
    // The greatest mean difference allowed per colour channel, on the scale of 0 to 255.
    QTest::addColumn<double>("maxMeanDifference");
    QTest::newRow("sharp board, a handful of colours") << Kind::Sharp << 0.0;
    QTest::newRow("antialiased board, beyond 256 colours") << Kind::Antialiased << 0.1;
    QTest::newRow("caption and gradient, far beyond 256 colours") << Kind::Busy << 1.0;
}

void TestGifWriter::decodedPictures_keepTheBoardsColoursExactly()
{
    if (m_convert.isEmpty())
        QSKIP("ImageMagick's convert is not installed (./run.sh --test-setup installs it)");
    QFETCH(Kind, kind);
    QFETCH(double, maxMeanDifference);
    QTemporaryDir dir;
    const QString path = dir.filePath("play.gif");
    const Timeline tl(1, 2, 1.0, 15);
    QString error;
    QVERIFY2(writePlay(path, GifSize, tl, kind, &error), qPrintable(error));
    // Every picture composed over the ones before it, as a viewer shows them.
    QString why;
    QVERIFY2(!ExternalTools::run(m_convert, {path, "-coalesce", dir.filePath("p-%d.png")}, &why).isNull(),
             qPrintable(why));

    // 3: in the first hold; 22: halfway through the move; last: the last hold.
    for (int index : {3, 22, tl.count() - 1}) {
        const Timeline::Moment m = tl.at(index);
        // The same sum as in writePlay, so the source is drawn exactly as it was when written. The
        // file numbers of -coalesce start at 0, like the indices of the Timeline.
        const double phase = m.frame + m.t;
        const QImage source = pictureFor(kind, GifSize, phase);
        const QImage decoded = QImage(dir.filePath(QStringLiteral("p-%1.png").arg(index)))
                                   .convertToFormat(QImage::Format_RGB32);
        QCOMPARE(decoded.size(), GifSize);
        // Checks one point, given in the design's coordinates, for its exact colour. QVERIFY2
        // returns from the lambda only, so after a failure the remaining points are still tried,
        // though the test counts as failed.
        const auto exact = [&](QPointF design, const QColor &want) {
            const QPoint p = BoardPictures::pixelOf(design, GifSize);
            QVERIFY2(decoded.pixel(p) == want.rgb(),
                     qPrintable(QStringLiteral("picture %1: %2 at %3,%4 came back %5").arg(index)
                                    .arg(want.name()).arg(p.x()).arg(p.y()).arg(QColor(decoded.pixel(p)).name())));
        };
        for (int k = 1; k <= 5; ++k) {
            exact(BoardPictures::redAt(k, phase), BoardPictures::Red);
            exact(BoardPictures::blackAt(k, phase), BoardPictures::Black);
        }
        exact(BoardPictures::ballAt(phase), BoardPictures::Ball);
        exact({100, 540}, BoardPictures::White);
        exact({960, 1000}, BoardPictures::Line); // on the centre line

        // Beside the exact colours, nothing strays far, and the white court
        // carries no dithering: every pixel white in the source is white.
        int wrong = 0, differing = 0;
        double sum = 0;
        for (int y = 0; y < GifSize.height(); ++y)
            for (int x = 0; x < GifSize.width(); ++x) {
                const QRgb a = source.pixel(x, y), b = decoded.pixel(x, y);
                if (a == BoardPictures::White.rgb() && b != a)
                    ++wrong;
                if (a != b)
                    ++differing;
                sum += qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
            }
        QCOMPARE(wrong, 0);
        // Three channels of 825 × 464 pixels make 1,148,400 values; a limit of 0.1 therefore
        // allows differences of 114,840 in all.
        const double mad = sum / (3.0 * GifSize.width() * GifSize.height());
        QVERIFY2(mad <= maxMeanDifference, qPrintable(QStringLiteral("picture %1: %2").arg(index).arg(mad)));
        if (kind == Kind::Sharp)
            QCOMPARE(differing, 0); // few colours: every pixel exact // a hold is the first picture's colours: all exact
    }
}

void TestGifWriter::tenSecondsAt825Wide_fitIn1MB()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("play.gif");
    // Two holds of a second and eight moves of a second make the ten seconds.
    const Timeline tl(1, 9, 1.0, 15);
    QCOMPARE(tl.duration(), 10.0);
    QString error;
    QVERIFY2(writePlay(path, GifSize, tl, Kind::Antialiased, &error), qPrintable(error));
    const qint64 bytes = QFileInfo(path).size();
    // Printed on success as well, so that growth towards the limit can be seen before the test
    // fails.
    qInfo("10 s at 825x464, 15 fps: %lld bytes", bytes);
    QVERIFY2(bytes <= 1024 * 1024, qPrintable(QString::number(bytes)));
}

// Drawing the captions needs fonts, and Qt wants an application object for those; QTEST_MAIN
// creates it before the tests run.
QTEST_MAIN(TestGifWriter)
#include "test_gifwriter.moc"
