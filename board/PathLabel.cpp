#include "board/PathLabel.h"

#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

namespace {

const QString Ellipsis = QStringLiteral("…");

// Lines break at a word boundary where there is one, anywhere else.
QTextOption wrapping()
{
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

bool fits(const QString &text, const QFont &font, const QRect &area)
{
    QTextLayout layout(text, font);
    layout.setTextOption(wrapping());
    layout.beginLayout();
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(area.width());
        height += line.height();
    }
    layout.endLayout();
    return height <= area.height();
}

} // namespace

QString PathLabel::Shown(const QString &text, const QFont &font, const QRect &area)
{
    if (fits(text, font, area))
        return text;
    // The caption ends at its full-width colon; the path follows.
    const qsizetype pathStart = text.indexOf(u'：') + 1;
    const QString caption = text.left(pathStart) + Ellipsis;
    // The fewest characters dropped from the path's start that let it fit.
    qsizetype low = 1;
    qsizetype high = text.size() - pathStart;
    while (low < high) {
        const qsizetype mid = (low + high) / 2;
        if (fits(caption + text.mid(pathStart + mid), font, area))
            high = mid;
        else
            low = mid + 1;
    }
    return caption + text.mid(pathStart + low);
}

void PathLabel::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const QRect area = contentsRect().adjusted(2, 1, -2, -1);
    painter.drawText(QRectF(area), Shown(text(), font(), area), wrapping());
}
