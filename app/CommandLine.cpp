/*
 * Turns the program's arguments into a CommandLine and later carries out the export it describes.
 * ParseCommandLine finds the format from the output's name, starts from that format's default
 * settings and lets a table of options check and store the given values one by one.
 * RunExportCommand then reads the play, or plans a book of several, and hands the settings to a
 * writer. Checks and writers answer with a QString: the reason for a refusal, or empty for
 * success. The help text is built from the same table as the parser.
 */
#include "app/CommandLine.h"

#include "datafile/DataFile.h"
#include "datafile/TextRule.h"
#include "export/Book.h"
#include "export/Export.h"
#include "export/ExportFormat.h"
#include "files/OutputFile.h"
#include "files/Signals.h"
#include "model/FrameStore.h"
#include "narration/NarratedVideo.h"
#include "plays/Templates.h"
#include "reading/PlayLength.h"
#include "scene/PlayText.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>

namespace {

using enum ExportOption;

// "A、B と C"
QString listed(const QStringList &items)
{
    // value(0) gives an empty string for an empty list, where last() below would need at least one
    // item.
    if (items.size() < 2)
        return items.value(0);
    return items.mid(0, items.size() - 1).join(u'、') + QStringLiteral(" と ") + items.last();
}

// A space after a word that ends in a Latin letter or a digit, before
// Japanese goes on: "GIF は", "60 です", but "動画は", "までです".
QString spaced(const QString &text)
{
    // The limit is ASCII, so a closing ASCII bracket or full stop gets the space too. Emptiness is
    // tested first because back() needs a character.
    return text.isEmpty() || text.back().unicode() >= 0x80 ? text : text + u' ';
}

// The extensions of the formats that take `option`; of all without one.
QStringList extensions(std::optional<ExportOption> option = std::nullopt)
{
    QStringList found;
    for (const ExportFormat *format : ExportFormats::All())
        if (!option || format->Takes(*option))
            found << format->extension;
    return found;
}

// The rates a format takes on the command line: "30 か 60", "1 から 50 まで".
QString ratesOf(const ExportFormat &format)
{
    // A maxFps above 0 marks a format with a range of rates; otherwise its fps list holds the
    // allowed ones. That list must not be empty, since last() is called on it below.
    if (format.maxFps > 0)
        return QStringLiteral("%1 から %2 まで").arg(format.minFps).arg(format.maxFps);
    QStringList rates;
    for (int fps : format.fps)
        rates << QString::number(fps);
    return rates.mid(0, rates.size() - 1).join(u'、') + (rates.size() > 1 ? QStringLiteral(" か ") : QString())
         + rates.last();
}

// Digits only, so a sign, a space, a decimal point or an empty text is refused, and six digits at
// most, so toInt cannot overflow. \z, unlike $, does not let a trailing line break through.
// Leading zeros pass: "007" is 7.
std::optional<int> wholeNumber(const QString &text)
{
    if (!QRegularExpression(QStringLiteral("\\A[0-9]{1,6}\\z")).match(text).hasMatch())
        return std::nullopt;
    return text.toInt();
}

// Leaves `frame` untouched when the text is not a number from 1 to 255.
bool frameNumber(const QString &text, int &frame)
{
    const std::optional<int> n = wholeNumber(text);
    if (!n || *n < 1 || *n > 255)
        return false;
    frame = *n;
    return true;
}

// Takes `value` into line.settings for its format: empty when it fits,
// else why not.
using Apply = QString (*)(const QString &value, CommandLine &line);

QString applyFrames(const QString &value, CommandLine &line)
{
    ExportSettings &s = line.settings;
    const QStringList ends = value.split(u'-');
    // "5-20" splits into 5 and 20, while "5" and "1-2-3" give one and three parts and are refused.
    // "7-7" is a range of one frame. The order is compared last because both ends must have been
    // stored by then; on a refusal a stored end does no harm, as failure() starts from a fresh
    // CommandLine.
    if (ends.size() != 2 || !frameNumber(ends[0], s.first) || !frameNumber(ends[1], s.last) || s.first > s.last)
        return QStringLiteral("--frames には 1 から 255 までの A-B（A ≦ B）を指定してください: %1").arg(value);
    // Without this mark RunExportCommand replaces first and last by the whole length of the play.
    line.framesGiven = true;
    return {};
}

QString applyFrame(const QString &value, CommandLine &line)
{
    if (!frameNumber(value, line.settings.frame))
        return QStringLiteral("--frame には 1 から 255 までのフレーム番号を指定してください: %1").arg(value);
    return {};
}

QString applySeconds(const QString &value, CommandLine &line)
{
    bool ok = false;
    const double seconds = value.toDouble(&ok);
    if (!ok || !(seconds >= ExportSettings::MinSecondsPerFrame && seconds <= ExportSettings::MaxSecondsPerFrame))
        return QStringLiteral("--seconds-per-frame には 0.25 から 10 までの秒数を指定してください: %1").arg(value);
    line.settings.secondsPerFrame = seconds;
    return {};
}

QString applyFps(const QString &value, CommandLine &line)
{
    // The format must already be in the settings, which is why ParseCommandLine stores the
    // defaults before it applies any option.
    const ExportFormat &format = *line.settings.format;
    const std::optional<int> fps = wholeNumber(value);
    // The && keeps *fps from being read when the text was no number. The choice between range and
    // list is the one ratesOf makes, so the refusal names the rates that are accepted here.
    const bool fits = fps
        && (format.maxFps > 0 ? *fps >= format.minFps && *fps <= format.maxFps : format.fps.contains(*fps));
    if (!fits)
        return QStringLiteral("%1の --fps は %2です: %3").arg(spaced(format.name), spaced(ratesOf(format)), value);
    line.settings.fps = *fps;
    return {};
}

QString applySize(const QString &value, CommandLine &line)
{
    // Lower case first, so that 1280X720 works as well. Anything but exactly two parts leaves both
    // sides without a value and is refused below.
    const QStringList sides = value.toLower().split(u'x');
    const std::optional<int> w = sides.size() == 2 ? wholeNumber(sides[0]) : std::nullopt;
    const std::optional<int> h = sides.size() == 2 ? wholeNumber(sides[1]) : std::nullopt;
    if (!(w && h && *w >= 64 && *h >= 64 && *w <= 4096 && *h <= 4096))
        return QStringLiteral("--size には 64 から 4096 までの幅と高さを WxH で指定してください: %1").arg(value);
    // One odd side is enough: 825x690 is within the limits, yet refused for a format that needs
    // even sizes.
    if (line.settings.format->evenSize && (*w % 2 || *h % 2))
        return QStringLiteral("%1の --size の幅と高さは偶数です: %2").arg(spaced(line.settings.format->name), value);
    line.settings.size = {*w, *h};
    return {};
}

QString applyCourt(const QString &value, CommandLine &line)
{
    const std::optional<scene::Court> court = scene::CourtNamed(value);
    if (!court)
        return QStringLiteral("--court には auto、full、landscape、top、bottom のどれかを指定してください: %1").arg(value);
    line.settings.court = *court;
    return {};
}

QString applyTitle(const QString &value, CommandLine &line)
{
    // One line: a title is printed on one or two lines at most.
    // Control characters would print as empty boxes and reach the PDF's Title.
    line.settings.title = TextRule::WithoutControls(value).simplified();
    // The same characters as the play's own texts: the pictures' font draws
    // what code page 932 holds, anything else would print as empty boxes.
    if (const QString why = TextRule::Refusal(line.settings.title); !why.isEmpty())
        return QStringLiteral("--title に使えない文字があります。%1").arg(why);
    // Set only once the text is accepted; from here on the title replaces the one taken from the
    // play or, for a book, from its plays.
    line.titleGiven = true;
    return {};
}

// This and the three functions after it have the signature of Apply only so that they fit the
// table; a flag has no value. They run when the flag is set, so a flag left out keeps the format's
// default.
QString noCaptions(const QString &, CommandLine &line)
{
    line.settings.captions = false;
    return {};
}

QString noArrows(const QString &, CommandLine &line)
{
    line.settings.arrows = false;
    return {};
}

QString noNames(const QString &, CommandLine &line)
{
    line.settings.names = false;
    return {};
}

QString filledDefence(const QString &, CommandLine &line)
{
    line.settings.filledDefence = true;
    return {};
}

QString applyRecording(const QString &value, CommandLine &line)
{
    // An empty folder cannot be stored, because an empty line.recording means further on that no
    // recording was asked for.
    if (value.isEmpty())
        return QStringLiteral("--recording には録音のフォルダーを指定してください");
    line.recording = value;
    return {};
}

// "1 秒あたりのコマ数: 動画は 30 か 60（既定 30）、GIF は 1 から 50 まで（既定 15）"
QString fpsHelp()
{
    QStringList each;
    // The first arg() fills %1 and %2 together, so a % in either text is not taken for a marker;
    // the second fills the remaining %3.
    for (const ExportFormat *format : ExportFormats::All())
        if (format->Takes(Fps))
            each << QStringLiteral("%1は %2（既定 %3）").arg(spaced(format->name), ratesOf(*format)).arg(format->Defaults().fps);
    return QStringLiteral("1 秒あたりのコマ数: %1。").arg(each.join(u'、'));
}

// "画像の大きさ（既定: 動画 1920x1080、GIF 825x690、…）"
QString sizeHelp()
{
    QStringList each;
    for (const ExportFormat *format : ExportFormats::All())
        if (format->Takes(Size)) {
            const QSize size = format->Defaults().size;
            each << QStringLiteral("%1 %2x%3").arg(format->name).arg(size.width()).arg(size.height());
        }
    return QStringLiteral("画像の大きさ（既定: %1）。").arg(each.join(u'、'));
}

// Every option of an export, in the order --help lists them. What a format
// takes is its descriptor's (export/ExportFormat.h); any other is refused.
struct ExportArgument {
    ExportOption option;
    QCommandLineOption cli;
    // Called only after the format is known to take `option`, and only when the option was given.
    Apply apply;
};

// The order of the rows is also the order in which applyOptions checks them: with two bad values,
// the one listed first here is reported, whichever was typed first.
QList<ExportArgument> exportArguments()
{
    // A value name makes QCommandLineOption expect a value after the option; the flags below have
    // none and take no value.
    const auto valued = [](const char *name, const QString &help, const char *value) {
        return QCommandLineOption(QString::fromLatin1(name), help, QString::fromLatin1(value));
    };
    const auto flag = [](const char *name, const QString &help) { return QCommandLineOption(QString::fromLatin1(name), help); };
    return {
        {Frames, valued("frames", QStringLiteral("書き出すフレーム（既定: 1 からプレーの長さまで）。"), "A-B"), applyFrames},
        {Frame, valued("frame", QStringLiteral("%1 に描くフレーム（既定: 1）。").arg(listed(extensions(Frame))), "N"), applyFrame},
        {SecondsPerFrame,
         valued("seconds-per-frame", QStringLiteral("フレームからフレームまでの秒数、0.25 から 10（既定: 1.0）。"), "S"),
         applySeconds},
        {Fps, valued("fps", fpsHelp(), "N"), applyFps},
        {Size, valued("size", sizeHelp(), "WxH"), applySize},
        {Captions, flag("no-captions", QStringLiteral("題名、フレーム番号とコメントを描きません。")), noCaptions},
        {Arrows, flag("no-arrows", QStringLiteral("動き（矢印、スクリーン、手渡し、シュート）を描きません。")), noArrows},
        {Names, flag("no-names", QStringLiteral("選手名（No.1 などのままでない名前）をマーカーのそばに描きません。")), noNames},
        {FilledDefence,
         flag("filled-defence",
              QStringLiteral("守備側も攻撃側と同じ塗りつぶした円で描きます（既定: 守備側は白抜きの円。白黒コピーでも区別できます）。")),
         filledDefence},
        {Court,
         valued("court",
                QStringLiteral("コートの見せ方: auto（既定: 半面で収まれば半面、横長の絵ならコートを横に）、full、landscape、top、bottom。"),
                "VIEW"),
         applyCourt},
        {Title,
         valued("title",
                QStringLiteral("題名（既定: プレーのファイル名から拡張子を除いたもの。作戦ブックでは最初のプレーのフォルダー名）。"),
                "TEXT"),
         applyTitle},
        {Recording,
         valued("recording",
                QStringLiteral("録音したプレゼンテーション（プレーの横の「…_録音_…」フォルダー）をナレーション付きの動画にします。"),
                "REC"),
         applyRecording},
    };
}

// ParseCommandLine and CommandLineHelp each make one of these, so the help lists just the options
// that the parser knows. The same objects are used to register an option and to ask for it later.
struct Options {
    QCommandLineOption exportTo{
        QStringLiteral("export"),
        QStringLiteral("PLAY を OUTPUT に書き出して終了します（%1）。").arg(extensions().join(u' ')), QStringLiteral("OUTPUT")};
    QList<ExportArgument> exporting = exportArguments();
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("この説明を表示します。")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")}, QStringLiteral("版を表示します。")};

