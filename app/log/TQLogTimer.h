// The midnight clean-up of the log tables. The service locator makes the one
// object at start-up (Model_ServiceLocator::getTimer); the start-up runs the
// first clean-up, which arms the timer, and each timeout runs the next.
#pragma once

#include <QObject>
#include <QTimer>

class TQLogTimer : public QObject
{
    Q_OBJECT
public:
    explicit TQLogTimer(QObject* parent = nullptr);
    ~TQLogTimer() override;

    // Not started until the first clean-up; repeating, re-armed by each run.
    QTimer* timer() { return &m_timer; }

public slots:
    // Deletes the rows past the retention and arms the timer for the next
    // midnight (TQLog::delLogsAndSetLogTimer).
    void autoDelLogs();

private:
    QTimer m_timer;
};
