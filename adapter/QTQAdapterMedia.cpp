// Record search, remote and synchronised playback, downloads, talk, local
// recording, local file play and conversion.
#include "QTQAdapter.h"

#include "QTQAdapter_p.h"

#include <cstring>

using namespace qtq;

namespace {

const QTQSdkTable& sdk()
{
    return QTQSdk();
}

// Who owns the handle of a synchronised playback: with 0 the record is made on the caller's
// existing handle, with 1 it gets a handle of its own that lives and dies with it.
enum SysMode { kSysOnHandle = 0, kSysNewHandle = 1 };

} // namespace

// ---- Record search, playback, download, talk ---------------------------------

int QTQAdapterQueryRecord(void* handle, const QTQNetQueryRecordParam* param, int flag)
{
    // A non-zero flag is refused with the same 1 as a missing connection, before the adapter is
    // asked.
    void* connection = ConnectionOf(handle);
    if (!connection || !param || flag != 0)
        return 1;
    return AdapterOf(handle)->QueryRecord(connection, param) ? 0 : 1;
}

_TQ_PREVIEW_* QTQAdapterStartNetRecordPlay(void* handle, QTQNetRecordPlayParam* param,
                                           const PlayPreviewParam* play)
{
    void* connection = ConnectionOf(handle);
    if (!connection || !param || !play)
        return nullptr;
    return AdapterOf(handle)->StartRecordPlay(connection, param, play);
}

// Asks for the adapter only, while the start needs a connection, so a playback can still be
// stopped after its connection has gone.
void QTQAdapterStopNetRecordPlay(void* handle, _TQ_PREVIEW_* record, int)
{
    if (AdapterOf(handle) && record)
        AdapterOf(handle)->StopRecordPlay(record);
}

void QTQAdapterReposRecordData(void* handle, _TQ_PREVIEW_* record, const ReposRecordDataReq* req)
{
    if (AdapterOf(handle) && record && req)
        AdapterOf(handle)->ReposRecordData(record, req);
}

void QTQAdapterReqRecordPlayCtrol(void* handle, _TQ_PREVIEW_* record, int command)
{
    if (AdapterOf(handle) && record)
        AdapterOf(handle)->ReqRecordPlayCtrol(record, command);
}

// Makes the record for one synchronised playback. In mode 0 the handle is read and left as it was,
// and kind is ignored; in mode 1 a new handle of that kind is made and given out with the record.
// The pair is released by QTQAdapterDestroySysRecordPlay with the same mode.
_TQ_PREVIEW_* QTQAdapterCreateSysRecordPlay(int kind, void*& handle, QTQUserParam* param, int mode)
{
    // Cleared before any check, so every failure in mode 1 leaves null in the caller's variable
    // and not an old handle.
    if (mode == kSysNewHandle)
        handle = nullptr;
    if (!param)
        return nullptr;
    if (mode == kSysOnHandle) {
        QTQosAdapter* adapter = AdapterOf(handle);
        return adapter ? adapter->CreateSysRecordPlay(param) : nullptr;
    }
    if (mode != kSysNewHandle)
        return nullptr;
    QTQFactory* factory = MakeHandle(kind);
    if (!factory)
        return nullptr;
    _TQ_PREVIEW_* record = factory->adapter()->CreateSysRecordPlay(param);
    // The new handle has not been given out yet, so it must be freed here or nobody could reach
    // it.
    if (!record) {
        delete factory;
        return nullptr;
    }
    handle = factory;
    return record;
}

// Mode 1 is the only one that starts a play here; mode 0, or a record without a play instance,
// answers 1 without an SDK call. Otherwise the SDK's result is passed on.
int QTQAdapterStartSysRecordPlay(void* handle, _TQ_PREVIEW_* record, int mode)
{
    if (!AdapterOf(handle) || !record || mode != kSysNewHandle || !record->play)
        return 1;
    return sdk().TQPlayStartPlay(record->play);
}

void QTQAdapterStopSysRecordPlay(void* handle, _TQ_PREVIEW_* record, int)
{
    if (AdapterOf(handle) && record && record->play)
        sdk().TQPlayStopPlay(record->play);
}

