/*
 * Turns the playbook's millimetre sizes into device units at the page's resolution, so that
 * planning and painting measure rows, headings and wrapped entries alike.
 */
#include "export/BookPage.h"

#include "export/PdfPage.h"
#include "scene/Caption.h"

#include <algorithm>

namespace bookpage {

Page PageOf(QSizeF paper, double dpi)
{
    const pdfpage::Frame frame = pdfpage::FrameOf(paper, dpi);
    return {frame.inner.adjusted(0, 0, 0, -frame.footer.height()), frame.footer, dpi};
}

QFont Font(double millimetres, double dpi, bool bold)
{
    QFont f = caption::JapaneseFont(pdfpage::Mm(millimetres, dpi));
    f.setBold(bold);
    return f;
}

double ContentsHeadingHeight(const Page &page)
{
    return pdfpage::Mm(HeadingSize * 2.2, page.dpi);
}

// A row takes 38 mm with its gap, so 200 mm of room holds 5. The minimum of one keeps
// planContents' loop moving on a page too short for a row.
int RowsOn(const Page &page, bool first)
{
    const double heading = first ? ContentsHeadingHeight(page) : 0;
    return std::max(1, int((page.inner.height() - heading) / pdfpage::Mm(RowHeight + RowGap, page.dpi)));
}

double UnreadableHeadingHeight(const Page &page)
{
    return pdfpage::Mm(TextSize * 3, page.dpi);
}

double UnreadableEntryHeight(const Page &page, const QString &line)
{
    const QFont text = Font(SmallSize, page.dpi);
    return caption::CaptionLines(line, text, QSizeF(page.inner.width(), 1e9)).size() * caption::LineHeight(text)
        + pdfpage::Mm(1, page.dpi);
}

} // namespace bookpage
