/*
 * Records presentations against a private sound server, draws narrated videos from the recordings
 * and reads them back with ffprobe and ffmpeg. `main` starts the server before the tests, since
 * its `Start` sets the environment through which the recorder finds it. The first recording test
 * notes when it switched the tone, stepped, drew and blanked the screen, then looks for each
 * moment in the finished video. Its recording and video stay in members that the redraw and dialog
 * tests use, so the order of the slots matters. The remaining tests cover failures, the time limit
 * and the board's own way of starting and quitting a recording.
 */
#include "PresentFixture.h"
#include "ExportBoard.h"
#include "ExternalTools.h"
#include "SoundServer.h"

#include "app/CommandLine.h"
#include "narration/NarratedVideo.h"
#include "narration/RecordedPresenting.h"
#include "narration/Recorder.h"
#include "narration/Recording.h"
#include "present/Presentation.h"
#include "scene/Composition.h"
#include "reading/PlayReading.h"

#include <QApplication>
#include <QPainter>
#include <QTextStream>

#include <cmath>
#include <csignal>
#include <sys/resource.h>

// Recording a presentation with a real sound server, and the narrated
// video drawn from it, read back with ffprobe and ffmpeg.
class TestNarration : public QObject {
    Q_OBJECT
public:
    // The server is only referenced; `main` owns it and declares it before this object, so it
    // lives longer.
    explicit TestNarration(SoundServer &server, QString runtime) : server_(server), runtime_(std::move(runtime)) {}

private slots:
    void initTestCase();
    // Qt Test runs slots in the order they are declared. This one has to come before the redraw
    // and dialog tests, which skip themselves while `video_` is empty.
    void recording_toneAndStepsComeBackInTime();
    void keptRecording_drawnAgainIsTheSame();
    void reading_data();
    void reading();
    void dialog_data();
    void dialog();
    void noMicrophone_recordsSilentlyAndSaysSo();
    void folderThatCannotBeMade_isSaidWithWhy();
    void fullDisk_stopsAndKeepsWhatWasWritten();
    void limit_isSaidBeforeAndStops();
    void menu_recordsAndQuittingAsks();
    void quitting_yesKeepsTheRecordingAndOffersNothing();
    // Stays last: it stops the shared server and nothing starts it again, so a later test would
    // have no microphone.
    void soundServerStops_keepsWhatItHad();

private:
    SoundServer &server_;
    QString runtime_;
    // Removed with its contents when the test object goes, and with it the recordings and videos
    // made in it.
    QTemporaryDir folder_;
    QString recording_;   // the first test's, drawn again by the second
    QString video_;
    // Moments in seconds on the recorder's clock, filled while the first test records and compared
    // afterwards with what the video shows and plays.
    struct Heard {
        double on = 0, off = 0;          // the tone, on the recording's clock
        double glide = 0;                // the glide 1 → 2 began
        double stroke = 0, cleared = 0;  // the pen
        double black = 0, shown = 0;     // a black screen
    } heard_;
};

namespace {

constexpr QSize Size(480, 270);
// Both the rate at which pictures are picked out and the tolerance for the tone: one picture is
// 1/30 s, about 33 ms.
constexpr int Fps = 30;

// Built on the first call and shared by the tests from then on; `initTestCase` puts the
// give-and-go play into it. The board tests use the store of their own fixture instead.
FrameStore &play()
{
    static FrameStore store = [] {
        FrameStore s;
        s.CreateFrames();
        return s;
    }();
    return store;
}

// The recording's clock, taken around what it times.
template <typename Do> double around(const Recorder &recorder, Do &&what)
{
    // The mean of the clock before and after the call, so the error is at most half the call's
    // duration: 2.00 s and 2.04 s give 2.02 s. This matters for `Tone`, which runs a `pactl`
    // process each time.
    const double before = recorder.Elapsed();
    what();
    return (before + recorder.Elapsed()) / 2;
}

// The voice of a video as 16-bit mono samples at 48 kHz.
QVector<qint16> soundOf(const QString &video)
{
    const QByteArray raw = ExternalTools::run(ExternalTools::find(QStringLiteral("ffmpeg")),
                                              {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), video,
                                               QStringLiteral("-map"), QStringLiteral("0:a"), QStringLiteral("-f"), QStringLiteral("s16le"),
                                               QStringLiteral("-ac"), QStringLiteral("1"), QStringLiteral("-ar"), QStringLiteral("48000"),
                                               QStringLiteral("-")});
    // Two bytes make a sample. The bytes are copied as they come, which needs a little-endian
    // machine to match `s16le`.
    QVector<qint16> samples(raw.size() / 2);
    std::memcpy(samples.data(), raw.constData(), size_t(samples.size()) * 2);
    return samples;
}

