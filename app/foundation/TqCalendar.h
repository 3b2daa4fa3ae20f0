// The application's month calendar: month and year navigation, a 6 x 7 grid
// of day buttons from Sunday to Saturday, weekends in another colour, a
// corner mark on days with recordings, an optional range of selectable days
// and, in one edition, the solar hijri date of the day last shown.
//
// The grid always starts with at least one day of the previous month; days of
// the neighbouring months are selectable and switch the shown month.
#pragma once

#include <QDate>
#include <QFrame>
#include <QList>
#include <QPoint>
#include <QStringList>

class QGridLayout;
class QLabel;
class QToolButton;
class TqCalendarButton;

class TqCalendar : public QFrame
{
    Q_OBJECT
public:
    // singleSelect: a click selects one day, no drag selection. The second
    // flag is kept and has no effect.
    TqCalendar(const QDate& date, bool singleSelect, bool secondFlag, QWidget* parent = nullptr);
    ~TqCalendar() override;

    // Lays out date's month; ends with dateChanged().
    void calenderShow(const QDate& date);
    // The selected dates; never empty.
    QList<QDate> getSelectDates() const { return m_selectDates; }
    QDate getSelectDate() const;
    // Makes date the only selected date and shows its month.
    void setSelectDate(const QDate& date);
    // The first day of the shown month.
    QDate GetCurrentDate() const { return m_currentDate; }
    // Marks the first cell showing date; a date not in the grid is ignored.
    void setRecordFlag(QDate date);
    void clearRecordFlag();
    // Only the days from start to end (inclusive) stay enabled; two null
    // dates lift the range.
    void setDateRange(const QDate& start, const QDate& end);
    TqCalendarButton* itemAt(const QPoint& point) const;
    const QList<TqCalendarButton*>& dayButtons() const { return m_buttons; }

    // The day buttons report a left press (in calendar coordinates) and its
    // release for the drag selection.
    void startDrag(const QPoint& pos, TqCalendarButton* button);
    void endDrag();

signals:
    void dateChanged();

public slots:
    void backTOLastMonth();
    void forwordToMonth();
    void backTolastyear();
    void forwordToyear();
    void currentDateChanged();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void CreateWidget();
    void Init();
    void InitText();
    void initCalender();
    void place(TqCalendarButton* button, const QDate& date, int status);
    void showMonthOf(const QDate& firstDay);

    QStringList m_monthNames;
    QDate m_currentDate;
    int m_firstWeekday = 1;
    QList<QDate> m_selectDates;
    QList<TqCalendarButton*> m_buttons;
    QList<TqCalendarButton*> m_dragButtons;
    QPoint m_dragStart;
    TqCalendarButton* m_dragStartButton = nullptr;
    TqCalendarButton* m_lastButton = nullptr;
    QDate m_rangeStart;
    QDate m_rangeEnd;
    bool m_singleSelect;
    bool m_secondFlag;

    QToolButton* m_prevMonth = nullptr;
    QToolButton* m_nextMonth = nullptr;
    QToolButton* m_prevYear = nullptr;
    QToolButton* m_nextYear = nullptr;
    QLabel* m_monthLabel = nullptr;
    QLabel* m_yearLabel = nullptr;
    QLabel* m_solarDate = nullptr;
    QList<QLabel*> m_weekdayHeaders;
    QGridLayout* m_grid = nullptr;
};
