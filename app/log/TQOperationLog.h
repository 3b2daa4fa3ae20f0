// A row of TOperationLog: a change to devices, groups or users, a preview or
// playback started or stopped, a parameter set, a log search or backup.
#pragma once

#include "TQLogStruct.h"
#include "TQLogTypes.h"

class TQOperationLog : public TQLogStruct
{
    Q_OBJECT
public:
    explicit TQOperationLog(QObject* parent);
    TQOperationLog(OperationSubType subType, OperationManner manner, LogLevel level);

    void writeLog(TQLogTables& tables) override;

    qint64 userID = TQLogNoId;
    qint64 groupID = TQLogNoId;
    qint64 groupDeviceID = TQLogNoId;
    qint64 groupChannelID = TQLogNoId;
    quint32 contentCode = 0; // Content: the manner
    quint8 logType = 0;      // LogType: the sub type
    OperationSubType subType = OperationAll;
    OperationManner manner = MannerOther;
    LogLevel level = LevelUser;
};