    void addTo(QCommandLineParser &parser) const
    {
        parser.addOption(exportTo);
        for (const ExportArgument &argument : exporting)
            parser.addOption(argument.cli);
        parser.addOptions({help, version});
        parser.addPositionalArgument(QStringLiteral("PLAY"), QStringLiteral("開くプレーのファイル。"));
    }
};

CommandLine only(CommandLine::Action action)
{
    CommandLine line;
    line.action = action;
    return line;
}

// Starts from a fresh CommandLine, so settings that were applied before the refusal are not
// carried along with the error.
CommandLine failure(const QString &why)
{
    CommandLine line = only(CommandLine::Action::Error);
    line.error = why;
    return line;
}

// Empty when the settings can be written as asked.
QString applyOptions(const QCommandLineParser &parser, const Options &o, CommandLine &line)
{
    // The loop judges each option by itself; the checks after it compare options with each other
    // and so must wait until every value is stored. The last one counts defaults too: 0.25 seconds
    // at 3 fps is 0.75 pictures for each frame and is refused, while 4 fps gives exactly 1 and
    // passes.
    ExportSettings &s = line.settings;
    const ExportFormat &format = *s.format;
    for (const ExportArgument &argument : o.exporting) {
        if (!parser.isSet(argument.cli))
            continue;
        const QString name = QStringLiteral("--") + argument.cli.names().constFirst();
        // Asked before the value is looked at, so an option foreign to the format is refused as
        // such even when its value is wrong too.
        if (!format.Takes(argument.option))
            return QStringLiteral("%1 は %2 の書き出しにだけ使えます（%3 には使えません）")
                .arg(name, listed(extensions(argument.option)), format.extension);
        // For an option given more than once, value() returns the last one; earlier values are not
        // checked.
        if (const QString why = argument.apply(parser.value(argument.cli), line); !why.isEmpty())
            return why;
    }
    // A recording holds its frames, their times and the notation as shown.
    if (!line.recording.isEmpty())
        for (const ExportArgument &argument : o.exporting)
            if (parser.isSet(argument.cli)
                && (argument.option == Frames || argument.option == Frame || argument.option == SecondsPerFrame
                    || argument.option == Fps || argument.option == Arrows || argument.option == Names
                    || argument.option == FilledDefence))
                return QStringLiteral("--recording と --%1 は一緒に使えません（録音のとおりに描きます）")
                    .arg(argument.cli.names().constFirst());
    // Fewer pictures than frames would leave frames out (export/Timeline.h).
    if (format.Takes(SecondsPerFrame) && format.Takes(Fps) && s.secondsPerFrame * s.fps < 1)
        return QStringLiteral("--seconds-per-frame %1 と --fps %2 ではフレームが抜けます（秒数 × fps を 1 以上にしてください）")
            .arg(s.secondsPerFrame)
            .arg(s.fps);
    return {};
}

} // namespace

