// Start and release, handles, connection and live preview.
#include "QTQAdapter.h"

#include "QTQAdapter_p.h"
#include "QTQFactory.h"
#include "QTQWin.h"

#include <TQPlayQtView.h>
#include <malloc.h>
#include <unistd.h>

using namespace qtq;

namespace {

template <typename Param, typename Start>
void* StartConnection(int kind, Param* param, Start start)
{
    if (!param)
        return nullptr;
    QTQFactory* factory = MakeHandle(kind);
    if (!factory)
        return nullptr;
    factory->setConnection((factory->adapter()->*start)(param));
    return factory;
}

} // namespace

void QTQAdapterPrepareApplication()
{
    TQPlayQtViewPrepareApplication();
    // The C library maps large blocks on their own only up to a threshold it
    // raises each time such a block is freed: after a wall's streams stopped,
    // the next wall's pools and pictures (a CIF picture is 150 KiB) came from
    // the threads' heaps instead, where what they left when freed stayed
    // (0.5 to 1.5 MiB more after each "Stop all" of 16 tiles). Held fixed,
    // every such block goes back to the system when it is freed, for some
    // more page faults while streams play. A policy of the program's whole
    // process, so the program sets it here, not the play library.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    // Fixing that threshold also fixes at 128 KiB the free memory at the top
    // of a heap that is handed back to the system. The software GL
    // rasterizer grows its frame's store by some MiB while the views draw
    // (more with overlays: each draw stores its drawing state anew) and
    // frees it once the frame is out, so that memory was handed back and
    // faulted in again, page by page, in every frame: the analysis overlays
    // of a 16-tile wall cost the GUI thread twice its CPU per picture on a
    // busy machine, most of it in page faults. Up to 4 MiB stay, while
    // streams play (QTQAdapterKeepHeapTops).
    QTQAdapterKeepHeapTops(true);
    // The C library gives each new thread a heap of its own until there are
    // eight per core, and keeps each heap's first pages and what is in use
    // in it for the life of the process. A wall's streams run on many short
    // threads (a receiver per stream, decoding and render work, a stop per
    // tile), so every "Stop all" that briefly had more threads at once than
    // ever before left one more heap behind (59 heaps after the first wall
    // of 16 tiles, 64 after ten) and the client grew by 0.2 MiB a wall; with
    // one heap per core, as many as can be busy at once, by half that. One
    // heap for all threads would go back whole, but the threads waiting on its
    // lock made a 128-tile wall drop 2 % of its pictures, and a page turn
    // cost the GUI thread a quarter more CPU.
    const long cores = sysconf(_SC_NPROCESSORS_ONLN);
    mallopt(M_ARENA_MAX, int(cores > 0 ? cores : 1));
}

void QTQAdapterKeepHeapTops(bool keep)
{
    // Only the heap of the main thread goes back whole when asked
    // (malloc_trim); the free top of another thread's heap goes back only as
    // a block is freed into it, and only beyond this threshold.
    mallopt(M_TRIM_THRESHOLD, keep ? 4 * 1024 * 1024 : 128 * 1024);
}

int QTQAdapterInit()
{
    return 0;
}

void QTQAdapterRelease()
{
    QTQWin::ReleaseLib();
}

int QTQAdapterSetEncription(int kind, bool on)
{
    if (!QTQWin::InitLib())
        return 1;
    if (kind == QTQKindDevice || kind == QTQKindNone)
        QTQSdk().TQNetSetEncription(on ? 1 : 0);
    return 0;
}

void QTQAdapterClearPlayFlag(int flags)
{
    QTQSdk().TQPlayClearFlag(flags);
}

void* QTQAdapterConnectionStart(int kind, QTQNetConnectionParam* param)
{
    return StartConnection(kind, param, &QTQosAdapter::ConnectionStart);
}

void* QTQAdapterConnectionStartEx(int kind, QTQNetConnectionParamEx* param)
{
    return StartConnection(kind, param, &QTQosAdapter::ConnectionStartEx);
}

void QTQAdapterConnectionStop(void* handle)
{
    QTQFactory* factory = QTQFactory::FromHandle(handle);
    if (!factory)
        return;
    if (factory->adapter() && factory->connection())
        factory->adapter()->ConnectionStop(factory->connectionSlot());
    delete factory;
}

int QTQAdapterGetDevInfo(void* handle, LoginRsp* reply, int length)
{
    void* connection = ConnectionOf(handle);
    if (!connection || !reply)
        return 1;
    return AdapterOf(handle)->GetDevInfo(connection, reply, length) ? 0 : 1;
}

bool QTQAdapterAlarmSubscribe(void* handle, int on)
{
    QTQosAdapter* adapter = AdapterOf(handle);
    if (!adapter)
        return false;
    // The connection goes as the handle holds it; the SDK refuses a null one.
    return adapter->AlarmSubscribe(QTQFactory::FromHandle(handle)->connection(), on);
}

_TQ_PREVIEW_* QTQAdapterStartPreview(void* handle, const QTQNetPreviewParam* preview,
                                     const PlayPreviewParam* play)
{
    void* connection = ConnectionOf(handle);
    if (!connection || !preview || !play)
        return nullptr;
    return AdapterOf(handle)->StartPreview(connection, preview, play);
}

int QTQAdapterAskJoinKeyFrame(void* handle, const QTQNetPreviewParam* preview)
{
    void* connection = ConnectionOf(handle);
    if (!connection || !preview)
        return 1;
    return AdapterOf(handle)->AskJoinKeyFrame(connection, preview) ? 0 : 1;
}

void QTQAdapterStopPreview(void* handle, _TQ_PREVIEW_* record)
{
    void* connection = ConnectionOf(handle);
    if (!connection || !record)
        return;
    AdapterOf(handle)->StopPreview(connection, record);
}

void QTQAdapterLeavePreview(void* handle, _TQ_PREVIEW_* record)
{
    QTQosAdapter* adapter = AdapterOf(handle);
    if (!adapter || !record)
        return;
    adapter->LeavePreview(record);
}

// ---- Entries without an effect on this platform ------------------------------

int QTQAdapterSetMicPlayVolume(void* handle, int)
{
    return AdapterOf(handle) ? 1 : 0;
}

int QTQAdapterGetMicPlayVolume(void* handle)
{
    return AdapterOf(handle) ? 1 : 0;
}

int QTQAdapterSetMicMute(void* handle, int)
{
    return AdapterOf(handle) ? 1 : 0;
}

int QTQAdapterGetMicMute(void* handle)
{
    return AdapterOf(handle) ? 1 : 0;
}

int QTQAdapterPlay264ToAviStart(void*, unsigned long, const char*, const char*)
{
    return 1;
}

int QTQAdapterPlay264ToAviStop(void*, unsigned long)
{
    return 1;
}

int QTQAdapterShowWaterMark(void*, unsigned long)
{
    return 1;
}

void QTQAdapterUseWaterMarkDecorder(void*, int) {}
