// The numbers that classify a log row. They are stored in the LogType and
// Content columns and so must never change.
#pragma once

#include <QtGlobal>

// Which of the three logs: also the index of the log in the log page's list.
enum LogMainType : int { LogMainAlarm = 0, LogMainOperation = 1, LogMainSystem = 2 };

enum SystemSubType : quint8 {
    SystemUserLogin = 1,
    SystemUserLogoff = 2,
    SystemLock = 3,
    SystemUnlock = 4,
    SystemAll = 5, // filter only: every system sub type
};

enum OperationSubType : quint8 {
    OperationDevice = 1,
    OperationGroup = 2,
    OperationNetworkPreview = 3,
    OperationUnused4 = 4,
    OperationTwoWayAudio = 5, // two-way audio and device time synchronisation
    OperationUnused6 = 6,
    OperationGroupChannel = 7,
    OperationCameraParameter = 8,
    OperationRemotePlayback = 9,
    OperationLocalPlayback = 10,
    OperationUnused11 = 11,
    OperationGroupDevice = 12,
    OperationDeviceParameter = 13,
    OperationLogSearch = 14,
    OperationLogBackup = 15,
    OperationUserAccount = 16,
    OperationUnused17 = 17,
    OperationAll = 18, // filter only
};

enum OperationManner : quint8 {
    MannerAdd = 0,
    MannerUnused1 = 1, // has content texts, written by no log call
    MannerModify = 2,
    MannerStart = 3,
    MannerStop = 4,
    MannerOther = 5, // a single action: a parameter set, a search, a backup
};

enum AlarmSubType : quint8 {
    AlarmHddFull = 2,
    AlarmVideoLoss = 3,
    AlarmMotionDetection = 4,
    AlarmHddUnformatted = 5,
    AlarmHddReadWriteFailure = 6,
    AlarmTampering = 7,
    AlarmVideoStandardMismatch = 8,
    AlarmIllegalLogin = 9,
    AlarmVideoException = 10,
    AlarmRecordingException = 11,
    AlarmInput = 12,
    AlarmAll = 13, // filter only
};

// Added to the sub type in the Content of an alarm row that records the end
// of an alarm (video back, motion or an alarm input over): LogType and the
// filters stay those of the alarm, the text is the end's own.
constexpr quint32 AlarmEndedContent = 0x100;

// An id that a log call or a filter does not give: stored as NULL, and no
// condition in a query.
constexpr qint64 TQLogNoId = -1;
