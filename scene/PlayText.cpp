#include "scene/PlayText.h"

#include "model/FrameStore.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace scene {

QString PlayTitle(const QString &dataFileName)
{
    if (dataFileName.isEmpty() || dataFileName == FrameStore::DefaultFileName)
        return UntitledPlay;
    const QFileInfo file(dataFileName);
    const QString title = file.suffix().isEmpty() ? file.fileName() : file.completeBaseName();
    return title.isEmpty() ? file.fileName() : title;
}

QString PlayTitle(const FrameStore &store)
{
    return store.ReadyMadeName.isEmpty() ? PlayTitle(store.DataFileName) : store.ReadyMadeName;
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
    // Laying out all of a long comment for every picture is slow, and none
    // shows it.
    qsizetype cut = std::min(comment.size(), LongestShownComment);
    if (cut < comment.size() && comment.at(cut - 1).isHighSurrogate())
        --cut;
    // A hand-made file may hold control characters: the font has no glyph
    // for them and they would print as empty boxes. Line breaks stay.
    QString shown = comment.left(cut);
    std::replace_if(shown.begin(), shown.end(), [](QChar c) { return c.category() == QChar::Other_Control && c != u'\n'; },
                    u' ');
    return shown;
}

} // namespace scene
