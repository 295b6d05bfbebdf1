#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QtMath>

// Pictures like an exported board's, made here so that the writers' tests
// need no drawing library: a white court with lines, five red and five black
// discs and the ball, moving with `phase` (frame number plus the way to the
// next). Sizes are scaled from a 1920 x 1080 design.
namespace BoardPictures {

inline const QColor White{255, 255, 255};
inline const QColor Red{255, 0, 0};
inline const QColor Black{0, 0, 0};
inline const QColor Ball{128, 64, 0};
inline const QColor Line{40, 90, 200};

// Disc centres in design pixels, so tests can read their colour back. Reds
// keep to the upper half, blacks to the lower and the ball to the middle,
// so that no disc covers another for phases 0 to 10.
inline QPointF redAt(int k, double phase)
{
    return {150.0 + 250 * k + 40 * phase, 180.0 + 50 * k + 15 * qSin(phase + k)};
}
inline QPointF blackAt(int k, double phase)
{
    return {1750.0 - 250 * k - 30 * phase, 640.0 + 50 * k - 10 * qCos(phase - k)};
}
inline QPointF ballAt(double phase)
{
    return {960.0 + 300 * qSin(phase / 3), 540.0 + 40 * qCos(phase / 2)};
}
inline constexpr double DiscRadius = 28;

// sharp: no antialiasing, so that the picture has only a handful of colours.
inline QImage picture(QSize size, double phase, const QString &caption = {}, bool sharp = false)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(White);
    QPainter p(&image);
    p.scale(size.width() / 1920.0, size.height() / 1080.0);
    // Court lines as the board draws them: square, without antialiasing.
    p.setPen(QPen(Line, 6));
    p.drawRect(60, 60, 1800, 960);
    p.drawLine(960, 60, 960, 1020);
    p.drawEllipse(QPointF(960, 540), 180, 180);
    p.setRenderHint(QPainter::Antialiasing, !sharp);
    p.setPen(Qt::NoPen);
    for (int k = 1; k <= 5; ++k) {
        p.setBrush(Red);
        p.drawEllipse(redAt(k, phase), DiscRadius, DiscRadius);
        p.setBrush(Black);
        p.drawEllipse(blackAt(k, phase), DiscRadius, DiscRadius);
    }
    p.setBrush(Ball);
    p.drawEllipse(ballAt(phase), DiscRadius * 0.6, DiscRadius * 0.6);
    if (!caption.isEmpty()) {
        QFont font = p.font();
        font.setPixelSize(48);
        p.setFont(font);
        p.setPen(Black);
        p.drawText(QRectF(100, 900, 1700, 100), Qt::AlignLeft | Qt::AlignVCenter, caption);
    }
    return image;
}

// The design point's pixel in a picture of `size`.
inline QPoint pixelOf(QPointF design, QSize size)
{
    return QPoint(qRound(design.x() * size.width() / 1920.0), qRound(design.y() * size.height() / 1080.0));
}

} // namespace BoardPictures
