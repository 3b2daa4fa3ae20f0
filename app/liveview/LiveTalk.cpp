#include "LiveTalk.h"

#include "LiveAdapter.h"

#include <QTQAdapterRecords.h>
#include <TQDevice.h>
#include <TQDeviceCallGate.h>
#include <TQGroupDevice.h>

#include <QMetaObject>

#include <algorithm>

LiveTalk::LiveTalk(LiveAdapter* adapter, QObject* receiver, QObject* parent)
    : QObject(parent), m_adapter(adapter), m_receiver(receiver)
{
}

LiveTalk::~LiveTalk()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    if (m_worker.joinable())
        m_worker.join();
    // A start still queued never ran; one that ran has handed its record to
    // its device. Talks that another page stopped or replaced are not ours.
    for (const auto& [device, record] : std::as_const(m_started))
        if (device && device->dualtalk() == record)
            stop(device);
}

void LiveTalk::toggle(TQGroupDevice* groupDevice)
{
    TQDevice* device = groupDevice ? groupDevice->getRealDevice() : nullptr;
    if (!device || m_starting.contains(device))
        return;
    if (device->dualtalk()) {
        stop(device);
        return;
    }
    m_starting.insert(device, device);
    m_users.insert(groupDevice, groupDevice);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.push_back({device->callGate(), device, groupDevice});
        if (!m_worker.joinable())
            m_worker = std::thread([this] { work(); });
    }
    m_wake.notify_all();
}

void LiveTalk::ended(void* user)
{
    const QPointer<TQGroupDevice> groupDevice = m_users.value(user);
    if (TQDevice* device = groupDevice ? groupDevice->getRealDevice() : nullptr)
        stop(device);
}

void LiveTalk::stop(TQDevice* device)
{
    // The adapter ignores a failed stop.
    if (_TQ_DUALTALk_* record = device->takeDualtalk())
        m_adapter->stopDualtalk(device->devConnection(), record);
}

void LiveTalk::work()
{
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_quit || !m_jobs.empty(); });
            if (m_quit)
                return;
            job = m_jobs.front();
            m_jobs.pop_front();
        }
        _TQ_DUALTALk_* record = start(job);
        // The destructor joins this thread first, so posting to this object
        // is safe. The device may be gone by then: it is only a key here.
        QMetaObject::invokeMethod(
            this,
            [this, key = static_cast<const TQDevice*>(job.device), record] {
                const QPointer<TQDevice> device = m_starting.take(key);
                m_started.erase(std::remove_if(m_started.begin(), m_started.end(),
                                               [](const auto& s) { return !s.first || s.first->dualtalk() != s.second; }),
                                m_started.end());
                if (record && device)
                    m_started.append({device, record});
                emit startDone(record != nullptr);
            },
            Qt::QueuedConnection);
    }
}

_TQ_DUALTALk_* LiveTalk::start(const Job& job)
{
    // Inside the gate the device is not logged out, nor freed.
    TQDeviceCallGate::Call call(job.gate);
    if (!call.handle() || !m_adapter)
        return nullptr;
    QTQUserParam param{};
    param.receiver = m_receiver;
    param.user = job.user;
    _TQ_DUALTALk_* record = m_adapter->startDualtalk(call.handle(), &param);
    if (record && !job.device->holdDualtalk(record)) {
        m_adapter->stopDualtalk(call.handle(), record);
        return nullptr;
    }
    return record;
}
