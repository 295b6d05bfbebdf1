#include "resources/Images.h"

#include "resources/ImageArt.h"

#include <QString>

// Q_INIT_RESOURCE must be used outside any namespace.
void InitImages()
{
    Q_INIT_RESOURCE(images);
}

namespace {

QPixmap load(const QString &name)
{
    // Linking registers the images already; registering again is harmless
    // and covers a link that dropped the resource's object file.
    static const bool registered = (InitImages(), true);
    Q_UNUSED(registered);
    return QPixmap(QStringLiteral(":/images/") + name);
}

QPixmap facingImage(const char *team, QRgb colour, int k)
{
    if (k < 0 || k > 11)
        return QPixmap::fromImage(DrawFacingDisc(colour, -1));
    return load(QStringLiteral("%1%2.png").arg(QLatin1String(team)).arg(k, 2, 10, QLatin1Char('0')));
}

} // namespace

QPixmap RedFacingImage(int k) { return facingImage("red", qRgb(255, 0, 0), k); }

QPixmap BlackFacingImage(int k) { return facingImage("blk", qRgb(0, 0, 0), k); }

QPixmap BallImage() { return load(QStringLiteral("ball.png")); }

QPixmap AboutIcon() { return load(QStringLiteral("about.png")); }
