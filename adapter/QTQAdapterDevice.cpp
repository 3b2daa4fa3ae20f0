// Parameters, PTZ, device-side tests, LAN search, snapshots, the device log,
// simple commands, firmware upgrade and the device-ID lookup.
#include "QTQAdapter.h"

#include "QTQAdapter_p.h"
#include "QTQSdk.h"

#include <cstring>

using namespace qtq;

namespace {

// 0 when the handle's adapter did it, 1 when it failed or the handle cannot.
template <typename Param, typename Call>
int OnConnection(void* handle, const Param* param, Call call)
{
    // The connection is looked up before the adapter is touched, so the call runs with a live
    // connection and a non-null parameter or not at all.
    void* connection = ConnectionOf(handle);
    if (!connection || !param)
        return 1;
    // Adapter methods answer true for success, while callers of these functions expect 0, so the
    // answer is turned round: a PTZControl that gives true comes out as 0, and false comes out as
    // 1.
    return call(AdapterOf(handle), connection) ? 0 : 1;
}

// The caller-buffer read made through the callback form, counting the items.
struct CountedRead {
    const TQNetQueryParamParamEx* param;
    // Items delivered so far, including those that found no room in the caller's buffer.
    uint32_t items;
};

// Copies the fixed block into the caller's buffer. CountedQuery registers it only when that buffer
// exists and paramSize is not zero, and it relies on data holding at least paramSize bytes.
void CountedBlock(void* data, void* user)
{
    const auto* read = static_cast<CountedRead*>(user);
    std::memcpy(read->param->param, data, read->param->paramSize);
}

// Stores one item at the next free slot and counts it. With itemSize 16 and itemCapacity 2, the
// first two items land at offsets 0 and 16; a third is not copied but still raises the count to 3.
void CountedItem(void* data, void* user)
{
    auto* read = static_cast<CountedRead*>(user);
    const TQNetQueryParamParamEx* p = read->param;
    // The index is widened to size_t before the multiplication, so on a 64-bit build the offset is
    // not cut to 32 bits.
    if (read->items < p->itemCapacity)
        std::memcpy(static_cast<char*>(p->items) + size_t(read->items) * p->itemSize, data, p->itemSize);
    ++read->items;
}

// Runs a buffer read through the callback query, because the callbacks let the items be counted as
// they come. The block and the items go straight into the caller's buffers, so a query that fails
// halfway may leave them partly filled.
int CountedQuery(void* handle, const TQNetQueryParamParamEx* param, uint32_t* received, bool defaults)
{
    // Cleared before anything can fail, so a caller that ignores the result still finds 0 and not
    // an old count.
    if (received)
        *received = 0;
    // Both read and q live on this stack frame and the callbacks reach read through userParam, so
    // the callbacks may run only while the query call below is in progress.
    CountedRead read{param, 0};
    TQNetQueryParamParam q{};
    // A null param just leaves q zeroed; OnConnection then answers 1 without running the lambda.
    if (param) {
        q.paramType = param->paramType;
        q.request = param->request;
        q.paramSize = param->paramSize;
        // A callback is registered only for a buffer the caller gave with a non-zero size;
        // otherwise it stays null and that part of the answer is not copied. Without an item
        // callback the count stays 0 too.
        q.paramCallback = param->param && param->paramSize ? &CountedBlock : nullptr;
        q.itemSize = param->itemSize;
        q.itemCallback = param->items && param->itemSize ? &CountedItem : nullptr;
        q.userParam = &read;
        q.timeoutMs = param->timeoutMs;
    }
    const int result = OnConnection(handle, param, [&](QTQosAdapter* a, void* c) {
        return defaults ? a->QueryDefaultParam(c, &q) : a->QueryParam(c, &q);
    });
    // The count may exceed itemCapacity: 3 with a capacity of 2 means two slots are filled and one
    // item was dropped. Callers must bound their loop by the capacity.
    if (result == 0 && received)
        *received = read.items;
    return result;
}

} // namespace

