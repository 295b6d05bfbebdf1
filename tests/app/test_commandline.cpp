/*
 * Feeds argument lists to ParseCommandLine and compares the CommandLine that comes back, without
 * starting the program or writing a file. Most tests are driven by a table: a data function lists
 * arguments with the expected fields, and the function of the same name parses one row and
 * compares it. Accepted lines are checked field by field, refused ones by a fragment of their
 * message. The last test goes further and holds its own option table against the text of --help,
 * then tries each option before, after and without --export.
 */
#include "FormatNamed.h"
#include "app/CommandLine.h"

#include <QRegularExpression>
#include <QtTest>

// What the program's arguments ask for, and each refusal in one line.
class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs the private slots as tests and pairs them by name: a slot ending in _data fills
    // the table for the slot without that ending. Rename the two together, or the test runs
    // without its rows.
    void board_opensTheGivenPlay_data();
    void board_opensTheGivenPlay();
    void export_takesItsSettings_data();
    void export_takesItsSettings();
    void badArguments_areRefusedInOneLine_data();
    void badArguments_areRefusedInOneLine();
    void courtTitleAndCaptions_areTaken_data();
    void courtTitleAndCaptions_areTaken();
    void drawingOptions_areTakenByEveryFormat_data();
    void drawingOptions_areTakenByEveryFormat();
    void everyExportOption_isTreatedAlike_data();
    void everyExportOption_isTreatedAlike();
};

using Action = CommandLine::Action;

// The play is expected empty wherever no file was named. A bare "--" ends the options, so
// "--odd.txt" after it is a file name although it starts like an option.
void TestCommandLine::board_opensTheGivenPlay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("play");
    QTest::newRow("nothing") << QStringList{} << int(Action::Board) << QString();
    QTest::newRow("a play") << QStringList{"作戦.txt"} << int(Action::Board) << QStringLiteral("作戦.txt");
    QTest::newRow("a play after --") << QStringList{"--", "--odd.txt"} << int(Action::Board) << QStringLiteral("--odd.txt");
    QTest::newRow("--help") << QStringList{"--help"} << int(Action::Help) << QString();
    QTest::newRow("-h") << QStringList{"-h"} << int(Action::Help) << QString();
    QTest::newRow("--version") << QStringList{"--version"} << int(Action::Version) << QString();
}

// The action is compared as an int because that is how the table's column stores it; a failure
// therefore prints the enumerator's number, not its name.
void TestCommandLine::board_opensTheGivenPlay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, action);
    QFETCH(QString, play);
    const CommandLine line = ParseCommandLine(arguments);
    QCOMPARE(int(line.action), action);
    QCOMPARE(line.play, play);
}

