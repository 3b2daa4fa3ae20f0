#include "DevScreenSwitchClock.h"

#include <QTimer>

DevScreenSwitchClock::DevScreenSwitchClock(QObject* parent) : QObject(parent), m_timer(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, &DevScreenSwitchClock::tick);
}

void DevScreenSwitchClock::start(int ms)
{
    m_period = ms / 1000;
    m_remaining = m_period;
    if (ms < 1000) {
        // A period of 0 would ask for a page switch on every tick while
        // telling the menus the clock is stopped.
        m_timer->stop();
        return;
    }
    m_timer->start(TickMs);
    emit started();
}

void DevScreenSwitchClock::stop()
{
    m_timer->stop();
    emit remaining(-1);
}

bool DevScreenSwitchClock::isRunning() const
{
    return m_timer->isActive();
}

void DevScreenSwitchClock::tick()
{
    const int before = m_remaining;
    m_remaining = before - 1;
    emit remaining(m_remaining);
    if (before <= 1) {
        m_remaining = m_period;
        emit switchPage();
    }
}
