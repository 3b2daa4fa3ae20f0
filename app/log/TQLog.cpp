/*
 * Turns the program's log events into records for the log writer, and serves log queries and the
 * clean-up of old rows. The event calls pick the codes and the level; three add functions fill in
 * the current user, the time text and the ids, and pass the record to post. A query turns an index
 * into the lists of LogTypeInfo into a sub type for the table of the main type. Clean-up deletes
 * from the three tables and sets the timer for the next midnight.
 */
#include "TQLog.h"
#include "LogTypeInfo.h"
#include "TQAlarmLog.h"
#include "TQAlarmLogTable.h"
#include "TQLogCurrentUser.h"
#include "TQLogTable.h"
#include "TQLogTimer.h"
#include "TQLogWriter.h"
#include "TQOperationLog.h"
#include "TQOperationLogTable.h"
#include "TQSystemLog.h"
#include "TQSystemLogTable.h"

#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>
#include <TQClock.h>
#include <TQSeam.h>

#include <QMetaMethod>
#include <QTimer>

TQLog::TQLog() = default;

TQLog* TQLog::instance()
{
    static TQLog log;
    return &log;
}

void TQLog::post(TQLogStruct* record)
{
    TQLog* self = instance();
    // With no slot connected the emit is skipped. It comes before the hand-over to the writer, so
    // a directly connected slot gets the record first.
    if (self->isSignalConnected(QMetaMethod::fromSignal(&TQLog::writeLog)))
        emit self->writeLog(record);
    TQLogWriter::instance()->post(record);
}

QString TQLog::nowText()
{
    // Alarms come in bursts of thousands a second; the text changes once a
    // second. GUI thread only, as every log call.
    static qint64 shownDay = -1;
    static int shownSecond = -1;
    static QString shown;
    const QDateTime now = TQSeam<TQClock>::one().now();
    const qint64 day = now.date().toJulianDay();
    const int second = now.time().msecsSinceStartOfDay() / 1000;
    // The second of the day alone would match again at the same time on another day, hence the day
    // too. 00:01:05.100 and 00:01:05.900 both give 65 and share one text; comparing with != also
    // renews the text when the clock is set back.
    if (day != shownDay || second != shownSecond) {
        shown = TQLogTable::timeText(now);
        shownDay = day;
        shownSecond = second;
    }
    return shown;
}

// The user is read at the moment of the call, so a logoff must be logged while that user is still
// the current one.
void TQLog::addSystemLog_internal(SystemSubType subType)
{
    auto* r = new TQSystemLog(subType);
    r->userID = TQLogCurrentUser::get().id;
    r->happenTime = nowText();
    r->logType = subType;
    r->contentCode = subType;
    post(r);
}

// Level and ids must agree: a caller passes the ids down to the place its level names, for a group
// device g and gd.
void TQLog::addOperationLog_internal(OperationSubType subType, OperationManner manner,
                                     TQLogStruct::LogLevel level, qint64 groupId, qint64 groupDeviceId,
                                     qint64 groupChannelId, bool urgent, const QString& comment)
{
    auto* r = new TQOperationLog(subType, manner, level);
    r->comment = comment;
    r->userID = TQLogCurrentUser::get().id;
    r->groupID = groupId;
    r->groupDeviceID = groupDeviceId;
    r->groupChannelID = groupChannelId;
    r->happenTime = nowText();
    r->logType = subType;
    // Content holds the manner here, as logType already tells the sub type; system rows repeat the
    // sub type in both.
    r->contentCode = manner;
    r->urgent = urgent;
    post(r);
}

void TQLog::addAlarmLog_internal(AlarmSubType subType, TQLogStruct::LogLevel level, qint64 groupId,
                                 qint64 groupDeviceId, qint64 groupChannelId, bool ended)
{
    auto* r = new TQAlarmLog(subType, level);
    r->userID = TQLogCurrentUser::get().id;
    r->groupID = groupId;
    r->groupDeviceID = groupDeviceId;
    r->groupChannelID = groupChannelId;
    r->happenTime = nowText();
    r->logType = subType;
    // The end of an alarm keeps its sub type in logType and is marked only in the content, by the
    // sum that TQAlarmLogTable::getAlarmString compares against to choose the end text.
    r->contentCode = subType + (ended ? AlarmEndedContent : 0);
    post(r);
}

// System log.

void TQLog::UserLogin() { addSystemLog_internal(SystemUserLogin); }
void TQLog::UserLogoff() { addSystemLog_internal(SystemUserLogoff); }
void TQLog::Lock() { addSystemLog_internal(SystemLock); }
void TQLog::Unlock() { addSystemLog_internal(SystemUnlock); }

