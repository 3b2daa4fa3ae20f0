// The device side of a firmware upgrade on a connection of its own: the
// request (5139 for the device's own firmware, 5140 for its IP cameras)
// answered with the parts the device wants, the file data in chunks with
// their CRC checked at the end, then the flash writing reported step by
// step (per camera channel for 5140).
#pragma once

#include "Connection.h"

namespace devsim {

class SimDevice;

class UpgradeSession {
public:
    // Requests carry sequence number 0; every later message the next one.
    static constexpr uint32_t kMaxChunk = 4096;
    static constexpr uint32_t kCameraRecord = 16;

    UpgradeSession(SimDevice& device, Connection& connection)
        : m_device(device), m_connection(connection)
    {
    }

    void run(const Message& request);

private:
    enum class Kind { Image, ModuleTable, Camera, Unknown };

    static Kind kindOf(const Message& request);
    Bytes answerFor(const Message& request);
    bool receive(const Message& request);
    void flash(const Message& request);
    void log(const Message& m, const char* problem = nullptr);

    SimDevice& m_device;
    Connection& m_connection;
    Kind m_kind = Kind::Unknown;
    uint64_t m_wanted = 0;
    uint32_t m_cameras = 0;
};

} // namespace devsim