// The order of the decisions matters: errors of the parser come first, then help and version,
// which win over any mistake in the export options, then the number of plays, and only then the
// export itself.
CommandLine ParseCommandLine(const QStringList &arguments)
{
    const Options o;
    QCommandLineParser parser;
    // Reads -size as --size instead of as the four short options s, i, z and e.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    o.addTo(parser);
    // parse() takes the first entry for the program's name and skips it, so one is put in front.
    // Unlike process(), it reports a failure to the caller instead of ending the program.
    if (!parser.parse(QStringList{QStringLiteral("korvante")} + arguments)) {
        if (!parser.unknownOptionNames().isEmpty()) {
            // The parser gives the names without their dashes. They are put back by length: x
            // becomes -x, fpz becomes --fpz.
            QStringList names;
            for (const QString &name : parser.unknownOptionNames())
                names << (name.size() > 1 ? QStringLiteral("--") : QStringLiteral("-")) + name;
            return failure(QStringLiteral("知らないオプションです: %1").arg(names.join(u' ')));
        }
        return failure(QStringLiteral("オプションの値がありません（%1）").arg(parser.errorText()));
    }
    if (parser.isSet(o.help))
        return only(CommandLine::Action::Help);
    if (parser.isSet(o.version))
        return only(CommandLine::Action::Version);

    const QStringList plays = parser.positionalArguments();
    // Null has two meanings here, no --export or an output whose format is not known; the test for
    // --export further down tells them apart.
    const ExportFormat *format = parser.isSet(o.exportTo) ? ExportFormats::OfFile(parser.value(o.exportTo)) : nullptr;
    // Several plays make a playbook.
    if (plays.size() > 1 && !(format && format->book))
        return failure(QStringLiteral("プレーのファイルは 1 つだけ指定してください（複数のプレーは %1 の作戦ブックにできます）")
                           .arg(ExportFormats::Book().extension));
    CommandLine line;
    // Empty when no play was named, which is fine for the board; an export refuses it below.
    line.play = plays.value(0);
    line.plays = plays;
    // Export options without --export are refused rather than ignored, otherwise the board would
    // open as if they had been obeyed.
    if (!parser.isSet(o.exportTo)) {
        for (const ExportArgument &argument : o.exporting)
            if (parser.isSet(argument.cli))
                return failure(QStringLiteral("書き出しのオプションは --export OUTPUT と一緒に使ってください（--%1）")
                                   .arg(argument.cli.names().constFirst()));
        return line;
    }

    line.action = CommandLine::Action::Export;
    line.output = parser.value(o.exportTo);
    if (!format) {
        return failure(QStringLiteral("「%1」: 書き出せるのは %2 のファイルです").arg(line.output, extensions().join(u'、')));
    }
    if (line.play.isEmpty())
        return failure(QStringLiteral("書き出すプレーのファイルを指定してください"));
    // Must come before applyOptions: the defaults replace the whole settings, and the checks of
    // rate and size read the format from them.
    line.settings = format->Defaults();
    if (const QString why = applyOptions(parser, o, line); !why.isEmpty())
        return failure(why);
    if (line.plays.size() > 1 && line.framesGiven)
        return failure(QStringLiteral("--frames は 1 つのプレーの書き出しにだけ使えます（作戦ブックには各プレーの全フレームが入ります）"));
    return line;
}

