/*
 * Lays out and paints a range of frames as a PDF storyboard, one panel with court, frame number
 * and comment to each frame. WriteStoryboard checks the range and passes a painting callback to
 * WritePdf, which owns the file, the writer and the painter; the callback runs PaintStoryboard.
 * That chooses the view, then the page shape from the view and the frame count, then fills the
 * pages panel by panel. StoryboardPageCount makes the same choices, so its count matches the pages
 * painted.
 */
#include "export/Storyboard.h"

#include "export/PdfPage.h"
#include "files/OutputFile.h"
#include "model/FrameStore.h"
#include "reading/PlayReading.h"
#include "scene/Caption.h"
#include "scene/MarkerNames.h"
#include "scene/NotationPainter.h"
#include "scene/PictureScene.h"
#include "scene/PlayText.h"
#include "scene/PlayView.h"
#include "scene/Pose.h"
#include "scene/View.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

namespace {

// Millimetres of the page.
constexpr double TitleHeight = 10;
constexpr double ColumnGap = 8;
constexpr double RowGap = 5;
constexpr double TitleFontSize = 5;
constexpr double TextFontSize = 3.2;
constexpr double SmallestTextFontSize = 2.6;
// A count of text lines, not millimetres.
constexpr double CommentLines = 3;
constexpr double TextGap = 1;
// The legend: a row's height, a sample's width, the gaps after a sample and
// after an item.
constexpr double LegendRowHeight = 5.5;
constexpr double LegendSample = 11;
constexpr double LegendSampleGap = 1.5;
constexpr double LegendItemGap = 5;
// The title's part of the page's width when the legend stands beside it.
constexpr double TitleShareBeside = 0.3;
// The legend's rows that a page beside the title is sized for.
constexpr int LegendRowsBeside = 2;

double mm(double millimetres, double dotsPerInch)
{
    return pdfpage::Mm(millimetres, dotsPerInch);
}

// The text under a panel: the frame number and the comment on its lines.
double textHeight(double dotsPerInch)
{
    // Measured at the largest text font, so the space kept stays the same when paintPanel falls
    // back to a smaller one; the extra 1 is a device pixel.
    return CommentLines * caption::LineHeight(caption::JapaneseFont(mm(TextFontSize, dotsPerInch))) + 1;
}

// The legend's items: each symbol the moves use, and the defence's lighter
// line when the defence moves.
struct LegendItem {
    reading::Symbol symbol;
    bool defence;
    QString name;
};

// Gathers the marks of the frames from first up to, but without, last; a range of one frame
// gathers none. The defence's item is added once, however many marks have defence set.
QList<LegendItem> legendOf(const reading::PlayReading &reading)
{
    QList<reading::Mark> all;
    for (int frame = reading.first(); frame < reading.last(); ++frame)
        all += reading.MarksFrom(frame);
    QList<LegendItem> items;
    for (reading::Symbol symbol : scene::SymbolsUsed(all))
        items.append({symbol, false, scene::SymbolName(symbol)});
    if (std::any_of(all.begin(), all.end(), [](const reading::Mark &m) { return m.defence; }))
        items.append({reading::Symbol::Run, true, QStringLiteral("守備側の動き（薄い線）")});
    return items;
}

// Lays the items out in rows across `width`: each item's left edge and row.
QList<QPointF> legendPlaces(const QList<LegendItem> &items, double width, double dpi, const QFont &font)
{
    const QFontMetricsF metrics(font);
    const double title = metrics.horizontalAdvance(QStringLiteral("凡例")) + mm(LegendItemGap, dpi);
    QList<QPointF> places;
    double x = title;
    int row = 0;
    for (const LegendItem &item : items) {
        const double w = mm(LegendSample + LegendSampleGap, dpi) + metrics.horizontalAdvance(item.name);
        // The first item of a row stays there even when it is too wide, so no row is left empty.
        // With title 20, width 100, items 45 wide and a gap of 5, the first sits at 20; the next
        // would run from 70 to 115 and goes to 20 on row 1.
        if (x > title && x + w > width) {
            x = title;
            ++row;
        }
        // y holds the row number, not a distance; paintLegend multiplies it by the row height.
        places.append(QPointF(x, row));
        x += w + mm(LegendItemGap, dpi);
    }
    return places;
}

// Runs the placement that paintLegend uses, with the same font, so that the rows reserved on the
// page are the rows painted at that width. The early return matters: last() needs a list that is
// not empty.
int legendRows(const QList<LegendItem> &items, double width, double dpi)
{
    if (items.isEmpty())
        return 0;
    const QList<QPointF> places = legendPlaces(items, width, dpi, caption::JapaneseFont(mm(TextFontSize, dpi)));
    return static_cast<int>(places.last().y()) + 1;
}

// The samples at the weight of the panels' diagrams, `scale` device pixels
// to the board pixel.
void paintLegend(QPainter &painter, const QRectF &box, double dpi, const QList<LegendItem> &items, double scale)
{
    const QFont font = caption::JapaneseFont(mm(TextFontSize, dpi));
    const double rowHeight = mm(LegendRowHeight, dpi);
    const QList<QPointF> places = legendPlaces(items, box.width(), dpi, font);
    painter.save();
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(box.left(), box.top(), box.width(), rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("凡例"));
    for (int i = 0; i < items.size(); ++i) {
        const double left = box.left() + places[i].x();
        const double top = box.top() + places[i].y() * rowHeight;
        const QRectF sample(left, top + rowHeight * 0.15, mm(LegendSample, dpi), rowHeight * 0.7);
        scene::PaintSymbolSample(painter, items[i].symbol, sample, items[i].defence, scale);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(sample.right() + mm(LegendSampleGap, dpi), top, box.right() - sample.right(), rowHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, items[i].name);
    }
    painter.restore();
}

} // namespace

