/*
 * Passes each playback call to one QTQAdapter function and hands back what it returns, filling in
 * the arguments that callers here never vary. It keeps no state: callers hold the pointers from
 * startPlayback(), createGroup() and startDownload() and give them to the matching stop calls. A
 * group is created, started, stopped and destroyed in that order. Several calls take the play
 * handle as a number, which PlaybackGroup reads from the group's play field.
 */
#include "PlaybackAdapter.h"

#include <QTQAdapter.h>

int PlaybackAdapter::queryRecord(void* handle, const QTQNetQueryRecordParam* param)
{
    return QTQAdapterQueryRecord(handle, param, 0);
}

// The returned pointer is what stopPlayback(), reposition() and playControl() take as record.
_TQ_PREVIEW_* PlaybackAdapter::startPlayback(void* handle, QTQNetRecordPlayParam* param, const PlayPreviewParam* play)
{
    return QTQAdapterStartNetRecordPlay(handle, param, play);
}

void PlaybackAdapter::stopPlayback(void* handle, _TQ_PREVIEW_* record) { QTQAdapterStopNetRecordPlay(handle, record, 0); }

void PlaybackAdapter::reposition(void* handle, _TQ_PREVIEW_* record, const ReposRecordDataReq* req)
{
    QTQAdapterReposRecordData(handle, record, req);
}

void PlaybackAdapter::playControl(void* handle, _TQ_PREVIEW_* record, int command)
{
    QTQAdapterReqRecordPlayCtrol(handle, record, command);
}

// The caller's value goes last, after two fixed arguments; PlaybackGroup::setMode() passes 0 for
// it.
int PlaybackAdapter::setPlayMode(void* handle, unsigned long play, int mode, int value)
{
    return QTQAdapterSetPlayMode(handle, play, mode, 1, 0, value);
}

uint64_t PlaybackAdapter::curPlayedTime(void* handle, unsigned long play)
{
    return QTQAdapterGetCurPlayedTime(handle, play, 0, 0);
}

_TQ_PREVIEW_* PlaybackAdapter::createGroup(int kind, void* handle, QTQUserParam* param)
{
    return QTQAdapterCreateSysRecordPlay(kind, handle, param, 0);
}

// Also starts a group again after PlaybackGroup::moveTo() stopped it, without creating it anew.
int PlaybackAdapter::startGroup(void* handle, _TQ_PREVIEW_* record) { return QTQAdapterStartSysRecordPlay(handle, record, 0); }

void PlaybackAdapter::stopGroup(void* handle, _TQ_PREVIEW_* record) { QTQAdapterStopSysRecordPlay(handle, record, 0); }

int PlaybackAdapter::destroyGroup(void* handle, _TQ_PREVIEW_* record)
{
    return QTQAdapterDestroySysRecordPlay(handle, record, 0);
}

// PlaybackCapture::snapshot() takes any result other than 0 as failure.
int PlaybackAdapter::capture(void* handle, const QTQNetDevCaptureParam* param, unsigned long play)
{
    return QTQAdapterCapture(handle, param, 1, play);
}

int PlaybackAdapter::startClip(void* handle, unsigned long play, const TQLocalRecordParamEx* param)
{
    return QTQAdapterStartlocalrecordEx(handle, play, param);
}

// PlaybackCapture::clip() counts the clip as still being written when this returns anything but 0.
int PlaybackAdapter::stopClip(void* handle, unsigned long play, uint64_t& first, uint64_t& last)
{
    return QTQAdapterStoplocalrecord(handle, play, first, last, 1, 0);
}

int PlaybackAdapter::openSound(void* handle, unsigned long play) { return QTQAdapterPlayOpenSound(handle, play, 1, 0); }

int PlaybackAdapter::closeSound(void* handle, unsigned long play) { return QTQAdapterPlayCloseSound(handle, play, 1, 0); }

int PlaybackAdapter::setVolume(void* handle, unsigned long play, int volume)
{
    return QTQAdapterSetPlayVolume(handle, play, volume, 0, 0);
}

int PlaybackAdapter::registerDraw(void* handle, unsigned long play, QTQDrawCallback callback, void* user, QWidget* widget)
{
    return QTQAdapterPlayRegisterDrawFun(handle, play, callback, user, widget);
}

int PlaybackAdapter::setViewArea(void* handle, unsigned long play, tagMYRECT& rect, int width, int height)
{
    return QTQAdapterSetViewArea(handle, play, rect, width, height, 0);
}

_TQ_DOWNLOAD_* PlaybackAdapter::startDownload(void* handle, const QTQNetDownloadRecordParam* param)
{
    return QTQAdapterStartDownloadRecord(handle, param);
}

// Takes the pointer startDownload() returned, not a play handle.
void PlaybackAdapter::stopDownload(void* handle, _TQ_DOWNLOAD_* record) { QTQAdapterStopDownloadRecord(handle, record); }
