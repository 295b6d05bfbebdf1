/*
 * Writes plays as PDF storyboards and inspects the result from outside with pdfinfo, pdftotext,
 * pdffonts and pdftoppm, while other tests check the page geometry directly through the layout
 * functions. The helpers build plays that fill the full court, stay in the upper half or hold two
 * plain runs, since the view a play needs decides the page's orientation and its number of panels.
 * The written files share one temporary folder, except in the tests that check what a cancelled or
 * refused export leaves behind, which use a folder of their own. WriteStoryboard returns an empty
 * string both on success and on a cancel, so a cancel shows only in the files.
 */
#include "export/Storyboard.h"

#include "FormatNamed.h"
#include "PlayBuilder.h"
#include "model/FrameStore.h"
#include "reading/PlayReading.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

const QString Title = QStringLiteral("速攻パターン.txt");

// The number stands between fixed characters, so the text of frame 1 is not found inside that of
// frame 11 and a search proves which frame was printed.
QString commentOf(int frame)
{
    return QStringLiteral("第%1場面：左へ展開").arg(frame);
}

// Every marker moves from frame to frame, and red 1 keeps the ball.
FrameStore playStore()
{
    FrameStore store;
    store.CreateFrames();
    // The remainder changes at each step, so the markers never stand still, yet the offsets stay
    // bounded over all the frames: red 1 has x 1540 in frame 1, 2260 in frame 19 and 1500 again in
    // frame 20. The reds keep to y 4640 or less and the blacks to 5550 or more, so the play fills
    // both halves and the automatic view has to show the full court.
    for (int n = 1; n <= FrameStore::LastFrame; ++n) {
        ClassFrame &f = store.Frames(n);
        for (int k = 1; k <= 5; ++k) {
            f.PutRED_x(k, 600 + 900 * k + 40 * (n % 20));
            f.PutRED_y(k, 1000 + 500 * k + 60 * (n % 20));
            f.PutBLK_x(k, 5400 - 900 * k + 30 * (n % 20));
            f.PutBLK_y(k, 9000 - 500 * k - 50 * (n % 20));
        }
        // A fixed distance from red 1 in each frame, so the ball travels with him.
        f.PutBall_x(f.GetRED_x(1) + 200);
        f.PutBall_y(f.GetRED_y(1) + 100);
        f.PutComment(commentOf(n));
    }
    return store;
}

// The upright full court asked for: portrait pages of six.
ExportSettings framesOf(int first, int last, scene::Court court = scene::Court::Full)
{
    // Settings not named here keep the Storyboard format's defaults. Tests that want the view
    // chosen from the play must pass Court::Auto, because this helper asks for the full court
    // otherwise.
    ExportSettings settings = FormatNamed("Storyboard").Defaults();
    settings.first = first;
    settings.last = last;
    settings.court = court;
    return settings;
}

// Frames 1..n in the upper half: red 1..5 move, the rest stay on the bench.
FrameStore halfCourtStore(int n)
{
    FrameStore store;
    store.CreateFrames();
    for (int f = 1; f <= n; ++f)
        for (int k = 1; k <= 5; ++k) {
            // Only x depends on the frame, 30 units further each time, while y stays between 1500
            // and 3500, which keeps the play in one half.
            store.Frames(f).PutRED_x(k, 800 + 900 * (k - 1) + 30 * f);
            store.Frames(f).PutRED_y(k, 1000 + 500 * k);
            // Even frames carry a placeholder such as COMMENTS 2 and odd ones a real comment; the
            // placeholder test relies on this mix.
            store.Frames(f).PutComment(f % 2 ? commentOf(f) : QStringLiteral("COMMENTS %1").arg(f));
        }
    return store;
}

// Eight frames in the upper half: red 1 and black 1 stand in the first
// seven, then run across the court side by side, where no line is.
FrameStore twoRunsStore()
{
    FrameStore store;
    store.CreateFrames();
    for (int f = 1; f <= 8; ++f) {
        // Both markers change x only between frames 7 and 8 and keep their y, so the two runs are
        // level and 600 units apart. A stroke can then be measured straight across, from top to
        // bottom.
        store.Frames(f).PutRED_x(1, f < 8 ? 1200 : 4200);
        store.Frames(f).PutRED_y(1, 3800);
        store.Frames(f).PutBLK_x(1, f < 8 ? 1200 : 4200);
        store.Frames(f).PutBLK_y(1, 4400);
    }
    return store;
}

