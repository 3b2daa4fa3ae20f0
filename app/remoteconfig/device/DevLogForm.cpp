/*
 * Builds the controls a log page has in common: fixed-size labels, the two rows of the search
 * span, and the vertical order of the page. The caller creates the widgets and the grid; the
 * functions here only set them up and place them.
 */
#include "DevLogForm.h"

#include <ChangeControls.h>
#include <CXmlLanguage.h>
#include <TQClock.h>
#include <TQSeam.h>

#include <QGridLayout>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace DevLogForm {

QLabel* label(int text, QWidget* parent)
{
    auto* l = new QLabel(LoadStringFromID(text), parent);
    l->setFixedSize(100, 23);
    return l;
}

void addSpan(QGridLayout* grid, int row, DateEdit* startDate, TimeEdit* startTime, DateEdit* endDate,
             TimeEdit* endTime)
{
    // Read once for both dates, so a midnight passing in between can't set them a day apart.
    const QDate today = TQSeam<TQClock>::one().now().date();
    for (DateEdit* d : {startDate, endDate}) {
        d->setFixedSize(120, 23);
        d->setCalendarPopup(true);
        d->setDate(today);
    }
    for (TimeEdit* t : {startTime, endTime}) {
        t->setFixedSize(120, 23);
        t->setDisplayFormat(QStringLiteral("hh:mm:ss"));
    }
    startTime->setTime(QTime(0, 0, 0));
    endTime->setTime(QTime(23, 59, 59));
    QWidget* page = startDate->parentWidget();
    grid->addWidget(label(1975, page), row, 0);
    grid->addWidget(startDate, row, 1);
    grid->addWidget(startTime, row, 2);
    grid->addWidget(label(1976, page), row + 1, 0);
    grid->addWidget(endDate, row + 1, 1);
    grid->addWidget(endTime, row + 1, 2);
    // The span fills columns 0 to 2; column 4 takes the spare width and keeps them to the left.
    grid->setColumnStretch(4, 1);
}

void layOut(QWidget* page, QLabel* info, QGridLayout* grid, QTableWidget* table)
{
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(info);
    layout->addLayout(grid);
    layout->addWidget(table);
    layout->addStretch();
}

} // namespace DevLogForm
