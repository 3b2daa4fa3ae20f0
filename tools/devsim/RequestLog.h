// One JSON object per message the simulated devices received (and a few
// events of their own): what tests assert on and what the console binary
// prints. Fields: "device" (index), "conn" (command, stream, talk, udp,
// search, or the side connection's name), "type", "subtype", "seq", "size",
// "scrambled", "fields" (decoded body), "t" (ms since the log began); a
// request the command session answers also "answerUs" (the device's time from
// its arrival to its answer's going out, a fault's delay included).
#pragma once

#include <json/json.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace devsim {

class RequestLog {
public:
    using Predicate = std::function<bool(const Json::Value&)>;

    RequestLog();

    void add(Json::Value entry);

    size_t size() const;
    std::vector<Json::Value> entries(size_t from = 0) const;
    std::vector<Json::Value> find(const Predicate& pred, size_t from = 0) const;
    size_t count(const Predicate& pred, size_t from = 0) const;

    // Waits until an entry at index >= from satisfies pred; the first such
    // entry goes to found. False after timeoutMs.
    bool waitFor(const Predicate& pred, int timeoutMs, size_t from = 0,
                 Json::Value* found = nullptr) const;
    // Waits until `n` entries at index >= from satisfy pred.
    bool waitForCount(const Predicate& pred, size_t n, int timeoutMs, size_t from = 0) const;

    // Every entry is also handed to the sink as one line (without newline).
    void setSink(std::function<void(const std::string&)> sink);

    // Keeps at most this many entries in memory (the oldest go first; their
    // indexes stay counted), for a simulator that runs for days. 0: all.
    void setMemoryLimit(size_t entries);

    static std::string toLine(const Json::Value& v);

    // Matches entries of a message type (and subtype, unless -1).
    static Predicate ofType(int type, int subtype = -1, int device = -1);

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_cv;
    std::vector<Json::Value> m_entries; // m_entries[0] has index m_first
    size_t m_first = 0;
    size_t m_limit = 0;
    std::function<void(const std::string&)> m_sink;
    std::chrono::steady_clock::time_point m_start;
};

} // namespace devsim