// Operation log.

void TQLog::AddDeviceOperation(const QString& deviceName)
{
    // The call passes no place ids, so the name in the comment is what tells which device was
    // added.
    addOperationLog_internal(OperationDevice, MannerAdd, TQLogStruct::LevelUser, TQLogNoId, TQLogNoId, TQLogNoId,
                             false, deviceName);
}

void TQLog::ModifyDeviceOperation(const QString& deviceName)
{
    addOperationLog_internal(OperationDevice, MannerModify, TQLogStruct::LevelUser, TQLogNoId, TQLogNoId, TQLogNoId,
                             false, deviceName);
}

void TQLog::AddGroupOperation(qint64 g)
{
    addOperationLog_internal(OperationGroup, MannerAdd, TQLogStruct::LevelGroup, g);
}

void TQLog::ModifyGroupOperation(qint64 g)
{
    addOperationLog_internal(OperationGroup, MannerModify, TQLogStruct::LevelGroup, g);
}

void TQLog::StartNetworkPreviewOperation(qint64 g, qint64 gd, qint64 gc)
{
    addOperationLog_internal(OperationNetworkPreview, MannerStart, TQLogStruct::LevelGroupChannel, g, gd, gc);
}

void TQLog::StopNetworkPreviewOperation(qint64 g, qint64 gd, qint64 gc)
{
    addOperationLog_internal(OperationNetworkPreview, MannerStop, TQLogStruct::LevelGroupChannel, g, gd, gc);
}

void TQLog::StartTwoWayAudioOperation(qint64 g, qint64 gd)
{
    addOperationLog_internal(OperationTwoWayAudio, MannerStart, TQLogStruct::LevelGroupDevice, g, gd);
}

void TQLog::StopTwoWayAudioOperation(qint64 g, qint64 gd)
{
    addOperationLog_internal(OperationTwoWayAudio, MannerStop, TQLogStruct::LevelGroupDevice, g, gd);
}

void TQLog::SynchronizationOperation(qint64 g, qint64 gd)
{
    addOperationLog_internal(OperationTwoWayAudio, MannerOther, TQLogStruct::LevelGroupDevice, g, gd);
}

void TQLog::AddGroupChannelOperation(qint64 g, qint64 gd, qint64 gc)
{
    addOperationLog_internal(OperationGroupChannel, MannerAdd, TQLogStruct::LevelGroupChannel, g, gd, gc);
}

void TQLog::ModifyGroupChannelOperation(qint64 g, qint64 gd, qint64 gc)
{
    addOperationLog_internal(OperationGroupChannel, MannerModify, TQLogStruct::LevelGroupChannel, g, gd, gc);
}

void TQLog::SetCameraParameter(qint64 g, qint64 gd, qint64 gc)
{
    addOperationLog_internal(OperationCameraParameter, MannerOther, TQLogStruct::LevelGroupChannel, g, gd, gc);
}

void TQLog::StartRemotePlaybackOperation(qint64 g, qint64 gd, qint64 gc)
{
    addOperationLog_internal(OperationRemotePlayback, MannerStart, TQLogStruct::LevelGroupChannel, g, gd, gc);
}

void TQLog::StopRemotePlaybackOperation(qint64 g, qint64 gd, qint64 gc)
{
    addOperationLog_internal(OperationRemotePlayback, MannerStop, TQLogStruct::LevelGroupChannel, g, gd, gc);
}

void TQLog::StartLocalPlaybackOperation(qint64 g, qint64 gd, qint64 gc)
{
    addOperationLog_internal(OperationLocalPlayback, MannerStart, TQLogStruct::LevelGroupChannel, g, gd, gc);
}

void TQLog::StopLocalPlaybackOperation(qint64 g, qint64 gd, qint64 gc)
{
    addOperationLog_internal(OperationLocalPlayback, MannerStop, TQLogStruct::LevelGroupChannel, g, gd, gc);
}

void TQLog::AddGroupDeviceOperation(qint64 g, qint64 gd)
{
    addOperationLog_internal(OperationGroupDevice, MannerAdd, TQLogStruct::LevelGroupDevice, g, gd);
}

void TQLog::ModifyGroupDeviceOperation(qint64 g, qint64 gd)
{
    addOperationLog_internal(OperationGroupDevice, MannerModify, TQLogStruct::LevelGroupDevice, g, gd);
}

