// Gregorian to solar hijri dates, for the editions that show both.
#pragma once

// The Gregorian leap-year rule: a multiple of 4 that is not one of 100, or a
// multiple of 400.
bool MiladiIsLeap(int year);

// Replaces a Gregorian date by the solar hijri date of the same day, by the
// fixed arithmetic the devices use to show it: 1 Farvardin is the 80th day of
// the Gregorian year (20 March in a leap year, 21 March otherwise). It keeps
// no astronomical calendar, so in a year whose equinox comes early the new
// year is shown a day later than the official calendar has it. Always true;
// a month outside 1-12 leaves the date as it was.
bool MiladiToShamsi(int& month, int& day, int& year);
