/*
 * Converts between ruler pixels and seconds of the day; xOf and secondsAt both measure from
 * leftSeconds, so a scroll or zoom shifts both alike.
 */
#include "RulerScale.h"

namespace
{
const int kMinutes[] = {120, 60, 30, 15, 10, 5};
}

int RulerScale::minutesPerDivisionOf(int level) { return kMinutes[level < 0 ? 0 : (level > 5 ? 5 : level)]; }
int RulerScale::divisionsPerDayOf(int level) { return 1440 / minutesPerDivisionOf(level); }

int RulerScale::leftSeconds() const
{
    if (!usable())
        return 0;
    const int t0 = start.hour() * 3600 + start.minute() * 60;
    return static_cast<int>(t0 - double(minutesPerDivision) * 60 * scrollOffset / divisionWidth + 0.5);
}

int RulerScale::xOf(int seconds) const
{
    const int span = minutesPerDivision * 60;
    const int d = seconds - leftSeconds();
    const int q = d / span;
    const int r = d % span;
    return kLabelWidth + static_cast<int>(double(q) * divisionWidth + double(r) / span * divisionWidth + 0.5);
}

bool RulerScale::secondsAt(int x, int* seconds) const
{
    if (!usable() || x < scaleLeft() || x > scaleRight())
        return false;
    // 720 / 12 leaves 60 seconds per minute: at 120 minutes and 60 pixels per division, x = 110 is
    // 3600 seconds past the left end. The modulo below wraps negatives.
    const int s = leftSeconds() + (720 * (x - kLabelWidth) * minutesPerDivision) / (12 * divisionWidth);
    *seconds = ((s % 86400) + 86400) % 86400;
    return true;
}
