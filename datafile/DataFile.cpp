#include "datafile/DataFile.h"

#include "datafile/Cp932.h"
#include "datafile/FieldLabel.h"
#include "datafile/Limits.h"
#include "datafile/TextRule.h"
#include "files/OutputFile.h"
#include "files/SystemError.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <charconv>
#include <cmath>

#include <fcntl.h>
#include <unistd.h>

namespace {

using Who = FieldLabel::Who;
using Part = FieldLabel::Part;

using DataFileLimits::MaxFieldBytes;
using DataFileLimits::MaxFileBytes;

const QByteArray LineEnd = QByteArrayLiteral("\r\n");

QString unencodable(const QString &where, const QString &character)
{
    return QStringLiteral("%1に、コードページ 932（Shift-JIS）で保存できない文字%2があります").arg(where, TextRule::Named(character));
}

QString tooLong(const QString &where, qsizetype bytes)
{
    return QStringLiteral("%1が長すぎます（コードページ 932 で %2 バイト。1 項目は %3 バイト（1 MiB）まで）")
        .arg(where)
        .arg(bytes)
        .arg(MaxFieldBytes);
}

// Quotes are doubled so that every text reads back as written; a text
// without quotes comes out exactly as it stands. In code page 932 the byte
// of a quote is never part of another character, so the bytes can be
// doubled instead of the text.
void appendQuoted(QByteArray &out, QByteArray bytes)
{
    if (bytes.contains('"'))
        bytes.replace('"', QByteArrayLiteral("\"\""));
    out += '"';
    out += bytes;
    out += '"';
}

// `line`: the header line a name stands on, named in the message; 0 for a
// record's comment, whose label names its frame. The reader refuses a NUL
// byte anywhere and a field beyond its limit, so neither is written. A
// look-alike is written as the character the comment box shows for it
// (Cp932::Canonical), and the bytes must decode back to exactly that text:
// no other character changes or vanishes on the way into the file.
void appendText(QByteArray &out, const QString &text, const FieldLabel &label, int line = 0)
{
    const auto where = [&] { return (line ? QStringLiteral("%1 行目の").arg(line) : QString()) + label.text(); };
    if (text.contains(QChar(0)))
        throw DataFileError{where() + QStringLiteral("に NUL 文字（U+0000）があります。データファイルには保存できません")};
    QString badChar;
    const std::optional<QByteArray> bytes = EncodeCp932Exactly(Cp932::Canonical(text), &badChar);
    if (!bytes)
        throw DataFileError{unencodable(where(), badChar)};
    if (bytes->size() > MaxFieldBytes)
        throw DataFileError{tooLong(where(), bytes->size())};
    appendQuoted(out, *bytes);
}

// The path is read and thrown away again, so a character code page 932
// cannot hold (an accented folder name) becomes "?" instead of refusing the
// save; so does a NUL, which the reader would refuse.
void appendPath(QByteArray &out, const QString &path)
{
    const QString text = Cp932::Canonical(path);
    std::optional<QByteArray> bytes = text.contains(QChar(0)) ? std::nullopt : EncodeCp932Exactly(text);
    if (!bytes) {
        bytes.emplace();
        for (const char32_t c : text.toUcs4())
            *bytes += (c ? EncodeCp932Exactly(QString::fromUcs4(&c, 1)) : std::nullopt).value_or(QByteArrayLiteral("?"));
    }
    if (bytes->size() > MaxFieldBytes)
        throw DataFileError{tooLong(FieldLabel{FieldLabel::Part::Path}.text(), bytes->size())};
    appendQuoted(out, *bytes);
}

void appendInteger(QByteArray &out, int value)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr - buffer);
}

// Shortest fixed-point text that reads back to the same float: a whole number
// as a plain integer, never an exponent. Zero is "0", negative zero included.
void appendReal(QByteArray &out, float value, const FieldLabel &label)
{
    if (!std::isfinite(value))
        throw DataFileError{label.text() + QStringLiteral("が数値ではありません（無限大または NaN）")};
    // Dragging stores whole twips, and below 2^24 every whole float is exact:
    // its integer digits are the shortest text, at a tenth of the cost.
    if (std::fabs(value) < 16777216.0f && value == std::trunc(value)) {
        appendInteger(out, static_cast<int>(value));
        return;
    }
    char buffer[64];   // the longest, the smallest subnormal, takes 48
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    out.append(buffer, result.ptr - buffer);
}

