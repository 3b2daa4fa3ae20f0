#include "QTQWin.h"

#include "QTQAdapterEvents.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QOpenGLContext>

#include <memory>

namespace {

// 1 while the SDKs are not started. Used on the GUI thread only.
int g_TQInited = 1;
bool g_viewsInstalled = false;

const QTQSdkTable& sdk()
{
    return QTQSdk();
}

enum : uint16_t { kAnalysisReport = 566, kAnalysisReportEx = 568 };

// Guards the receivers of live previews: a stream's threads read one and
// post to it under this lock, and a receiver leaves its record under it, so
// that a tile deleted while a worker still stops its stream is never posted
// to. One lock for all previews: the posts it covers are rare (status,
// instance messages, day changes), never frames.
QMutex& previewReceivers()
{
    static QMutex mutex;
    return mutex;
}

} // namespace

// Widgets get the play SDK's Qt views once a GUI application exists that
// can draw with OpenGL on a screen. Without it a view's GL widget would take
// the window down at its first paint, or stay blank; pictures are then
// decoded but not drawn. The platforms without a screen are told by name:
// offscreen makes a GL context through the X server whenever DISPLAY is
// set, yet refuses every OpenGL widget.
void QTQWin::InstallViews()
{
    if (g_viewsInstalled || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    g_viewsInstalled = true;
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return;
    // The views need OpenGL. The probe loads the driver (tens of
    // milliseconds on a software rasteriser), which the first view would do
    // anyway: it runs before the first view, never at the SDK's start, so
    // that no window waits for it.
    const QOpenGLContext* shared = QOpenGLContext::globalShareContext();
    bool works = shared && shared->isValid();
    if (!shared) {
        QOpenGLContext probe;
        works = probe.create();
    }
    if (works)
        sdk().TQPlayQtViewInstall();
}

// ---- SDK start -------------------------------------------------------------

bool QTQWin::InitLib()
{
    if (g_TQInited == 0)
        return true;
    if (!sdk().TQNetInit())
        return false;
    if (sdk().TQPlayInitPlayLib(nullptr, 0, nullptr) != 0) {
        // The next try starts the network SDK afresh.
        sdk().TQNetRelease();
        return false;
    }
    g_TQInited = 0;
    return true;
}

void QTQWin::ReleaseLib()
{
    if (g_TQInited != 0)
        return;
    sdk().TQNetRelease();
    sdk().TQPlayDeinitPlayLib();
    g_TQInited = 1;
}

bool QTQWin::LibStarted()
{
    return g_TQInited == 0;
}

// ---- Connection --------------------------------------------------------------

// The fields both connection records share, from the caller's record; the
// caller's user and receiver stay here, the SDK reports to this adapter.
template <typename SdkParam>
void QTQWin::Fill(SdkParam& p, const QTQNetConnectionParam* param)
{
    p.host = const_cast<char*>(param->host);
    p.port = param->port;
    p.user = const_cast<char*>(param->userName);
    p.password = const_cast<char*>(param->password);
    p.userParam = this;
    p.autoReconnect = param->autoReconnect;
    p.alarmCallback = &QTQWin::OnAlarm;
    p.alarmSubscribe = param->alarmSubscribe;
    p.statusCallback = &QTQWin::OnConnectionStatus;
    m_connUser = param->user;
    m_connReceiver = param->receiver;
}

void* QTQWin::ConnectionStart(const QTQNetConnectionParam* param)
{
    TQNetConnectionParam p{};
    Fill(p, param);
    return sdk().TQNetConnectionStart(&p);
}

void* QTQWin::ConnectionStartEx(const QTQNetConnectionParamEx* param)
{
    TQNetConnectionParamEx p{};
    Fill(p, param);
    p.loginType = param->loginType;
    p.idServer = const_cast<char*>(param->idServer);
    p.loginFlag = 0;
    p.loginOptionA = param->loginOptionA;
    p.loginOptionB = param->loginOptionB;
    // Credentials go as entered: the devices of this family expect them so.
    p.credentialFlags = 0;
    return sdk().TQNetConnectionStartEx(&p);
}

void QTQWin::ConnectionStop(void** connection)
{
    // Returns after the connection task ended: no callback reads the
    // receiver afterwards.
    sdk().TQNetConnectionStop(reinterpret_cast<DevConnection**>(connection));
    m_connUser = nullptr;
    m_connReceiver = nullptr;
    m_recordSearches.clear();
    {
        QMutexLocker lock(&m_testMutex);
        m_tests.clear();
    }
    QMutexLocker lock(&m_upgradeMutex);
    m_upgradeUser = nullptr;
    m_upgradeReceiver.clear();
}

bool QTQWin::GetDevInfo(void* connection, LoginRsp* reply, int length)
{
    if (length < 0)
        return false;
    return sdk().TQNetGetDevInfo(static_cast<DevConnection*>(connection), reply, uint32_t(length));
}

bool QTQWin::AlarmSubscribe(void* connection, int on)
{
    return sdk().TQNetAlarmSubscribe(static_cast<DevConnection*>(connection), on != 0);
}

// ---- Live preview --------------------------------------------------------------

bool QTQWin::CushionOf(uint32_t previewMode, signed char* enable, int* ms)
{
    static const int kSpan[] = {0, 300, 400, 500, 1000, 2000, 5000, 100, 200};
    if (previewMode >= sizeof kSpan / sizeof kSpan[0])
        return false;
    *enable = previewMode == 0 ? 0 : 1;
    *ms = kSpan[previewMode];
    return true;
}

namespace {

// The stream a live start names: the leading fields of the preview
// parameters, nothing else.
TQNetPreviewParam StreamRequest(const QTQNetPreviewParam* preview)
{
    TQNetPreviewParam request{};
    request.channel = preview->channel;
    request.type = preview->type;
    request.content = preview->content;
    request.timepos = preview->timepos;
    request.reserved = preview->reserved;
    request.protocol = preview->protocol;
    request.autoreconnect = preview->autoreconnect;
    return request;
}

} // namespace

_TQ_PREVIEW_* QTQWin::StartPreview(void* connection, const QTQNetPreviewParam* preview,
                                   const PlayPreviewParam* play)
{
    auto* record = new _TQ_PREVIEW_{};
    record->receiver = preview->receiver;
    record->user = preview->user;
    record->owner = this;

    void* instance = sdk().TQPlayCreatePlayInstance(TQPLAY_LIVE_STREAM);
    if (!instance) {
        delete record;
        return nullptr;
    }
    record->play = instance;
    sdk().TQPlaySetCallbackMessageEx(instance, &QTQWin::OnLiveMessage, record);
    if (play->widget) {
        InstallViews();
        sdk().TQPlaySetPlayWnd(instance, play->widget);
        sdk().TQPlayStartPlay(instance);
    }
    signed char enable = 0;
    int ms = 0;
    if (CushionOf(preview->previewMode, &enable, &ms))
        sdk().TQPlaySetCushionRange(instance, enable, ms);
    if (play->widget) {
        // The play SDK takes and ignores picture callbacks; no picture event
        // ever comes of it.
        sdk().TQPlayImageCallback(instance, nullptr, record);
    }
    sdk().TQPlaySetCrossDayCallbackMessageEx(instance, &QTQWin::OnCrossDay, record);

    TQNetPreviewParam request = StreamRequest(preview);
    request.dataCallback = &QTQWin::OnLiveData;
    request.userParam = record;
    request.statusCallback = &QTQWin::OnStreamStatus;
    if (play->flags & QTQPreviewKeyFrameApart) {
        bool joined = false;
        record->stream = sdk().TQNetJoinPreview(static_cast<DevConnection*>(connection), &request, &joined);
        record->flags = joined ? QTQPreviewJoined : 0;
    } else {
        record->stream = sdk().TQNetStartPreview(static_cast<DevConnection*>(connection), &request);
    }
    if (!record->stream) {
        sdk().TQPlayStopPlay(instance);
        sdk().TQPlayDestroyPlayInstance(instance);
        delete record;
        return nullptr;
    }
    return record;
}

bool QTQWin::AskJoinKeyFrame(void* connection, const QTQNetPreviewParam* preview)
{
    const TQNetPreviewParam request = StreamRequest(preview);
    return sdk().TQNetAskJoinKeyFrame(static_cast<DevConnection*>(connection), &request);
}

void QTQWin::StopPreview(void* connection, _TQ_PREVIEW_* record)
{
    // After this the stream calls no more into the record (the network SDK
    // waits for its receive task when this was the last client).
    sdk().TQNetStopPreview(static_cast<DevConnection*>(connection), record);
    if (record->play) {
        sdk().TQPlayStopPlay(record->play);
        sdk().TQPlayDestroyPlayInstance(record->play);
    }
    delete record;
}

void QTQWin::LeavePreview(_TQ_PREVIEW_* record)
{
    QMutexLocker lock(&previewReceivers());
    record->receiver = nullptr;
}

// ---- Callbacks ---------------------------------------------------------------------

void QTQWin::Post(QObject* receiver, QEvent* event, int priority)
{
    QCoreApplication::postEvent(receiver, event, priority);
}

void QTQWin::PostGuarded(const QPointer<QObject>& receiver, QEvent* event)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || !receiver) {
        delete event;
        return;
    }
    // Reading the pointer here on the SDK's thread races with the receiver's
    // end; the hop to the GUI thread does not. The event is owned by the
    // queued call until it is posted or dropped.
    auto owned = std::make_shared<std::unique_ptr<QEvent>>(event);
    QMetaObject::invokeMethod(
        app,
        [receiver, owned] {
            if (receiver)
                QCoreApplication::postEvent(receiver.data(), owned->release());
        },
        Qt::QueuedConnection);
}

