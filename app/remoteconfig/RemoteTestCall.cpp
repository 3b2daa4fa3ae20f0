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

// Runs `call` aside on the page's worker with the device's handle (false
// without one) and hands what it returned to `done` on the GUI thread.
void runForResult(ParamDlg* page, std::function<bool(void* handle, TQDeviceAdapter& adapter)> call,
                  RemoteTestCall::Done done)
{
    PageExchange* exchange = exchangeOf(page);
    if (!exchange) {
        done(false);
        return;
    }
    auto ok = std::make_shared<bool>(false);
    exchange->runAside(
        page,
        [call = std::move(call), ok](void* handle, TQDeviceAdapter& adapter) {
            *ok = handle && call(handle, adapter);
        },
        [ok, done = std::move(done)] { done(*ok); });
}

} // namespace

namespace RemoteTestCall {

void send(ParamDlg* page, quint16 type, QByteArray request, quint32 timeoutMs, Done done)
{
    void* user = page;
    QObject* receiver = page;
    runForResult(
        page,
        [type, request, timeoutMs, user, receiver](void* handle, TQDeviceAdapter& adapter) mutable {
            QTQNetRemoteTestParam p{type, request.isEmpty() ? nullptr : request.data(), quint32(request.size()),
                                    timeoutMs, user, receiver};
            return adapter.RemoteTest(handle, &p) == 0;
        },
        std::move(done));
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
    void* user = page;
    QObject* receiver = page;
    runForResult(
        page,
        [type, user, receiver](void* handle, TQDeviceAdapter& adapter) {
            return adapter.GetRemoteTestNotify(handle, user, receiver, type);
        },
        std::move(done));
}

} // namespace RemoteTestCall
