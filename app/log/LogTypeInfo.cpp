/*
 * Builds, once, the three filter lists that TQLog reads for its queries and list texts. Callers of
 * TQLog pass an entry's place in its list as the sub type index, so adding, removing or moving an
 * entry changes what an index selects. The constructor loads the texts, so the language must be
 * loaded before the first getInstance call.
 */
#include "LogTypeInfo.h"

#include <CXmlLanguage.h>

LogTypeInfo* LogTypeInfo::getInstance()
{
    static LogTypeInfo* info = new LogTypeInfo;
    return info;
}

LogTypeInfo::LogTypeInfo()
{
    // The levels add up, each including the wider places: g is 1, gd is 1 + 2 = 3 and gc is 1 + 2
    // + 4 = 7.
    const quint8 g = FilterGroup;
    const quint8 gd = FilterGroup | FilterGroupDevice;
    const quint8 gc = FilterGroup | FilterGroupDevice | FilterGroupChannel;

    alarmList = {
        {AlarmAll, LoadStringFromID(1634), g},
        {AlarmHddFull, LoadStringFromID(1635), gd},
        {AlarmVideoLoss, LoadStringFromID(1636), gc},
        {AlarmMotionDetection, LoadStringFromID(1637), gc},
        {AlarmHddUnformatted, LoadStringFromID(1638), gd},
        {AlarmHddReadWriteFailure, LoadStringFromID(1639), gd},
        {AlarmTampering, LoadStringFromID(1640), gc},
        {AlarmVideoStandardMismatch, LoadStringFromID(1641), gd},
        {AlarmIllegalLogin, LoadStringFromID(1642), gc},
        {AlarmVideoException, LoadStringFromID(1643), gc},
        {AlarmRecordingException, LoadStringFromID(1644), gc},
        {AlarmInput, LoadStringFromID(1645), gc},
    };
    // TQLog::getLogs takes the sub type from the entry at the index, so places and enum values
    // need not agree. A level of 0 leaves all place boxes off.
    operationList = {
        {OperationAll, LoadStringFromID(1634), g},
        {OperationDevice, LoadStringFromID(1646), gd},
        {OperationGroup, LoadStringFromID(1647), g},
        {OperationNetworkPreview, LoadStringFromID(1648), gc},
        {OperationUnused4, LoadStringFromID(1649), gc},
        {OperationTwoWayAudio, LoadStringFromID(1650), gd},
        {OperationUnused6, LoadStringFromID(1651), gd},
        {OperationGroupChannel, LoadStringFromID(1652), gc},
        {OperationCameraParameter, LoadStringFromID(1653), gc},
        {OperationRemotePlayback, LoadStringFromID(1654), gc},
        {OperationLocalPlayback, LoadStringFromID(1655), gc},
        {OperationGroupDevice, LoadStringFromID(1656), gd},
        {OperationDeviceParameter, LoadStringFromID(1657), gd},
        {OperationLogSearch, LoadStringFromID(1658), 0},
        {OperationLogBackup, LoadStringFromID(1659), 0},
        {OperationUserAccount, LoadStringFromID(1660), 0},
        {OperationUnused17, LoadStringFromID(1661), 0},
    };
    systemList = {
        {SystemAll, LoadStringFromID(1634), 0},
        {SystemUserLogin, LoadStringFromID(1662), 0},
        {SystemUserLogoff, LoadStringFromID(1663), 0},
        {SystemLock, LoadStringFromID(1664), 0},
        {SystemUnlock, LoadStringFromID(1665), 0},
    };
}
