// The adapter of kind 0: pairs network SDK sessions with play instances and
// turns the SDKs' callbacks into events posted to the receivers the
// application named. Also owns the lazy start of both SDKs.
#pragma once

#include "QTQSdk.h"
#include "QTQosAdapter.h"

#include <QByteArray>
#include <QMap>
#include <QMutex>
#include <QPointer>

#include <list>

class QObject;
class QEvent;

class QTQWin : public QTQosAdapter {
public:
    QTQWin() = default;
    ~QTQWin() override = default;

    // Starts both SDKs unless they run; false (and still unstarted, so the
    // next call tries again) when either refuses.
    static bool InitLib();
    // Releases both SDKs when they run.
    static void ReleaseLib();
    static bool LibStarted();

    void* ConnectionStart(const QTQNetConnectionParam* param) override;
    void* ConnectionStartEx(const QTQNetConnectionParamEx* param) override;
    void ConnectionStop(void** connection) override;
    bool GetDevInfo(void* connection, LoginRsp* reply, int length) override;
    bool AlarmSubscribe(void* connection, int on) override;

    _TQ_PREVIEW_* StartPreview(void* connection, const QTQNetPreviewParam* preview,
                               const PlayPreviewParam* play) override;
    bool AskJoinKeyFrame(void* connection, const QTQNetPreviewParam* preview) override;
    void StopPreview(void* connection, _TQ_PREVIEW_* record) override;
    void LeavePreview(_TQ_PREVIEW_* record) override;

    bool QueryRecord(void* connection, const QTQNetQueryRecordParam* param) override;
    _TQ_PREVIEW_* StartRecordPlay(void* connection, const QTQNetRecordPlayParam* param,
                                  const PlayPreviewParam* play) override;
    void StopRecordPlay(_TQ_PREVIEW_* record) override;
    void ReposRecordData(_TQ_PREVIEW_* record, const ReposRecordDataReq* req) override;
    void ReqRecordPlayCtrol(_TQ_PREVIEW_* record, int command) override;
    _TQ_PREVIEW_* CreateSysRecordPlay(const QTQUserParam* param) override;

    _TQ_DOWNLOAD_* StartDownloadRecord(void* connection,
                                       const QTQNetDownloadRecordParam* param) override;
    _TQ_DOWNLOAD_* StartDownloadRecordEx(void* connection,
                                         const QTQNetDownloadRecordParamEx* param) override;
    void StopDownloadRecord(_TQ_DOWNLOAD_* record) override;
    _TQ_DUALTALk_* StartDualtalk(void* connection, const QTQUserParam* param) override;
    void StopDualtalk(_TQ_DUALTALk_* record) override;

    _TQ_PREVIEW_* StartLocalPlayHandle(const PlayPreviewParam* play,
                                       QTQLocalRecordPlayParam* param) override;
    _TQ_PREVIEW_* StartLocalFileListPlay(const PlayPreviewParam* play,
                                         QTQLocalRecordPlayFileListParam* param) override;
    void StopLocalPlay(_TQ_PREVIEW_* record) override;

    bool QueryParam(void* connection, const TQNetQueryParamParam* param) override;
    bool QueryParamEx(void* connection, const TQNetQueryParamParamEx* param) override;
    bool QueryDefaultParam(void* connection, const TQNetQueryParamParam* param) override;
    bool QueryDefaultParamEx(void* connection, const TQNetQueryParamParamEx* param) override;
    bool QueryTemporaryParam(void* connection, const TQNetQueryTemporaryParamParam* param) override;
    bool SetParam(void* connection, const TQNetSetParamParam* param) override;
    bool SetParamEx(void* connection, const TQNetSetParamParamEx* param) override;
    bool PTZControl(void* connection, uint32_t command, const PTZControlReq* req) override;
    void SimpleCmd(void* connection, int subtype, int type, void* data, int length) override;