void QTQWin::OnConnectionStatus(uint32_t code, void* user)
{
    if (!user)
        return;
    if (code <= 122) {
        auto* self = static_cast<QTQWin*>(user);
        if (self->m_connReceiver)
            Post(self->m_connReceiver,
                 new QConnectEvent(QTQEvent::ConnectStatus, int(code), self->m_connUser));
        return;
    }
    // A stream or playback without a status callback of its own reports
    // through the connection, with its record as the user.
    auto* record = static_cast<_TQ_PREVIEW_*>(user);
    if (code >= 200 && code <= 207) {
        QMutexLocker lock(&previewReceivers());
        if (record->receiver && record->user)
            Post(record->receiver,
                 new QConnectEvent(QTQEvent::StreamStatus, int(code), record->user));
        return;
    }
    if (code == 303 || code == 306 || code == 307) {
        QTQWin* owner = record->owner;
        if (owner && owner->m_connReceiver)
            Post(owner->m_connReceiver,
                 new QPlayEvent(QTQEvent::PlaybackStatus, int(code), owner->m_connUser));
    }
}

void QTQWin::OnAlarm(uint16_t type, void* data, uint32_t length, void* user)
{
    auto* self = static_cast<QTQWin*>(user);
    if (!self || !self->m_connReceiver)
        return;
    const char* bytes = static_cast<const char*>(data);
    QEvent* event = nullptr;
    if (type == kAnalysisReport || type == kAnalysisReportEx)
        event = new QInAnalysisEvent(QTQEvent::InAnalysis, type, bytes, length, self->m_connUser);
    else
        event = new QAlaramEvent(QTQEvent::Alarm, type, bytes, length, self->m_connUser);
    Post(self->m_connReceiver, event);
}

