#include "datafile/Cp932.h"

#include <QList>
#include <QSysInfo>

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace {

// One descriptor per direction and thread, opened at first use: opening one
// costs more than converting a whole comment. iconv keeps shift state, so
// each conversion starts by resetting it.
class Converter {
public:
    Converter(const char *to, const char *from) : cd_(iconv_open(to, from)) {}
    ~Converter()
    {
        if (cd_ != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd_);
    }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    // Converts all of `in` into `out`, which must be large enough; returns
    // the bytes written, or -1 and the offset into `in` where conversion
    // stopped.
    qsizetype run(const char *in, size_t inLength, char *out, size_t outSize, size_t &failedAt)
    {
        failedAt = 0;
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            return -1;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char *inPtr = const_cast<char *>(in);
        size_t inLeft = inLength;
        char *outPtr = out;
        size_t outLeft = outSize;
        if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)
            || iconv(cd_, nullptr, nullptr, &outPtr, &outLeft) == static_cast<size_t>(-1)) {
            failedAt = inLength - inLeft;
            return -1;
        }
        return static_cast<qsizetype>(outSize - outLeft);
    }

private:
    iconv_t cd_;
};

struct LookAlike {
    char16_t typed;
    char16_t held;
};

// What the C library's converter writes for these; test_cp932 checks the
// table against it over every character.
constexpr LookAlike LookAlikes[] = {
    {u'\u00a2', u'\uffe0'}, // ¢ → ￠
    {u'\u00a3', u'\uffe1'}, // £ → ￡
    {u'\u00a5', u'\u005c'}, // ¥ → \ (code page 932's 0x5C)
    {u'\u00ac', u'\uffe2'}, // ¬ → ￢
    {u'\u2014', u'\u2015'}, // — → ―
    {u'\u2016', u'\u2225'}, // ‖ → ∥
    {u'\u203e', u'\u007e'}, // ‾ → ~ (code page 932's 0x7E)
    {u'\u2212', u'\uff0d'}, // − → －
    {u'\u301c', u'\uff5e'}, // 〜 → ～
};

char16_t heldAs(char16_t c)
{
    for (const LookAlike &pair : LookAlikes)
        if (pair.typed == c)
            return pair.held;
    return c;
}

// All look-alikes lie in U+00A2..U+301C; most text has none, and is given
// back shared, without a copy.
bool mayBeLookAlike(char16_t c)
{
    return c >= 0x00a2 && c <= 0x301c && (c <= 0x00ac || c >= 0x2014);
}

} // namespace

QString Cp932::Canonical(const QString &text)
{
    const auto first = std::find_if(text.cbegin(), text.cend(), [](QChar c) {
        return mayBeLookAlike(c.unicode()) && heldAs(c.unicode()) != c.unicode();
    });
    if (first == text.cend())
        return text;
    QString result = text;
    for (qsizetype i = first - text.cbegin(); i < result.size(); ++i)
        result[i] = QChar(heldAs(result[i].unicode()));
    return result;
}

std::optional<QByteArray> EncodeCp932(const QString &text, QString *badChar)
{
    thread_local Converter converter("CP932", "UTF-32LE");
    // UTF-32 keeps one unit per character, so the failure offset names it.
    const QList<uint> ucs4 = text.toUcs4();
    const auto *in = reinterpret_cast<const char *>(ucs4.constData());
    const size_t inLength = static_cast<size_t>(ucs4.size()) * 4;
    // At most two bytes for each character.
    QByteArray out(ucs4.size() * 2 + 16, Qt::Uninitialized);
    size_t failedAt = 0;
    const qsizetype written = converter.run(in, inLength, out.data(), static_cast<size_t>(out.size()), failedAt);
    if (written >= 0) {
        out.truncate(written);
        return out;
    }
    if (badChar) {
        const qsizetype index = static_cast<qsizetype>(failedAt / 4);
        *badChar = index < ucs4.size() ? QString::fromUcs4(reinterpret_cast<const char32_t *>(&ucs4[index]), 1)
                                       : QString();
    }
    return std::nullopt;
}

std::optional<QString> DecodeCp932(const QByteArray &bytes, qsizetype *badOffset)
{
    thread_local Converter converter(QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE", "CP932");
    // Every character of code page 932 lies in the BMP: one UTF-16 unit for
    // each one or two bytes.
    QString out(bytes.size() + 8, Qt::Uninitialized);
    size_t failedAt = 0;
    const qsizetype written = converter.run(bytes.constData(), static_cast<size_t>(bytes.size()),
                                            reinterpret_cast<char *>(out.data()),
                                            static_cast<size_t>(out.size()) * sizeof(QChar), failedAt);
    if (written >= 0) {
        out.truncate(written / static_cast<qsizetype>(sizeof(QChar)));
        return out;
    }
    if (badOffset)
        *badOffset = static_cast<qsizetype>(failedAt);
    return std::nullopt;
}

namespace {

// Whether `bytes` decode to exactly `text`: DecodeCp932 without making a
// text, since the writer asks this for every text of a play.
bool decodesTo(const QByteArray &bytes, const QString &text)
{
    thread_local Converter converter(QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE", "CP932");
    thread_local std::vector<char16_t> buffer;
    buffer.resize(static_cast<size_t>(bytes.size()) + 8);
    size_t failedAt = 0;
    const qsizetype written = converter.run(bytes.constData(), static_cast<size_t>(bytes.size()),
                                            reinterpret_cast<char *>(buffer.data()), buffer.size() * sizeof(char16_t),
                                            failedAt);
    return written == text.size() * qsizetype(sizeof(char16_t))
        && std::memcmp(buffer.data(), text.utf16(), static_cast<size_t>(written)) == 0;
}

} // namespace

std::optional<QByteArray> EncodeCp932Exactly(const QString &text, QString *badChar)
{
    // ASCII is the same in code page 932, backslash and tilde included, and
    // is most names.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; }))
        return text.toLatin1();
    std::optional<QByteArray> bytes = EncodeCp932(text, badChar);
    if (!bytes || decodesTo(*bytes, text))
        return bytes;
    const std::optional<QString> back = DecodeCp932(*bytes);
    // Every character is converted on its own, so the texts agree up to the
    // first character that changed or vanished.
    if (badChar) {
        const QString decoded = back.value_or(QString());
        qsizetype i = 0;
        while (i < text.size() && i < decoded.size() && text[i] == decoded[i])
            ++i;
        if (i > 0 && i < text.size() && text[i].isLowSurrogate() && text[i - 1].isHighSurrogate())
            --i;
        *badChar = text.mid(i, i + 1 < text.size() && text[i].isHighSurrogate() && text[i + 1].isLowSurrogate() ? 2 : 1);
    }
    return std::nullopt;
}
