// A row of TAlarmLog: an alarm a device reported.
#pragma once

#include "TQLogStruct.h"
#include "TQLogTypes.h"

class TQAlarmLog : public TQLogStruct
{
    Q_OBJECT
public:
    explicit TQAlarmLog(QObject* parent);
    TQAlarmLog(AlarmSubType subType, LogLevel level);

    void writeLog(TQLogTables& tables) override;

    qint64 userID = TQLogNoId;
    qint64 groupID = TQLogNoId;
    qint64 groupDeviceID = TQLogNoId;
    qint64 groupChannelID = TQLogNoId;
    quint32 contentCode = 0; // Content, an integer column: the sub type again,
                             // plus AlarmEndedContent for the end of an alarm
    quint8 logType = 0;      // LogType: the sub type
    LogLevel level = LevelUser;
    AlarmSubType subType = AlarmAll;
};
