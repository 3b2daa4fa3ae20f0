/*
 * Collects alarm records between timer ticks and passes them to processAlarm of the group devices
 * that the viewers function names. A device stands in m_pendingDevices exactly while it has an
 * entry in m_records, so add, drain, clear and forget change both together.
 */
#include "DevAlarmCache.h"
#include "DevDestroyed.h"

#include <TQDevice.h>
#include <TQGroupDevice.h>

#include <QLoggingCategory>
#include <QTimer>

#include <utility>

Q_LOGGING_CATEGORY(lcDevHubCache, "tq.devhub.alarm", QtWarningMsg)

DevAlarmCache::DevAlarmCache(Viewers viewers, QObject* parent)
    : QObject(parent)
    , m_viewers(std::move(viewers))
    , m_timer(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, &DevAlarmCache::drain);
    m_timer->start(PeriodMs);
}

void DevAlarmCache::add(TQDevice* device, int kind, const QByteArray& record)
{
    auto it = m_records.find(device);
    // Only a device's first record queues it, so it appears once in the order. A device coming
    // back after a drain is still connected, hence the unique connection.
    if (it == m_records.end()) {
        it = m_records.insert(device, {});
        m_pendingDevices.append(device);
        connect(device, &QObject::destroyed, this, &DevAlarmCache::forget,
                Qt::UniqueConnection);
    }
    it->append({kind, record});
}

void DevAlarmCache::forget(QObject* device)
{
    forgetDestroyedDevice(device, m_records, m_pendingDevices);
}

void DevAlarmCache::drain()
{
    if (m_pendingDevices.isEmpty())
        return;
    // Take the batch first: the alarm list may run a nested event loop (a
    // pop-up), in which this timer fires again.
    const QVector<TQDevice*> pending = std::exchange(m_pendingDevices, {});
    // Records added during delivery land in the emptied members and wait for the next drain.
    QHash<TQDevice*, QVector<Record>> cache = std::exchange(m_records, {});

    for (TQDevice* device : pending) {
        const QList<TQGroupDevice*> list = m_viewers(device);
        QVector<Record>& records = cache[device];
        // Records stored as a, b, c are delivered as c, b, a.
        for (auto r = records.rbegin(); r != records.rend(); ++r) {
            for (TQGroupDevice* gd : list)
                gd->processAlarm(r->record.data(), r->kind);
        }
    }
}

QList<DevAlarmCache::Record> DevAlarmCache::records(TQDevice* device) const
{
    const QVector<Record> records = m_records.value(device);
    return QList<Record>(records.crbegin(), records.crend());
}

void DevAlarmCache::clear(TQDevice* device)
{
    if (!m_records.contains(device))
        return;
    qCDebug(lcDevHubCache) << "alarm cache of a device removed";
    m_records.remove(device);
    m_pendingDevices.removeAll(device);
}
