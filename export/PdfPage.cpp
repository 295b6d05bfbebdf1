/*
 * Turns millimetres into device pixels and lays out an A4 page: FrameOf takes the margins off the
 * page and cuts the footer strip from the foot of what is left, and PaintNumber centres the page
 * number in that strip.
 */
#include "export/PdfPage.h"

#include "scene/Caption.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>

namespace pdfpage {

namespace {

// Millimetres.
constexpr double Margin = 12;
constexpr double FooterHeight = 8;
constexpr double NumberSize = 3.2;

} // namespace

double Mm(double millimetres, double dotsPerInch)
{
    // An inch is 25.4 mm: 12 mm at 300 dpi is 141.7 pixels.
    return millimetres * dotsPerInch / 25.4;
}

QSizeF A4(bool landscape)
{
    const QPageLayout layout(QPageSize(QPageSize::A4), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                             QMarginsF());
    // The layout has zero margins, so this is the whole sheet.
    return layout.paintRectPixels(Resolution).size();
}

Frame FrameOf(QSizeF page, double dotsPerInch)
{
    const double margin = Mm(Margin, dotsPerInch);
    const QRectF inner(margin, margin, page.width() - 2 * margin, page.height() - 2 * margin);
    const double footer = Mm(FooterHeight, dotsPerInch);
    return {inner, QRectF(inner.left(), inner.bottom() - footer, inner.width(), footer)};
}

void PaintNumber(QPainter &painter, const Frame &frame, double dotsPerInch, int number, int total)
{
    painter.save();
    painter.setFont(caption::JapaneseFont(Mm(NumberSize, dotsPerInch)));
    painter.setPen(Qt::black);
    painter.drawText(frame.footer, Qt::AlignCenter, QStringLiteral("%1 / %2").arg(number).arg(total));
    painter.restore();
}

} // namespace pdfpage