// The width of the stroke that `from` to `to` (device pixels) crosses: the
// run of pixels darker than half way between white and the darkest one.
int strokeWidth(const QImage &page, QPointF from, QPointF to)
{
    QList<int> grey;
    const int steps = int(QLineF(from, to).length());
    for (int i = 0; i <= steps; ++i)
        grey.append(qGray(page.pixel(QLineF(from, to).pointAt(double(i) / steps).toPoint())));
    // Light grey above 235 counts as bare paper, so a line that meets no stroke gives 0 instead of
    // a width made of faint shades.
    const int darkest = *std::min_element(grey.begin(), grey.end());
    if (darkest > 235)
        return 0;
    // The limit follows the stroke's own darkness, so a pale line is measured by the same rule as
    // a black one: with a darkest grey of 55 the samples below 155 count, with 0 those below 127.
    // Samples are counted wherever they lie, so the line must cross one stroke only.
    return int(std::count_if(grey.begin(), grey.end(), [&](int g) { return g < (255 + darkest) / 2; }));
}

// Hidden files and folders are included, so a temporary file left behind shows up. An empty folder
// gives an empty string, and so does one that does not exist.
QString entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(QLatin1Char(' '));
}

// pdftotext puts spaces and line breaks where the page layout does, so a wrapped comment is found
// only when both it and the page's text have lost theirs. The text is taken by value, and the
// caller's string stays as it was.
QString withoutSpace(QString text)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return text.remove(space);
}

} // namespace

// The PDF storyboard, read back with poppler's own tools.
class TestStoryboard : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void page_holdsSixPanelsInTwoColumnsBetweenTitleAndFooter();
    void pages_areA4AndSixFramesEach_data();
    void pages_areA4AndSixFramesEach();
    void text_isSelectable();
    void longComment_isCutWithEllipsis();
    void fonts_areEmbedded();
    void progress_hearsEveryFrame();
    void cancel_leavesNothing_andKeepsAnOldFile();
    void unusableFolder_isNamed_andNothingIsWritten_data();
    void unusableFolder_isNamed_andNothingIsWritten();
    void badRange_isRefused();
    void legend_namesTheSymbolsUsed_onTheFirstPage_data();
    void legend_namesTheSymbolsUsed_onTheFirstPage();
    void legend_makesRoomUnderTheTitle();
    void pages_followThePlaysView_data();
    void pages_followThePlaysView();
    void court_isAtLeastTwiceTheUprightOne_data();
    void court_isAtLeastTwiceTheUprightOne();
    void text_sitsUnderItsOwnCourt();
    void placeholderComments_areNotPrinted_andTheTitleIsOnEveryPage();
    void strokes_areHeavierThanTheCourt();
    void sixFrames_ofAHalfCourtPlay_fitOnePage();

private:
    // The tool's standard output, or "failed: " and its errors.
    QString run(const QString &tool, const QStringList &arguments);
    // The path of a storyboard of playStore's frames, or an empty string when the export failed;
    // callers check that before running a tool on it.
    QString written(int first, int last);

    // Shared by the tests of one run and removed with the object, so each file written here needs
    // a name of its own unless it may be overwritten.
    QTemporaryDir dir_;
};

void TestStoryboard::initTestCase()
{
    // Keeps lookups through QStandardPaths away from the user's own files.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(dir_.isValid());
}

