// Adapter functions whose operations this build does not have yet: each
// answers with its failure value (1, 0, false or null, as its own convention
// has it) and touches no SDK. A group moves out of this file when it lands.
#include "QTQAdapter.h"

// Parameters, tests, search, capture, commands.
int QTQAdapterPTZControl(void*, uint32_t, const PTZControlReq*) { return 1; }
// These queries answer 1 and write nothing to the caller's buffers, so the buffers must not be
// read without checking the result.
int QTQAdapterQueryParam(void*, const TQNetQueryParamParam*) { return 1; }
int QTQAdapterQueryParamEx(void*, const TQNetQueryParamParamEx*) { return 1; }
int QTQAdapterQueryDefaultParam(void*, const TQNetQueryParamParam*) { return 1; }
int QTQAdapterQueryDefaultParamEx(void*, const TQNetQueryParamParamEx*) { return 1; }
int QTQAdapterQueryTemporaryParam(void*, const TQNetQueryTemporaryParamParam*) { return 1; }
int QTQAdapterSetParam(void*, const TQNetSetParamParam*) { return 1; }
int QTQAdapterSetParamEx(void*, const TQNetSetParamParamEx*) { return 1; }
int QTQAdapterRemoteTest(void*, const QTQNetRemoteTestParam*) { return 1; }
void QTQAdapterRemoteTestStop(void*, int) {}
// False tells the caller that no notification will come, so it should not wait for one.
bool QTQAdapterGetRemoteTestNotify(void*, void*, QObject*, int) { return false; }
void* QTQAdapterStartRemoteUpgrade(void*, const QTQNetRemoteUpgradeParam*) { return nullptr; }
// The caller's pointer is left as it is, not set to null. The start above gives out only null, so
// there is no transfer to free.
void QTQAdapterStopRemoteUpgrade(void*, void**) {}
int QTQAdapterSearchDev(int, const QTQUserParam*) { return 1; }
int QTQAdapterStopSearch(int) { return 1; }
// Failure is 0 here, not 1, because this function reports success as 1.
int QTQAdapterSetNewDevInfo(const _NewNetMDevInfoReq_*) { return 0; }
int QTQAdapterCapture(void*, const QTQNetDevCaptureParam*, int, unsigned long) { return 1; }
// Like the function for new device info, this one counts 0 as failure; changing it to 1 would tell
// callers that a log query is under way.
int QTQAdapterQueryLog(void*, QTQNetQueryLogParam*) { return 0; }
void QTQAdapterSimpleCmd(void*, int, int, void*, int) {}
void* QTQAdapterStartGetIpAndPortFromID(void*, QTQIDConnectionParam*) { return nullptr; }
void QTQAdapterStoptGetIpAndPortFromID(void*, void*) {}

// Record search, playback, download, talk.
int QTQAdapterQueryRecord(void*, const QTQNetQueryRecordParam*, int) { return 1; }
// Null stands for no playback. The stop, reposition and control functions below then have no
// record to act on, so they can be empty.
_TQ_PREVIEW_* QTQAdapterStartNetRecordPlay(void*, QTQNetRecordPlayParam*, const PlayPreviewParam*)
{
    return nullptr;
}
void QTQAdapterStopNetRecordPlay(void*, _TQ_PREVIEW_*, int) {}
void QTQAdapterReposRecordData(void*, _TQ_PREVIEW_*, const ReposRecordDataReq*) {}
void QTQAdapterReqRecordPlayCtrol(void*, _TQ_PREVIEW_*, int) {}
_TQ_PREVIEW_* QTQAdapterCreateSysRecordPlay(int, void*& handle, QTQUserParam*, int mode)
{
    // The one stub with an effect: mode 1 promises a new handle, so the caller's variable is
    // cleared and cannot keep an old value. In mode 0 the handle is the caller's own and stays:
    // with mode 0 a handle h is still h afterwards, with mode 1 it is null.
    if (mode == 1)
        handle = nullptr;
    return nullptr;
}
int QTQAdapterStartSysRecordPlay(void*, _TQ_PREVIEW_*, int) { return 1; }
void QTQAdapterStopSysRecordPlay(void*, _TQ_PREVIEW_*, int) {}
// Frees neither the record nor the handle and leaves the caller's handle variable unchanged. The
// create above hands out neither, so nothing is left behind.
int QTQAdapterDestroySysRecordPlay(void*&, _TQ_PREVIEW_*, int) { return 1; }
_TQ_DOWNLOAD_* QTQAdapterStartDownloadRecord(void*, const QTQNetDownloadRecordParam*)
{
    return nullptr;
}
_TQ_DOWNLOAD_* QTQAdapterStartDownloadRecordEx(void*, const QTQNetDownloadRecordParamEx*)
{
    return nullptr;
}
void QTQAdapterStopDownloadRecord(void*, _TQ_DOWNLOAD_*) {}
// Null means no talk was opened, which leaves the empty stop below nothing to close.
_TQ_DUALTALk_* QTQAdapterStartDualtalk(void*, QTQUserParam*) { return nullptr; }
void QTQAdapterStopDualtalk(void*, _TQ_DUALTALk_*) {}

