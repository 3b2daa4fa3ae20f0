// The month calendar's grid, selection, range, navigation and record marks,
// and the solar hijri date.
#include "MiladiToShamsi.h"
#include "Model_ServiceLocator.h"
#include "TQAppSettings.h"
#include "TqCalendar.h"
#include "TqCalendarButton.h"

#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Joins the status number of each day button in grid order into one string, one digit per cell. A
// whole month can then be compared as a picture, and a failed comparison prints the entire grid
// instead of a single cell.
QString statuses(const TqCalendar& calendar)
{
    QString s;
    for (const TqCalendarButton* b : calendar.dayButtons())
        s += QString::number(b->status());
    return s;
}

} // namespace

// Each test builds its own TqCalendar, so no selection, range or mark passes from one test to the
// next. The settings object is the one thing they share, and cleanup() puts it back. Cell numbers
// count from 0 at the top left, seven to a row with Sunday first, so cell 17 is row 2, column 3.
class TestCalendar : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void monthLayout_data();
    void monthLayout();
    void statusesOfFebruary2015();
    void clickOnNeighbourMonthSwitches();
    void rangeEnablesOnlyItsDays();
    void navigationStopsAtTheLimits();
    void recordMarksClearedByTheNextDisplay();
    void selectedDatesAreValues();
    void dragSelectsARunOfDays();
    void solarHijriDates_data();
    void solarHijriDates();
    void firstOfFarvardin();
    void solarDateShownOnlyInItsEdition();
};

// QtTest runs this after every test function and data row, also after a failed one. The edition
// flag set in solarDateShownOnlyInItsEdition() therefore can't leak into a later test.
void TestCalendar::cleanup()
{
    Model_ServiceLocator::getSettings()->bool_support_company_FOZMAR = false;
}

void TestCalendar::monthLayout_data()
{
    QTest::addColumn<QDate>("date");
    // Index of the cell that holds day 1. It runs from 1 to 7 and is not 0 for a month that starts
    // on Sunday: such a month is pushed down a full row, so at least one day of the previous month
    // is visible.
    QTest::addColumn<int>("firstCell");
    QTest::addColumn<QDate>("cell0");
    QTest::addColumn<QDate>("cell41");
    // February 2015 starts on a Sunday and has 28 days: the whole first row
    // and the last row belong to the neighbours.
    QTest::newRow("February 2015") << QDate(2015, 2, 14) << 7 << QDate(2015, 1, 25) << QDate(2015, 3, 7);
    // 1 September 2014 is a Monday, so one cell, 31 August, comes before it. The last cell is 41
    // days after the first: 31 August plus 41 days is 11 October.
    QTest::newRow("month starting on Monday") << QDate(2014, 9, 30) << 1 << QDate(2014, 8, 31)
                                              << QDate(2014, 10, 11);
    QTest::newRow("month starting on Saturday") << QDate(2014, 11, 1) << 6 << QDate(2014, 10, 26)
                                                << QDate(2014, 12, 6);
    // The 29 days fill cells 1 to 29, which leaves cells 30 to 41 for 1 to 12 March. The date
    // passed in is the leap day itself.
    QTest::newRow("leap February") << QDate(2016, 2, 29) << 1 << QDate(2016, 1, 31) << QDate(2016, 3, 12);
    QTest::newRow("across the year") << QDate(2015, 1, 1) << 4 << QDate(2014, 12, 28) << QDate(2015, 2, 7);
}

