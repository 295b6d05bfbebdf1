/*
 * Starts the built program as a child process with --export and checks its exit code, its standard
 * error and the PDF or picture it leaves. A test gathers arguments from play() and path(), hands
 * them to run(), then reads the result back through text() and pages(), which wrap pdftotext and
 * pdfinfo. The tests share one temporary directory that init() empties beforehand, so a test can
 * check exactly which files an export left. The fast-break and names tests first build a play of
 * their own with FrameStore and WriteDataFile. Expected page numbers rest on one order: cover,
 * contents, legend, then the plays, which start on page 4 while the contents fill one page.
 */
#include "datafile/DataFile.h"
#include "model/FrameStore.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// The playbook and the ready-made plays from a shell, as a coach runs them:
// korvante --export book.pdf PLAY..., read back with pdfinfo and pdftotext;
// each shipped play read and exported; the players' names in an export.
class TestPlaybook : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void book_ofThreePlays_hasItsPagesContentsAndTitles();
    void book_leavesOutAnUnreadablePlay_andSaysWhy();
    void book_ofNoReadablePlay_failsAndWritesNothing();
    void book_refusesWhatIsNoBook_data();
    void book_refusesWhatIsNoBook();
    void book_titleIsTheFolderUnlessGiven();
    void book_longTitleKeepsClearOfTheContentsHeading();
    void book_saysEveryUnreadablePlay_overAsManyPagesAsNeeded();
    void book_turnsEachPlaysPagesItsOwnWay();
    void shippedPlays_readAndExport_data();
    void shippedPlays_readAndExport();
    void shippedPlays_standBesideTheBuiltProgram();
    void names_showInExportsUnlessLeftOut();

private:
    // What a finished run leaves to check: its exit code and the raw bytes of standard error.
    // Standard output is not kept.
    struct Run {
        int exitCode;
        QByteArray err;
    };
    Run run(const QStringList &arguments);
    QString text(const QString &pdf, int page = 0);   // 0: every page
    int pages(const QString &pdf);
    // A path inside the temporary directory; the file need not exist, and some tests pass such a
    // name on purpose.
    QString path(const QString &name) const { return QDir(dir_.path()).filePath(name); }

    // One directory for the life of the test object. Its path stays the same although init()
    // deletes and recreates the directory itself.
    QTemporaryDir dir_;
};

