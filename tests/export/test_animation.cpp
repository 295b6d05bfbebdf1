/*
 * Exports short plays into a temporary folder through the writer that each format carries, then
 * checks the files against a Timeline and pictures computed afresh from the same store and
 * settings. Most tests take one path: fill a FrameStore, derive ExportSettings, write, expect an
 * empty message, then decode one still or list the file's properties. The picture tests choose
 * their instant from the Timeline or a known hold, and compare the still with a Composition of the
 * same range and size. A test whose external reader is absent skips before it writes anything.
 */
#include "ExternalTools.h"
#include "FormatNamed.h"
#include "PlayBuilder.h"

#include "export/Animation.h"
#include "export/Timeline.h"
#include "model/FrameStore.h"
#include "reading/PlayReading.h"
#include "scene/Composition.h"
#include "scene/Moment.h"
#include "scene/NotationPainter.h"
#include "scene/PictureMarkers.h"
#include "scene/PictureScene.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

// The video and the GIF of a play, read back by ffprobe, ffmpeg and
// ImageMagick: what they show is what the board shows at each frame.
class TestAnimation : public QObject {
    Q_OBJECT
private slots:
    void video_holdsAndMovesAsAsked_data();
    void video_holdsAndMovesAsAsked();
    void video_atAHold_showsTheFrame();
    void video_firstHold_showsTheTitle();
    void video_midwayThroughAMove_showsTheWayAheadFaintly_data();
    void video_midwayThroughAMove_showsTheWayAheadFaintly();
    void gif_loopsWithItsDelays();
    void cancel_leavesNothing_data();
    void cancel_leavesNothing();
    void missingFolder_isSaidAndLeavesNothing();
};

using namespace ExternalTools;

namespace {

// Frame 2 moves red 1 and the ball, frame 3 moves black 4 and says so.
FrameStore threeFrames()
{
    FrameStore store;
    store.CreateFrames();
    ClassFrame &two = store.Frames(2);
    two.PutRED_x(1, 1500);
    two.PutBall_y(2000);
    two.PutBLK_rot(2, 3);
    ClassFrame &three = store.Frames(3);
    // Copied after frame 2 is filled, so red 1, the ball and black 2's turn carry over and the
    // second move differs only in black 4 and the comment. Copied earlier, frame 3 would lack
    // those changes and more would move.
    three = two;
    three.PutBLK_x(4, 800);
    three.PutComment(QStringLiteral("ｺｰﾅｰへ"));
    return store;
}

// Starts from the format's defaults, so what is not set here, such as arrows and title, stays as
// the format has it. The range fits threeFrames(); a test with a longer play must raise `last`
// itself.
ExportSettings settings(const QString &format, QSize size, int fps, double seconds)
{
    ExportSettings s = FormatNamed(format).Defaults();
    s.first = 1;
    s.last = 3;
    s.size = size;
    s.fps = fps;
    s.secondsPerFrame = seconds;
    return s;
}

// Through the format's own writer (WriteVideo or WriteGif).
QString writeAnimation(const FrameStore &store, const ExportSettings &s, const QString &path,
                       const ExportProgress &progress = {})
{
    // An empty result means that the file was written or that `progress` stopped the export; a
    // failure returns a message.
    return s.format->write(store, s, path, progress);
}

QByteArray probe(const QString &path, const QString &entries)
{
    // -count_frames makes ffprobe decode the stream, so nb_read_frames is the number of pictures
    // really there, not a figure from the header. Each entry comes out as a bare key=value line,
    // which callers search for as text. A failed run gives an empty result, so those searches fail
    // too.
    return run(find("ffprobe"), {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries", entries,
                                 "-of", "default=noprint_wrappers=1", path});
}

} // namespace

void TestAnimation::video_holdsAndMovesAsAsked_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("fps");
    QTest::addColumn<double>("seconds");
    QTest::newRow("720p, 30 fps, a second a frame") << QSize(1280, 720) << 30 << 1.0;
    QTest::newRow("square, 60 fps, quarter seconds") << QSize(1080, 1080) << 60 << 0.25;
}

