#include "app/CommandLine.h"

#include "datafile/DataFile.h"
#include "datafile/TextRule.h"
#include "export/Book.h"
#include "export/Export.h"
#include "files/OutputFile.h"
#include "files/Signals.h"
#include "model/FrameStore.h"
#include "reading/PlayLength.h"
#include "scene/PlayText.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>

namespace {

using Format = ExportSettings::Format;

struct Options {
    QCommandLineOption exportTo{QStringLiteral("export"), QStringLiteral("PLAY を OUTPUT に書き出して終了します（.mp4 .gif .png .pdf .svg）。"),
                                QStringLiteral("OUTPUT")};
    QCommandLineOption frames{QStringLiteral("frames"), QStringLiteral("書き出すフレーム（既定: 1 からプレーの長さまで）。"),
                              QStringLiteral("A-B")};
    QCommandLineOption frame{QStringLiteral("frame"), QStringLiteral(".png と .svg に描くフレーム（既定: 1）。"), QStringLiteral("N")};
    QCommandLineOption seconds{QStringLiteral("seconds-per-frame"),
                               QStringLiteral("フレームからフレームまでの秒数、0.25 から 10（既定: 1.0）。"), QStringLiteral("S")};
    QCommandLineOption fps{QStringLiteral("fps"), QStringLiteral("1 秒あたりのコマ数: 動画は 30 か 60（既定 30）、GIF は 1 から 50（既定 15）。"),
                           QStringLiteral("N")};
    QCommandLineOption size{QStringLiteral("size"),
                            QStringLiteral("画像の大きさ（既定: 動画、.png と .svg は 1920x1080、GIF は 825x690）。"), QStringLiteral("WxH")};
    QCommandLineOption noCaptions{QStringLiteral("no-captions"), QStringLiteral("題名、フレーム番号とコメントを描きません。")};
    QCommandLineOption court{QStringLiteral("court"),
                             QStringLiteral("コートの見せ方: auto（既定: 半面で収まれば半面、横長の絵ならコートを横に）、full、landscape、top、bottom。"),
                             QStringLiteral("VIEW")};
    QCommandLineOption title{QStringLiteral("title"), QStringLiteral("題名（既定: プレーのファイル名から拡張子を除いたもの。作戦ブックでは最初のプレーのフォルダー名）。"),
                             QStringLiteral("TEXT")};
    QCommandLineOption noArrows{QStringLiteral("no-arrows"), QStringLiteral("動き（矢印、スクリーン、手渡し、シュート）を描きません。")};
    QCommandLineOption noNames{QStringLiteral("no-names"), QStringLiteral("選手名（No.1 などのままでない名前）をマーカーのそばに描きません。")};
    QCommandLineOption filledDefence{QStringLiteral("filled-defence"),
                                     QStringLiteral("守備側も攻撃側と同じ塗りつぶした円で描きます（既定: 守備側は白抜きの円。白黒コピーでも区別できます）。")};
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("この説明を表示します。")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")}, QStringLiteral("版を表示します。")};

