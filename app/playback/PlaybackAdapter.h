// What remote playback uses of the SDK adapter: record searches, playbacks
// alone and in step, their controls, snapshots, clips and downloads. A seam
// with one part (TQSeam<PlaybackAdapter>::one()) whose own bodies call the
// QTQAdapter functions; tests add a fake that records the calls.
#pragma once

#include <QTQAdapterRecords.h>

#include <cstdint>

class QWidget;

class PlaybackAdapter
{
public:
    virtual ~PlaybackAdapter() = default;

    // Blocks until the device answered (its answers reach the receiver
    // before it returns).
    virtual int queryRecord(void* handle, const QTQNetQueryRecordParam* param);

    virtual _TQ_PREVIEW_* startPlayback(void* handle, QTQNetRecordPlayParam* param, const PlayPreviewParam* play);
    virtual void stopPlayback(void* handle, _TQ_PREVIEW_* record);
    virtual void reposition(void* handle, _TQ_PREVIEW_* record, const ReposRecordDataReq* req);
    // 0 all frames again, 1 or 2 key frames only.
    virtual void playControl(void* handle, _TQ_PREVIEW_* record, int command);
    virtual int setPlayMode(void* handle, unsigned long play, int mode, int value);
    // Microseconds since 1970 of the picture shown; 0 while none is known.
    virtual uint64_t curPlayedTime(void* handle, unsigned long play);

    // The synchronised instance on an existing connection.
    virtual _TQ_PREVIEW_* createGroup(int kind, void* handle, QTQUserParam* param);
    virtual int startGroup(void* handle, _TQ_PREVIEW_* record);
    virtual void stopGroup(void* handle, _TQ_PREVIEW_* record);
    virtual int destroyGroup(void* handle, _TQ_PREVIEW_* record);

    virtual int capture(void* handle, const QTQNetDevCaptureParam* param, unsigned long play);
    virtual int startClip(void* handle, unsigned long play, const TQLocalRecordParamEx* param);
    virtual int stopClip(void* handle, unsigned long play, uint64_t& first, uint64_t& last);
    virtual int openSound(void* handle, unsigned long play);
    virtual int closeSound(void* handle, unsigned long play);
    virtual int setVolume(void* handle, unsigned long play, int volume);
    virtual int registerDraw(void* handle, unsigned long play, QTQDrawCallback callback, void* user, QWidget* widget);
    virtual int setViewArea(void* handle, unsigned long play, tagMYRECT& rect, int width, int height);

    virtual _TQ_DOWNLOAD_* startDownload(void* handle, const QTQNetDownloadRecordParam* param);
    virtual void stopDownload(void* handle, _TQ_DOWNLOAD_* record);
};
