#include "RemoteTestCall.h"

#include "PageExchange.h"
#include "ParamDlg.h"

#include <QTQAdapterRecords.h>

#include <memory>

namespace {

PageExchange* exchangeOf(ParamDlg* page)
{
    return page && page->pServerInfo ? page->pServerInfo->exchange : nullptr;
}

} // namespace

namespace RemoteTestCall {

void send(ParamDlg* page, quint16 type, QByteArray request, quint32 timeoutMs, Done done)
{
    PageExchange* exchange = exchangeOf(page);
    if (!exchange) {
        done(false);
        return;
    }
    auto ok = std::make_shared<bool>(false);
    void* user = page;
    QObject* receiver = page;
    exchange->runAside(
        page,
        [type, request, timeoutMs, user, receiver, ok](void* handle, TQDeviceAdapter& adapter) mutable {
            if (!handle)
                return;
            QTQNetRemoteTestParam p{type, request.isEmpty() ? nullptr : request.data(), quint32(request.size()),
                                    timeoutMs, user, receiver};
            *ok = adapter.RemoteTest(handle, &p) == 0;
        },
        [ok, done] { done(*ok); });
}

void stop(ParamDlg* page, const QVector<int>& types)
{
    PageExchange* exchange = exchangeOf(page);
    if (!exchange || types.isEmpty())
        return;
    exchange->runToEnd([types](void* handle, TQDeviceAdapter& adapter) {
        if (handle)
            for (int type : types)
                adapter.RemoteTestStop(handle, type);
    });
}

void attach(ParamDlg* page, quint16 type, Done done)
{
    PageExchange* exchange = exchangeOf(page);
    if (!exchange) {
        done(false);
        return;
    }
    auto ok = std::make_shared<bool>(false);
    void* user = page;
    QObject* receiver = page;
    exchange->runAside(
        page,
        [type, user, receiver, ok](void* handle, TQDeviceAdapter& adapter) {
            *ok = handle && adapter.GetRemoteTestNotify(handle, user, receiver, type);
        },
        [ok, done] { done(*ok); });
}

} // namespace RemoteTestCall