// The rows with few options pin the defaults of each format: 30 fps and 1920x1080 for a video, 15
// fps and 825x690 for a GIF. Changing a default in the parser means changing these rows as well.
void TestCommandLine::export_takesItsSettings_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("framesGiven");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<int>("fps");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("captions");
    // Where framesGiven is false, the two numbers after it are only fillers for the columns; the
    // test does not compare them.
    QTest::newRow("video defaults") << QStringList{"--export", "a.mp4", "p.txt"} << QStringLiteral("Video") << false << 1 << 1
                                    << 1.0 << 30 << QSize(1920, 1080) << true;
    QTest::newRow("video in capitals") << QStringList{"--export", "A.MP4", "p.txt"} << QStringLiteral("Video") << false << 1
                                       << 1 << 1.0 << 30 << QSize(1920, 1080) << true;
    // 0.25 is the shortest time a frame may take. At 60 fps it still leaves 0.25 x 60 = 15
    // pictures for each frame.
    QTest::newRow("video, every option")
        << QStringList{"--export", "a.mp4", "--frames", "3-12", "--seconds-per-frame", "0.25", "--fps", "60", "--size",
                       "1080x1080", "--no-captions", "p.txt"}
        << QStringLiteral("Video") << true << 3 << 12 << 0.25 << 60 << QSize(1080, 1080) << false;
    // The same options joined to their values by "=". The row also covers two limits: 10 is the
    // longest time a frame may take, and 2-2 is a valid range of a single frame.
    QTest::newRow("option=value") << QStringList{"--export=a.gif", "--frames=2-2", "--seconds-per-frame=10", "p.txt"}
                                  << QStringLiteral("Gif") << true << 2 << 2 << 10.0 << 15 << QSize(825, 690) << true;
    QTest::newRow("GIF defaults") << QStringList{"--export", "a.gif", "p.txt"} << QStringLiteral("Gif") << false << 1 << 1
                                  << 1.0 << 15 << QSize(825, 690) << true;
    // One second at 1 fps is exactly one picture a frame, the least that leaves no frame out. The
    // refusal rows further down go below that.
    QTest::newRow("GIF at 1 fps, a picture a frame") << QStringList{"--export", "a.gif", "--fps", "1", "p.txt"}
                                                     << QStringLiteral("Gif") << false << 1 << 1 << 1.0 << 1 << QSize(825, 690) << true;
    // A capital X separates the sides as well, and a GIF may have an odd height such as 691,
    // whereas an odd side is refused for a video.
    QTest::newRow("GIF, odd size") << QStringList{"--export", "a.gif", "--size", "825X691", "p.txt"} << QStringLiteral("Gif")
                                   << false << 1 << 1 << 1.0 << 15 << QSize(825, 691) << true;
    // A picture has no use for seconds or fps, so these stay at 1.0 and 30.
    QTest::newRow("picture") << QStringList{"--export", "a.png", "--size", "640x480", "p.txt"} << QStringLiteral("Picture")
                             << false << 1 << 1 << 1.0 << 30 << QSize(640, 480) << true;
    // The play may stand before the options. 1-255 is the widest range there is; 1-256 is among
    // the refused ones.
    QTest::newRow("storyboard") << QStringList{"p.txt", "--export", "a.pdf", "--frames", "1-255"}
                                << QStringLiteral("Storyboard") << true << 1 << 255 << 1.0 << 30 << QSize(1920, 1080) << true;
}

// Compares the parsed settings with the row. The play is "p.txt" in every row, wherever it stands
// among the arguments, which is why it has no column.
void TestCommandLine::export_takesItsSettings()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, format);
    QFETCH(bool, framesGiven);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(double, seconds);
    QFETCH(int, fps);
    QFETCH(QSize, size);
    QFETCH(bool, captions);
    const CommandLine line = ParseCommandLine(arguments);
    // Checked before anything else: a refused line shows its message here, and the test returns
    // before the format pointer is followed below.
    QVERIFY2(line.action == Action::Export, qPrintable(line.error));
    QCOMPARE(line.play, QStringLiteral("p.txt"));
    QCOMPARE(line.settings.format->key, format);
    QCOMPARE(line.framesGiven, framesGiven);
    // Without --frames the range is not the parser's final word, so only the flag is checked then.
    if (framesGiven) {
        QCOMPARE(line.settings.first, first);
        QCOMPARE(line.settings.last, last);
    }
    QCOMPARE(line.settings.secondsPerFrame, seconds);
    QCOMPARE(line.settings.fps, fps);
    QCOMPARE(line.settings.size, size);
    QCOMPARE(line.settings.captions, captions);
}