namespace {

// The reference copies: shipped() lists them, and the copies beside the program must match them
// byte for byte.
const QDir Plays(QStringLiteral(KORVANTE_PLAYS));
// Where the program finds them: the ready-made plays it names by their own names.
const QDir Beside(QFileInfo(QStringLiteral(KORVANTE_PROGRAM)).dir().filePath(QStringLiteral("plays")));

QString play(const char *name)
{
    // Pointing into Beside matters for titles: from here horns.txt appears in a book as ホーンズ,
    // while a copy elsewhere is titled by its file name.
    return Beside.filePath(QString::fromLatin1(name) + QStringLiteral(".txt"));
}

QStringList shipped()
{
    // Listed from Plays and not from Beside, so a play that was not copied next to the program
    // makes a test fail instead of dropping out of the list.
    QStringList names = Plays.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    // The build file also matches *.txt and would otherwise be counted and read as a play.
    names.removeAll(QStringLiteral("CMakeLists.txt"));
    return names;
}

QByteArray output(const QString &program, const QStringList &arguments)
{
    // A tool that does not start, runs past 60 seconds or exits with an error gives an empty
    // array, which text() turns into an empty string and pages() into 0.
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // Opened without the Text flag, so the "\r\n" in a test's bytes reaches the disk unchanged. A
    // failed or short write ends the whole test program, because a QVERIFY in this free function
    // would not stop the test that called it.
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

} // namespace

void TestPlaybook::initTestCase()
{
    // A QSKIP in initTestCase() skips every test of the class, so a machine without these tools
    // reports a skip and not a row of failures.
    for (const char *tool : {"pdfinfo", "pdftotext"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QSKIP("poppler-utils are missing");
    // Keeps the data-driven tests from running on an empty or partial list. Adding or removing a
    // play means changing this number.
    QCOMPARE(shipped().size(), 10);
}

void TestPlaybook::init()
{
    // Qt Test calls init() before each test function and before each data row. removeRecursively()
    // deletes the directory too, so it has to be made again before a test writes into it.
    QDir(dir_.path()).removeRecursively();
    QDir().mkpath(dir_.path());
}

TestPlaybook::Run TestPlaybook::run(const QStringList &arguments)
{
    QProcess process;
    // The child inherits the environment except for the display and the Qt platform choice: an
    // export has to work from a shell that has neither.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(KORVANTE_PROGRAM), arguments);
    // A hung program ends the whole test run after two minutes, so callers can rely on the exit
    // code of a finished process.
    if (!process.waitForFinished(120000))
        qFatal("korvante did not finish");
    return {process.exitCode(), process.readAllStandardError()};
}

QString TestPlaybook::text(const QString &pdf, int page)
{
    // -layout keeps text that stands side by side on one output line. The contents checks need
    // this, since they look for a play's name and its page number on the same line.
    QStringList arguments{QStringLiteral("-layout")};
    // The same number as first and last page picks one page: page 2 becomes "-f 2 -l 2". The
    // closing "-" in the call sends the text to standard output.
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    return QString::fromUtf8(output(QStringLiteral("pdftotext"), arguments + QStringList{pdf, QStringLiteral("-")}));
}

int TestPlaybook::pages(const QString &pdf)
{
    const QString info = QString::fromUtf8(output(QStringLiteral("pdfinfo"), {pdf}));
    // Without a match the capture is empty and toInt() gives 0, so a failed pdfinfo shows up as a
    // book of no pages.
    return QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info).captured(1).toInt();
}

void TestPlaybook::book_ofThreePlays_hasItsPagesContentsAndTitles()
{
    const QString book = path("book.pdf");
    const Run r = run({"--export", book, "--title", "春のリーグ戦", play("horns"), play("zone23"), play("5out")});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    // Compared as a whole, so even a warning from an otherwise successful export fails here.
    QCOMPARE(r.err, QByteArray());
    // The cover, the contents, the legend, then each play's storyboard.
    const int total = pages(book);
    QVERIFY(QString::fromUtf8(output("pdfinfo", {book})).contains(QStringLiteral("春のリーグ戦")));

    const QString cover = text(book, 1);
    QVERIFY2(cover.contains(QStringLiteral("春のリーグ戦")), qPrintable(cover));
    QVERIFY(cover.contains(QLocale(QLocale::Japanese).toString(QDate::currentDate(), QStringLiteral("yyyy年M月d日"))));
    QVERIFY(cover.contains(QStringLiteral("3 プレー")));

    // Each play by its own name (the template menu's), with the page it
    // starts on, in the order given.
    const QString contents = text(book, 2);
    QVERIFY2(contents.contains(QStringLiteral("目次")), qPrintable(contents));
    const QStringList names{"ホーンズ", "2-3ゾーン", "5アウト"};
    // Becomes (ホーンズ|2-3ゾーン|5アウト)\s+(\d+)\n, so the page number must be the last thing on its line.
    const QRegularExpression entry(QStringLiteral("(%1)\\s+(\\d+)\\n").arg(names.join(u'|')));
    QStringList found;
    QList<int> starts;
    for (auto it = entry.globalMatch(contents); it.hasNext();) {
        const auto m = it.next();
        found << m.captured(1);
        starts << m.captured(2).toInt();
    }
    // One comparison covers order, gaps and duplicates. It also ensures that starts holds three
    // entries before it is indexed below.
    QCOMPARE(found, names);
    QCOMPARE(starts.first(), 4);
    QVERIFY(!contents.contains(QStringLiteral("horns")));
    QVERIFY(!contents.contains(QStringLiteral("読み込めなかった")));

    QVERIFY(text(book, 3).contains(QStringLiteral("記号の見かた")));
    QVERIFY(text(book, 3).contains(QStringLiteral("スクリーン")));
    // Each play's own title over each of its pages, "n / N" over the whole book.
    starts << total + 1;
    // The total + 1 just appended closes the last play's range. With starts 4, 5, 7 and a total of
    // 8 the list is 4, 5, 7, 9, so page 8 belongs to the third play.
    for (int n = 1; n <= total; ++n) {
        const QString page = text(book, n);
        // The word boundaries keep page 1 of 8 from matching inside "11 / 8"; the spaces around
        // the slash are optional in the extracted text.
        QVERIFY2(page.contains(QRegularExpression(QStringLiteral("\\b%1 ?/ ?%2\\b").arg(n).arg(total))), qPrintable(page));
        // Pages 1 to 3 lie before starts[0] and fall into no play's range, so no title is asked of
        // them here.
        for (int p = 0; p < names.size(); ++p)
            if (n >= starts[p] && n < starts[p + 1])
                QVERIFY2(page.trimmed().startsWith(names[p]), qPrintable(page));
    }
    QVERIFY(text(book, 4).contains(QStringLiteral("フレーム 1")));
    QVERIFY(text(book).contains(QStringLiteral("5がゴール下でシュート。")));
    // Hidden files are listed too, so a temporary dot file left behind by the export would fail
    // this.
    QCOMPARE(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"book.pdf"});
}

void TestPlaybook::book_leavesOutAnUnreadablePlay_andSaysWhy()
{
    // Two kinds of failure are mixed: this file exists but does not hold a play, and missing.txt
    // is not created at all. Both stand between readable plays, so box shows that the book goes on
    // after them.
    writeFile(path("broken.txt"), "\"x\"\r\n\"Ball\"\r\n");
    const QString book = path("book.pdf");
    const Run r = run({"--export", book, play("giveandgo"), path("broken.txt"), path("missing.txt"), play("box")});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    // Said on the shell too, one line each.
    const QStringList said = QString::fromUtf8(r.err).split(u'\n', Qt::SkipEmptyParts);
    // Checked before said[0] and said[1] are read. The lines are expected in the order of the
    // arguments.
    QCOMPARE(said.size(), 2);
    // Each file named once on its line.
    QCOMPARE(said[0].count(QStringLiteral("broken.txt")), 1);
    QCOMPARE(said[1].count(QStringLiteral("missing.txt")), 1);

    const QString contents = text(book, 2);
    QVERIFY2(contents.contains(QStringLiteral("読み込めなかったプレー")), qPrintable(contents));
    // Each unreadable play listed once, named once.
    QCOMPARE(contents.count(QStringLiteral("broken.txt")), 1);
    QCOMPARE(contents.count(QStringLiteral("missing.txt")), 1);
    QCOMPARE(contents.count(QStringLiteral("ファイルがありません")), 1);
    QVERIFY(QRegularExpression(QStringLiteral("ギブ＆ゴー\\s+4\\n")).match(contents).hasMatch());
    // Where box starts depends on how many pages the first play fills, so the number is read from
    // the contents. A failed match gives 0, which the next check rejects.
    const int boxPage = QRegularExpression(QStringLiteral("ボックス\\s+(\\d+)\\n")).match(contents).captured(1).toInt();
    QVERIFY2(boxPage > 4, qPrintable(contents));
    QVERIFY(text(book, boxPage).trimmed().startsWith(QStringLiteral("ボックス")));
}

void TestPlaybook::book_ofNoReadablePlay_failsAndWritesNothing()
{
    writeFile(path("broken.txt"), "not a play");
    const Run r = run({"--export", path("book.pdf"), path("broken.txt"), path("missing.txt")});
    QCOMPARE(r.exitCode, 1);
    // One line has to name both files, unlike the partly readable book, which reports one line per
    // file.
    QCOMPARE(r.err.count('\n'), 1);
    QVERIFY(r.err.contains("broken.txt"));
    QVERIFY(r.err.contains("missing.txt"));
    QCOMPARE(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"broken.txt"});
}