bool QTQWin::OnLiveData(void* frame, uint32_t length, void* user)
{
    auto* record = static_cast<_TQ_PREVIEW_*>(user);
    if (!record || !record->play)
        return false;
    return sdk().TQPlayInputNetFrame(record->play, static_cast<__TQ_FRAME_S__*>(frame),
                                     int(length)) == 0;
}

void QTQWin::OnLiveMessage(unsigned code, void* user)
{
    auto* record = static_cast<_TQ_PREVIEW_*>(user);
    if (!record)
        return;
    QMutexLocker lock(&previewReceivers());
    if (!record->receiver || !record->user)
        return;
    Post(record->receiver, new QPreviewStatus(QTQEvent::PreviewStatus, int(code)),
         Qt::HighEventPriority);
}

void QTQWin::OnCrossDay(unsigned code, void* user)
{
    auto* record = static_cast<_TQ_PREVIEW_*>(user);
    if (!record)
        return;
    QMutexLocker lock(&previewReceivers());
    if (!record->receiver)
        return;
    Post(record->receiver, new QCrossDayEvent(QTQEvent::CrossDay, int(code), record));
}

void QTQWin::OnStreamStatus(uint32_t code, void* user)
{
    // What the tile acts on: the stream opened, an opening failed, or the
    // device refused it and said why. The rest (waiting for the login,
    // opening, closed) says nothing the tile does not know.
    switch (code) {
    case TQNetMsgPreviewOpenStreamSuccess:
    case TQNetMsgPreviewOpenStreamFail:
    case TQNetMsgPreviewMaxPrevNumErr:
    case TQNetMsgRecordPlayDevicePlayback:
    case TQNetMsgNoBandWidth:
    case TQNetMsgNoPreviewAuth:
        break;
    default:
        return;
    }
    auto* record = static_cast<_TQ_PREVIEW_*>(user);
    if (!record)
        return;
    QMutexLocker lock(&previewReceivers());
    if (!record->receiver || !record->user)
        return;
    // The record, not the tile, goes with it: a tile that has started
    // another stream since tells the old stream's late reports apart.
    Post(record->receiver, new QConnectEvent(QTQEvent::StreamStatus, int(code), record));
}