void TestCalendar::monthLayout()
{
    QFETCH(QDate, date);
    QFETCH(int, firstCell);
    QFETCH(QDate, cell0);
    QFETCH(QDate, cell41);
    TqCalendar calendar(date, true, false);
    // The 42 buttons are six rows of seven, whatever the length of the month.
    const auto& b = calendar.dayButtons();
    QCOMPARE(b.size(), 42);
    QCOMPARE(b[firstCell]->getDate(), QDate(date.year(), date.month(), 1));
    QCOMPARE(b[firstCell]->text(), QString("1"));
    // Safe to index because firstCell is at least 1 in each data row. Together with the check on
    // day 1 this pins the border between the two months.
    QCOMPARE(b[firstCell - 1]->status(), StatusOtherMonth);
    QCOMPARE(b[0]->getDate(), cell0);
    QCOMPARE(b[41]->getDate(), cell41);
    // Every cell follows the one before it by one day.
    for (int i = 1; i < 42; ++i)
        QCOMPARE(b[i - 1]->getDate().addDays(1), b[i]->getDate());
    // GetCurrentDate() tells which month is on display, as its first day, and not the date the
    // calendar was built with. For 14 February 2015 it gives 1 February; the chosen day comes from
    // getSelectDate().
    QCOMPARE(calendar.GetCurrentDate(), QDate(date.year(), date.month(), 1));
    // The label is looked up by its object name, so renaming it in the widget makes findChild()
    // return null here.
    QCOMPARE(calendar.findChild<QLabel*>("label_year_2")->text(), QString::number(date.year()));
}

void TestCalendar::statusesOfFebruary2015()
{
    // 1 February sits in cell 7, so 11 February is cell 7 + 10 = 17, the only 2 in the picture
    // below. The weekend is the first and the last column, Sunday and Saturday, and days of the
    // neighbouring months show 3 even when they fall on a weekend.
    TqCalendar calendar(QDate(2015, 2, 11), true, false);
    // 0 weekday, 1 weekend, 2 selected, 3 neighbouring month.
    QCOMPARE(statuses(calendar), QString("3333333"
                                         "1000001"
                                         "1002001"
                                         "1000001"
                                         "1000001"
                                         "3333333"));
}

void TestCalendar::clickOnNeighbourMonthSwitches()
{
    TqCalendar calendar(QDate(2015, 2, 11), true, false);
    QSignalSpy shown(&calendar, &TqCalendar::dateChanged);
    // Cell 0 is 25 January, and 37 days later is 3 March. The click both selects the day and turns
    // the page to its month, yet dateChanged is sent once.
    calendar.dayButtons()[37]->click(); // 3 March
    QCOMPARE(calendar.getSelectDate(), QDate(2015, 3, 3));
    QCOMPARE(calendar.GetCurrentDate(), QDate(2015, 3, 1));
    QCOMPARE(shown.count(), 1);
    // March 2015 also starts on a Sunday, so 1 March is in cell 7 and 3 March in cell 9. The same
    // button objects are refilled for each month, which is why b can still be read after the page
    // turns below.
    const auto& b = calendar.dayButtons();
    QCOMPARE(b[0]->getDate(), QDate(2015, 2, 22));
    QCOMPARE(b[9]->getDate(), QDate(2015, 3, 3));
    QCOMPARE(b[9]->status(), StatusSelected);

    // A selected day of the previous month shown in the grid keeps its look.
    calendar.dayButtons()[0]->click(); // 22 February
    // The click on 22 February turned back to February, so this step returns to March, where that
    // day is cell 0 again. Selected wins over other month for it, while 23 February beside it gets
    // the ordinary neighbour look.
    calendar.forwordToMonth();
    QCOMPARE(calendar.GetCurrentDate(), QDate(2015, 3, 1));
    QCOMPARE(b[0]->getDate(), QDate(2015, 2, 22));
    QCOMPARE(b[0]->status(), StatusSelected);
    QCOMPARE(b[1]->status(), StatusOtherMonth);
    QCOMPARE(calendar.getSelectDate(), QDate(2015, 2, 22));
}