void TestPlaybook::book_refusesWhatIsNoBook_data()
{
    // "OUT" in the arguments stands for a path in the temporary directory and is filled in by the
    // test; "why" is text the error line must contain.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("why");
    QTest::newRow("several plays into a picture") << QStringList{"--export", "OUT.png", play("box"), play("horns")}
                                                  << QStringLiteral(".pdf");
    QTest::newRow("frames of several plays") << QStringList{"--export", "OUT.pdf", "--frames", "1-3", play("box"),
                                                            play("horns")}
                                             << QStringLiteral("--frames");
}

void TestPlaybook::book_refusesWhatIsNoBook()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, why);
    // Turns "OUT.png" into the path of out.png in the temporary directory, keeping the extension
    // that the case is about.
    arguments.replaceInStrings(QStringLiteral("OUT"), path("out"));
    const Run r = run(arguments);
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.err.count('\n'), 1);
    QVERIFY2(QString::fromUtf8(r.err).contains(why), r.err.constData());
    // The plays are read from beside the program, so a refused export must leave this directory
    // empty.
    QVERIFY(QDir(dir_.path()).isEmpty());
}

void TestPlaybook::book_titleIsTheFolderUnlessGiven()
{
    // Both plays are copied into one folder and no --title is given, so the folder's name has to
    // appear on the cover and on the contents page.
    QDir(dir_.path()).mkdir(QStringLiteral("秋の練習"));
    const QString folder = path("秋の練習");
    for (const char *name : {"horns", "box"})
        QFile::copy(play(name), QDir(folder).filePath(QString::fromLatin1(name) + ".txt"));
    const QString book = path("book.pdf");
    const Run r = run({"--export", book, QDir(folder).filePath("horns.txt"), QDir(folder).filePath("box.txt")});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    QVERIFY(text(book, 1).contains(QStringLiteral("秋の練習")));
    QVERIFY(text(book, 2).contains(QStringLiteral("秋の練習")));
}

