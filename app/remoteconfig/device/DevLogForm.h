// What the two device log pages share on screen: the span of the search
// (two dates and two times, today from midnight to 23:59:59), their label
// column and the page's order of info line, search rows and table.
#pragma once

class DateEdit;
class QGridLayout;
class QLabel;
class QTableWidget;
class QWidget;
class TimeEdit;

namespace DevLogForm {

QLabel* label(int text, QWidget* parent);

// Today from 00:00:00 to 23:59:59, laid into the grid at row and row + 1.
void addSpan(QGridLayout* grid, int row, DateEdit* startDate, TimeEdit* startTime, DateEdit* endDate,
             TimeEdit* endTime);

void layOut(QWidget* page, QLabel* info, QGridLayout* grid, QTableWidget* table);

} // namespace DevLogForm
