/*
 * Breaks a text into rows the way a word-wrapping label does, and takes over painting only when
 * those rows do not fit. The paint step asks shownRows for one row more than the height holds: if
 * that extra row comes back the text is too long and the rows are drawn here, otherwise QLabel
 * paints as usual.
 */
#include "StatusLine.h"

#include <QPainter>
#include <QTextLayout>

#include <algorithm>

QStringList StatusLine::shownRows(const QString& text, const QFont& font, int width, int rows)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    rows = std::max(1, rows);
    if (lines.size() <= rows)
        return lines;
    // With 2 rows for a text of 4 lines, the first stays whole and the other three are joined and
    // elided into the second.
    QStringList shown = lines.mid(0, rows - 1);
    shown << QFontMetrics(font).elidedText(lines.mid(rows - 1).join(QLatin1Char(' ')), Qt::ElideRight, width);
    return shown;
}

void StatusLine::paintEvent(QPaintEvent* event)
{
    const QRect room = contentsRect();
    const QFontMetrics metrics(font());
    const int rows = std::max(1, room.height() / metrics.lineSpacing());
    const QStringList shown = shownRows(text(), font(), room.width(), rows + 1);
    if (shown.size() <= rows) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    // Centres the block of rows in the height left over.
    int top = room.top() + (room.height() - rows * metrics.lineSpacing()) / 2;
    for (const QString& line : shownRows(text(), font(), room.width(), rows)) {
        painter.drawText(QRect(room.left(), top, room.width(), metrics.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter,
                         line);
        top += metrics.lineSpacing();
    }
}