void TestAnimation::video_holdsAndMovesAsAsked()
{
    QFETCH(QSize, size);
    QFETCH(int, fps);
    QFETCH(double, seconds);
    if (find("ffprobe").isEmpty())
        QSKIP("ffprobe is not installed (./run.sh --test-setup installs it)");
    QTemporaryDir dir;
    const QString path = dir.filePath("play.mp4");
    const ExportSettings s = settings("Video", size, fps, seconds);
    QCOMPARE(writeAnimation(threeFrames(), s, path), QString());
    // threeFrames() builds an equal play at each call, so this is the timeline the writer should
    // have followed.
    const Timeline timeline = AnimationTimeline(threeFrames(), s);
    const QString info = QString::fromUtf8(probe(path, "stream=codec_name,pix_fmt,width,height,nb_read_frames"));
    QVERIFY2(info.contains("codec_name=h264"), qPrintable(info));
    QVERIFY(info.contains("pix_fmt=yuv420p"));
    QVERIFY(info.contains(QStringLiteral("width=%1").arg(size.width())));
    QVERIFY(info.contains(QStringLiteral("height=%1").arg(size.height())));
    QVERIFY2(info.contains(QStringLiteral("nb_read_frames=%1").arg(timeline.count())), qPrintable(info));
    // Asked of the container, apart from the picture count: wrong time stamps could give the right
    // number of pictures and still play for the wrong time.
    const double duration = QString::fromUtf8(run(find("ffprobe"), {"-v", "error", "-show_entries", "format=duration",
                                                                    "-of", "csv=p=0", path}))
                                .trimmed()
                                .toDouble();
    // 0.05 s is one and a half pictures at 30 fps and three at 60. Unreadable output turns into 0
    // and fails here.
    QVERIFY2(std::abs(duration - timeline.duration()) < 0.05, qPrintable(QString::number(duration)));
    // Also fails on a temporary file left beside the video, hidden or not.
    QCOMPARE(leftovers(dir.path()), QStringList{"play.mp4"});
}

// Decoded a little into the last hold, the video is the board at frame 3.
void TestAnimation::video_atAHold_showsTheFrame()
{
    if (find("ffmpeg").isEmpty())
        QSKIP("ffmpeg is not installed (./run.sh --test-setup installs it)");
    QTemporaryDir dir;
    const QString path = dir.filePath("play.mp4");
    const FrameStore store = threeFrames();
    const ExportSettings s = settings("Video", {1280, 720}, 30, 0.5);
    QCOMPARE(writeAnimation(store, s, path), QString());
    const QString still = dir.filePath("still.png");
    const QString last = QString::number(AnimationTimeline(store, s).duration() - 0.5);
    // run() returns a null array on failure but an empty one when a program succeeds silently, as
    // ffmpeg does here, so the check must be isNull() and not isEmpty().
    QVERIFY(!run(find("ffmpeg"), {"-v", "error", "-ss", last, "-i", path, "-frames:v", "1", still}).isNull());
    const QImage decoded(still);
    const scene::Composition composition =
        scene::Composition::ForPlay(store, 1, 3, {1280, 720}, scene::Court::Auto, true, QString());
    const reading::PlayReading reading(store, 1, 3);
    const QImage expected = composition.image(scene::FrameAt(reading, store, 3, 0, true));
    QCOMPARE(decoded.size(), expected.size());
    // The limit leaves room for lossy compression. Averaged over 921,600 pixels, one misplaced
    // marker hardly counts, hence the look at a single spot below.
    QVERIFY2(meanDifference(decoded, expected) < 2, qPrintable(QString::number(meanDifference(decoded, expected))));
    // Black 4 stands where frame 3 puts it, not where frame 2 did: the
    // defender's ring (or disc) beside the number.
    const scene::PlacedMarker black4 =
        scene::PlaceMarker(composition.layout().view, scene::PoseOf(store.Frames(3)), 8);
    QVERIFY(!black4.away);
    const double r = scene::PlayerRadius * composition.layout().view.scale;
    // Goes left from the centre to the middle of the ring's width, clear of the number. If the
    // ring took 0.2 of the radius, the point would lie 0.9 r out.
    const QRgb there = decoded.pixel((black4.centre + QPointF(-(1 - scene::DefenderRing / 2) * r, 0)).toPoint());
    QVERIFY2(qRed(there) < 60 && qGreen(there) < 60 && qBlue(there) < 60, qPrintable(QString::number(there, 16)));
}