void TQLog::SetDeviceParameter(qint64 g, qint64 gd)
{
    addOperationLog_internal(OperationDeviceParameter, MannerOther, TQLogStruct::LevelGroupDevice, g, gd);
}

void TQLog::LogSearchOperation()
{
    // The ids are written out only to reach the urgent argument behind them; no other call here
    // passes true for it.
    addOperationLog_internal(OperationLogSearch, MannerOther, TQLogStruct::LevelUser, TQLogNoId, TQLogNoId,
                             TQLogNoId, true);
}

void TQLog::LogBackupOperation()
{
    addOperationLog_internal(OperationLogBackup, MannerOther, TQLogStruct::LevelUser);
}

void TQLog::AddUserAccountOperation()
{
    addOperationLog_internal(OperationUserAccount, MannerAdd, TQLogStruct::LevelUser);
}

void TQLog::ModifyUserAccountOperation()
{
    addOperationLog_internal(OperationUserAccount, MannerModify, TQLogStruct::LevelUser);
}

// Alarm log.

void TQLog::HDDFullAlarm(qint64 g, qint64 gd)
{
    addAlarmLog_internal(AlarmHddFull, TQLogStruct::LevelGroupDevice, g, gd);
}

// Video loss, motion detection and alarm input are the alarms whose calls take ended; start and
// end become two records of the same sub type.
void TQLog::VideoLossDetectionAlarm(qint64 g, qint64 gd, qint64 gc, bool ended)
{
    addAlarmLog_internal(AlarmVideoLoss, TQLogStruct::LevelGroupChannel, g, gd, gc, ended);
}

void TQLog::MotionDetectionAlarm(qint64 g, qint64 gd, qint64 gc, bool ended)
{
    addAlarmLog_internal(AlarmMotionDetection, TQLogStruct::LevelGroupChannel, g, gd, gc, ended);
}

void TQLog::HDDUnformattedAlarm(qint64 g, qint64 gd)
{
    addAlarmLog_internal(AlarmHddUnformatted, TQLogStruct::LevelGroupDevice, g, gd);
}

void TQLog::AlarmForRWHDDFailureAlarm(qint64 g, qint64 gd)
{
    addAlarmLog_internal(AlarmHddReadWriteFailure, TQLogStruct::LevelGroupDevice, g, gd);
}

void TQLog::TamperingAlarm(qint64 g, qint64 gd, qint64 gc)
{
    addAlarmLog_internal(AlarmTampering, TQLogStruct::LevelGroupChannel, g, gd, gc);
}

void TQLog::VideoStandardMismatchAlarm(qint64 g, qint64 gd)
{
    addAlarmLog_internal(AlarmVideoStandardMismatch, TQLogStruct::LevelGroupDevice, g, gd);
}

void TQLog::IllegalLoginAlarm(qint64 g, qint64 gd)
{
    addAlarmLog_internal(AlarmIllegalLogin, TQLogStruct::LevelGroupDevice, g, gd);
}

void TQLog::VideoExceptionAlarm(qint64 g, qint64 gd, qint64 gc)
{
    addAlarmLog_internal(AlarmVideoException, TQLogStruct::LevelGroupChannel, g, gd, gc);
}

void TQLog::RecordingExceptionAlarm(qint64 g, qint64 gd, qint64 gc)
{
    addAlarmLog_internal(AlarmRecordingException, TQLogStruct::LevelGroupChannel, g, gd, gc);
}

void TQLog::IOExceptionAlarm(qint64 g, qint64 gd, qint64 gc, bool ended)
{
    addAlarmLog_internal(AlarmInput, TQLogStruct::LevelGroupChannel, g, gd, gc, ended);
}

// Queries.

TQLogRows TQLog::getLogs(qint64 userId, qint64 groupId, qint64 groupDeviceId, qint64 groupChannelId,
                         int subTypeIndex, const QDateTime& start, const QDateTime& end, int mainType,
                         TQLogCursor* page)
{
    // subTypeIndex is a place in the list of mainType, not a sub type value: in the alarm log 0
    // selects AlarmAll and 2 AlarmVideoLoss. The range checks keep an index such as -1, or 12 with
    // the 12 alarm entries, from reading outside the list; it gives no rows, as does an unknown
    // main type.
    const LogTypeInfo* info = LogTypeInfo::getInstance();
    switch (mainType) {
    case LogMainSystem:
        if (subTypeIndex < 0 || subTypeIndex >= info->systemList.size())
            return {};
        return TQSystemLogTable().getSystemLogs(userId, info->systemList[subTypeIndex].subType, start, end, page);
    case LogMainOperation:
        if (subTypeIndex < 0 || subTypeIndex >= info->operationList.size())
            return {};
        return TQOperationLogTable().getOperationLogs(userId, groupId, groupDeviceId, groupChannelId,
                                                      info->operationList[subTypeIndex].subType, start, end,
                                                      page);
    case LogMainAlarm:
        if (subTypeIndex < 0 || subTypeIndex >= info->alarmList.size())
            return {};
        return TQAlarmLogTable().getAlarmLogs(userId, groupId, groupDeviceId, groupChannelId,
                                              info->alarmList[subTypeIndex].subType, start, end, page);
    default:
        return {};
    }
}

