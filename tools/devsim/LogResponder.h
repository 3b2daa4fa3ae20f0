// The device log query (message 328 on a connection of its own): the
// device answers with the entries of its log that fall in the asked span
// and types, at most 4000, as [u32 count][u32 entry size][entries].
#pragma once

#include "Message.h"

namespace devsim {

class Connection;
class SimDevice;

class LogResponder
{
public:
    static constexpr uint16_t MessageType = 328;
    static constexpr uint32_t MostEntries = 4000;

    static void serve(SimDevice& device, Connection& connection, const Message& request);
    // The answer's body for a query record of 24 bytes.
    static Bytes answer(const SimDevice& device, const uint8_t* query);
};

} // namespace devsim
