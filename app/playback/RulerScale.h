// The arithmetic of the playback time ruler: twelve divisions right of an
// 80-pixel label column, shifted by a scroll offset, at one of six zoom
// levels. Kept apart from the widget so positions and times are checked
// without painting, and so another ruler can share them.
#pragma once

#include <QTime>

struct RulerScale {
    static constexpr int kLabelWidth = 80;
    static constexpr int kScaleHeight = 30;
    static constexpr int kRowHeight = 25;
    static constexpr int kDivisions = 12;

    int divisionWidth = 0;
    int minutesPerDivision = 120;
    int scrollOffset = 0;
    QTime start{0, 0};

    // Division width of a ruler `widgetWidth` pixels wide; below 172 pixels
    // the scale has no room and nothing is placed on it.
    static int divisionWidthFor(int widgetWidth) { return (widgetWidth - 1 - 159) / 12; }
    bool usable() const { return divisionWidth >= 1; }

    int scaleLeft() const { return kLabelWidth; }
    int scaleRight() const { return kLabelWidth + kDivisions * divisionWidth - 1; }

    // Seconds from 00:00 at the left end of the scale.
    int leftSeconds() const;
    // x of a time of day in seconds (may lie outside the scale).
    int xOf(int seconds) const;
    // The time of day at x, wrapping at 24 hours; false outside the scale.
    bool secondsAt(int x, int* seconds) const;

    static int minutesPerDivisionOf(int level);
    static int divisionsPerDayOf(int level);
};