// Where the tone is heard: the first and the last 5 ms above half the
// loudest, in seconds.
std::pair<double, double> toneOf(const QVector<qint16> &samples)
{
    // 240 samples at 48 kHz are 5 ms, which sets how finely the tone's ends can be placed. The
    // samples must fill at least one such window, because the loudest is read straight from the
    // list.
    constexpr int Window = 240;
    QVector<double> rms;
    for (qsizetype at = 0; at + Window <= samples.size(); at += Window) {
        double sum = 0;
        for (int i = 0; i < Window; ++i)
            sum += double(samples[at + i]) * samples[at + i];
        // The root mean square evens out the sine's swings; single samples fall through zero even
        // while the tone is loud. A rest shorter than a window is left out.
        rms.append(std::sqrt(sum / Window));
    }
    // A threshold relative to the loudest window needs no knowledge of the volume at which the
    // tone was recorded or encoded.
    const double loudest = *std::max_element(rms.begin(), rms.end());
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < rms.size(); ++i)
        if (rms[i] > loudest / 2) {
            if (first < 0)
                first = i;
            last = i;
        }
    // The end is that of the last loud window, hence the + 1: windows 100 to 299 give 0.5 s and
    // 1.5 s. Pure silence has no window above the threshold and gives -0.005 and 0.
    return {double(first * Window) / 48000, double((last + 1) * Window) / 48000};
}

// Picture n of a video at 30 pictures a second (a still board is one
// picture in the file, shown on).
QImage pictureOf(const QString &video, int n, QSize size = Size)
{
    // The `fps` filter repeats pictures to a steady 30 a second before `select` counts them, so n
    // stands for the time n / 30 s even where the file stores one long still. The comma is escaped
    // because it would otherwise end the filter.
    const QByteArray raw = ExternalTools::run(ExternalTools::find(QStringLiteral("ffmpeg")),
                                              {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), video,
                                               QStringLiteral("-vf"), QStringLiteral("fps=%1,select=eq(n\\,%2)").arg(Fps).arg(n),
                                               QStringLiteral("-vframes"), QStringLiteral("1"), QStringLiteral("-f"), QStringLiteral("rawvideo"),
                                               QStringLiteral("-pix_fmt"), QStringLiteral("bgra"), QStringLiteral("-")});
    // One 480 by 270 picture is 518400 bytes. A picture past the end of the video or a failed run
    // yields another size, and the caller gets a null image.
    if (raw.size() != size.width() * size.height() * 4)
        return {};
    // On a little-endian machine `bgra` bytes are laid out as `Format_RGB32` expects. The image
    // only wraps `raw`, so the copy is needed to outlive it.
    return QImage(reinterpret_cast<const uchar *>(raw.constData()), size.width(), size.height(), QImage::Format_RGB32).copy();
}

// The pixels of two pictures that differ by more than the encoder's noise.
int differingPixels(const QImage &a, const QImage &b)
{
    // Both pictures must have the size of `a`, whose bounds drive the loops.
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // A pixel counts once, by its most different channel: 200 against 100 in red alone
            // counts, 200 against 104 does not.
            count += std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))}) > 96;
        }
    return count;
}

// The composition of `picture`, as the exports draw it.
QImage composed(const scene::PictureFrame &picture)
{
    QImage image(Size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Frames, size and title have to match what `render` asks for, or the comparison would measure
    // the layout and not the moment.
    scene::Composition::ForPlay(play(), 1, 4, Size, scene::Court::Auto, true, QStringLiteral("giveandgo")).paint(painter, picture);
    return image;
}

QString render(const QString &recording, const QString &to)
{
    // What is not set here keeps its default. The result is the writer's message, which is empty
    // on success.
    NarrationChoices choices;
    choices.size = Size;
    choices.title = QStringLiteral("giveandgo");
    return WriteNarratedVideo(play(), recording, choices, to);
}

QString probe(const QString &video, const QString &entries)
{
    // `csv=p=0` prints one line per stream without the section name. ffprobe orders the fields its
    // own way: asking for `codec_type,codec_name` still gives `h264,video`.
    return QString::fromUtf8(ExternalTools::run(ExternalTools::find(QStringLiteral("ffprobe")),
                                                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"), entries,
                                                 QStringLiteral("-of"), QStringLiteral("csv=p=0"), video}))
        .trimmed();
}

// The board with presenting and recording wired as the program wires them,
// recording from Shift+F11 on; `folders` hears each recording that ended.
struct RecordingBoard : PresentFixture {
    // The fixture is the base class, so its board, store and dialogs exist before this member
    // takes hold of them.
    RecordedPresenting recording{presenting, store, dialogs,
                                 {&form, form.RecordAction(), [this] { return form.SecondsPerFrame(); }, {}}};
    QStringList folders;

    RecordingBoard()
    {
        QObject::connect(&recording, &RecordedPresenting::recorded, &recording,
                         [this](const QString &ended) { folders << ended; });
    }
    // Shift+F11 in the board; the recording's folder.
    QString record()
    {
        // The key press must reach an active window for the shortcut to work. `qFatal` stands in
        // for `QVERIFY`, which returns without a value and so does not compile in a function that
        // returns a string.
        form.activateWindow();
        if (!QTest::qWaitForWindowActive(&form))
            qFatal("the board did not become active");
        QTest::keyClick(window(), Qt::Key_F11, Qt::ShiftModifier);
        if (!recording.IsRecording())
            qFatal("Shift+F11 did not start a recording");
        return recording.Current()->Folder();
    }
};

} // namespace