QString TestStoryboard::run(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(QStandardPaths::findExecutable(tool), arguments);
    // A tool that does not start, or runs for more than 30 seconds, is reported like one that
    // returns an error code; the prefix is what TOOL_OUTPUT looks for.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("failed: ") + QString::fromUtf8(process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString TestStoryboard::written(int first, int last)
{
    // The range is part of the name, so tests asking for different frames do not write over each
    // other's files.
    const QString path = dir_.filePath(QStringLiteral("作戦_%1_%2.pdf").arg(first).arg(last));
    const QString message = WriteStoryboard(playStore(), framesOf(first, last), path, Title, {});
    return message.isEmpty() ? path : QString();
}

// Runs a poppler tool on the storyboard; skips the test when it is missing.
#define TOOL_OUTPUT(out, tool, ...)                                                                                \
    if (QStandardPaths::findExecutable(QStringLiteral(tool)).isEmpty())                                           \
        QSKIP(tool " is not installed (Debian: poppler-utils)");                                                  \
    const QString out = run(QStringLiteral(tool), __VA_ARGS__);                                                    \
    QVERIFY2(!out.startsWith(QLatin1String("failed: ")), qPrintable(out))

void TestStoryboard::page_holdsSixPanelsInTwoColumnsBetweenTitleAndFooter()
{
    // A4 at 300 dots per inch: 210 mm / 25.4 * 300 is about 2480, and 297 mm gives about 3508.
    const QSizeF a4(2480, 3508);
    const StoryboardPage page = StoryboardPageLayout(a4, 300);
    QCOMPARE(page.panels.size(), PanelsPerPage);
    const QRectF paper(QPointF(), a4);
    QVERIFY(paper.contains(page.title) && paper.contains(page.footer));
    for (int i = 0; i < PanelsPerPage; ++i) {
        const QRectF &panel = page.panels[i];
        QVERIFY(paper.contains(panel));
        QVERIFY(panel.top() >= page.title.bottom() && panel.bottom() <= page.footer.top());
        // Each pair is compared once, the second index starting above the first.
        for (int j = i + 1; j < PanelsPerPage; ++j)
            QVERIFY(!panel.intersects(page.panels[j]));
        const QRectF court = PanelCourt(panel, 300);
        const QRectF text = PanelText(panel, 300);
        QVERIFY(panel.contains(court) && panel.contains(text) && court.bottom() <= text.top());
    }
    // Panels are numbered along the rows: 0 and 1 stand side by side, and 0, 2 and 4 run down the
    // left column.
    QCOMPARE(page.panels[0].top(), page.panels[1].top());
    QVERIFY(page.panels[0].right() < page.panels[1].left());
    QCOMPARE(page.panels[0].left(), page.panels[2].left());
    QVERIFY(page.panels[0].bottom() < page.panels[2].top());
    QVERIFY(page.panels[2].bottom() < page.panels[4].top());
}

void TestStoryboard::pages_areA4AndSixFramesEach_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("pages");
    QTest::newRow("one frame") << 1 << 1 << 1;
    QTest::newRow("six frames") << 1 << 6 << 1;
    QTest::newRow("seven frames") << 1 << 7 << 2;
    // Frames 40 to 52 are 13, which fill two pages of six and put one frame on a third.
    QTest::newRow("13 frames from 40") << 40 << 52 << 3;
    QTest::newRow("the last frame") << 255 << 255 << 1;
}

void TestStoryboard::pages_areA4AndSixFramesEach()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, pages);
    QCOMPARE(StoryboardPages(last - first + 1), pages);
    const QString path = written(first, last);
    QVERIFY(!path.isEmpty());
    // The macro declares the variable and may skip or fail the test by returning, so it has to
    // stand in the test function itself, at a point where the name is still free.
    TOOL_OUTPUT(info, "pdfinfo", {path});
    // The line break ends the pattern, so an expected 1 does not match a count of 13.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages))), qPrintable(info));
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts \\(A4\\)")).match(info);
    QVERIFY2(size.hasMatch(), qPrintable(info));
    // A4 measures about 595.28 by 841.89 points, hence the rounding before the comparison.
    QCOMPARE(qRound(size.captured(1).toDouble()), 595);
    QCOMPARE(qRound(size.captured(2).toDouble()), 842);
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Title:\\s+") + Title)), qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Creator:\\s+KORVANTE"))), qPrintable(info));
}

void TestStoryboard::text_isSelectable()
{
    // Thirteen frames, so the first page does not start with frame 1 and the last is only partly
    // filled.
    const QString path = written(3, 15);
    QVERIFY(!path.isEmpty());
    for (int page = 1; page <= 3; ++page) {
        TOOL_OUTPUT(text, "pdftotext",
                    {"-enc", "UTF-8", "-f", QString::number(page), "-l", QString::number(page), path, "-"});
        const QString compact = withoutSpace(text);
        QVERIFY2(compact.contains(withoutSpace(Title)), qPrintable(text));
        QVERIFY2(compact.contains(QStringLiteral("%1/3").arg(page)), qPrintable(text));
        // Page 1 starts with frame 3, page 2 with frame 9 and page 3 with frame 15; the limit of
        // 15 in the loop below stops the last page after its single frame.
        const int from = 3 + 6 * (page - 1);
        for (int n = from; n <= std::min(15, from + 5); ++n) {
            QVERIFY2(compact.contains(QStringLiteral("フレーム%1").arg(n)), qPrintable(text));
            QVERIFY2(compact.contains(withoutSpace(commentOf(n))), qPrintable(text));
        }
    }
}

