#include "scene/PlayText.h"

#include "datafile/TextRule.h"
#include "model/FrameStore.h"
#include "reading/PlayLength.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <climits>

namespace scene {

QString PlayTitle(const QString &dataFileName)
{
    if (dataFileName.isEmpty() || dataFileName == FrameStore::DefaultFileName)
        return UntitledPlay;
    const QFileInfo file(dataFileName);
    const QString title = file.suffix().isEmpty() ? file.fileName() : file.completeBaseName();
    // A file's name may hold what no title shows as itself.
    const QString shown = TextRule::WithoutControls(title.isEmpty() ? file.fileName() : title).simplified();
    return shown.isEmpty() ? UntitledPlay : shown;
}

QString PlayTitle(const FrameStore &store)
{
    return store.ReadyMadeName.isEmpty() ? PlayTitle(store.DataFileName) : store.ReadyMadeName;
}

QString FileNameFromTitle(const QString &title, const QString &extension)
{
    QString name = title.trimmed();
    for (QChar &c : name)
        if (QStringView(u"/\\:*?\"<>|").contains(c) || TextRule::IsControl(c.unicode()))
            c = u'_';
    if (name.isEmpty() || name.startsWith(u'.'))
        name.prepend(UntitledPlay);
    const qsizetype room = NAME_MAX - QFile::encodeName(extension).size();
    qsizetype bytes = 0;
    qsizetype cut = 0;
    while (cut < name.size()) {
        const qsizetype step = name.at(cut).isHighSurrogate() && cut + 1 < name.size() ? 2 : 1;
        bytes += QFile::encodeName(name.mid(cut, step)).size();
        if (bytes > room)
            break;
        cut += step;
    }
    return name.left(cut).trimmed() + extension;
}

QString ShownComment(const QString &comment)
{
    if (reading::IsDefaultComment(comment))
        return {};
    // Laying out all of a long comment for every picture is slow, and none
    // shows it.
    qsizetype cut = std::min(comment.size(), LongestShownComment);
    if (cut < comment.size() && comment.at(cut - 1).isHighSurrogate())
        --cut;
    // A hand-made file may hold control characters: the font has no glyph
    // for them and they would print as empty boxes. Line breaks stay.
    return TextRule::WithoutControls(comment.left(cut), true);
}

} // namespace scene
