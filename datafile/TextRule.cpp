/*
 * Finds the first character that keeps a text out of the data file and words the message about it:
 * Refusal takes the character from Unholdable and has Named spell it out.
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
    // Refusal reads an empty result as permission, so a failed encoding that names no character
    // still returns something.
    return bad.isEmpty() ? QStringLiteral("?") : bad;
}

QString Named(const QString &character)
{
    // toUcs4 joins a surrogate pair into one code.
    const char32_t code = character.isEmpty() ? 0 : character.toUcs4().value(0);
    const QString hex = QString::number(static_cast<uint>(code), 16).toUpper().rightJustified(4, u'0');
    // A NUL or a control character would show as nothing or break the line.
    const bool visible = code >= 0x20 && code != 0x7f;
    return visible ? QStringLiteral("「%1」（U+%2）").arg(character, hex) : QStringLiteral("U+%1").arg(hex);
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
