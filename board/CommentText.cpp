/*
 * Converts comment text between the frame's form, the box's form and the document's raw form, each
 * function returning a changed copy.
 */
#include "board/CommentText.h"

#include "datafile/Cp932.h"

namespace CommentText {

QString Shown(const QString &stored)
{
    QString text = stored;
    // Pairs go first: replacing lone CRs before them would turn one CR LF into two line breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString Stored(const QString &shown)
{
    QString text = shown;
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

QString FromRaw(const QString &raw)
{
    QString text = raw;
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

QString Typed(const QString &text)
{
    return Cp932::Canonical(text);
}

} // namespace CommentText
