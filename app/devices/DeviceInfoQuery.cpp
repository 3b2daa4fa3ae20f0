/*
 * Runs one worker thread for each start() and tells the runs apart by a generation number. Both
 * start() and cancel() raise it; the worker compares it before each device, and the queued
 * continuations compare it again before they emit. Results of an older run that already wait in
 * the event queue are dropped that way. m_worker has no lock, so start() and cancel() belong on
 * the owner's thread.
 */
#include "DeviceInfoQuery.h"

#include "DeviceInfoTree.h"

#include <QTQAdapter.h>
#include <TQDevice.h>
#include <TQDeviceAdapter.h>
#include <TQDeviceCallGate.h>

#include <QtEndian>

#include <vector>

DeviceInfoQuery::DeviceInfoQuery(QObject* parent)
    : QObject(parent)
{
}

DeviceInfoQuery::~DeviceInfoQuery()
{
    cancel();
}

void DeviceInfoQuery::join()
{
    // A thread cannot join itself, and one never started or already joined is not joinable.
    if (m_worker.joinable() && m_worker.get_id() != std::this_thread::get_id())
        m_worker.join();
}

void DeviceInfoQuery::cancel()
{
    // Raised before the join, so the worker leaves after the read under way instead of going
    // through the remaining devices.
    ++m_generation;
    join();
}

void DeviceInfoQuery::start(const QList<TQDevice*>& devices)
{
    cancel();
    std::vector<Target> targets;
    // Gates and adapters are collected here so that the worker does not touch the TQDevice
    // objects. A null device keeps its place, which keeps the positions in found() equal to those
    // in the list.
    for (TQDevice* d : devices)
        targets.push_back({d ? d->callGate() : nullptr, d ? d->adapter() : nullptr});
    const int generation = m_generation.load();
    m_worker = std::thread([this, targets, generation] {
        for (size_t i = 0; i < targets.size(); ++i) {
            if (generation != m_generation.load())
                return;
            QByteArray record(DeviceInfoTree::NetworkRecordSize, '\0');
            qToLittleEndian<quint32>(quint32(record.size()), record.data());
            bool ok = false;
            {
                // The inner scope ends the call before the result is posted, so the gate is held
                // for the read alone.
                TQDeviceCallGate::Call call(targets[i].gate);
                if (call.handle() && targets[i].adapter) {
                    TQNetQueryParamParamEx q{};
                    q.paramType = DeviceInfoTree::NetworkParamType;
                    q.param = record.data();
                    q.paramSize = quint32(record.size());
                    q.timeoutMs = QueryTimeoutMs;
                    ok = targets[i].adapter->QueryParamEx(call.handle(), &q) == 0;
                }
            }
            // The owner joins this thread before it goes, so posting to it
            // is safe; the continuation drops what a cancel made stale.
            QMetaObject::invokeMethod(
                this,
                [this, generation, i, ok, record] {
                    if (generation == m_generation.load())
                        emit found(int(i), ok, record);
                },
                Qt::QueuedConnection);
        }
        QMetaObject::invokeMethod(
            this,
            [this, generation] {
                if (generation != m_generation.load())
                    return;
                // Posting this was the worker's last act, so the join is short. Queued calls to
                // one object run in order, which puts finished() after the last found().
                join();
                emit finished();
            },
            Qt::QueuedConnection);
    });
}
