/*
 * Checks the Timeline that AnimationTimeline() derives from a play, without writing any file. Each
 * picture is a Moment of a frame and a t, where t is 0 while the frame holds and grows as it
 * glides to the next. The tests count such pictures and divide by the frame rate to get seconds,
 * or pass the moments to PoseAt() and measure how far markers go from one picture to the next.
 * Results are therefore exact only to about one picture, which the tolerances allow for.
 */
#include "ShippedPlays.h"
#include "export/ExportFormat.h"
#include "export/Animation.h"
#include "model/FrameStore.h"
#include "reading/Speed.h"
#include "scene/Moment.h"
#include "reading/PlayLength.h"
#include "reading/PlayReading.h"
#include "scene/PlayView.h"

#include <QDir>
#include <QLineF>
#include <QtTest>

namespace {

// Three frames: red 1 walks a little from frame 1 to 2 and from 2 to 3.
FrameStore walk(const QString &comment)
{
    FrameStore store;
    store.CreateFrames();
    for (int n = 1; n <= 3; ++n) {
        // Each step is 300 twips, under a metre at 340 twips to the metre. That is too short to
        // lengthen the glide, so only the comment can change how long frame 2 is shown.
        store.Frames(n).PutRED_x(1, 2000 + 300 * n);
        store.Frames(n).PutRED_y(1, 3000);
    }
    store.Frames(2).PutComment(comment);
    return store;
}

ExportSettings video(int last, double secondsPerFrame)
{
    // The frame rate and first frame stay at the format's defaults, so tests read them from the
    // timeline or the settings.
    ExportSettings s = ExportFormats::Named(QStringLiteral("Video"))->Defaults();
    s.last = last;
    s.secondsPerFrame = secondsPerFrame;
    return s;
}

// Seconds during which the pictures show `frame`'s comment: its hold and
// its glide to the next.
double shownFor(const Timeline &timeline, int frame)
{
    int pictures = 0;
    for (int i = 0; i < timeline.count(); ++i)
        pictures += timeline.at(i).frame == frame;
    return double(pictures) / timeline.fps();
}

} // namespace

// How long a video or GIF shows each frame, and how fast its players run.
class TestAnimationTiming : public QObject {
    Q_OBJECT
private slots:
    void comment_isShownLongEnoughToRead_data();
    void comment_isShownLongEnoughToRead();
    void shippedPlays_nobodyRunsFasterThanAPlayer_data();
    void shippedPlays_nobodyRunsFasterThanAPlayer();
    void pass_travelsAtAConstantSpeed();
    void longRun_glidesLongerButAtMostTwice_data();
    void longRun_glidesLongerButAtMostTwice();
};

void TestAnimationTiming::comment_isShownLongEnoughToRead_data()
{
    QTest::addColumn<QString>("comment");
    QTest::addColumn<double>("secondsPerFrame");
    QTest::addColumn<double>("shown");
    // 8 characters a second and a second more, never less than the glide.
    QTest::newRow("none: the glide alone") << QString() << 1.0 << 1.0;
    // Treated as no comment at all, though its text is not empty.
    QTest::newRow("a default comment prints nothing") << QStringLiteral("COMMENTS 2") << 1.0 << 1.0;
    // 3 / 8 + 1 = 1.375 s, less than the 2 s glide, so no hold is added.
    QTest::newRow("3 characters fit in a slow glide") << QStringLiteral("パス。") << 2.0 << 2.0;
    // 33 / 8 + 1 = 5.125 s, of which the glide gives 1 s and the hold the other 4.125 s.
    QTest::newRow("33 characters: 5.1 s")
        << QStringLiteral("5が1のディフェンスにスクリーン、1はその右を抜けてドリブルする。") << 1.0 << 5.125;
    // Only the 16 letters count: 16 / 8 + 1 = 3 s.
    QTest::newRow("spaces and line breaks are not read")
        << QStringLiteral("a b c d e f g h\r\ni j k l m n o p") << 1.0 << 3.0;
    QTest::newRow("a slow glide already long enough") << QStringLiteral("1から2へパス。") << 4.0 << 4.0;
    // 8 characters need 2 s; the glide gives 0.25 s and the hold 1.75 s.
    QTest::newRow("a quick glide holds the rest") << QStringLiteral("1から2へパス。") << 0.25 << 2.0;
}

