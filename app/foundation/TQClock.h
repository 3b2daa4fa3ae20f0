// Where the program reads the local date and time: the log rows and their
// retention, the status report files, the date fields. A seam with one part
// (TQSeam<TQClock>::one()); tests add a clock of their own, so that nothing
// they check depends on the real time.
#pragma once

#include <QDateTime>

class TQClock
{
public:
    virtual ~TQClock() = default;
    // The current local date and time. Turning the clock into local time
    // reads the zone's rules again each time, so that a change of zone shows
    // at once; that costs far more than reading the clock, and alarms come
    // in bursts of thousands a second. Within one millisecond the answer
    // cannot differ, so each thread keeps the last one for the rest of its
    // millisecond.
    virtual QDateTime now() const
    {
        thread_local qint64 convertedMs = -1;
        thread_local QDateTime converted;
        const qint64 ms = QDateTime::currentMSecsSinceEpoch();
        if (ms != convertedMs) {
            converted = QDateTime::fromMSecsSinceEpoch(ms);
            convertedMs = ms;
        }
        return converted;
    }
};