// The contents page's heading and the book's title share a line: a long title is cut before the heading.
void TestPlaybook::book_longTitleKeepsClearOfTheContentsHeading()
{
    const QString book = path("book.pdf");
    // The title is 2000 copies of one character without a space, far wider than a page, and that
    // character also identifies the title among the extracted words.
    const Run r = run({"--export", book, "--title", QString(2000, QChar(0x9577)), play("horns"), play("box")});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    // -bbox prints each word with its coordinates, which the plain text from text() does not
    // carry.
    const QString words = QString::fromUtf8(output(QStringLiteral("pdftotext"),
                                                   {"-bbox", "-f", "2", "-l", "2", book, "-"}));
    const QRegularExpression word(QStringLiteral("<word xMin=\"([\\d.]+)\"[^>]*xMax=\"([\\d.]+)\"[^>]*>([^<]*)</word>"));
    // -1 means not found. The right edge of the heading and the left edge of the title are kept;
    // both must be found before they are compared.
    double headingRight = -1, titleLeft = -1;
    for (auto it = word.globalMatch(words); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(3) == QStringLiteral("目次"))
            headingRight = m.captured(2).toDouble();
        else if (m.captured(3).startsWith(QChar(0x9577)))
            titleLeft = m.captured(1).toDouble();
    }
    QVERIFY(headingRight > 0 && titleLeft > 0);
    QVERIFY2(titleLeft > headingRight, qPrintable(QStringLiteral("title from %1, heading to %2").arg(titleLeft).arg(headingRight)));
}

// A whole folder chosen, notes and all: every play left out is named, none lost at a page's foot.
void TestPlaybook::book_saysEveryUnreadablePlay_overAsManyPagesAsNeeded()
{
    QStringList arguments{"--export", path("book.pdf"), play("horns"), play("box")};
    for (int i = 1; i <= 60; ++i) {
        // The path is appended first and then read back with last(), so the file written is the
        // one passed to the program.
        arguments << path(QStringLiteral("note%1.txt").arg(i));
        writeFile(arguments.last(), "not a play\r\n");
    }
    const Run r = run(arguments);
    QVERIFY2(r.exitCode == 0, r.err.constData());
    const QString all = text(path("book.pdf"));
    // The mark before the name and the colon after it tie the match to an entry in the list of
    // unreadable plays, and ".txt" right after the number keeps note1 from matching note10.
    for (int i = 1; i <= 60; ++i)
        QVERIFY2(all.contains(QStringLiteral("・note%1.txt：").arg(i)), qPrintable(QString::number(i)));
    const int total = pages(path("book.pdf"));
    for (int n = 1; n <= total; ++n)
        QVERIFY2(text(path("book.pdf"), n).contains(QRegularExpression(QStringLiteral("\\b%1 ?/ ?%2\\b").arg(n).arg(total))),
                 qPrintable(QString::number(n)));
    // The plays' pages follow the contents: horns' page number is right.
    const QString contents = text(path("book.pdf"), 2);
    // The number may be separated from the name by spaces or dots. Without a match it is 0, and
    // text() reads the whole book for page 0, so the check that it is above 3 has to come before
    // it is used.
    const int hornsPage = QRegularExpression(QStringLiteral("ホーンズ[ .]*(\\d+)")).match(contents).captured(1).toInt();
    QVERIFY(hornsPage > 3);
    QVERIFY(text(path("book.pdf"), hornsPage).contains(QStringLiteral("ホーンズ")));
    // The legend stands directly before the first play, so this fails if the extra contents pages
    // are not counted in the printed number.
    QVERIFY(text(path("book.pdf"), hornsPage - 1).contains(QStringLiteral("記号の見かた")));
}

