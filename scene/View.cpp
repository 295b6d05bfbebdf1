#include "scene/View.h"

#include <algorithm>
#include <cmath>

namespace scene {

namespace {

bool sideways(int turn)
{
    return turn == 90 || turn == 270;
}

} // namespace

QPointF View::toDevice(QPointF board) const
{
    // Upright, as the board always was: the same arithmetic, the same bits.
    if (turn == 0)
        return origin + (board - region.topLeft()) * scale;
    return transform().map(board);
}

QSizeF View::shownSize() const
{
    return sideways(turn) ? region.size().transposed() : region.size();
}

QRectF View::deviceRect() const
{
    return {origin, shownSize() * scale};
}

QTransform View::transform() const
{
    const double s = scale;
    const QRectF &r = region;
    // x' = m11 x + m21 y + dx, y' = m12 x + m22 y + dy: the region's corner
    // that lands on the top-left goes to `origin`.
    switch (turn) {
    case 90:
        return {0, s, -s, 0, origin.x() + s * r.bottom(), origin.y() - s * r.left()};
    case 180:
        return {-s, 0, 0, -s, origin.x() + s * r.right(), origin.y() + s * r.bottom()};
    case 270:
        return {0, -s, s, 0, origin.x() - s * r.top(), origin.y() + s * r.right()};
    default:
        return QTransform::fromTranslate(origin.x(), origin.y()).scale(s, s).translate(-r.x(), -r.y());
    }
}

double View::shownAngle(double boardAngle) const
{
    const double a = std::fmod(boardAngle + turn, 360.0);
    return a < 0 ? a + 360 : a;
}

View FitInto(const QRectF &region, const QRectF &target, int turn)
{
    View view;
    view.region = region;
    view.turn = turn;
    const QSizeF shown = view.shownSize();
    view.scale = std::min(target.width() / shown.width(), target.height() / shown.height());
    const QSizeF size = shown * view.scale;
    view.origin = target.topLeft() + QPointF(target.width() - size.width(), target.height() - size.height()) / 2;
    return view;
}

} // namespace scene
