// Turns a received message into its request-log entry: the header fields
// and the body fields the device understands, decoded by their offsets.
// Passwords never appear, only whether one was given.
#pragma once

#include "ByteOrder.h"
#include "Message.h"

#include <json/json.h>

namespace devsim {

class RequestDescriber {
public:
    static Json::Value describe(const Message& m, int device, const char* connection);
    static Json::Value fields(const Message& m);

    static std::string recordTime(const uint8_t* t);

private:
    // A parameter write: "blockSize", "items" (count), "itemSize", "itemSizes" when the
    // items' own size words differ, "empty" for a write without a body.
    static void describeWrite(const Bytes& body, Json::Value& fields);
};

} // namespace devsim
