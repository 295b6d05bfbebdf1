#pragma once

// An export format that only the tests have: one file of its own, as every
// format is, registered beside those built in. It takes a set of options no
// built-in format has (one frame, its own two rates, captions and names, no
// size, court, title or arrows), so the menu, the dialog, the command line
// and the output rules each show that they follow the descriptor alone.
#include "export/ExportFormat.h"
#include "files/OutputFile.h"
#include "model/FrameStore.h"

namespace test_format {

// What the file holds: what it was asked for, a line of it.
inline QByteArray Contents(const FrameStore &store, const ExportSettings &s)
{
    return "KORVANTE TEST EXPORT\nframe=" + QByteArray::number(s.frame) + "\nfps=" + QByteArray::number(s.fps)
         + "\ncaptions=" + QByteArray::number(int(s.captions)) + "\nnames=" + QByteArray::number(int(s.names))
         + "\ncomment=" + store.Frames(s.frame).GetComment().toUtf8() + "\nend\n";
}

inline QString Write(const FrameStore &store, const ExportSettings &settings, const QString &path, const ExportProgress &)
{
    return ReplaceFile(path, Contents(store, settings));
}

inline const ExportFormat &Format()
{
    using enum ExportOption;
    static const ExportFormat format{
        .key = QStringLiteral("Test"),
        .name = QStringLiteral("テスト"),
        .extension = QStringLiteral(".kvt"),
        .filter = QStringLiteral("テスト形式 (*.kvt)"),
        .menuText = QStringLiteral("テスト形式(&Z)..."),
        .dialogTitle = QStringLiteral("テスト形式の書き出し"),
        .options = {Frame, Fps, Captions, Names},
        .fps = {12, 24},
        .atOnce = true,
        .write = Write,
    };
    return format;
}

// Once a process, before the menu is made.
inline void Register()
{
    if (!ExportFormats::Named(Format().key))
        ExportFormats::Register(Format());
}

// Whether `bytes` are a whole file of the format.
inline bool Whole(const QByteArray &bytes)
{
    return bytes.startsWith("KORVANTE TEST EXPORT\n") && bytes.endsWith("\nend\n");
}

} // namespace test_format
