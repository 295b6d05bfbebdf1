/*
 * Settles where an export goes and what it is called, and copies the play for the worker thread,
 * keeping no state between calls.
 */
#include "exportdialog/ExportTarget.h"

#include "model/FrameStore.h"
#include "scene/PlayText.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

bool hasAFile(const FrameStore &store)
{
    return !store.DataFileName.isEmpty() && store.DataFileName != FrameStore::DefaultFileName;
}

} // namespace

QString ExportFolder(const FrameStore &store)
{
    if (hasAFile(store)) {
        const QFileInfo play(store.DataFileName);
        // Only the folder must still exist; the play file itself may be gone.
        if (play.absoluteDir().exists())
            return play.absolutePath();
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir().mkpath(documents);   // a dialog that opens in a missing folder shows another one
    return documents;
}

QString WithExtension(const QString &path, const ExportFormat &format)
{
    const QString &extension = format.extension;
    // Nothing is replaced: another ending stays in the name, before the added one.
    return path.endsWith(extension, Qt::CaseInsensitive) ? path : path + extension;
}

QString ExportTitle(const FrameStore &store)
{
    return scene::PlayTitle(store);
}

QString SuggestedFileName(const ExportSettings &settings)
{
    return scene::FileNameFromTitle(settings.title, settings.format->extension);
}

std::unique_ptr<FrameStore> CopyOfPlay(const FrameStore &store)
{
    auto copy = std::make_unique<FrameStore>();
    // Made first, as the loop assigns into them.
    copy->CreateFrames();
    for (int i = 0; i <= FrameStore::LastFrame; ++i)
        copy->Frames(i) = store.Frames(i);
    // Besides the frames only these two fields go along; an export that reads another field of the
    // store needs it copied here too.
    copy->CurrentFrame = store.CurrentFrame;
    copy->DataFileName = store.DataFileName;
    return copy;
}