void TestNarration::initTestCase()
{
    // Sends the standard settings and data locations to test folders, away from the user's own.
    QStandardPaths::setTestModeEnabled(true);
    // A skip in `initTestCase` skips the whole class.
    if (ExternalTools::find(QStringLiteral("ffmpeg")).isEmpty() || ExternalTools::find(QStringLiteral("ffprobe")).isEmpty())
        QSKIP("ffmpeg and ffprobe read the videos back (./run.sh --test-setup)");
    QVERIFY(folder_.isValid());
    giveAndGo(play(), folder_.path());
    // The play has to exist on disk because the redraw test names this file on a command line.
    // Leaving the function closes the file and writes out its buffer.
    QFile file(play().DataFileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(savedBytes(play()));
}

void TestNarration::recording_toneAndStepsComeBackInTime()
{
    Presentation session(play(), 1, 1.0);
    recording_ = folder_.filePath(QStringLiteral("first"));
    Recorder recorder(session, recording_);
    QCOMPARE(recorder.Start(), QString());
    // A, recorded: the video draws no notation either, and the pictures
    // below are the markers' and the pen's alone.
    session.ToggleNotation();
    // The level is negative until sound arrives. Switching the tone earlier could put its start
    // before the first recorded sample.
    QTRY_VERIFY_WITH_TIMEOUT(recorder.Level() >= 0, 5000);
    // Leaves silence ahead of the tone, so that its start is an edge `toneOf` can find; the wait
    // after switching it off does the same for its end.
    QTest::qWait(400);
    // A failing `QVERIFY` leaves only the lambda here: the failure is recorded, yet the rest of
    // the test still runs.
    heard_.on = around(recorder, [&] { QVERIFY(server_.Tone(true)); });
    QTest::qWait(300);
    heard_.glide = around(recorder, [&] { session.Next(); });
    // The glide runs on presenting's own timer.
    QTRY_VERIFY_WITH_TIMEOUT(!session.GlideTarget(), 3000);
    QCOMPARE(session.Frame(), 2);
    // Keeps a gap between the end of the glide and the stroke; the picture of frame 2 alone is
    // taken in it, 0.1 s after the glide.
    QTest::qWait(200);
    // Places are fractions of the picture, and the middle one, (0.5, 0.45), is where the colour is
    // looked up later.
    heard_.stroke = around(recorder, [&] {
        session.BeginStroke({0.3, 0.4});
        session.ExtendStroke({0.5, 0.45});
        session.ExtendStroke({0.7, 0.5});
    });
    QTest::qWait(500);
    heard_.cleared = around(recorder, [&] { session.ClearStrokes(); });
    QTest::qWait(300);
    heard_.black = around(recorder, [&] { session.ToggleBlank(Presentation::Blank::Black); });
    QTest::qWait(300);
    heard_.shown = around(recorder, [&] { session.ToggleBlank(Presentation::Blank::Black); });
    QTest::qWait(200);
    heard_.off = around(recorder, [&] { QVERIFY(server_.Tone(false)); });
    QTest::qWait(400);
    recorder.Stop();
    QCOMPARE(recorder.Problems(), QStringList());
    {
        // A scope of its own keeps this name out of the rest of the function. Reading back shows
        // the folder is complete before the video is drawn from it.
        Recording kept;
        QCOMPARE(Recording::Read(recording_, kept), QString());
        qInfo("voice from %.3f s, %lld samples, length %.3f s", kept.voiceStart.value_or(-1), kept.voiceSamples, kept.length);
    }

    video_ = folder_.filePath(QStringLiteral("talk.mp4"));
    QCOMPARE(render(recording_, video_), QString());
    QCOMPARE(probe(video_, QStringLiteral("stream=codec_type,codec_name")), QStringLiteral("h264,video\naac,audio"));
    // The index before the data: a phone plays it while it downloads.
    QStringList boxes;
    for (const ExternalTools::Box &box : ExternalTools::topLevelBoxes(video_))
        boxes << QString::fromLatin1(box.type);
    QVERIFY2(boxes.indexOf(QStringLiteral("moov")) < boxes.indexOf(QStringLiteral("mdat")), qPrintable(boxes.join(u' ')));

    // The tone where the recording heard it, within a picture.
    const auto [on, off] = toneOf(soundOf(video_));
    qInfo("tone on %.3f s (unmuted at %.3f), off %.3f s (muted at %.3f)", on, heard_.on, off, heard_.off);
    // The recorder's clock and the video's sound must agree within 33 ms, which holds only if the
    // voice was placed by its own start time.
    QVERIFY2(std::abs(on - heard_.on) <= 1.0 / Fps, qPrintable(QStringLiteral("%1 / %2").arg(on).arg(heard_.on)));
    QVERIFY2(std::abs(off - heard_.off) <= 1.0 / Fps, qPrintable(QStringLiteral("%1 / %2").arg(off).arg(heard_.off)));

    // The pictures: frame 1 before the step, half way through the glide on
    // playback's path, frame 2 after it.
    const reading::PlayReading reading(play(), 1, 4);
    // A long run glides longer than a frame's second, as playback does.
    const double glide = reading.GlideStretch(1);
    // Rounds up to the first picture at or after the moment: 2.01 s gives 60.3 and so picture 61,
    // since picture 60 was shown at 2.00 s, before it.
    const auto at = [](double seconds) { return int(std::ceil(seconds * Fps)); };
    const auto moment = [&](int frame, double t) { return scene::FrameAt(reading, play(), frame, t, false); };
    // Three tenths into the glide. Rounding up moves the picture a little later, so its place on
    // the path is worked out again from the picture's own time: a glide of 1.5 s from 1.01 s gives
    // picture 44, shown at 1.467 s, and 0.304 of the way.
    const int midway = at(heard_.glide + 0.3 * glide);
    const struct {
        int picture;
        scene::PictureFrame shown;
    } moments[] = {
        {at(heard_.glide) - 3, moment(1, 0)},
        {midway, moment(1, (midway / double(Fps) - heard_.glide) / glide)},
        {at(heard_.glide + glide + 0.1), moment(2, 0)},
    };
    // Each its own composition, and far from those of the other moments.
    for (const auto &m : moments) {
        const QImage shown = pictureOf(video_, m.picture);
        QVERIFY(!shown.isNull());
        // A few pixels of an edge at most: a notation drawn, a marker a
        // picture early or late, differ in a hundred or more.
        const int differing = differingPixels(shown, composed(m.shown));
        QVERIFY2(differing <= 50, qPrintable(QStringLiteral("picture %1: %2 pixels").arg(m.picture).arg(differing)));
        for (const auto &other : moments)
            if (&other != &m) {
                // The absolute limit alone would also pass if the moments looked alike. Being four
                // times nearer to its own moment ties the picture to it: 40 differing pixels here
                // need more than 160 there.
                const int otherDiffering = differingPixels(shown, composed(other.shown));
                QVERIFY2(differing * 4 < otherDiffering,
                         qPrintable(QStringLiteral("picture %1: %2 pixels against %3").arg(m.picture).arg(differing).arg(otherDiffering)));
            }
    }
    // The pen's stroke from when it was drawn until it was cleared.
    const QPoint middle(Size.width() / 2, int(Size.height() * 0.45));
    const auto red = [&](int picture) {
        // Wide margins, because the encoder shifts colours; only a clearly red pixel passes.
        const QColor c = pictureOf(video_, picture).pixelColor(middle);
        return c.red() > 180 && c.green() < 90 && c.blue() < 90;
    };
    // Two pictures on either side of each change, about 67 ms, allow for the rounding and for the
    // time the call itself took.
    QVERIFY(!red(at(heard_.stroke) - 2));
    QVERIFY(red(at(heard_.stroke) + 2));
    QVERIFY(red(at(heard_.cleared) - 2));
    QVERIFY(!red(at(heard_.cleared) + 2));
    // The black screen while it was shown, and the picture again after.
    const auto black = [&](int picture) {
        const QImage shown = pictureOf(video_, picture);
        // Two opposite corners, 10 pixels in, stand for the whole screen.
        return shown.pixelColor(10, 10).value() < 20 && shown.pixelColor(Size.width() - 10, Size.height() - 10).value() < 20;
    };
    QVERIFY(!black(at(heard_.black) - 2));
    QVERIFY(black(at(heard_.black) + 2));
    QVERIFY(black(at(heard_.shown) - 2));
    QVERIFY(!black(at(heard_.shown) + 2));

    // On an upright video the stroke stands on the same place of the court.
    const QString upright = folder_.filePath(QStringLiteral("upright.mp4"));
    // The upright layout puts the court elsewhere, so the same fraction of the picture would miss
    // the stroke.
    NarrationChoices tall;
    tall.size = QSize(270, 480);
    tall.title = QStringLiteral("giveandgo");
    QCOMPARE(WriteNarratedVideo(play(), recording_, tall, upright), QString());
    const auto viewAt = [](QSize size) {
        return scene::Composition::ForPlay(play(), 1, 4, size, scene::Court::Auto, true, QStringLiteral("giveandgo"))
            .layout()
            .view;
    };
    // Goes back from the picture to the court on a 16:9 layout, the shape the stroke was drawn
    // for, and then from the court to the upright picture in the next line.
    const QPointF onCourt = viewAt({1920, 1080}).transform().inverted().map(QPointF(0.5 * 1920, 0.45 * 1080));
    const QPoint there = viewAt(tall.size).toDevice(onCourt).toPoint();
    const QColor c = pictureOf(upright, at(heard_.stroke) + 2, tall.size).pixelColor(there);
    QVERIFY2(c.red() > 180 && c.green() < 90, qPrintable(c.name()));
}

void TestNarration::keptRecording_drawnAgainIsTheSame()
{
    // `video_` is set only once the first test has recorded without a failure.
    if (video_.isEmpty())
        QSKIP("needs the first recording");
    const QString again = folder_.filePath(QStringLiteral("again.mp4"));
    // The same recording through the program's command line, at the size `render` used, since the
    // pictures could not match otherwise.
    const CommandLine line = ParseCommandLine({QStringLiteral("--export"), again, QStringLiteral("--recording"), recording_,
                                               QStringLiteral("--size"), QStringLiteral("480x270"), play().DataFileName});
    QCOMPARE(line.error, QString());
    QString errors;
    QTextStream stream(&errors);
    QCOMPARE(RunExportCommand(line, stream), 0);
    const auto pictures = [](const QString &video) {
        // `framemd5` prints a checksum for each decoded picture, so equal output means equal
        // pictures at equal times, whatever else differs in the files.
        return ExternalTools::run(ExternalTools::find(QStringLiteral("ffmpeg")),
                                  {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), video, QStringLiteral("-map"),
                                   QStringLiteral("0:v"), QStringLiteral("-f"), QStringLiteral("framemd5"), QStringLiteral("-")});
    };
    const QByteArray first = pictures(video_);
    // Two failed runs would both be empty and equal; this rules that out.
    QVERIFY(first.count('\n') > 10);
    QCOMPARE(pictures(again), first);
    // Not the recording's options: they are the recording's own.
    QVERIFY(!ParseCommandLine({QStringLiteral("--export"), again, QStringLiteral("--recording"), recording_, QStringLiteral("--fps"),
                               QStringLiteral("60"), play().DataFileName}).error.isEmpty());
    // A GIF target is refused together with a recording while the line is still being parsed.
    QVERIFY(!ParseCommandLine({QStringLiteral("--export"), folder_.filePath(QStringLiteral("a.gif")), QStringLiteral("--recording"),
                               recording_, play().DataFileName}).error.isEmpty());
}

