// The live view's page-switch clock: a count-down of whole seconds, told
// every second, that asks for the next page when it runs out and starts
// again. A period under a second stops it.
#pragma once

#include <QObject>

class QTimer;

class DevScreenSwitchClock : public QObject
{
    Q_OBJECT
public:
    static constexpr int TickMs = 1000;

    explicit DevScreenSwitchClock(QObject* parent = nullptr);

    void start(int ms);
    void stop();
    bool isRunning() const;
    // One second of the count-down.
    void tick();
    QTimer* timer() const { return m_timer; }

signals:
    void switchPage();
    // The seconds left, -1 once stopped.
    void remaining(int seconds);
    void started();

private:
    QTimer* m_timer;
    int m_period = 0;
    int m_remaining = 0;
};