int QTQAdapterPTZControl(void* handle, uint32_t command, const PTZControlReq* req)
{
    return OnConnection(handle, req, [&](QTQosAdapter* a, void* c) {
        return a->PTZControl(c, command, req);
    });
}

int QTQAdapterQueryParam(void* handle, const TQNetQueryParamParam* param)
{
    return OnConnection(handle, param, [&](QTQosAdapter* a, void* c) {
        return a->QueryParam(c, param);
    });
}

int QTQAdapterQueryParamEx(void* handle, const TQNetQueryParamParamEx* param)
{
    return OnConnection(handle, param, [&](QTQosAdapter* a, void* c) {
        return a->QueryParamEx(c, param);
    });
}

int QTQAdapterQueryDefaultParam(void* handle, const TQNetQueryParamParam* param)
{
    return OnConnection(handle, param, [&](QTQosAdapter* a, void* c) {
        return a->QueryDefaultParam(c, param);
    });
}

int QTQAdapterQueryDefaultParamEx(void* handle, const TQNetQueryParamParamEx* param)
{
    return OnConnection(handle, param, [&](QTQosAdapter* a, void* c) {
        return a->QueryDefaultParamEx(c, param);
    });
}

// Unlike the two-argument overload, this goes through CountedQuery and not the adapter's own
// QueryParamEx, which is how the caller gets a count.
int QTQAdapterQueryParamEx(void* handle, const TQNetQueryParamParamEx* param, uint32_t* received)
{
    return CountedQuery(handle, param, received, false);
}

int QTQAdapterQueryDefaultParamEx(void* handle, const TQNetQueryParamParamEx* param, uint32_t* received)
{
    return CountedQuery(handle, param, received, true);
}

int QTQAdapterQueryTemporaryParam(void* handle, const TQNetQueryTemporaryParamParam* param)
{
    return OnConnection(handle, param, [&](QTQosAdapter* a, void* c) {
        return a->QueryTemporaryParam(c, param);
    });
}

int QTQAdapterSetParam(void* handle, const TQNetSetParamParam* param)
{
    return OnConnection(handle, param, [&](QTQosAdapter* a, void* c) {
        return a->SetParam(c, param);
    });
}

int QTQAdapterSetParamEx(void* handle, const TQNetSetParamParamEx* param)
{
    return OnConnection(handle, param, [&](QTQosAdapter* a, void* c) {
        return a->SetParamEx(c, param);
    });
}

TQNetRequestResult QTQAdapterTakeLastRequest()
{
    return QTQSdk().TQNetTakeLastRequest();
}

int QTQAdapterRemoteTest(void* handle, const QTQNetRemoteTestParam* param)
{
    return OnConnection(handle, param, [&](QTQosAdapter* a, void* c) {
        return a->RemoteTest(c, param);
    });
}

// The connection serves only as a gate here: the adapter is told the test type and nothing else.
void QTQAdapterRemoteTestStop(void* handle, int type)
{
    if (ConnectionOf(handle))
        AdapterOf(handle)->RemoteTestStop(type);
}

void QTQAdapterRemoteTestWithdraw(void* handle, int type, QObject* receiver)
{
    if (ConnectionOf(handle))
        AdapterOf(handle)->RemoteTestWithdraw(type, receiver);
}

bool QTQAdapterGetRemoteTestNotify(void* handle, void* user, QObject* receiver, int type)
{
    if (!ConnectionOf(handle))
        return false;
    return AdapterOf(handle)->GetRemoteTestNotify(user, receiver, type);
}

// A null return means no transfer was started. Otherwise the pointer belongs to the transfer and
// is handed back through QTQAdapterStopRemoteUpgrade.
void* QTQAdapterStartRemoteUpgrade(void* handle, const QTQNetRemoteUpgradeParam* param)
{
    void* connection = ConnectionOf(handle);
    if (!connection || !param || !param->path)
        return nullptr;
    return AdapterOf(handle)->StartRemoteUpgrade(connection, param);
}