// Ends what QTQAdapterCreateSysRecordPlay made. The mode must be the one used there: passing 1 for
// a record made in mode 0 would delete the caller's own handle along with it.
int QTQAdapterDestroySysRecordPlay(void*& handle, _TQ_PREVIEW_* record, int mode)
{
    if (!AdapterOf(handle) || !record)
        return 1;
    int result = 1;
    // The record is freed only when it has no play instance or the SDK has destroyed that instance
    // with result 0. Otherwise it stays allocated and 1 is returned.
    if (!record->play || sdk().TQPlayDestroyPlayInstance(record->play) == 0) {
        delete record;
        result = 0;
    }
    // The handle goes after the record, and the caller's variable is cleared so it cannot be used
    // again. This happens whatever the result above was.
    if (mode == kSysNewHandle) {
        delete QTQFactory::FromHandle(handle);
        handle = nullptr;
    }
    return result;
}

_TQ_DOWNLOAD_* QTQAdapterStartDownloadRecord(void* handle, const QTQNetDownloadRecordParam* param)
{
    void* connection = ConnectionOf(handle);
    if (!connection || !param || !param->record || !param->path)
        return nullptr;
    return AdapterOf(handle)->StartDownloadRecord(connection, param);
}

_TQ_DOWNLOAD_* QTQAdapterStartDownloadRecordEx(void* handle,
                                               const QTQNetDownloadRecordParamEx* param)
{
    void* connection = ConnectionOf(handle);
    // Only the list pointer is checked here; the single-file form above also insists on a record.
    if (!connection || !param || !param->paths)
        return nullptr;
    return AdapterOf(handle)->StartDownloadRecordEx(connection, param);
}

void QTQAdapterStopDownloadRecord(void* handle, _TQ_DOWNLOAD_* record)
{
    if (ConnectionOf(handle) && record)
        AdapterOf(handle)->StopDownloadRecord(record);
}

_TQ_DUALTALk_* QTQAdapterStartDualtalk(void* handle, QTQUserParam* param)
{
    void* connection = ConnectionOf(handle);
    if (!connection || !param)
        return nullptr;
    return AdapterOf(handle)->StartDualtalk(connection, param);
}

void QTQAdapterStopDualtalk(void* handle, _TQ_DUALTALk_* record)
{
    if (ConnectionOf(handle) && record)
        AdapterOf(handle)->StopDualtalk(record);
}

// ---- Local recording -------------------------------------------------------------

int QTQAdapterStartlocalrecord(void* handle, unsigned long play, const TQLocalRecordParam* param)
{
    // If strnlen reaches the array's full size there is no terminator inside it, and the SDK would
    // read past the end. For an array of N bytes the longest path accepted is N - 1 characters.
    if (!CanPlay(handle, play) || !param || strnlen(param->path, sizeof param->path) == sizeof param->path)
        return 1;
    return sdk().TQPlayStartlocalrecord(Instance(play), param->path, param->option, 0);
}

int QTQAdapterStartlocalrecordEx(void* handle, unsigned long play,
                                 const TQLocalRecordParamEx* param)
{
    if (!CanPlay(handle, play) || !param ||
        strnlen(param->path, sizeof param->path) == sizeof param->path ||
        strnlen(param->picturePath, sizeof param->picturePath) == sizeof param->picturePath)
        return 1;
    // The structure borrows its strings from param and copies none of them, so param must stay
    // unchanged for the length of the call.
    TQFILE_INFO info{};
    info.path = param->path;
    // An empty picture path is passed as null, so the SDK sees no path instead of an empty one.
    info.picturePath = param->picturePath[0] ? param->picturePath : nullptr;
    info.value1 = param->option1;
    info.value2 = param->option2;
    return sdk().TQPlayStartlocalrecordFile(Instance(play), &info);
}

int QTQAdapterCreatePicbylocalFile(TQLocalRecordParamEx* param)
{
    if (!param || strnlen(param->path, sizeof param->path) == sizeof param->path ||
        strnlen(param->picturePath, sizeof param->picturePath) == sizeof param->picturePath)
        return 1;
    // There is no handle whose creation could have brought the library up, so it is done here
    // before the first SDK call.
    if (!QTQWin::InitLib())
        return 1;
    // The picture is made through a play instance that exists for this one call. It is destroyed
    // whether or not the SDK succeeds, and the SDK's result is kept across that.
    void* instance = sdk().TQPlayCreatePlayInstance(TQPLAY_LOCAL_FILE);
    if (!instance)
        return 1;
    TQFILE_INFOEx info{param->path, param->picturePath};
    const int result = sdk().TQPlayCreatePicbylocalFile(instance, &info);
    sdk().TQPlayDestroyPlayInstance(instance);
    return result;
}

// The SDK writes start and end. When the instance is refused they keep the caller's values, so
// they mean something only after the result has been checked.
int QTQAdapterStoplocalrecord(void* handle, unsigned long play, uint64_t& start, uint64_t& end,
                              int, int)
{
    if (!CanPlay(handle, play))
        return 1;
    return sdk().TQPlayStoplocalrecord(Instance(play), &start, &end);
}

