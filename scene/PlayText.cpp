#include "scene/PlayText.h"

#include "model/FrameStore.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace scene {

QString PlayTitle(const QString &dataFileName)
{
    if (dataFileName.isEmpty() || dataFileName == FrameStore::DefaultFileName)
        return UntitledPlay;
    const QFileInfo file(dataFileName);
    const QString title = file.suffix().isEmpty() ? file.fileName() : file.completeBaseName();
    return title.isEmpty() ? file.fileName() : title;
}

bool IsDefaultComment(const QString &comment)
{
    static const QRegularExpression placeholder(QStringLiteral("\\ACOMMENTS(?: (0|[1-9][0-9]{0,2}))?\\z"));
    const QRegularExpressionMatch match = placeholder.match(comment);
    return match.hasMatch() && match.captured(1).toInt() <= FrameStore::LastFrame;
}

QString ShownComment(const QString &comment)
{
    if (IsDefaultComment(comment))
        return {};
    if (comment.size() <= LongestShownComment)
        return comment;
    // Laying out all of a long comment for every picture is slow, and none
    // shows it.
    qsizetype cut = LongestShownComment;
    if (comment.at(cut - 1).isHighSurrogate())
        --cut;
    return comment.left(cut);
}

} // namespace scene
