#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Code page 932 (Shift-JIS as Windows writes it), through the C library's
// iconv, for the data file and the tips file.

// Nothing when `text` holds a character that code page 932 cannot hold; then
// `*badChar` (if given) receives that character.
std::optional<QByteArray> EncodeCp932(const QString &text, QString *badChar = nullptr);

// As EncodeCp932, and the bytes decode back to exactly `text`: nothing when
// a character would come back as another one or not at all (the converter
// writes a look-alike for the characters of Cp932::Canonical and drops tag
// characters without a word); then `*badChar` receives the first such.
std::optional<QByteArray> EncodeCp932Exactly(const QString &text, QString *badChar = nullptr);

// Nothing when `bytes` is not valid code page 932; then `*badOffset` (if
// given) receives the offset of the first byte that does not decode.
std::optional<QString> DecodeCp932(const QByteArray &bytes, qsizetype *badOffset = nullptr);

namespace Cp932 {

// The text as code page 932 holds it: each character that the converter
// writes as a look-alike (〜 U+301C as ～ U+FF5E, ¥ as \, ‾ as ~, ‖, −, —,
// ¢, £, ¬) becomes that look-alike; everything else stays, also what code
// page 932 cannot hold at all. The comment box applies it as the coach
// types and the writer before encoding, so that the box, the file and the
// play read back agree. Decoded text is always canonical.
[[nodiscard]] QString Canonical(const QString &text);

} // namespace Cp932