void TestAnimation::video_midwayThroughAMove_showsTheWayAheadFaintly_data()
{
    QTest::addColumn<bool>("arrows");
    QTest::newRow("with the way ahead") << true;
    QTest::newRow("--no-arrows") << false;
}

void TestAnimation::video_midwayThroughAMove_showsTheWayAheadFaintly()
{
    QFETCH(bool, arrows);
    if (find("ffmpeg").isEmpty())
        QSKIP("ffmpeg is not installed (./run.sh --test-setup installs it)");
    FrameStore store;
    store.CreateFrames();
    const QList<ClassFrame> frames = playbuilder::showcase();
    // The list counts from 0, the store from 1.
    for (int i = 0; i < frames.size(); ++i)
        store.Frames(i + 1) = frames[i];
    QTemporaryDir dir;
    const QString path = dir.filePath("play.mp4");
    ExportSettings s = settings("Video", {1280, 720}, 30, 1.0);
    s.last = frames.size();
    s.arrows = arrows;
    QCOMPARE(writeAnimation(store, s, path), QString());
    // Halfway from frame 3 to frame 4, red 1 dribbling past red 4's screen.
    const Timeline timeline = AnimationTimeline(store, s);
    int midway = 0;
    // Pictures of frame 3's hold have t 0 and are passed over as well. The picture found may lie a
    // little past halfway, so its own t is read back and used for the expected pictures. The loop
    // relies on the play going on after frame 3.
    while (timeline.at(midway).frame < 3 || timeline.at(midway).t < 0.5)
        ++midway;
    const double t = timeline.at(midway).t;
    const QString still = dir.filePath("still.png");
    // Half a picture is added to aim between two start times, where rounding of the printed
    // seconds does no harm. Picture 100 at 30 fps gives 3.35 s, between 3.333 and 3.367.
    QVERIFY(!run(find("ffmpeg"), {"-v", "error", "-ss", QString::number((midway + 0.5) / s.fps), "-i", path,
                                  "-frames:v", "1", still})
                 .isNull());
    const QImage decoded(still);
    const reading::PlayReading reading(store, 1, s.last);
    const scene::Composition composition =
        scene::Composition::ForPlay(store, 1, s.last, {1280, 720}, scene::Court::Auto, true, QString());
    const QImage plain = composition.image(scene::FrameAt(reading, store, 3, t, false));
    const QImage ahead = composition.image(scene::FrameAt(reading, store, 3, t, true));
    // If the two were alike, the comparisons below could not tell which of them the video shows.
    QVERIFY(plain != ahead);
    const double toPlain = meanDifference(decoded, plain);
    const double toAhead = meanDifference(decoded, ahead);
    QVERIFY2((arrows ? toAhead : toPlain) < 2, qPrintable(QStringLiteral("%1 %2").arg(toPlain).arg(toAhead)));
    // The faint way ahead covers few pixels, so both differences may be under 2; which one is
    // smaller decides.
    QVERIFY2(arrows ? toAhead < toPlain : toPlain < toAhead, qPrintable(QStringLiteral("%1 %2").arg(toPlain).arg(toAhead)));
}

