#include "PageExchange.h"

#include <TQDeviceAdapter.h>
#include <TQDeviceCallGate.h>

#include <QMetaObject>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {
std::atomic<int> g_workers{0};
}

// What the worker and the GUI side share. The worker holds it as long as it
// runs, so the exchange may go first: it then clears `owner` under the lock,
// and the worker, which posts only under the same lock, posts to nobody.
struct PageExchange::Shared
{
    struct Job
    {
        quint64 id;
        Work work;
        bool toEnd = false; // runs even once the exchange went; reports nothing
    };
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> jobs;
    PageExchange* owner = nullptr;
    bool closed = false;
    bool running = false;
    std::shared_ptr<TQDeviceCallGate> gate;
    TQDeviceAdapter* adapter = nullptr;

    static void work(const std::shared_ptr<Shared>& self);
};

void PageExchange::Shared::work(const std::shared_ptr<Shared>& self)
{
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(self->mutex);
            self->wake.wait(lock, [&] { return self->closed || !self->jobs.empty(); });
            // Once closed, only the jobs that must reach the device are left.
            if (self->jobs.empty()) {
                self->running = false;
                --g_workers;
                return;
            }
            job = std::move(self->jobs.front());
            self->jobs.pop_front();
        }
        TQRequestOutcome outcome;
        outcome.kind = TQRequestOutcome::NotSent;
        if (self->adapter) {
            TQDeviceCallGate::Call call(self->gate);
            // What an earlier job left is not this one's.
            self->adapter->TakeLastRequest();
            job.work(call.handle(), *self->adapter);
            if (call.handle())
                outcome = self->adapter->TakeLastRequest();
        }
        std::lock_guard<std::mutex> lock(self->mutex);
        if (self->owner && !job.toEnd) {
            PageExchange* owner = self->owner;
            // Dropped by Qt with the owner if it goes before delivery.
            QMetaObject::invokeMethod(
                owner, [owner, id = job.id, outcome] { owner->finish(id, outcome); }, Qt::QueuedConnection);
        }
    }
}

PageExchange::PageExchange(std::shared_ptr<TQDeviceCallGate> gate, TQDeviceAdapter* adapter, QObject* parent)
    : QObject(parent), m_shared(std::make_shared<Shared>())
{
    m_shared->owner = this;
    m_shared->gate = std::move(gate);
    m_shared->adapter = adapter;
}

PageExchange::~PageExchange()
{
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    m_shared->owner = nullptr;
    m_shared->closed = true;
    auto& jobs = m_shared->jobs;
    jobs.erase(std::remove_if(jobs.begin(), jobs.end(), [](const Shared::Job& j) { return !j.toEnd; }), jobs.end());
    m_shared->wake.notify_all();
}

void PageExchange::run(QObject* asker, Work work, std::function<void()> done)
{
    const quint64 id = m_nextId++;
    m_endings[id] = Ending{asker, std::move(done)};
    if (m_pending++ == 0)
        emit busyChanged(true);
    queue(id, std::move(work), false);
}

void PageExchange::runAside(QObject* asker, Work work, std::function<void()> done)
{
    const quint64 id = m_nextId++;
    m_endings[id] = Ending{asker, std::move(done), false};
    queue(id, std::move(work), false);
}

void PageExchange::runToEnd(Work work)
{
    // No ending: the dialog does not wait for it, nor hear of it.
    queue(0, std::move(work), true);
}

void PageExchange::queue(quint64 id, Work work, bool toEnd)
{
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    m_shared->jobs.push_back({id, std::move(work), toEnd});
    if (!m_shared->running) {
        // Detached: a call under way must not hold up the dialog's end.
        m_shared->running = true;
        ++g_workers;
        std::thread([shared = m_shared] { Shared::work(shared); }).detach();
    }
    m_shared->wake.notify_one();
}

void PageExchange::run(QObject* asker, const QVector<ParamRequest>& requests,
                       std::function<void(const Replies&)> done)
{
    auto replies = std::make_shared<Replies>(requests.size());
    run(
        asker,
        [requests, replies](void* handle, TQDeviceAdapter& adapter) {
            for (int i = 0; i < requests.size(); ++i) {
                (*replies)[i] = ParamRecords::run(requests[i], handle, adapter);
                if ((*replies)[i].result != 0)
                    break;
            }
        },
        [replies, done] { done(*replies); });
}

PageExchange::Detached PageExchange::detached() const
{
    return Detached(m_shared->gate, m_shared->adapter);
}

void PageExchange::Detached::run(Work work) const
{
    if (!valid() || !work)
        return;
    ++g_workers;
    std::thread([gate = m_gate, adapter = m_adapter, work = std::move(work)] {
        {
            TQDeviceCallGate::Call call(gate);
            work(call.handle(), *adapter);
        }
        --g_workers;
    }).detach();
}

int PageExchange::runningWorkers()
{
    return g_workers.load();
}

void PageExchange::finish(quint64 id, TQRequestOutcome outcome)
{
    auto it = m_endings.find(id);
    if (it == m_endings.end())
        return;
    Ending ending = std::move(it->second);
    m_endings.erase(it);
    if (!ending.counted) {
        if (ending.asker && ending.done)
            ending.done();
        return;
    }
    m_lastOutcome = outcome;
    if (--m_pending == 0)
        emit busyChanged(false);
    if (ending.asker && ending.done)
        ending.done();
}
