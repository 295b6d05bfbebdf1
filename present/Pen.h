#pragma once

#include <QColor>
#include <QList>
#include <QPolygonF>

// The presenter's pen: strokes over the picture, in the picture's own units
// (0..1 each way), so that every view of any size draws them at the same place.
class Pen {
public:
    struct Stroke {
        QColor colour;
        QPolygonF points;
    };

    static inline const QColor Red{230, 0, 18};
    static inline const QColor Black{0, 0, 0};
    static inline const QColor Yellow{255, 200, 0};

    const QList<Stroke> &Strokes() const { return strokes_; }
    QColor Colour() const { return colour_; }
    void SetColour(const QColor &colour) { colour_ = colour; }
    // A stroke of the pen's colour, or of `colour` when given (a replay).
    void Begin(QPointF at, const QColor &colour = {});
    // False when no stroke is under way.
    bool Extend(QPointF to);
    // False when there was nothing to clear.
    bool Clear();

private:
    QList<Stroke> strokes_;
    QColor colour_ = Red;
};
