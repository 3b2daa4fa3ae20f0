// The device side of a snapshot (306): the answer's body holds the
// picture's length and 16 bytes of nothing, and the picture, a PNG, follows
// it raw on the same connection.
#pragma once

#include "Connection.h"

namespace devsim {

class SimDevice;

class SnapshotResponder {
public:
    // A 352 x 288 picture in the channel's colour, the same every time.
    static Bytes picture(uint32_t channel);
    static void serve(SimDevice& device, Connection& connection, const Message& request);
};

} // namespace devsim