void appendNames(QByteArray &out, const ClassFrame &first, Who who, int line)
{
    for (int k = 1; k <= 5; ++k) {
        if (k > 1)
            out += ',';
        const QString name = who == Who::Red ? first.GetRED_name(k) : first.GetBLK_name(k);
        appendText(out, name, {Part::Name, 0, who, k}, line);
    }
    out += LineEnd;
}

void appendPiece(QByteArray &out, int n, Who who, int k, float x, float y, std::int16_t rot)
{
    appendReal(out, x, {Part::X, n, who, k});
    out += ',';
    appendReal(out, y, {Part::Y, n, who, k});
    out += ',';
    appendInteger(out, rot);
    out += ',';
}

void appendRecord(QByteArray &out, const ClassFrame &frame, int n)
{
    appendInteger(out, n);
    out += ',';
    appendReal(out, frame.GetBall_x(), {Part::X, n, Who::Ball});
    out += ',';
    appendReal(out, frame.GetBall_y(), {Part::Y, n, Who::Ball});
    out += ',';
    for (int k = 1; k <= 5; ++k)
        appendPiece(out, n, Who::Red, k, frame.GetRED_x(k), frame.GetRED_y(k), frame.GetRED_rot(k));
    for (int k = 1; k <= 5; ++k)
        appendPiece(out, n, Who::Black, k, frame.GetBLK_x(k), frame.GetBLK_y(k), frame.GetBLK_rot(k));
    appendText(out, frame.GetComment(), {Part::Comment, n});
    out += LineEnd;
}

// A file's name may hold what turns the message's line around (U+202E) or
// breaks it: shown as spaces, also where the cause names the file again.
QString failedOn(const QString &fileName, const QString &what, const QString &why)
{
    return QStringLiteral("「%1」%2\n%3").arg(TextRule::WithoutControls(fileName), what, TextRule::WithoutControls(why, true));
}

QString cannotSave(const QString &fileName, const QString &why)
{
    return failedOn(fileName, QStringLiteral("に保存できませんでした。"), why);
}

QString cannotRead(const QString &fileName, const QString &why)
{
    return failedOn(fileName, QStringLiteral("を読み込めませんでした。"), why);
}

} // namespace

QString EncodeDataFile(const FrameStore &store, QByteArray &bytes)
{
    QByteArray out;
    out.reserve(48 * 1024);
    try {
        const ClassFrame &first = store.Frames(FrameStore::FirstFrame);
        appendPath(out, store.DataFileName);
        out += LineEnd;
        appendText(out, first.GetBall_name(), {Part::Name}, 2);
        out += LineEnd;
        appendNames(out, first, Who::Red, 3);
        appendNames(out, first, Who::Black, 4);
        // The header's twelve texts, of at most twice the field limit each
        // with their quotes doubled, stay far below the file limit.
        for (int n = FrameStore::FirstFrame; n <= FrameStore::LastFrame; ++n) {
            appendRecord(out, store.Frames(n), n);
            if (out.size() > MaxFileBytes)
                throw DataFileError{QStringLiteral("フレーム %1 までで、ファイルが 32 MiB（%2 バイト）を超えます。"
                                                   "データファイルは 32 MiB までです。長いコメントを短くしてください")
                                        .arg(n)
                                        .arg(MaxFileBytes)};
        }
    } catch (const DataFileError &error) {
        return error.why;
    }
    bytes = out;
    return {};
}

QString WriteDataFile(const FrameStore &store)
{
    const QString fileName = store.DataFileName;
    QByteArray bytes;
    if (const QString why = EncodeDataFile(store, bytes); !why.isEmpty())
        return cannotSave(fileName, why);

    const QString why = ReplaceFile(fileName, bytes);
    return why.isEmpty() ? QString() : cannotSave(fileName, why);
}

QString ReadDataFile(FrameStore &store)
{
    const QString fileName = store.DataFileName;
    const QFileInfo info(fileName);
    if (!info.exists())
        return cannotRead(fileName, QStringLiteral("ファイルがありません"));
    if (info.isDir())
        return cannotRead(fileName, QStringLiteral("フォルダーです"));
    // A pipe or a device could block or never end.
    if (!info.isFile())
        return cannotRead(fileName, QStringLiteral("通常のファイルではありません"));

    // Opened here, so that the reason is the system's, in Japanese.
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return cannotRead(fileName, QStringLiteral("ファイルを開けません（%1）").arg(SystemErrorText(errno)));
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return cannotRead(fileName, QStringLiteral("ファイルを開けません"));
    }
    const QString why = ReadDataFrom(file, store);
    return why.isEmpty() ? QString() : cannotRead(fileName, why);
}
