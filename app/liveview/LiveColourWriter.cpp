/*
 * Queues colour requests and runs them one by one on a worker thread. The public calls edit
 * m_queue and end in dispatch, which hands a copy of the front job to a new thread; run talks to
 * the device there, and finished, posted back to the writer's own thread, joins the worker, emits
 * the results and dispatches the next job. The queue and the flags belong to the writer's thread,
 * so they need no lock as long as the worker keeps to its copies.
 */
#include "LiveColourWriter.h"

#include "LiveAdapter.h"
#include "LiveChannelMask.h"
#include "LiveToast.h"

#include <CXmlLanguage.h>
#include <TQDevice.h>
#include <TQDeviceCallGate.h>
#include <TQGroupChannel.h>
#include <TQSeam.h>

#include <QMetaObject>

#include <algorithm>
#include <cstring>

LiveColourWriter::LiveColourWriter(LiveAdapter* adapter, QObject* parent)
    : QObject(parent), m_adapter(adapter)
{
}

LiveColourWriter::~LiveColourWriter()
{
    m_queue.clear();
    // Destroying a std::thread that is still joinable ends the program, so the join must come
    // before the members go.
    if (m_worker.joinable())
        m_worker.join();
}

LiveColourWriter* LiveColourWriter::forTile(PreviewVideo* tile)
{
    if (!tile)
        return nullptr;
    // Looks at direct children only, so a writer that belongs to something nested deeper in the
    // tile is not taken for this one.
    auto* writer = tile->findChild<LiveColourWriter*>(QString(), Qt::FindDirectChildrenOnly);
    if (!writer)
        writer = new LiveColourWriter(&TQSeam<LiveAdapter>::one(), tile);
    return writer;
}

// Without a channel the result keeps a null gate and channel number 0; a channel without a device
// still gives its number.
LiveColourWriter::Target LiveColourWriter::targetOf(const PreviewVideo* tile)
{
    Target t;
    const TQGroupChannel* channel = tile ? tile->channel() : nullptr;
    if (!channel)
        return t;
    t.channelNo = channel->NO;
    if (channel->m_device)
        t.gate = channel->m_device->callGate();
    return t;
}

PreviewVideo::ColourRecord LiveColourWriter::record(int channelNo, const Values& v, bool restoreDefaults)
{
    PreviewVideo::ColourRecord r;
    r.channelMask = LiveChannelMask::colourMask(channelNo);
    r.colour = v.colour;
    r.brightness = v.brightness;
    r.contrast = v.contrast;
    r.saturation = v.saturation;
    r.sharpness = v.sharpness;
    r.restoreDefaults = restoreDefaults ? 1 : 0;
    return r;
}

bool LiveColourWriter::writeQueued() const
{
    return std::any_of(m_queue.begin(), m_queue.end(), [](const Job& j) { return j.kind == Kind::Write; });
}

void LiveColourWriter::read(const Target& target)
{
    // Only the last entry is compared, because a read behind a write must stay: it brings back
    // what the write changed. Read, write, read for one target therefore remain three jobs.
    if (m_queue.empty() || m_queue.back().kind != Kind::Read || !(m_queue.back().target == target))
        m_queue.push_back({Kind::Read, target, {}});
    dispatch();
}

void LiveColourWriter::write(const Target& target, const Values& values)
{
    // Merging with the last entry only keeps the order among kinds and targets. If a slider gives
    // 10, 20 and 30 while the write of 10 runs, 20 waits and is overwritten by 30, so two writes
    // go out: 10 and 30.
    if (!m_queue.empty() && m_queue.back().kind == Kind::Write && m_queue.back().target == target)
        m_queue.back().values = values;
    else
        m_queue.push_back({Kind::Write, target, values});
    dispatch();
}

void LiveColourWriter::restoreDefaults(const Target& target)
{
    // A write left in front would go out only to be undone by the restore. Queued reads stay.
    m_queue.erase(std::remove_if(m_queue.begin(), m_queue.end(),
                                 [](const Job& j) { return j.kind == Kind::Write; }),
                  m_queue.end());
    if (m_queue.empty() || m_queue.back().kind != Kind::RestoreDefaults || !(m_queue.back().target == target))
        m_queue.push_back({Kind::RestoreDefaults, target, defaultRequest()});
    dispatch();
}

