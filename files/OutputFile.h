#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QIODevice;

// The one way the program writes a file: the save, the recovery file and
// every export. Open() makes a temporary beside the target, Write() checks
// every byte onto the disk, Commit() syncs it, gives it the old file's
// permissions and renames it over the target, so that a reader sees the
// old file or the whole new one. A failure at any step, a Discard() or
// destroying the object before Commit() removes the temporary and leaves
// the old file as it was. Texts are Japanese causes from the system's errno
// ("書き込めません（ディスクの空き容量が足りません）"), followed, once an old
// file is there, by "元のファイルはそのままです"; the caller says which file.
// A file the user may not write is refused, not replaced.
//
// The target follows the save's rules (files/Target.h): links are followed,
// another user's link in a shared sticky folder is refused, and a folder, a
// pipe or a device at the path is refused, not replaced.
//
// The temporary is ".<name>.korvante-<pid>.tmp", the name shortened so that
// any legal target name fits. One that a process no longer running left
// behind (killed during a write) is removed by the next write into that
// folder, if it belongs to the user.
//
// For a file written at once: ReplaceFile(path, bytes). For a writer that
// takes a QIODevice (QPdfWriter, QSvgGenerator, QImageWriter):
//     OutputFile out;
//     if (QString why = out.Open(path); !why.isEmpty()) return why;
//     QSvgGenerator svg; svg.setOutputDevice(out.Device()); ... paint ...
//     return out.Commit();
// For a library that opens files by name (FFmpeg): TemporaryPath().
class OutputFile {
public:
    OutputFile();
    ~OutputFile();
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    [[nodiscard]] QString Open(const QString &path);
    // False once any write has failed (Failure() says why); every later
    // write fails too, and Commit() gives the first failure.
    bool Write(const char *data, qint64 size);
    bool Write(const QByteArray &bytes) { return Write(bytes.constData(), bytes.size()); }
    // A write-only device whose writes are Write()'s; open while the file is.
    QIODevice *Device();
    [[nodiscard]] QString Commit();
    void Discard();

    const QString &Failure() const { return failure_; }
    // The temporary's path in the file system's encoding, while open.
    const QByteArray &TemporaryPath() const { return temp_; }

    // The text of a write that the program's stop (files/Signals.h) ended.
    static QString StoppedText();

private:
    friend QString ReplaceFile(const QString &path, const QByteArray &bytes);
    class FileDevice;
    QString fail(const QString &why);

    QByteArray target_;   // links resolved
    QByteArray temp_;
    int fd_ = -1;
    int mode_ = -1;       // the old file's permissions, -1 for a new file
    bool inPlace_ = false;// Open() failed only because the folder takes no new file
    QString noTemporary_; // why not, then
    QString failure_;
    std::unique_ptr<FileDevice> device_;
};

// Replaces the file at `path` by one holding `bytes`, as above. Where no
// temporary can be made in the folder (one the user may not add to), an
// existing file the user may write is written in place instead, but never
// cut before the whole new file is in: its new size is reserved first, its
// old bytes kept and put back on any failure, and the text then says
// whether the old file is whole.
[[nodiscard]] QString ReplaceFile(const QString &path, const QByteArray &bytes);

// The call that puts a file's data on the disk (fdatasync) before it is
// renamed into place or called written. A test replaces it to see that it
// is made, before the rename, and that its failure is heeded; nullptr puts
// fdatasync back. Gives the call it replaced.
using DataSyncCall = int (*)(int fd);
DataSyncCall SetDataSync(DataSyncCall call);
