#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Code page 932 (Shift-JIS as Windows writes it), through the C library's
// iconv, for the data file and the tips file.

// Nothing when `text` holds a character that code page 932 cannot hold; then
// `*badChar` (if given) receives that character.
std::optional<QByteArray> EncodeCp932(const QString &text, QString *badChar = nullptr);

// Nothing when `bytes` is not valid code page 932; then `*badOffset` (if
// given) receives the offset of the first byte that does not decode.
std::optional<QString> DecodeCp932(const QByteArray &bytes, qsizetype *badOffset = nullptr);
