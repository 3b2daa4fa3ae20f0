// Where the logs read the time: the time of each row, the retention cut-off
// and the wait until the midnight clean-up. Tests install a clock of their
// own so that they never depend on the real one.
#pragma once

#include <QDateTime>

class TQLogClock
{
public:
    virtual ~TQLogClock();
    // The current local date and time.
    virtual QDateTime now() const = 0;

    // The installed clock; the system clock when none is.
    static const TQLogClock& current();
    // Installs a clock (not owned, it must outlive its use); null restores
    // the system clock.
    static void install(const TQLogClock* clock);
};
