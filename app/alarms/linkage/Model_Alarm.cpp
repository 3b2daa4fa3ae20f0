/*
 * Turns a raw alarm record into a filled alarm: names, time, state and display text. The
 * constructor hands everything to setAlarmInfo(), which treats disk alarms apart and looks up the
 * channel for the other kinds, writing those to the log as well. Serials come from a counter
 * shared by all alarms, and an alarm whose channel isn't found gives its number back. Such an
 * object still exists, so its creator has to check valid.
 */
#include "Model_Alarm.h"

#include <CXmlLanguage.h>
#include <TQClock.h>
#include <TQGroup.h>
#include <TQGroupChannel.h>
#include <TQGroupDevice.h>
#include <TQLog.h>
#include <TQSeam.h>


#include <cstring>

qint64 Model_Alarm::mAlarmCount = 0;

Model_Alarm::Model_Alarm(TQGroupDevice* groupDevice, char* record, ALARM_TYPE type, QObject* parent)
    : QObject(parent)
{
    setAlarmInfo(groupDevice, record, type);
}

Model_Alarm::~Model_Alarm() = default;

QString Model_Alarm::diskCondition(int condition)
{
    switch (condition) {
    case 0: return QStringLiteral("HDD ERROR");
    case 1: return QStringLiteral("OK");
    case 2: return QStringLiteral("HDD UNFORMAT");
    case 3: return QStringLiteral("ERROR");
    case 4: return QStringLiteral("FULL");
    case 5: return QStringLiteral("BAD");
    default: return QStringLiteral("Error!");
    }
}

void Model_Alarm::setAlarmInfo(TQGroupDevice* groupDevice, char* record, ALARM_TYPE alarmType)
{
    serial = ++mAlarmCount;
    valid = true;
    if (groupDevice) {
        if (TQGroup* group = groupDevice->getGroup())
            groupName.append(group->Name);
        deviceName.append(groupDevice->Name);
    }
    type = alarmType;
    if (type == ALARM_DISK) {
        time = TQSeam<TQClock>::one().now();
        channelName = QStringLiteral("Channel1");
        state = 1;
        // Only the first byte is read; a null record counts as code 0.
        description = diskCondition(record ? static_cast<unsigned char>(record[0]) : 0);
    } else {
        // These hold when there is no record: channel -1, and not started.
        qint32 number = -1;
        qint32 started = 0;
        if (record) {
            // The record begins with two 32-bit integers in the machine's byte order, so it must
            // hold at least 8 bytes. Copying avoids any demand on its alignment.
            std::memcpy(&number, record, sizeof number);
            std::memcpy(&started, record + sizeof number, sizeof started);
        }
        TQGroupChannel* ch = channel(groupDevice, number);
        if (!ch) {
            valid = false;
            // With the counter at 7 this alarm took 8; stepping back lets the next alarm have 8.
            // The names are already filled in, but time and description are not.
            --mAlarmCount;
            return;
        }
        time = TQSeam<TQClock>::one().now();
        channelName = ch->Name;
        // Anything other than 1 counts as the end of the alarm.
        state = started == 1 ? 1 : 0;
        // Indexed by kind, then by state with the start second, so a kind that gets here must have
        // a value from 0 to 2.
        static const int texts[3][2] = {{325, 324}, {327, 326}, {329, 328}};
        description = LoadStringFromID(texts[type][state]);
        // The device is not null here, since channel() finds nothing without one; -1 stands for no
        // group.
        const qint64 groupId = groupDevice->getGroup() ? groupDevice->getGroup()->ID : -1;
        // The log names each event as the list does: the end of an alarm
        // is logged as its end, not as the alarm again.
        const bool ended = state == 0;
        switch (type) {
        case ALARM_MOTION: TQLog::MotionDetectionAlarm(groupId, groupDevice->ID, ch->ID, ended); break;
        case ALARM_INPUT: TQLog::IOExceptionAlarm(groupId, groupDevice->ID, ch->ID, ended); break;
        case ALARM_VIDEOLOSS: TQLog::VideoLossDetectionAlarm(groupId, groupDevice->ID, ch->ID, ended); break;
        default: break;
        }
    }
    snapshotPath = QStringLiteral("");
    recordPath = QStringLiteral("");
}

TQGroupChannel* Model_Alarm::channel(TQGroupDevice* groupDevice, int number)
{
    if (!groupDevice)
        return nullptr;
    for (TQGroupChannel* ch : *groupDevice->getChannels())
        if (ch && ch->NO == number)
            return ch;
    return nullptr;
}

QString Model_Alarm::changeAlarmTypeToString() const
{
    switch (type) {
    case ALARM_MOTION: return LoadStringFromID(330);
    case ALARM_INPUT: return LoadStringFromID(331);
    case ALARM_VIDEOLOSS: return LoadStringFromID(328);
    case ALARM_DISK: return QStringLiteral("HDD Error");
    default: return LoadStringFromID(332);
    }
}