void TestStoryboard::longComment_isCutWithEllipsis()
{
    FrameStore store = playStore();
    // 800 characters, far more than a panel's text area holds.
    store.Frames(2).PutComment(QStringLiteral("ゴール下").repeated(200));
    const QString path = dir_.filePath(QStringLiteral("長い.pdf"));
    QCOMPARE(WriteStoryboard(store, framesOf(1, 3), path, Title, {}), QString());
    TOOL_OUTPUT(text, "pdftotext", {"-enc", "UTF-8", path, "-"});
    QVERIFY2(text.contains(QStringLiteral("…")), qPrintable(text));
    QVERIFY(text.count(QStringLiteral("ゴール")) < 200);
    // The frame after the cut comment still has its own text, so the long one did not push it off
    // the page.
    QVERIFY2(withoutSpace(text).contains(withoutSpace(commentOf(3))), qPrintable(text));
}

void TestStoryboard::fonts_areEmbedded()
{
    const QString path = written(1, 2);
    QVERIFY(!path.isEmpty());
    TOOL_OUTPUT(fonts, "pdffonts", {path});
    // pdffonts prints two heading lines before the fonts, which is why more than two are needed
    // and the loop skips the first two.
    const QStringList lines = fonts.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY2(lines.size() > 2, qPrintable(fonts));
    // Anchored at the end of the line, because the columns before it vary in width and may hold
    // spaces. The three yes or no columns are embedded, subset and Unicode map, followed by the
    // two numbers of the object; the first capture is therefore the embedding.
    static const QRegularExpression row(QStringLiteral("\\s(yes|no)\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+\\s*$"));
    bool japanese = false;
    for (const QString &line : lines.mid(2)) {
        const QRegularExpressionMatch m = row.match(line);
        QVERIFY2(m.hasMatch() && m.captured(1) == QLatin1String("yes"), qPrintable(fonts));
        // At least one font in the file has to be an IPA one, or the embedding checked above says
        // nothing about the Japanese text.
        japanese = japanese || line.startsWith(QLatin1String("IPA"));
    }
    QVERIFY2(japanese, qPrintable(fonts));
}

void TestStoryboard::progress_hearsEveryFrame()
{
    QList<QPair<int, int>> heard;
    const QString path = dir_.filePath(QStringLiteral("進み.pdf"));
    // The frames are counted from 1 within the range and not by their number in the play: frames 5
    // to 12 are heard as 1 of 8 to 8 of 8. Returning true lets the export go on.
    QCOMPARE(WriteStoryboard(playStore(), framesOf(5, 12), path, Title,
                             [&](int done, int total) {
                                 heard.append({done, total});
                                 return true;
                             }),
             QString());
    QCOMPARE(heard.size(), 8);
    for (int i = 0; i < heard.size(); ++i)
        QCOMPARE(heard[i], qMakePair(i + 1, 8));
    QVERIFY(QFile::exists(path));
}

void TestStoryboard::cancel_leavesNothing_andKeepsAnOldFile()
{
    QTemporaryDir dir;
    const QString fresh = dir.filePath(QStringLiteral("新.pdf"));
    int calls = 0;
    // Returns false at the third frame. Exactly three calls out of a possible twenty show that the
    // export stops at once and asks no further.
    const auto cancelAtThree = [&](int done, int) {
        ++calls;
        return done < 3;
    };
    // A cancel is no failure, so the message is empty, as it is after a finished export.
    QCOMPARE(WriteStoryboard(playStore(), framesOf(1, 20), fresh, Title, cancelAtThree), QString());
    QCOMPARE(calls, 3);
    QCOMPARE(entries(dir.path()), QString());

    const QString old = dir.filePath(QStringLiteral("旧.pdf"));
    QFile file(old);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("the old storyboard");
    file.close();
    calls = 0;
    // The same cancel over an existing file: the old bytes have to survive, so the target may not
    // be touched before the export is complete.
    QCOMPARE(WriteStoryboard(playStore(), framesOf(1, 20), old, Title, cancelAtThree), QString());
    QCOMPARE(entries(dir.path()), QStringLiteral("旧.pdf"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("the old storyboard"));
}

void TestStoryboard::unusableFolder_isNamed_andNothingIsWritten_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << QStringLiteral("missing");
    QTest::newRow("a file in its place") << QStringLiteral("file");
    QTest::newRow("read-only") << QStringLiteral("read-only");
}

