/*
 * Converts between clock times and ruler pixels, and picks the step and marks that go with them.
 * posOf and timeAt undo each other up to rounding: both split the distance from the begin into
 * whole divisions and a remainder. Both, like marks, give an empty or neutral answer until the
 * scale is usable, which also keeps their divisions away from zero.
 */
#include "LocalTimeScale.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kSteps[LocalTimeScale::kLevels] = {7200, 3600, 1800, 900, 600, 300};

// Half a pixel or second away from zero, by the sign of the distance.
int roundAway(double value, bool negative)
{
    return int(value + (negative ? -0.5 : 0.5));
}

} // namespace

int LocalTimeScale::divisionWidthFor(int width, int leftOffset)
{
    return std::max(0, (width - 2 * leftOffset) / kDivisions);
}

int LocalTimeScale::posOf(const QTime& t) const
{
    if (!usable())
        return leftOffset;
    const int d = seconds(t) - seconds(begin);
    // With begin 12:00, step 7200, 50 pixels per division and offset 18, 15:00 gives 18 + 50 + 25
    // = 93.
    const double x = leftOffset + (d / step) * pixelsPerDivision + double(d % step) / step * pixelsPerDivision;
    return roundAway(x, d < 0);
}

QTime LocalTimeScale::timeAt(int x) const
{
    if (!usable())
        return QTime();
    const int dx = x - leftOffset;
    const int whole = (dx / pixelsPerDivision) * step;
    const int part = roundAway(double(dx % pixelsPerDivision) / pixelsPerDivision * step, dx < 0);
    return begin.addSecs(whole + part);
}

int LocalTimeScale::stepOfLevel(int level)
{
    return kSteps[std::clamp(level, 0, kLevels - 1)];
}

int LocalTimeScale::levelOfStep(int step)
{
    int best = 0;
    // The strict comparison keeps the coarser level on a tie: 450 seconds gives level 4 (600), not
    // 5.
    for (int level = 1; level < kLevels; ++level)
        if (std::abs(kSteps[level] - step) < std::abs(kSteps[best] - step))
            best = level;
    return best;
}

int LocalTimeScale::stepForSpan(const QTime& start, const QTime& end)
{
    const int hours = end.hour() - start.hour();
    if (hours >= 10)
        return 7200;
    if (hours >= 8)
        return 3600;
    if (hours >= 6)
        return 1800;
    if (hours >= 4)
        return 900;
    if (hours >= 2)
        return 600;
    return 300;
}

QVector<LocalTimeScale::Mark> LocalTimeScale::marks() const
{
    QVector<Mark> marks;
    if (!usable())
        return marks;
    const int s = seconds(begin);
    // The outer remainder turns a full step into 0 when the begin is itself a multiple. Begin
    // 12:30 with step 3600 gives 1800, so the first mark is 13:00, half a division in.
    const int off = (step - s % step) % step;
    const int x0 = leftOffset + int(double(off) / step * pixelsPerDivision);
    const QTime first = begin.addSecs(off);
    const int count = off == 0 ? 14 : 13;
    for (int i = 0; i < count; ++i)
        marks.append({x0 + i * pixelsPerDivision, first.addSecs(i * step).toString(QStringLiteral("hh:mm"))});
    return marks;
}
