#pragma once

#include "export/ExportSettings.h"

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>

class FrameStore;

// The printable storyboard: A4 portrait pages of six frames each, two
// columns by three rows, in frame order along the rows. Each panel shows its
// frame's board with the notation of its move to the next frame (the last
// frame shown has none): the defence lighter and under the attack, the ball
// on top. Under the board the frame's number and comment.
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

[[nodiscard]] StoryboardPage StoryboardPageLayout(QSizeF page, double dotsPerInch, int legendRows = 0);
// Within a panel: the court's part and the text's part under it.
[[nodiscard]] QRectF PanelCourt(const QRectF &panel, double dotsPerInch);
[[nodiscard]] QRectF PanelText(const QRectF &panel, double dotsPerInch);

[[nodiscard]] int StoryboardPages(int frames);

// Writes frames `settings.first` to `settings.last` to a PDF at `path`.
// `progress` (may be empty) hears after each frame how many of how many
// are done; when it answers false the export stops and leaves nothing. The
// file appears only when complete; on failure or cancel nothing is left at
// `path` (an existing file is kept) and no temporary file either. Returns
// an empty string on success or cancel, else a Japanese message naming the
// cause.
[[nodiscard]] QString WriteStoryboard(const FrameStore &store, const ExportSettings &settings, const QString &path,
                                      const QString &title, std::function<bool(int done, int total)> progress);
