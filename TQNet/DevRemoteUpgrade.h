// A firmware upgrade: one task on the SDK pool checks the file against the
// CRC it carries, asks the device which parts it wants, sends them in
// 4096-byte chunks over a TCP connection of its own and follows the
// device's flash writing to the end. Kinds 0-2 are single images with a
// 216, 240 or 264-byte header, kind 3 an image with a module table, kinds 4
// and 5 files for the IP cameras behind a recorder, sent unchecked.
#pragma once

#include "DevConnection.h"
#include "FirmwareCheck.h"
#include "SyncSocket.h"
#include "TQFile.h"
#include "Threadpool/tq_sync.h"

#include <cstdint>
#include <string>

class MsgBuf;

class DevRemoteUpgrade final : public DevSession {
public:
    static constexpr uint32_t kChunk = 4096;
    // The request must fit in what a scrambling device accepts as a body.
    static constexpr uint32_t kMaxRequest = 102400;
    static constexpr uint32_t kNameField = 256;

    explicit DevRemoteUpgrade(DevConnection& conn) : m_conn(conn) {}
    ~DevRemoteUpgrade();
    DevRemoteUpgrade(const DevRemoteUpgrade&) = delete;
    DevRemoteUpgrade& operator=(const DevRemoteUpgrade&) = delete;

    // Copies the request and starts the task; false for a kind outside 0-5,
    // a missing path, or when the pool refuses the task.
    bool Start(const TQNetRemoteUpgradeParam* param);
    // Ends the task (a blocked connect, send or receive wakes) and waits for
    // it; nothing is reported from then on.
    void Stop() override;
    // For tests: waits up to ms for the task to end by itself.
    bool WaitEnded(unsigned ms) { return m_done.Wait(ms) == 1; }

private:
    struct Module {
        uint64_t offset;
        uint64_t length;
    };

    static long TransFun(void* self);
    void Trans();
    void Transfer(const tqnet::FirmwareModules* table);
    bool BuildRequest(const tqnet::FirmwareModules* table, std::vector<uint8_t>& body);
    bool Open(uint16_t type, const std::vector<uint8_t>& body, MsgBuf& answer);
    bool SendModules(const MsgBuf& answer, const tqnet::FirmwareModules* table);
    // 0 when sent, else the status code it failed with.
    uint32_t SendModule(uint64_t offset, uint64_t length);
    void FollowFlash();
    void FollowCameras();
    bool SendEnd(uint16_t subtype, const void* body, uint32_t size);
    MsgHeadWrap Head(uint16_t subtype, uint32_t size);
    void Report(uint32_t status, uintptr_t value = 0);
    void CloseSocket();
    bool Stopped() { return m_stop.Wait(0) == 1; }

    DevConnection& m_conn;
    std::string m_path;
    TQNetUpgradeCallback m_callback = nullptr;
    void* m_user = nullptr;
    uint32_t m_kind = 0;
    uint32_t m_channelMask = 0;

    tq_event m_stop{1, 0};
    tq_event m_done{1, 0};
    bool m_taskStarted = false;
    tq_mutex m_mutex; // orders the socket's creation against a stop
    SyncSocket m_sock;

    // Task only.
    CTQFile m_file;
    uint64_t m_fileSize = 0;
    uint32_t m_seq = 0;
    uint16_t m_type = 0;
    uint64_t m_wanted = 0;
    uint64_t m_sent = 0;
    uint32_t m_lastPercent = 0;
    uint64_t m_lastReportMs = 0;
    uint32_t m_crc = 0;
};