void TestStoryboard::unusableFolder_isNamed_andNothingIsWritten()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("印刷用"));
    // The missing folder needs no preparation, so that kind has no branch.
    if (kind == QLatin1String("file")) {
        // Closed at the end of this block, leaving an empty file under the folder's name.
        QFile file(folder);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (kind == QLatin1String("read-only")) {
        if (geteuid() == 0)
            QSKIP("root writes into a read-only folder");
        QVERIFY(QDir().mkdir(folder));
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    }
    // Differs by kind, empty for the missing folder and the folder's name for the other two, so
    // the state before the export is kept for comparison.
    const QString before = entries(dir.path());
    const QString message = WriteStoryboard(playStore(), framesOf(1, 3), folder + "/a.pdf", Title, {});
    QVERIFY2(message.contains(folder), qPrintable(message));
    QCOMPARE(entries(dir.path()), before);
    // Holds only for the read-only kind. Its permissions are given back at the end so that the
    // temporary folder can be cleared.
    if (QFileInfo(folder).isDir()) {
        QCOMPARE(entries(folder), QString());
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

void TestStoryboard::badRange_isRefused()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.pdf");
    // A range turned round, one that starts before frame 1 and one that ends past 255; each must
    // return a message and write no file.
    QVERIFY(!WriteStoryboard(playStore(), framesOf(5, 4), path, Title, {}).isEmpty());
    QVERIFY(!WriteStoryboard(playStore(), framesOf(0, 4), path, Title, {}).isEmpty());
    QVERIFY(!WriteStoryboard(playStore(), framesOf(250, 256), path, Title, {}).isEmpty());
    QCOMPARE(entries(dir.path()), QString());
}

// Each row names symbols the first page has to explain and others it must leave out. The absent
// names are sought in all the text of that page, title and comments included, so a title or
// comment containing one would fail the row.
void TestStoryboard::legend_namesTheSymbolsUsed_onTheFirstPage_data()
{
    QTest::addColumn<int>("last");
    QTest::addColumn<QStringList>("named");
    QTest::addColumn<QStringList>("unnamed");
    const QString run = QStringLiteral("カット（ボールなしの動き）");
    const QString dribble = QStringLiteral("ドリブル");
    const QString screen = QStringLiteral("スクリーン");
    const QString handOff = QStringLiteral("手渡し");
    const QString shot = QStringLiteral("シュート");
    const QString defence = QStringLiteral("守備側の動き（薄い線）");
    // Frame 1 to 2: red 1 dribbles, black 1 follows him.
    QTest::newRow("a dribble and the defence") << 2 << QStringList{dribble, defence}
                                               << QStringList{screen, handOff, shot, QStringLiteral("パス")};
    QTest::newRow("the whole play") << 7 << QStringList{run, dribble, screen, handOff, shot, defence}
                                    << QStringList{QStringLiteral("パス")};
}

void TestStoryboard::legend_namesTheSymbolsUsed_onTheFirstPage()
{
    QFETCH(int, last);
    QFETCH(QStringList, named);
    QFETCH(QStringList, unnamed);
    FrameStore store;
    store.CreateFrames();
    const QList<ClassFrame> frames = playbuilder::showcase();
    // The list counts from 0 and the frames from 1, so its first entry becomes frame 1.
    for (int i = 0; i < frames.size(); ++i)
        store.Frames(i + 1) = frames[i];
    const QString path = dir_.filePath(QStringLiteral("凡例_%1.pdf").arg(last));
    QCOMPARE(WriteStoryboard(store, framesOf(1, last), path, Title, {}), QString());
    // Limited to page 1, since the legend is expected there.
    TOOL_OUTPUT(text, "pdftotext", {"-enc", "UTF-8", "-f", "1", "-l", "1", path, "-"});
    const QString compact = withoutSpace(text);
    QVERIFY2(compact.contains(QStringLiteral("凡例")), qPrintable(text));
    for (const QString &name : named)
        QVERIFY2(compact.contains(withoutSpace(name)), qPrintable(name + '\n' + text));
    for (const QString &name : unnamed)
        QVERIFY2(!compact.contains(withoutSpace(name)), qPrintable(name + '\n' + text));
}

void TestStoryboard::legend_makesRoomUnderTheTitle()
{
    const QSizeF a4(2480, 3508);
    const StoryboardPage plain = StoryboardPageLayout(a4, 300);
    // The third argument asks for room for the legend; left out, as in the plain layout, the
    // legend's rectangle is empty.
    const StoryboardPage first = StoryboardPageLayout(a4, 300, 2);
    QVERIFY(plain.legend.isEmpty());
    QVERIFY(first.legend.top() >= first.title.bottom());
    // The small tolerance allows for rounding, as the panel heights come from divisions.
    for (const QRectF &panel : first.panels)
        QVERIFY2(panel.top() >= first.legend.bottom() && panel.bottom() <= first.footer.top() + 1e-6,
                 qPrintable(QStringLiteral("%1 %2 %3 %4").arg(panel.top()).arg(first.legend.bottom()).arg(panel.bottom()).arg(first.footer.top())));
    // The legend's room is taken from the panels' height: they get shorter, while the last row
    // still ends where it did.
    QVERIFY(first.panels[0].height() < plain.panels[0].height());
    QCOMPARE(first.panels[5].bottom(), plain.panels[5].bottom());
}

void TestStoryboard::pages_followThePlaysView_data()
{
    // The court travels as an int and is turned back into scene::Court in the test. The half
    // column picks the play, true for the one in the upper half and false for the one that fills
    // both.
    QTest::addColumn<int>("court");
    QTest::addColumn<bool>("half");
    QTest::addColumn<QString>("pageSize");
    QTest::addColumn<int>("pages");   // of 9 frames
    // Nine frames need two pages at six a page and three at four a page, so the page count tells
    // the two layouts apart.
    QTest::newRow("a half-court play: portrait, six a page to save a page")
        << int(scene::Court::Auto) << true << "595 x 842" << 2;
    QTest::newRow("a full-court play: landscape, four a page") << int(scene::Court::Auto) << false << "842 x 595" << 3;
    QTest::newRow("the upright full court asked for: portrait, six a page")
        << int(scene::Court::Full) << true << "595 x 842" << 2;
    QTest::newRow("the landscape court asked for") << int(scene::Court::Landscape) << true << "842 x 595" << 3;
    QTest::newRow("the lower half asked for") << int(scene::Court::Bottom) << false << "595 x 842" << 2;
}

void TestStoryboard::pages_followThePlaysView()
{
    QFETCH(int, court);
    QFETCH(bool, half);
    QFETCH(QString, pageSize);
    QFETCH(int, pages);
    const FrameStore store = half ? halfCourtStore(9) : playStore();
    const QString path = dir_.filePath(QStringLiteral("向き.pdf"));
    QCOMPARE(WriteStoryboard(store, framesOf(1, 9, scene::Court(court)), path, Title, {}), QString());
    TOOL_OUTPUT(info, "pdfinfo", {path});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages))), qPrintable(info));
    // Either form of the size will do: whole numbers followed by the A4 label, or the same numbers
    // with decimals allowed after the second.
    QVERIFY2(info.contains(QStringLiteral("Page size:       %1 pts (A4)").arg(pageSize))
                 || info.contains(QRegularExpression(QStringLiteral("Page size:\\s+%1(\\.\\d+)? pts").arg(pageSize))),
             qPrintable(info));
}

