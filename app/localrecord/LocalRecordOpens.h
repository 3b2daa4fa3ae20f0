// The opens of the local recording worker: decided under the schedule lock
// and made once that lock is free, so that a live stream's connect, the slow
// part, holds neither that lock nor the worker's mutex. An open is a stream
// and its first file, or the next file of the stream already open; a
// channel has one at a time. Each is made inside its device's call gate (a
// logout, which happens under the schedule lock, waits there, so the
// connection outlives the open); a session that ended or was replaced since
// the decision opens nothing. A stop of the channel, its device or its
// strategy before an open is done cancels it: what it opened is closed and
// nothing is recorded into it.
//
// Every member is called under the worker's mutex, but for make(), which
// takes it itself.
#pragma once

#include <QHash>
#include <QList>

#include <cstdint>
#include <functional>
#include <memory>

class QMutex;
class QObject;
class TQDevice;
class TQDeviceCallGate;
class TQGroupChannel;
struct _TQ_PREVIEW_;

class LocalRecordOpens
{
public:
    // An open as it was decided: what it needs of the channel and its
    // device is taken while the decision is made.
    struct Pending
    {
        TQGroupChannel* channel = nullptr;
        TQDevice* device = nullptr;
        std::shared_ptr<TQDeviceCallGate> gate;
        void* connection = nullptr;
        _TQ_PREVIEW_* stream = nullptr; // set: only the next file
        uint32_t channelNo = 0;
        uint8_t streamType = 0;
        int verdict = -1;
        // Under the worker's mutex.
        bool claimed = false;
        bool cancelled = false;
    };
    using List = QList<std::shared_ptr<Pending>>;
    // Called under the worker's mutex with an open that went through and
    // the stream it opened: null for only the next file, or when the
    // stream's connect failed.
    using Opened = std::function<void(const Pending& pending, _TQ_PREVIEW_* stream)>;

    // `mutex` is the worker's; the streams' messages go to `receiver`.
    LocalRecordOpens(QMutex& mutex, QObject* receiver);

    bool contains(TQGroupChannel* channel) const { return m_pending.contains(channel); }
    void add(const std::shared_ptr<Pending>& pending);
    // The channel's open, if it has one, is dropped.
    void cancel(TQGroupChannel* channel);
    // The opens for which which() says true are dropped.
    void cancelIf(const std::function<bool(const Pending&)>& which);
    // With no lock held: makes the open unless it was made or dropped
    // already.
    void make(const std::shared_ptr<Pending>& pending, const Opened& opened);

private:
    QMutex& m_mutex;
    QObject* m_receiver;
    QHash<TQGroupChannel*, std::shared_ptr<Pending>> m_pending; // not yet done, one per channel
};