// `why` is a fragment of the expected message, enough to tell that the refusal came from the
// intended check and not from another one that happened to fail first.
void TestCommandLine::badArguments_areRefusedInOneLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("why");
    // Appends the options after the play, so these rows also rely on options being read when they
    // follow a file name.
    const auto video = [](QStringList more) { return QStringList{"--export", "a.mp4", "p.txt"} + more; };
    QTest::newRow("unknown extension") << QStringList{"--export", "a.avi", "p.txt"} << QStringLiteral(".mp4、.gif、.png、.pdf");
    QTest::newRow("no extension") << QStringList{"--export", "movie", "p.txt"} << QStringLiteral("「movie」");
    QTest::newRow("no play") << QStringList{"--export", "a.mp4"} << QStringLiteral("プレーのファイルを指定");
    QTest::newRow("two plays") << QStringList{"a.txt", "b.txt"} << QStringLiteral("1 つだけ");
    QTest::newRow("unknown option") << QStringList{"--colour", "p.txt"} << QStringLiteral("知らないオプションです: --colour");
    QTest::newRow("missing value") << QStringList{"p.txt", "--export"} << QStringLiteral("値がありません");
    QTest::newRow("option without --export") << QStringList{"--fps", "30", "p.txt"} << QStringLiteral("--export OUTPUT と一緒に");
    QTest::newRow("frames reversed") << video({"--frames", "9-3"}) << QStringLiteral("--frames");
    QTest::newRow("frames beyond 255") << video({"--frames", "1-256"}) << QStringLiteral("--frames");
    QTest::newRow("frame 0") << video({"--frames", "0-3"}) << QStringLiteral("--frames");
    QTest::newRow("frames one end") << video({"--frames", "4"}) << QStringLiteral("--frames");
    // The value itself starts with a dash. The refusal still has to be about --frames and not
    // about an unknown option "-1-3".
    QTest::newRow("frames negative") << video({"--frames", "-1-3"}) << QStringLiteral("--frames");
    QTest::newRow("frame for a video") << video({"--frame", "2"}) << QStringLiteral(".png と .svg の書き出しにだけ");
    QTest::newRow("frame 300") << QStringList{"--export", "a.png", "--frame", "300", "p.txt"} << QStringLiteral("--frame には");
    // 0.2 and 10.5 lie just outside the range on either side; 0.25 and 10 themselves are accepted
    // in the export table.
    QTest::newRow("seconds too short") << video({"--seconds-per-frame", "0.2"}) << QStringLiteral("0.25 から 10");
    QTest::newRow("seconds too long") << video({"--seconds-per-frame", "10.5"}) << QStringLiteral("0.25 から 10");
    QTest::newRow("seconds not a number") << video({"--seconds-per-frame", "one"}) << QStringLiteral("0.25 から 10");
    // "nan" can be read as a number, and every ordering comparison with it is false. A check of
    // the form "below 0.25 or above 10" would let it through, so the range test has to be written
    // to refuse it.
    QTest::newRow("seconds nan") << video({"--seconds-per-frame", "nan"}) << QStringLiteral("0.25 から 10");
    QTest::newRow("seconds for a picture") << QStringList{"--export", "a.png", "--seconds-per-frame", "2", "p.txt"}
                                           << QStringLiteral("（.png には使えません）");
    QTest::newRow("video fps 25") << video({"--fps", "25"}) << QStringLiteral("30 か 60");
    QTest::newRow("GIF fps 0") << QStringList{"--export", "a.gif", "--fps", "0", "p.txt"} << QStringLiteral("1 から 50");
    // 0.25 s at 1 fps is a quarter of a picture for each frame, so three frames in four would
    // never be drawn. The message names both options, since either can be changed to mend it.
    QTest::newRow("GIF fps 1 at a quarter second") << QStringList{"--export", "a.gif", "--fps", "1", "--seconds-per-frame", "0.25", "p.txt"}
                                                   << QStringLiteral("--seconds-per-frame 0.25 と --fps 1 ではフレームが抜けます");
    // 0.25 x 3 = 0.75 pictures a frame, still less than one. With 4 fps the product would reach 1,
    // so 3 is the highest whole rate that falls short.
    QTest::newRow("GIF fps 3 at a quarter second") << QStringList{"--export", "a.gif", "--fps", "3", "--seconds-per-frame", "0.25", "p.txt"}
                                                   << QStringLiteral("--seconds-per-frame 0.25 と --fps 3 ではフレームが抜けます");
    QTest::newRow("fps for a storyboard") << QStringList{"--export", "a.pdf", "--fps", "30", "p.txt"}
                                          << QStringLiteral("（.pdf には使えません）");
    // One odd side is enough for the refusal: 1921 is odd, 1080 is not.
    QTest::newRow("size odd for video") << video({"--size", "1921x1080"}) << QStringLiteral("偶数");
    QTest::newRow("size too large") << video({"--size", "8000x1080"}) << QStringLiteral("64 から 4096");
    QTest::newRow("size one side") << video({"--size", "1920"}) << QStringLiteral("WxH");
    QTest::newRow("size for a storyboard") << QStringList{"--export", "a.pdf", "--size", "100x100", "p.txt"}
                                           << QStringLiteral("（.pdf には使えません）");
    QTest::newRow("no captions for a storyboard") << QStringList{"--export", "a.pdf", "--no-captions", "p.txt"}
                                                  << QStringLiteral(".png");
    QTest::newRow("court unknown") << video({"--court", "half"}) << QStringLiteral("auto、full、landscape、top、bottom");
    // Court names are matched in lower case only, unlike the output's extension, where "A.MP4" is
    // accepted.
    QTest::newRow("court in capitals") << video({"--court", "TOP"}) << QStringLiteral("auto、full");
    QTest::newRow("court without --export") << QStringList{"--court", "top", "p.txt"} << QStringLiteral("--export");
    QTest::newRow("title without --export") << QStringList{"--title", "x", "p.txt"} << QStringLiteral("--export");
    // The message quotes the first character that cannot be used together with its code point, so
    // that it can be found even if the terminal has no glyph for it.
    QTest::newRow("title in Hangul") << video({"--title", "작전"}) << QStringLiteral("「작」（U+C791）");
    // The emoji lies beyond U+FFFF and takes two UTF-16 units in a QString. The rule holds for a
    // picture as for a video.
    QTest::newRow("title with an emoji") << QStringList{"--export", "a.png", "--title", "速攻😀", "p.txt"}
                                         << QStringLiteral("--title に使えない文字");
    // Two plays with a PDF output are not refused for their number here, as "a.txt b.txt" alone
    // is; the line gets as far as its title, and that is what the message is about.
    QTest::newRow("playbook title in Hangul") << QStringList{"--export", "a.pdf", "--title", "작전", "a.txt", "b.txt"}
                                              << QStringLiteral("コードページ 932");
}

