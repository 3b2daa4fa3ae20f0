// Sends the live view's requests to one device without holding up the GUI
// thread: PTZ commands, the key-frame request of a tile that joins a running
// stream, the channel status request of an opening, the zero channel's
// query and choice, and the wall's live-channel report. A device that stops
// reading its socket makes a send wait for the send time-out, behind any
// other thread's send on the same connection; that wait is this device's
// worker's, never the window's.
//
// The colour writer's shape: one request at a time on a worker thread, inside
// the device's call gate, so a logout waits for the one under way and what
// waits behind it finds the gate closed. Requests go out in the order they
// came. A request with a key stands for any request of the same key still
// waiting: the newer one takes its place, as only the newest wall report or
// status request matters. PTZ requests have no key: a start and the stop that
// follows it both go out, in that order.
//
// One sender per device, a child of the device, made on first use.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <thread>

class LiveAdapter;
class TQDevice;
class TQDeviceCallGate;

class LiveDeviceSender : public QObject
{
    Q_OBJECT
public:
    // Runs on the worker with the session's handle; true once the request
    // was handed to the device's session. It must capture nothing of the GUI.
    using Send = std::function<bool(LiveAdapter& adapter, void* handle)>;
    // Runs on the GUI thread once the request ran, or was dropped with its
    // session (sent false).
    using Done = std::function<void(bool sent)>;

    struct Request
    {
        Send send;
        // Empty: the request is never replaced.
        QString key;
        // done runs only while the context lives.
        QPointer<QObject> context;
        Done done;
    };

    // A null adapter: the one the program runs with.
    LiveDeviceSender(std::shared_ptr<TQDeviceCallGate> gate, LiveAdapter* adapter, QObject* parent = nullptr);
    // Drops what waits and waits for the request under way, whose device has
    // closed its gate by then (the sender goes with its device).
    ~LiveDeviceSender() override;

    // The device's sender; null without a device.
    static LiveDeviceSender* of(TQDevice* device);

    void post(Request request);

    bool idle() const { return !m_running && m_queue.empty(); }
    int waiting() const { return int(m_queue.size()); }

    // The receiver to name in a device-side test the sender runs, with
    // target as its user pointer: a request may wait long after its tile
    // went, so the adapter never holds the tile itself. The sender hands the
    // answer to target while target lives.
    QObject* answersFor(QObject* target);

protected:
    void customEvent(QEvent* event) override;

private:
    void dispatch();
    void finished(bool sent, bool noSession);
    static void report(const Request& request, bool sent);

    std::shared_ptr<TQDeviceCallGate> m_gate;
    LiveAdapter* m_adapter;
    std::deque<Request> m_queue;
    Request m_current;
    bool m_running = false;
    std::thread m_worker;
    QHash<void*, QPointer<QObject>> m_answerTargets;
};
