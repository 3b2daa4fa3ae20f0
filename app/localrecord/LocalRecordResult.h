// The state of one channel as the recording worker reports it to the status
// table. The sender allocates the record and hands it over with the report.
#pragma once

#include <QMetaType>

// What recording a channel came to.
enum _Record_Result {
    RecordRecording = 0,
    RecordStopped = 2,
    RecordDeviceOffline = 3,
    RecordNotReady = 4,   // no connection or no frame time yet
    RecordAllPathsFull = 5,
    RecordNoFileName = 6, // no usable save path
};

struct _localRecordResult_s
{
    // The schedule's verdict: 0 the half hour is scheduled, -1 it is not
    // (in an update: the previous verdict stays), -2 no strategy.
    int code = -1;
    int status = RecordStopped;
};
using LocalRecordResults = _localRecordResult_s;

Q_DECLARE_METATYPE(LocalRecordResults*)
