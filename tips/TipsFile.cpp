/*
 * Turns a tips file into a list of lines. ReadTipsFile checks the path, then the size, and hands
 * the bytes to ParseTips, which decodes them and lets SplitTipLines cut the text. Each early
 * return leaves the lines empty and the status telling why.
 */
#include "tips/TipsFile.h"

#include "datafile/Cp932.h"

#include <QFile>
#include <QFileInfo>

QStringList SplitTipLines(const QString &text)
{
    // For example "a\r\nb\nc\r" gives "a" and "b\nc": the final CR moves start to the end of the
    // text, so no empty last line follows.
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != u'\r')
            continue;
        lines.append(text.mid(start, i - start));
        if (i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

std::optional<QStringList> ParseTips(const QByteArray &bytes, qsizetype *badOffset)
{
    // Decoding comes first: in code page 932 a second byte is never CR or
    // LF, so line ends are found in the decoded text.
    const std::optional<QString> text = DecodeCp932(bytes, badOffset);
    if (!text)
        return std::nullopt;
    return SplitTipLines(*text);
}

bool OrdinaryFileExists(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && !info.isHidden();
}

TipsFileResult ReadTipsFile(const QString &path)
{
    using Status = TipsFileResult::Status;
    // The status starts as Missing, so the return below needs no assignment.
    TipsFileResult result;
    if (path.isEmpty() || !OrdinaryFileExists(path))
        return result;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.status = Status::Unreadable;
        return result;
    }
    // Refused by its size before any of it is read into memory.
    if (file.size() > MaxTipsFileSize) {
        result.status = Status::TooLarge;
        return result;
    }
    // One byte more than allowed tells a file that grew since size().
    const QByteArray bytes = file.read(MaxTipsFileSize + 1);
    if (file.error() != QFileDevice::NoError) {
        result.status = Status::Unreadable;
        return result;
    }
    if (bytes.size() > MaxTipsFileSize) {
        result.status = Status::TooLarge;
        return result;
    }
    std::optional<QStringList> lines = ParseTips(bytes, &result.badOffset);
    if (!lines) {
        result.status = Status::NotCp932;
        return result;
    }
    result.status = Status::Read;
    // Whatever ParseTips left here, the offset has a meaning only with NotCp932.
    result.badOffset = -1;
    result.lines = std::move(*lines);
    return result;
}
