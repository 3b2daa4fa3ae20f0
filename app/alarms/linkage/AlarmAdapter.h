// What the alarm linkage uses of the SDK adapter. A seam with one part
// (TQSeam<AlarmAdapter>::one()) whose own bodies call the QTQAdapter
// functions; tests add a fake that records the calls.
#pragma once

#include <QTQAdapterRecords.h>

#include <cstdint>

class AlarmAdapter
{
public:
    virtual ~AlarmAdapter() = default;

    // A live stream shown nowhere, fed to the alarm recording.
    virtual _TQ_PREVIEW_* startPreview(void* handle, const QTQNetPreviewParam* preview,
                                       const PlayPreviewParam* play);
    virtual void stopPreview(void* handle, _TQ_PREVIEW_* record);
    virtual int startLocalRecord(void* handle, unsigned long play, const TQLocalRecordParamEx* param);
    virtual int stopLocalRecord(void* handle, unsigned long play, uint64_t& first, uint64_t& last);
    // The device takes a snapshot into the record's path. Blocks for the
    // device's round trip: called on a worker thread, never the GUI's.
    virtual int deviceCapture(void* handle, const QTQNetDevCaptureParam* param);
};