void TestAnimationTiming::comment_isShownLongEnoughToRead()
{
    QFETCH(QString, comment);
    QFETCH(double, secondsPerFrame);
    QFETCH(double, shown);
    const FrameStore store = walk(comment);
    const Timeline timeline = AnimationTimeline(store, video(3, secondsPerFrame));
    // One picture of tolerance, as both hold and glide are made of whole pictures; the tiny extra
    // absorbs floating-point error.
    QVERIFY2(std::abs(shownFor(timeline, 2) - shown) <= 1.0 / timeline.fps() + 1e-9,
             qPrintable(QString::number(shownFor(timeline, 2))));
    // The hold comes first: the frame stands still before it glides.
    int first = 0;
    while (timeline.at(first).frame < 2)
        ++first;
    // The part of the time that the glide doesn't cover. For 4.125 s at 30 fps this is 123.75,
    // rounded to 124 pictures. It is 0 where the glide is long enough, and then the loop checks
    // nothing.
    const int holding = int(std::lround((shown - secondsPerFrame) * timeline.fps()));
    for (int i = first; i < first + holding; ++i)
        QCOMPARE(timeline.at(i), (Timeline::Moment{2, 0.0}));
}

void TestAnimationTiming::shippedPlays_nobodyRunsFasterThanAPlayer_data()
{
    QTest::addColumn<QString>("name");
    const QStringList names = shippedplays::Names();
    // Guards against a list that comes back empty or short, with which the speed test would check
    // little or nothing.
    QVERIFY(names.size() >= 10);
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << name;
}

// From picture to picture of the video at its defaults, measured on the
// poses it draws.
void TestAnimationTiming::shippedPlays_nobodyRunsFasterThanAPlayer()
{
    QFETCH(QString, name);
    const FrameStore store = shippedplays::Read(name);
    const ExportSettings s = video(reading::PlayLength(store), 1.0);
    const Timeline timeline = AnimationTimeline(store, s);
    const reading::PlayReading play(store, s.first, s.last);
    double fastest = 0;
    scene::Pose before = scene::PoseAt(play, timeline.at(0).frame, 0);
    for (int i = 1; i < timeline.count(); ++i) {
        const scene::Pose now = scene::PoseAt(play, timeline.at(i).frame, timeline.at(i).t);
        for (int m = 0; m < reading::PlayerCount; ++m) {
            const double twips = QLineF(scene::MarkerCentre(before, m), scene::MarkerCentre(now, m)).length()
                                 * scene::TwipsPerPixel;
            // Turns the distance covered in one picture into metres a second: 68 twips at 30 fps
            // are 2040 twips a second, or 6 m/s at 340 twips to the metre.
            fastest = std::max(fastest, twips * timeline.fps() / reading::TwipsPerMetre);
        }
        before = now;
    }
    // About: a glide lasts a whole number of pictures.
    QVERIFY2(fastest <= reading::FastestRun * 1.03, qPrintable(QStringLiteral("%1 m/s").arg(fastest)));
    // Were every pose the same, the upper limit would hold without testing anything; someone has
    // to move.
    QVERIFY(fastest > 1);
}

