// The adapter of kind 0: pairs network SDK sessions with play instances and
// turns the SDKs' callbacks into events posted to the receivers the
// application named. Also owns the lazy start of both SDKs.
#pragma once

#include "QTQSdk.h"
#include "QTQosAdapter.h"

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
    void StopPreview(void* connection, _TQ_PREVIEW_* record) override;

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

    void* connectionUser() const { return m_connUser; }
    QObject* connectionReceiver() const { return m_connReceiver; }

private:
    static void Post(QObject* receiver, QEvent* event, int priority = 0);
    template <typename SdkParam>
    void Fill(SdkParam& p, const QTQNetConnectionParam* param);

    // Where the connection's status, alarm and analysis events go. Set
    // before the session starts and cleared after it stopped, so the
    // connection task only ever reads them.
    void* m_connUser = nullptr;
    QObject* m_connReceiver = nullptr;
};
