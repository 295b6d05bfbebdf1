#include "datafile/DataFile.h"
#include "export/Book.h"
#include "model/FrameStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// The playbook planned apart from its painting: the plays' pages numbered
// from what each file held when planned, each play read again when its
// storyboard is painted.
class TestBookPlan : public QObject {
    Q_OBJECT
private slots:
    void plan_numbersThePagesOfThePlaysThatRead();
    void aPlayChangedAfterThePlan_failsTheBookAndLeavesNothing();
    void namesWithControlCharacters_reachNoTitle();
};

namespace {

QString play(const char *name)
{
    return QStringLiteral(KORVANTE_PLAYS "/%1.txt").arg(QString::fromLatin1(name));
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A play whose red 1 moves in each of its `frames` frames.
bool writePlay(const QString &path, int frames)
{
    FrameStore store;
    store.CreateFrames();
    for (int n = 2; n <= frames; ++n)
        store.Frames(n).PutRED_x(1, 1000 + 100 * n);
    store.DataFileName = path;
    return WriteDataFile(store).isEmpty();
}

} // namespace

void TestBookPlan::plan_numbersThePagesOfThePlaysThatRead()
{
    QTemporaryDir dir;
    const BookPlan plan = PlanBook({play("horns"), dir.filePath("missing.txt"), play("zone23")}, BookSettings{});
    QCOMPARE(plan.plays.size(), size_t(3));
    QCOMPARE(plan.readable, (std::vector<int>{0, 2}));
    QCOMPARE(plan.unreadable, std::vector<int>{1});
    QVERIFY(!plan.plays[1].failure.isEmpty());
    QCOMPARE(plan.contentsPages.size(), 1);
    QVERIFY(plan.unreadablePages.isEmpty());
    // The cover, the contents, the legend, then each play's storyboard.
    const BookPlay &horns = plan.plays[0];
    const BookPlay &zone = plan.plays[2];
    QCOMPARE(horns.title, QStringLiteral("horns"));
    QCOMPARE(horns.page, 4);
    QVERIFY(horns.pages >= 1);
    QCOMPARE(zone.page, horns.page + horns.pages);
    QCOMPARE(plan.pages, zone.page + zone.pages - 1);
    QCOMPARE(plan.frames, horns.last - horns.first + 1 + zone.last - zone.first + 1);
}

// The plan's page numbers hold only for the files as they were: a play
// changed meanwhile fails the book, and the old book stays.
void TestBookPlan::aPlayChangedAfterThePlan_failsTheBookAndLeavesNothing()
{
    QTemporaryDir dir;
    const QString changing = dir.filePath("changing.txt");
    QVERIFY(put(changing, bytesOf(play("horns"))));
    const BookPlan plan = PlanBook({play("zone23"), changing}, BookSettings{});
    QCOMPARE(plan.readable.size(), size_t(2));
    QVERIFY(put(changing, "not a play any more"));
    const QString book = dir.filePath("book.pdf");
    QVERIFY(put(book, "the old book"));
    const QString why = WriteBook(plan, book);
    QVERIFY2(why.contains(QStringLiteral("「changing.txt」が書き出しの途中で読めなくなりました")), qPrintable(why));
    QCOMPARE(bytesOf(book), QByteArray("the old book"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);

    // The play grown by a page meanwhile: the numbering would be wrong.
    QVERIFY(writePlay(changing, 4));
    const BookPlan again = PlanBook({changing}, BookSettings{});
    QCOMPARE(again.plays[0].last, 4);
    QVERIFY(writePlay(changing, 9));
    const QString changed = WriteBook(again, book);
    QVERIFY2(changed.contains(QStringLiteral("書き出しの途中で変わった")), qPrintable(changed));
    QCOMPARE(bytesOf(book), QByteArray("the old book"));
}

// A folder's or a file's name turned round by U+202E, or holding a tab:
// the book's title and the play's title show neither.
void TestBookPlan::namesWithControlCharacters_reachNoTitle()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("春%1リーグ\t戦").arg(QChar(0x202e)));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/horns%1txt.exe.txt").arg(QChar(0x202e));
    QVERIFY(put(path, bytesOf(play("horns"))));
    QCOMPARE(DefaultBookTitle({path}), QStringLiteral("春 リーグ 戦"));
    const BookPlan plan = PlanBook({path}, BookSettings{});
    QCOMPARE(plan.plays[0].title, QStringLiteral("horns txt.exe"));
}

QTEST_MAIN(TestBookPlan)
#include "test_bookplan.moc"
