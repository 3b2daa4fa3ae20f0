// Sets devices' clocks to the computer's: for each device the date-and-time
// record is read and written back with the clock fields changed. Both round
// trips wait for the device (up to the SDK's time-out), so they run one
// device after another on a worker thread; each device reports on the
// owner's thread. Nothing of a cancelled run reaches the owner.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QVector>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class LiveAdapter;
class TQDeviceCallGate;

class DeviceClockSetter : public QObject
{
    Q_OBJECT
public:
    // The date-and-time record: 160 bytes, or 72 in the older layout; the
    // clock fields sit in the same place in both.
    static constexpr uint32_t GeneralParam = 524;
    static constexpr int GeneralSize = 160;
    static constexpr int OldGeneralSize = 72;

    using Now = std::function<QDateTime()>;
    // What became of one device: its record could not be read (the device
    // did not answer, or it is logged out), was written, or was refused.
    enum Result { NotRead = -1, Refused = 0, Written = 1 };

    // now gives the time written (the computer's local time by default); it
    // is called on the worker thread.
    explicit DeviceClockSetter(LiveAdapter* adapter, Now now = {}, QObject* parent = nullptr);
    // Cancels and waits for the device call under way, if any.
    ~DeviceClockSetter() override;

    // Queues the devices behind those still waiting.
    void setClocks(const QVector<std::shared_ptr<TQDeviceCallGate>>& devices);
    // Drops the devices still waiting and any answer still to come.
    void cancel();

    // The record to write for a record the device returned: the current
    // layout when its size word says 160, else the older 72-byte layout; the
    // year (from 2000), month, day, hour, minute and second of now at bytes
    // 8 to 14, everything else as read. Empty for a reply shorter than 160.
    static QByteArray stamped(const QByteArray& queried, const QDateTime& now);

signals:
    void deviceDone(int result);

private:
    struct Job
    {
        std::shared_ptr<TQDeviceCallGate> gate;
        int generation;
    };
    void work();
    Result setOne(const std::shared_ptr<TQDeviceCallGate>& gate);

    LiveAdapter* m_adapter;
    Now m_now;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    bool m_quit = false;
    std::atomic<int> m_generation{0};
    std::thread m_worker;
};
