/*
 * Times saving and loading one full play in a temporary folder, each beside a bare floor that
 * handles the same text. MeasureSaveLoad fills a store and writes it once, so that the file on
 * disk supplies both the size reported and the text for the floor. Every run then goes through
 * encode, save, load, plain save and plain load in that order, so the steps see the same state of
 * the machine. The loaded frames are compared with the saved ones after the timing.
 */
#include "SaveLoad.h"

#include "datafile/Cp932.h"
#include "datafile/DataFile.h"
#include "model/FrameStore.h"
#include "Play.h"
#include "Stats.h"

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

namespace {

// What any durable replacement of a file must do, and nothing more: the
// bytes, a new file beside the target, every byte written, fdatasync, the
// rename over the target and an fsync of the folder so that the rename
// survives a power cut.
bool durableWrite(const QString &folder, const QString &path, const QString &text)
{
    const std::optional<QByteArray> bytes = EncodeCp932(text);
    if (!bytes)
        return false;
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temp = target + ".floor.tmp";
    // O_EXCL makes the open fail when the temporary file already exists; a finished rename frees
    // the name for the next run.
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    bool ok = ::write(fd, bytes->constData(), size_t(bytes->size())) == bytes->size();
    // fdatasync and close stand left of && so that they run even after a failed write, while ok
    // keeps the earlier failure.
    ok = ::fdatasync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.constData(), target.constData()) == 0;
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ok = dir >= 0 && ::fsync(dir) == 0 && ok;
    if (dir >= 0)
        ::close(dir);
    return ok;
}

bool plainRead(const QString &path, qsizetype expectedChars)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const std::optional<QString> text = DecodeCp932(file.readAll());
    return text && text->size() == expectedChars;
}

} // namespace

SaveLoadRuns MeasureSaveLoad(int runs)
{
    SaveLoadRuns result;
    QTemporaryDir dir;
    FrameStore store;
    store.CreateFrames();
    FillDistinctPlay(store);
    store.DataFileName = dir.filePath(QStringLiteral("play.txt"));
    FrameStore loaded;
    loaded.CreateFrames();
    loaded.DataFileName = store.DataFileName;

    // The floor handles the very text of the file, in one piece.
    if (!WriteDataFile(store).isEmpty())
        return result.ok = false, result;
    QFile saved(store.DataFileName);
    saved.open(QIODevice::ReadOnly);
    const QByteArray bytes = saved.readAll();
    result.fileBytes = bytes.size();
    const QString text = DecodeCp932(bytes).value_or(QString());
    const QString plainPath = dir.filePath(QStringLiteral("plain.txt"));

    QByteArray encoded;
    for (int k = 0; k < runs; ++k) {
        double start = NowMs();
        // &= records a failure without leaving the loop, so all five lists still get one entry per
        // run.
        result.ok &= EncodeDataFile(store, encoded).isEmpty();
        result.encodeMs.push_back(NowMs() - start);

        start = NowMs();
        result.ok &= WriteDataFile(store).isEmpty();
        result.saveMs.push_back(NowMs() - start);

        start = NowMs();
        result.ok &= ReadDataFile(loaded).isEmpty();
        result.loadMs.push_back(NowMs() - start);

        start = NowMs();
        result.ok &= durableWrite(dir.path(), plainPath, text);
        result.plainSaveMs.push_back(NowMs() - start);

        start = NowMs();
        result.ok &= plainRead(plainPath, text.size());
        result.plainLoadMs.push_back(NowMs() - start);
    }
    // Checks what the last load left in the store, outside the timed spans.
    for (int n = FrameStore::FirstFrame; n <= FrameStore::LastFrame; ++n)
        result.ok &= loaded.Frames(n) == store.Frames(n);
    return result;
}
