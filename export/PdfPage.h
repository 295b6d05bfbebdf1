#pragma once

#include <QRectF>
#include <QSizeF>

class QPainter;

// The A4 pages of the storyboard and the playbook: their resolution, their
// margins and the footer that numbers each "n / N", one for both, so that
// a book's pages and the storyboards in it look alike.
namespace pdfpage {

inline constexpr int Resolution = 300;   // dots per inch

[[nodiscard]] double Mm(double millimetres, double dotsPerInch);

// An A4 page in device pixels at Resolution, upright or turned.
[[nodiscard]] QSizeF A4(bool landscape);

// The page inside its margins, and the footer's strip at the foot of it.
struct Frame {
    QRectF inner;
    QRectF footer;
};
[[nodiscard]] Frame FrameOf(QSizeF page, double dotsPerInch);

// "number / total", centred in the footer.
void PaintNumber(QPainter &painter, const Frame &frame, double dotsPerInch, int number, int total);

} // namespace pdfpage
