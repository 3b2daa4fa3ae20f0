// What every device family's adapter does. The adapter functions reach a
// handle's adapter only through this interface; the connection handle it
// gets and returns is the family's own, held opaquely by the handle.
#pragma once

#include "QTQAdapterRecords.h"

class QTQosAdapter {
public:
    QTQosAdapter() = default;
    virtual ~QTQosAdapter() = default;
    QTQosAdapter(const QTQosAdapter&) = delete;
    QTQosAdapter& operator=(const QTQosAdapter&) = delete;

    // Start a connection; null when the SDK refused it.
    virtual void* ConnectionStart(const QTQNetConnectionParam* param) = 0;
    virtual void* ConnectionStartEx(const QTQNetConnectionParamEx* param) = 0;
    // Stops the connection and clears *connection.
    virtual void ConnectionStop(void** connection) = 0;
    virtual bool GetDevInfo(void* connection, LoginRsp* reply, int length) = 0;
    virtual bool AlarmSubscribe(void* connection, int on) = 0;

    virtual _TQ_PREVIEW_* StartPreview(void* connection, const QTQNetPreviewParam* preview,
                                       const PlayPreviewParam* play) = 0;
    // The key-frame request of a stream joined while running (a start with
    // QTQPreviewKeyFrameApart left it unsent).
    virtual bool AskJoinKeyFrame(void* connection, const QTQNetPreviewParam* preview) = 0;
    virtual void StopPreview(void* connection, _TQ_PREVIEW_* record) = 0;
    // No event of the record's stream reaches its receiver after this.
    virtual void LeavePreview(_TQ_PREVIEW_* record) = 0;

    // Records on the device, remote and synchronised playback.
    virtual bool QueryRecord(void* connection, const QTQNetQueryRecordParam* param) = 0;
    virtual _TQ_PREVIEW_* StartRecordPlay(void* connection, const QTQNetRecordPlayParam* param,
                                          const PlayPreviewParam* play) = 0;
    virtual void StopRecordPlay(_TQ_PREVIEW_* record) = 0;
    virtual void ReposRecordData(_TQ_PREVIEW_* record, const ReposRecordDataReq* req) = 0;
    virtual void ReqRecordPlayCtrol(_TQ_PREVIEW_* record, int command) = 0;
    virtual _TQ_PREVIEW_* CreateSysRecordPlay(const QTQUserParam* param) = 0;

    // Downloads and talk.
    virtual _TQ_DOWNLOAD_* StartDownloadRecord(void* connection,
                                               const QTQNetDownloadRecordParam* param) = 0;
    virtual _TQ_DOWNLOAD_* StartDownloadRecordEx(void* connection,
                                                 const QTQNetDownloadRecordParamEx* param) = 0;
    virtual void StopDownloadRecord(_TQ_DOWNLOAD_* record) = 0;
    virtual _TQ_DUALTALk_* StartDualtalk(void* connection, const QTQUserParam* param) = 0;
    virtual void StopDualtalk(_TQ_DUALTALk_* record) = 0;

    // Local files: null when the file does not open; the stop frees the record.
    virtual _TQ_PREVIEW_* StartLocalPlayHandle(const PlayPreviewParam* play,
                                               QTQLocalRecordPlayParam* param) = 0;
    virtual _TQ_PREVIEW_* StartLocalFileListPlay(const PlayPreviewParam* play,
                                                 QTQLocalRecordPlayFileListParam* param) = 0;
    virtual void StopLocalPlay(_TQ_PREVIEW_* record) = 0;

    // Parameters and commands, passed through as the device protocol has them.
    virtual bool QueryParam(void* connection, const TQNetQueryParamParam* param) = 0;
    virtual bool QueryParamEx(void* connection, const TQNetQueryParamParamEx* param) = 0;
    virtual bool QueryDefaultParam(void* connection, const TQNetQueryParamParam* param) = 0;
    virtual bool QueryDefaultParamEx(void* connection, const TQNetQueryParamParamEx* param) = 0;
    virtual bool QueryTemporaryParam(void* connection,
                                     const TQNetQueryTemporaryParamParam* param) = 0;
    virtual bool SetParam(void* connection, const TQNetSetParamParam* param) = 0;
    virtual bool SetParamEx(void* connection, const TQNetSetParamParamEx* param) = 0;
    virtual bool PTZControl(void* connection, uint32_t command, const PTZControlReq* req) = 0;
    virtual void SimpleCmd(void* connection, int subtype, int type, void* data, int length) = 0;

    // Device-side tests, upgrade, log, snapshots, lookups.
    virtual bool RemoteTest(void* connection, const QTQNetRemoteTestParam* param) = 0;
    virtual void RemoteTestStop(int type) = 0;
    virtual void RemoteTestWithdraw(int type, QObject* receiver) = 0;
    virtual bool GetRemoteTestNotify(void* user, QObject* receiver, int type) = 0;
    virtual void* StartRemoteUpgrade(void* connection, const QTQNetRemoteUpgradeParam* param) = 0;
    virtual void StopRemoteUpgrade(void** upgrade) = 0;
    virtual bool QueryLog(void* connection, const QTQNetQueryLogParam* param) = 0;
    virtual bool NetCapture(void* connection, const QTQNetDevCaptureParam* param) = 0;
    virtual void* GetIpAndPortFromIDStart(const QTQIDConnectionParam* param) = 0;
    virtual void GetIpAndPortFromIDStop(void* lookup) = 0;
};
