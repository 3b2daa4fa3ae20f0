#include "TQLogTimer.h"
#include "TQLog.h"

TQLogTimer::TQLogTimer(QObject* parent)
    : QObject(parent)
{
    // A coarse timer may fire up to 5 % early: over a day that is more
    // than an hour before midnight, and the clean-up would run for the day
    // that is ending.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &TQLogTimer::autoDelLogs);
}

TQLogTimer::~TQLogTimer() = default;

void TQLogTimer::autoDelLogs()
{
    TQLog::delLogsAndSetLogTimer();
}
