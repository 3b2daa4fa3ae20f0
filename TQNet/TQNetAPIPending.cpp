// Functions of the C interface whose sessions this build does not have yet:
// each answers with the interface's failure value (false, 0 or a null handle)
// and touches nothing. A family moves out of this file when its session lands.
#include "TQNet.h"

// LAN search and settings of found devices.
void TQNetSearchDev(const TQNetSearchParam* param)
{
    // No search runs, so its end is all there is to report.
    if (param && param->callback)
        param->callback(nullptr, param->userParam);
}
bool TQNetSetNewDevInfo(const _NewNetMDevInfoReq_*) { return false; }
bool TQNetSetDevInfo(const void*) { return false; }

// HTTP requests.
void TQNetHttpReqDev(const TQNetHttpReq*) {}
CIDConnection* TQNetHttpReqDevStart(const TQNetHttpReqEx*) { return nullptr; }
void TQNetHttpReqDevStop(CIDConnection**) {}

// Live view.
void* TQNetStartPreview(DevConnection*, const TQNetPreviewParam*) { return nullptr; }
void TQNetStopPreview(DevConnection*, struct _TQ_PREVIEW_*) {}
uint64_t TQNetGetPreviewBitRate(DevConnection*, void*) { return 0; }
bool TQNetForceIFrame(DevConnection*, uint32_t, uint8_t) { return false; }
bool TQNetPTZControl(DevConnection*, uint32_t, PTZControlReq*) { return false; }

// Remote tests.
bool TQNetRemoteTest(DevConnection*, const TQNetRemoteTestParam*) { return false; }
uint32_t TQNetRemoteTestEx(DevConnection*, const TQNetRemoteTestParam*) { return 0; }
bool TQNetRemoteTestStopEx(DevConnection*, const TQNetRemoteTestParam*, uint32_t) { return false; }

// Records, playback, downloads and pictures.
bool TQNetQueryRecord(DevConnection*, const TQNetQueryRecordParam*) { return false; }
bool TQNetQueryRecordEx(DevConnection*, const TQNetQueryRecordParamEx*) { return false; }
uint32_t TQNetAsyncQueryRecord(DevConnection*, const TQNetQueryRecordParam*) { return 0; }
uint32_t TQNetAsyncQueryRecordEx(DevConnection*, const TQNetQueryRecordParamEx*) { return 0; }
void TQNetAsyncQueryRecordStop(DevConnection*, uint32_t) {}
uint32_t TQNetQueryOrDelPicture(DevConnection*, const TQNetQueryOrDelPictureParam*) { return 0; }
void TQNetQueryOrDelPictureStop(DevConnection*, uint32_t) {}
bool TQNetCapture(DevConnection*, const TQNetDevCaptureParam*) { return false; }
void* TQNetStartDownloadRecord(DevConnection*, const TQNetDownloadRecordParam*) { return nullptr; }
void* TQNetStartDownloadRecordEx(DevConnection*, const TQNetDownloadRecordParamEx*) { return nullptr; }
void TQNetStopDownloadRecord(void**) {}
void* TQNetStartDownloadPictureEx(DevConnection*, const TQNetDownloadRecordParamEx*) { return nullptr; }
void TQNetStopDownloadPicture(void**) {}
void* TQNetStartRecordPlay(DevConnection*, const TQNetRecordPlayParam*) { return nullptr; }
void* TQNetStartRecordPlayEx(DevConnection*, const TQNetRecordPlayParamEx*) { return nullptr; }
void TQNetStopRecordPlay(struct _TQ_PREVIEW_*) {}
void TQNetReqRecordData(void*) {}
void TQNetReposRecordData(void*, const ReposRecordDataReq*) {}
void TQNetReplayRecordData(void*) {}
void TQNetReqRecordPlayCtrol(void*, uint32_t) {}
void* TQNetStartCaptureIFrame(DevConnection*, const TQNetRecordPlayParam*) { return nullptr; }
void TQNetStopCaptureIFrame(void**) {}
void TQNetReposIFrameData(void*, const ReposRecordDataReq*) {}
void TQNetReplayIFrameData(void*) {}

// Talk.
void* TQNetStartDualtalk(DevConnection*, const TQNetDualtalkParam*) { return nullptr; }
void TQNetStopDualtalk(struct _TQ_DUALTALk_*) {}
void TQNetSendDualtalkData(void*, const void*, uint32_t) {}

// Parameters.
bool TQNetQueryParam(DevConnection*, const TQNetQueryParamParam*) { return false; }
bool TQNetQueryParamEx(DevConnection*, const TQNetQueryParamParamEx*) { return false; }
bool TQNetQueryDefaultParam(DevConnection*, const TQNetQueryParamParam*, uint32_t) { return false; }
bool TQNetQueryDefaultParamEx(DevConnection*, const TQNetQueryParamParamEx*, uint32_t) { return false; }
bool TQNetQueryTemporaryParam(DevConnection*, const TQNetQueryTemporaryParamParam*) { return false; }
bool TQNetSetParam(DevConnection*, const TQNetSetParamParam*) { return false; }
bool TQNetSetParamEx(DevConnection*, const TQNetSetParamParamEx*) { return false; }
bool TQNetReqControl(DevConnection*, const TQNetReqParam*) { return false; }

// Firmware upgrade.
void* TQNetStartRemoteUpgrade(DevConnection*, const TQNetRemoteUpgradeParam*) { return nullptr; }
void TQNetStopRemoteUpgrade(void**) {}

// Commands, log, backups, push.
int TQNetSimpleCmd(DevConnection*, TQNetCmdParam*) { return 0; }
bool TQNetQueryLog(DevConnection*, const TQNetQueryLogParam*) { return false; }
bool TQNetExportBackup(DevConnection*, const TQNetExportBackupParam*) { return false; }
bool TQNetExportBackupNew(DevConnection*, const TQNetExportBackupParam*) { return false; }
bool TQNetRemoteParamImport(DevConnection*, const RemoteBackupResp_t*) { return false; }
bool TQNetRemoteParamImportNew(DevConnection*, const RemoteNewParamBackupResp_t*) { return false; }
DevConnection* TQNetStartSendPushParam(const TQNetPushParam*) { return nullptr; }
void TQNetStopSendPushParam(DevConnection**) {}
