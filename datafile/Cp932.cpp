#include "Cp932.h"

#include <QList>

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace {

// One conversion with its own descriptor; iconv keeps shift state, so a
// shared descriptor would need resetting anyway.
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

    // Converts all of `in`; on failure returns false and the offset into
    // `in` where conversion stopped.
    bool run(const char *in, size_t inLength, QByteArray &out, size_t &failedAt)
    {
        failedAt = 0;
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            return false;
        char *inPtr = const_cast<char *>(in);
        size_t inLeft = inLength;
        std::vector<char> buffer(inLength * 4 + 16);
        char *outPtr = buffer.data();
        size_t outLeft = buffer.size();
        if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)
            || iconv(cd_, nullptr, nullptr, &outPtr, &outLeft) == static_cast<size_t>(-1)) {
            failedAt = inLength - inLeft;
            return false;
        }
        out = QByteArray(buffer.data(), static_cast<qsizetype>(buffer.size() - outLeft));
        return true;
    }

private:
    iconv_t cd_;
};

} // namespace

std::optional<QByteArray> EncodeCp932(const QString &text, QString *badChar)
{
    // UTF-32 keeps one unit per character, so the failure offset names it.
    const QList<uint> ucs4 = text.toUcs4();
    QByteArray out;
    size_t failedAt = 0;
    Converter converter("CP932", "UTF-32LE");
    const auto *in = reinterpret_cast<const char *>(ucs4.constData());
    if (converter.run(in, static_cast<size_t>(ucs4.size()) * 4, out, failedAt))
        return out;
    if (badChar) {
        const qsizetype index = static_cast<qsizetype>(failedAt / 4);
        *badChar = index < ucs4.size() ? QString::fromUcs4(reinterpret_cast<const char32_t *>(&ucs4[index]), 1)
                                       : QString();
    }
    return std::nullopt;
}

std::optional<QString> DecodeCp932(const QByteArray &bytes, qsizetype *badOffset)
{
    QByteArray utf8;
    size_t failedAt = 0;
    Converter converter("UTF-8", "CP932");
    if (converter.run(bytes.constData(), static_cast<size_t>(bytes.size()), utf8, failedAt))
        return QString::fromUtf8(utf8);
    if (badOffset)
        *badOffset = static_cast<qsizetype>(failedAt);
    return std::nullopt;
}
