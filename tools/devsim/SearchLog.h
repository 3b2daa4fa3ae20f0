// The log that recorders with IP channels and cameras search through two
// parameter areas: the client writes a condition (580: 56 bytes of i32,
// size, start year - 1900, month, day, hour, minute, second, the same of
// the end, log type 0-4), and the result area (324: 19208 bytes, [u32 size]
// [u32], then 300 entries of a 32-byte info text and a 32-byte time text,
// each NUL-terminated) holds the entries of that span and type, oldest
// first; the entries after the last are zero. A condition whose start lies
// after its end finds nothing.
#pragma once

#include "ByteOrder.h"

#include <string>
#include <utility>
#include <vector>

namespace devsim {
namespace searchlog {

constexpr uint16_t ConditionType = 580;
constexpr uint16_t ResultType = 324;
constexpr size_t ConditionSize = 56;
constexpr size_t ResultSize = 19208;
constexpr size_t ResultEntries = 300;
constexpr size_t TextSize = 32;

struct Entry {
    int year, month, day, hour, minute, second;
    uint32_t type; // 0 system, 1 operation, 2 alarm, 3 exception, 4 information
    std::string text;
};

// What the demo devices have logged.
const std::vector<Entry>& DemoEntries();
// The condition a device holds before any search: all of its first logged
// day, type 0.
Bytes FirstCondition();

// The entries a condition finds, each as (info text, time text
// "yyyy-MM-dd hh:mm:ss"), at most ResultEntries.
std::vector<std::pair<std::string, std::string>> Found(const std::vector<Entry>& log, const Bytes& condition);
// The result area of those entries.
Bytes ResultArea(const std::vector<std::pair<std::string, std::string>>& found);

} // namespace searchlog
} // namespace devsim
