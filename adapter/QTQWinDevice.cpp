// Parameters, commands, device-side tests, firmware upgrade, the device log,
// device snapshots, the LAN search and the device-ID lookup.
#include "QTQWin.h"

#include "AddressLookup.h"
#include "QTQAdapterEvents.h"

#include <QCoreApplication>
#include <QXmlStreamReader>

#include <cstring>

namespace {

const QTQSdkTable& sdk()
{
    return QTQSdk();
}

DevConnection* Conn(void* connection)
{
    return static_cast<DevConnection*>(connection);
}

// The message type the device answers default parameters under.
constexpr uint32_t kDefaultParamType = 217;

// A test whose answer comes in several parts says so in its third byte.
constexpr int kMultiPartTest = 309;

// The LAN search's context, shared by the adapter (released by StopSearch)
// and the search (released by its end). Whoever lowers the count to zero
// frees it.
struct SearchContext {
    QObject* receiver;
    void* user;
    int refs;
    QMutex mutex;
};

// The one search not yet released. GUI thread only.
SearchContext* g_TQsearch = nullptr;

} // namespace

// ---- Parameters and commands ---------------------------------------------------------

bool QTQWin::QueryParam(void* connection, const TQNetQueryParamParam* param)
{
    return sdk().TQNetQueryParam(Conn(connection), param);
}

bool QTQWin::QueryParamEx(void* connection, const TQNetQueryParamParamEx* param)
{
    return sdk().TQNetQueryParamEx(Conn(connection), param);
}

bool QTQWin::QueryDefaultParam(void* connection, const TQNetQueryParamParam* param)
{
    return sdk().TQNetQueryDefaultParam(Conn(connection), param, kDefaultParamType);
}

bool QTQWin::QueryDefaultParamEx(void* connection, const TQNetQueryParamParamEx* param)
{
    return sdk().TQNetQueryDefaultParamEx(Conn(connection), param, kDefaultParamType);
}

bool QTQWin::QueryTemporaryParam(void* connection, const TQNetQueryTemporaryParamParam* param)
{
    return sdk().TQNetQueryTemporaryParam(Conn(connection), param);
}

bool QTQWin::SetParam(void* connection, const TQNetSetParamParam* param)
{
    return sdk().TQNetSetParam(Conn(connection), param);
}

bool QTQWin::SetParamEx(void* connection, const TQNetSetParamParamEx* param)
{
    return sdk().TQNetSetParamEx(Conn(connection), param);
}

bool QTQWin::PTZControl(void* connection, uint32_t command, const PTZControlReq* req)
{
    PTZControlReq copy = *req;
    return sdk().TQNetPTZControl(Conn(connection), command, &copy);
}

void QTQWin::SimpleCmd(void* connection, int subtype, int type, void* data, int length)
{
    TQNetCmdParam command{};
    command.msgType = uint32_t(type);
    command.msgSubType = uint32_t(subtype);
    command.data = data;
    command.length = length > 0 ? uint32_t(length) : 0;
    sdk().TQNetSimpleCmd(Conn(connection), &command);
}

// ---- Device-side tests ----------------------------------------------------------------

bool QTQWin::RemoteTest(void* connection, const QTQNetRemoteTestParam* param)
{
    const int type = param->msgType;
    {
        // A newer test of a type takes the answer from an older one.
        QMutexLocker lock(&m_testMutex);
        m_tests.insert(type, TestEntry{param->receiver, param->user});
    }
    TQNetRemoteTestParam request{};
    request.msgType = param->msgType;
    request.data = param->data;
    request.length = param->length;
    request.reserved = param->extra;
    request.userParam = this;
    request.callback = &QTQWin::OnRemoteTest;
    if (sdk().TQNetRemoteTest(Conn(connection), &request))
        return true;
    // No answer will come; a later notice of this type must not reach a
    // receiver that may be gone by then.
    QMutexLocker lock(&m_testMutex);
    m_tests.remove(type);
    return false;
}

void QTQWin::RemoteTestStop(int type)
{
    QMutexLocker lock(&m_testMutex);
    auto it = m_tests.find(type);
    if (it != m_tests.end())
        *it = TestEntry{};
}

