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
    // The current local date and time.
    virtual QDateTime now() const { return QDateTime::currentDateTime(); }
};
