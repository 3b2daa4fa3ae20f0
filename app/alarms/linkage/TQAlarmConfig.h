// What one alarm kind sets off on this computer for the channels of one
// strategy: one row of TAlarmConfig. The manager owns the records; callers
// keep pointers, so a saved change is seen by every holder at once.
#pragma once

#include <AlarmRecordSink.h>

#include <QObject>
#include <QString>

class TQAlarmConfig : public QObject
{
    Q_OBJECT
public:
    explicit TQAlarmConfig(QObject* parent = nullptr);
    // A configuration of the strategy with an empty (not null) sound path.
    TQAlarmConfig(quint64 strategyId, QObject* parent);

    qint64 ID = 0;
    quint64 StrategyID = 0;
    int AlarmType = ALARM_MOTION;
    bool TriggerCapture = false;
    int CapturePicCount = 0;
    bool TriggerRecord = false;
    int TriggerRecordTime = 1; // minutes
    bool TriggerPopup = false;
    int TriggerPopupTime = 1; // minutes
    bool TriggerSound = false;
    QString SoundFilePath;
};