void TestPlaybook::book_turnsEachPlaysPagesItsOwnWay()
{
    // A fast break over the whole court: its pages landscape, the
    // half-court zone's upright, in one book.
    FrameStore store;
    // Red 1 runs from y 8500 in frame 1 to y 1200 in frame 2, so the play needs both ends of the
    // court.
    store.CreateFrames();
    store.Frames(1).PutRED_x(1, 2800);
    store.Frames(1).PutRED_y(1, 8500);
    store.Frames(2).PutRED_x(1, 2800);
    store.Frames(2).PutRED_y(1, 1200);
    store.DataFileName = path("fastbreak.txt");
    // The store carries its own target path, so DataFileName is set before the call. An empty
    // string means success.
    QCOMPARE(WriteDataFile(store), QString());
    const QString book = path("book.pdf");
    const Run r = run({"--export", book, store.DataFileName, play("zone23")});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    const int total = pages(book);
    // Given a page range, pdfinfo prints a size line for each page instead of a single one for the
    // document.
    const QString sizes = QString::fromUtf8(output("pdfinfo", {"-f", "1", "-l", QString::number(total), book}));
    // Captures width and height: "Page    4 size: 842 x 595 pts" gives 842 and 595, which is
    // landscape. The " size" after the number keeps page 1 from matching page 10.
    const auto size = [&sizes](int page) {
        return QRegularExpression(QStringLiteral("Page +%1 size: +([0-9.]+) x ([0-9.]+)").arg(page)).match(sizes);
    };
    // The fast break's two frames on page 4, the zone from page 5 on.
    for (int page = 1; page <= total; ++page)
        QVERIFY2((size(page).captured(1).toDouble() > size(page).captured(2).toDouble()) == (page == 4), qPrintable(sizes));
    QVERIFY(text(book, 4).trimmed().startsWith(QStringLiteral("fastbreak")));
    QVERIFY(text(book, 5).trimmed().startsWith(QStringLiteral("2-3ゾーン")));
}

void TestPlaybook::shippedPlays_readAndExport_data()
{
    QTest::addColumn<QString>("name");
    // Each file gets a row named after it, so a failure names the play and the others still run.
    for (const QString &name : shipped())
        QTest::newRow(qPrintable(name)) << name;
}

void TestPlaybook::shippedPlays_readAndExport()
{
    QFETCH(QString, name);
    FrameStore store;
    store.CreateFrames();
    store.DataFileName = Plays.filePath(name);
    QCOMPARE(ReadDataFile(store), QString());
    // A real set: Japanese comments, red attacking the top basket.
    const QString first = store.Frames(1).GetComment();
    // The ranges cover hiragana and katakana (3040 to 30ff) and the common kanji (4e00 to 9fff);
    // one such character is enough.
    QVERIFY2(first.contains(QRegularExpression(QStringLiteral("[\\x{3040}-\\x{30ff}\\x{4e00}-\\x{9fff}]"))), qPrintable(first));
    // y grows downwards, so a small value puts red 1 in the upper part of the court.
    QVERIFY(store.Frames(1).GetRED_y(1) < 5040);

    // Beside the program it is a ready-made play, titled by the name the
    // template menu gives it; the same file elsewhere is the coach's own,
    // titled by its file's name.
    const QString label = first.section(u'\r', 0, 0);
    const QString pdf = path("play.pdf");
    Run r = run({"--export", pdf, Beside.filePath(name)});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    // The first line's first column: a short play's legend may stand beside.
    const auto titleOf = [this](const QString &file) {
        // Two or more spaces separate columns in the laid-out text, so the cut drops a legend
        // beside the title but keeps single spaces within it.
        static const QRegularExpression gap(QStringLiteral("\\s{2,}"));
        return text(file).trimmed().section(u'\n', 0, 0).trimmed().section(gap, 0, 0);
    };
    // The label is frame 1's comment up to its first carriage return, so the title must equal that
    // comment's first line.
    QCOMPARE(titleOf(pdf), label);
    const QString own = path(name);
    // Same bytes and same file name, so the folder is the one thing that can change the title. For
    // horns.txt it must now be "horns".
    QVERIFY(QFile::copy(Plays.filePath(name), own));
    r = run({"--export", pdf, own});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    QCOMPARE(titleOf(pdf), QFileInfo(name).completeBaseName());
    r = run({"--export", path("play.png"), "--frame", "2", "--size", "640x480", Plays.filePath(name)});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    QCOMPARE(QImage(path("play.png")).size(), QSize(640, 480));
}