scene::View StoryboardPanelView(const scene::PlayView &play, const QRectF &panel, double dpi)
{
    const QRectF area = PanelCourt(panel, dpi);
    scene::View view = play.view.into(area);
    // Puts the court at the top of its area, so spare height falls below it, where paintPanel
    // gives it to the text.
    view.origin.setY(area.top());
    return view;
}

namespace {

void paintPanel(QPainter &painter, const scene::PlayView &play, const QRectF &panel, double dpi,
                const ClassFrame &frame, int frameNumber, const scene::SceneContent &content)
{
    const scene::View view = StoryboardPanelView(play, panel, dpi);
    scene::PaintSceneDrawing(painter, scene::DrawScene(view, content));
    painter.save();
    painter.setPen(QPen(QColor(160, 160, 160), mm(0.2, dpi)));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(view.deviceRect());
    painter.restore();

    // Under its own court, as wide as the court.
    const QRectF court = view.deviceRect();
    const QRectF text(court.left(), court.bottom() + mm(TextGap, dpi), court.width(),
                      panel.bottom() - court.bottom() - mm(TextGap, dpi));
    // The comment runs on after the frame's number, on its line.
    const QRectF &comment = text;
    const QString said = scene::ShownComment(frame.GetComment());
    const QString shown = said.isEmpty() ? caption::FrameLabel(frameNumber)
                                         : caption::FrameLabel(frameNumber) + QStringLiteral("　") + said;
    // The largest font down to the smallest at which the comment fits,
    // then cut with "…".
    QFont font = caption::JapaneseFont(mm(SmallestTextFontSize, dpi));
    // Tries 3.2, 3.0 and 2.8 mm and keeps the first at which the last line is not cut. When none
    // fits, the 2.6 mm font set above stays. An empty result counts as fitting, which also keeps
    // back() off an empty list.
    for (double size = TextFontSize; size > SmallestTextFontSize; size -= 0.2) {
        const QFont tried = caption::JapaneseFont(mm(size, dpi));
        const QStringList lines = caption::CaptionLines(shown, tried, comment.size());
        if (lines.isEmpty() || !lines.back().endsWith(QStringLiteral("…"))) {
            font = tried;
            break;
        }
    }
    caption::PaintLines(painter, caption::CaptionLines(shown, font, comment.size()), font, comment);
}

void paintPageFrame(QPainter &painter, const StoryboardPage &page, double dpi, const QString &title, int pageNumber,
                    int pages)
{
    const QFont titleFont = caption::JapaneseFont(mm(TitleFontSize, dpi));
    caption::PaintLines(painter, caption::CaptionLines(title, titleFont, page.title.size()).mid(0, 1), titleFont,
                        page.title);
    pdfpage::PaintNumber(painter, {{}, page.footer}, dpi, pageNumber, pages);
}

} // namespace