void TestCalendar::rangeEnablesOnlyItsDays()
{
    TqCalendar calendar(QDate(2015, 2, 11), true, false);
    // Both ends belong to the range: 10 to 20 February is 11 days.
    calendar.setDateRange(QDate(2015, 2, 10), QDate(2015, 2, 20));
    QList<QDate> enabled;
    for (const TqCalendarButton* b : calendar.dayButtons())
        if (b->isEnabled())
            enabled << b->getDate();
    QCOMPARE(enabled.size(), 11);
    QCOMPARE(enabled.first(), QDate(2015, 2, 10));
    QCOMPARE(enabled.last(), QDate(2015, 2, 20));

    // A range that ends before the grid leaves nothing to click.
    calendar.setDateRange(QDate(2014, 1, 1), QDate(2015, 1, 24));
    for (const TqCalendarButton* b : calendar.dayButtons())
        QVERIFY(!b->isEnabled());

    // Two null dates lift the limit, and the neighbouring months' days become clickable as well.
    calendar.setDateRange(QDate(), QDate());
    for (const TqCalendarButton* b : calendar.dayButtons())
        QVERIFY(b->isEnabled());
}

void TestCalendar::navigationStopsAtTheLimits()
{
    TqCalendar calendar(QDate(2000, 1, 15), true, false);
    QSignalSpy shown(&calendar, &TqCalendar::dateChanged);
    // January 2000 is the first month that navigation reaches. A step back by a month or a year is
    // dropped whole: the page stays and no dateChanged is sent.
    calendar.backTOLastMonth();
    calendar.backTolastyear();
    QCOMPARE(calendar.GetCurrentDate(), QDate(2000, 1, 1));
    QCOMPARE(shown.count(), 0);
    calendar.forwordToMonth();
    QCOMPARE(calendar.GetCurrentDate(), QDate(2000, 2, 1));
    calendar.backTOLastMonth();
    QCOMPARE(calendar.GetCurrentDate(), QDate(2000, 1, 1));
    QCOMPARE(calendar.getSelectDate(), QDate(2000, 1, 15)); // navigation keeps the selection

    // setSelectDate() also turns the page to the month of the date, so this jumps straight to June
    // 2036, in the last year navigation reaches. A year forward is refused there, while a year
    // back still works and updates the year label.
    calendar.setSelectDate(QDate(2036, 6, 3));
    calendar.forwordToyear();
    QCOMPARE(calendar.GetCurrentDate(), QDate(2036, 6, 1));
    calendar.backTolastyear();
    QCOMPARE(calendar.GetCurrentDate(), QDate(2035, 6, 1));
    QCOMPARE(calendar.findChild<QLabel*>("label_year_2")->text(), QString("2035"));
    calendar.forwordToyear();
    // December 2036 is the upper end for single months, as January 2000 is the lower one.
    calendar.setSelectDate(QDate(2036, 12, 3));
    calendar.forwordToMonth();
    QCOMPARE(calendar.GetCurrentDate(), QDate(2036, 12, 1));
}

void TestCalendar::recordMarksClearedByTheNextDisplay()
{
    TqCalendar calendar(QDate(2015, 2, 11), true, false);
    const auto& b = calendar.dayButtons();
    // Cell 36 is 25 January plus 36 days, 2 March. Marks go by date and not by month, so a
    // neighbour's day can carry one too.
    calendar.setRecordFlag(QDate(2015, 3, 2)); // a neighbour's day in the grid
    calendar.setRecordFlag(QDate(2015, 2, 3));
    calendar.setRecordFlag(QDate(2015, 2, 11)); // the selected day
    calendar.setRecordFlag(QDate(2016, 1, 1)); // not in the grid
    QVERIFY(b[36]->hasRecord());
    QVERIFY(b[9]->hasRecord());
    int marked = 0;
    for (const TqCalendarButton* button : b)
        marked += button->hasRecord();
    // Four dates were flagged but three cells are marked: a date outside the grid is dropped
    // without effect.
    QCOMPARE(marked, 3);

    // Setting a range redraws the grid, and a redraw wipes the marks of unselected days. Code that
    // shows records has to set its marks after the last change to the display, not before it.
    calendar.setDateRange(QDate(), QDate()); // any display
    QVERIFY(!b[36]->hasRecord());
    QVERIFY(!b[9]->hasRecord());
    QVERIFY(b[17]->hasRecord()); // the selected day keeps its mark

    // Unlike a redraw, this removes the mark of the selected day as well.
    calendar.clearRecordFlag();
    QVERIFY(!b[17]->hasRecord());
}