void TestNarration::reading_data()
{
    QTest::addColumn<QByteArray>("events");
    QTest::addColumn<int>("kept");     // events read; -1: refused
    QTest::addColumn<double>("length");
    // A valid beginning without events. The start frame is 2 so that `reading` can tell it was
    // read from the file.
    const QByteArray head = "korvante-recording 1\nstart-frame 2\nseconds-per-frame 1\n";
    // The `end` line is not counted as an event; it only sets the length, here 4.5.
    QTest::newRow("whole") << head + "glide 1.0 3 1.0\nreach 2.0 3\nend 4.5\n" << 2 << 4.5;
    // The last line lacks its line break and is dropped, and the length falls back to the last
    // whole event at 2.0.
    QTest::newRow("cut in a line (a full disk)") << head + "glide 1.0 3 1.0\nreach 2.0 3\nstroke 2.5 10" << 2 << 2.0;
    QTest::newRow("no end: as long as its last event") << head + "glide 1.0 3 1.0\nreach 2.0 3\n" << 2 << 2.0;
    // Time may not run backwards: the event at 1.0 after the one at 2.0 is dropped, yet `end`
    // still gives the length.
    QTest::newRow("out of order: the rest is left") << head + "reach 2.0 3\nreach 1.0 4\nend 3\n" << 1 << 3.0;
    // The play's last frame is 255, so 300 is dropped, while the recording itself is still
    // accepted.
    QTest::newRow("a frame beyond the play's") << head + "reach 1.0 300\nend 3\n" << 0 << 3.0;
    QTest::newRow("not a number") << head + "reach nan 3\nend 3\n" << 0 << 3.0;
    QTest::newRow("an unknown line is passed over") << head + "zoom 1.0 2\nreach 2.0 3\nend 3\n" << 1 << 3.0;
    QTest::newRow("another file") << QByteArray("korvante-recording 2\nreach 1 2\n") << -1 << 0.0;
    // The header alone, with neither an event nor an end, is refused. The length is not looked at
    // for refused rows.
    QTest::newRow("empty") << QByteArray(head) << -1 << 0.0;
}

