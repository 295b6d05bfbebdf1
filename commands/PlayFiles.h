#pragma once

#include "model/FrameStore.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// Play files read for a whole set of them (the playbook): each into a store
// of its own, or why it could not be read. A ready-made play of the
// program's folder keeps its name (templates::ReadyMadeName).
struct PlayFile {
    QString path;
    std::shared_ptr<FrameStore> store;   // none: it could not be read
    QString failure;                     // why, in Japanese
};

[[nodiscard]] std::vector<PlayFile> ReadPlayFiles(const QStringList &paths);