void TestCalendar::selectedDatesAreValues()
{
    TqCalendar calendar(QDate(2015, 2, 11), true, false);
    // Copies taken before the selection changes twice, first by a click on 14 February in cell 20
    // and then by setSelectDate(). Each change replaces the selection, so a single date is left at
    // the end.
    const QList<QDate> before = calendar.getSelectDates();
    const QDate first = calendar.getSelectDate();
    calendar.dayButtons()[20]->click();
    calendar.setSelectDate(QDate(2020, 5, 5));
    // What was handed out earlier stays what it was.
    QCOMPARE(before, QList<QDate>{QDate(2015, 2, 11)});
    QCOMPARE(first, QDate(2015, 2, 11));
    QCOMPARE(calendar.getSelectDates(), QList<QDate>{QDate(2020, 5, 5)});
}

void TestCalendar::dragSelectsARunOfDays()
{
    // With false as second argument the calendar accepts a run of days; the other tests pass true
    // for a single day.
    TqCalendar calendar(QDate(2015, 2, 11), false, false);
    calendar.show();
    // Cell geometry is read below, so the window has to be shown and laid out first.
    QVERIFY(QTest::qWaitForWindowExposed(&calendar));
    const auto& b = calendar.dayButtons();
    // The move goes to the calendar itself and not to the button under the pointer, so the
    // calendar must find the cell from the position. sendEvent() delivers at once, and the result
    // can be checked on the next line.
    auto moveTo = [&](TqCalendarButton* over) {
        const QPointF pos = over->geometry().center();
        QMouseEvent move(QEvent::MouseMove, pos, calendar.mapToGlobal(pos), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&calendar, &move);
    };
    QTest::mousePress(b[16], Qt::LeftButton); // 10 February
    moveTo(b[19]);
    // The pressed day stays the fixed end of the run. Going to 13 February and then back past the
    // start to 8 February leaves 8 to 10, in ascending order, and 11 to 13 lose their selection.
    moveTo(b[14]);
    QCOMPARE(calendar.getSelectDates(), (QList<QDate>{QDate(2015, 2, 8), QDate(2015, 2, 9), QDate(2015, 2, 10)}));
    QCOMPARE(b[14]->status(), StatusSelected);
    QCOMPARE(b[19]->status(), StatusWeekday);
    moveTo(b[36]); // March stays out of a February drag
    QCOMPARE(calendar.getSelectDates().size(), 3);
    QTest::mouseRelease(b[14], Qt::LeftButton);
    // The event still reports the left button as held, so it is the release before it that ended
    // the drag.
    moveTo(b[20]); // released: no drag
    QCOMPARE(calendar.getSelectDates().size(), 3);

    // A single-selection calendar never drags.
    TqCalendar single(QDate(2015, 2, 11), true, false);
    single.show();
    QVERIFY(QTest::qWaitForWindowExposed(&single));
    QTest::mousePress(single.dayButtons()[16], Qt::LeftButton);
    const QPointF pos = single.dayButtons()[19]->geometry().center();
    QMouseEvent move(QEvent::MouseMove, pos, single.mapToGlobal(pos), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&single, &move);
    // Press and move leave the old selection alone: neither 10 nor 13 February was taken, since no
    // click was completed.
    QCOMPARE(single.getSelectDates(), QList<QDate>{QDate(2015, 2, 11)});
}