void TestStoryboard::court_isAtLeastTwiceTheUprightOne_data()
{
    QTest::addColumn<bool>("half");
    QTest::newRow("half court") << true;
    QTest::newRow("full court, landscape pages") << false;
}

// The court's outer lines on a panel, against the upright full court of
// six panels a page that every play got before.
void TestStoryboard::court_isAtLeastTwiceTheUprightOne()
{
    QFETCH(bool, half);
    const FrameStore store = half ? halfCourtStore(9) : playStore();
    const scene::PlayView play = StoryboardView(store, framesOf(1, 9, scene::Court::Auto));
    // Auto has to settle on a definite court here, the upper half or the landscape one, depending
    // on where the play's markers go.
    QCOMPARE(play.view.court, half ? scene::Court::Top : scene::Court::Landscape);
    // Nine frames: a half-court play on pages of six, to save a page.
    const StoryboardShape shape = StoryboardShapeOf(play, 9);
    QCOMPARE(shape.columns * shape.rows, half ? 6 : 4);
    const QSizeF a4(2480, 3508);
    // Landscape pages use the same A4 size with its sides swapped. Room for a legend is set aside
    // only when no free panel can take it.
    const StoryboardPage page = StoryboardPageLayout(shape.landscape ? a4.transposed() : a4, 300,
                                                     shape.legendInAFreePanel ? 0 : 2, shape.columns, shape.rows);
    const scene::View view = StoryboardPanelView(play, page.panels[0], 300);
    // The court's outer lines carried from scene units into page pixels, so the area below is
    // comparable with the upright court's.
    const QRectF lines = view.transform().mapRect(play.view.lines);
    const StoryboardPage before = StoryboardPageLayout(a4, 300);
    const scene::View upright = scene::FitInto(scene::CourtRegion, PanelCourt(before.panels[0], 300));
    // The scale applies to width and height alike, so it enters the area squared.
    const double beforeArea = 336 * 640 * upright.scale * upright.scale;
    const double ratio = lines.width() * lines.height() / beforeArea;
    QVERIFY2(ratio >= 2, qPrintable(QString::number(ratio)));
    QVERIFY(page.panels[0].contains(view.deviceRect()));
}

