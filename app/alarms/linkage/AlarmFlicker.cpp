/*
 * Sorts inserted alarms by type onto three Flicker counters laid out in a row, and resets the
 * three together.
 */
#include "AlarmFlicker.h"

#include "Flicker.h"
#include "Model_Alarm.h"

#include <QHBoxLayout>

// The counters are children of this frame, which deletes them with itself.
AlarmFlicker::AlarmFlicker(QWidget* parent)
    : QFrame(parent), m_motion(new Flicker(this)), m_videoLoss(new Flicker(this)), m_alarmInput(new Flicker(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(10);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_motion);
    layout->addWidget(m_videoLoss);
    layout->addWidget(m_alarmInput);
}

void AlarmFlicker::doAlarmInserted(Model_Alarm* alarm)
{
    if (!alarm)
        return;
    switch (alarm->type) {
    case ALARM_MOTION: m_motion->add(); break;
    case ALARM_VIDEOLOSS: m_videoLoss->add(); break;
    case ALARM_INPUT: m_alarmInput->add(); break;
    // Any other type changes no counter, just as a null alarm does.
    default: break;
    }
}

void AlarmFlicker::clearAlarm()
{
    m_motion->reset();
    m_videoLoss->reset();
    m_alarmInput->reset();
}
