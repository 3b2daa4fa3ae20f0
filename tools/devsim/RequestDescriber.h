// Turns a received message into its request-log entry: the header fields
// and the body fields the device understands, decoded by their offsets.
// Passwords never appear, only whether one was given.
#pragma once

#include "Message.h"

#include <json/json.h>

namespace devsim {

class RequestDescriber {
public:
    static Json::Value describe(const Message& m, int device, const char* connection);
    static Json::Value fields(const Message& m);

    static std::string recordTime(const uint8_t* t);
};

} // namespace devsim
