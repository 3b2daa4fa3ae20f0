// The recordings a device holds, answering record searches: the list of a
// channel's recordings in a span (28-byte items) and the days of a month
// that have recordings (12-byte items).
#pragma once

#include "DeviceConfig.h"

namespace devsim {

class RecordCatalogue {
public:
    // Entries whose times cannot be read are left out; their texts go to bad.
    void load(const std::vector<Recording>& recordings, std::vector<std::string>* bad = nullptr);

    // The answer body to a search of kind 101 or 102 with its 64-byte body:
    // a plain array of equal items, each starting with its size.
    Bytes recordList(const Bytes& search) const;
    Bytes dayOutline(const Bytes& search) const;

    // "yyyy-MM-dd hh:mm:ss" as the 8-byte record time; false when malformed.
    static bool parseTime(const std::string& text, uint8_t out[8]);

private:
    struct Entry {
        uint32_t channel, type, size;
        uint8_t start[8], end[8];
        uint64_t from, to; // comparable keys
    };
    std::vector<Entry> m_entries;
};

} // namespace devsim
