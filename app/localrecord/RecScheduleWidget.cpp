/*
 * Draws the hour ruler around an embedded schedule strip and hands the strip's bit map in and out.
 * The map stays in the strip; this frame keeps none of it and asks the strip for position, cell
 * width and colours at each paint, so the ruler follows the strip's size.
 */
#include "RecScheduleWidget.h"
#include "RecScheduleBoard.h"
#include "ui_RecScheduleWidget.h"

#include <QPainter>

RecScheduleWidget::RecScheduleWidget(QWidget* parent)
    : QFrame(parent)
    , ui(new Ui::RecScheduleWidget)
{
    ui->setupUi(this);
}

RecScheduleWidget::~RecScheduleWidget()
{
    delete ui;
}

void RecScheduleWidget::setDataPointer(const QBitArray& bits)
{
    ui->mScheduleBoard->setDataPointer(bits);
}

QBitArray RecScheduleWidget::getData() const
{
    return ui->mScheduleBoard->getDataPointer();
}

RecScheduleBoard* RecScheduleWidget::board() const
{
    return ui->mScheduleBoard;
}

void RecScheduleWidget::doRefreshSchedule()
{
    ui->mScheduleBoard->refresh();
}

void RecScheduleWidget::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    const RecScheduleBoard* strip = ui->mScheduleBoard;
    const int bx = strip->x();
    const int by = strip->y();
    const double cell = strip->cellWidth();
    QPainter p(this);
    QColor mark = strip->markColor();
    mark.setAlpha(255);
    p.setPen(QPen(mark, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    for (int i = 1; i < RecScheduleBoard::kCells; ++i) {
        // Truncated just as the strip truncates its own grid, so that the marks meet it: at 10.4
        // pixels a cell, mark 4 lies at int(41.6) = 41 in both.
        const int x = bx + int(i * cell);
        p.drawLine(x, by - 3, x, by);
    }
    QColor grid = strip->gridColor();
    grid.setAlpha(255);
    p.setPen(QPen(grid, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    for (int k = 0; k <= RecScheduleBoard::kCells; k += 4) {
        const int x = bx + int(k * cell);
        p.drawLine(x, by - 8, x, by);
    }
    // The hours in the window's text colour: black would not read on the
    // theme's dark ground.
    const QColor text = palette().color(QPalette::WindowText);
    p.setPen(text);
    p.setBrush(text);
    for (int k = 0; k <= RecScheduleBoard::kCells; k += 4) {
        // k counts half hours: 44 gives 22, and 48 gives 0 rather than 24.
        const int hour = k == RecScheduleBoard::kCells ? 0 : k / 2;
        p.drawText(QPoint(int(bx + k * cell) - 4, by - 13), QStringLiteral("%1").arg(hour));
    }
}