// Every refusal must end in the Error action and a message without a line break, because it is
// meant to be shown as a single line. On a mismatch the whole message is printed.
void TestCommandLine::badArguments_areRefusedInOneLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, why);
    const CommandLine line = ParseCommandLine(arguments);
    QCOMPARE(int(line.action), int(Action::Error));
    QVERIFY2(line.error.contains(why), qPrintable(line.error));
    QVERIFY(!line.error.contains(u'\n'));
}

// titleGiven is kept apart from the title so that an empty title asked for can be told from no
// title at all; the first and the last row differ in just that way.
void TestCommandLine::courtTitleAndCaptions_areTaken_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("court");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("titleGiven");
    QTest::addColumn<bool>("captions");
    QTest::newRow("defaults") << QStringList{"--export", "a.mp4", "p.txt"} << int(scene::Court::Auto) << QString()
                              << false << true;
    QTest::newRow("each court")
        << QStringList{"--export", "a.gif", "--court", "landscape", "p.txt"} << int(scene::Court::Landscape)
        << QString() << false << true;
    QTest::newRow("the lower half, a title, a PNG without captions")
        << QStringList{"--export", "a.png", "--court=bottom", "--title", "速攻 A", "--no-captions", "p.txt"}
        << int(scene::Court::Bottom) << QStringLiteral("速攻 A") << true << false;
    // A title is brought onto one line: the break inside becomes a space and the blanks at both
    // ends go, so " 2-3\nゾーン " gives "2-3 ゾーン".
    QTest::newRow("a title on one line") << QStringList{"--export", "a.pdf", "--title", " 2-3\nゾーン ", "p.txt"}
                                         << int(scene::Court::Auto) << QStringLiteral("2-3 ゾーン") << true << true;
    // The literal is cut into pieces because a \x escape takes in every hex digit that follows:
    // "\x1bB" would be read as one number instead of an escape and a B. The closing tab also
    // becomes a space and is then trimmed away, which leaves "A B C D".
    QTest::newRow("control characters become spaces")
        << QStringList{"--export", "a.png", "--title", QStringLiteral("A\x1b" "B\aC\x7f" "D\t"), "p.txt"}
        << int(scene::Court::Auto) << QStringLiteral("A B C D") << true << true;
    QTest::newRow("an empty title prints none") << QStringList{"--export", "a.pdf", "--title=", "p.txt"}
                                                << int(scene::Court::Auto) << QString() << true << true;
}

