/*
 * Runs the settings store against a real file: a test puts the file into some state, reads and
 * writes keys through Settings, then checks the returned values, the problem text or the bytes on
 * disk. The tests share one path, Settings::FileName(), so it is cleared before each of them. A
 * refused file reads as empty text and a write to it gives Skipped.
 */
#include "settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <sys/stat.h>

// The one settings store, in the test's own home: what it keeps, and its
// rule for a settings file that is not the program's own.
class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void init();
    void text_isKeptAndReadBack();
    void sizeLimit_data();
    void sizeLimit();
    void pipe_isNeitherReadNorWritten();
    void unreadableLines_areWrittenOver();
};

namespace {

void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

QByteArray contents(const QString &path)
{
    // A file that cannot be opened gives the same empty array as an empty file.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

void TestSettings::init()
{
    // mkfifo fails on a path that exists, so a file left by an earlier test or data row must be
    // gone.
    QFile::remove(Settings::FileName());
}

void TestSettings::text_isKeptAndReadBack()
{
    QVERIFY(Settings::FileName().startsWith(QDir::homePath()));   // the test's own home
    QCOMPARE(Settings::Text("Playback/Speed"), QString());
    QCOMPARE(Settings::SetText("Playback/Speed", "0.5"), Settings::WriteResult::Saved);
    QCOMPARE(Settings::SetText("Options/Show Tips at Startup", "0"), Settings::WriteResult::Saved);
    QCOMPARE(Settings::Text("Playback/Speed"), QStringLiteral("0.5"));
    // The key is looked up in its stored form, where a space is written as %20.
    QVERIFY(contents(Settings::FileName()).contains("Show%20Tips%20at%20Startup=0"));
    QVERIFY(Settings::Problem().isEmpty());
}

void TestSettings::sizeLimit_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("read");
    QTest::newRow("a few lines") << qint64(40) << true;
    QTest::newRow("exactly the limit") << Settings::MaxFileBytes << true;
    QTest::newRow("one byte beyond") << Settings::MaxFileBytes + 1 << false;
}

// A file of the program's own form, padded to `size` bytes with a key of
// another section.
void TestSettings::sizeLimit()
{
    QFETCH(qint64, size);
    QFETCH(bool, read);
    QByteArray bytes = "[Playback]\nSpeed=2\n[Padding]\nx=";
    // The text so far is 31 bytes and the line end is one more, so a size of 40 gets 8 letters.
    bytes += QByteArray(size - bytes.size() - 1, 'a') + '\n';
    QCOMPARE(bytes.size(), size);
    write(Settings::FileName(), bytes);

    QCOMPARE(Settings::Text("Playback/Speed"), read ? QStringLiteral("2") : QString());
    QCOMPARE(Settings::Problem().isEmpty(), read);
    if (!read) {
        QVERIFY2(Settings::Problem().contains(QStringLiteral("大きすぎる（%1 バイト").arg(size)), qPrintable(Settings::Problem()));
        QCOMPARE(Settings::SetText("Playback/Speed", "1"), Settings::WriteResult::Skipped);
        // Skipped must also leave the file as it was, byte for byte.
        QCOMPARE(contents(Settings::FileName()), bytes);
    }
}

void TestSettings::pipe_isNeitherReadNorWritten()
{
    QDir().mkpath(QFileInfo(Settings::FileName()).path());
    QCOMPARE(::mkfifo(QFile::encodeName(Settings::FileName()).constData(), 0600), 0);
    // Opening a pipe for reading normally waits for a writer, so a store that did so would hang
    // here.
    QCOMPARE(Settings::Text("Playback/Loop"), QString());
    QCOMPARE(Settings::SetText("Playback/Loop", "1"), Settings::WriteResult::Skipped);
    QVERIFY(Settings::Problem().contains(QStringLiteral("通常のファイルではない")));
    // The write must not have replaced the pipe with a regular file.
    QVERIFY(!QFileInfo(Settings::FileName()).isFile());
}

void TestSettings::unreadableLines_areWrittenOver()
{
    write(Settings::FileName(), "[Playback]\nSpeed=2\n\xff\xfe\x00garbage=\"\n");
    const Settings::WriteResult result = Settings::SetText("Playback/Loop", "1");
    // Either result will do, as long as the value can be read back.
    QVERIFY(result == Settings::WriteResult::Saved || result == Settings::WriteResult::SavedOverUnreadable);
    QCOMPARE(Settings::Text("Playback/Loop"), QStringLiteral("1"));
}

QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
