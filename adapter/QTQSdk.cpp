/*
 * Holds the table through which the adapter reaches both SDKs. A constant table of the real
 * functions is the default, and an atomic pointer names the one in use. Callers fetch that table
 * through QTQSdk for a call, while QTQSetSdkTable swaps the pointer without a lock. QTQRealSdk
 * gives the real table whatever is in place, so a test can copy it and replace single entries.
 */
#include "QTQSdk.h"

#include "TQPlayQtView.h"

#include <atomic>

namespace {

// Entries are matched to QTQSdkTable by position alone, so both lists must change together. The
// compiler catches a shift only where the signatures differ: TQNetReqRecordData and
// TQNetReplayRecordData swapped would still build and call the wrong function. An entry left off
// the end would be a null pointer.
const QTQSdkTable kReal = {
    &::TQNetInit,
    &::TQNetRelease,
    &::TQNetSetEncription,
    &::TQNetConnectionStart,
    &::TQNetConnectionStartEx,
    &::TQNetConnectionStop,
    &::TQNetGetDevInfo,
    &::TQNetAlarmSubscribe,
    &::TQNetStartPreview,
    &::TQNetJoinPreview,
    &::TQNetAskJoinKeyFrame,
    &::TQNetStopPreview,
    &::TQNetQueryRecordEx,
    &::TQNetStartRecordPlayEx,
    &::TQNetStopRecordPlay,
    &::TQNetReqRecordData,
    &::TQNetReposRecordData,
    &::TQNetReplayRecordData,
    &::TQNetReqRecordPlayCtrol,
    &::TQNetStartDownloadRecord,
    &::TQNetStartDownloadRecordEx,
    &::TQNetStopDownloadRecord,
    &::TQNetStartDualtalk,
    &::TQNetStopDualtalk,
    &::TQNetSendDualtalkData,
    &::TQNetQueryParam,
    &::TQNetQueryParamEx,
    &::TQNetQueryDefaultParam,
    &::TQNetQueryDefaultParamEx,
    &::TQNetQueryTemporaryParam,
    &::TQNetSetParam,
    &::TQNetSetParamEx,
    &::TQNetPTZControl,
    &::TQNetRemoteTest,
    &::TQNetSimpleCmd,
    &::TQNetQueryLog,
    &::TQNetCapture,
    &::TQNetStartRemoteUpgrade,
    &::TQNetStopRemoteUpgrade,
    &::TQNetSearchDev,
    &::TQNetSetNewDevInfo,
    &::TQNetHttpReqDevStart,
    &::TQNetHttpReqDevStop,
    &::TQNetTakeLastRequest,

    &::TQPlayInitPlayLib,
    &::TQPlayDeinitPlayLib,
    &::TQPlayClearFlag,
    &::TQPlayCreatePlayInstance,
    &::TQPlayDestroyPlayInstance,
    &::TQPlaySetPlayWnd,
    &::TQPlayStartPlay,
    &::TQPlayStopPlay,
    &::TQPlaySetCushionRange,
    &::TQPlayInputNetFrame,
    &::TQPlaySetCallbackMessageEx,
    &::TQPlaySetCrossDayCallbackMessageEx,
    &::TQPlayImageCallback,
    &::TQPlayGetPlayPicSize,
    &::TQPlayOpenPlayFile,
    &::TQPlayOpenPlayFileListEx,
    &::TQPlayClosePlayFile,
    &::TQPlayGetCurPlayedTime,
    &::TQPlaySetCurPlayedTime,
    &::TQPlaySetCurPlayedTimeEX,
    &::TQPlayGetPosImage,
    &::TQPlayGetPlayFileTimeRange,
    &::TQPlaySetPlayMode,
    &::TQPlayGetPlayMode,
    &::TQPlayStartlocalrecord,
    &::TQPlayStartlocalrecordFile,
    &::TQPlayCreatePicbylocalFile,
    &::TQPlayStoplocalrecord,
    &::TQPlaySwitchRecordFile,
    &::TQPlayCapturePicture,
    &::TQPlayOpenSound,
    &::TQPlayCloseSound,
    &::TQPlaySetPlayVolume_s,
    &::TQPlayGetPlayVolume_s,
    &::TQPlaySetMute_s,
    &::TQPlayGetMute_s,
    &::TQPlayStartDualTalk,
    &::TQPlayStopDualTalk,
    &::TQPlayRegisterSetDualCallback,
    &::TQPlaySetOsdString,
    &::TQPlayRemoveOsdstring,
    &::TQPlayAdjustViewArea,
    &::TQPlayRegisterDrawFun_s,
    &::TQPlayRenderActualProportion,
    &::TQPlayRePaint,
    &::TQPlayNSynchroRePaint,
    &::TQPlayAddSyncPlayInstance,
    &::TQPlayConvertFileStart,
    &::TQPlayConvertFileStop,

    &::TQPlayQtViewInstall,
    &::TQPlayQtViewDrawLines,
};

// SDK callbacks read it on their threads while a test may swap it.
std::atomic<const QTQSdkTable*> g_table{&kReal};

} // namespace

const QTQSdkTable& QTQSdk()
{
    return *g_table.load(std::memory_order_acquire);
}

const QTQSdkTable& QTQRealSdk()
{
    return kReal;
}

// The release store pairs with the acquire load in QTQSdk, so a thread that sees the new table
// also sees its contents. The swap does not wait for calls in progress, so the previous table must
// stay alive until no thread can still be using it.
void QTQSetSdkTable(const QTQSdkTable* table)
{
    g_table.store(table ? table : &kReal, std::memory_order_release);
}