void TestPlaybook::shippedPlays_standBesideTheBuiltProgram()
{
    // Going by the source list means a missing copy fails at open(), and a stale one fails in the
    // comparison of the bytes.
    for (const QString &name : shipped()) {
        QFile built(Beside.filePath(name));
        QFile source(Plays.filePath(name));
        QVERIFY2(built.open(QIODevice::ReadOnly) && source.open(QIODevice::ReadOnly), qPrintable(name));
        QCOMPARE(built.readAll(), source.readAll());
    }
}

void TestPlaybook::names_showInExportsUnlessLeftOut()
{
    FrameStore store;
    store.CreateFrames();
    store.Frames(1).PutRED_x(1, 1500);
    store.Frames(1).PutRED_y(1, 2000);
    store.Frames(1).PutRED_name(1, QStringLiteral("山田"));
    store.Frames(1).PutBLK_name(2, QStringLiteral("No.2"));   // the start-up name: none shown
    store.DataFileName = path("named.txt");
    QCOMPARE(WriteDataFile(store), QString());

    const QString pdf = path("named.pdf");
    QCOMPARE(run({"--export", pdf, "--frames", "1-2", store.DataFileName}).exitCode, 0);
    QVERIFY(text(pdf).contains(QStringLiteral("山田")));
    QVERIFY(!text(pdf).contains(QStringLiteral("No.2")));
    QCOMPARE(run({"--export", pdf, "--frames", "1-2", "--no-names", store.DataFileName}).exitCode, 0);
    QVERIFY(!text(pdf).contains(QStringLiteral("山田")));

    // In a picture, under red 1 and nowhere else.
    const QStringList picture{"--frame", "1", "--size", "800x800", "--court", "full", "--no-captions"};
    // The two pictures share every option except --no-names, so the pixels that differ are those
    // of the drawn name.
    QCOMPARE(run(QStringList{"--export", path("on.png")} + picture + QStringList{store.DataFileName}).exitCode, 0);
    QCOMPARE(run(QStringList{"--export", path("off.png")} + picture + QStringList{"--no-names", store.DataFileName}).exitCode, 0);
    const QImage on = QImage(path("on.png")).convertToFormat(QImage::Format_RGB32);
    const QImage off = QImage(path("off.png")).convertToFormat(QImage::Format_RGB32);
    // Equal sizes are needed before the loop, which reads both images with the bounds of the
    // first.
    QCOMPARE(on.size(), off.size());
    QRect changed;
    int count = 0;
    for (int y = 0; y < on.height(); ++y)
        for (int x = 0; x < on.width(); ++x)
            if (on.pixel(x, y) != off.pixel(x, y)) {
                // Starts from a null rectangle and grows by single pixels into the bounding box of
                // all differences.
                changed |= QRect(x, y, 1, 1);
                ++count;
            }
    // More than a few stray pixels must differ. This also rules out two equal pictures, for which
    // the rectangle would still be null.
    QVERIFY2(count > 30, qPrintable(QString::number(count)));
    // Red 1's centre at (1680, 2180) twips of a board 6000 x 10000 wide: the
    // name lies just under it, in the court's upper left part.
    QVERIFY2(changed.top() > 0.16 * on.height() && changed.bottom() < 0.32 * on.height(),
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(changed.x()).arg(changed.y()).arg(changed.width()).arg(changed.height())));
    // Red 1's centre is at 1680 of 6000, or 0.28 of the board's width, so the name has to end left
    // of the middle: before x 400 in this 800 pixel picture.
    QVERIFY(changed.right() < on.width() / 2);
}

// Runs on a QCoreApplication, so the test itself needs no display either; QImage works without a
// GUI application.
QTEST_GUILESS_MAIN(TestPlaybook)
#include "test_playbook.moc"
