// What the live view uses of the SDK adapter, as an interface: the real one
// calls the QTQAdapter functions; tests hand in a fake that records the
// calls and hands out records of its own.
#pragma once

#include <QTQAdapterRecords.h>

#include <cstdint>

class LiveAdapter
{
public:
    virtual ~LiveAdapter() = default;

    virtual _TQ_PREVIEW_* startPreview(void* handle, const QTQNetPreviewParam* preview,
                                       const PlayPreviewParam* play) = 0;
    virtual void stopPreview(void* handle, _TQ_PREVIEW_* record) = 0;

    // Microseconds since 1970 of the picture shown; 0 while none is known.
    virtual uint64_t curPlayedTime(void* handle, unsigned long play) = 0;
    // Saves the instance's current picture (kind 1): 0 on success.
    virtual int capture(void* handle, const QTQNetDevCaptureParam* param, unsigned long play) = 0;
    virtual int startLocalRecord(void* handle, unsigned long play, const TQLocalRecordParamEx* param) = 0;
    virtual int stopLocalRecord(void* handle, unsigned long play, uint64_t& first, uint64_t& last) = 0;
    virtual int switchRecordFile(void* handle, unsigned long play, const TQLocalRecordParam* param) = 0;

    virtual int openSound(void* handle, unsigned long play) = 0;
    virtual int closeSound(void* handle, unsigned long play) = 0;
    virtual int setOsd(void* handle, unsigned long play, int slot, __osd_info_t* item) = 0;
    virtual int removeOsd(void* handle, unsigned long play, int slot) = 0;
    virtual int displayScale(void* handle, unsigned long play, int mode) = 0;

    // Blocking parameter query and setting on the device's connection.
    virtual int queryParam(void* handle, const TQNetQueryParamParam* param) = 0;
    virtual int setParam(void* handle, const TQNetSetParamParam* param) = 0;
    // Reads one whole parameter record into the caller's buffer.
    virtual int queryParamEx(void* handle, const TQNetQueryParamParamEx* param) = 0;
    // A notice to the device; no answer is awaited without a receiver.
    virtual int remoteTest(void* handle, const QTQNetRemoteTestParam* param) = 0;

    // Resets the play SDK's count of decoding-resource shortages and lets
    // it report the next one (it reports only once otherwise).
    virtual void clearDecodeShortage() = 0;

    // The adapter of the SDKs.
    static LiveAdapter* real();
    // What the live view uses: real() unless a test set another.
    static LiveAdapter* current();
    // Null goes back to real(). The adapter must outlive the tiles.
    static void setCurrent(LiveAdapter* adapter);
};
