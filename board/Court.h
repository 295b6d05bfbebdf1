#pragma once

#include <QList>

class QImage;
class QPainter;

// The court: straight lines painted above the window's background, and
// circles and arcs drawn once into the persistent background image.
namespace Court {

struct Line {
    const char *name;
    int x1, y1, x2, y2;   // twips
};

struct Outline {
    int x, y;          // centre, twips
    int radius;        // twips
    bool arc;          // false: a full circle
    double start, end; // radians, counterclockwise on the screen from +x
};

const QList<Line> &Lines();
QList<Outline> Outlines();

// Width of the straight lines in pixels.
inline constexpr int LineWidth = 3;

void PaintLines(QPainter &painter);
void DrawOutline(QImage &background, const Outline &outline);

} // namespace Court