// Unlike the export test this one reads the caption flag together with the title, since both are
// expected for PDF rows too.
void TestCommandLine::courtTitleAndCaptions_areTaken()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, court);
    QFETCH(QString, title);
    QFETCH(bool, titleGiven);
    QFETCH(bool, captions);
    const CommandLine line = ParseCommandLine(arguments);
    QCOMPARE(int(line.action), int(Action::Export));
    QCOMPARE(int(line.settings.court), court);
    QCOMPARE(line.settings.title, title);
    QCOMPARE(line.titleGiven, titleGiven);
    QCOMPARE(line.settings.captions, captions);
}

// The output name serves as the row's name and as its only value.
void TestCommandLine::drawingOptions_areTakenByEveryFormat_data()
{
    QTest::addColumn<QString>("output");
    for (const char *output : {"a.mp4", "a.gif", "a.png", "a.pdf"})
        QTest::newRow(output) << QString::fromLatin1(output);
}

// Parses the same output twice. The first line proves the defaults, arrows on and defence not
// filled, without which the second could not show that the options changed anything.
void TestCommandLine::drawingOptions_areTakenByEveryFormat()
{
    QFETCH(QString, output);
    const CommandLine drawn = ParseCommandLine({"--export", output, "p.txt"});
    QVERIFY2(drawn.action == Action::Export, qPrintable(drawn.error));
    QVERIFY(drawn.settings.arrows);
    QVERIFY(!drawn.settings.filledDefence);
    const CommandLine plain = ParseCommandLine({"--export", output, "--no-arrows", "--filled-defence", "p.txt"});
    QVERIFY2(plain.action == Action::Export, qPrintable(plain.error));
    QVERIFY(!plain.settings.arrows);
    QVERIFY(plain.settings.filledDefence);
}

namespace {

// Every export option with a value it takes, a file whose format takes it
// and, where there is one, a file whose format does not.
struct OptionRow {
    // The arguments as typed: the option's name first, then its value if it takes one. The first
    // entry also names the test row and is looked for in the error message.
    QStringList option;
    const char *takes;
    // Null for an option that every format takes; the test then leaves out the refusal part.
    const char *refuses;
};
// Each value has to differ from the default of the format in `takes`, because the test demands
// that the option changes the outcome. "--fps 60" does so for a video, whose default is 30; "--fps
// 30" would fail.
const OptionRow OptionRows[] = {
    {{"--frames", "2-3"}, "a.mp4", "a.png"},
    {{"--frame", "2"}, "a.png", "a.mp4"},
    {{"--seconds-per-frame", "2"}, "a.gif", "a.pdf"},
    {{"--fps", "60"}, "a.mp4", "a.svg"},
    {{"--size", "640x480"}, "a.png", "a.pdf"},
    {{"--no-captions"}, "a.svg", "a.pdf"},
    {{"--no-arrows"}, "a.pdf", nullptr},
    {{"--no-names"}, "a.gif", nullptr},
    {{"--court", "top"}, "a.pdf", nullptr},
    {{"--title", "速攻"}, "a.mp4", nullptr},
    {{"--filled-defence"}, "a.pdf", nullptr},
    {{"--recording", "play_録音_20270102-213000"}, "a.mp4", "a.gif"},
};

// What a line asks of the export, as one comparable text.
QString asked(const CommandLine &line)
{
    // A new export setting has to be added to this text. Left out, a line with its option reads
    // the same as one without it, and the option's row fails.
    const ExportSettings &s = line.settings;
    // Each arg() fills the lowest marker still open, so the order of the calls is the order of the
    // fields. The two "given" flags share marker 14, as "10" for frames without a title. Text put
    // in is searched by the later calls too, so a title in the table must not contain a marker
    // such as "%1".
    return QStringLiteral("%1 %2-%3 %4 %5 %6 %7x%8 %9 %10 %11 %12 %13 %14 %15 %16")
        .arg(s.format ? s.format->key : QString())
        .arg(s.first)
        .arg(s.last)
        .arg(s.frame)
        .arg(s.secondsPerFrame)
        .arg(s.fps)
        .arg(s.size.width())
        .arg(s.size.height())
        .arg(int(s.captions))
        .arg(int(s.court))
        .arg(s.title)
        .arg(int(s.arrows))
        .arg(int(s.names))
        .arg(QStringLiteral("%1%2").arg(int(line.framesGiven)).arg(int(line.titleGiven)))
        .arg(line.recording)
        .arg(int(s.filledDefence));
}

} // namespace