void TestNarration::reading()
{
    QFETCH(QByteArray, events);
    QFETCH(int, kept);
    QFETCH(double, length);
    QTemporaryDir dir;
    QFile file(QDir(dir.path()).filePath(Recording::EventsName()));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(events);
    // Closed before reading, so that the bytes have left the buffer.
    file.close();
    Recording recording;
    const QString why = Recording::Read(dir.path(), recording);
    if (kept < 0) {
        QVERIFY(!why.isEmpty());
        return;
    }
    QCOMPARE(why, QString());
    QCOMPARE(recording.events.size(), kept);
    QCOMPARE(recording.length, length);
    QCOMPARE(recording.startFrame, 2);
    // The folder holds no voice file, so there is no start of a voice either.
    QVERIFY(!recording.voiceStart);
}

void TestNarration::dialog_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("save the video") << QStringLiteral("save");
    QTest::newRow("keep only the recording") << QStringLiteral("keep");
    QTest::newRow("discard the recording") << QStringLiteral("discard");
}

// The dialog after a recording: the video export's with only what a
// narrated video takes, then the video written in the background, or the
// recording kept or removed.
void TestNarration::dialog()
{
    QFETCH(QString, answer);
    if (video_.isEmpty())
        QSKIP("needs the first recording");
    // Each answer works on a copy, because discarding deletes the folder and the first recording
    // is needed again.
    const QString copy = folder_.filePath(QStringLiteral("dialog-") + answer);
    QVERIFY(QDir().mkpath(copy));
    for (const QString &name : {Recording::EventsName(), Recording::VoiceName()})
        QVERIFY(QFile::copy(QDir(recording_).filePath(name), QDir(copy).filePath(name)));
    ExportBoard b;
    giveAndGo(b.store, folder_.path());
    const QString video = folder_.filePath(answer + QStringLiteral(".mp4"));
    // Answers queued ahead for the fixture's dialogs: the path for the video, and a yes for the
    // question that discarding asks.
    b.dialogs.fileAnswers.push_back(video);
    b.dialogs.yesNoAnswers.push_back(true);

    QStringList seen;
    QTimer look;
    // `RunNarration` does not return while its dialog is open, so a timer running in the dialog's
    // own event loop has to inspect and answer it.
    connect(&look, &QTimer::timeout, this, [&] {
        auto *dialog = qobject_cast<ExportDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Stopped before the click, so that the dialog is answered once.
        look.stop();
        seen << dialog->windowTitle();
        for (const char *name : {"First", "Last", "SecondsPerFrame", "Fps", "Arrows", "Names"})
            if (dialog->findChild<QWidget *>(QString::fromLatin1(name))->isVisible())
                seen << QString::fromLatin1(name);
        seen << dialog->findChild<QLabel *>(QStringLiteral("RecordingAbout"))->text();
        auto *size = dialog->findChild<QComboBox *>(QStringLiteral("Size"));
        // An upright size differs from the first video's, which shows that the choice in the
        // dialog reached the writer.
        size->setCurrentIndex(size->findData(QSize(1080, 1920)));
        auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("Buttons"));
        QAbstractButton *button = answer == QLatin1String("save")   ? buttons->button(QDialogButtonBox::Ok)
                                  : answer == QLatin1String("keep") ? buttons->button(QDialogButtonBox::Cancel)
                                                                    : dialog->findChild<QPushButton *>(QStringLiteral("Discard"));
        button->click();
    });
    look.start(10);
    // Listens before the dialog runs, so an export that ends early is not missed.
    QSignalSpy ended(&b.exports, &ExportCommands::exportEnded);
    b.exports.RunNarration(copy, {QStringLiteral("マイクから音が届かなくなりました。")});
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen[0], QStringLiteral("ナレーション付き動画"));
    QVERIFY2(seen[1].contains(QDir::toNativeSeparators(copy)) && seen[1].contains(QStringLiteral("マイクから音が届かなくなりました。")),
             qPrintable(seen[1]));
    if (answer == QLatin1String("save")) {
        // The video is written in the background after the dialog has closed, hence the long wait.
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 60000);
        // The signal's second argument is the error, empty on success.
        QCOMPARE(ended.first().at(1).toString(), QString());
        QCOMPARE(probe(video, QStringLiteral("stream=codec_name,width,height")), QStringLiteral("h264,1080,1920\naac"));
        QVERIFY(QFileInfo(copy).isDir());
    } else if (answer == QLatin1String("keep")) {
        QVERIFY(!QFileInfo::exists(video));
        QVERIFY(QFileInfo(QDir(copy).filePath(Recording::VoiceName())).isFile());
        // Keeping the recording needs no confirmation; only discarding asks.
        QVERIFY(b.dialogs.asked.isEmpty());
    } else {
        QCOMPARE(b.dialogs.asked.size(), 1);
        QCOMPARE(b.dialogs.asked.first().text, QStringLiteral("録音を破棄しますか ?"));
        QVERIFY(!QFileInfo::exists(copy));
        QVERIFY(!QFileInfo::exists(video));
    }
}

