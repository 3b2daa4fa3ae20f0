// The recordings a device holds, answering record searches: the list of a
// channel's recordings in a span (28-byte items) and the days of a month
// that have recordings (12-byte items).
#pragma once

#include "DeviceConfig.h"

#include <functional>

namespace devsim {

class RecordCatalogue {
public:
    // One recording's time span, in seconds since 1970 of its calendar
    // (the device keeps local time; the simulator reads it as UTC).
    struct Span {
        int64_t from = 0, to = 0;
    };

    // Entries whose times cannot be read are left out; their texts go to bad.
    void load(const std::vector<Recording>& recordings, std::vector<std::string>* bad = nullptr);

    // The answer body to a search of kind 101 or 102 with its 64-byte body:
    // a plain array of equal items, each starting with its size.
    Bytes recordList(const Bytes& search) const;
    Bytes dayOutline(const Bytes& search) const;

    // A channel's recordings of the given types (0: any) that overlap the
    // span, by start.
    std::vector<Span> overlapping(uint32_t channel, uint32_t types, int64_t from, int64_t to) const;

    // Recordings configured without a size get the bytes their frames take.
    void fillSizes(const std::function<uint64_t(uint32_t channel, int64_t seconds)>& bytesOf);

    // "yyyy-MM-dd hh:mm:ss" as the 8-byte record time; false when malformed.
    static bool parseTime(const std::string& text, uint8_t out[8]);
    // The 8-byte record time as seconds since 1970.
    static int64_t seconds(const uint8_t* t);

private:
    struct Entry {
        uint32_t channel, type, size;
        uint8_t start[8], end[8];
        uint64_t from, to; // comparable keys
    };
    std::vector<Entry> m_entries;
};

} // namespace devsim
