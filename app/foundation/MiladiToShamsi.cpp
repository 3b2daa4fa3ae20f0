#include "MiladiToShamsi.h"

namespace {

// Days before each month.
constexpr int kCommonYear[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr int kLeapYear[12] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335};

// A day and month from a count of days into months of `length` days: the
// last day of a month is a remainder of 0.
void split(int days, int length, int firstMonth, int& month, int& day)
{
    const int r = days % length;
    day = r == 0 ? length : r;
    month = days / length + firstMonth + (r != 0 ? 1 : 0);
}

} // namespace

bool MiladiIsLeap(int year)
{
    return (year % 100 != 0 && year % 4 == 0) || year % 400 == 0;
}

bool MiladiToShamsi(int& month, int& day, int& year)
{
    if (month < 1 || month > 12)
        return true;
    const int c = day + (MiladiIsLeap(year) ? kLeapYear : kCommonYear)[month - 1];
    int m = 0;
    int d = 0;
    int y = 0;
    if (c < 80) {
        // Dey, Bahman and Esfand of the year before: 1 January is 11 Dey,
        // 12 Dey after a Gregorian leap year.
        const int f = MiladiIsLeap(year - 1) ? 11 : 10;
        split(c + f, 30, 9, m, d);
        y = year - 622;
    } else {
        const int l = c - 79;
        if (l <= 186)
            split(l, 31, 0, m, d); // the six months of 31 days
        else
            split(c - 265, 30, 6, m, d);
        y = year - 621;
    }
    month = m;
    day = d;
    year = y;
    return true;
}
