/*
 * Keeps the strokes in the order drawn: Begin() opens one, Extend() lengthens the last, Clear()
 * drops them all.
 */
#include "present/Pen.h"

void Pen::Begin(QPointF at, const QColor &colour)
{
    strokes_.append({colour.isValid() ? colour : colour_, QPolygonF{at}});
}

bool Pen::Extend(QPointF to)
{
    if (strokes_.isEmpty())
        return false;
    strokes_.last().points.append(to);
    return true;
}

bool Pen::Clear()
{
    if (strokes_.isEmpty())
        return false;
    strokes_.clear();
    return true;
}
