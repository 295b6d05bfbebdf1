/*
 * Turns a finished plan into the PDF of the book. The cover, the contents and the legend are
 * painted from the plan alone, while the plays' files are opened again only for their storyboards.
 * The painters share one QPainter and lay out their boxes in device units, with sizes converted
 * from millimetres. paintBook calls them in the order in which PlanBook numbered the pages, so a
 * page added, dropped or moved here needs the same change there. A stop and a failure both come
 * back as false, and a separate failure text tells WriteBook which of the two it was.
 */
#include "export/Book.h"

#include "datafile/DataFile.h"
#include "export/BookPage.h"
#include "export/PdfPage.h"
#include "export/Storyboard.h"
#include "reading/PlayLength.h"
#include "scene/Caption.h"
#include "scene/NotationPainter.h"
#include "scene/PictureMarkers.h"
#include "scene/PictureScene.h"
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

using namespace bookpage;

// Millimetres: the height of one legend row and the width of the sample column at its left. The
// text of a row starts 8 mm past that column, 38 mm from the inner edge.
constexpr double LegendRow = 16;
constexpr double LegendSample = 30;

double mm(double millimetres, double dpi)
{
    return pdfpage::Mm(millimetres, dpi);
}

void paintFooter(QPainter &painter, const Page &page, int number, int total)
{
    pdfpage::PaintNumber(painter, {page.inner, page.footer}, page.dpi, number, total);
}

// One line of text, cut with "…" to the box's width.
void paintLine(QPainter &painter, const QString &text, const QFont &f, const QRectF &box, int flags,
               const QColor &colour = Qt::black)
{
    // One painter serves the whole book, so the font and pen are put back before the next thing is
    // drawn. The cut is measured with the same font that draws the text, otherwise the elided line
    // could still overrun the box.
    painter.save();
    painter.setFont(f);
    painter.setPen(colour);
    painter.drawText(box, flags | Qt::TextSingleLine, QFontMetricsF(f).elidedText(text, Qt::ElideRight, box.width()));
    painter.restore();
}

// The title may wrap inside a box 60 mm high that starts 28% down the page; everything below it is
// placed from the lines it really took, not from the box.
void paintCover(QPainter &painter, const Page &page, const BookSettings &settings, int plays)
{
    const double dpi = page.dpi;
    const QRectF inner = page.inner;
    const QFont titleFont = Font(12, dpi, true);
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
    // An empty title still counts as one line here, so the rule, the number of plays and the date
    // keep their places below it.
    double y = titleBox.top() + std::max<qsizetype>(1, lines.size()) * lineHeight + mm(8, dpi);
    painter.save();
    painter.setPen(QPen(QColor(160, 160, 160), mm(0.4, dpi)));
    painter.drawLine(QPointF(inner.center().x() - mm(40, dpi), y), QPointF(inner.center().x() + mm(40, dpi), y));
    painter.restore();
    y += mm(6, dpi);
    const QFont text = Font(5, dpi);
    const double h = caption::LineHeight(text);
    paintLine(painter, QStringLiteral("作戦ブック　%1 プレー").arg(plays), text, QRectF(inner.left(), y, inner.width(), h),
              Qt::AlignHCenter);
    // The locale is fixed to Japanese, so the date looks the same whatever the system's own locale
    // is.
    paintLine(painter, QLocale(QLocale::Japanese, QLocale::Japan).toString(settings.date, QStringLiteral("yyyy年M月d日")),
              text, QRectF(inner.left(), y + 1.4 * h, inner.width(), h), Qt::AlignHCenter);
}

