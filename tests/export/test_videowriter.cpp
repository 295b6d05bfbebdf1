/*
 * Writes drawn board pictures through VideoWriter and examines the MP4 from outside: ffprobe
 * reports on the stream, ffmpeg decodes single pictures, and topLevelBoxes reads the file's
 * layout. Most tests go through writePlay, which opens the writer at the timeline's rate, writes
 * one picture per index and finishes. initTestCase looks for the tools once, and tests that need a
 * missing one skip themselves. The tests of file size and layout need neither tool.
 */
#include "export/Timeline.h"
#include "export/VideoWriter.h"

#include "BoardPictures.h"
#include "ExternalTools.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

class TestVideoWriter : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void play_isH264Yuv420pWithEveryPicture_data();
    void play_isH264Yuv420pWithEveryPicture();
    void index_comesBeforeThePictures();
    void holdPicture_decodesLikeItsSource_data();
    void holdPicture_decodesLikeItsSource();
    void tenSecondsOfBoard_fitIn300KB();
    void stillPicture_repeated_costsAlmostNothing();
    void keyPictures_comeEveryTenSeconds_data();
    void keyPictures_comeEveryTenSeconds();

private:
    // Empty if the tool was not found, which is what the tests check before they use it.
    QString m_ffprobe;
    QString m_ffmpeg;
};

// Writes the pictures of a timeline, drawn one at a time as an exporter would.
static bool writePlay(const QString &path, QSize size, const Timeline &tl, QString *error)
{
    // An early return destroys the writer unfinished; `error` then holds what the failing call
    // reported.
    VideoWriter w;
    if (!w.open(path, size.width(), size.height(), tl.fps(), error))
        return false;
    // write() gets no index or time, so the order of the calls alone decides where a picture
    // stands in the video.
    for (int i = 0; i < tl.count(); ++i) {
        const Timeline::Moment m = tl.at(i);
        // Frame and fraction make one phase: 3.5 is halfway from frame 3 to frame 4.
        if (!w.write(BoardPictures::picture(size, m.frame + m.t), error))
            return false;
    }
    // The file only counts as written if this succeeds too.
    return w.finish(error);
}

static QJsonObject probe(const QString &ffprobe, const QString &path)
{
    // -count_frames makes ffprobe decode the stream, so nb_read_frames is the number of pictures
    // that really come out, while nb_frames is what the container states.
    const QByteArray out = ExternalTools::run(ffprobe,
        {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
         "stream=codec_name,profile,level,pix_fmt,width,height,nb_frames,nb_read_frames,duration_ts,time_base,r_frame_rate",
         "-of", "json", path});
    // If ffprobe fails, its output doesn't parse and the result is an empty object, whose values
    // then fail the caller's comparisons.
    const QJsonArray streams = QJsonDocument::fromJson(out).object().value("streams").toArray();
    return streams.isEmpty() ? QJsonObject() : streams.first().toObject();
}

// Decodes the picture shown at `seconds` with ffmpeg, as RGB.
static QImage decodeAt(const QString &ffmpeg, const QString &path, double seconds, const QString &png)
{
    QString why;
    // -ss before -i seeks in the input, and ffmpeg decodes on from the key picture before that
    // time. -y lets the second hold replace the PNG of the first.
    if (ExternalTools::run(ffmpeg, {"-v", "error", "-y", "-ss", QString::number(seconds, 'f', 3), "-i", path,
                                    "-frames:v", "1", "-pix_fmt", "rgb24", png}, &why).isNull())
        qWarning() << why;
    // RGB32 is one QRgb per pixel, the layout in which meanDifference reads its scan lines.
    return QImage(png).convertToFormat(QImage::Format_RGB32);
}

// Mean absolute difference per colour channel, on the scale 0 to 255. Both pictures must be 32-bit
// and not empty, and `b` at least as large as `a`, since the loops follow the size of `a` alone.
// If red is off by 3 in every pixel and the rest agrees, the result is 1.
static double meanDifference(const QImage &a, const QImage &b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb *p = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const QRgb *q = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            sum += qAbs(qRed(p[x]) - qRed(q[x])) + qAbs(qGreen(p[x]) - qGreen(q[x])) + qAbs(qBlue(p[x]) - qBlue(q[x]));
    }
    return sum / (3.0 * a.width() * a.height());
}

