// The log front end: one call per kind of event, each of which stamps a new
// record with the logged-in user, the ids of the place concerned and the
// current time and hands it to the log writer; the queries of
// the log pages; and the removal of rows past the retention.
//
// The logs sit below the group and device objects, so a call about a group,
// group device or group channel takes the ids its row stores (the group's,
// then the group device's, then the channel's), which the caller reads from
// its objects. All calls run on the GUI thread.
#pragma once

#include "TQLogQuery.h"
#include "TQLogRows.h"
#include "TQLogStruct.h"
#include "TQLogTypes.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QStringList>

class TQLog : public QObject
{
    Q_OBJECT
public:
    // The process-wide object; its signal shows each record on its way.
    static TQLog* instance();

    // System log.
    static void UserLogin();
    static void UserLogoff();
    static void Lock();
    static void Unlock();

    // Operation log.
    // The device's name is kept with the row (the device-list rows carry no
    // place of a group) and shown with the row's text.
    static void AddDeviceOperation(const QString& deviceName);
    static void ModifyDeviceOperation(const QString& deviceName);
    static void AddGroupOperation(qint64 groupId);
    static void ModifyGroupOperation(qint64 groupId);
    static void StartNetworkPreviewOperation(qint64 groupId, qint64 groupDeviceId, qint64 groupChannelId);
    static void StopNetworkPreviewOperation(qint64 groupId, qint64 groupDeviceId, qint64 groupChannelId);
    static void StartTwoWayAudioOperation(qint64 groupId, qint64 groupDeviceId);
    static void StopTwoWayAudioOperation(qint64 groupId, qint64 groupDeviceId);
    static void SynchronizationOperation(qint64 groupId, qint64 groupDeviceId);
    static void AddGroupChannelOperation(qint64 groupId, qint64 groupDeviceId, qint64 groupChannelId);
    static void ModifyGroupChannelOperation(qint64 groupId, qint64 groupDeviceId, qint64 groupChannelId);
    static void SetCameraParameter(qint64 groupId, qint64 groupDeviceId, qint64 groupChannelId);
    static void StartRemotePlaybackOperation(qint64 groupId, qint64 groupDeviceId, qint64 groupChannelId);
    static void StopRemotePlaybackOperation(qint64 groupId, qint64 groupDeviceId, qint64 groupChannelId);
    static void StartLocalPlaybackOperation(qint64 groupId, qint64 groupDeviceId, qint64 groupChannelId);
    static void StopLocalPlaybackOperation(qint64 groupId, qint64 groupDeviceId, qint64 groupChannelId);
    static void AddGroupDeviceOperation(qint64 groupId, qint64 groupDeviceId);
    static void ModifyGroupDeviceOperation(qint64 groupId, qint64 groupDeviceId);
    static void SetDeviceParameter(qint64 groupId, qint64 groupDeviceId);
    // Urgent: the writer stores every pending row, this one included, and
    // then emits wrLogComplete(), on which the log page runs its search.
    static void LogSearchOperation();
    static void LogBackupOperation();
    static void AddUserAccountOperation();
    static void ModifyUserAccountOperation();

    // Alarm log.
    static void HDDFullAlarm(qint64 groupId, qint64 groupDeviceId);
    // ended: the device reports the end of the alarm (video restored,
    // motion or an alarm input over).
    static void VideoLossDetectionAlarm(qint64 groupId, qint64 groupDeviceId, qint64 groupChannelId,
                                        bool ended = false);
    static void MotionDetectionAlarm(qint64 groupId, qint64 groupDeviceId, qint64 groupChannelId,
                                     bool ended = false);
    static void HDDUnformattedAlarm(qint64 groupId, qint64 groupDeviceId);
    static void AlarmForRWHDDFailureAlarm(qint64 groupId, qint64 groupDeviceId);
    static void TamperingAlarm(qint64 groupId, qint64 groupDeviceId, qint64 groupChannelId);
    static void VideoStandardMismatchAlarm(qint64 groupId, qint64 groupDeviceId);
    static void IllegalLoginAlarm(qint64 groupId, qint64 groupDeviceId);
    static void VideoExceptionAlarm(qint64 groupId, qint64 groupDeviceId, qint64 groupChannelId);
    static void RecordingExceptionAlarm(qint64 groupId, qint64 groupDeviceId, qint64 groupChannelId);
    static void IOExceptionAlarm(qint64 groupId, qint64 groupDeviceId, qint64 groupChannelId, bool ended = false);

    // The rows of one log (mainType, LogMainType) matching the filter,
    // newest first. Ids of TQLogNoId are not part of the filter; a user of
    // TQLogNoId means the logged-in user's scope (every user for a super
    // user, else the user and the users it created). subTypeIndex is a
    // position in getLogSubTypeList(mainType); start and end bound
    // HappenTime, both inclusive. Empty for another main type or an index
    // outside the list. With a cursor, only its next page (see TQLogCursor).
    static TQLogRows getLogs(qint64 userId, qint64 groupId, qint64 groupDeviceId, qint64 groupChannelId,
                             int subTypeIndex, const QDateTime& start, const QDateTime& end, int mainType,
                             TQLogCursor* page = nullptr);
    // The sub type texts of a log's filter list, "all" first; empty for
    // another main type.
    static QStringList getLogSubTypeList(int mainType);
    // The place filters (LogTypeInfo::FilterLevel bits) of a filter entry; 0
    // for another main type or an index outside the list.
    static int getSubTypeLevel(int mainType, int subTypeIndex);
    static QStringList getLogMainTypeList();

    // Days of log kept for a "gen/logkeepingtime" value: 30 for 2, 15 for
    // 1, 7 for any other.
    static int getDaysFromIndex(int index);
    // The first instant kept after a clean-up at now: rows at or before the
    // returned midnight go (6, 14 or 29 days before today).
    static QDateTime retentionCutoff(int keepingIndex, const QDateTime& now);
    // The wait from now until the next local midnight, in whole seconds
    // rounded up (at least one), in ms.
    static int msecsToNextMidnight(const QDateTime& now);

    // Deletes the rows past the retention of "gen/logkeepingtime" and
    // starts the service locator's log timer for the next midnight. Run by
    // the start-up before the log-in and then by the timer.
    static void delLogsAndSetLogTimer();
    // Deletes, from the alarm, operation and system logs in that order,
    // every row at or before the cut-off.
    static void deleteLogsByTime(const QDateTime& cutoff);

signals:
    // Each stamped record, on the GUI thread, just before the writer takes
    // it over: look, do not keep.
    void writeLog(TQLogStruct* ls);

private:
    TQLog();

    static void addSystemLog_internal(SystemSubType subType);
    static void addOperationLog_internal(OperationSubType subType, OperationManner manner,
                                         TQLogStruct::LogLevel level, qint64 groupId = TQLogNoId,
                                         qint64 groupDeviceId = TQLogNoId,
                                         qint64 groupChannelId = TQLogNoId, bool urgent = false,
                                         const QString& comment = QString());
    static void addAlarmLog_internal(AlarmSubType subType, TQLogStruct::LogLevel level, qint64 groupId,
                                     qint64 groupDeviceId, qint64 groupChannelId = TQLogNoId, bool ended = false);
    // Hands a stamped record to the writer, which owns it from here on.
    static void post(TQLogStruct* record);
    // The current time as a row stores it.
    static QString nowText();
};
