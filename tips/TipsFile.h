#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The tips file: one tip per line, in code page 932. No widgets.

// A larger file is refused rather than read: a tips file is a few kilobytes.
inline constexpr qsizetype MaxTipsFileSize = 1024 * 1024;

// A carriage return, or a carriage return and a line feed, ends a line; a
// line feed alone stays inside the line. A last line without an end counts;
// no text gives no lines.
QStringList SplitTipLines(const QString &text);

// The tips held in `bytes`; nothing when they are not valid code page 932,
// then `*badOffset` (if given) is the offset of the first byte that is not.
std::optional<QStringList> ParseTips(const QByteArray &bytes, qsizetype *badOffset = nullptr);

struct TipsFileResult {
    enum class Status { Read, Missing, Unreadable, TooLarge, NotCp932 };
    Status status = Status::Missing;
    QStringList lines;        // only when Read
    qsizetype badOffset = -1; // only when NotCp932
};

// Missing also covers a folder and a hidden file at `path`.
TipsFileResult ReadTipsFile(const QString &path);

// An ordinary file, not a folder and not hidden.
bool OrdinaryFileExists(const QString &path);