// The worst channel rather than a mean, so that a single wrong channel isn't averaged away: (250,
// 0, 0) against (255, 0, 4) gives 5.
static int colourError(QRgb got, const QColor &want)
{
    return qMax(qAbs(qRed(got) - want.red()), qMax(qAbs(qGreen(got) - want.green()), qAbs(qBlue(got) - want.blue())));
}

void TestVideoWriter::initTestCase()
{
    m_ffprobe = ExternalTools::find("ffprobe");
    m_ffmpeg = ExternalTools::find("ffmpeg");
}

void TestVideoWriter::play_isH264Yuv420pWithEveryPicture_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("fps");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<double>("seconds");
    QTest::newRow("1080p 30 fps, 1..2, 1 s") << QSize(1920, 1080) << 30 << 1 << 2 << 1.0;
    QTest::newRow("360p 60 fps, 1..4, 0.25 s") << QSize(640, 360) << 60 << 1 << 4 << 0.25;
    // 0.25 s at 30 fps is 7.5 pictures a move; the two moves make 15 and the play 75.
    QTest::newRow("360p 30 fps, 1..3, 0.25 s (fractional)") << QSize(640, 360) << 30 << 1 << 3 << 0.25;
    QTest::newRow("360p 30 fps, still") << QSize(640, 360) << 30 << 9 << 9 << 1.0;
    // H.264 codes blocks of 16x16, and 826 is no multiple of 16, so the stream has to crop to show
    // the right width.
    QTest::newRow("826x464 15 fps, 1..2, 0.5 s") << QSize(826, 464) << 15 << 1 << 2 << 0.5;
}

void TestVideoWriter::play_isH264Yuv420pWithEveryPicture()
{
    if (m_ffprobe.isEmpty())
        QSKIP("ffprobe is not installed (./run.sh --test-setup installs ffmpeg)");
    QFETCH(QSize, size);
    QFETCH(int, fps);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(double, seconds);
    QTemporaryDir dir;
    const QString path = dir.filePath("play.mp4");
    const Timeline tl(first, last, seconds, fps);
    QString error;
    QVERIFY2(writePlay(path, size, tl, &error), qPrintable(error));
    // No temporary file may remain next to the finished one.
    QCOMPARE(ExternalTools::leftovers(dir.path()), QStringList{"play.mp4"});

    const QJsonObject s = probe(m_ffprobe, path);
    QCOMPARE(s.value("codec_name").toString(), QStringLiteral("h264"));
    QCOMPARE(s.value("profile").toString(), QStringLiteral("High"));
    QCOMPARE(s.value("pix_fmt").toString(), QStringLiteral("yuv420p"));
    QCOMPARE(s.value("width").toInt(), size.width());
    QCOMPARE(s.value("height").toInt(), size.height());
    QCOMPARE(s.value("r_frame_rate").toString(), QStringLiteral("%1/1").arg(fps));
    // ffprobe writes these counts as JSON strings, hence the way through toString(); toInt() on
    // the value itself would give 0.
    QCOMPARE(s.value("nb_frames").toString().toInt(), tl.count());
    QCOMPARE(s.value("nb_read_frames").toString().toInt(), tl.count());
    // Exactly count / fps seconds: duration_ts ticks of num/den seconds.
    const QStringList timeBase = s.value("time_base").toString().split('/');
    // Returns on failure, which keeps the access to timeBase[1] below within the list.
    QCOMPARE(timeBase.size(), 2);
    // Multiplied crosswise to stay in whole numbers. With a time base of 1/15360, say, 90 pictures
    // at 30 fps last 46080 ticks: 46080 * 1 * 30 = 90 * 15360.
    QCOMPARE(s.value("duration_ts").toVariant().toLongLong() * timeBase[0].toLongLong() * fps,
             qint64(tl.count()) * timeBase[1].toLongLong());
    // ffprobe gives the level times ten: 40 is level 4.0, 42 is 4.2. Only wide pictures at more
    // than 30 fps may use the higher one.
    QVERIFY2(s.value("level").toInt() <= (fps > 30 && size.width() > 1280 ? 42 : 40),
             qPrintable(QString::number(s.value("level").toInt())));
}

