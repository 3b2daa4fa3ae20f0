// The alarm indicator of the status bar: counters of motion, video-loss and
// alarm-input alarms that entered the alarm table. The status bar hands it
// each inserted alarm (doAlarmInserted) and resets it with its clear button.
#pragma once

#include <QFrame>

class Flicker;
class Model_Alarm;

class AlarmFlicker : public QFrame
{
    Q_OBJECT
public:
    explicit AlarmFlicker(QWidget* parent = nullptr);

    // Counts the alarm on its kind's counter; a disk alarm counts nowhere.
    void doAlarmInserted(Model_Alarm* alarm);
    void clearAlarm();

    Flicker* motionCounter() const { return m_motion; }
    Flicker* videoLossCounter() const { return m_videoLoss; }
    Flicker* alarmInputCounter() const { return m_alarmInput; }

private:
    Flicker* m_motion;
    Flicker* m_videoLoss;
    Flicker* m_alarmInput;
};
