/*
 * Works through a queue of devices on one worker thread, which reads each device's record, stamps
 * the time into it and writes it back. setClocks fills the queue under the mutex; work takes the
 * jobs out in turn and posts each result to the owner's thread. A generation number copied into
 * each job links the two sides, since cancel raises it and answers to earlier jobs then no longer
 * match. On destruction the quit flag has to be set before the wake-up, and the wake-up has to
 * come before the join.
 */
#include "DeviceClockSetter.h"

#include "LiveAdapter.h"

#include <TQDeviceCallGate.h>

#include <TQLogging.h>
#include <QDebug>
#include <QMetaObject>

#include <cstring>

namespace {
constexpr int YearOffset = 8;
constexpr int MonthOffset = 10;
}

DeviceClockSetter::DeviceClockSetter(LiveAdapter* adapter, Now now, QObject* parent)
    : QObject(parent), m_adapter(adapter), m_now(now ? std::move(now) : Now(&QDateTime::currentDateTime))
{
}

DeviceClockSetter::~DeviceClockSetter()
{
    cancel();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    if (m_worker.joinable())
        m_worker.join();
}

void DeviceClockSetter::setClocks(const QVector<std::shared_ptr<TQDeviceCallGate>>& devices)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Read under the same lock as the queueing, so no cancel can fall in between and a batch
        // belongs wholly to one generation.
        const int generation = m_generation.load();
        for (const auto& gate : devices)
            m_jobs.push_back({gate, generation});
        // The thread sleeps on an empty queue rather than ending, so later calls find it joinable
        // and reuse it.
        if (!m_worker.joinable())
            m_worker = std::thread([this] { work(); });
    }
    m_wake.notify_all();
}

void DeviceClockSetter::cancel()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A job already taken off the queue still runs to its end on the device. If it was queued at
    // generation 0, the counter now reads 1 and its answer is dropped on arrival.
    ++m_generation;
    m_jobs.clear();
}

void DeviceClockSetter::work()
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
        const Result result = setOne(job.gate);
        // The owner joins this thread before it goes, so posting to it is
        // safe; the generation drops an answer a cancel overtook.
        QMetaObject::invokeMethod(
            this,
            [this, result, generation = job.generation] {
                if (generation == m_generation.load())
                    emit deviceDone(result);
            },
            Qt::QueuedConnection);
    }
}

DeviceClockSetter::Result DeviceClockSetter::setOne(const std::shared_ptr<TQDeviceCallGate>& gate)
{
    // Held for both round trips: the device is not logged out in between.
    TQDeviceCallGate::Call call(gate);
    if (!call.handle() || !m_adapter)
        return NotRead;
    QByteArray record(GeneralSize, '\0');
    TQNetQueryParamParamEx query{};
    query.paramType = GeneralParam;
    query.param = record.data();
    query.paramSize = GeneralSize;
    if (m_adapter->queryParamEx(call.handle(), &query) != 0)
        return NotRead;
    // The time is taken after the query has returned, so the wait for the reply does not make it
    // stale.
    QByteArray out = stamped(record, m_now());
    if (out.isEmpty())
        return NotRead;
    qCDebug(lcLiveView) << (out.size() == GeneralSize ? "new SetParam" : "Old SetParam") << out.size();
    TQNetSetParamParam set{};
    set.paramType = GeneralParam;
    set.param = out.data();
    return m_adapter->setParam(call.handle(), &set) == 0 ? Written : Refused;
}

QByteArray DeviceClockSetter::stamped(const QByteArray& queried, const QDateTime& now)
{
    if (queried.size() < GeneralSize)
        return {};
    uint32_t size = 0;
    std::memcpy(&size, queried.constData(), sizeof size);
    // Any size word other than 160 cuts the record to 72 bytes, and the word is then rewritten to
    // match the length kept.
    QByteArray out = size == uint32_t(GeneralSize) ? queried.left(GeneralSize) : queried.left(OldGeneralSize);
    size = uint32_t(out.size());
    std::memcpy(out.data(), &size, sizeof size);
    const QDate date = now.date();
    const QTime time = now.time();
    // For 14 March 2025, 09:05:30, the year is stored as 25 in two bytes, followed by 3, 14, 9, 5
    // and 30 in one byte each.
    const uint16_t year = uint16_t(date.year() - 2000);
    std::memcpy(out.data() + YearOffset, &year, sizeof year);
    const uint8_t fields[] = {uint8_t(date.month()), uint8_t(date.day()), uint8_t(time.hour()),
                              uint8_t(time.minute()), uint8_t(time.second())};
    std::memcpy(out.data() + MonthOffset, fields, sizeof fields);
    return out;
}
