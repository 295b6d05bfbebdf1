/*
 * Checks a text against what the data file can encode and words the refusal. Refusal passes the
 * character that Unholdable returns to Named, which relies on IsControl, as WithoutControls does,
 * to tell what must not be shown as itself.
 */
#include "datafile/TextRule.h"

#include "datafile/Cp932.h"

#include <QList>

namespace TextRule {

QString Unholdable(const QString &text)
{
    if (const qsizetype nul = text.indexOf(QChar(0)); nul >= 0)
        return text.mid(nul, 1);
    QString bad;
    if (EncodeCp932Exactly(Cp932::Canonical(text), &bad))
        return {};
    // An encoding that failed without naming a character still gives a non-empty result, since
    // empty means that everything fits.
    return bad.isEmpty() ? QStringLiteral("?") : bad;
}

QString Named(const QString &character)
{
    const char32_t code = character.isEmpty() ? 0 : character.toUcs4().value(0);
    const QString hex = QString::number(static_cast<uint>(code), 16).toUpper().rightJustified(4, u'0');
    // A NUL or a control character would show as nothing or break the line.
    return !IsControl(code) ? QStringLiteral("「%1」（U+%2）").arg(character, hex) : QStringLiteral("U+%1").arg(hex);
}

bool IsControl(char32_t code)
{
    return code < 0x20 || (code >= 0x7f && code <= 0x9f) || code == 0x061c || code == 0x200e || code == 0x200f
        || (code >= 0x202a && code <= 0x202e) || (code >= 0x2066 && code <= 0x2069);
}

QString WithoutControls(QString text, bool keepLineBreaks)
{
    for (QChar &c : text) {
        // Testing single UTF-16 units is enough: IsControl matches nothing above U+FFFF and no
        // surrogate.
        if (IsControl(c.unicode()) && !(keepLineBreaks && c == u'\n'))
            c = u' ';
    }
    return text;
}

QString Refusal(const QString &text)
{
    const QString bad = Unholdable(text);
    if (bad.isEmpty())
        return {};
    return QStringLiteral("%1は、データファイル（コードページ 932、Shift-JIS）に保存できない文字です。")
        .arg(Named(bad));
}

} // namespace TextRule
