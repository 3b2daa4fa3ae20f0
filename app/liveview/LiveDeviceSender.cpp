/*
 * Passes queued requests one at a time to a worker thread and reports each outcome through its
 * done callback. The way is post, dispatch, the worker's send inside the gate, then finished back
 * on the sender's thread, which joins, reports and dispatches again. Apart from that, customEvent
 * forwards test answers to the targets that answersFor has noted.
 */
#include "LiveDeviceSender.h"

#include "LiveAdapter.h"

#include <TQDevice.h>
#include <TQDeviceCallGate.h>
#include <TQSeam.h>

#include <QAlaramEvent.h>
#include <QTQAdapterEvents.h>

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>

LiveDeviceSender::LiveDeviceSender(std::shared_ptr<TQDeviceCallGate> gate, LiveAdapter* adapter, QObject* parent)
    : QObject(parent), m_gate(std::move(gate)), m_adapter(adapter)
{
}

LiveDeviceSender::~LiveDeviceSender()
{
    m_queue.clear();
    if (m_worker.joinable())
        m_worker.join();
}

LiveDeviceSender* LiveDeviceSender::of(TQDevice* device)
{
    if (!device)
        return nullptr;
    auto* sender = device->findChild<LiveDeviceSender*>(QString(), Qt::FindDirectChildrenOnly);
    if (!sender)
        sender = new LiveDeviceSender(device->callGate(), nullptr, device);
    return sender;
}

void LiveDeviceSender::post(Request request)
{
    if (!request.key.isEmpty()) {
        // Only waiting requests are searched; one already running is past replacing, so a newer
        // one of its key queues up. The replacement keeps the old place: A, B and then a new A
        // leave the new A ahead of B.
        auto same = std::find_if(m_queue.begin(), m_queue.end(),
                                 [&](const Request& r) { return r.key == request.key; });
        if (same != m_queue.end()) {
            // The older one never goes out: whoever waited for it hears so.
            report(*same, false);
            *same = std::move(request);
            // No dispatch is needed, as a request waits only behind a running one or while
            // finished is about to dispatch.
            return;
        }
    }
    m_queue.push_back(std::move(request));
    dispatch();
}

void LiveDeviceSender::dispatch()
{
    if (m_running || m_queue.empty())
        return;
    m_current = std::move(m_queue.front());
    m_queue.pop_front();
    m_running = true;
    LiveAdapter* adapter = m_adapter ? m_adapter : &TQSeam<LiveAdapter>::one();
    // The thread gets a copy of send only; done and its context stay in m_current on this side.
    m_worker = std::thread([this, adapter, gate = m_gate, send = m_current.send] {
        bool sent = false;
        bool noSession = false;
        {
            // The inner block ends the call before the result is posted, so the gate is released
            // by then.
            TQDeviceCallGate::Call call(gate);
            if (call.handle())
                sent = send && send(*adapter, call.handle());
            else
                noSession = true;
        }
        // The sender joins this thread before it goes, and a functor queued
        // to a deleted object is dropped, so posting here is safe.
        QMetaObject::invokeMethod(
            this, [this, sent, noSession] { finished(sent, noSession); }, Qt::QueuedConnection);
    });
}

void LiveDeviceSender::finished(bool sent, bool noSession)
{
    if (m_worker.joinable())
        m_worker.join();
    m_running = false;
    // Taken out first, because a done callback may post a new request, and the dispatch that
    // follows overwrites m_current.
    const Request done = std::move(m_current);
    m_current = Request();
    if (noSession) {
        // Logged out (or never logged in): what waits would fail alike.
        std::deque<Request> dropped;
        // Emptying the queue before any report keeps requests that the callbacks post out of the
        // dropped ones and out of the loop.
        dropped.swap(m_queue);
        report(done, false);
        for (const Request& r : dropped)
            report(r, false);
        return;
    }
    report(done, sent);
    dispatch();
}

QObject* LiveDeviceSender::answersFor(QObject* target)
{
    // Clears out targets that have died, so the table does not grow with every tile that ever
    // asked.
    for (auto it = m_answerTargets.begin(); it != m_answerTargets.end();)
        it = it.value() ? std::next(it) : m_answerTargets.erase(it);
    m_answerTargets.insert(target, target);
    return this;
}

void LiveDeviceSender::customEvent(QEvent* event)
{
    if (int(event->type()) != QTQEvent::RemoteTest)
        return;
    // The user pointer serves only as a key and is not dereferenced. An unknown or dead target
    // gives a null QPointer, and the answer is dropped.
    const QPointer<QObject> target = m_answerTargets.value(static_cast<QAlaramEvent*>(event)->user());
    if (target)
        QCoreApplication::sendEvent(target, event);
}

// A request posted without a context gets no report either, even if it has a done callback.
void LiveDeviceSender::report(const Request& request, bool sent)
{
    if (request.done && request.context)
        request.done(sent);
}