// Besides filling the rows, this compares the table's option names with those that --help lists,
// so neither can gain or lose an option without the other.
void TestCommandLine::everyExportOption_isTreatedAlike_data()
{
    QTest::addColumn<QStringList>("option");
    QTest::addColumn<QString>("takes");
    QTest::addColumn<QString>("refuses");
    QStringList named;
    for (const OptionRow &row : OptionRows) {
        // A null `refuses` becomes an empty string here, which is what the test looks for.
        QTest::newRow(qPrintable(row.option[0])) << row.option << row.takes << QString::fromLatin1(row.refuses);
        named << row.option[0];
    }
    // A new option of --help needs its row here.
    QStringList listed;
    // Takes the first long option of each help line that starts with two spaces, with or without a
    // short form before it: "  -h, --help" yields "--help". The multiline option makes ^ match at
    // every line, not only at the start of the text.
    for (const QRegularExpressionMatch &m : QRegularExpression(QStringLiteral("^  (?:-\\w, )?(--[a-z-]+)"),
                                                              QRegularExpression::MultilineOption)
                                                .globalMatch(CommandLineHelp()))
        listed << m.captured(1);
    // These three are not settings of an export: one starts it and the other two are actions of
    // their own, so they have no row.
    listed.removeAll(QStringLiteral("--export"));
    listed.removeAll(QStringLiteral("--help"));
    listed.removeAll(QStringLiteral("--version"));
    // Both lists are sorted because the order in the table need not be the order in the help; only
    // the names have to agree.
    named.sort();
    listed.sort();
    QCOMPARE(named, listed);
}

// Before or after --export, the same; without it, refused; by a format that
// does not take it, refused before as after.
void TestCommandLine::everyExportOption_isTreatedAlike()
{
    QFETCH(QStringList, option);
    QFETCH(QString, takes);
    QFETCH(QString, refuses);
    // Without --export the message has to name the offending option as well as say what it needs.
    const CommandLine alone = ParseCommandLine(option + QStringList{"p.txt"});
    QCOMPARE(int(alone.action), int(Action::Error));
    QVERIFY2(alone.error.contains(QStringLiteral("--export OUTPUT と一緒に")) && alone.error.contains(option[0]),
             qPrintable(alone.error));

    const CommandLine before = ParseCommandLine(option + QStringList{"--export", takes, "p.txt"});
    const CommandLine after = ParseCommandLine(QStringList{"--export", takes} + option + QStringList{"p.txt"});
    // The line without the option is the baseline. Two equal results before and after would also
    // come from a parser that dropped the option in both places; differing from this one rules
    // that out.
    const CommandLine plain = ParseCommandLine({"--export", takes, "p.txt"});
    QVERIFY2(before.action == Action::Export, qPrintable(before.error));
    QVERIFY2(after.action == Action::Export, qPrintable(after.error));
    QCOMPARE(asked(before), asked(after));
    QVERIFY(asked(before) != asked(plain));

    if (refuses.isEmpty())
        return;
    // The parser meets the option before it knows the format in one line and after it in the
    // other. The two messages must be identical, not merely both be errors.
    const CommandLine refusedBefore = ParseCommandLine(option + QStringList{"--export", refuses, "p.txt"});
    const CommandLine refusedAfter = ParseCommandLine(QStringList{"--export", refuses} + option + QStringList{"p.txt"});
    QCOMPARE(int(refusedBefore.action), int(Action::Error));
    QCOMPARE(refusedBefore.error, refusedAfter.error);
    // mid(1) drops the one-letter base name, so "a.png" is expected in the message as ".png". File
    // names in the table need a base name of one character for this.
    QVERIFY2(refusedBefore.error.contains(QStringLiteral("（%1 には使えません）").arg(refuses.mid(1))),
             qPrintable(refusedBefore.error));
}

// The guiless main makes only a QCoreApplication, so no display is needed. The moc file is
// included below because the class with Q_OBJECT is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_commandline.moc"
