#include "scene/PictureMarkers.h"

#include "scene/Caption.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace scene {

namespace {

QPainterPath circle(QPointF centre, double radius)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

// Facing `angle` (degrees clockwise from up) as a unit vector, y down.
QPointF direction(double angle)
{
    const double radians = angle * std::numbers::pi / 180;
    return {std::sin(radians), -std::cos(radians)};
}

void begin(QPainter &painter)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
}

// Saves the painter and lays the court's white under a marker of `radius`
// device pixels and its outline.
void beginMarker(QPainter &painter, QPointF centre, double radius, double scale)
{
    begin(painter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(CourtWhite);
    painter.drawPath(circle(centre, radius + OutlineWidth * scale));
}

} // namespace

QPainterPath NumberPath(const QString &number, double height)
{
    // The digits' outlines, read from the font once: the same text read
    // again after other text was drawn can come back a hair different,
    // and the same frame must give the same picture every time.
    static const QList<QPainterPath> digits = [] {
        QList<QPainterPath> paths;
        for (char d = '0'; d <= '9'; ++d) {
            QPainterPath glyph;
            glyph.addText(0, 0, caption::JapaneseFont(100), QString(QChar(d)));
            paths.append(glyph);
        }
        return paths;
    }();
    QPainterPath glyphs;
    if (number.size() == 1 && number[0].isDigit() && number[0].unicode() < 128)
        glyphs = digits[number[0].unicode() - '0'];
    else
        glyphs.addText(0, 0, caption::JapaneseFont(100), number);
    // Scaled to the digits' own height, so that every font gives digits of
    // the same size.
    const QRectF ink = glyphs.boundingRect();
    if (ink.isEmpty())
        return {};
    QTransform fit;
    fit.scale(height / ink.height(), height / ink.height());
    fit.translate(-ink.center().x(), -ink.center().y());
    return fit.map(glyphs);
}

void PaintPlayerMark(QPainter &painter, QPointF centre, double scale, const QColor &team,
                     std::optional<double> angle, bool away)
{
    const double r = PlayerRadius * scale;
    beginMarker(painter, centre, r, scale);
    painter.setBrush(team);
    if (away) {
        painter.drawPath(circle(centre, r).subtracted(circle(centre, r * 0.8)));
    } else {
        painter.drawPath(circle(centre, r));
        if (angle) {
            // From the digits out to the rim (and into the white outline),
            // so that the number stays whole and the facing shows at once.
            const QPointF d = direction(*angle);
            painter.setPen(QPen(CourtWhite, FacingWidth * r, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(centre + d * (FacingFrom * r), centre + d * (r + OutlineWidth * scale / 2));
        }
    }
    painter.restore();
}

void PaintDefenderMark(QPainter &painter, QPointF centre, double scale, const QColor &team,
                       std::optional<double> angle)
{
    const double r = PlayerRadius * scale;
    beginMarker(painter, centre, r, scale);
    painter.setBrush(team);
    painter.drawPath(circle(centre, r).subtracted(circle(centre, r * (1 - DefenderRing))));
    if (angle) {
        // Outward from the ring, so that the number inside stays whole.
        const QPointF d = direction(*angle);
        painter.setPen(QPen(team, FacingWidth * r, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(centre + d * (r * (1 - DefenderRing / 2)), centre + d * (r * 1.45));
    }
    painter.restore();
}

void PaintPlayerNumber(QPainter &painter, QPointF centre, double scale, const QColor &team, const QString &number,
                       bool away)
{
    const double digits = 2 * PlayerRadius * scale * NumberShare;
    const QPainterPath text = NumberPath(number, digits).translated(centre);
    begin(painter);
    if (away) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(team);
        painter.drawPath(text);
        painter.restore();
        return;
    }
    // A ring of the team's colour keeps the digits apart from the facing line.
    painter.setPen(QPen(team, 0.16 * digits, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(text);
    painter.setPen(QPen(CourtWhite, 0.04 * digits, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(CourtWhite);
    painter.drawPath(text);
    painter.restore();
}

void PaintBallMark(QPainter &painter, QPointF centre, double scale, bool away, int turn)
{
    const double r = BallRadius * scale;
    beginMarker(painter, centre, r, scale);
    painter.setBrush(PictureBrown);
    const double inner = r * 0.85;
    if (away) {
        painter.drawPath(circle(centre, r).subtracted(circle(centre, inner)));
        painter.restore();
        return;
    }
    // The white wedges at the top and the bottom, inside the ring.
    QPainterPath hourglass;
    hourglass.addPolygon(QPolygonF({centre, centre + QPointF(-r, -r), centre + QPointF(r, -r), centre}));
    hourglass.addPolygon(QPolygonF({centre, centre + QPointF(-r, r), centre + QPointF(r, r), centre}));
    QTransform turned;
    turned.translate(centre.x(), centre.y());
    turned.rotate(turn);
    turned.translate(-centre.x(), -centre.y());
    painter.drawPath(circle(centre, r).subtracted(circle(centre, inner).intersected(turned.map(hourglass))));
    painter.restore();
}

} // namespace scene
