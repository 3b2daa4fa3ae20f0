// Entry point that feeds arbitrary device bytes to the device session's
// readers: the login reply, alarm reports split into channel records, and
// the channel-state reports. The libFuzzer target calls it, and so does the
// replay test of every build.
#pragma once

#include <cstddef>
#include <cstdint>

namespace reportfuzz {

// Four bytes choose the reader and its inputs (what, form flags, channel
// count, report type), the rest is the report body.
int FuzzReports(const uint8_t* data, size_t size);

enum class Reader { LoginReply = 0, Alarm = 1, OneChannel = 2, AllChannels = 3 };
// The four argument bytes for a reader, to put before a body.
void Arguments(Reader r, bool longForm, uint8_t channels, uint16_t reportType, uint8_t out[4]);

} // namespace reportfuzz