void TestNarration::noMicrophone_recordsSilentlyAndSaysSo()
{
    const QByteArray server = qgetenv("PULSE_SERVER");
    // Points the recorder at a socket that does not exist. The old address is put back once the
    // refusal has been noted, because later tests need the real server.
    qputenv("PULSE_SERVER", "unix:" + QFile::encodeName(folder_.filePath(QStringLiteral("no-such-server"))));
    Presentation session(play(), 1, 0.25);
    const QString where = folder_.filePath(QStringLiteral("silent"));
    Recorder recorder(session, where);
    QStringList noted;
    connect(&recorder, &Recorder::noted, this, [&noted](const QString &text) { noted << text; });
    // A missing microphone is no reason for `Start` to fail: it returns no error, and the message
    // follows through `noted`.
    QCOMPARE(recorder.Start(), QString());
    QTRY_COMPARE_WITH_TIMEOUT(noted.size(), 1, 5000);
    qputenv("PULSE_SERVER", server);
    QVERIFY2(noted.first().startsWith(QStringLiteral("マイクを開けません")), qPrintable(noted.first()));
    QVERIFY(noted.first().endsWith(QStringLiteral("音声なしで、ステップとペンの記録を続けます。")));
    QVERIFY(recorder.IsRecording());
    QVERIFY(recorder.Level() < 0);
    session.Next();
    QTRY_VERIFY_WITH_TIMEOUT(!session.GlideTarget(), 3000);
    recorder.Stop();

    const QString video = folder_.filePath(QStringLiteral("silent.mp4"));
    QCOMPARE(render(where, video), QString());
    // A single line means a single stream: the video gets no sound track at all.
    QCOMPARE(probe(video, QStringLiteral("stream=codec_type")), QStringLiteral("video"));
}

