// One alarm of the alarm list, read from one report record of a device as
// one placement of it (a group device) received it. Invalid when the report
// names a channel the group device lacks.
#pragma once

#include <AlarmRecordSink.h>

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

class TQGroupChannel;
class TQGroupDevice;

class Model_Alarm : public QObject
{
    Q_OBJECT
public:
    // Column 0 of an alarm's row carries the alarm under this role; the
    // status dock and the alarm indicator read it there.
    static constexpr int AlarmRole = Qt::UserRole + 1;
    static constexpr int SnapshotColumn = 6;
    static constexpr int RecordColumn = 7;

    // Counts alarms made; an invalid one takes its number back, and
    // emptying the list starts again at 0.
    static qint64 mAlarmCount;

    Model_Alarm(TQGroupDevice* groupDevice, char* record, ALARM_TYPE type, QObject* parent = nullptr);
    ~Model_Alarm() override;

    void setAlarmInfo(TQGroupDevice* groupDevice, char* record, ALARM_TYPE type);
    // The first channel of the group device with that number; null if none.
    static TQGroupChannel* channel(TQGroupDevice* groupDevice, int number);
    // The kind as the e-map's tool tips name it.
    QString changeAlarmTypeToString() const;
    // The literal of a disk condition byte.
    static QString diskCondition(int condition);

    qint64 serial = 0;
    QString groupName;
    QString deviceName;
    QString channelName;
    QDateTime time;
    ALARM_TYPE type = ALARM_MOTION;
    QString description;
    bool valid = true;
    int state = 0; // 1 started, 0 ended
    QString snapshotPath;
    QString recordPath;
    // The alarm has a row in the alarm list's table; the list's own mark,
    // looked at for every alarm of a flood.
    bool hasRow = false;
};
