/*
 * Feeds stored input files, one per test row, to three checks: reading a data file, writing one
 * and splitting the tips file. A _data slot turns its folders into rows through addInputRows, and
 * the matching slot passes the bytes of the current row's file to its check through checkRow.
 */
#include "Oracles.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

// One row per file in the '|'-separated folders; hidden files are skipped.
void addInputRows(const char *folders)
{
    QTest::addColumn<QString>("path");
    int rows = 0;
    for (const QString &folder : QString::fromUtf8(folders).split(u'|')) {
        const QDir dir(folder);
        QVERIFY2(dir.exists(), qPrintable(folder));
        // "corpus/startup.dat", "regressions/crash-…"
        const QString kind = QFileInfo(dir.absolutePath()).dir().dirName();
        for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
            QTest::newRow(qPrintable(kind + u'/' + name)) << dir.filePath(name);
            ++rows;
        }
    }
    // Fails when the folders hold no files, since without rows no check would run.
    QVERIFY(rows > 0);
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The current row's file through `check`, one of the harnesses' checks.
void checkRow(QString (*check)(const QByteArray &))
{
    QFETCH(QString, path);
    // contents gives an empty array when a file cannot be opened, so without this test a missing
    // input would pass for an empty one.
    QVERIFY2(QFileInfo(path).isReadable(), qPrintable(path));
    const QString broken = check(contents(path));
    QVERIFY2(broken.isEmpty(), qPrintable(broken));
}

} // namespace

class TestFuzzRegressions : public QObject {
    Q_OBJECT

private slots:
    void dataFile_isReadWholeOrLeavesStore_data() { addInputRows(KORVANTE_DATAFILE_INPUTS); }
    void dataFile_isReadWholeOrLeavesStore() { checkRow(CheckDataFileRead); }

    void play_isWrittenSoThatItReadsBack_data() { addInputRows(KORVANTE_WRITER_INPUTS); }
    void play_isWrittenSoThatItReadsBack() { checkRow(CheckDataFileWrite); }

    void tipsFile_splitsIntoSaneLines_data() { addInputRows(KORVANTE_TIPS_INPUTS); }
    void tipsFile_splitsIntoSaneLines() { checkRow(CheckTipsParse); }
};

QTEST_GUILESS_MAIN(TestFuzzRegressions)
#include "test_fuzz_regressions.moc"