// A small picture of the play's first frame: its court as its pictures show it.
void paintThumbnail(QPainter &painter, const BookPlay &play, const QRectF &box)
{
    // The view and the pose were kept by the plan, so the contents need no play file open. The
    // grey border follows the rectangle of the fitted view rather than the box given.
    const scene::View shown = play.thumbnail.view.into(box);
    scene::PaintPictureScene(painter, shown, play.firstPose, play.thumbnail.leftOut);
    painter.save();
    painter.setPen(QPen(QColor(160, 160, 160), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(shown.deviceRect());
    painter.restore();
}

// The row is laid out from its left edge: the picture is 40 mm wide, then comes a gap of 6 mm, so
// title, frames and comment start at 46 mm. The last 16 mm on the right are kept for the page
// number.
void paintRow(QPainter &painter, const Page &page, const QRectF &row, const BookPlay &play)
{
    const double dpi = page.dpi;
    paintThumbnail(painter, play, QRectF(row.left(), row.top(), mm(ThumbWidth, dpi), mm(ThumbHeight, dpi)));
    const double left = row.left() + mm(ThumbWidth + 6, dpi);
    const QFont title = Font(5, dpi, true);
    const QFont text = Font(SmallSize, dpi);
    const double numberWidth = mm(16, dpi);
    // The width stops short of the number's column, so that a long title is cut before it and not
    // printed through the page number.
    const QRectF titleBox(left, row.top() + mm(3, dpi), row.right() - left - numberWidth, caption::LineHeight(title));
    paintLine(painter, play.title, title, titleBox, Qt::AlignLeft | Qt::AlignVCenter);
    paintLine(painter, QString::number(play.page), title,
              QRectF(row.right() - numberWidth, titleBox.top(), numberWidth, titleBox.height()),
              Qt::AlignRight | Qt::AlignVCenter);
    // A dotted leader from the title to its page.
    const double titleEnd = titleBox.left()
        + std::min(titleBox.width(), QFontMetricsF(title).horizontalAdvance(play.title)) + mm(2, dpi);
    // The title's width is capped at its box because a cut title is narrower than its full text
    // measures. Even then the leader keeps some length: it starts 14 mm from the row's right edge
    // (16 less the 2 mm gap) and ends 10 mm from it, clear of the right-aligned number.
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
    const QString &comment = play.firstComment;
    // The comment gets what is left of the row below the frames line, and the same box is used to
    // break the lines and to paint them.
    caption::PaintLines(painter, caption::CaptionLines(comment, text, QSizeF(row.right() - left - numberWidth, row.bottom() - y)),
                        text, QRectF(left, y, row.right() - left - numberWidth, row.bottom() - y));
}

// Paints the heading and then the entries downwards from `top`, which is either the end of the
// last contents row or the top of a page of its own. The space used has to stay within what
// UnreadableHeadingHeight and UnreadableEntryHeight reserve, since the plan decided by them what
// fits.
void paintUnreadable(QPainter &painter, const Page &page, double top, const std::vector<const BookPlay *> &unreadable)
{
    const double dpi = page.dpi;
    const QFont heading = Font(TextSize, dpi, true);
    const QFont text = Font(SmallSize, dpi);
    double y = top + mm(TextSize, dpi);
    paintLine(painter, QStringLiteral("読み込めなかったプレー（この本には入っていません）"), heading,
              QRectF(page.inner.left(), y, page.inner.width(), caption::LineHeight(heading)), Qt::AlignLeft,
              QColor(170, 0, 0));
    y += caption::LineHeight(heading) * 1.4;
    for (const BookPlay *play : unreadable) {
        // The huge height leaves only the width to break the lines, so a long reason is wrapped in
        // full. UnreadableEntryHeight breaks the line with the same font and width and adds the
        // same 1 mm.
        const QStringList lines = caption::CaptionLines(UnreadableLine(*play), text, QSizeF(page.inner.width(), 1e9));
        y += caption::PaintLines(painter, lines, text, QRectF(page.inner.left(), y, page.inner.width(), page.inner.bottom() - y))
            + mm(1, dpi);
    }
}

// One row of the legend for a movement. `defence` selects both how the sample is drawn and the
// row's name, which otherwise comes from the symbol.
struct LegendEntry {
    reading::Symbol symbol;
    bool defence;
    QString text;
};

// Works down the page with a single `y`, which describe moves on by one row. The defence style has
// to be the one the storyboards use, as it decides both the markers drawn and the words that
// explain them.
void paintLegendPage(QPainter &painter, const Page &page, scene::DefenceStyle defence)
{
    const double dpi = page.dpi;
    const QRectF inner = page.inner;
    const QFont heading = Font(HeadingSize, dpi, true);
    const QFont name = Font(TextSize + 0.4, dpi, true);
    const QFont text = Font(TextSize, dpi);
    paintLine(painter, QStringLiteral("記号の見かた"), heading,
              QRectF(inner.left(), inner.top(), inner.width(), caption::LineHeight(heading)), Qt::AlignLeft);
    double y = inner.top() + caption::LineHeight(heading) * 1.6;

    // The markers first: who is who.
    const double scale = mm(4.5, dpi) / (2 * scene::PlayerRadius);
    const double rowHeight = mm(LegendRow, dpi);
    const double textLeft = inner.left() + mm(LegendSample + 8, dpi);
    // Takes `y` by reference and leaves it at the next row, so a row's sample must be drawn before
    // its text is described.
    const auto describe = [&](const QString &title, const QString &line) {
        paintLine(painter, title, name, QRectF(textLeft, y + mm(2, dpi), inner.right() - textLeft, caption::LineHeight(name)),
                  Qt::AlignLeft);
        caption::PaintLines(painter, caption::CaptionLines(line, text, QSizeF(inner.right() - textLeft, rowHeight)), text,
                            QRectF(textLeft, y + mm(2, dpi) + caption::LineHeight(name), inner.right() - textLeft,
                                   rowHeight - caption::LineHeight(name)));
        y += rowHeight;
    };
    // The middle of the sample column, 15 mm in. The two markers stand 7 mm to either side, at 8
    // and 22 mm, which leaves 9.5 mm between circles 4.5 mm wide.
    const QPointF sample(inner.left() + mm(LegendSample / 2, dpi), y + rowHeight * 0.4);
    scene::PaintPlayerMark(painter, sample - QPointF(mm(7, dpi), 0), scale, scene::PictureRed, 90.0);
    scene::PaintPlayerNumber(painter, sample - QPointF(mm(7, dpi), 0), scale, scene::PictureRed, QStringLiteral("1"));
    // The mark, its number and the explanation below all follow this one flag, so that the text
    // never describes a style other than the one shown.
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
    // The position is worked out again from `y`, because `sample` still holds the height of the
    // row above.
    scene::PaintBallMark(painter, QPointF(inner.left() + mm(LegendSample / 2, dpi), y + rowHeight * 0.4), scale);
    describe(QStringLiteral("ボール"), QStringLiteral("選手のそばにあるときは、その選手が持っています。"));

    // Run comes twice: the last entry shows the same symbol as the defence's movement, under a
    // name of its own.
    const QList<LegendEntry> entries{
        {reading::Symbol::Run, false, QStringLiteral("ボールを持たない選手が走る道すじ。矢印の先が次のフレームの位置です。")},
        {reading::Symbol::Dribble, false, QStringLiteral("ボールを持った選手がドリブルで進む道すじ。")},
        {reading::Symbol::Pass, false, QStringLiteral("ボールの動き。点線の矢印の先の選手が受けます。")},
        {reading::Symbol::Screen, false, QStringLiteral("スクリーン。線の先の横棒の位置で止まり、味方の守備者の壁になります。")},
        {reading::Symbol::HandOff, false, QStringLiteral("手渡し。短い線のところでボールを味方に手渡します。")},
        {reading::Symbol::Shot, false, QStringLiteral("シュート。二重の矢印がゴールへ向かいます。")},
        {reading::Symbol::Run, true, QStringLiteral("守備側の動きは薄い線で、攻撃側の下に描きます。")},
    };
    for (const LegendEntry &entry : entries) {
        const QRectF box(inner.left(), y + rowHeight * 0.15, mm(LegendSample, dpi), rowHeight * 0.5);
        // The storyboard's own diagram scale is passed on, so that the samples match the lines a
        // reader will meet in the plays.
        scene::PaintSymbolSample(painter, entry.symbol, box, entry.defence, StoryboardDiagramScale(dpi));
        describe(entry.defence ? QStringLiteral("守備側の動き") : scene::SymbolName(entry.symbol), entry.text);
    }
    // Two marker rows and seven symbol rows of 16 mm have taken 144 mm below the heading; the
    // closing note gets whatever height remains.
    y += mm(4, dpi);
    caption::PaintLines(painter,
                        caption::CaptionLines(QStringLiteral("各プレーのページでは、フレームごとに選手が立っている位置と、"
                                                             "そこから次のフレームまでの動きを描き、その下のコメントがその動きを説明します。"
                                                             "最後のフレームからは動きを描きません。"),
                                              text, QSizeF(inner.width(), inner.bottom() - y)),
                        text, QRectF(inner.left(), y, inner.width(), inner.bottom() - y));
}

// The unreadable plays of `plan` at `indices` (into plan.unreadable; all when empty).
std::vector<const BookPlay *> unreadableOf(const BookPlan &plan, const QList<int> &indices = {})
{
    // The pointers refer into plan.plays, so the plan must outlive the result.
    std::vector<const BookPlay *> plays;
    if (indices.isEmpty())
        for (int index : plan.unreadable)
            plays.push_back(&plan.plays[index]);
    // These indices take two steps, first into plan.unreadable and then into plan.plays. A page
    // planned for unreadable plays holds at least one index, so it is not mistaken for the empty
    // list that means all.
    for (int i : indices)
        plays.push_back(&plan.plays[plan.unreadable[i]]);
    return plays;
}

// The play's frames read again, as the plan found them; why not otherwise.
QString readAgain(const BookPlay &play, const BookSettings &settings, FrameStore &store)
{
    // The frames are created and the file name is set before the read, the same order as in
    // planPlay.
    store.CreateFrames();
    store.DataFileName = play.path;
    const QString name = QFileInfo(play.path).fileName();
    // Only the text after the first line break of the reader's message is added, since the
    // sentence already names the file.
    if (const QString why = ReadDataFile(store); !why.isEmpty())
        return QStringLiteral("「%1」が書き出しの途中で読めなくなりました。%2").arg(name, why.section(u'\n', 1));
    // The contents and the page totals are already painted by now. A different length or page
    // count would make the printed numbers wrong, so it ends the book instead.
    if (reading::PlayLength(store) != play.last || StoryboardPageCount(store, StoryboardOf(settings, play)) != play.pages)
        return QStringLiteral("「%1」が書き出しの途中で変わったため、ページ番号が合わなくなりました").arg(name);
    return {};
}

// Every page of the book; false when `step` (frames done of all) says stop,
// with why in `failure` when a play no longer reads as planned.
bool paintBook(QPdfWriter &writer, QPainter &painter, const BookPlan &plan, const std::function<bool(int, int)> &step,
               QString &failure)
{
    // The size comes from the writer, while the plan was made for an upright A4 page at
    // pdfpage::Resolution. The two must agree, or the rows planned for a page would not fit it.
    const Page page = PageOf(QSizeF(writer.width(), writer.height()), writer.resolution());
    const BookSettings &settings = plan.settings;
    const int total = plan.pages;
    // Counted by hand beside each newPage up to the legend; the storyboards then take their
    // numbers from play.page.
    int number = 1;
    paintCover(painter, page, settings, int(plan.readable.size()));
    paintFooter(painter, page, number, total);
    const double rowStep = mm(RowHeight + RowGap, page.dpi);
    for (int p = 0; p < plan.contentsPages.size(); ++p) {
        writer.newPage();
        ++number;
        double y = page.inner.top();
        // Only the first contents page has a heading, and the rows move down by
        // ContentsHeadingHeight, the same height RowsOn took off when it counted them.
        if (p == 0) {
            const QFont heading = Font(HeadingSize, page.dpi, true);
            paintLine(painter, QStringLiteral("目次"), heading,
                      QRectF(page.inner.left(), y, page.inner.width(), caption::LineHeight(heading)), Qt::AlignLeft);
            // The title stands right of the heading, cut short before it rather than over it.
            const double titleLeft = page.inner.left() + QFontMetricsF(heading).horizontalAdvance(QStringLiteral("目次"))
                                     + mm(6, page.dpi);
            paintLine(painter, settings.title, Font(TextSize, page.dpi),
                      QRectF(titleLeft, y, page.inner.right() - titleLeft, caption::LineHeight(heading)),
                      Qt::AlignRight | Qt::AlignVCenter, QColor(110, 110, 110));
            y += ContentsHeadingHeight(page);
        }
        for (int row : plan.contentsPages[p]) {
            paintRow(painter, page, QRectF(page.inner.left(), y, page.inner.width(), mm(RowHeight, page.dpi)),
                     plan.plays[plan.readable[row]]);
            y += rowStep;
        }
        // An empty unreadablePages means that the plan found room for the whole list under the
        // last rows.
        if (p == plan.contentsPages.size() - 1 && !plan.unreadable.empty() && plan.unreadablePages.isEmpty())
            paintUnreadable(painter, page, y, unreadableOf(plan));
        paintFooter(painter, page, number, total);
    }
    for (const QList<int> &these : plan.unreadablePages) {
        writer.newPage();
        paintUnreadable(painter, page, page.inner.top(), unreadableOf(plan, these));
        paintFooter(painter, page, ++number, total);
    }
    writer.newPage();
    paintLegendPage(painter, page, settings.storyboard.defence());
    paintFooter(painter, page, ++number, total);

    // One play in memory at a time.
    int done = 0;
    // The store lives for one turn of the loop, so a play's frames are released before the next
    // file is read.
    for (int index : plan.readable) {
        const BookPlay &play = plan.plays[index];
        FrameStore store;
        if (QString why = readAgain(play, settings, store); !why.isEmpty()) {
            failure = why;
            return false;
        }
        // `done` runs on across the plays, so progress climbs once to plan.frames instead of
        // starting again with each storyboard; the callback's own counts are ignored for that
        // reason.
        if (!PaintStoryboard(writer, painter, store, StoryboardOf(settings, play), play.title, {play.page, total, true, false},
                             [&](int, int) { return step(++done, plan.frames); }))
            return false;
    }
    return true;
}

} // namespace

QString WriteBook(const BookPlan &plan, const QString &path, const std::function<bool(int done, int total)> &progress)
{
    // Checked before WritePdf is called, so a book without plays does not touch `path`. Each
    // reason loses its first character, the bullet that UnreadableLine puts there for the contents
    // page.
    if (plan.readable.empty()) {
        QStringList why;
        for (const BookPlay *play : unreadableOf(plan))
            why << UnreadableLine(*play).mid(1);
        return QStringLiteral("作戦ブックに入れられるプレーがありません。%1").arg(why.join(QStringLiteral(" ")));
    }
    // Set only when a play no longer reads as planned. It takes precedence over WritePdf's answer,
    // because paintBook returns the same false for a cancel, which has to stay silent.
    QString failure;
    const QString written =
        WritePdf(path, plan.settings.title, [&](QPdfWriter &writer, QPainter &painter, const std::function<bool()> &writing) {
            // The writer is asked first and `progress` only if writing still goes well; without a
            // `progress` nothing but the writer can stop the book.
            return paintBook(writer, painter, plan, [&](int done, int total) {
                return writing() && (!progress || progress(done, total));
            }, failure);
        });
    return failure.isEmpty() ? written : failure;
}
