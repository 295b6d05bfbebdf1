#include "datafile/FieldStream.h"

#include "datafile/Cp932.h"
#include "files/SystemError.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <system_error>

namespace {

using DataFileLimits::MaxFieldBytes;
using DataFileLimits::MaxFileBytes;

constexpr qint64 ChunkBytes = 64 * 1024;

bool isBlank(int c) { return c == ' ' || c == '\t'; }
bool isLineEnd(int c) { return c == '\r' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// "-" then digits, with at most one "." among them when `fraction`, and at
// least one digit. This keeps out what std::from_chars would also take:
// "inf", "nan", exponents.
bool isPlainNumber(const QByteArray &s, bool fraction)
{
    qsizetype i = (!s.isEmpty() && s[0] == '-') ? 1 : 0;
    bool digit = false;
    bool point = false;
    for (; i < s.size(); ++i) {
        if (isDigit(s[i]))
            digit = true;
        else if (fraction && s[i] == '.' && !point)
            point = true;
        else
            return false;
    }
    return digit;
}

// A whole number of at most nine digits, which is what dragging stores,
// without the general parser: exact below 2^24, and rounded to nearest above
// as from_chars rounds. `s` has passed isPlainNumber. Zero takes the long
// way, which keeps "-0" negative.
bool parseWhole(const QByteArray &s, float &value)
{
    const bool negative = s.startsWith('-');
    if (s.size() - negative > 9)
        return false;
    int whole = 0;
    for (qsizetype i = negative; i < s.size(); ++i) {
        if (s[i] == '.')
            return false;
        whole = whole * 10 + (s[i] - '0');
    }
    if (whole == 0)
        return false;
    value = static_cast<float>(negative ? -whole : whole);
    return true;
}

// The bytes at which a run of ordinary bytes stops: line ends, NUL and the
// byte that ends the field.
struct RunStops {
    bool at[256] = {};
    constexpr explicit RunStops(char end)
    {
        for (const char stop : {end, '\r', '\n', '\0'})
            at[static_cast<unsigned char>(stop)] = true;
    }
};
constexpr RunStops QuotedStops('"');
constexpr RunStops UnquotedStops(',');

// What each kind of field must be, for the messages; made once, not for
// every field.
const QString ExpectedText = QStringLiteral("二重引用符で囲んだ文字列");
const QString ExpectedReal = QStringLiteral("数値");
const QString ExpectedInteger = QStringLiteral(" -32768 から 32767 までの整数");

// What the field held, when it can be shown as it is.
QString found(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return QStringLiteral("（空です）");
    if (bytes.size() > 24)
        return {};
    for (char c : bytes)
        if (c < 0x20 || c > 0x7e)
            return {};
    return QStringLiteral("（「%1」とあります）").arg(QString::fromLatin1(bytes));
}

} // namespace

QString FieldStream::text(const FieldLabel &label, bool last)
{
    const Raw &raw = next(label, ExpectedText, last);
    if (!raw.quoted)
        failExpected(raw);
    std::optional<QString> decoded = DecodeCp932(raw.bytes);
    if (!decoded)
        fail(place() + QStringLiteral("に、コードページ 932（Shift-JIS）として読めないバイトがあります"));
    return *decoded;
}

float FieldStream::real(const FieldLabel &label)
{
    const Raw &raw = next(label, ExpectedReal, false);
    if (raw.quoted || !isPlainNumber(raw.bytes, true))
        failExpected(raw);
    float value = 0;
    if (parseWhole(raw.bytes, value))
        return value;
    const char *end = raw.bytes.constData() + raw.bytes.size();
    const auto [ptr, ec] = std::from_chars(raw.bytes.constData(), end, value, std::chars_format::fixed);
    if (ec == std::errc::result_out_of_range)
        fail(place() + QStringLiteral("の数値は、扱える範囲（単精度浮動小数点数）を超えています"));
    if (ec != std::errc() || ptr != end)
        failExpected(raw);
    return value;
}

std::int16_t FieldStream::integer(const FieldLabel &label)
{
    const Raw &raw = next(label, ExpectedInteger, false);
    if (raw.quoted || !isPlainNumber(raw.bytes, false))
        failExpected(raw);
    int value = 0;
    const char *end = raw.bytes.constData() + raw.bytes.size();
    const auto [ptr, ec] = std::from_chars(raw.bytes.constData(), end, value);
    if (ec != std::errc() || ptr != end || value < INT16_MIN || value > INT16_MAX)
        failExpected(raw);
    return static_cast<std::int16_t>(value);
}

const FieldStream::Raw &FieldStream::next(const FieldLabel &label, const QString &expected, bool last)
{
    while (isBlank(peek()))
        get();
    if (line_ != fieldLine_) {
        fieldLine_ = line_;
        fieldInLine_ = 0;
    }
    ++fieldInLine_;
    label_ = &label;
    expected_ = &expected;

    if (peek() < 0) {
        if (consumed_ == 0)
            fail(QStringLiteral("ファイルが空です"));
        fail(QStringLiteral("ファイルが途中で終わっています。") + place() + QStringLiteral("に")
             + *expected_ + QStringLiteral("が必要です"));
    }
    // One buffer for all fields: a fresh one for each cost an allocation.
    Raw &raw = raw_;
    raw.bytes.resize(0);
    raw.quoted = false;
    if (peek() == '"') {
        get();
        raw.quoted = true;
        readQuoted(raw.bytes);
        if (!last)
            endAfterQuote();
    } else {
        readUnquoted(raw.bytes);
    }
    return raw;
}

void FieldStream::readQuoted(QByteArray &bytes)
{
    for (;;) {
        appendRun(bytes, '"');
        const int c = get();
        if (c < 0)
            fail(place() + QStringLiteral("の文字列を閉じる二重引用符がありません"));
        if (c == '"') {
            if (peek() != '"')
                return;
            get();
        }
        append(bytes, static_cast<char>(c));
        if (c == '\r' && peek() == '\n')
            append(bytes, static_cast<char>(get()));
        if (isLineEnd(c))
            ++line_;
    }
}

void FieldStream::readUnquoted(QByteArray &bytes)
{
    for (;;) {
        appendRun(bytes, ',');
        const int c = peek();
        if (c < 0 || c == ',' || isLineEnd(c))
            break;
        append(bytes, static_cast<char>(get()));
    }
    const int delimiter = get();
    if (isLineEnd(delimiter))
        endLine(delimiter);
    while (!bytes.isEmpty() && isBlank(bytes.back()))
        bytes.chop(1);
}

// After a closing quote only blanks may stand before the delimiter.
void FieldStream::endAfterQuote()
{
    while (isBlank(peek()))
        get();
    const int c = peek();
    if (c < 0)
        return;
    get();
    if (c == ',')
        return;
    if (isLineEnd(c))
        return endLine(c);
    fail(place() + QStringLiteral("の文字列の後に、コンマか改行が必要です"));
}

void FieldStream::endLine(int c)
{
    if (c == '\r' && peek() == '\n')
        get();
    ++line_;
}

// Byte by byte, get() and append() cost more than the rest of the reader.
// The bytes up to the next line end, NUL or `end`, within the chunk, are
// ordinary ones: they are taken in one piece, stopping short of any byte at
// which a check of get() or append() would fail, so that the byte-by-byte
// path meets it and reports it as before.
void FieldStream::appendRun(QByteArray &bytes, char end)
{
    if (peek() < 0)
        return;
    const qsizetype room = std::min<qint64>(MaxFileBytes - consumed_, MaxFieldBytes - bytes.size());
    const qsizetype limit = std::min(chunk_.size(), pos_ + std::max<qsizetype>(room, 0));
    const char *data = chunk_.constData();
    const bool *stops = (end == '"' ? QuotedStops : UnquotedStops).at;
    qsizetype stop = pos_;
    while (stop < limit && !stops[static_cast<unsigned char>(data[stop])])
        ++stop;
    // The buffer keeps its capacity from field to field, so this seldom
    // allocates; append() costs more through its general insert.
    const qsizetype had = bytes.size();
    bytes.resize(had + (stop - pos_));
    std::memcpy(bytes.data() + had, data + pos_, static_cast<size_t>(stop - pos_));
    consumed_ += stop - pos_;
    pos_ = stop;
}

void FieldStream::append(QByteArray &bytes, char c)
{
    if (bytes.size() >= MaxFieldBytes)
        fail(place() + QStringLiteral("が長すぎます（1 項目は 1 MiB まで）"));
    bytes.append(c);
}

int FieldStream::peek()
{
    if (pos_ == chunk_.size())
        fill();
    return pos_ < chunk_.size() ? static_cast<unsigned char>(chunk_.constData()[pos_]) : -1;
}

// Every byte the reader uses passes here, so NUL bytes and the size cap are
// checked once, in order.
int FieldStream::get()
{
    const int c = peek();
    if (c < 0)
        return c;
    ++pos_;
    if (++consumed_ > MaxFileBytes)
        fail(QStringLiteral("ファイルが大きすぎます（データファイルは 32 MiB まで）"));
    if (c == 0)
        fail(QStringLiteral("%1 行目に NUL バイトがあります。データファイルではありません").arg(line_));
    return c;
}

void FieldStream::fill()
{
    if (atEnd_)
        return;
    chunk_.resize(ChunkBytes);
    errno = 0;
    const qint64 n = device_.read(chunk_.data(), ChunkBytes);
    // A file's reason is the system's, in Japanese, never the device's English text.
    if (n < 0)
        fail(errno ? QStringLiteral("読み込み中にエラーが起きました（%1）").arg(SystemErrorText(errno))
                   : QStringLiteral("読み込み中にエラーが起きました"));
    chunk_.resize(n);
    pos_ = 0;
    atEnd_ = n == 0;
}

void FieldStream::fail(const QString &why) const
{
    throw DataFileError{why};
}

void FieldStream::failExpected(const Raw &raw) const
{
    fail(place() + QStringLiteral("に") + *expected_ + QStringLiteral("が必要です")
         + (raw.quoted ? QStringLiteral("（二重引用符で囲まれています）") : found(raw.bytes)));
}

QString FieldStream::place() const
{
    return QStringLiteral("%1 行目の %2 番目の項目（%3）").arg(fieldLine_).arg(fieldInLine_).arg(label_->text());
}