// Beside a play in a folder that takes no new folder (read-only, or a file
// where a folder should be, as here): the cause is said, nothing is left.
void TestNarration::folderThatCannotBeMade_isSaidWithWhy()
{
    // A file in the parent's place stops even a superuser, whom a read-only folder would not.
    const QString file = folder_.filePath(QStringLiteral("not-a-folder"));
    QFile blocker(file);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Presentation session(play(), 1, 0.25);
    Recorder recorder(session, file + QStringLiteral("/horns_録音_20270102-230000"));
    const QString why = recorder.Start();
    QVERIFY2(why.startsWith(QStringLiteral("録音のフォルダー ")) && why.contains(QStringLiteral("を作れません（")), qPrintable(why));
    QVERIFY(!recorder.IsRecording());
    QVERIFY(QFileInfo(file).isFile());
}

void TestNarration::fullDisk_stopsAndKeepsWhatWasWritten()
{
    // The disk is full for this process beyond 64 KiB a file: two thirds of
    // a second of voice.
    constexpr rlim_t Room = 64 * 1024;
    rlimit was{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &was), 0);
    // The default action of this signal ends the process. Ignored, the write beyond the limit
    // fails with an error that the recorder can report.
    std::signal(SIGXFSZ, SIG_IGN);
    Presentation session(play(), 1, 1.0);
    const QString where = folder_.filePath(QStringLiteral("full"));
    Recorder recorder(session, where);
    rlimit full = was;
    // Only the soft limit is lowered, because an ordinary process may raise it again up to the
    // hard one.
    full.rlim_cur = Room;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &full), 0);
    QCOMPARE(recorder.Start(), QString());
    session.Next();
    QTRY_VERIFY_WITH_TIMEOUT(!recorder.IsRecording(), 10000);
    // Lifted before the video is drawn, which would otherwise be held to 64 KiB as well.
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &was), 0);
    QCOMPARE(recorder.Problems().size(), 1);
    QVERIFY2(recorder.Problems().first().startsWith(QStringLiteral("録音を書き込めなくなったので止めました")),
             qPrintable(recorder.Problems().first()));
    QVERIFY(recorder.Problems().first().endsWith(QStringLiteral("それまでの録音は残っています。")));
    const qint64 kept = QFileInfo(QDir(where).filePath(Recording::VoiceName())).size();
    QVERIFY2(kept > 0 && kept <= qint64(Room), qPrintable(QString::number(kept)));
    // The presentation goes on unrecorded.
    QTRY_VERIFY_WITH_TIMEOUT(!session.GlideTarget(), 3000);
    Recording recording;
    QCOMPARE(Recording::Read(where, recording), QString());
    QVERIFY(recording.voiceStart);
    // The voice file is bare 16-bit mono, so half its bytes is its samples: a full 65536 bytes
    // make 32768. The count has to come from the file, since the recording was cut short.
    QCOMPARE(recording.voiceSamples, kept / 2);
    QCOMPARE(render(where, folder_.filePath(QStringLiteral("full.mp4"))), QString());
}

void TestNarration::limit_isSaidBeforeAndStops()
{
    Presentation session(play(), 1, 1.0);
    Recorder recorder(session, folder_.filePath(QStringLiteral("limit")));
    // Puts the warning at 0.6 s and the stop at 1.2 s, far enough apart to see the recorder still
    // running in between.
    recorder.SetLimit(1.2, 0.6);
    QStringList noted;
    connect(&recorder, &Recorder::noted, this, [&noted](const QString &text) { noted << text; });
    QCOMPARE(recorder.Start(), QString());
    QTRY_COMPARE_WITH_TIMEOUT(noted.size(), 1, 5000);
    QVERIFY(recorder.IsRecording());
    QVERIFY2(noted.first().startsWith(QStringLiteral("録音はあと ")), qPrintable(noted.first()));
    QTRY_VERIFY_WITH_TIMEOUT(!recorder.IsRecording(), 5000);
    QCOMPARE(noted.size(), 2);
    // The 1.2 s appear as 1 in the message, which shows whole seconds.
    QVERIFY2(noted.last().startsWith(QStringLiteral("録音の上限 1 秒に達したので録音を止めました")), qPrintable(noted.last()));
    QCOMPARE(QStringLiteral("%1 分").arg(Recorder::Limit / 60), QStringLiteral("60 分"));
}

