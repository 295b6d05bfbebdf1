/*
 * Turns a court choice into a board region with a turn, and matches choices to their words. ViewOf
 * gives the starting view, showing returns a copy whose region may be larger, and into passes
 * region and turn to FitInto. The outer lines and the turn stay as ViewOf set them.
 */
#include "scene/CourtView.h"

namespace scene {

namespace {

struct Named {
    Court court;
    const char *name;
};

constexpr Named names[] = {
    {Court::Auto, "auto"}, {Court::Full, "full"}, {Court::Landscape, "landscape"},
    {Court::Top, "top"},   {Court::Bottom, "bottom"},
};

QRectF withMargin(const QRectF &lines)
{
    return lines.adjusted(-CourtMargin, -CourtMargin, CourtMargin, CourtMargin);
}

} // namespace

QString CourtName(Court court)
{
    for (const Named &n : names)
        if (n.court == court)
            return QString::fromLatin1(n.name);
    return {};
}

std::optional<Court> CourtNamed(const QString &name)
{
    for (const Named &n : names)
        if (name == QLatin1String(n.name))
            return n.court;
    return std::nullopt;
}

CourtView ViewOf(Court court)
{
    const QRectF top(CourtBounds.left(), CourtBounds.top(), CourtBounds.width(), CentreLineY - CourtBounds.top());
    const QRectF bottom(CourtBounds.left(), CentreLineY, CourtBounds.width(), CourtBounds.bottom() - CentreLineY);
    switch (court) {
    case Court::Top:
        return {court, withMargin(top), top, 0};
    case Court::Bottom:
        return {court, withMargin(bottom), bottom, 180};
    case Court::Landscape:
        return {court, withMargin(CourtBounds), CourtBounds, 90};
    case Court::Auto:
    case Court::Full:
        break;
    }
    return {Court::Full, withMargin(CourtBounds), CourtBounds, 0};
}

// The halves share the margin around the centre line at 336: Top takes y up to 348, Bottom y from
// 324.
bool CourtView::holds(QPointF board) const
{
    switch (court) {
    case Court::Top:
        return board.y() <= CentreLineY + CourtMargin;
    case Court::Bottom:
        return board.y() >= CentreLineY - CourtMargin;
    default:
        return true;
    }
}

CourtView CourtView::showing(const QRectF &place) const
{
    CourtView grown = *this;
    QRectF wanted = place;
    if (court == Court::Top)
        wanted.setBottom(std::min(wanted.bottom(), region.bottom()));
    else if (court == Court::Bottom)
        wanted.setTop(std::max(wanted.top(), region.top()));
    // A place wholly past a half view's inner edge has no positive height after the clamp, so the
    // region stays as it was. Uniting the limit with the current region keeps the intersection
    // from cutting what already shows.
    if (wanted.isValid())
        grown.region = region.united(wanted).intersected(CourtRegion.adjusted(-Beyond, -Beyond, Beyond, Beyond).united(region));
    return grown;
}

View CourtView::into(const QRectF &target) const
{
    return FitInto(region, target, turn);
}

} // namespace scene
