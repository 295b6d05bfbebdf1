#include "scene/View.h"

#include <algorithm>

namespace scene {

QPointF View::toDevice(QPointF board) const
{
    return origin + (board - region.topLeft()) * scale;
}

QRectF View::deviceRect() const
{
    return {origin, region.size() * scale};
}

QTransform View::transform() const
{
    return QTransform::fromTranslate(origin.x(), origin.y())
        .scale(scale, scale)
        .translate(-region.x(), -region.y());
}

View FitInto(const QRectF &region, const QRectF &target)
{
    const double scale = std::min(target.width() / region.width(), target.height() / region.height());
    const QSizeF size = region.size() * scale;
    const QPointF origin = target.topLeft()
        + QPointF(target.width() - size.width(), target.height() - size.height()) / 2;
    return {region, scale, origin};
}

} // namespace scene