void TestCalendar::solarHijriDates_data()
{
    QTest::addColumn<QDate>("gregorian");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::newRow("2024-03-20") << QDate(2024, 3, 20) << 1403 << 1 << 1;
    QTest::newRow("2023-03-21") << QDate(2023, 3, 21) << 1402 << 1 << 1;
    QTest::newRow("2023-01-01") << QDate(2023, 1, 1) << 1401 << 10 << 11;
    // 1403 starts on 20 March 2024 and 1404 on 21 March 2025, which makes 366 days and gives month
    // 12 a 30th day.
    QTest::newRow("2025-03-20") << QDate(2025, 3, 20) << 1403 << 12 << 30;
    QTest::newRow("2029-03-19") << QDate(2029, 3, 19) << 1407 << 12 << 29;
    // The fixed rule the devices show, not the equinox: a day after the
    // official calendar in these years.
    QTest::newRow("2029-03-20") << QDate(2029, 3, 20) << 1407 << 12 << 30;
    QTest::newRow("2029-03-21") << QDate(2029, 3, 21) << 1408 << 1 << 1;
    QTest::newRow("2030-03-20") << QDate(2030, 3, 20) << 1408 << 12 << 29;
    QTest::newRow("2033-03-20") << QDate(2033, 3, 20) << 1411 << 12 << 30;
}

void TestCalendar::solarHijriDates()
{
    QFETCH(QDate, gregorian);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    // The arguments go in as month, day, year and are overwritten with the solar date, so they
    // must be variables and can't be reused as the Gregorian date afterwards.
    int m = gregorian.month();
    int d = gregorian.day();
    int y = gregorian.year();
    QVERIFY(MiladiToShamsi(m, d, y));
    QCOMPARE(QList<int>({y, m, d}), QList<int>({year, month, day}));
}

void TestCalendar::firstOfFarvardin()
{
    // 1 Farvardin is the 80th day of the Gregorian year: 20 March in a leap
    // year, 21 March in the others.
    const QList<int> onThe20th = {2000, 2004, 2008, 2012, 2016, 2020, 2024, 2028, 2032, 2036};
    // Checks both sides of each new year. For 2024, 20 March gives 1403-1-1 and the day before
    // still belongs to 1402, hence year - 621 and year - 622. The eve is day 30 if the ending year
    // began on 20 March and day 29 otherwise.
    for (int year = 2000; year <= 2036; ++year) {
        const QDate newYear(year, 3, onThe20th.contains(year) ? 20 : 21);
        int m = newYear.month();
        int d = newYear.day();
        int y = newYear.year();
        MiladiToShamsi(m, d, y);
        QVERIFY2(m == 1 && d == 1 && y == year - 621, qPrintable(newYear.toString(Qt::ISODate)));
        const QDate eve = newYear.addDays(-1);
        m = eve.month();
        d = eve.day();
        y = eve.year();
        MiladiToShamsi(m, d, y);
        QVERIFY2(m == 12 && y == year - 622 && (d == 29 || d == 30), qPrintable(eve.toString(Qt::ISODate)));
    }
}

void TestCalendar::solarDateShownOnlyInItsEdition()
{
    {
        TqCalendar calendar(QDate(2024, 3, 20), true, false);
        // The calendar is not shown in this test, so isVisible() would be false in either case.
        // isHidden() tells whether the label itself was hidden.
        QVERIFY(calendar.findChild<QLabel*>("bosiTime")->isHidden());
    }
    // Set before the second calendar is built, so that its constructor already sees the flag.
    Model_ServiceLocator::getSettings()->bool_support_company_FOZMAR = true;
    TqCalendar calendar(QDate(2024, 3, 20), true, false);
    auto* solar = calendar.findChild<QLabel*>("bosiTime");
    QVERIFY(!solar->isHidden());
    QCOMPARE(solar->text(), QString("1403-1-1"));
    calendar.forwordToMonth();
    // After a page turn the label follows the first day of the month shown, not the selected day.
    // 20 March is day 1, so 1 April is day 13. Numbers are written without leading zeros.
    QCOMPARE(solar->text(), QString("1403-1-13")); // 1 April 2024
}

QTEST_MAIN(TestCalendar)
#include "tst_calendar.moc"
