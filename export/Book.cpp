#include "export/Book.h"

#include "export/Storyboard.h"
#include "files/OutputFile.h"
#include "scene/Caption.h"
#include "scene/NotationPainter.h"
#include "scene/PictureMarkers.h"
#include "scene/PictureScene.h"
#include "scene/PlayLength.h"
#include "scene/PlayText.h"
#include "scene/PlayView.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

namespace {

// Millimetres of the page (A4 portrait, as the storyboard's).
constexpr double Margin = 12;
constexpr double FooterHeight = 8;
constexpr double HeadingSize = 7;
constexpr double TextSize = 3.6;
constexpr double SmallSize = 3.0;
constexpr double RowHeight = 34;          // one play on the contents page
constexpr double ThumbWidth = 40;
constexpr double ThumbHeight = 30;
constexpr double RowGap = 4;
constexpr double LegendRow = 16;
constexpr double LegendSample = 30;

double mm(double millimetres, double dpi)
{
    return millimetres * dpi / 25.4;
}

// The page's area inside the margins, above the footer.
struct Page {
    QRectF inner;
    QRectF footer;
    double dpi;
};

Page pageOf(const QPdfWriter &writer)
{
    const double dpi = writer.resolution();
    const double margin = mm(Margin, dpi);
    const QRectF inner(margin, margin, writer.width() - 2 * margin, writer.height() - 2 * margin);
    const QRectF footer(inner.left(), inner.bottom() - mm(FooterHeight, dpi), inner.width(), mm(FooterHeight, dpi));
    return {inner.adjusted(0, 0, 0, -mm(FooterHeight, dpi)), footer, dpi};
}

QFont font(double millimetres, double dpi, bool bold = false)
{
    QFont f = caption::JapaneseFont(mm(millimetres, dpi));
    f.setBold(bold);
    return f;
}

void paintFooter(QPainter &painter, const Page &page, int number, int total)
{
    painter.save();
    painter.setFont(font(TextSize, page.dpi));
    painter.setPen(Qt::black);
    painter.drawText(page.footer, Qt::AlignCenter, QStringLiteral("%1 / %2").arg(number).arg(total));
    painter.restore();
}

// One line of text, cut with "…" to the box's width.
void paintLine(QPainter &painter, const QString &text, const QFont &f, const QRectF &box, int flags,
               const QColor &colour = Qt::black)
{
    painter.save();
    painter.setFont(f);
    painter.setPen(colour);
    painter.drawText(box, flags | Qt::TextSingleLine, QFontMetricsF(f).elidedText(text, Qt::ElideRight, box.width()));
    painter.restore();
}

void paintCover(QPainter &painter, const Page &page, const BookSettings &settings, int plays)
{
    const double dpi = page.dpi;
    const QRectF inner = page.inner;
    const QFont titleFont = font(12, dpi, true);
    const QRectF titleBox(inner.left(), inner.top() + inner.height() * 0.28, inner.width(), mm(60, dpi));
    const QStringList lines = caption::CaptionLines(settings.title, titleFont, titleBox.size());
    painter.save();
    painter.setFont(titleFont);
    painter.setPen(Qt::black);
    const double lineHeight = caption::LineHeight(titleFont);
    for (int i = 0; i < lines.size(); ++i)
        painter.drawText(QRectF(titleBox.left(), titleBox.top() + i * lineHeight, titleBox.width(), lineHeight),
                         Qt::AlignHCenter | Qt::AlignVCenter, lines[i]);
    painter.restore();
    double y = titleBox.top() + std::max<qsizetype>(1, lines.size()) * lineHeight + mm(8, dpi);
    painter.save();
    painter.setPen(QPen(QColor(160, 160, 160), mm(0.4, dpi)));
    painter.drawLine(QPointF(inner.center().x() - mm(40, dpi), y), QPointF(inner.center().x() + mm(40, dpi), y));
    painter.restore();
    y += mm(6, dpi);
    const QFont text = font(5, dpi);
    const double h = caption::LineHeight(text);
    paintLine(painter, QStringLiteral("作戦ブック　%1 プレー").arg(plays), text, QRectF(inner.left(), y, inner.width(), h),
              Qt::AlignHCenter);
    paintLine(painter, QLocale(QLocale::Japanese, QLocale::Japan).toString(settings.date, QStringLiteral("yyyy年M月d日")),
              text, QRectF(inner.left(), y + 1.4 * h, inner.width(), h), Qt::AlignHCenter);
}

// A small picture of the play's first frame: its court as its pictures show it.
void paintThumbnail(QPainter &painter, const BookPlay &play, const QRectF &box)
{
    const scene::PlayView view = scene::ChoosePlayView(*play.store, play.first, play.last, scene::Court::Auto, box.size());
    const scene::View shown = view.view.into(box);
    scene::PaintPictureScene(painter, shown, scene::PoseOf(play.store->Frames(play.first)), view.leftOut);
    painter.save();
    painter.setPen(QPen(QColor(160, 160, 160), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(shown.deviceRect());
    painter.restore();
}

// The contents: one row per play that reads, then those that do not.
struct ContentsItem {
    const BookPlay *play;
    int page = 0;   // where its storyboard starts
};

// How many rows of plays a contents page holds, the first under its heading.
int rowsOn(const Page &page, bool first)
{
    const double heading = first ? mm(HeadingSize * 2.2, page.dpi) : 0;
    return std::max(1, int((page.inner.height() - heading) / mm(RowHeight + RowGap, page.dpi)));
}

double unreadableHeadingHeight(const Page &page)
{
    return mm(TextSize * 3, page.dpi);
}

double unreadableEntryHeight(const Page &page, const BookPlay &play)
{
    const QFont text = font(SmallSize, page.dpi);
    return caption::CaptionLines(UnreadableLine(play), text, QSizeF(page.inner.width(), 1e9)).size()
               * caption::LineHeight(text)
           + mm(1, page.dpi);
}

double unreadableHeight(const Page &page, const std::vector<const BookPlay *> &unreadable)
{
    if (unreadable.empty())
        return 0;
    double height = unreadableHeadingHeight(page);
    for (const BookPlay *play : unreadable)
        height += unreadableEntryHeight(page, *play);
    return height;
}

// The unreadable plays on pages of their own, as many on each as it holds, so that
// a long list is said in full rather than cut at the foot of one page.
QList<std::vector<const BookPlay *>> unreadablePages(const Page &page, const std::vector<const BookPlay *> &unreadable)
{
    QList<std::vector<const BookPlay *>> pages;
    double room = 0;
    for (const BookPlay *play : unreadable) {
        const double height = unreadableEntryHeight(page, *play);
        if (pages.isEmpty() || (height > room && !pages.last().empty())) {
            pages.append(std::vector<const BookPlay *>());
            room = page.inner.height() - unreadableHeadingHeight(page);
        }
        pages.last().push_back(play);
        room -= height;
    }
    return pages;
}

// The contents' pages: which rows each holds; the unreadable plays go under
// the last rows, or onto pages of their own when they do not fit there.
struct ContentsPlan {
    QList<QList<int>> pages;   // indices into the rows
    QList<std::vector<const BookPlay *>> unreadableApart;
    int count() const { return int(pages.size() + unreadableApart.size()); }
};

ContentsPlan planContents(const Page &page, int rows, const std::vector<const BookPlay *> &unreadable)
{
    ContentsPlan plan;
    int next = 0;
    do {
        const int room = rowsOn(page, plan.pages.isEmpty());
        QList<int> these;
        for (int i = 0; i < room && next < rows; ++i)
            these.append(next++);
        plan.pages.append(these);
    } while (next < rows);
    const bool first = plan.pages.size() == 1;
    const double used = (first ? mm(HeadingSize * 2.2, page.dpi) : 0)
        + plan.pages.last().size() * mm(RowHeight + RowGap, page.dpi);
    if (!unreadable.empty() && used + unreadableHeight(page, unreadable) > page.inner.height())
        plan.unreadableApart = unreadablePages(page, unreadable);
    return plan;
}

void paintRow(QPainter &painter, const Page &page, const QRectF &row, const ContentsItem &item)
{
    const double dpi = page.dpi;
    const BookPlay &play = *item.play;
    paintThumbnail(painter, play, QRectF(row.left(), row.top(), mm(ThumbWidth, dpi), mm(ThumbHeight, dpi)));
    const double left = row.left() + mm(ThumbWidth + 6, dpi);
    const QFont title = font(5, dpi, true);
    const QFont text = font(SmallSize, dpi);
    const double numberWidth = mm(16, dpi);
    const QRectF titleBox(left, row.top() + mm(3, dpi), row.right() - left - numberWidth, caption::LineHeight(title));
    paintLine(painter, play.title, title, titleBox, Qt::AlignLeft | Qt::AlignVCenter);
    paintLine(painter, QString::number(item.page), title,
              QRectF(row.right() - numberWidth, titleBox.top(), numberWidth, titleBox.height()),
              Qt::AlignRight | Qt::AlignVCenter);
    // A dotted leader from the title to its page.
    const double titleEnd = titleBox.left()
        + std::min(titleBox.width(), QFontMetricsF(title).horizontalAdvance(play.title)) + mm(2, dpi);
    painter.save();
    painter.setPen(QPen(QColor(150, 150, 150), mm(0.3, dpi), Qt::DotLine));
    const double leaderY = titleBox.top() + titleBox.height() * 0.7;
    painter.drawLine(QPointF(titleEnd, leaderY), QPointF(row.right() - mm(10, dpi), leaderY));
    painter.restore();
    // The frames, and the first frame's comment as the play's description.
    const QString frames = QStringLiteral("フレーム %1〜%2").arg(play.first).arg(play.last);
    double y = titleBox.bottom() + mm(1, dpi);
    paintLine(painter, frames, text, QRectF(left, y, row.right() - left, caption::LineHeight(text)), Qt::AlignLeft,
              QColor(110, 110, 110));
    y += caption::LineHeight(text) * 1.2;
    const QString comment = scene::ShownComment(play.store->Frames(play.first).GetComment());
    caption::PaintLines(painter, caption::CaptionLines(comment, text, QSizeF(row.right() - left - numberWidth, row.bottom() - y)),
                        text, QRectF(left, y, row.right() - left - numberWidth, row.bottom() - y));
}

void paintUnreadable(QPainter &painter, const Page &page, double top, const std::vector<const BookPlay *> &unreadable)
{
    const double dpi = page.dpi;
    const QFont heading = font(TextSize, dpi, true);
    const QFont text = font(SmallSize, dpi);
    double y = top + mm(TextSize, dpi);
    paintLine(painter, QStringLiteral("読み込めなかったプレー（この本には入っていません）"), heading,
              QRectF(page.inner.left(), y, page.inner.width(), caption::LineHeight(heading)), Qt::AlignLeft,
              QColor(170, 0, 0));
    y += caption::LineHeight(heading) * 1.4;
    for (const BookPlay *play : unreadable) {
        const QStringList lines = caption::CaptionLines(UnreadableLine(*play), text, QSizeF(page.inner.width(), 1e9));
        y += caption::PaintLines(painter, lines, text, QRectF(page.inner.left(), y, page.inner.width(), page.inner.bottom() - y))
            + mm(1, dpi);
    }
}

struct LegendEntry {
    scene::Symbol symbol;
    bool defence;
    QString text;
};

void paintLegendPage(QPainter &painter, const Page &page, scene::DefenceStyle defence)
{
    const double dpi = page.dpi;
    const QRectF inner = page.inner;
    const QFont heading = font(HeadingSize, dpi, true);
    const QFont name = font(TextSize + 0.4, dpi, true);
    const QFont text = font(TextSize, dpi);
    paintLine(painter, QStringLiteral("記号の見かた"), heading,
              QRectF(inner.left(), inner.top(), inner.width(), caption::LineHeight(heading)), Qt::AlignLeft);
    double y = inner.top() + caption::LineHeight(heading) * 1.6;

    // The markers first: who is who.
    const double scale = mm(4.5, dpi) / (2 * scene::PlayerRadius);
    const double rowHeight = mm(LegendRow, dpi);
    const double textLeft = inner.left() + mm(LegendSample + 8, dpi);
    const auto describe = [&](const QString &title, const QString &line) {
        paintLine(painter, title, name, QRectF(textLeft, y + mm(2, dpi), inner.right() - textLeft, caption::LineHeight(name)),
                  Qt::AlignLeft);
        caption::PaintLines(painter, caption::CaptionLines(line, text, QSizeF(inner.right() - textLeft, rowHeight)), text,
                            QRectF(textLeft, y + mm(2, dpi) + caption::LineHeight(name), inner.right() - textLeft,
                                   rowHeight - caption::LineHeight(name)));
        y += rowHeight;
    };
    const QPointF sample(inner.left() + mm(LegendSample / 2, dpi), y + rowHeight * 0.4);
    scene::PaintPlayerMark(painter, sample - QPointF(mm(7, dpi), 0), scale, scene::PictureRed, 90.0);
    scene::PaintPlayerNumber(painter, sample - QPointF(mm(7, dpi), 0), scale, scene::PictureRed, QStringLiteral("1"));
    const bool outlined = defence == scene::DefenceStyle::Outlined;
    if (outlined)
        scene::PaintDefenderMark(painter, sample + QPointF(mm(7, dpi), 0), scale, scene::PictureBlack, 270.0);
    else
        scene::PaintPlayerMark(painter, sample + QPointF(mm(7, dpi), 0), scale, scene::PictureBlack, 270.0);
    scene::PaintPlayerNumber(painter, sample + QPointF(mm(7, dpi), 0), scale, scene::PictureBlack, QStringLiteral("1"),
                             outlined);
    describe(QStringLiteral("選手"),
             outlined ? QStringLiteral("塗りつぶした円が攻撃（ボールを持つチーム）、白抜きの円が守備。赤と黒がチームです。"
                                       "円の中の数字が番号、線が向いている方向です。"
                                       "No.1 などのままでない名前は、マーカーのそばに書いてあります。")
                      : QStringLiteral("赤が攻撃、黒が守備。円の中の数字が番号、白い線が向いている方向です。"
                                       "No.1 などのままでない名前は、マーカーのそばに書いてあります。"));
    scene::PaintBallMark(painter, QPointF(inner.left() + mm(LegendSample / 2, dpi), y + rowHeight * 0.4), scale);
    describe(QStringLiteral("ボール"), QStringLiteral("選手のそばにあるときは、その選手が持っています。"));

    const QList<LegendEntry> entries{
        {scene::Symbol::Run, false, QStringLiteral("ボールを持たない選手が走る道すじ。矢印の先が次のフレームの位置です。")},
        {scene::Symbol::Dribble, false, QStringLiteral("ボールを持った選手がドリブルで進む道すじ。")},
        {scene::Symbol::Pass, false, QStringLiteral("ボールの動き。点線の矢印の先の選手が受けます。")},
        {scene::Symbol::Screen, false, QStringLiteral("スクリーン。線の先の横棒の位置で止まり、味方の守備者の壁になります。")},
        {scene::Symbol::HandOff, false, QStringLiteral("手渡し。短い線のところでボールを味方に手渡します。")},
        {scene::Symbol::Shot, false, QStringLiteral("シュート。二重の矢印がゴールへ向かいます。")},
        {scene::Symbol::Run, true, QStringLiteral("守備側の動きは薄い線で、攻撃側の下に描きます。")},
    };
    for (const LegendEntry &entry : entries) {
        const QRectF box(inner.left(), y + rowHeight * 0.15, mm(LegendSample, dpi), rowHeight * 0.5);
        scene::PaintSymbolSample(painter, entry.symbol, box, entry.defence, StoryboardDiagramScale(dpi));
        describe(entry.defence ? QStringLiteral("守備側の動き") : scene::SymbolName(entry.symbol), entry.text);
    }
    y += mm(4, dpi);
    caption::PaintLines(painter,
                        caption::CaptionLines(QStringLiteral("各プレーのページでは、フレームごとにその位置と、次のフレームまでの動きを描いています。"
                                                             "最後のフレームには動きはありません。"),
                                              text, QSizeF(inner.width(), inner.bottom() - y)),
                        text, QRectF(inner.left(), y, inner.width(), inner.bottom() - y));
}

ExportSettings storyboardOf(const BookSettings &settings, const BookPlay &play)
{
    ExportSettings s = settings.storyboard;
    s.format = ExportSettings::Format::Storyboard;
    s.first = play.first;
    s.last = play.last;
    return s;
}

// Every page of the book; false when `step` (frames done of all) says stop.
bool paintBook(QPdfWriter &writer, QPainter &painter, const std::vector<const BookPlay *> &readable,
               const std::vector<const BookPlay *> &unreadable, const BookSettings &settings,
               const std::function<bool(int, int)> &step)
{
    const Page page = pageOf(writer);

    // Numbering first: the cover, the contents, the legend, then the plays.
    const ContentsPlan plan = planContents(page, int(readable.size()), unreadable);
    std::vector<ContentsItem> items;
    int next = 1 + plan.count() + 1 + 1;
    int frames = 0;
    for (const BookPlay *play : readable) {
        items.push_back({play, next});
        next += StoryboardPageCount(*play->store, storyboardOf(settings, *play));
        frames += play->last - play->first + 1;
    }
    const int total = next - 1;

    int number = 1;
    paintCover(painter, page, settings, int(readable.size()));
    paintFooter(painter, page, number, total);
    const double rowStep = mm(RowHeight + RowGap, page.dpi);
    for (int p = 0; p < plan.pages.size(); ++p) {
        writer.newPage();
        ++number;
        double y = page.inner.top();
        if (p == 0) {
            const QFont heading = font(HeadingSize, page.dpi, true);
            paintLine(painter, QStringLiteral("目次"), heading,
                      QRectF(page.inner.left(), y, page.inner.width(), caption::LineHeight(heading)), Qt::AlignLeft);
            // The title stands right of the heading, cut short before it rather than over it.
            const double titleLeft = page.inner.left() + QFontMetricsF(heading).horizontalAdvance(QStringLiteral("目次"))
                                     + mm(6, page.dpi);
            paintLine(painter, settings.title, font(TextSize, page.dpi),
                      QRectF(titleLeft, y, page.inner.right() - titleLeft, caption::LineHeight(heading)),
                      Qt::AlignRight | Qt::AlignVCenter, QColor(110, 110, 110));
            y += mm(HeadingSize * 2.2, page.dpi);
        }
        for (int row : plan.pages[p]) {
            paintRow(painter, page, QRectF(page.inner.left(), y, page.inner.width(), mm(RowHeight, page.dpi)), items[row]);
            y += rowStep;
        }
        if (p == plan.pages.size() - 1 && !unreadable.empty() && plan.unreadableApart.isEmpty())
            paintUnreadable(painter, page, y, unreadable);
        paintFooter(painter, page, number, total);
    }
    for (const std::vector<const BookPlay *> &these : plan.unreadableApart) {
        writer.newPage();
        paintUnreadable(painter, page, page.inner.top(), these);
        paintFooter(painter, page, ++number, total);
    }
    writer.newPage();
    paintLegendPage(painter, page, settings.storyboard.defence);
    paintFooter(painter, page, ++number, total);

    int done = 0;
    for (const ContentsItem &item : items)
        if (!PaintStoryboard(writer, painter, *item.play->store, storyboardOf(settings, *item.play), item.play->title,
                             {item.page, total, true, false}, [&](int, int) { return step(++done, frames); }))
            return false;
    return true;
}

} // namespace

BookPlay MakeBookPlay(const QString &path, std::shared_ptr<const FrameStore> store, const QString &failure)
{
    BookPlay play;
    play.path = path;
    play.title = scene::PlayTitle(path);
    play.failure = failure;
    if (store)
        play.last = scene::PlayLength(*store);
    play.store = std::move(store);
    return play;
}

QString DefaultBookTitle(const QStringList &paths)
{
    const QString folder = paths.isEmpty() ? QString() : QFileInfo(paths.first()).absoluteDir().dirName();
    return folder.isEmpty() ? QStringLiteral("作戦ブック") : folder;
}

QString UnreadableLine(const BookPlay &play)
{
    QString why = play.failure;
    why.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(u'\n', u' ');
    return QStringLiteral("・%1：%2").arg(QFileInfo(play.path).fileName(), why);
}

QString WriteBook(const std::vector<BookPlay> &plays, const BookSettings &settings, const QString &path,
                  const std::function<bool(int done, int total)> &progress)
{
    std::vector<const BookPlay *> readable;
    std::vector<const BookPlay *> unreadable;
    for (const BookPlay &play : plays)
        (play.store ? readable : unreadable).push_back(&play);
    if (readable.empty()) {
        QStringList why;
        for (const BookPlay *play : unreadable)
            why << UnreadableLine(*play).mid(1);
        return QStringLiteral("作戦ブックに入れられるプレーがありません。%1").arg(why.join(QStringLiteral(" ")));
    }

    return WritePdf(path, settings.title, [&](QPdfWriter &writer, QPainter &painter, const std::function<bool()> &writing) {
        return paintBook(writer, painter, readable, unreadable, settings, [&](int done, int total) {
            return writing() && (!progress || progress(done, total));
        });
    });
}