// Half a second in, the first hold: the composition with the play's title,
// not the one without.
void TestAnimation::video_firstHold_showsTheTitle()
{
    if (find("ffmpeg").isEmpty())
        QSKIP("ffmpeg is not installed (./run.sh --test-setup installs it)");
    QTemporaryDir dir;
    const QString path = dir.filePath("play.mp4");
    const FrameStore store = threeFrames();
    ExportSettings s = settings("Video", {1280, 720}, 30, 0.5);
    // The expected pictures are drawn from frame 1 alone, without a way ahead, so that the title
    // is the only difference under test.
    s.arrows = false;
    s.title = QStringLiteral("ギブアンドゴー");
    QCOMPARE(writeAnimation(store, s, path), QString());
    const QString still = dir.filePath("first.png");
    QVERIFY(!run(find("ffmpeg"), {"-v", "error", "-ss", "0.5", "-i", path, "-frames:v", "1", still}).isNull());
    const QImage decoded(still);
    // The title goes to ForPlay() and not to image(), so each title needs a composition of its
    // own.
    const auto picture = [&](const QString &title) {
        return scene::Composition::ForPlay(store, 1, 3, {1280, 720}, scene::Court::Auto, true, title)
            .image(scene::FrameOf(store, 1));
    };
    const double titled = meanDifference(decoded, picture(s.title));
    const double untitled = meanDifference(decoded, picture(QString()));
    QVERIFY2(titled < 2 && titled < untitled, qPrintable(QStringLiteral("%1 %2").arg(titled).arg(untitled)));
}

void TestAnimation::gif_loopsWithItsDelays()
{
    if (find("identify").isEmpty())
        QSKIP("ImageMagick is not installed (./run.sh --test-setup installs it)");
    QTemporaryDir dir;
    const QString path = dir.filePath("play.gif");
    const ExportSettings s = settings("Gif", {825, 690}, 15, 1.0);
    QCOMPARE(writeAnimation(threeFrames(), s, path), QString());
    // identify prints the delay of each picture in hundredths of a second. The space in the format
    // keeps the numbers apart, and the empty part after the last one is dropped.
    const QStringList delays = QString::fromUtf8(run(find("identify"), {"-format", "%T ", path})).split(u' ', Qt::SkipEmptyParts);
    const Timeline timeline = AnimationTimeline(threeFrames(), s);
    // Equal pictures within a hold must stay separate, or the count falls short.
    QCOMPARE(delays.size(), timeline.count());
    // At 15 fps a picture lasts 6.67 hundredths, which a GIF can't store, so only the sum is
    // checked: delays of 7, 7 and 6 make the 20 that three pictures need.
    int total = 0;
    for (const QString &d : delays)
        total += d.toInt();
    // The holds and the moves, to within the GIF's hundredths.
    QVERIFY2(std::abs(total - timeline.duration() * 100) <= 1, qPrintable(QString::number(total)));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("GIF89a"));
    const qsizetype loop = bytes.indexOf("NETSCAPE2.0");
    QVERIFY(loop > 0);
    // After the 11 characters of the name come the block length 3, a 1, the loop count 0 in two
    // bytes and the closing 0. The explicit length 5 is needed because the literal would otherwise
    // end at its first zero byte.
    QCOMPARE(bytes.mid(loop + 11, 5), QByteArray("\x03\x01\x00\x00\x00", 5));   // loop for ever
}

void TestAnimation::cancel_leavesNothing_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("video") << "Video";
    QTest::newRow("GIF") << "Gif";
}

void TestAnimation::cancel_leavesNothing()
{
    QFETCH(QString, format);
    QTemporaryDir dir;
    const ExportSettings s = settings(format, {640, 360}, 15 * (format == "Gif" ? 1 : 2), 1.0);
    const QString path = dir.filePath("play" + s.format->extension);
    int calls = 0;
    const QString why = writeAnimation(threeFrames(), s, path, [&](int done, int total) {
        ++calls;
        // Returning false stops the export, here once half the pictures are done.
        return done < total / 2;
    });
    // A cancel is no error, so there is no message. More than one call shows that the export was
    // under way when it was stopped.
    QCOMPARE(why, QString());
    QVERIFY(calls > 1);
    QCOMPARE(leftovers(dir.path()), QStringList());
}

void TestAnimation::missingFolder_isSaidAndLeavesNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("no/such/folder/play.mp4");
    const QString why = writeAnimation(threeFrames(), settings("Video", {640, 360}, 30, 1.0), path);
    // The message must name the folder that is missing, so that the user can tell which path was
    // wrong.
    QVERIFY2(why.contains(dir.filePath("no/such/folder")), qPrintable(why));
    QCOMPARE(leftovers(dir.path()), QStringList());
}

// The tests draw pictures with text, which needs the application object that this main creates.
QTEST_MAIN(TestAnimation)
#include "test_animation.moc"