    void addTo(QCommandLineParser &parser) const
    {
        parser.addOptions({exportTo, frames, frame, seconds, fps, size, noCaptions, noArrows, noNames, filledDefence, court, title, help, version});
        parser.addPositionalArgument(QStringLiteral("PLAY"), QStringLiteral("開くプレーのファイル。"));
    }
};

CommandLine only(CommandLine::Action action)
{
    CommandLine line;
    line.action = action;
    return line;
}

CommandLine failure(const QString &why)
{
    CommandLine line = only(CommandLine::Action::Error);
    line.error = why;
    return line;
}

std::optional<int> wholeNumber(const QString &text)
{
    if (!QRegularExpression(QStringLiteral("\\A[0-9]{1,6}\\z")).match(text).hasMatch())
        return std::nullopt;
    return text.toInt();
}

bool frameNumber(const QString &text, int &frame)
{
    const std::optional<int> n = wholeNumber(text);
    if (!n || *n < 1 || *n > 255)
        return false;
    frame = *n;
    return true;
}

// Empty when the settings can be written as asked.
QString applyOptions(const QCommandLineParser &parser, const Options &o, CommandLine &line)
{
    ExportSettings &s = line.settings;
    // A PNG and an SVG are one frame's picture.
    const bool still = s.format == Format::Picture || s.format == Format::Svg;
    if (parser.isSet(o.frames)) {
        if (still)
            return QStringLiteral("--frames は .png と .svg には使えません（--frame で 1 つのフレームを選びます）");
        const QStringList ends = parser.value(o.frames).split(u'-');
        if (ends.size() != 2 || !frameNumber(ends[0], s.first) || !frameNumber(ends[1], s.last) || s.first > s.last)
            return QStringLiteral("--frames には 1 から 255 までの A-B（A ≦ B）を指定してください: %1").arg(parser.value(o.frames));
        line.framesGiven = true;
    }
    if (parser.isSet(o.frame)) {
        if (!still)
            return QStringLiteral("--frame は .png と .svg の書き出しにだけ使えます");
        if (!frameNumber(parser.value(o.frame), s.frame))
            return QStringLiteral("--frame には 1 から 255 までのフレーム番号を指定してください: %1").arg(parser.value(o.frame));
    }
    if (parser.isSet(o.seconds)) {
        if (still || s.format == Format::Storyboard)
            return QStringLiteral("--seconds-per-frame は動画と GIF の書き出しにだけ使えます");
        bool ok = false;
        const double seconds = parser.value(o.seconds).toDouble(&ok);
        if (!ok || !(seconds >= ExportSettings::MinSecondsPerFrame && seconds <= ExportSettings::MaxSecondsPerFrame))
            return QStringLiteral("--seconds-per-frame には 0.25 から 10 までの秒数を指定してください: %1").arg(parser.value(o.seconds));
        s.secondsPerFrame = seconds;
    }
    if (parser.isSet(o.fps)) {
        const std::optional<int> fps = wholeNumber(parser.value(o.fps));
        if (s.format == Format::Video) {
            if (!fps || (*fps != 30 && *fps != 60))
                return QStringLiteral("動画の --fps は 30 か 60 です: %1").arg(parser.value(o.fps));
        } else if (s.format == Format::Gif) {
            if (!fps || *fps < 1 || *fps > 50)
                return QStringLiteral("GIF の --fps は 1 から 50 までです: %1").arg(parser.value(o.fps));
        } else {
            return QStringLiteral("--fps は動画と GIF の書き出しにだけ使えます");
        }
        s.fps = *fps;
    }
    // Fewer pictures than frames would leave frames out (export/Timeline.h).
    if ((s.format == Format::Video || s.format == Format::Gif) && s.secondsPerFrame * s.fps < 1)
        return QStringLiteral("--seconds-per-frame %1 と --fps %2 ではフレームが抜けます（秒数 × fps を 1 以上にしてください）")
            .arg(s.secondsPerFrame)
            .arg(s.fps);
    if (parser.isSet(o.size)) {
        if (s.format == Format::Storyboard)
            return QStringLiteral("--size は .pdf には使えません（A4 縦に描きます）");
        const QStringList sides = parser.value(o.size).toLower().split(u'x');
        const std::optional<int> w = sides.size() == 2 ? wholeNumber(sides[0]) : std::nullopt;
        const std::optional<int> h = sides.size() == 2 ? wholeNumber(sides[1]) : std::nullopt;
        const bool fits = w && h && *w >= 64 && *h >= 64 && *w <= 4096 && *h <= 4096;
        if (!fits)
            return QStringLiteral("--size には 64 から 4096 までの幅と高さを WxH で指定してください: %1").arg(parser.value(o.size));
        // H.264 in 4:2:0 halves both sides.
        if (s.format == Format::Video && (*w % 2 || *h % 2))
            return QStringLiteral("動画の --size の幅と高さは偶数です: %1").arg(parser.value(o.size));
        s.size = {*w, *h};
    }
    if (parser.isSet(o.noCaptions)) {
        if (s.format == Format::Storyboard)
            return QStringLiteral("--no-captions は動画、GIF、.png と .svg の書き出しにだけ使えます");
        s.captions = false;
    }
    if (parser.isSet(o.court)) {
        const std::optional<scene::Court> court = scene::CourtNamed(parser.value(o.court));
        if (!court)
            return QStringLiteral("--court には auto、full、landscape、top、bottom のどれかを指定してください: %1").arg(parser.value(o.court));
        s.court = *court;
    }
    if (parser.isSet(o.title)) {
        // One line: a title is printed on one or two lines at most.
        // Control characters would print as empty boxes and reach the PDF's Title.
        s.title = TextRule::WithoutControls(parser.value(o.title)).simplified();
        // The same characters as the play's own texts: the pictures' font draws
        // what code page 932 holds, anything else would print as empty boxes.
        if (const QString why = TextRule::Refusal(s.title); !why.isEmpty())
            return QStringLiteral("--title に使えない文字があります。%1").arg(why);
        line.titleGiven = true;
    }
    if (parser.isSet(o.noArrows))
        s.arrows = false;
    if (parser.isSet(o.noNames))
        s.names = false;
    if (parser.isSet(o.filledDefence))
        s.defence = scene::DefenceStyle::Filled;
    return {};
}

} // namespace

