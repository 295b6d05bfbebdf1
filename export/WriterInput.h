#pragma once

#include <QImage>
#include <QString>

// What the video and GIF writers share about the pictures they are given.
namespace WriterInput {

// Sets *error (when given) and gives false, for one-line failure returns.
inline bool Fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// The picture as 32-bit RGB for a writer of `size`; a null image, and the
// reason in *error, when it is another size. `what` names the output
// ("動画", "GIF").
inline QImage Rgb32(const QImage &picture, QSize size, const QString &what, QString *error)
{
    if (picture.size() != size) {
        Fail(error, QStringLiteral("絵の大きさ (%1×%2) が%3の大きさ (%4×%5) と違います。")
                        .arg(picture.width())
                        .arg(picture.height())
                        .arg(what)
                        .arg(size.width())
                        .arg(size.height()));
        return {};
    }
    if (picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32)
        return picture;
    return picture.convertToFormat(QImage::Format_RGB32);
}

} // namespace WriterInput