// Needs a QCoreApplication, since helpText() takes the name in the usage line from it.
QString CommandLineHelp()
{
    const Options o;
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("バスケットボール用作戦ボード KORVANTE。\n"
                                                    "PLAY を開いて作戦ボードを起動するか、--export で書き出します。\n"
                                                    "複数の PLAY を %1 に書き出すと作戦ブックになります。")
                                         .arg(ExportFormats::Book().extension));
    o.addTo(parser);
    return parser.helpText();
}

namespace {

// Runs `write` with a progress that a stop signal (files/Signals.h) cancels
// at the next picture, or that fails the write it comes in; either way the
// output's temporary is gone.
template <typename Write, typename Fail> int written(const Write &write, const Fail &fail)
{
    // Kept outside the callback because a writer's message alone does not tell a stop from a real
    // failure.
    bool cancelled = false;
    const QString why = write([&](int, int) {
        cancelled = WritingStopped();
        return !cancelled;
    });
    // The second half covers a write that broke off with an error of its own while a stop was
    // pending. A signal that comes after the last progress call does not spoil a write that
    // succeeded: `why` is empty, `cancelled` is false, and the result is 0.
    if (cancelled || (!why.isEmpty() && WritingStopped()))
        return fail(OutputFile::StoppedText());
    if (!why.isEmpty())
        return fail(why);
    return 0;
}

// Several plays into one playbook: the plays that do not read are named in
// it and on `errors`; only when none reads does the book fail.
template <typename Fail> int runBook(const CommandLine &line, QTextStream &errors, const Fail &fail)
{
    BookSettings book;
    book.title = line.titleGiven ? line.settings.title : DefaultBookTitle(line.plays);
    book.storyboard = line.settings;
    const BookPlan plan = PlanBook(line.plays, book);
    // With no readable play nothing is printed here, so that the failure from WriteBook stays the
    // only line.
    if (!plan.readable.empty())
        for (int index : plan.unreadable) {
            const BookPlay &play = plan.plays[index];
            // section() drops everything up to the first full-width colon, as the message already
            // names the file. These lines leave the exit code alone: a book without some of its
            // plays still ends with 0.
            errors << "korvante: "
                   << QStringLiteral("「%1」は作戦ブックに入れませんでした: %2")
                          .arg(TextRule::WithoutControls(QFileInfo(play.path).fileName()),
                               TextRule::WithoutControls(UnreadableLine(play).section(u'：', 1)))
                   << Qt::endl;
        }
    return written([&](const auto &progress) { return WriteBook(plan, line.output, progress); }, fail);
}

} // namespace

