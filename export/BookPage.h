#pragma once

#include <QFont>
#include <QRectF>

// Where things go on the playbook's own pages (the cover, the contents, the
// legend), A4 upright: what its planning counts and its painting fills.
namespace bookpage {

// Millimetres.
inline constexpr double HeadingSize = 7;
inline constexpr double TextSize = 3.6;
inline constexpr double SmallSize = 3.0;
inline constexpr double RowHeight = 34;   // one play on the contents page
inline constexpr double RowGap = 4;
inline constexpr double ThumbWidth = 40;
inline constexpr double ThumbHeight = 30;

// The page inside its margins, above its footer.
struct Page {
    QRectF inner;
    QRectF footer;
    double dpi;
};
[[nodiscard]] Page PageOf(QSizeF paper, double dpi);
[[nodiscard]] QFont Font(double millimetres, double dpi, bool bold = false);

// How many plays a contents page holds, the first under its heading.
[[nodiscard]] int RowsOn(const Page &page, bool first);
[[nodiscard]] double ContentsHeadingHeight(const Page &page);
// The list of the plays that could not be read: its heading, and one
// entry of `line` (UnreadableLine) as its lines wrap.
[[nodiscard]] double UnreadableHeadingHeight(const Page &page);
[[nodiscard]] double UnreadableEntryHeight(const Page &page, const QString &line);

} // namespace bookpage
