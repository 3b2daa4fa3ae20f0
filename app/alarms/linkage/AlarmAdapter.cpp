/*
 * Hands each call to the matching QTQAdapter function and returns its result unchanged; no state
 * is kept between calls.
 */
#include "AlarmAdapter.h"

#include <QTQAdapter.h>

_TQ_PREVIEW_* AlarmAdapter::startPreview(void* handle, const QTQNetPreviewParam* preview, const PlayPreviewParam* play)
{
    return QTQAdapterStartPreview(handle, preview, play);
}

void AlarmAdapter::stopPreview(void* handle, _TQ_PREVIEW_* record)
{
    QTQAdapterStopPreview(handle, record);
}

int AlarmAdapter::startLocalRecord(void* handle, unsigned long play, const TQLocalRecordParamEx* param)
{
    return QTQAdapterStartlocalrecordEx(handle, play, param);
}

int AlarmAdapter::stopLocalRecord(void* handle, unsigned long play, uint64_t& first, uint64_t& last)
{
    // first and last are the caller's own variables, passed through by reference. The two trailing
    // zeros are fixed here, out of the callers' reach.
    return QTQAdapterStoplocalrecord(handle, play, first, last, 0, 0);
}

int AlarmAdapter::deviceCapture(void* handle, const QTQNetDevCaptureParam* param)
{
    return QTQAdapterCapture(handle, param, 0, 0);
}
