/*
 * Writes small plays to disk, reads them back and checks which name each gets from where it lies.
 * The table-driven test passes the program's folder to templates::ReadyMadeName itself, so a
 * temporary tree can stand in for a real installation. The book test gives PlanBook only file
 * paths, so it has to put its play beside the running test executable. Both build their files
 * through the same helper, whose comment text supplies the expected name.
 */
#include "export/BookPlan.h"
#include "plays/Templates.h"
#include "datafile/DataFile.h"
#include "model/FrameStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// The ready-made plays' names: a play in the program's plays folder is
// called by its first comment line (as the template menu lists it), the
// same file anywhere else by its file's name.
class TestTemplates : public QObject {
    Q_OBJECT
private slots:
    void readyMadeName_onlyInTheProgramsFolder_data();
    void readyMadeName_onlyInTheProgramsFolder();
    void bookPlays_keepTheReadyMadeName();
};

namespace {

// A play whose frame 1 says `comment`, written at `path`.
void writePlay(const QString &path, const QString &comment)
{
    FrameStore store;
    store.CreateFrames();
    store.Frames(1).PutComment(comment);
    store.DataFileName = path;
    QCOMPARE(WriteDataFile(store), QString());
}

// Ends the whole run through qFatal on an unreadable file, since QCOMPARE's bare return does not
// fit a function that returns a value.
FrameStore read(const QString &path)
{
    FrameStore store;
    store.CreateFrames();
    store.DataFileName = path;
    if (!ReadDataFile(store).isEmpty())
        qFatal("cannot read %s", qPrintable(path));
    return store;
}

} // namespace

void TestTemplates::readyMadeName_onlyInTheProgramsFolder_data()
{
    QTest::addColumn<QString>("file");      // under the temporary folder
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QString>("name");
    // Only the text before the line break becomes the name; the second line is dropped.
    QTest::newRow("beside the program") << "bin/plays/horns.txt" << "ホーンズ\r\n4と5が両エルボー。" << "ホーンズ";
    // With an empty comment the name falls back to the file's base name.
    QTest::newRow("no comment") << "bin/plays/horns.txt" << "" << "horns";
    QTest::newRow("installed") << "share/korvante/plays/box.txt" << "ボックス" << "ボックス";
    // An empty expected name means the file does not count as ready-made.
    QTest::newRow("a copy elsewhere") << "mine/horns.txt" << "ホーンズ" << "";
    QTest::newRow("a folder inside plays") << "bin/plays/old/horns.txt" << "ホーンズ" << "";
}

void TestTemplates::readyMadeName_onlyInTheProgramsFolder()
{
    QFETCH(QString, file);
    QFETCH(QString, comment);
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString path = dir.filePath(file);
    QDir().mkpath(QFileInfo(path).path());
    // The installed row uses this as its program folder, with the plays reached through the
    // sibling share tree.
    QDir().mkpath(dir.filePath("lib/korvante"));
    writePlay(path, comment);
    const FrameStore store = read(path);
    const QString program = file.startsWith("share") ? dir.filePath("lib/korvante") : dir.filePath("bin");
    QCOMPARE(templates::ReadyMadeName(path, store, program), name);
    // The program's folder named another way is the same folder.
    QCOMPARE(templates::ReadyMadeName(path, store, QDir(program).filePath("../" + QFileInfo(program).fileName())), name);
}

void TestTemplates::bookPlays_keepTheReadyMadeName()
{
    const QDir beside(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("plays")));
    QVERIFY(beside.mkpath(QStringLiteral(".")));
    const QString readyMade = beside.filePath(QStringLiteral("give.txt"));
    writePlay(readyMade, QStringLiteral("ギブ＆ゴー\r\nパスして走る。"));
    QTemporaryDir dir;
    const QString own = dir.filePath(QStringLiteral("give.txt"));
    QVERIFY(QFile::copy(readyMade, own));

    const std::vector<BookPlay> plays = PlanBook({readyMade, own}, {}).plays;
    // Removed before the checks, because a failing QCOMPARE returns at once and would leave the
    // play beside the executable.
    QFile::remove(readyMade);
    QCOMPARE(plays.size(), std::size_t(2));
    QCOMPARE(plays[0].title, QStringLiteral("ギブ＆ゴー"));
    // The copy has the same content, so only its folder makes the title differ.
    QCOMPARE(plays[1].title, QStringLiteral("give"));
}

QTEST_GUILESS_MAIN(TestTemplates)
#include "test_templates.moc"
