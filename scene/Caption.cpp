#include "scene/Caption.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <string>

namespace caption {

namespace {

const QString Ellipsis = QStringLiteral("…");

bool katakana(char32_t c)
{
    return (c >= 0x30A1 && c <= 0x30FA) || c == 0x30FC || (c >= 0xFF66 && c <= 0xFF9F);
}

bool latin(char32_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Japanese line breaking: never before a closing mark, a small kana or a
// long vowel mark, never after an opening mark.
bool noBreakBefore(char32_t c)
{
    static const std::u32string marks = U"、。，．,.・：；:;？！?!゛゜ヽヾゝゞ々ー）」』】〕〉》］｝)]}”’％%"
                                        U"ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ"
                                        U"｡｣､･ｧｨｩｪｫｯｬｭｮｰﾞﾟ";
    return marks.find(c) != std::u32string::npos;
}

bool noBreakAfter(char32_t c)
{
    static const std::u32string marks = U"（「『【〔〈《［｛([{“‘｢";
    return marks.find(c) != std::u32string::npos;
}

// Whether a line may end between a and b: not inside a katakana word or
// a word of Latin letters and digits, nor against the marks above.
bool breakable(char32_t a, char32_t b)
{
    if (a == ' ' || a == 0x3000)
        return true;
    if ((katakana(a) && katakana(b)) || (latin(a) && latin(b)))
        return false;
    return !noBreakBefore(b) && !noBreakAfter(a);
}

// The paragraph's characters, a surrogate pair as one.
QStringList charactersOf(const QString &paragraph)
{
    QStringList characters;
    for (qsizetype i = 0; i < paragraph.size(); ++i) {
        const bool pair = paragraph[i].isHighSurrogate() && i + 1 < paragraph.size() && paragraph[i + 1].isLowSurrogate();
        characters.append(paragraph.mid(i, pair ? 2 : 1));
        i += pair;
    }
    return characters;
}

char32_t codeOf(const QString &character)
{
    return character.toUcs4().value(0);
}

// The lines one paragraph wraps into at `width`: each as long as it can be,
// ending where a line may end (breakable), or anywhere when a word is
// wider than the line.
QStringList wrapped(const QString &paragraph, const QFont &font, double width)
{
    if (paragraph.isEmpty())
        return {QString()};
    const QFontMetricsF metrics(font);
    const QStringList characters = charactersOf(paragraph);
    QStringList lines;
    qsizetype start = 0;
    while (start < characters.size()) {
        qsizetype end = start;   // the line is characters[start, end)
        qsizetype lastBreak = -1;
        double used = 0;
        while (end < characters.size()) {
            const double next = used + metrics.horizontalAdvance(characters[end]);
            if (next > width && end > start)
                break;
            used = next;
            ++end;
            if (end < characters.size() && breakable(codeOf(characters[end - 1]), codeOf(characters[end])))
                lastBreak = end;
        }
        if (end < characters.size() && lastBreak > start)
            end = lastBreak;
        lines.append(characters.mid(start, end - start).join(QString()).trimmed());
        start = end;
        while (start < characters.size() && characters[start] == QStringLiteral(" "))
            ++start;
    }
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

double LongestWord(const QString &text, const QFont &font)
{
    const QFontMetricsF metrics(font);
    double longest = 0;
    double word = 0;
    QString previous;
    for (const QString &c : charactersOf(text)) {
        if (c == QStringLiteral("\n") || c == QStringLiteral("\r")) {
            word = 0;
            previous.clear();
            continue;
        }
        if (!previous.isEmpty() && breakable(codeOf(previous), codeOf(c)))
            word = 0;
        word += metrics.horizontalAdvance(c);
        longest = std::max(longest, word);
        previous = c;
    }
    return longest;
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
