#pragma once

#include "export/ExportSettings.h"
#include "scene/PlayView.h"
#include "scene/SceneDrawing.h"

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>

class FrameStore;
class QPainter;
class QPdfWriter;

namespace reading {
class PlayReading;
}

// The printable storyboard: A4 pages of panels in frame order along the
// rows, the court in the view the pictures choose (PlayView.h): a half-court
// play on portrait pages of four frames each, two by two; a full-court play
// on landscape pages of four, its court turned along the page; the upright
// full court asked for, portrait pages of six, two columns by three rows; a
// short play on pages of more panels when that saves a page
// (StoryboardShapeOf).
// Each panel shows its frame's court with the notation of its move to the
// next frame (the last frame shown has none) under the markers, and under
// the court, as wide as it, the frame's number and comment (a default
// comment prints nothing).
// Every page carries the title at its top and "n / pages" at its bottom.

// Where things go on a page of `page` device pixels at `dotsPerInch`. The
// first page of a storyboard whose moves draw any symbol carries a legend of
// them under the title, `legendRows` rows high.
struct StoryboardPage {
    QRectF title;
    QRectF legend;          // empty without a legend
    QRectF footer;
    QList<QRectF> panels;   // six, each a court above its text
};

inline constexpr int PanelsPerPage = 6;
inline constexpr int StoryboardColumns = 2;

// With `legendBesideTitle` the legend stands right of a title cut to a
// third of the width, in a band as tall as the two need.
[[nodiscard]] StoryboardPage StoryboardPageLayout(QSizeF page, double dotsPerInch, int legendRows = 0,
                                                  int columns = StoryboardColumns,
                                                  int rows = PanelsPerPage / StoryboardColumns,
                                                  bool legendBesideTitle = false);

// The pages of a storyboard: their turn and their grid of panels.
struct StoryboardShape {
    bool landscape = false;
    int columns = StoryboardColumns;
    int rows = PanelsPerPage / StoryboardColumns;
    // The legend in the first free panel after the last frame rather than
    // under the first page's title: a short play on pages of more panels.
    bool legendInAFreePanel = false;
    // Or beside the title, when the last page has no panel free.
    bool legendBesideTitle = false;
};
// With `frames` > 0, the pages of that many frames: a grid of more panels
// a page when that saves a page and every court stays at least twice the
// size of the upright full court six to a page (its outer lines' area;
// the legend goes into a free panel of the last page when there is one,
// else beside the first page's title, in two rows).
[[nodiscard]] StoryboardShape StoryboardShapeOf(const scene::PlayView &play, int frames = 0);
// Where a panel's court goes: fitted into PanelCourt, centred across and
// at its top, so that the text starts right under the court.
[[nodiscard]] scene::View StoryboardPanelView(const scene::PlayView &play, const QRectF &panel, double dotsPerInch);
// The view of the court the storyboard of settings.first..last shows.
[[nodiscard]] scene::PlayView StoryboardView(const FrameStore &store, const ExportSettings &settings);
// The scale (device pixels to the board pixel) of a half-court play's
// panels, the book's most common diagram, for samples at their weight.
[[nodiscard]] double StoryboardDiagramScale(double dotsPerInch);
// Within a panel: the court's part and the text's part under it.
[[nodiscard]] QRectF PanelCourt(const QRectF &panel, double dotsPerInch);
[[nodiscard]] QRectF PanelText(const QRectF &panel, double dotsPerInch);

// What the panel of `frame` shows: its players where they stand, the moves
// to the next frame, the names, who has the ball.
[[nodiscard]] scene::SceneContent StoryboardContent(const FrameStore &store, const reading::PlayReading &reading,
                                                    const scene::PlayView &play, const ExportSettings &settings,
                                                    int frame);

[[nodiscard]] int StoryboardPages(int frames, int perPage = PanelsPerPage);

// A storyboard as a part of a larger PDF (the playbook): its pages, each
// numbered "first + i / total" (total 0: the storyboard's own count), its
// first page a new one unless `newPageFirst` is false, with the legend on
// its first page unless `legend` is false.
struct StoryboardNumbering {
    int first = 1;
    int total = 0;
    bool newPageFirst = false;
    bool legend = true;
};
[[nodiscard]] int StoryboardPageCount(const FrameStore &store, const ExportSettings &settings);
// The pages of frames settings.first..last through `painter` (begun on
// `writer`). `step` hears after each frame how many of how many are
// done; when it answers false the painting stops and gives false.
bool PaintStoryboard(QPdfWriter &writer, QPainter &painter, const FrameStore &store, const ExportSettings &settings,
                     const QString &title, StoryboardNumbering numbering, const std::function<bool(int, int)> &step);
// A PDF at `path` through files/ (OutputFile.h), A4 at the storyboard's
// resolution, its first page `landscape` or not, with the title and the
// creator: `paint` draws its pages and answers false when cancelled;
// `writing` says whether the file still takes what is drawn. Empty on
// success or cancel, else why.
using PdfPainting = std::function<bool(QPdfWriter &writer, QPainter &painter, const std::function<bool()> &writing)>;
[[nodiscard]] QString WritePdf(const QString &path, const QString &title, const PdfPainting &paint,
                               bool landscape = false);

// Writes frames `settings.first` to `settings.last` to a PDF at `path`.
// `progress` (may be empty) hears after each frame how many of how many
// are done; when it answers false the export stops and leaves nothing. The
// file appears only when complete; on failure or cancel nothing is left at
// `path` (an existing file is kept) and no temporary file either. Returns
// an empty string on success or cancel, else a Japanese message naming the
// cause.
[[nodiscard]] QString WriteStoryboard(const FrameStore &store, const ExportSettings &settings, const QString &path,
                                      const QString &title, std::function<bool(int done, int total)> progress);