int QTQAdapterSwitchRecordFile(void* handle, unsigned long play, const TQLocalRecordParam* param)
{
    if (!CanPlay(handle, play) || !param || strnlen(param->path, sizeof param->path) == sizeof param->path)
        return 1;
    return sdk().TQPlaySwitchRecordFile(Instance(play), param->path, 0);
}

// ---- Local file play -------------------------------------------------------------

namespace {

// Common path of both local plays: makes a handle, calls the given adapter method on it and ties
// the resulting record to the handle. The caller gets the handle, not the record, and ends both
// with QTQAdapterStopLocalPlayHandle.
template <typename Param, typename Start>
void* StartLocal(int kind, PlayPreviewParam* play, Param* param, Start start)
{
    if (kind == QTQKindNone || !play || !param)
        return nullptr;
    QTQFactory* factory = MakeHandle(kind);
    if (!factory)
        return nullptr;
    _TQ_PREVIEW_* record = (factory->adapter()->*start)(play, param);
    if (!record) {
        delete factory;
        return nullptr;
    }
    // The handle remembers its record because the stop is given nothing but the handle.
    factory->setLocalPlay(record);
    return factory;
}

} // namespace

void* QTQAdapterStartLocalPlayHandle(int kind, PlayPreviewParam* play,
                                     QTQLocalRecordPlayParam* param)
{
    return StartLocal(kind, play, param, &QTQosAdapter::StartLocalPlayHandle);
}

void* QTQAdapterStartLocalFileListPlay(int kind, PlayPreviewParam* play,
                                       QTQLocalRecordPlayFileListParam* param)
{
    return StartLocal(kind, play, param, &QTQosAdapter::StartLocalFileListPlay);
}

void QTQAdapterStopLocalPlayHandle(void* handle)
{
    QTQFactory* factory = QTQFactory::FromHandle(handle);
    if (!factory)
        return;
    // The stop ends the handle too: callers drop it afterwards.
    if (_TQ_PREVIEW_* record = factory->localPlay()) {
        // Detached before it is stopped, so the handle no longer points at a record that is being
        // torn down.
        factory->setLocalPlay(nullptr);
        if (factory->adapter())
            factory->adapter()->StopLocalPlay(record);
    }
    delete factory;
}

int QTQAdapterGetPlayTimeRange(void* handle, unsigned long play, uint64_t& start, uint64_t& end)
{
    if (!CanPlay(handle, play))
        return 1;
    return sdk().TQPlayGetPlayFileTimeRange(Instance(play), &start, &end);
}

int QTQAdapterSetPlayTimePos(void* handle, unsigned long play, uint64_t time)
{
    if (!CanPlay(handle, play))
        return 1;
    return sdk().TQPlaySetCurPlayedTime(Instance(play), time);
}

// Differs from the function above only in the SDK seek it calls.
int QTQAdapterSetPlayTimePosEx(void* handle, unsigned long play, uint64_t time)
{
    if (!CanPlay(handle, play))
        return 1;
    return sdk().TQPlaySetCurPlayedTimeEX(Instance(play), time);
}

// ---- Conversion ------------------------------------------------------------------

unsigned long QTQAdapterStartConvertFile(const char* source, const char* target, void* user,
                                         int (*progress)(int, void*))
{
    // Zero is the failure answer throughout; it cannot be mistaken for a conversion, since a null
    // instance is refused below.
    if (!source || !target || !QTQWin::InitLib())
        return 0;
    void* instance = sdk().TQPlayCreatePlayInstance(TQPLAY_LOCAL_FILE);
    if (!instance)
        return 0;
    // A conversion that did not start leaves an idle instance behind, which is destroyed here
    // because the caller receives only 0.
    if (sdk().TQPlayConvertFileStart(instance, source, target, user, progress) != 0) {
        sdk().TQPlayDestroyPlayInstance(instance);
        return 0;
    }
    // The number is the play instance itself. It must go back to QTQAdapterStopConvertFile, which
    // alone releases it, even when the conversion has run to its end.
    return reinterpret_cast<unsigned long>(instance);
}

void QTQAdapterStopConvertFile(unsigned long play)
{
    if (!play)
        return;
    // The conversion is stopped before its instance is destroyed. The number is dead afterwards: a
    // second stop with it would reach a destroyed instance.
    sdk().TQPlayConvertFileStop(Instance(play));
    sdk().TQPlayDestroyPlayInstance(Instance(play));
}
