/*
 * Runs a page's device tests through the exchange in its server record, so that the adapter is
 * called on the worker and results return on the GUI thread. send() and attach() both go through
 * runForResult() and report a plain yes or no, while stop() only queues the withdrawal.
 * afterRead() joins the take-over of running tests with the reading of the page, whichever ends
 * first, and passes the read's result on once both are back.
 */
#include "RemoteTestCall.h"

#include "PageExchange.h"
#include "ParamDlg.h"
#include "RemoteTestRole.h"

#include <QTQAdapterRecords.h>

#include <QPointer>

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
    // Here done runs inside the call itself, before the caller gets control back.
    if (!exchange) {
        done(false);
        return;
    }
    // Shared because both functions outlive this call: the worker's writes the value, and the one
    // on the GUI thread reads it afterwards.
    auto ok = std::make_shared<bool>(false);
    exchange->runAside(
        page,
        [call = std::move(call), ok](void* handle, TQDeviceAdapter& adapter) {
            *ok = handle && call(handle, adapter);
        },
        [ok, done = std::move(done)] { done(*ok); });
}

QVector<RemoteTestRole*> testsOf(ParamDlg* page)
{
    auto* carrier = dynamic_cast<RemoteTestPage*>(page);
    return carrier ? carrier->remoteTests() : QVector<RemoteTestRole*>();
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
            // The data pointer refers to the lambda's own copy of the request, which is why the
            // lambda is mutable. An empty request goes as null with size 0.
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
    // It may run after a dialog opened again took the test over (that
    // dialog's worker is another): only the page's own receipt goes. A page
    // gone by then reads as null, which no taken-over test has.
    QPointer<QObject> receiver(page);
    exchange->runToEnd([types, receiver](void* handle, TQDeviceAdapter& adapter) {
        if (handle)
            for (int type : types)
                adapter.RemoteTestWithdraw(handle, type, receiver.data());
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

std::function<void(PageResult)> afterRead(ParamDlg* page, std::function<void(Done attached)> attach,
                                          std::function<void(PageResult)> done)
{
    // Held jointly by the attach callback and the returned function, as either may be the last to
    // finish.
    struct Both
    {
        bool attachBack = false;
        bool attached = false;
        bool readBack = false;
        PageResult read = PageResult::Failed;
    };
    auto both = std::make_shared<Both>();
    QPointer<ParamDlg> alive(page);
    auto finish = [alive, both, done = std::move(done)] {
        if (!both->attachBack || !both->readBack)
            return;
        // waits: a test is still running. came: an answer arrived during the read and its test is
        // over, so it can be shown now.
        bool waits = false, came = false;
        if (alive)
            for (RemoteTestRole* role : testsOf(alive)) {
                RemoteTestAnswer& a = role->answer();
                a.heldByRead = false;
                waits = waits || a.running;
                came = came || (a.pending && !a.running);
            }
        if (alive && both->read == PageResult::Done && both->attached && waits)
            alive->setEnabled(false);
        done(both->read);
        // Asked again because done() may have destroyed the page. The held answer is posted only
        // after the read's result has been handed over.
        if (alive && came)
            alive->postTestAnswer();
    };
    if (alive) {
        // The take-over starts each test's answer afresh: hold them after.
        attach([both, finish](bool attached) {
            both->attachBack = true;
            both->attached = attached;
            finish();
        });
        for (RemoteTestRole* role : testsOf(page))
            role->answer().heldByRead = true;
    } else {
        // With no page there is nothing to take over; counting it as back lets done run when the
        // read ends.
        both->attachBack = true;
    }
    return [both, finish](PageResult result) {
        both->readBack = true;
        both->read = result;
        finish();
    };
}

} // namespace RemoteTestCall
