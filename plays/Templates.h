#pragma once

#include "model/FrameStore.h"

#include <QList>
#include <QString>
#include <QStringList>

// The ready-made plays shipped with the program: ordinary data files in a
// folder "plays" beside the program in a build tree, or in
// share/korvante/plays of the prefix the program is installed in
// (lib/korvante/korvante finds ../../share/korvante/plays).
namespace templates {

struct Template {
    QString path;
    QString label;   // the first line of frame 1's comment, else the file's name
};

// What a ready-made play read from `path` into `store` calls itself: the
// first line of its frame 1's comment, else its file's name.
[[nodiscard]] QString LabelOf(const QString &path, const FrameStore &store);

// The label of a play read from `path` into `store` when `path` lies in
// one of Folders(programFolder); empty for any other play.
[[nodiscard]] QString ReadyMadeName(const QString &path, const FrameStore &store, const QString &programFolder);

// The folders looked in, in order, for a program in `programFolder`.
[[nodiscard]] QStringList Folders(const QString &programFolder);

// The plays of the first of Folders that holds any, sorted by label; none
// when no folder holds one. A file that does not read is left out.
[[nodiscard]] QList<Template> Find(const QString &programFolder);

} // namespace templates