void TestNarration::menu_recordsAndQuittingAsks()
{
    RecordingBoard p;
    const QString folder = p.record();
    QVERIFY(p.presenting.IsPresenting());
    QCOMPARE(QFileInfo(folder).absolutePath(), QFileInfo(p.store.DataFileName).absolutePath());
    QVERIFY2(QFileInfo(folder).fileName().startsWith(QStringLiteral("giveandgo_録音_")), qPrintable(folder));
    QTRY_VERIFY_WITH_TIMEOUT(p.session().RecordingMark().startsWith(QStringLiteral("録音中 00:0")), 3000);
    QTRY_VERIFY_WITH_TIMEOUT(p.session().RecordingLevel() >= 0, 5000);

    // Closing the board asks; No keeps it recording.
    p.form.close();
    QCOMPARE(p.dialogs.asked.last().text, RecordedPresenting::QuitQuestion());
    QVERIFY(p.recording.IsRecording());
    QVERIFY(p.form.isVisible());

    p.key(Qt::Key_Right);
    // Escape ends the presentation and the recording with it, and the ended folder is then
    // reported through `folders`.
    p.key(Qt::Key_Escape);
    QVERIFY(!p.recording.IsRecording());
    QCOMPARE(p.folders, QStringList{folder});
    Recording kept;
    QCOMPARE(Recording::Read(folder, kept), QString());
    // The step from frame 1 must be in the events as a glide to frame 2.
    QVERIFY(std::any_of(kept.events.begin(), kept.events.end(),
                        [](const PresentEvent &e) { return e.kind == PresentEvent::Kind::Glide && e.value == 2; }));
    // Beside the play only the recording's folder, of its two files.
    QCOMPARE(QDir(QFileInfo(folder).absolutePath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QFileInfo(folder).fileName()});
    // Hidden entries are listed too, so a leftover temporary file would be noticed. Sorting by
    // name fixes the order the comparison needs.
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
             (QStringList{Recording::EventsName(), Recording::VoiceName()}));
}

void TestNarration::quitting_yesKeepsTheRecordingAndOffersNothing()
{
    RecordingBoard p;
    const QString folder = p.record();
    p.key(Qt::Key_Right);
    // Queued before the close, which asks its question while it runs.
    p.dialogs.yesNoAnswers.push_back(true);
    QVERIFY(p.form.close());
    QCOMPARE(p.dialogs.asked.last().text, RecordedPresenting::QuitQuestion());
    QVERIFY(!p.recording.IsRecording());
    // Presenting ends with the board, its window gone; the recording stays,
    // nothing is offered.
    QVERIFY(!p.presenting.IsPresenting());
    const QWidgetList windows = QApplication::topLevelWidgets();
    QVERIFY(std::none_of(windows.begin(), windows.end(), [](const QWidget *w) { return w->isVisible(); }));
    // Gives a report that was only queued the chance to arrive; without it the empty list would
    // prove little.
    QCoreApplication::processEvents();
    QCOMPARE(p.folders, QStringList());
    Recording kept;
    QCOMPARE(Recording::Read(folder, kept), QString());
    QVERIFY(kept.length > 0);
}

void TestNarration::soundServerStops_keepsWhatItHad()
{
    Presentation session(play(), 1, 0.25);
    const QString where = folder_.filePath(QStringLiteral("gone"));
    Recorder recorder(session, where);
    QStringList noted;
    connect(&recorder, &Recorder::noted, this, [&noted](const QString &text) { noted << text; });
    QCOMPARE(recorder.Start(), QString());
    QTRY_VERIFY_WITH_TIMEOUT(recorder.Level() >= 0, 5000);
    // Half a second of voice before the server goes; the check below asks for only a quarter, as
    // sound still under way may be lost.
    QTest::qWait(500);
    server_.Stop();
    QTRY_COMPARE_WITH_TIMEOUT(noted.size(), 1, 5000);
    QVERIFY2(noted.first().startsWith(QStringLiteral("マイクから音が届かなくなりました")), qPrintable(noted.first()));
    QVERIFY(noted.first().endsWith(QStringLiteral("そこまでの音声は残っています。")));
    // The steps are still recorded.
    QVERIFY(recorder.IsRecording());
    session.Next();
    QTRY_VERIFY_WITH_TIMEOUT(!session.GlideTarget(), 3000);
    recorder.Stop();
    Recording recording;
    QCOMPARE(Recording::Read(where, recording), QString());
    QVERIFY(recording.voiceSamples > Recording::SampleRate / 4);
    // A reach, not just a glide, shows that the whole step was recorded after the sound had gone.
    QVERIFY(std::any_of(recording.events.begin(), recording.events.end(),
                        [](const PresentEvent &e) { return e.kind == PresentEvent::Kind::Reach && e.value == 2; }));
    QCOMPARE(render(where, folder_.filePath(QStringLiteral("gone.mp4"))), QString());
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir runtime;
    // Declared after the folder and so destroyed before it: the server has stopped by the time its
    // runtime folder is removed.
    SoundServer server;
    if (!runtime.isValid() || !server.Start(runtime.path())) {
        std::fprintf(stderr, "no sound server could start (pulseaudio, pactl): skipped\n");
        // Test harnesses such as Automake's read exit status 77 as skipped, not failed.
        return 77;
    }
    TestNarration test(server, runtime.path());
    // The result is the number of failed tests, so zero means success to the shell.
    return QTest::qExec(&test, argc, argv);
}

#include "test_narration.moc"