void TestAnimationTiming::pass_travelsAtAConstantSpeed()
{
    // Red 1 passes to red 2 across the key; both stand.
    FrameStore store;
    store.CreateFrames();
    for (int n = 1; n <= 2; ++n) {
        store.Frames(n).PutRED_x(1, 1500);
        store.Frames(n).PutRED_y(1, 3000);
        store.Frames(n).PutRED_x(2, 4500);
        store.Frames(n).PutRED_y(2, 3000);
    }
    // The ball starts 360 twips to the right of red 1 and ends 300 to the left of red 2, so it
    // flies 2340 twips in a straight line at one height.
    store.Frames(1).PutBall_x(1500 + 360);
    store.Frames(1).PutBall_y(3030);
    store.Frames(2).PutBall_x(4500 - 300);
    store.Frames(2).PutBall_y(3030);
    const Timeline timeline = AnimationTimeline(store, video(2, 1.0));
    const reading::PlayReading play(store, 1, 2);
    QList<double> steps;
    for (int i = 1; i < timeline.count(); ++i) {
        // Keeps only steps within the flight. Pairs inside a hold would add steps of length 0, and
        // the step into frame 2 is left out as well.
        if (timeline.at(i).frame != 1 || timeline.at(i - 1).frame != 1 || timeline.at(i).t == 0)
            continue;
        const QPointF a = scene::MarkerCentre(scene::PoseAt(play, 1, timeline.at(i - 1).t), reading::BallMarker);
        const QPointF b = scene::MarkerCentre(scene::PoseAt(play, 1, timeline.at(i).t), reading::BallMarker);
        steps.append(QLineF(a, b).length());
    }
    // Makes sure that most of a one-second glide was measured, and that the list isn't empty when
    // its smallest and largest steps are read below.
    QVERIFY(steps.size() >= 20);
    const auto [slowest, quickest] = std::minmax_element(steps.begin(), steps.end());
    // A player's run speeds up and slows down, but the ball's steps must be equal but for
    // rounding.
    QVERIFY2(*quickest - *slowest < 0.01, qPrintable(QStringLiteral("%1 to %2").arg(*slowest).arg(*quickest)));
}

void TestAnimationTiming::longRun_glidesLongerButAtMostTwice_data()
{
    QTest::addColumn<int>("twips");     // red 1's run, straight across
    // 1360 * 1.5 / 340 is a peak of 6 m/s, below the limit of 8, so the glide keeps its one
    // second.
    QTest::addColumn<double>("glide");  // seconds, at a second a frame
    // A lone run peaks at 1.5 times its length a move: 8 m/s is 1813 twips.
    QTest::newRow("4 m: a second") << 1360 << 1.0;
    // The peak of 3723 twips a second is over the 2720 that 8 m/s allows, so the glide stretches
    // to 3723 / 2720 = 1.37 s.
    QTest::newRow("7.3 m: longer") << 2482 << 2482 * 1.5 / (8 * 340.0);
    // Keeping to 8 m/s would take 4.96 s; the cap of twice the asked time wins.
    QTest::newRow("across the court: twice") << 9000 << 2.0;
}

void TestAnimationTiming::longRun_glidesLongerButAtMostTwice()
{
    QFETCH(int, twips);
    QFETCH(double, glide);
    FrameStore store;
    store.CreateFrames();
    store.Frames(1).PutRED_y(1, 500);
    store.Frames(2).PutRED_y(1, 500 + twips);
    store.Frames(1).PutRED_x(1, 2000);
    store.Frames(2).PutRED_x(1, 2000);
    const Timeline timeline = AnimationTimeline(store, video(2, 1.0));
    int gliding = 0;
    for (int i = 0; i < timeline.count(); ++i)
        gliding += timeline.at(i).t > 0;
    // The glide's first picture has t 0 and looks like a hold, so it isn't counted above and is
    // added here. One second at 30 fps gives 29 pictures with t above 0, plus that one.
    QVERIFY2(std::abs((gliding + 1.0) / timeline.fps() - glide) <= 1.0 / timeline.fps(),
             qPrintable(QString::number(double(gliding + 1) / timeline.fps())));
}

QTEST_MAIN(TestAnimationTiming)
#include "test_animationtiming.moc"
