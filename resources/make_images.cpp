// Writes the marker images and the about icon as PNGs into the folder given
// on the command line. Run by hand; the PNGs it makes are committed. It draws
// only on QImage, so it needs no application object and no display.
#include "resources/ImageArt.h"

#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>

namespace {

bool save(const QDir &dir, const QString &name, const QImage &image)
{
    const QString path = dir.filePath(name);
    // RGB888 so the files are plain 24-bit colour with no alpha channel.
    if (!image.convertToFormat(QImage::Format_RGB888).save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }

    bool ok = true;
    for (int k = 0; k < 12; ++k) {
        const QString number = QStringLiteral("%1.png").arg(k, 2, 10, QLatin1Char('0'));
        ok &= save(dir, QStringLiteral("red") + number, DrawFacingDisc(qRgb(255, 0, 0), k));
        ok &= save(dir, QStringLiteral("blk") + number, DrawFacingDisc(qRgb(0, 0, 0), k));
    }
    ok &= save(dir, QStringLiteral("ball.png"), DrawBall());
    ok &= save(dir, QStringLiteral("about.png"), DrawAboutIcon());
    return ok ? 0 : 1;
}
