#include "MiladiToShamsi.h"

#include <QCalendar>
#include <QDate>

bool MiladiToShamsi(int& month, int& day, int& year)
{
    // A fixed offset from the Gregorian leap years misses the years in which
    // the equinox falls before noon in Tehran a year early (2029, 2033, ...),
    // putting 1 Farvardin a day late; the calendar's own rule has them.
    const QDate date(year, month, day);
    if (!date.isValid())
        return true;
    const QCalendar::YearMonthDay shamsi = QCalendar(QCalendar::System::Jalali).partsFromDate(date);
    year = shamsi.year;
    month = shamsi.month;
    day = shamsi.day;
    return true;
}