StoryboardPage StoryboardPageLayout(QSizeF page, double dpi, int legendRows, int columns, int rows,
                                    bool legendBesideTitle)
{
    StoryboardPage layout;
    const pdfpage::Frame frame = pdfpage::FrameOf(page, dpi);
    const QRectF &inner = frame.inner;
    layout.title = QRectF(inner.left(), inner.top(), inner.width(), mm(TitleHeight, dpi));
    const double legendHeight = legendRows * mm(LegendRowHeight, dpi) + mm(RowGap, dpi) / 2;
    if (legendRows > 0 && legendBesideTitle) {
        const double titleWidth = inner.width() * TitleShareBeside;
        layout.title.setWidth(titleWidth);
        // At least as high as the title, so that the grid, which starts below the legend, clears
        // both: one row of 5.5 mm still gives 10 mm, two rows give 11.
        layout.legend = QRectF(inner.left() + titleWidth, inner.top(), inner.width() - titleWidth,
                               std::max(legendRows * mm(LegendRowHeight, dpi), layout.title.height()));
    } else if (legendRows > 0) {
        layout.legend = QRectF(inner.left(), layout.title.bottom(), inner.width(), legendHeight);
    }
    const double top = legendRows > 0 ? layout.legend.bottom() + mm(RowGap, dpi) / 2 : layout.title.bottom();
    layout.footer = frame.footer;
    const QRectF grid(inner.left(), top, inner.width(), layout.footer.top() - top);
    const double columnGap = mm(ColumnGap, dpi);
    const double rowGap = mm(RowGap, dpi);
    const double width = (grid.width() - (columns - 1) * columnGap) / columns;
    const double height = (grid.height() - (rows - 1) * rowGap) / rows;
    for (int i = 0; i < columns * rows; ++i) {
        const int row = i / columns;
        const int column = i % columns;
        layout.panels.append(
            QRectF(grid.left() + column * (width + columnGap), grid.top() + row * (height + rowGap), width, height));
    }
    return layout;
}

namespace {

// The area of the court's outer lines on a panel of the upright full court,
// six to a page, as every play was printed before the views of the court:
// 2172 square millimetres, in square pixels at 300 dpi.
constexpr double UprightCourtBefore = 2172.4 * (300 / 25.4) * (300 / 25.4);

// The area of the court's outer lines on a panel of `shape`'s first page
// under a legend of `legendRows`, in square device pixels at 300 dpi.
double courtArea(const scene::PlayView &play, const StoryboardShape &shape, int legendRows)
{
    // A fixed resolution, the one UprightCourtBefore is given in, so that the two areas compare
    // and the shape does not depend on the writer's.
    constexpr double Dpi = 300;
    const QSizeF a4(mm(210, Dpi), mm(297, Dpi));
    const StoryboardPage page = StoryboardPageLayout(shape.landscape ? a4.transposed() : a4, Dpi, legendRows,
                                                     shape.columns, shape.rows, shape.legendBesideTitle);
    const QRectF lines = StoryboardPanelView(play, page.panels[0], Dpi).transform().mapRect(play.view.lines);
    return lines.width() * lines.height();
}

} // namespace

// Except for the upright full court, whose grid is fixed, chooses between four and six panels to a
// page. Six are taken only if that saves a page and the court keeps at least twice the area of
// UprightCourtBefore, about 606,000 square pixels. Five frames need one page at six but two at
// four, so the area decides; seven need two pages either way and keep four.
StoryboardShape StoryboardShapeOf(const scene::PlayView &play, int frames)
{
    StoryboardShape shape{false, 2, 2};
    StoryboardShape denser{false, 2, 3};
    switch (play.view.court) {
    case scene::Court::Full:
        return {false, StoryboardColumns, PanelsPerPage / StoryboardColumns};
    case scene::Court::Landscape:
        shape = {true, 2, 2};
        denser = {true, 3, 2};
        break;
    default:
        break;
    }
    const int perPage = denser.columns * denser.rows;
    if (frames <= 0 || StoryboardPages(frames, perPage) >= StoryboardPages(frames, shape.columns * shape.rows))
        return shape;
    // The legend in a free panel of the last page, else beside the title.
    denser.legendInAFreePanel = frames % perPage != 0;
    denser.legendBesideTitle = !denser.legendInAFreePanel;
    // The marks are not known here, so a legend beside the title is counted as two rows; one in a
    // free panel takes nothing from the first page.
    return courtArea(play, denser, denser.legendInAFreePanel ? 0 : LegendRowsBeside) >= 2 * UprightCourtBefore
               ? denser
               : shape;
}

