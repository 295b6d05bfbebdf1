#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

class QPainter;

// The text of an export: a frame's comment and its number, in a Japanese
// font, wrapped into a box and cut where the box ends.
namespace caption {

// "IPAPGothic", else "IPAGothic", else the system's sans serif, at
// `pixelSize` device pixels.
[[nodiscard]] QFont JapaneseFont(double pixelSize);

// "フレーム 12"
[[nodiscard]] QString FrameLabel(int frameNumber);

// The lines that `text` takes in a box of `box` in `font`: a CR LF (or a
// lone CR or LF) starts a line, a line too wide wraps where Japanese text
// may break (between characters, but never inside a katakana word or a
// word of Latin letters and digits, never before 。、」 a small kana or ー,
// never after 「（), and only a word wider than the line anywhere. When the lines do not all fit in the box's height, the last line
// that fits is cut so that it ends with "…" within the width, and the rest
// is dropped. Nothing fits: no lines.
[[nodiscard]] QStringList CaptionLines(const QString &text, const QFont &font, QSizeF box);

// The width of the widest piece of `text` that a line never breaks.
[[nodiscard]] double LongestWord(const QString &text, const QFont &font);

// Height of one line of `font`.
[[nodiscard]] double LineHeight(const QFont &font);

// `lines` top-down from the top-left of `box`, one line height apart, in
// `colour`, clipped to `box`. Returns the height used.
double PaintLines(QPainter &painter, const QStringList &lines, const QFont &font, const QRectF &box,
                  const QColor &colour = Qt::black);

} // namespace caption