    bool RemoteTest(void* connection, const QTQNetRemoteTestParam* param) override;
    void RemoteTestStop(int type) override;
    void RemoteTestWithdraw(int type, QObject* receiver) override;
    bool GetRemoteTestNotify(void* user, QObject* receiver, int type) override;
    void* StartRemoteUpgrade(void* connection, const QTQNetRemoteUpgradeParam* param) override;
    void StopRemoteUpgrade(void** upgrade) override;
    bool QueryLog(void* connection, const QTQNetQueryLogParam* param) override;
    bool NetCapture(void* connection, const QTQNetDevCaptureParam* param) override;
    void* GetIpAndPortFromIDStart(const QTQIDConnectionParam* param) override;
    void GetIpAndPortFromIDStop(void* lookup) override;

    // The LAN search shared by every handle: one at a time, released by
    // StopSearch. 0 started; 1 while another is not released or without a
    // record.
    static int SearchDev(const QTQUserParam* param);
    static void StopSearch();

    // The HTTP request of an ID lookup, the same the connection sends for a
    // device reached by ID; empty when the ID or the host could break out of it.
    static QByteArray IdLookupRequest(const char* deviceId, const char* host);

    // The play instance's cushion for a preview mode: false to leave the
    // instance's default.
    static bool CushionOf(uint32_t previewMode, signed char* enable, int* ms);

    // SDK callbacks, public for the tests that drive them directly.
    static void OnConnectionStatus(uint32_t code, void* user);
    static void OnAlarm(uint16_t type, void* data, uint32_t length, void* user);
    static bool OnLiveData(void* frame, uint32_t length, void* user);
    static void OnLiveMessage(unsigned code, void* user);
    static void OnCrossDay(unsigned code, void* user);
    static void OnStreamStatus(uint32_t code, void* user);
    static void OnRecordDetail(const RecordDetailRsp* item, void* user);
    static void OnRecordOutline(const RecordDayOutlineRsp* item, void* user);
    static bool OnPlaybackData(void* frame, uint32_t length, void* user);
    static void OnPlaybackStatus(uint32_t code, void* user);
    static void OnPlaybackMessage(unsigned code, void* user);
    static void OnDownloadStatus(uint32_t status, uint32_t position, void* user);
    static void OnDownloadStatusEx(uint32_t status, uint32_t value, uint32_t fileIndex, void* user);
    static bool OnTalkData(void* packet, uint32_t length, void* user);
    static int OnMicrophone(int length, const char* data, void* user);
    static void OnRemoteTest(uint16_t type, void* data, uint32_t length, void* user);
    static void OnUpgrade(uint32_t status, uintptr_t value, void* user);
    static bool OnLog(void* data, uint32_t length, void* user);
    static void OnSearch(const SearchDevRsp* item, void* user);
    static void OnIdLookup(const char* reply, int length, void* user);

    // Record searches made on this adapter (kept until the connection stops).
    int recordSearchContexts() const { return int(m_recordSearches.size()); }
    // Remote-test entries waiting for an answer.
    int remoteTestEntries() const;

    void* connectionUser() const { return m_connUser; }
    QObject* connectionReceiver() const { return m_connReceiver; }

private:
    static void Post(QObject* receiver, QEvent* event, int priority = 0);
    // For receivers that may go while their answer travels (configuration
    // pages): whether one still lives is decided on the GUI thread, where it
    // is destroyed, and an answer for one that went is dropped.
    static void PostGuarded(const QPointer<QObject>& receiver, QEvent* event);
    static void InstallViews();
    template <typename SdkParam>
    void Fill(SdkParam& p, const QTQNetConnectionParam* param);

    // Where the connection's status, alarm and analysis events go. Set
    // before the session starts and cleared after it stopped, so the
    // connection task only ever reads them.
    void* m_connUser = nullptr;
    QObject* m_connReceiver = nullptr;

    struct RecordSearch {
        QObject* receiver;
        void* user;
    };
    std::list<RecordSearch> m_recordSearches;

    // Device-side tests by message type; answers arrive on the connection
    // task, starts and stops on the caller's thread. An entry with no
    // receiver (stopped, or its receiver is gone) consumes its answer.
    struct TestEntry {
        QPointer<QObject> receiver;
        void* user = nullptr;
    };
    mutable QMutex m_testMutex;
    QMap<int, TestEntry> m_tests;

    // The running firmware upgrade's receiver (one per connection); read by
    // the upgrade's task.
    QMutex m_upgradeMutex;
    void* m_upgradeUser = nullptr;
    QPointer<QObject> m_upgradeReceiver;
};
