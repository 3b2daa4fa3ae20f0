// Reads the network record (parameter 511) of several devices, one after
// another, on a worker thread: each read blocks until the device answers.
// The worker reaches a device only through its call gate, so a logout in the
// meantime waits for the read under way and the next one finds the gate
// closed. Each record arrives on the owner's thread with found(), in order;
// nothing arrives after cancel() or the destructor.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>

#include <atomic>
#include <memory>
#include <thread>

class TQDevice;
class TQDeviceAdapter;
class TQDeviceCallGate;

class DeviceInfoQuery : public QObject
{
    Q_OBJECT
public:
    // Bounds each read, and so how long a cancel waits.
    static constexpr int QueryTimeoutMs = 5000;

    explicit DeviceInfoQuery(QObject* parent = nullptr);
    ~DeviceInfoQuery() override;

    // Starts reading the devices' records (a run still going is cancelled).
    void start(const QList<TQDevice*>& devices);
    void cancel();

signals:
    // One device's record; ok false when the read failed (no answer, no
    // connection).
    void found(int position, bool ok, const QByteArray& record);
    void finished();

private:
    struct Target
    {
        std::shared_ptr<TQDeviceCallGate> gate;
        TQDeviceAdapter* adapter;
    };
    void join();

    std::thread m_worker;
    std::atomic<int> m_generation{0};
};
