/*
 * Measures text with Qt's layout classes, then paints the measured lines as they stand.
 * CaptionLines splits a text at its line breaks, passes each paragraph to the wrapper and shortens
 * the last line when there are too many. PaintLines neither wraps nor shortens, so callers need to
 * give it the font and width the lines were made with. No state is kept between calls.
 */
#include "scene/Caption.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>

#include <cmath>

namespace caption {

namespace {

const QString Ellipsis = QStringLiteral("…");

// The lines one paragraph wraps into at `width`.
QStringList wrapped(const QString &paragraph, const QFont &font, double width)
{
    // An empty paragraph still yields one empty line, so a blank line in the text keeps its
    // height.
    if (paragraph.isEmpty())
        return {QString()};
    QTextLayout layout(paragraph, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines.append(paragraph.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

// `line` shortened until it and "…" fit into `width`; a surrogate pair is
// dropped whole.
QString withEllipsis(QString line, const QFontMetricsF &metrics, double width)
{
    // Stops at an empty string at the latest, so in a very narrow box the result is "…" alone,
    // even if that is wider than `width`.
    while (!line.isEmpty() && metrics.horizontalAdvance(line + Ellipsis) > width) {
        const bool pair = line.size() >= 2 && line.back().isLowSurrogate() && line.at(line.size() - 2).isHighSurrogate();
        line.chop(pair ? 2 : 1);
    }
    return line + Ellipsis;
}

} // namespace

QFont JapaneseFont(double pixelSize)
{
    QFont font;
    font.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")});
    font.setStyleHint(QFont::SansSerif);
    // Qt wants a whole pixel size above zero, hence the rounding and the floor of 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    return font;
}

QString FrameLabel(int frameNumber)
{
    return QStringLiteral("フレーム %1").arg(frameNumber);
}

double LineHeight(const QFont &font)
{
    return QFontMetricsF(font).lineSpacing();
}

QStringList CaptionLines(const QString &text, const QFont &font, QSizeF box)
{
    if (text.isEmpty() || box.width() <= 0)
        return {};
    const int fitting = static_cast<int>(std::floor(box.height() / LineHeight(font)));
    if (fitting <= 0)
        return {};
    // CR LF comes first in the pattern, so the pair counts as one break rather than two.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    QStringList lines;
    for (const QString &paragraph : text.split(breaks)) {
        lines += wrapped(paragraph, font, box.width());
        // One line beyond the limit is enough to know that the text must be cut; further
        // paragraphs need no wrapping.
        if (lines.size() > fitting)
            break;
    }
    if (lines.size() > fitting) {
        lines = lines.mid(0, fitting);
        lines.back() = withEllipsis(lines.back(), QFontMetricsF(font), box.width());
    }
    return lines;
}

double PaintLines(QPainter &painter, const QStringList &lines, const QFont &font, const QRectF &box,
                  const QColor &colour)
{
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    painter.setFont(font);
    painter.setPen(colour);
    const QFontMetricsF metrics(font);
    const double height = metrics.lineSpacing();
    double y = box.top();
    for (const QString &line : lines) {
        // drawText takes the baseline, so the ascent is added to put the top of the line at `y`.
        painter.drawText(QPointF(box.left(), y + metrics.ascent()), line);
        y += height;
    }
    painter.restore();
    return y - box.top();
}

} // namespace caption