CommandLine ParseCommandLine(const QStringList &arguments)
{
    const Options o;
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    o.addTo(parser);
    if (!parser.parse(QStringList{QStringLiteral("korvante")} + arguments)) {
        if (!parser.unknownOptionNames().isEmpty()) {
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
    // Several plays make a playbook, a PDF.
    Format asked = Format::Video;
    const bool book = parser.isSet(o.exportTo) && FormatOfFile(parser.value(o.exportTo), asked)
        && asked == Format::Storyboard;
    if (plays.size() > 1 && !book)
        return failure(QStringLiteral("プレーのファイルは 1 つだけ指定してください（複数のプレーは .pdf の作戦ブックにできます）"));
    CommandLine line;
    line.play = plays.value(0);
    line.plays = plays;
    const bool exportOnly = parser.isSet(o.frames) || parser.isSet(o.frame) || parser.isSet(o.seconds)
        || parser.isSet(o.fps) || parser.isSet(o.size) || parser.isSet(o.noCaptions) || parser.isSet(o.court)
        || parser.isSet(o.title) || parser.isSet(o.noNames);
    if (!parser.isSet(o.exportTo)) {
        if (exportOnly)
            return failure(QStringLiteral("書き出しのオプションは --export OUTPUT と一緒に使ってください"));
        return line;
    }

    line.action = CommandLine::Action::Export;
    line.output = parser.value(o.exportTo);
    Format format;
    if (!FormatOfFile(line.output, format))
        return failure(QStringLiteral("「%1」: 書き出せるのは .mp4、.gif、.png、.pdf、.svg のファイルです").arg(line.output));
    if (line.play.isEmpty())
        return failure(QStringLiteral("書き出すプレーのファイルを指定してください"));
    line.settings = ExportSettings::Defaults(format);
    if (const QString why = applyOptions(parser, o, line); !why.isEmpty())
        return failure(why);
    if (line.plays.size() > 1 && line.framesGiven)
        return failure(QStringLiteral("--frames は 1 つのプレーの書き出しにだけ使えます（作戦ブックには各プレーの全フレームが入ります）"));
    return line;
}

QString CommandLineHelp()
{
    const Options o;
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("バスケットボール用作戦ボード KORVANTE。\n"
                                                    "PLAY を開いて作戦ボードを起動するか、--export で書き出します。\n"
                                                    "複数の PLAY を .pdf に書き出すと作戦ブックになります。"));
    o.addTo(parser);
    return parser.helpText();
}

namespace {

// Runs `write` with a progress that a stop signal (files/Signals.h) cancels
// at the next picture, or that fails the write it comes in; either way the
// output's temporary is gone.
template <typename Write, typename Fail> int written(const Write &write, const Fail &fail)
{
    bool cancelled = false;
    const QString why = write([&](int, int) {
        cancelled = WritingStopped();
        return !cancelled;
    });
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
    if (!plan.readable.empty())
        for (int index : plan.unreadable) {
            const BookPlay &play = plan.plays[index];
            errors << "korvante: "
                   << QStringLiteral("「%1」は作戦ブックに入れませんでした: %2")
                          .arg(QFileInfo(play.path).fileName(), UnreadableLine(play).section(u'：', 1))
                   << Qt::endl;
        }
    return written([&](const auto &progress) { return WriteBook(plan, line.output, progress); }, fail);
}

} // namespace

int RunExportCommand(const CommandLine &line, QTextStream &errors)
{
    const auto fail = [&errors](QString why) {
        // One line: the reader's and the writers' messages may hold breaks.
        why.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(u'\n', u' ');
        errors << "korvante: " << why << Qt::endl;
        return 1;
    };
    if (line.plays.size() > 1)
        return runBook(line, errors, fail);
    FrameStore store;
    store.CreateFrames();
    store.DataFileName = line.play;
    if (const QString why = ReadDataFile(store); !why.isEmpty())
        return fail(why);
    ExportSettings settings = line.settings;
    if (!line.framesGiven) {
        settings.first = 1;
        settings.last = reading::PlayLength(store);
    }
    const QString title = line.titleGiven ? settings.title : scene::PlayTitle(line.play);
    return written([&](const auto &progress) { return Export(store, settings, line.output, title, progress); }, fail);
}