void QTQWin::RemoteTestWithdraw(int type, QObject* receiver)
{
    QMutexLocker lock(&m_testMutex);
    auto it = m_tests.find(type);
    if (it != m_tests.end() && it->receiver == receiver)
        *it = TestEntry{};
}

bool QTQWin::GetRemoteTestNotify(void* user, QObject* receiver, int type)
{
    QMutexLocker lock(&m_testMutex);
    auto it = m_tests.find(type);
    // A receiver that went without stopping its test leaves the entry free
    // as a stop does.
    if (it == m_tests.end() || it->receiver)
        return false;
    it->receiver = receiver;
    it->user = user;
    return true;
}

int QTQWin::remoteTestEntries() const
{
    QMutexLocker lock(&m_testMutex);
    return int(m_tests.size());
}

void QTQWin::OnRemoteTest(uint16_t type, void* data, uint32_t length, void* user)
{
    auto* self = static_cast<QTQWin*>(user);
    if (!self)
        return;
    QMutexLocker lock(&self->m_testMutex);
    auto it = self->m_tests.find(type);
    if (it == self->m_tests.end())
        return;
    if (it->receiver && it->user)
        PostGuarded(it->receiver, new QAlaramEvent(QTQEvent::RemoteTest, type,
                                                   static_cast<const char*>(data), length, it->user));
    const bool morePartsFollow =
        type == kMultiPartTest && data && length > 2 && static_cast<const uint8_t*>(data)[2] == 1;
    if (!morePartsFollow)
        self->m_tests.erase(it);
}

// ---- Firmware upgrade, log, snapshot ----------------------------------------------------

void* QTQWin::StartRemoteUpgrade(void* connection, const QTQNetRemoteUpgradeParam* param)
{
    {
        QMutexLocker lock(&m_upgradeMutex);
        m_upgradeUser = param->user;
        m_upgradeReceiver = param->receiver;
    }
    TQNetRemoteUpgradeParam request{};
    request.path = const_cast<char*>(param->path);
    request.callback = &QTQWin::OnUpgrade;
    request.userParam = this;
    request.kind = param->kind;
    request.channelMask = param->channelMask;
    return sdk().TQNetStartRemoteUpgrade(Conn(connection), &request);
}

void QTQWin::StopRemoteUpgrade(void** upgrade)
{
    sdk().TQNetStopRemoteUpgrade(upgrade);
}

void QTQWin::OnUpgrade(uint32_t status, uintptr_t value, void* user)
{
    auto* self = static_cast<QTQWin*>(user);
    if (!self)
        return;
    QMutexLocker lock(&self->m_upgradeMutex);
    if (!self->m_upgradeReceiver)
        return;
    PostGuarded(self->m_upgradeReceiver, new QFileEvent(QTQEvent::UpgradeStatus, status,
                                                        reinterpret_cast<void*>(value),
                                                        self->m_upgradeUser, 0));
}

bool QTQWin::QueryLog(void* connection, const QTQNetQueryLogParam* param)
{
    // The query answers inside the call; the page that asked may go
    // meanwhile when the call runs on a worker.
    QPointer<QObject> receiver(param->receiver);
    TQNetQueryLogParam request{};
    request.query = param->query;
    request.userParam = &receiver;
    request.callback = &QTQWin::OnLog;
    return sdk().TQNetQueryLog(Conn(connection), &request);
}

bool QTQWin::OnLog(void* data, uint32_t length, void* user)
{
    const auto* receiver = static_cast<const QPointer<QObject>*>(user);
    if (receiver && *receiver)
        PostGuarded(*receiver, new QQueryLogEvent(QTQEvent::QueryLog, static_cast<const char*>(data), length,
                                                  receiver->data()));
    return true;
}

bool QTQWin::NetCapture(void* connection, const QTQNetDevCaptureParam* param)
{
    TQNetDevCaptureParam request;
    static_assert(sizeof request == sizeof *param, "the capture record is the SDK's own");
    std::memcpy(&request, param, sizeof request);
    // The picture path is the caller's fixed field: it ends inside it.
    request.path[sizeof request.path - 1] = '\0';
    return sdk().TQNetCapture(Conn(connection), &request);
}

// ---- LAN search ---------------------------------------------------------------------------

