// A row of TSystemLog: log-in, log-off, lock and unlock of the client.
#pragma once

#include "TQLogStruct.h"
#include "TQLogTypes.h"

class TQSystemLog : public TQLogStruct
{
    Q_OBJECT
public:
    // A record for a row read back.
    explicit TQSystemLog(QObject* parent);
    // A new row of that sub type, without parent.
    explicit TQSystemLog(SystemSubType subType);

    void writeLog(TQLogTables& tables) override;

    qint64 userID = TQLogNoId;
    quint32 contentCode = 0; // Content: the sub type again
    quint8 logType = 0;      // LogType: the sub type
    SystemSubType subType = SystemAll;
};
