// What local playback uses of the SDK adapter: the time range of a record
// file, a day's files played as one list, and the play controls. A seam with
// one part (TQSeam<LocalPlaybackAdapter>::one()) whose own bodies call the
// QTQAdapter functions; tests add a fake that records the calls.
#pragma once

#include <QTQAdapterRecords.h>

#include <QString>

#include <cstdint>

class LocalPlaybackAdapter
{
public:
    virtual ~LocalPlaybackAdapter() = default;

    // Opens the file without a view to read its first and last frame times
    // (microseconds since 1970) and closes it again; false when it cannot
    // be opened or holds no times.
    virtual bool readTimeRange(const QString& path, uint64_t& first, uint64_t& last);

    // Plays the files of param as one timeline; null when nothing plays.
    virtual void* startFileList(PlayPreviewParam* play, QTQLocalRecordPlayFileListParam* param);
    virtual void stop(void* handle);
    virtual int setPlayMode(void* handle, unsigned long play, int mode, int value);
    virtual int setPlayTimePos(void* handle, unsigned long play, uint64_t time);
    // Microseconds since 1970 of the picture shown; 0 while none is known.
    virtual uint64_t curPlayedTime(void* handle, unsigned long play);

    // The picture shown, written as PNG to the record's path.
    virtual int capture(void* handle, const QTQNetDevCaptureParam* param, unsigned long play);
    // A clip of the frames played, in the format of its path's suffix.
    virtual int startClip(void* handle, unsigned long play, const TQLocalRecordParamEx* param);
    virtual int stopClip(void* handle, unsigned long play);
    virtual int openSound(void* handle, unsigned long play);
    virtual int closeSound(void* handle, unsigned long play);
    virtual int setVolume(void* handle, unsigned long play, int volume);
    // The digital zoom: a callback drawing over the picture in `view` (null
    // removes it), and the part of a `width` x `height` view to show
    // enlarged (both 0: the whole picture).
    virtual int registerDraw(void* handle, unsigned long play, QTQDrawCallback callback, void* user, void* view);
    virtual int setViewArea(void* handle, unsigned long play, tagMYRECT& rect, int width, int height);

    // A synchronised group of local plays on a handle of its own, written
    // to handle; null when it cannot be made.
    virtual _TQ_PREVIEW_* createGroup(void*& handle, QTQUserParam* param);
    virtual int startGroup(void* handle, _TQ_PREVIEW_* group);
    virtual void stopGroup(void* handle, _TQ_PREVIEW_* group);
    virtual void destroyGroup(void*& handle, _TQ_PREVIEW_* group);
};
