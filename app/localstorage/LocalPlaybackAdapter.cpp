/*
 * Turns each playback call of the class into one or two QTQAdapter calls and fills in the literal
 * arguments that callers do not choose. Nothing is kept between calls: the handle and the play
 * number come from the caller, who must pair each start or create with its stop or destroy.
 * readTimeRange is the exception, as it opens, queries and closes a play of its own.
 */
#include "LocalPlaybackAdapter.h"
#include "FileSearch.h"

#include <QTQAdapter.h>

bool LocalPlaybackAdapter::readTimeRange(const QString& path, uint64_t& first, uint64_t& last)
{
    // Cleared before anything can fail, so a path that does not fit or a file that does not open
    // leaves both times at 0.
    first = last = 0;
    // No view and no group: the file is only opened.
    PlayPreviewParam play{};
    play.flags = QTQPlayStartAtOnce | QTQPlayJoinSync;
    QTQLocalRecordPlayParam param{};
    // A path longer than the field ends the call here; a cut one could open a different file.
    if (!FileSearch::QMemcpy(param.path, path, sizeof param.path))
        return false;
    void* handle = QTQAdapterStartLocalPlayHandle(0, &play, &param);
    if (!handle)
        return false;
    // The play number is taken from param after the start call has had the record by pointer, so
    // the query cannot move above it.
    QTQAdapterGetPlayTimeRange(handle, param.play, first, last);
    // Stopped before the result is judged, so the handle is released for files without times as
    // well.
    QTQAdapterStopLocalPlayHandle(handle);
    // One missing time is enough for false. The outputs may then still hold the other time, so
    // callers go by the result.
    return first != 0 && last != 0;
}

void* LocalPlaybackAdapter::startFileList(PlayPreviewParam* play, QTQLocalRecordPlayFileListParam* param)
{
    return QTQAdapterStartLocalFileListPlay(0, play, param);
}

void LocalPlaybackAdapter::stop(void* handle)
{
    if (handle)
        QTQAdapterStopLocalPlayHandle(handle);
}

int LocalPlaybackAdapter::setPlayMode(void* handle, unsigned long play, int mode, int value)
{
    return QTQAdapterSetPlayMode(handle, play, mode, 1, 0, value);
}

int LocalPlaybackAdapter::setPlayTimePos(void* handle, unsigned long play, uint64_t time)
{
    return QTQAdapterSetPlayTimePosEx(handle, play, time);
}

uint64_t LocalPlaybackAdapter::curPlayedTime(void* handle, unsigned long play)
{
    return QTQAdapterGetCurPlayedTime(handle, play, 0, 0);
}

int LocalPlaybackAdapter::capture(void* handle, const QTQNetDevCaptureParam* param, unsigned long play)
{
    return QTQAdapterCapture(handle, param, 1, play);
}

int LocalPlaybackAdapter::startClip(void* handle, unsigned long play, const TQLocalRecordParamEx* param)
{
    return QTQAdapterStartlocalrecordEx(handle, play, param);
}

int LocalPlaybackAdapter::stopClip(void* handle, unsigned long play)
{
    uint64_t first = 0;
    uint64_t last = 0;
    // The call demands two time outputs; they are dropped here and the caller gets just the result
    // code.
    return QTQAdapterStoplocalrecord(handle, play, first, last, 1, 0);
}

int LocalPlaybackAdapter::openSound(void* handle, unsigned long play)
{
    return QTQAdapterPlayOpenSound(handle, play, 1, 0);
}

int LocalPlaybackAdapter::closeSound(void* handle, unsigned long play)
{
    return QTQAdapterPlayCloseSound(handle, play, 1, 0);
}

int LocalPlaybackAdapter::setVolume(void* handle, unsigned long play, int volume)
{
    return QTQAdapterSetPlayVolume(handle, play, volume, 0, 0);
}

int LocalPlaybackAdapter::registerDraw(void* handle, unsigned long play, QTQDrawCallback callback, void* user,
                                       void* view)
{
    return QTQAdapterPlayRegisterDrawFun(handle, play, callback, user, view);
}

int LocalPlaybackAdapter::setViewArea(void* handle, unsigned long play, tagMYRECT& rect, int width, int height)
{
    return QTQAdapterSetViewArea(handle, play, rect, width, height, 0);
}

_TQ_PREVIEW_* LocalPlaybackAdapter::createGroup(void*& handle, QTQUserParam* param)
{
    return QTQAdapterCreateSysRecordPlay(0, handle, param, 1);
}

int LocalPlaybackAdapter::startGroup(void* handle, _TQ_PREVIEW_* group)
{
    return QTQAdapterStartSysRecordPlay(handle, group, 1);
}

void LocalPlaybackAdapter::stopGroup(void* handle, _TQ_PREVIEW_* group)
{
    QTQAdapterStopSysRecordPlay(handle, group, 1);
}

void LocalPlaybackAdapter::destroyGroup(void*& handle, _TQ_PREVIEW_* group)
{
    QTQAdapterDestroySysRecordPlay(handle, group, 1);
}
