// The arithmetic shared by the local playback ruler and its record-time
// bars: twelve divisions from a begin time, a number of seconds each, drawn
// a number of pixels wide from a left offset. Times are clock times of one
// day and wrap at midnight. Kept apart from the widgets so positions and
// times are checked without painting.
#pragma once

#include <QString>
#include <QTime>
#include <QVector>

struct LocalTimeScale {
    static constexpr int kDivisions = 12;
    static constexpr int kLevels = 6;

    QTime begin{12, 0, 0};
    int step = 7200; // seconds per division
    int pixelsPerDivision = 0;
    int leftOffset = 0;

    // A label narrower than its offsets and twelve one-pixel divisions has
    // no scale: nothing is placed on it and no position has a time.
    bool usable() const { return pixelsPerDivision > 0 && step > 0; }
    int rulerWidth() const { return kDivisions * pixelsPerDivision; }
    QTime centre() const { return begin.addSecs(6 * step); }

    static int seconds(const QTime& t) { return t.hour() * 3600 + t.minute() * 60 + t.second(); }
    // The pixels per division of a label `width` pixels wide.
    static int divisionWidthFor(int width, int leftOffset);
    // x of a clock time; times before the begin lie left of the offset.
    int posOf(const QTime& t) const;
    // The clock time at x; invalid without a scale.
    QTime timeAt(int x) const;

    // Seconds per division of a zoom level (0 coarsest, 5 finest); the
    // level nearest to a number of seconds per division.
    static int stepOfLevel(int level);
    static int levelOfStep(int step);
    // The seconds per division that show a day's files from start to end
    // (whole hours counted).
    static int stepForSpan(const QTime& start, const QTime& end);

    struct Mark {
        int x;
        QString text;
    };
    // The division marks from the first whole multiple of the step at or
    // after the begin: 14 when the begin lies on one (the last beyond the
    // twelfth division), else 13.
    QVector<Mark> marks() const;
};