// The texts come in list order, so a text's place is the index that getLogs and getSubTypeLevel
// expect. An unknown main type gives an empty list.
QStringList TQLog::getLogSubTypeList(int mainType)
{
    const LogTypeInfo* info = LogTypeInfo::getInstance();
    QStringList texts;
    switch (mainType) {
    case LogMainAlarm:
        for (const auto& e : info->alarmList)
            texts << e.text;
        break;
    case LogMainOperation:
        for (const auto& e : info->operationList)
            texts << e.text;
        break;
    case LogMainSystem:
        for (const auto& e : info->systemList)
            texts << e.text;
        break;
    default:
        break;
    }
    return texts;
}

int TQLog::getSubTypeLevel(int mainType, int subTypeIndex)
{
    const LogTypeInfo* info = LogTypeInfo::getInstance();
    // Generic because the three lists have different entry types. An index outside the list gives
    // 0, the same as an entry without place filters; alarm index 1 gives 3, index 2 gives 7.
    auto levelAt = [subTypeIndex](const auto& list) {
        return subTypeIndex >= 0 && subTypeIndex < list.size() ? int(list[subTypeIndex].level) : 0;
    };
    switch (mainType) {
    case LogMainAlarm:
        return levelAt(info->alarmList);
    case LogMainOperation:
        return levelAt(info->operationList);
    case LogMainSystem:
        return levelAt(info->systemList);
    default:
        return 0;
    }
}

QStringList TQLog::getLogMainTypeList()
{
    return {QStringLiteral("Alarm Log"), QStringLiteral("Operation Log"), QStringLiteral("System Log")};
}

// Retention.

int TQLog::getDaysFromIndex(int index)
{
    // Any index but 1 and 2, a negative one included, gives the shortest time, 7 days.
    switch (index) {
    case 2:
        return 30;
    case 1:
        return 15;
    default:
        return 7;
    }
}

// With index 0 and now at 15:00 on the 10th, 1 - 7 = -6 days leads to 00:00 on the 4th, so the 4th
// to the 10th make up the seven days.
QDateTime TQLog::retentionCutoff(int keepingIndex, const QDateTime& now)
{
    // Today counts as one of the days kept.
    return now.date().addDays(1 - getDaysFromIndex(keepingIndex)).startOfDay();
}

int TQLog::msecsToNextMidnight(const QDateTime& now)
{
    // Rounded up, and never 0: a repeating timer of 0 ms would run the
    // clean-up without pause through the last second before midnight.
    const qint64 ms = now.msecsTo(now.date().addDays(1).startOfDay());
    // At 23:59:59.500 ms is 500 and (500 + 999) / 1000 is 1, so the timer runs 1000 ms and ends
    // half a second past midnight. Rounding down could end it while the old day still lasts.
    const qint64 secs = qMax<qint64>(1, (ms + 999) / 1000);
    return int(secs * 1000);
}

// The clock is read again after the deletion, so the time spent deleting is not added to the wait
// for midnight.
void TQLog::delLogsAndSetLogTimer()
{
    const int keeping = Model_ServiceLocator::getSettings()->logKeepingTime.value();
    deleteLogsByTime(retentionCutoff(keeping, TQSeam<TQClock>::one().now()));
    // Without a timer the deletion has still been done; only the next run is not set. The wait is
    // worked out anew at each run, as a day with a clock change is not 24 hours long.
    if (TQLogTimer* t = Model_ServiceLocator::getTimer())
        t->timer()->start(msecsToNextMidnight(TQSeam<TQClock>::one().now()));
}

// One cutoff serves the three tables, so the logs keep the same days.
void TQLog::deleteLogsByTime(const QDateTime& cutoff)
{
    TQAlarmLogTable().deleteAlarmLogsByTime(cutoff);
    TQOperationLogTable().deleteOperationLogsByTime(cutoff);
    TQSystemLogTable().deleteSystemLogsByTime(cutoff);
}
