// Reads and writes one tile's live colour settings (parameter 508) on the
// device without holding up the GUI thread. One writer per tile runs one
// request at a time on a worker thread; what arrives meanwhile waits in a
// short queue where the newest values replace older ones that have not gone
// out yet, so dragging a slider sends a handful of writes, the last with the
// final values, instead of one blocking write per step.
//
// The worker gets the device's call gate, the channel number and the record
// by value, never the tile; every request has a bounded time-out and runs
// inside the gate, so a logout waits for the one under way and anything
// still queued finds the gate closed. Results come back queued.
#pragma once

#include "PreviewVideo.h"

#include <QObject>

#include <deque>
#include <memory>
#include <thread>

class LiveAdapter;
class TQDeviceCallGate;

class LiveColourWriter : public QObject
{
    Q_OBJECT
public:
    // Bounds each request, and so the wait of a logout or a tile that goes.
    static constexpr int RequestTimeoutMs = 5000;

    enum class Kind { Read, Write, RestoreDefaults };
    struct Values
    {
        uchar colour = 0, brightness = 0, contrast = 0, saturation = 0, sharpness = 0;
    };
    // Where a request goes: the serving device's gate and the channel.
    struct Target
    {
        std::shared_ptr<TQDeviceCallGate> gate;
        int channelNo = 0;
        bool operator==(const Target& o) const { return gate == o.gate && channelNo == o.channelNo; }
    };

    explicit LiveColourWriter(LiveAdapter* adapter, QObject* parent = nullptr);
    // Drops what is queued and waits for the request under way.
    ~LiveColourWriter() override;

    // The tile's writer, made on first use as a child of the tile.
    static LiveColourWriter* forTile(PreviewVideo* tile);
    // The device and channel the tile shows now; no gate without a device.
    static Target targetOf(const PreviewVideo* tile);

    void read(const Target& target);
    // Replaces values still queued for the same target.
    void write(const Target& target, const Values& values);
    // Drops the values still queued; the device restores its defaults after
    // the request under way, and the result is read back.
    void restoreDefaults(const Target& target);

    bool idle() const { return !m_running && m_queue.empty(); }
    // A write waits behind the request under way.
    bool writeQueued() const;

    // The record written for these values (the restore flag set or not).
    static PreviewVideo::ColourRecord record(int channelNo, const Values& values, bool restoreDefaults);
    // What the device is asked to restore its defaults with.
    static Values defaultRequest() { return Values{0, 0, 0, 0, 120}; }

signals:
    // The first request of a run of one kind starts, and the run ends (the
    // next request is of another kind, or none is left).
    void batchStarted(LiveColourWriter::Kind kind);
    void batchFinished(LiveColourWriter::Kind kind);
    // The values a read or a restore brought back (zero when it failed);
    // superseded: a write of the operator's is queued behind it.
    void valuesRead(const PreviewVideo::ColourRecord& record, bool ok, bool superseded);

private:
    struct Job
    {
        Kind kind;
        Target target;
        Values values;
    };
    struct Outcome
    {
        bool ok = false;
        bool noSession = false;
        PreviewVideo::ColourRecord record;
    };
    void dispatch();
    void finished(const Job& job, const Outcome& outcome);
    static Outcome run(LiveAdapter* adapter, const Job& job);
    static bool query(LiveAdapter* adapter, void* handle, int channelNo, PreviewVideo::ColourRecord& out);
    static bool set(LiveAdapter* adapter, void* handle, const PreviewVideo::ColourRecord& record);
    static void itemCallback(void* item, void* user);

    LiveAdapter* m_adapter;
    std::deque<Job> m_queue;
    bool m_running = false;
    bool m_batchOpen = false;
    Kind m_batchKind = Kind::Read;
    std::thread m_worker;
};

Q_DECLARE_METATYPE(LiveColourWriter::Kind)
Q_DECLARE_METATYPE(PreviewVideo::ColourRecord)
