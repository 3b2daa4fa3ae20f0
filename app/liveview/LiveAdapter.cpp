/*
 * Passes the live view's calls on to the QTQAdapter functions, filling in the arguments the live
 * view does not vary and returning their results unchanged. The object holds no data of its own;
 * the one thing kept here is a thread pool shared by all instances. A stream's record comes from
 * startPreview, goes through leavePreview and ends in stopPreview, which is run as a job on that
 * pool. At shutdown waitForBlockingJobs drains the pool before the SDK is released.
 */
#include "LiveAdapter.h"

#include <QTQAdapter.h>

#include <QThreadPool>

namespace {

// The live view's own workers: a wall's stops must not queue behind other
// users of Qt's global pool. Its threads end by themselves when idle.
QThreadPool& blockingPool()
{
    // Made on first use and shared from then on. Its thread limit is Qt's default, the ideal
    // thread count: where that is 8, a ninth blocking job waits until one of the first eight ends.
    static QThreadPool pool;
    return pool;
}

} // namespace

_TQ_PREVIEW_* LiveAdapter::startPreview(void* handle, const QTQNetPreviewParam* preview, const PlayPreviewParam* play)
{
    // The record returned is the handle that leavePreview and stopPreview take later.
    return QTQAdapterStartPreview(handle, preview, play);
}

int LiveAdapter::askJoinKeyFrame(void* handle, const QTQNetPreviewParam* preview)
{
    return QTQAdapterAskJoinKeyFrame(handle, preview);
}

void LiveAdapter::stopPreview(void* handle, _TQ_PREVIEW_* record)
{
    QTQAdapterStopPreview(handle, record);
}

void LiveAdapter::leavePreview(void* handle, _TQ_PREVIEW_* record)
{
    QTQAdapterLeavePreview(handle, record);
}

void LiveAdapter::runBlocking(std::function<void()> job)
{
    // The job runs after this call has returned, so it must own or keep alive whatever it uses;
    // references to the caller's locals would dangle.
    blockingPool().start(std::move(job));
}

void LiveAdapter::waitForBlockingJobs()
{
    // Waits without a time limit, and covers the jobs of every instance because the pool is
    // shared. With no job started it returns at once.
    blockingPool().waitForDone();
}

uint64_t LiveAdapter::curPlayedTime(void* handle, unsigned long play)
{
    return QTQAdapterGetCurPlayedTime(handle, play, 0, 0);
}

int LiveAdapter::capture(void* handle, const QTQNetDevCaptureParam* param, unsigned long play)
{
    // The picture kind is fixed at 1 here and goes before the play instance, which comes last.
    return QTQAdapterCapture(handle, param, 1, play);
}

int LiveAdapter::startLocalRecord(void* handle, unsigned long play, const TQLocalRecordParamEx* param)
{
    return QTQAdapterStartlocalrecordEx(handle, play, param);
}

int LiveAdapter::stopLocalRecord(void* handle, unsigned long play, uint64_t& first, uint64_t& last)
{
    return QTQAdapterStoplocalrecord(handle, play, first, last, 0, 0);
}

int LiveAdapter::switchRecordFile(void* handle, unsigned long play, const TQLocalRecordParam* param)
{
    return QTQAdapterSwitchRecordFile(handle, play, param);
}

int LiveAdapter::openSound(void* handle, unsigned long play)
{
    return QTQAdapterPlayOpenSound(handle, play, 0, 0);
}

int LiveAdapter::closeSound(void* handle, unsigned long play)
{
    return QTQAdapterPlayCloseSound(handle, play, 0, 0);
}

int LiveAdapter::setOsd(void* handle, unsigned long play, int slot, __osd_info_t* item)
{
    return QTQAdapterSetOsdString(handle, play, slot, item);
}

int LiveAdapter::removeOsd(void* handle, unsigned long play, int slot)
{
    return QTQAdapterRemoveOsdstring(handle, play, slot);
}

int LiveAdapter::displayScale(void* handle, unsigned long play, int mode)
{
    return QTQAdapterVideoDisplayscale(handle, play, mode);
}

int LiveAdapter::registerDrawFun(void* handle, unsigned long play, QTQDrawCallback callback, void* user,
                                 QWidget* surface)
{
    return QTQAdapterPlayRegisterDrawFun(handle, play, callback, user, surface);
}

bool LiveAdapter::drawLines(void* context, const float* ends, const unsigned char* colours, int count)
{
    // count is the number of line ends, not of lines: one line has a count of 2, with 4 floats in
    // ends and 8 bytes in colours. On false LiveAnalysisOverlay paints the same arrays itself.
    return QTQAdapterPlayDrawLines(context, ends, colours, count);
}

int LiveAdapter::setViewArea(void* handle, unsigned long play, const tagMYRECT& area, int width, int height)
{
    // The adapter function gets a copy, so the caller's const rectangle stays as it was whatever
    // is done with the argument.
    tagMYRECT copy = area;
    return QTQAdapterSetViewArea(handle, play, copy, width, height, 0);
}

int LiveAdapter::queryParam(void* handle, const TQNetQueryParamParam* param)
{
    return QTQAdapterQueryParam(handle, param);
}

int LiveAdapter::setParam(void* handle, const TQNetSetParamParam* param)
{
    return QTQAdapterSetParam(handle, param);
}

int LiveAdapter::queryParamEx(void* handle, const TQNetQueryParamParamEx* param)
{
    // DeviceClockSetter calls this and setParam from its worker thread, so a replacement for
    // either must not assume the GUI thread.
    return QTQAdapterQueryParamEx(handle, param);
}

int LiveAdapter::ptzControl(void* handle, uint32_t command, const PTZControlReq* req)
{
    return QTQAdapterPTZControl(handle, command, req);
}

int LiveAdapter::remoteTest(void* handle, const QTQNetRemoteTestParam* param)
{
    return QTQAdapterRemoteTest(handle, param);
}

void LiveAdapter::remoteTestStop(void* handle, int type)
{
    QTQAdapterRemoteTestStop(handle, type);
}

void LiveAdapter::simpleCmd(void* handle, int subtype, int type, void* data, int length)
{
    QTQAdapterSimpleCmd(handle, subtype, type, data, length);
}

void LiveAdapter::clearDecodeShortage()
{
    QTQAdapterClearPlayFlag(1);
}

_TQ_DUALTALk_* LiveAdapter::startDualtalk(void* handle, QTQUserParam* param)
{
    // The record returned is what stopDualtalk needs to end the talk, so the caller has to keep it
    // until then.
    return QTQAdapterStartDualtalk(handle, param);
}

void LiveAdapter::stopDualtalk(void* handle, _TQ_DUALTALk_* record)
{
    QTQAdapterStopDualtalk(handle, record);
}