scene::PlayView StoryboardView(const FrameStore &store, const ExportSettings &settings)
{
    // A full-court play goes onto landscape pages, where its court is
    // turned along the page: three and a half times the area upright.
    return scene::ChoosePlayView(store, settings.first, settings.last, settings.court, QSizeF(297, 210));
}

// Goes through the same shape, layout and panel view as a real page, for the top view on upright
// A4 without a legend.
double StoryboardDiagramScale(double dpi)
{
    const scene::PlayView half{scene::ViewOf(scene::Court::Top), {}};
    const StoryboardShape shape = StoryboardShapeOf(half);
    const QSizeF a4(mm(210, dpi), mm(297, dpi));
    return StoryboardPanelView(half, StoryboardPageLayout(a4, dpi, 0, shape.columns, shape.rows).panels[0], dpi).scale;
}

QRectF PanelCourt(const QRectF &panel, double dpi)
{
    return panel.adjusted(0, 0, 0, -textHeight(dpi) - mm(1, dpi));
}

QRectF PanelText(const QRectF &panel, double dpi)
{
    return QRectF(panel.left(), panel.bottom() - textHeight(dpi), panel.width(), textHeight(dpi));
}

// Takes the pose from the store, the marks and possession from the reading, and the markers left
// out from the play. Possession is filled in even when arrows and names are off.
scene::SceneContent StoryboardContent(const FrameStore &store, const reading::PlayReading &reading,
                                      const scene::PlayView &play, const ExportSettings &settings, int frame)
{
    scene::SceneContent content;
    content.pose = scene::PoseOf(store.Frames(frame));
    content.leftOut = play.leftOut;
    if (settings.arrows)
        content.marks = reading.MarksFrom(frame);
    if (settings.names)
        content.names = scene::NamesOf(store);
    const reading::Possession possession = reading.PossessionOf(frame);
    content.holder = possession.holder;
    content.attack = possession.team;
    content.defence = settings.defence();
    return content;
}

int StoryboardPages(int frames, int perPage)
{
    // Rounds up: 7 frames at 6 to a page give 12 / 6 = 2, 6 give 11 / 6 = 1, and 0 give 0. perPage
    // must be positive.
    return (frames + perPage - 1) / perPage;
}

int StoryboardPageCount(const FrameStore &store, const ExportSettings &settings)
{
    const int frames = settings.last - settings.first + 1;
    const StoryboardShape shape = StoryboardShapeOf(StoryboardView(store, settings), frames);
    return StoryboardPages(frames, shape.columns * shape.rows);
}

