// What scheduled recording uses of the SDK adapter: a live stream without a
// window and the record file of its play instance. A seam with one part
// (TQSeam<LocalRecordAdapter>::one()) whose own bodies call the QTQAdapter
// functions; tests and the benchmark add streams of their own.
#pragma once

#include <QTQAdapterRecords.h>

#include <cstdint>

class LocalRecordAdapter
{
public:
    virtual ~LocalRecordAdapter() = default;

    virtual _TQ_PREVIEW_* startPreview(void* handle, const QTQNetPreviewParam* preview,
                                       const PlayPreviewParam* play);
    virtual void stopPreview(void* handle, _TQ_PREVIEW_* record);
    // Microseconds since 1970 of the newest frame; 0 while none came.
    virtual uint64_t curPlayedTime(void* handle, unsigned long play);
    virtual int startLocalRecord(void* handle, unsigned long play, const TQLocalRecordParamEx* param);
    virtual int stopLocalRecord(void* handle, unsigned long play, uint64_t& first, uint64_t& last);
};
