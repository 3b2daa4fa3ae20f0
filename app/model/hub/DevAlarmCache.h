// The alarm records the device message hub holds back: cached per device in
// the order they came, and handed every 500 ms (and whenever a status fan-out
// asks) to the group devices that show their device, newest first per
// device. Nothing kept of a device outlives it.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QVector>

#include <functional>

class QTimer;
class TQDevice;
class TQGroupDevice;

class DevAlarmCache : public QObject
{
    Q_OBJECT
public:
    // One cached alarm record.
    struct Record
    {
        int kind;          // ALARM_TYPE
        QByteArray record; // as the alarm list reads it
    };
    // The group devices, plain or virtual, that show a device.
    using Viewers = std::function<QList<TQGroupDevice*>(TQDevice*)>;

    static constexpr int PeriodMs = 500;

    // Starts the timer.
    explicit DevAlarmCache(Viewers viewers, QObject* parent = nullptr);

    void add(TQDevice* device, int kind, const QByteArray& record);
    // Hands every cached record to the group devices that show its device.
    void drain();
    // Drops the device's records.
    void clear(TQDevice* device);
    // The devices with cached records, in the order of their first record.
    QVector<TQDevice*> pendingDevices() const { return m_pendingDevices; }
    // A device's cached records, newest first.
    QList<Record> records(TQDevice* device) const;
    QTimer* timer() const { return m_timer; }

private:
    void forget(QObject* device);

    const Viewers m_viewers;
    QTimer* m_timer;
    QVector<TQDevice*> m_pendingDevices;
    // Per pending device its records, oldest first.
    QHash<TQDevice*, QVector<Record>> m_records;
};
