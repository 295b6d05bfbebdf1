/*
 * Triggers the board's recording command and follows it from the folder dialog to a finished
 * video, with scripted dialogs. Each data row names the folder picked, the dialogs that must be
 * asked in order, and whether the narration dialog opens. The test builds a recording and an
 * unrelated folder beside the play's file and queues the answers before the trigger, so that they
 * are waiting when the dialogs ask. The row that gets a video has its streams checked; the others
 * must leave no export running and the folder's listing unchanged.
 */
#include "ExportBoard.h"
#include "ExternalTools.h"
#include "narration/Recording.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <cmath>
#include <optional>

// "書き出し" ▸ "録音からナレーション付き動画" as the coach uses it: a kept
// recording's folder chosen in the folder dialog (scripted), the narrated
// video's dialog, the save dialog, and the video read back with ffprobe.
class TestRecordingMenu : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void choosingAFolder_data();
    void choosingAFolder();

private:
    QTemporaryDir home_;
};

namespace {

// Opening does not create folders, so the parent must exist already. A short write counts as
// failure.
bool write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A second's recording of frame 1, a step to frame 2 half way, and a
// 440 Hz tone as the voice.
bool writeRecording(const QString &folder)
{
    // Left uninitialized because the loop below stores two bytes for each sample, which fills the
    // buffer as long as BytesPerSample is 2.
    QByteArray voice(Recording::SampleRate * Recording::BytesPerSample, Qt::Uninitialized);
    for (int i = 0; i < Recording::SampleRate; ++i)
        qToLittleEndian<qint16>(qint16(8000 * std::sin(2 * M_PI * 440 * i / Recording::SampleRate)),
                                voice.data() + i * Recording::BytesPerSample);
    PresentEvent step;
    step.kind = PresentEvent::Kind::Reach;
    step.at = 0.5;
    step.value = 2;
    // The folder comes first, since both files need it. The end at 1 agrees with the one second of
    // voice written beside the events.
    return QDir().mkpath(folder)
           && write(QDir(folder).filePath(Recording::EventsName()),
                    Recording::HeaderLines(1, 0.25) + Recording::VoiceLine(0) + Recording::EventLine(step)
                        + Recording::EndLine(1))
           && write(QDir(folder).filePath(Recording::VoiceName()), voice);
}

} // namespace

void TestRecordingMenu::initTestCase()
{
    QVERIFY(home_.isValid());
    qputenv("HOME", QFile::encodeName(home_.path()));
    // XDG_CONFIG_HOME would take precedence over the HOME set above, so it has to go too.
    qunsetenv("XDG_CONFIG_HOME");
    QStandardPaths::setTestModeEnabled(true);
    // A skip here skips the whole test class, not just one row.
    if (ExternalTools::find(QStringLiteral("ffprobe")).isEmpty())
        QSKIP("ffprobe is missing");
}

void TestRecordingMenu::choosingAFolder_data()
{
    QTest::addColumn<QString>("chosen");    // a folder under the play's, or none: cancelled
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<bool>("narrationDialog");
    QTest::newRow("a kept recording") << "play_録音_20270102-213000" << QStringList{"folder", "save"} << true;
    QTest::newRow("a folder that is no recording") << "photos" << QStringList{"folder", "message"} << false;
    QTest::newRow("cancelled") << QString() << QStringList{"folder"} << false;
}

void TestRecordingMenu::choosingAFolder()
{
    QFETCH(QString, chosen);
    QFETCH(QStringList, asked);
    QFETCH(bool, narrationDialog);
    QTemporaryDir dir;
    const QString recording = dir.filePath(QStringLiteral("play_録音_20270102-213000"));
    QVERIFY(writeRecording(recording));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("photos"))));
    QVERIFY(write(dir.filePath(QStringLiteral("photos/team.png")), "png"));
    // Listed before the command runs, so the rows without a video can be compared with it at the
    // end.
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    ExportBoard b;
    b.makeAThreeFramePlay();
    b.store.DataFileName = dir.filePath(QStringLiteral("play.txt"));
    const QString video = dir.filePath(QStringLiteral("talk.mp4"));
    // Answers are queued in the order the dialogs come, folder and then save. The empty choice
    // becomes nullopt, which stands for a cancelled dialog.
    b.dialogs.fileAnswers.push_back(chosen.isEmpty() ? std::nullopt : std::optional<QString>(dir.filePath(chosen)));
    b.dialogs.fileAnswers.push_back(video);
    ExportDialogAnswer answer([](ExportDialog &) {});
    // Connected before the trigger, or a signal sent during it would be missed.
    QSignalSpy ended(&b.exports, &ExportCommands::exportEnded);
    b.item("ExportRecording")->trigger();

    QCOMPARE(b.dialogs.kinds(), asked);
    QCOMPARE(b.dialogs.asked.first().folder, dir.path());
    QCOMPARE(answer.answered(), narrationDialog);
    if (narrationDialog) {
        QCOMPARE(answer.title(), QStringLiteral("ナレーション付き動画"));
        // The wait counts only a signal that arrives from here on, so the export must still be
        // running when trigger returns.
        QVERIFY(ended.wait(60000));
        QCOMPARE(ended.first().at(1).toString(), QString());
        const QByteArray streams = ExternalTools::run(
            QStringLiteral("ffprobe"), {"-v", "error", "-show_entries", "stream=codec_type,codec_name", "-of", "csv=p=0", video});
        // ffprobe prints the codec name before the type, whatever order they were requested in.
        QCOMPARE(QString::fromUtf8(streams).trimmed(), QStringLiteral("h264,video\naac,audio"));
        QVERIFY(QFileInfo(QDir(recording).filePath(Recording::VoiceName())).isFile());
        return;
    }
    if (asked.contains(QStringLiteral("message")))
        QCOMPARE(b.dialogs.messages().first(),
                 QStringLiteral("%1 は録音ではありません（events.txt がありません）。").arg(QDir::toNativeSeparators(dir.filePath(chosen))));
    QVERIFY(!b.exports.Running());
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    QCOMPARE(QDir(dir.filePath(QStringLiteral("photos"))).entryList(QDir::Files), QStringList{"team.png"});
}

QTEST_MAIN(TestRecordingMenu)
#include "test_recordingmenu.moc"