void QTQAdapterStopRemoteUpgrade(void* handle, void** upgrade)
{
    if (!upgrade || !*upgrade)
        return;
    // Asks for the adapter and not the connection, so a handle that still has its adapter stops
    // the transfer there.
    if (QTQosAdapter* adapter = AdapterOf(handle)) {
        adapter->StopRemoteUpgrade(upgrade);
        return;
    }
    // The session the transfer started on has ended (the device logged out
    // or went before the stop came): the transfer is stopped and freed all
    // the same.
    QTQSdk().TQNetStopRemoteUpgrade(upgrade);
}

// The library is brought up before the kind is looked at, so a failed start gives 1 for every
// kind. A kind that has no LAN search then answers 0 without searching.
int QTQAdapterSearchDev(int kind, const QTQUserParam* param)
{
    if (!QTQWin::InitLib())
        return 1;
    if (kind != QTQKindDevice && kind != QTQKindNone)
        return 0;
    return QTQWin::SearchDev(param);
}

int QTQAdapterStopSearch(int kind)
{
    if (!QTQWin::InitLib())
        return 1;
    if (kind == QTQKindDevice || kind == QTQKindNone)
        QTQWin::StopSearch();
    return 0;
}

// Success is 1 here and failure or a null request is 0, the reverse of the OnConnection functions.
int QTQAdapterSetNewDevInfo(const _NewNetMDevInfoReq_* req)
{
    if (!req)
        return 0;
    return QTQSdk().TQNetSetNewDevInfo(req) ? 1 : 0;
}

// Kind 0 asks the device for the picture over the connection and ignores play; kind 1 takes it
// from a running play instance and returns the SDK's own result unchanged. Any other kind answers
// 1.
int QTQAdapterCapture(void* handle, const QTQNetDevCaptureParam* param, int kind,
                      unsigned long play)
{
    if (!param)
        return 1;
    if (kind == 0) {
        return OnConnection(handle, param, [&](QTQosAdapter* a, void* c) {
            return a->NetCapture(c, param);
        });
    }
    if (kind == 1 && CanPlay(handle, play)) {
        // The path field may be filled to its last byte with no terminator. The copy is one byte
        // longer and zeroed first, so the string handed to the SDK always ends.
        char path[sizeof param->path + 1] = {};
        std::memcpy(path, param->path, sizeof param->path);
        return QTQSdk().TQPlayCapturePicture(Instance(play), path);
    }
    return 1;
}

// Answers 1 when the query was accepted and 0 otherwise, the reverse of the parameter queries.
int QTQAdapterQueryLog(void* handle, QTQNetQueryLogParam* param)
{
    void* connection = ConnectionOf(handle);
    if (!connection || !param)
        return 0;
    return AdapterOf(handle)->QueryLog(connection, param) ? 1 : 0;
}

// Without a connection the command is dropped, and the caller gets no sign of it.
void QTQAdapterSimpleCmd(void* handle, int subtype, int type, void* data, int length)
{
    void* connection = ConnectionOf(handle);
    if (connection)
        AdapterOf(handle)->SimpleCmd(connection, subtype, type, data, length);
}

// Needs only the adapter, not a connection, so a lookup can start on a handle that is not logged
// in.
void* QTQAdapterStartGetIpAndPortFromID(void* handle, QTQIDConnectionParam* param)
{
    if (!AdapterOf(handle) || !param)
        return nullptr;
    return AdapterOf(handle)->GetIpAndPortFromIDStart(param);
}

void QTQAdapterStoptGetIpAndPortFromID(void* handle, void* lookup)
{
    if (AdapterOf(handle) && lookup)
        AdapterOf(handle)->GetIpAndPortFromIDStop(lookup);
}
