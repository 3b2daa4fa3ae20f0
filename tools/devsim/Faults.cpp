/*
 * Keeps a device's fault switches and its armed one-shot faults behind one mutex, so that tests
 * can change them while connection threads read them. The switches live in one settings struct:
 * the setters change it through update() and readers get a copy, so they hold no lock while acting
 * on it. Armed faults are counts or queue entries that the take functions use up as they report
 * them. A stall is kept as a flag or a deadline and is compared with the clock when asked.
 */
#include "Faults.h"

namespace devsim {

FaultSettings Faults::settings() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_s;
}

// The change runs with the mutex held, so it must not call another locking method of this object:
// the mutex is not recursive.
void Faults::update(const std::function<void(FaultSettings&)>& change)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    change(m_s);
}

void Faults::reset(FaultSettings s)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_s = std::move(s);
    m_armed.clear();
    m_ends.clear();
    m_unaskedReposAcks = 0;
    m_stallForever = false;
    m_stallUntil = {};
    m_pace.store(1);
}

void Faults::setSilent(bool on)
{
    update([on](FaultSettings& s) { s.silent = on; });
}

void Faults::setDeaf(bool on)
{
    update([on](FaultSettings& s) { s.deaf = on; });
}

void Faults::setRefusal(uint16_t type, uint16_t ack)
{
    update([=](FaultSettings& s) {
        if (ack)
            s.refuse[type] = ack;
        else
            s.refuse.erase(type);
    });
}

void Faults::setReplyDelay(uint16_t type, int ms)
{
    update([=](FaultSettings& s) {
        if (ms > 0)
            s.replyDelayMs[type] = ms;
        else
            s.replyDelayMs.erase(type);
    });
}

void Faults::holdReplies(uint16_t type, bool on, int subtype)
{
    update([=](FaultSettings& s) {
        if (on)
            s.heldReplies.insert({type, subtype});
        else
            s.heldReplies.erase({type, subtype});
    });
}

// Matches a hold on the whole type (subtype -1) or on this exact subtype; letting go of one leaves
// the other in force.
bool Faults::holds(uint16_t type, int subtype) const
{
    const FaultSettings s = settings();
    return s.heldReplies.count({type, -1}) || s.heldReplies.count({type, subtype});
}

void Faults::setWrongSeq(uint16_t type, bool on)
{
    update([=](FaultSettings& s) {
        if (on)
            s.wrongSeq.insert(type);
        else
            s.wrongSeq.erase(type);
    });
}

void Faults::setWrongSubtype(uint16_t type, bool on)
{
    update([=](FaultSettings& s) {
        if (on)
            s.wrongSubtype.insert(type);
        else
            s.wrongSubtype.erase(type);
    });
}

void Faults::setRecordShape(RecordShape shape)
{
    update([shape](FaultSettings& s) { s.recordShape = shape; });
}

// Counts add up: arming 2 and then 1 lets take() succeed three times.
void Faults::arm(PackFault f, int count)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_armed[f] += count;
}

bool Faults::take(PackFault f)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_armed.find(f);
    if (it == m_armed.end() || it->second <= 0)
        return false;
    --it->second;
    return true;
}

void Faults::armCloseAfter(int frames, int connections)
{
    // One entry per connection: two calls in a row are taken in turn.
    for (int i = 0; i < connections; ++i)
        armEnd(StreamEnd::Close, frames, 1, PlaybackConn | DownloadConn);
}

void Faults::armEnd(StreamEnd how, int frames, int connections, unsigned kinds)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_ends.push_back({{how, frames}, kinds, connections});
}

bool Faults::takeEnd(MediaConn kind, StreamEndPlan& plan)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto it = m_ends.begin(); it != m_ends.end(); ++it) {
        // An entry for other kinds is passed over and keeps its place: one armed for playback or
        // download (2 | 4 = 6) stays queued when a live connection (1) asks.
        if (!(it->kinds & kind))
            continue;
        plan = it->plan;
        // Erasing invalidates the iterator, which is harmless only because the function returns
        // straight after.
        if (--it->connections <= 0)
            m_ends.erase(it);
        return true;
    }
    return false;
}

void Faults::armUnaskedReposAck(int connections)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_unaskedReposAcks += connections;
}

bool Faults::takeUnaskedReposAck()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_unaskedReposAcks <= 0)
        return false;
    --m_unaskedReposAcks;
    return true;
}

void Faults::stall(int ms)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A negative time stalls without a deadline. Zero clears both the flag and the deadline, as
    // the clock's epoch is already past.
    m_stallForever = ms < 0;
    m_stallUntil = ms > 0 ? std::chrono::steady_clock::now() + std::chrono::milliseconds(ms)
                          : std::chrono::steady_clock::time_point{};
}

bool Faults::stalled() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_stallForever || std::chrono::steady_clock::now() < m_stallUntil;
}

} // namespace devsim