void LiveColourWriter::dispatch()
{
    // One worker at a time: m_worker may take a new thread only after finished has joined the old
    // one.
    if (m_running || m_queue.empty())
        return;
    const Job job = m_queue.front();
    m_queue.pop_front();
    // Jobs of one kind in a row share a batch, so three writes one after another emit batchStarted
    // once.
    if (!m_batchOpen || m_batchKind != job.kind) {
        m_batchOpen = true;
        m_batchKind = job.kind;
        emit batchStarted(job.kind);
    }
    m_running = true;
    LiveAdapter* adapter = m_adapter;
    m_worker = std::thread([this, adapter, job] {
        const Outcome outcome = run(adapter, job);
        // The writer joins this thread before it goes, and a functor queued
        // to a deleted object is dropped, so posting here is safe.
        QMetaObject::invokeMethod(
            this, [this, job, outcome] { finished(job, outcome); }, Qt::QueuedConnection);
    });
}

void LiveColourWriter::finished(const Job& job, const Outcome& outcome)
{
    // Posting this call was the thread's last step, so the join is short. It has to come before
    // dispatch, since assigning to a joinable std::thread ends the program.
    if (m_worker.joinable())
        m_worker.join();
    m_running = false;
    if (outcome.noSession) {
        // Logged out (or never logged in): what waits for the same device
        // would fail alike.
        m_queue.erase(std::remove_if(m_queue.begin(), m_queue.end(),
                                     [&](const Job& j) { return j.target.gate == job.target.gate; }),
                      m_queue.end());
    }
    if (!outcome.ok)
        LiveToast::show(LoadStringFromID(424));
    // A write brings no values back; its failure shows only as the toast. The values go out before
    // batchFinished, so a listener has them when the batch ends.
    if (job.kind != Kind::Write)
        emit valuesRead(outcome.record, outcome.ok, writeQueued());
    // With a write waiting behind a finished read, batchFinished(Read) goes out here and
    // batchStarted(Write) follows from dispatch.
    if (m_queue.empty() || m_queue.front().kind != m_batchKind) {
        m_batchOpen = false;
        emit batchFinished(m_batchKind);
    }
    dispatch();
}

// Runs on the worker thread and is static, so it reaches the job's copies and not the queue. A
// missing session leaves ok false as well, so finished both shows the toast and drops the device's
// other jobs.
LiveColourWriter::Outcome LiveColourWriter::run(LiveAdapter* adapter, const Job& job)
{
    Outcome o;
    o.record = PreviewVideo::ColourRecord();
    // Held for the whole job: a restore and its read-back see one session.
    TQDeviceCallGate::Call call(job.target.gate);
    if (!call.handle() || !adapter) {
        o.noSession = true;
        return o;
    }
    switch (job.kind) {
    case Kind::Read:
        o.ok = query(adapter, call.handle(), job.target.channelNo, o.record);
        break;
    case Kind::Write:
        o.ok = set(adapter, call.handle(), record(job.target.channelNo, job.values, false));
        break;
    case Kind::RestoreDefaults:
        // The read-back runs only if the restore was accepted. Each of the two requests has its
        // own time-out, so this job can take about 2 x 5000 ms.
        o.ok = set(adapter, call.handle(), record(job.target.channelNo, job.values, true))
               && query(adapter, call.handle(), job.target.channelNo, o.record);
        break;
    }
    // A query can fail after its callback has already copied an item, so the record is zeroed
    // again.
    if (!o.ok)
        o.record = PreviewVideo::ColourRecord();
    return o;
}

// The user pointer is the out record that query was given, so the worker fills its own outcome and
// no member of the writer.
void LiveColourWriter::itemCallback(void* item, void* user)
{
    if (item && user)
        std::memcpy(user, item, sizeof(PreviewVideo::ColourRecord));
}

bool LiveColourWriter::query(LiveAdapter* adapter, void* handle, int channelNo, PreviewVideo::ColourRecord& out)
{
    out = PreviewVideo::ColourRecord();
    uint32_t request[9] = {36, LiveChannelMask::colourMask(channelNo), 0, 0, 0, 0, 0, 0, 0};
    TQNetQueryParamParam param{};
    param.paramType = PreviewVideo::LiveColorParam;
    param.request = request;
    param.itemSize = sizeof(PreviewVideo::ColourRecord);
    param.itemCallback = &LiveColourWriter::itemCallback;
    param.userParam = &out;
    param.timeoutMs = RequestTimeoutMs;
    return adapter->queryParam(handle, &param) == 0;
}

bool LiveColourWriter::set(LiveAdapter* adapter, void* handle, const PreviewVideo::ColourRecord& record)
{
    PreviewVideo::ColourRecord copy = record;
    TQNetSetParamParam param{};
    param.paramType = PreviewVideo::LiveColorParam;
    param.list = &copy;
    param.listCount = 1;
    param.timeoutMs = RequestTimeoutMs;
    return adapter->setParam(handle, &param) == 0;
}
