/*
 * Hands each call for a live stream or its record file straight to the matching QTQAdapter
 * function. It keeps no state and checks nothing: null streams and result codes go back to the
 * caller as they come, and the extra trailing arguments are fixed at 0.
 */
#include "LocalRecordAdapter.h"

#include <QTQAdapter.h>

_TQ_PREVIEW_* LocalRecordAdapter::startPreview(void* handle, const QTQNetPreviewParam* preview,
                                               const PlayPreviewParam* play)
{
    return QTQAdapterStartPreview(handle, preview, play);
}

void LocalRecordAdapter::stopPreview(void* handle, _TQ_PREVIEW_* record) { QTQAdapterStopPreview(handle, record); }

uint64_t LocalRecordAdapter::curPlayedTime(void* handle, unsigned long play)
{
    return QTQAdapterGetCurPlayedTime(handle, play, 0, 0);
}

int LocalRecordAdapter::startLocalRecord(void* handle, unsigned long play, const TQLocalRecordParamEx* param)
{
    return QTQAdapterStartlocalrecordEx(handle, play, param);
}

int LocalRecordAdapter::stopLocalRecord(void* handle, unsigned long play, uint64_t& first, uint64_t& last)
{
    return QTQAdapterStoplocalrecord(handle, play, first, last, 0, 0);
}