void TestVideoWriter::index_comesBeforeThePictures()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("play.mp4");
    QString error;
    QVERIFY2(writePlay(path, QSize(640, 360), Timeline(1, 2, 1.0, 30), &error), qPrintable(error));
    const QList<ExternalTools::Box> boxes = ExternalTools::topLevelBoxes(path);
    // -1 stands for "not found". A found moov or mdat lies above 0, because ftyp takes up the
    // start of the file.
    qint64 moov = -1, mdat = -1, total = 0;
    for (const auto &b : boxes) {
        if (b.type == "moov")
            moov = b.offset;
        if (b.type == "mdat")
            mdat = b.offset;
        total += b.size;
    }
    // value(0) gives a default box for an empty list, so an unreadable file fails the comparison
    // instead of indexing past the end.
    QCOMPARE(boxes.value(0).type, QByteArray("ftyp"));
    QVERIFY(moov > 0);
    QVERIFY(mdat > 0);
    // With the index in front, a player can start before it has the whole file.
    QVERIFY2(moov < mdat, qPrintable(QStringLiteral("moov at %1, mdat at %2").arg(moov).arg(mdat)));
    QCOMPARE(total, QFileInfo(path).size()); // the boxes cover the whole file
}

void TestVideoWriter::holdPicture_decodesLikeItsSource_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("fps");
    QTest::newRow("1080p 30 fps") << QSize(1920, 1080) << 30;
    QTest::newRow("720p 60 fps") << QSize(1280, 720) << 60;
}

void TestVideoWriter::holdPicture_decodesLikeItsSource()
{
    if (m_ffmpeg.isEmpty())
        QSKIP("ffmpeg is not installed (./run.sh --test-setup installs it)");
    QFETCH(QSize, size);
    QFETCH(int, fps);
    QTemporaryDir dir;
    const QString path = dir.filePath("play.mp4");
    // One second of hold, two of moves, one of hold: the pictures are taken at 0.5 s and 3.5 s.
    const Timeline tl(3, 5, 1.0, fps);
    QString error;
    QVERIFY2(writePlay(path, size, tl, &error), qPrintable(error));

    // Halfway through each hold; the holds show frames 3 and 5 exactly.
    const struct { double at; double phase; } holds[] = {{0.5, 3.0}, {tl.duration() - 0.5, 5.0}};
    for (const auto &hold : holds) {
        const QImage source = BoardPictures::picture(size, hold.phase);
        const QImage decoded = decodeAt(m_ffmpeg, path, hold.at, dir.filePath("hold.png"));
        // Has to come before the pixel access: meanDifference and the colour checks assume that
        // both pictures have the same size.
        QCOMPARE(decoded.size(), size);
        const double mad = meanDifference(source, decoded);
        QVERIFY2(mad < 1.5, qPrintable(QString::number(mad)));
        // Pure colours in the middle of the discs and of the court come back
        // within the rounding of 8-bit YUV.
        const auto check = [&](QPointF design, const QColor &want, int tolerance = 4) {
            const QPoint p = BoardPictures::pixelOf(design, size);
            const QRgb got = decoded.pixel(p);
            // Inside a lambda this returns from the lambda only: the failure is recorded and the
            // remaining colours are still checked.
            QVERIFY2(colourError(got, want) <= tolerance,
                     qPrintable(QStringLiteral("%1 at %2,%3: %4").arg(want.name()).arg(p.x()).arg(p.y())
                                    .arg(QColor(got).name())));
        };
        for (int k = 1; k <= 5; ++k) {
            check(BoardPictures::redAt(k, hold.phase), BoardPictures::Red);
            check(BoardPictures::blackAt(k, hold.phase), BoardPictures::Black);
        }
        // The ball is small: its colour shares chroma blocks with the white
        // around it, and at CRF 26 comes back a shade lighter.
        check(BoardPictures::ballAt(hold.phase), BoardPictures::Ball, 12);
        check({100, 540}, BoardPictures::White);
    }
}

