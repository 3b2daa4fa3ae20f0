// One day cell of TqCalendar: its date, its look by status and a corner mark
// for days with recordings.
#pragma once

#include <QDate>
#include <QPushButton>

class TqCalendar;

enum ButtonStatus {
    StatusNone = -1,
    StatusWeekday = 0,
    StatusWeekend = 1,
    StatusSelected = 2,
    StatusOtherMonth = 3,
};

class TqCalendarButton : public QPushButton
{
    Q_OBJECT
public:
    // parent: the owning calendar.
    TqCalendarButton(int index, QWidget* parent);

    int index() const { return m_index; }
    void setDate(int year, int month, int day);
    QDate getDate() const { return m_date; }
    void setHasRecord(bool hasRecord);
    bool hasRecord() const { return m_hasRecord; }
    // Restyles the button when status differs from its current one.
    void select(ButtonStatus status);
    ButtonStatus status() const { return m_status; }

    // Set while the calendar lays out a month: the cell already has its date.
    bool placed = false;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int m_index;
    TqCalendar* m_calendar;
    QDate m_date;
    ButtonStatus m_status = StatusNone;
    bool m_hasRecord = false;
};