int QTQWin::SearchDev(const QTQUserParam* param)
{
    if (g_TQsearch || !param)
        return 1;
    auto* context = new SearchContext{param->receiver, param->user, 2, {}};
    g_TQsearch = context;
    TQNetSearchParam request{};
    request.callback = &QTQWin::OnSearch;
    request.userParam = context;
    request.option = uint8_t(param->extra & 0xFF);
    sdk().TQNetSearchDev(&request);
    return 0;
}

void QTQWin::StopSearch()
{
    SearchContext* context = g_TQsearch;
    if (!context)
        return;
    g_TQsearch = nullptr;
    context->mutex.lock();
    context->receiver = nullptr;
    context->user = nullptr;
    const bool last = --context->refs == 0;
    context->mutex.unlock();
    if (last)
        delete context;
}

void QTQWin::OnSearch(const SearchDevRsp* item, void* user)
{
    auto* context = static_cast<SearchContext*>(user);
    if (!context)
        return;
    context->mutex.lock();
    if (context->receiver) {
        if (item)
            Post(context->receiver,
                 new QDevDataEvent(QTQEvent::SearchResult, item, sizeof(SearchDevRsp),
                                   context->user));
        else
            Post(context->receiver, new QDevDataEvent(QTQEvent::SearchResult, nullptr, 0, nullptr));
    }
    const bool last = !item && --context->refs == 0;
    context->mutex.unlock();
    if (last)
        delete context;
}

// ---- Device-ID lookup ---------------------------------------------------------------------

QByteArray QTQWin::IdLookupRequest(const char* deviceId, const char* host)
{
    if (!deviceId || !host)
        return QByteArray();
    return QByteArray::fromStdString(tqnet::DdnsRequest(deviceId, host));
}

void* QTQWin::GetIpAndPortFromIDStart(const QTQIDConnectionParam* param)
{
    QByteArray text = IdLookupRequest(param->deviceId, param->host);
    if (text.isEmpty())
        return nullptr;
    TQNetHttpReqEx request{};
    request.request = text.data();
    request.length = uint32_t(text.size());
    request.host = const_cast<char*>(param->host);
    request.port = 80;
    // The caller's three values are the requester's time-outs and attempts,
    // field by field.
    uint32_t values[5];
    std::memcpy(values, &param->value1, 8);
    std::memcpy(values + 2, &param->value2, 8);
    values[4] = param->value3;
    request.readTimeoutMs = values[0];
    request.socketTimeoutSec = values[1];
    request.retryForever = values[2];
    request.attempts = values[3];
    request.pauseSec = values[4];
    std::strcpy(request.endMarker, "</response>");
    request.userParam = param->receiver;
    request.callback = &QTQWin::OnIdLookup;
    // The requester keeps its own copy of the text.
    return sdk().TQNetHttpReqDevStart(&request);
}

void QTQWin::GetIpAndPortFromIDStop(void* lookup)
{
    auto* handle = static_cast<CIDConnection*>(lookup);
    sdk().TQNetHttpReqDevStop(&handle);
}

void QTQWin::OnIdLookup(const char* reply, int length, void* user)
{
    auto* receiver = static_cast<QObject*>(user);
    if (!receiver)
        return;
    QByteArray address;
    uint16_t mediaPort = 0;
    uint16_t httpPort = 0;
    if (reply && length > 0) {
        const QByteArray text(reply, int(strnlen(reply, size_t(length))));
        const int from = text.indexOf("<response");
        QXmlStreamReader xml(from >= 0 ? text.mid(from) : QByteArray());
        int found = 0;
        while (found < 3 && !xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            const QStringView name = xml.name();
            if (name == QLatin1String("RemoteIP")) {
                address = xml.readElementText().toLatin1();
                ++found;
            } else if (name == QLatin1String("MediaPort")) {
                mediaPort = xml.readElementText().toUShort();
                ++found;
            } else if (name == QLatin1String("HttpPort")) {
                httpPort = xml.readElementText().toUShort();
                ++found;
            }
        }
    }
    // The server's answer becomes an address the caller connects to: nothing
    // but a plain host name or a numeric address gets through.
    if (!tqnet::IsPlainHost(address.toStdString()))
        address.clear();
    Post(receiver, new QIDLoginEvent(QTQEvent::IDLogin, address.constData(), mediaPort, httpPort));
}