// Local recording, local play, conversion.
int QTQAdapterStartlocalrecord(void*, unsigned long, const TQLocalRecordParam*) { return 1; }
int QTQAdapterStartlocalrecordEx(void*, unsigned long, const TQLocalRecordParamEx*) { return 1; }
int QTQAdapterCreatePicbylocalFile(TQLocalRecordParamEx*) { return 1; }
// Start and end are not written, so a caller that prints or compares them without checking for 1
// reads its own old values.
int QTQAdapterStoplocalrecord(void*, unsigned long, uint64_t&, uint64_t&, int, int) { return 1; }
int QTQAdapterSwitchRecordFile(void*, unsigned long, const TQLocalRecordParam*) { return 1; }
void* QTQAdapterStartLocalPlayHandle(int, PlayPreviewParam*, QTQLocalRecordPlayParam*)
{
    return nullptr;
}
void* QTQAdapterStartLocalFileListPlay(int, PlayPreviewParam*, QTQLocalRecordPlayFileListParam*)
{
    return nullptr;
}
// As with the recording stop, both time references keep what the caller put there.
int QTQAdapterGetPlayTimeRange(void*, unsigned long, uint64_t&, uint64_t&) { return 1; }
int QTQAdapterSetPlayTimePos(void*, unsigned long, uint64_t) { return 1; }
int QTQAdapterSetPlayTimePosEx(void*, unsigned long, uint64_t) { return 1; }
void QTQAdapterStopLocalPlayHandle(void*) {}
// Zero is the failure value, because a started conversion is known by a non-zero number. The
// progress function is never called, so a caller must not wait for it to report an end.
unsigned long QTQAdapterStartConvertFile(const char*, const char*, void*, int (*)(int, void*))
{
    return 0;
}
void QTQAdapterStopConvertFile(unsigned long) {}

// Controls of a play instance.
uint64_t QTQAdapterGetCurPlayedTime(void*, unsigned long, int, int) { return 0; }
int QTQAdapterSetPlayMode(void*, unsigned long, int, int, int, int) { return 1; }
// Failure is -1 here, unlike the 1 of the setter above, so the two results cannot be checked by
// the same test.
int QTQAdapterGetPlayMode(void*, unsigned long, int, int) { return -1; }
// Both repaint functions use 0 for failure, the reverse of the setters around them.
int QTQAdapterPlayRePaint(void*, unsigned long) { return 0; }
int QTQAdapterPlayNSynchroRePaint(void*, unsigned long) { return 0; }
// The callback and its two pointers are neither stored nor called, so nothing they refer to has to
// outlive this call.
int QTQAdapterPlayRegisterDrawFun(void*, unsigned long, QTQDrawCallback, void*, void*) { return 1; }
int QTQAdapterPlayOpenSound(void*, unsigned long, int, int) { return 1; }
int QTQAdapterPlayCloseSound(void*, unsigned long, int, int) { return 1; }
int QTQAdapterSetPlayVolume(void*, unsigned long, int, int, int) { return 1; }
// The 0 looks the same as a real volume of zero, so callers cannot detect the failure from this
// value alone.
int QTQAdapterGetPlayVolume(void*, unsigned long, int, int) { return 0; }
int QTQAdapterPlaySetMute(void*, unsigned long, int, int, int) { return 1; }
int QTQAdapterPlayGetMute(void*, unsigned long, int, int) { return 0; }
int QTQAdapterSetOsdString(void*, unsigned long, int, __osd_info_t*) { return 1; }
int QTQAdapterRemoveOsdstring(void*, unsigned long, int) { return 1; }
int QTQAdapterSetViewArea(void*, unsigned long, tagMYRECT&, int, int, int) { return 1; }
int QTQAdapterVideoDisplayscale(void*, unsigned long, int) { return 1; }
// The three int references are left unwritten and hold no image data after the 1.
int QTQAdapterGetImageInfo(void*, unsigned long, int&, int&, int&, int) { return 1; }
// The function pointer that would supply an ImageHandle is not called, so no image is created and
// the caller has none to release.
int QTQAdapterGetPosImageData(void*, unsigned long, uint64_t, ImageHandle* (*)(int, int, void*),
                              void*, int)
{
    return 1;
}