// Needs a painter already begun on writer. step is called after each panel with the number done;
// when it returns false, painting stops there and the result is false, with the panels so far
// already painted.
bool PaintStoryboard(QPdfWriter &writer, QPainter &painter, const FrameStore &store, const ExportSettings &settings,
                     const QString &title, StoryboardNumbering numbering, const std::function<bool(int, int)> &step)
{
    const scene::PlayView play = StoryboardView(store, settings);
    const StoryboardShape shape = StoryboardShapeOf(play, settings.last - settings.first + 1);
    const int perPage = shape.columns * shape.rows;
    const QPageLayout layout(QPageSize(QPageSize::A4), shape.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                             QMarginsF());
    const double dpi = writer.resolution();
    const reading::PlayReading reading(store, settings.first, settings.last);
    const QList<LegendItem> legend = settings.arrows && numbering.legend ? legendOf(reading) : QList<LegendItem>();
    const int total = settings.last - settings.first + 1;
    const int pages = StoryboardPages(total, perPage);
    const bool legendBelow = shape.legendInAFreePanel;
    StoryboardPage page;
    for (int done = 0; done < total; ++done) {
        const int index = done % perPage;
        if (index == 0) {
            // The first page is the one the writer already has, unless newPageFirst asks for
            // another. The layout is set before newPage because QPdfWriter applies it to the page
            // that newPage starts.
            if (done > 0 || numbering.newPageFirst) {
                writer.setPageLayout(layout);
                writer.newPage();
            }
            const QSizeF paper(writer.width(), writer.height());
            const StoryboardPage plain = StoryboardPageLayout(paper, dpi, 0, shape.columns, shape.rows);
            // plain has no legend, so its title spans the full inner width. Beside the title the
            // legend gets 0.7 of that, as in StoryboardPageLayout, so the rows counted here fit
            // the box painted later.
            const double legendWidth = plain.title.width() * (shape.legendBesideTitle ? 1 - TitleShareBeside : 1);
            page = done == 0 && !legendBelow
                       ? StoryboardPageLayout(paper, dpi, legendRows(legend, legendWidth, dpi), shape.columns,
                                              shape.rows, shape.legendBesideTitle)
                       : plain;
            paintPageFrame(painter, page, dpi, title, numbering.first + done / perPage,
                           numbering.total > 0 ? numbering.total : pages);
            if (done == 0 && !legendBelow && !legend.isEmpty())
                paintLegend(painter, page.legend, dpi, legend, StoryboardPanelView(play, page.panels[0], dpi).scale);
        }
        const int number = settings.first + done;
        paintPanel(painter, play, page.panels[index], dpi, store.Frames(number), number,
                   StoryboardContent(store, reading, play, settings, number));
        // index + 1 stays within the page, because legendInAFreePanel is set only when the frames
        // do not fill the last page. Five frames at six to a page end at index 4 and leave panel
        // 5.
        if (done == total - 1 && legendBelow && !legend.isEmpty())
            paintLegend(painter, page.panels[index + 1], dpi, legend,
                        StoryboardPanelView(play, page.panels[0], dpi).scale);
        if (step && !step(done + 1, total))
            return false;
    }
    return true;
}

QString WriteStoryboard(const FrameStore &store, const ExportSettings &settings, const QString &path,
                        const QString &title, std::function<bool(int done, int total)> progress)
{
    if (settings.first < FrameStore::FirstFrame || settings.last > FrameStore::LastFrame
        || settings.first > settings.last)
        return QStringLiteral("フレーム %1〜%2 は書き出せません（1〜255、始めが終わり以下）。")
            .arg(settings.first)
            .arg(settings.last);
    // WritePdf needs the orientation before painting starts, since PaintStoryboard sets the layout
    // only for pages it begins itself.
    const StoryboardShape shape = StoryboardShapeOf(StoryboardView(store, settings), settings.last - settings.first + 1);
    return WritePdf(path, title, [&](QPdfWriter &writer, QPainter &painter, const std::function<bool()> &writing) {
        // writing is asked first, so progress is not called once the file has failed.
        return PaintStoryboard(writer, painter, store, settings, title, {}, [&](int done, int total) {
            // A full disk: no use drawing the rest.
            return writing() && (!progress || progress(done, total));
        });
    }, shape.landscape);
}

// Returns an empty string on success, but also when paint returns false without a file failure;
// nothing is committed then. A caller who can stop the painting must remember that itself to tell
// the two apart.
QString WritePdf(const QString &path, const QString &title, const PdfPainting &paint, bool landscape)
{
    // Without a commit the temporary file is removed when `file` goes.
    OutputFile file;
    if (const QString why = file.Open(path); !why.isEmpty())
        return why;
    QPdfWriter writer(file.Device());
    writer.setResolution(pdfpage::Resolution);
    writer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("KORVANTE %1").arg(QCoreApplication::applicationVersion()).trimmed());
    // Declared after file and writer, so it is destroyed first: on an early return an active
    // painter still ends on a living writer and device.
    QPainter painter;
    if (!painter.begin(&writer))
        return file.Failure().isEmpty() ? QStringLiteral("PDF を書き始められませんでした") : file.Failure();
    const bool complete = paint(writer, painter, [&file] { return file.Failure().isEmpty(); });
    // Asked before complete, because a write failure also makes WriteStoryboard's callback return
    // false; the other way round, a full disk would pass for a stop and give no message.
    if (!file.Failure().isEmpty())
        return file.Failure();
    if (!complete) {
        painter.end();
        return {};
    }
    // Ending the painter makes QPdfWriter write the rest of the document, so this must come before
    // Commit.
    if (!painter.end() && file.Failure().isEmpty())
        return QStringLiteral("PDF を書き終えられませんでした");
    return file.Commit();
}
