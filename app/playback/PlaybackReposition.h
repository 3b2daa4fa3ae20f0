// Moves a window's remote playback to a new time without holding up the
// window. The device acknowledges a move when it has it, which may take up
// to the network library's receive time-out, or never come (the library then
// closes the stream, and the next one opens at the new time): so the call
// runs on a worker thread of its own, inside the device's call gate. Only
// the newest position matters: a move asked while another waits replaces
// any not yet begun. The owner hears when every move it asked for is done.
#pragma once

#include <QTQAdapterRecords.h>

#include <QObject>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class PlaybackAdapter;
class TQDeviceCallGate;

class PlaybackReposition : public QObject
{
    Q_OBJECT
public:
    explicit PlaybackReposition(QObject* parent = nullptr);
    // Drops the moves not begun and waits for the one under way, which the
    // owner's stop of its playback returns at once.
    ~PlaybackReposition() override;

    // Moves `record`, playing on the device behind `gate`, to `req`
    // through `adapter`. Nothing is sent once the gate is closed.
    void move(PlaybackAdapter* adapter, const std::shared_ptr<TQDeviceCallGate>& gate, _TQ_PREVIEW_* record,
              const ReposRecordDataReq& req);
    // Call before stopping `record`: no move of it begins from now on.
    void forget(_TQ_PREVIEW_* record);
    // Call after the stop returned: waits until no move of the record is
    // under way. The stop returned such a move at once, so this only waits
    // for it to leave.
    void settle();
    // A move is asked for and not done.
    bool busy() const;

signals:
    // On the owner's thread: every move asked for so far is done.
    void done();

private:
    struct Job
    {
        PlaybackAdapter* adapter = nullptr;
        std::shared_ptr<TQDeviceCallGate> gate;
        _TQ_PREVIEW_* record = nullptr;
        ReposRecordDataReq req{};
    };
    void work();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::optional<Job> m_pending;
    bool m_running = false;
    bool m_quit = false;
    std::thread m_worker;
};
