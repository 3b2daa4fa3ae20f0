// A real device's network session: the login through the SDK adapter, the
// connection status (a TQDevice::STATUS: 0 online, 1 offline, 2 connecting)
// and what the network library says of it, the login reply with the remote
// rights and capabilities read from it, and the logout, which waits for the
// round trips of other threads inside the connection. Only the device whose
// login() started a session stops it; a copy reads its original's handle.
// Runs on the GUI thread, except the two-way talk record.
#pragma once

#include "TQDeviceCallGate.h"
#include "TQLoginReply.h"

#include <QString>

#include <atomic>
#include <memory>

class QNetworkReply;
class QObject;
class QTimer;
class TQDevice;
class TQDeviceAdapter;
class TQDeviceReports;
class TQMediaPortRequest;
struct _TQ_DUALTALk_;

class TQDeviceSession
{
public:
    // The adapter is the seam's one when the device is made; the timer and
    // the device page request are children of the device.
    TQDeviceSession(TQDevice& device, TQDeviceReports& reports);
    TQDeviceSession(const TQDeviceSession&) = delete;
    TQDeviceSession& operator=(const TQDeviceSession&) = delete;

    // Stops the session when this device started it, with its two-way talk;
    // a copy's session goes on. For the device's end.
    void end();
    // Takes the state a copy reads: kind, zero channel and remote rights,
    // and the status and handle unless this device owns a session.
    void copyFrom(const TQDeviceSession& other);

    TQDeviceAdapter* adapter() const { return m_adapter; }

    void login();
    // Starts a connection with the device's address and account; the
    // adapter's handle, or null.
    void* connect(QObject* receiver, void* user, int alarmSubscribe, int autoReconnect);
    void logout(bool flag);
    void logoutRemote(void* handle);
    void setStatus(int status);
    int status() const { return m_status; }
    void* handle() const { return m_handle; }
    bool ownsSession() const { return m_ownsSession; }
    // Forgets a handle taken from another device (an owner's session ends
    // only by its logout).
    void forgetBorrowedHandle();
    std::shared_ptr<TQDeviceCallGate> callGate() const { return m_callGate; }
    const unsigned char* remoteRight() const { return m_remoteRight; }
    int getDevinfo(void* handle, LoginRsp* reply);
    // The device went away: its channels count as not connected and it is
    // connecting again.
    void flagOff();
    void correctChannelNum();
    void getCGIInfo();
    void onDevicePageReply(QNetworkReply* reply);
    const TQLoginReply& loginReply() const { return m_loginRsp; }
    int devKind() const { return m_devKind; }
    bool hasZeroChannel() const { return m_hasZeroChannel; }
    void setHasZeroChannel(bool on) { m_hasZeroChannel = on; }
    const QString& lastMessage() const { return m_lastMessage; }
    void tellIfUnreachable() { m_tellUnreachable = true; }
    bool channelsNoticePending() const;
    // The channels are ready: the notice goes out once.
    void channelsSettled();
    // The relay dropped the device: a new session is tried.
    void relayOffline();

    // A status the network library posted for this session.
    void onConnectStatus(int code);

    _TQ_DUALTALk_* dualtalk() const { return m_curDualtalk.load(); }
    bool holdDualtalk(_TQ_DUALTALk_* talk);
    _TQ_DUALTALk_* takeDualtalk() { return m_curDualtalk.exchange(nullptr); }

private:
    void start();
    // Stops the connection this device owns, the two-way talk first.
    void stopOwned();
    void onLoginSuccess();
    void refuseLogin(int text);
    void connectionFailed();
    void refuseNoRight();
    void showMessage(const QString& text);

    TQDevice& m_device;
    TQDeviceReports& m_reports;
    TQDeviceAdapter* m_adapter;
    TQLoginReply m_loginRsp;
    int m_devKind = 0;
    bool m_hasZeroChannel = false;
    QString m_lastMessage;
    int m_status = 1; // offline
    void* m_handle = nullptr;
    bool m_ownsSession = false;
    std::atomic<_TQ_DUALTALk_*> m_curDualtalk{nullptr};
    unsigned char m_remoteRight[TQLoginReply::RightSize] = {};
    bool m_failNotice = false;
    bool m_tellUnreachable = false;
    QTimer* m_loginTimer;
    TQMediaPortRequest* m_mediaPort = nullptr;
    std::shared_ptr<TQDeviceCallGate> m_callGate = std::make_shared<TQDeviceCallGate>();
};
