/*
 * Answers a log query by scanning the configured entries in order and copying those that match the
 * time span and both types. serve() checks the request's length and asks the device whether to
 * refuse it; answer() builds the body. The count goes into the body's header last, once it is
 * known.
 */
#include "LogResponder.h"

#include "ByteOrder.h"
#include "Connection.h"
#include "SimDevice.h"

#include <cstring>

namespace devsim {

namespace {
constexpr size_t kLogQueryPrefix = 8;
constexpr size_t kLogQueryRecord = 24;
constexpr uint32_t kLogAllTypes = 255;

uint64_t LogTime(const uint8_t* p)
{
    // Reads eight bytes with the lowest first: 10 27 followed by six zeros gives 0x2710, which is
    // 10000.
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}
} // namespace

Bytes LogResponder::answer(const SimDevice& device, const uint8_t* query)
{
    const DeviceLog& log = device.config().deviceLog;
    const uint64_t start = LogTime(query);
    const uint64_t end = LogTime(query + 8);
    const uint32_t mainType = GetU32(query + 16);
    const uint32_t subType = uint32_t(query[20]) | uint32_t(query[21]) << 8;
    Bytes body(8, 0);
    uint32_t count = 0;
    for (const Bytes& e : log.entries) {
        if (count == MostEntries)
            break;
        Bytes entry = e;
        // Entries are padded with zeros or cut to the announced size, so that a reader can step
        // through them by it.
        entry.resize(log.entrySize, 0);
        const uint64_t t = entry.size() >= 8 ? LogTime(entry.data()) : 0;
        // Both ends of the span are included. An entry too short to hold a time counts as time 0.
        if (t < start || t > end)
            continue;
        if (mainType != kLogAllTypes && (entry.size() < 10 || entry[9] != mainType))
            continue;
        if (subType != kLogAllTypes && (entry.size() < 12 || (uint32_t(entry[10]) | uint32_t(entry[11]) << 8) != subType))
            continue;
        body.insert(body.end(), entry.begin(), entry.end());
        ++count;
    }
    PutU32(body.data(), count);
    PutU32(body.data() + 4, log.entrySize);
    // Padding only lengthens the body: two entries of 24 bytes make 8 + 48 = 56 bytes, and a padTo
    // of 64 adds eight zeros.
    if (body.size() < log.padTo)
        body.resize(log.padTo, 0);
    return body;
}

void LogResponder::serve(SimDevice& device, Connection& connection, const Message& request)
{
    const bool wellFormed = request.body.size() >= kLogQueryPrefix + kLogQueryRecord;
    const uint16_t ack = device.sideRefusal(request, wellFormed, wellFormed ? GetU32(request.body.data()) : 0, 0);
    device.replyOn(connection, request, ack,
                   ack ? Bytes() : answer(device, request.body.data() + kLogQueryPrefix));
}

} // namespace devsim
