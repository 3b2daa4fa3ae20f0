// Two-way talk with a device, started and stopped from the live view's tree.
// A start connects to the device and waits for its answer, so it runs on a
// worker thread inside the device's call gate, and the record goes into the
// real device (TQDevice::holdDualtalk) before the worker leaves the gate: a
// logout after it finds the record and stops it before the connection.
// Stopping is local and runs on the GUI thread. The device's end of a talk
// reaches the receiver given here (the live-view page) as event 1011.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

class LiveAdapter;
class TQDevice;
class TQDeviceCallGate;
class TQGroupDevice;
struct _TQ_DUALTALk_;

class LiveTalk : public QObject
{
    Q_OBJECT
public:
    // receiver gets the talk-end events; it must outlive this object.
    LiveTalk(LiveAdapter* adapter, QObject* receiver, QObject* parent = nullptr);
    // Waits for a start under way, then stops the talks started here that
    // their devices still hold: nothing is posted to the receiver after it.
    ~LiveTalk() override;

    // The talk of the group device's real device: stopped when it holds one,
    // else started on the worker. Nothing while a start of that device is
    // under way. The caller checks the device is real and online.
    void toggle(TQGroupDevice* groupDevice);
    // The device ended the talk started for `user` (a group device): it is
    // stopped, if its device still holds one.
    void ended(void* user);
    // Whether a start of the device is under way.
    bool starting(const TQDevice* device) const { return m_starting.contains(device); }

signals:
    // A start has ended, with a talk or without.
    void startDone(bool started);

private:
    struct Job
    {
        std::shared_ptr<TQDeviceCallGate> gate;
        TQDevice* device; // touched only inside the gate
        void* user;
    };
    void work();
    _TQ_DUALTALk_* start(const Job& job);
    void stop(TQDevice* device);

    LiveAdapter* m_adapter;
    QObject* m_receiver;
    // The group devices talks were started for, by the user value their
    // end events carry; the talks started here, for the destructor.
    QHash<void*, QPointer<TQGroupDevice>> m_users;
    QList<QPair<QPointer<TQDevice>, _TQ_DUALTALk_*>> m_started;
    // The devices whose start is under way, by address.
    QHash<const TQDevice*, QPointer<TQDevice>> m_starting;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    bool m_quit = false;
    std::thread m_worker;
};