void TestStoryboard::text_sitsUnderItsOwnCourt()
{
    const FrameStore store = halfCourtStore(4);
    const scene::PlayView play = StoryboardView(store, framesOf(1, 4, scene::Court::Auto));
    // Four panels on a portrait page with no legend, which leaves each panel room that the court
    // may not fill; the checks below fix where the court goes within it.
    const StoryboardPage page = StoryboardPageLayout({2480, 3508}, 300, 0, 2, 2);
    for (const QRectF &panel : page.panels) {
        const scene::View view = StoryboardPanelView(play, panel, 300);
        // The court is held to the top of its area and centred across the panel, so any spare room
        // falls between it and the text, never above it.
        QCOMPARE(view.deviceRect().top(), PanelCourt(panel, 300).top());
        QVERIFY(std::abs(view.deviceRect().center().x() - panel.center().x()) < 1e-6);
        QVERIFY(view.deviceRect().bottom() <= PanelText(panel, 300).top() + 1e-6);
    }
}

void TestStoryboard::placeholderComments_areNotPrinted_andTheTitleIsOnEveryPage()
{
    FrameStore store = halfCourtStore(9);
    // With the even frames of halfCourtStore this covers three forms of the placeholder: the bare
    // word, the word with 0 and the word with the frame's own number.
    store.Frames(9).PutComment(QStringLiteral("COMMENTS"));
    store.Frames(7).PutComment(QStringLiteral("COMMENTS 0"));
    const QString path = dir_.filePath(QStringLiteral("題名.pdf"));
    QCOMPARE(WriteStoryboard(store, framesOf(1, 9, scene::Court::Auto), path, QStringLiteral("giveandgo"), {}), QString());
    TOOL_OUTPUT(text, "pdftotext", {"-enc", "UTF-8", path, "-"});
    QVERIFY2(!text.contains(QStringLiteral("COMMENTS")), qPrintable(text));
    // A real comment must still be printed, or dropping all comments would pass the check above.
    QVERIFY2(withoutSpace(text).contains(withoutSpace(commentOf(5))), qPrintable(text));
    QCOMPARE(text.count(QStringLiteral("giveandgo")), 2);   // nine frames, six a page
    TOOL_OUTPUT(info, "pdfinfo", {path});
    // The line break after the name makes sure the document's title is the given one and nothing
    // more.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Title:\\s+giveandgo\\n"))), qPrintable(info));
}

