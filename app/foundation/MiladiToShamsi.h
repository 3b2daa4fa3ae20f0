// Gregorian to solar hijri dates, for the editions that show both.
#pragma once

// Replaces a Gregorian date by the solar hijri date of the same day. Always
// true.
bool MiladiToShamsi(int& month, int& day, int& year);
