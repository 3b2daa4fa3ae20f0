// A snapshot taken by the device: message 306 on a TCP connection of its
// own; the answer names the picture's length and the picture follows on the
// same socket, written to the caller's file as it arrives.
#pragma once

#include "DevConnection.h"

#include <cstdint>
#include <string>

class DevCapture {
public:
    // A device that names a larger picture is refused rather than believed.
    static constexpr uint32_t kMaxPicture = 32u << 20;
    static constexpr uint32_t kChunk = 65536;

    explicit DevCapture(DevConnection& conn) : m_conn(conn) {}

    // True only when the whole picture was written to the record's path; a
    // partly written file is removed.
    bool Start(const TQNetDevCaptureParam* param);

private:
    DevConnection& m_conn;
    std::string m_path;
};
