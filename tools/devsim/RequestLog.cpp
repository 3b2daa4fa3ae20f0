/*
 * Stores log entries under one mutex, stamps them on arrival, wakes waiting callers and feeds an
 * optional sink. Indexes are absolute: they count from the first entry ever added, and m_first is
 * that of the oldest entry still held, so a position taken from size() keeps its meaning after old
 * entries are dropped. find and count test copies, while the waiting calls run their predicate
 * under the lock.
 */
#include "RequestLog.h"

namespace devsim {

RequestLog::RequestLog() : m_start(std::chrono::steady_clock::now()) {}

void RequestLog::add(Json::Value entry)
{
    std::function<void(const std::string&)> sink;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Stamped under the lock, so "t" never decreases from one entry to the next.
        entry["t"] = Json::Int64(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - m_start)
                                     .count());
        m_entries.push_back(entry);
        if (m_limit && m_entries.size() > m_limit) {
            // Trims to half the limit so that the costly erase at the front runs rarely: with a
            // limit of 1000, entry 1001 drops 501 and leaves 500.
            const size_t drop = m_entries.size() - m_limit / 2;
            m_entries.erase(m_entries.begin(), m_entries.begin() + long(drop));
            m_first += drop;
        }
        sink = m_sink;
    }
    m_cv.notify_all();
    // The sink runs outside the lock, so it may call this log without a deadlock. In return, lines
    // from two threads can reach it out of order.
    if (sink)
        sink(toLine(entry));
}

size_t RequestLog::size() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_first + m_entries.size();
}

std::vector<Json::Value> RequestLog::entries(size_t from) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const size_t at = from > m_first ? from - m_first : 0;
    if (at >= m_entries.size())
        return {};
    return std::vector<Json::Value>(m_entries.begin() + long(at), m_entries.end());
}

void RequestLog::setMemoryLimit(size_t entries)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_limit = entries;
}

std::vector<Json::Value> RequestLog::find(const Predicate& pred, size_t from) const
{
    std::vector<Json::Value> out;
    for (const Json::Value& e : entries(from))
        if (pred(e))
            out.push_back(e);
    return out;
}

size_t RequestLog::count(const Predicate& pred, size_t from) const
{
    return find(pred, from).size();
}

bool RequestLog::waitForCount(const Predicate& pred, size_t n, int timeoutMs, size_t from) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    size_t scanned = from, matched = 0; // absolute indexes
    // Continues where the last scan stopped, so each entry is tested once and matches stay counted
    // after trimming. pred must not call this log, as the mutex is already held.
    auto scan = [&] {
        scanned = std::max(scanned, m_first);
        for (; scanned < m_first + m_entries.size(); ++scanned)
            if (pred(m_entries[scanned - m_first]) && ++matched >= n)
                return true;
        return false;
    };
    for (;;) {
        if (scan())
            return true;
        if (m_cv.wait_until(lock, deadline) == std::cv_status::timeout)
            return scan();
    }
}

bool RequestLog::waitFor(const Predicate& pred, int timeoutMs, size_t from, Json::Value* found) const
{
    Json::Value hit;
    const bool ok = waitForCount(
        [&](const Json::Value& e) {
            if (!pred(e))
                return false;
            hit = e;
            return true;
        },
        1, timeoutMs, from);
    if (ok && found)
        *found = hit;
    return ok;
}

void RequestLog::setSink(std::function<void(const std::string&)> sink)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sink = std::move(sink);
}

std::string RequestLog::toLine(const Json::Value& v)
{
    Json::StreamWriterBuilder b;
    b["indentation"] = "";
    return Json::writeString(b, v);
}

RequestLog::Predicate RequestLog::ofType(int type, int subtype, int device)
{
    return [=](const Json::Value& e) {
        // Event entries without a "type", such as an invalid datagram, never match.
        return e.isMember("type") && e["type"].asInt() == type &&
               (subtype < 0 || e["subtype"].asInt() == subtype) &&
               (device < 0 || e["device"].asInt() == device);
    };
}

} // namespace devsim