void TestVideoWriter::tenSecondsOfBoard_fitIn300KB()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("play.mp4");
    const Timeline tl(1, 9, 1.0, 30); // 1 s + 8 moves of 1 s + 1 s
    QCOMPARE(tl.duration(), 10.0);
    QString error;
    QVERIFY2(writePlay(path, QSize(1920, 1080), tl, &error), qPrintable(error));
    const qint64 bytes = QFileInfo(path).size();
    qInfo("10 s of 1920x1080 at 30 fps: %lld bytes", bytes);
    // 307200 bytes over 300 pictures allow 1024 bytes a picture on average.
    QVERIFY2(bytes <= 300 * 1024, qPrintable(QString::number(bytes)));
}

void TestVideoWriter::stillPicture_repeated_costsAlmostNothing()
{
    QTemporaryDir dir;
    const QImage still = BoardPictures::picture(QSize(1920, 1080), 1.0);
    qint64 bytes[2] = {};
    // The same picture for 1 s and for 10 s. Subtracting the sizes removes what both files contain
    // and leaves the cost of 270 repeats, about 150 bytes each at the limit.
    const int counts[2] = {30, 300};
    for (int i = 0; i < 2; ++i) {
        const QString path = dir.filePath(QStringLiteral("still%1.mp4").arg(i));
        VideoWriter w;
        QString error;
        QVERIFY2(w.open(path, 1920, 1080, 30, &error), qPrintable(error));
        for (int n = 0; n < counts[i]; ++n)
            QVERIFY2(w.write(still, &error), qPrintable(error));
        QVERIFY2(w.finish(&error), qPrintable(error));
        bytes[i] = QFileInfo(path).size();
    }
    qInfo("still 1920x1080: 1 s %lld bytes, 10 s %lld bytes", bytes[0], bytes[1]);
    // Nine more seconds of the same picture: key pictures and skipped blocks
    // (each of the four slices with its own headers), a tenth of what nine
    // seconds of play cost.
    QVERIFY2(bytes[1] - bytes[0] <= 40 * 1024, qPrintable(QString::number(bytes[1] - bytes[0])));
}

void TestVideoWriter::keyPictures_comeEveryTenSeconds_data()
{
    QTest::addColumn<int>("fps");
    // Two rates show that the distance is kept in seconds: ten seconds are 300 pictures here and
    // 600 in the next row.
    QTest::newRow("30 fps") << 30;
    QTest::newRow("60 fps") << 60;
}

// A player seeks to a key picture: one every ten seconds, not more often
// (a still board between them costs only skipped blocks) nor less.
void TestVideoWriter::keyPictures_comeEveryTenSeconds()
{
    if (m_ffprobe.isEmpty())
        QSKIP("ffprobe is not installed (./run.sh --test-setup installs ffmpeg)");
    QFETCH(int, fps);
    QTemporaryDir dir;
    const QString path = dir.filePath("play.mp4");
    // Long enough for key pictures at 0, 10 and 20 s; the next would fall at 30 s, past the end.
    const Timeline tl(1, 24, 1.0, fps); // 1 s + 23 moves of 1 s + 1 s
    QCOMPARE(tl.duration(), 25.0);
    QString error;
    QVERIFY2(writePlay(path, QSize(192, 108), tl, &error), qPrintable(error));
    // -skip_frame nokey drops everything but key pictures, so each time printed belongs to one.
    const QByteArray out = ExternalTools::run(m_ffprobe, {"-v", "error", "-select_streams", "v:0", "-skip_frame", "nokey",
                                                          "-show_entries", "frame=pts_time", "-of", "csv=p=0", path});
    // Null means that the tool failed, which is not the same as running and printing nothing.
    QVERIFY(!out.isNull());
    QStringList pictures;
    // One line a key picture; the first one's side data adds a field and an empty line.
    for (const QByteArray &line : out.split('\n'))
        if (const QByteArray time = line.split(',').first().trimmed(); !time.isEmpty())
            pictures << QString::number(time.toDouble(), 'f', 3);
    // The times were brought to three decimals above, so how many digits ffprobe prints doesn't
    // matter.
    QCOMPARE(pictures, (QStringList{"0.000", "10.000", "20.000"}));
}

QTEST_MAIN(TestVideoWriter)
#include "test_videowriter.moc"