// Measured on the printed page (pdftoppm at the storyboard's 300 dpi):
// the court's lines thinner than the defence's run, the defence's thinner
// than the attack's.
void TestStoryboard::strokes_areHeavierThanTheCourt()
{
    const FrameStore store = twoRunsStore();
    const ExportSettings settings = framesOf(1, 8, scene::Court::Top);
    const QString path = dir_.filePath(QStringLiteral("strokes.pdf"));
    QCOMPARE(WriteStoryboard(store, settings, path, Title, {}), QString());
    // At the layout's own 300 dpi one pixel of the image is one unit of the page layout, so
    // computed positions can be looked up directly. pdftoppm adds the page number to the given
    // name, hence strokes-2.png.
    TOOL_OUTPUT(out, "pdftoppm", {"-r", "300", "-f", "2", "-l", "2", "-gray", "-png", path, dir_.filePath("strokes")});
    const QImage page(dir_.filePath("strokes-2.png"));
    QVERIFY(!page.isNull());
    // Frame 7 is on the second page, which has no legend: where its lines
    // and marks lie.
    const scene::PlayView play = StoryboardView(store, settings);
    const StoryboardShape shape = StoryboardShapeOf(play, 8);
    // Frame 7 has index 6. With six panels a page that is panel 0 of the second page, with four it
    // is panel 2; the check below makes sure that the second page is right for the shape chosen.
    const int perPage = shape.columns * shape.rows;
    QCOMPARE((7 - 1) / perPage, 1);
    const StoryboardPage layout = StoryboardPageLayout(QSizeF(page.size()), 300, 0, shape.columns, shape.rows);
    const scene::View view = StoryboardPanelView(play, layout.panels[(7 - 1) % perPage], 300);
    const reading::PlayReading reading(store, 1, 8);
    // Draws frame 7 again with the export's own content and view, which gives the exact place of
    // its marks without searching for them in the image.
    const scene::SceneDrawing drawing = scene::DrawScene(view, StoryboardContent(store, reading, play, settings, 7));
    // Measures the stroke of one marker's move: 0 is red 1 and 5 is black 1. The runs are level,
    // so the sample line goes 25 pixels up and 25 down from their middle. Without a mark the
    // result is -1, which fails the comparisons at the end.
    const auto across = [&](int marker) {
        for (const scene::DrawnMark &mark : drawing.marks)
            if (mark.mark.marker == marker) {
                const QPointF middle = view.toDevice((mark.line.first() + mark.line.last()) / 2);
                return strokeWidth(page, middle - QPointF(0, 25), middle + QPointF(0, 25));
            }
        return -1;
    };
    const int attack = across(0);
    const int defence = across(5);
    // The left side line, half way down the half court.
    const QPointF side = view.toDevice(QPointF(32, 200));
    // The side line is upright, so this one is crossed from left to right.
    const int court = strokeWidth(page, side - QPointF(25, 0), side + QPointF(25, 0));
    const QString widths = QStringLiteral("court %1, defence %2, attack %3 pixels").arg(court).arg(defence).arg(attack);
    QVERIFY2(court > 0 && court < defence && defence < attack, qPrintable(widths));
    // Being merely heavier is not enough: with a court line of 3 pixels the attack needs at least
    // 6.
    QVERIFY2(attack >= 2 * court, qPrintable(widths));
}

// The showcase's moves draw a legend of several symbols; six frames of
// the upper half go on one page of six panels, the legend beside the title.
void TestStoryboard::sixFrames_ofAHalfCourtPlay_fitOnePage()
{
    FrameStore store;
    store.CreateFrames();
    const QList<ClassFrame> frames = playbuilder::showcase();
    for (int i = 0; i < 6 && i < frames.size(); ++i)
        store.Frames(i + 1) = frames[i];
    const ExportSettings settings = framesOf(1, 6, scene::Court::Top);
    // Six frames fill the six panels, so none is left over for the legend and it has to go beside
    // the title.
    const StoryboardShape shape = StoryboardShapeOf(StoryboardView(store, settings), 6);
    QCOMPARE(shape.columns * shape.rows, 6);
    QVERIFY(shape.legendBesideTitle);
    const QString path = dir_.filePath(QStringLiteral("six.pdf"));
    QCOMPARE(WriteStoryboard(store, settings, path, Title, {}), QString());
    TOOL_OUTPUT(info, "pdfinfo", {path});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
    // With -layout the tool keeps text that stands side by side on the page in one line, which is
    // what allows the next check.
    TOOL_OUTPUT(text, "pdftotext", {"-layout", "-enc", "UTF-8", path, "-"});
    // Trimming drops blank space before the title, so the first line is the topmost printed one;
    // the legend's heading and the title's first word must both be in it.
    const QString first = text.trimmed().section(u'\n', 0, 0);
    QVERIFY2(first.contains(QStringLiteral("凡例")) && first.contains(QStringLiteral("速攻")), qPrintable(first));
}

QTEST_MAIN(TestStoryboard)
#include "test_storyboard.moc"