int RunExportCommand(const CommandLine &line, QTextStream &errors)
{
    // Takes a copy, as the text is changed, and returns the exit code so that callers can write
    // `return fail(why)`. A CR LF pair becomes one space before the remaining control characters
    // are dealt with.
    const auto fail = [&errors](QString why) {
        // One line: the reader's and the writers' messages may hold breaks;
        // and a path they name (files/ names it whole) no U+202E or escape.
        why = TextRule::WithoutControls(why.replace(QLatin1String("\r\n"), QLatin1String(" ")));
        errors << "korvante: " << why << Qt::endl;
        return 1;
    };
    if (line.plays.size() > 1)
        return runBook(line, errors, fail);
    FrameStore store;
    // The frames and the file name must be in place before ReadDataFile, which is given nothing
    // but the store.
    store.CreateFrames();
    store.DataFileName = line.play;
    if (const QString why = ReadDataFile(store); !why.isEmpty())
        return fail(why);
    // Looked up after reading, because the store's contents are passed along, and before
    // PlayTitle, which has only the store to take a title from.
    store.ReadyMadeName = templates::ReadyMadeName(line.play, store, QCoreApplication::applicationDirPath());
    ExportSettings settings = line.settings;
    // The default range can be settled only now that the play is read: a play of length 12 gives
    // frames 1 to 12.
    if (!line.framesGiven) {
        settings.first = 1;
        settings.last = reading::PlayLength(store);
    }
    const QString title = line.titleGiven ? settings.title : scene::PlayTitle(store);
    if (!line.recording.isEmpty()) {
        // These four are the choices that applyOptions still allows beside --recording; the
        // refused ones come from the recording.
        const NarrationChoices choices{settings.size, settings.court, settings.captions, title};
        return written([&](const auto &progress) { return WriteNarratedVideo(store, line.recording, choices, line.output, progress); },
                       fail);
    }
    return written([&](const auto &progress) { return Export(store, settings, line.output, title, progress); }, fail);
}
