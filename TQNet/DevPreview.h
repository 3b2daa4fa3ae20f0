// One live stream of a device connection: one connection to the device
// (TCP, or UDP set up through the command connection) carrying one channel's
// frames to every client that asked for the same stream identity. Its task
// on the SDK pool waits for the login, opens the stream, joins packs into
// frames and hands each frame to the clients; with auto-reconnect it opens
// the stream again after every loss until the last client leaves, after a
// pause that grows while the device keeps breaking the stream.
#pragma once

#include "DevConnection.h"
#include "LiveFrameJoiner.h"
#include "LiveWatch.h"
#include "MsgHeadWrap.h"
#include "PackBuf.h"
#include "ReopenBackOff.h"
#include "TransDataRateStat.h"

#include <atomic>
#include <sys/socket.h>
#include <vector>

struct DevConnection::PreviewClient {
    TQNetPreviewParam param{};
    bool waitIFrame = true; // frames reach the client from its first I frame on
    DevPreview* stream = nullptr;
    int calls = 0; // callbacks under way; under the stream's client mutex
};

class DevConnection::DevPreview final : private LiveFrameJoiner::Sink, private tqnet::LiveWatch::Watched {
public:
    explicit DevPreview(DevConnection& conn);
    ~DevPreview();
    DevPreview(const DevPreview&) = delete;
    DevPreview& operator=(const DevPreview&) = delete;

    // Channel, type, content, timepos, protocol and auto-reconnect all equal.
    bool IsSameStream(const TQNetPreviewParam* p) const;

    // Adds a client; the first one starts the stream's task. Null when the
    // pool cannot run the task (the client is not kept).
    PreviewClient* Start(const TQNetPreviewParam* p);
    // Callbacks run with no lock of the stream held. A client leaves in two
    // steps: Detach takes it off the list, so that no new callback starts;
    // WaitIdle returns once the callbacks under way have returned, after
    // which the client may be freed.
    void Detach(PreviewClient* client);
    void WaitIdle(PreviewClient* client);
    bool HasClients();
    // Tells the task to end; its owner waits with WaitEnded outside its own
    // locks before destroying the stream.
    void RequestStop();
    void WaitEnded();
    // Closes the stream socket so that a blocked receive returns, and wakes a
    // wait for the device's answer to the UDP open.
    void DevStopPreview();
    // Ends the stream whatever clients it has (the connection is going).
    void ForceStop();

    // Clients between Detach and the end of their StopPreview; under the
    // mutex of the connection's preview list. The stream outlives them.
    uint32_t m_leaving = 0;

    uint64_t BitRate() { return m_rate.Stat(); }
    bool Udp() const { return m_protocol == 1; }

private:
    static long PreviewFun(void* self);
    void Preview();
    bool OpenStream();
    bool OpenTcp();
    bool OpenUdp();
    void RecvStream();
    void CloseSocket();
    void CloseUdpStream();
    void ReportStatus(uint32_t code);
    void EndCalls(); // the clients of m_calling are done with their callbacks
    void OnFrame(uint8_t* frame, uint32_t length, char type, bool lostGap) override;
    uint32_t Reads() const override { return m_sock.Reads(); }
    void Silent() override;
    // Asked on every frame: a flag, not the event's lock.
    bool Stopped() const { return m_stopping.load(std::memory_order_acquire); }

    DevConnection& m_conn;

    // Identity.
    uint32_t m_protocol = 0;
    uint32_t m_channel = 0;
    uint8_t m_type = 0;
    uint8_t m_content = 0;
    uint8_t m_timepos = 0;
    std::atomic<uint8_t> m_autoreconnect{0};

    // What every frame touches first, together: the clients, the stop flag,
    // the byte count and the joiner's state.
    tq_mutex m_clientMutex;
    std::list<PreviewClient*> m_clients;
    tq_condition m_clientIdle;
    int m_idleWaiters = 0; // threads in a wait for a client's calls; under m_clientMutex
    std::vector<PreviewClient*> m_calling; // task only: the clients of one delivery
    std::atomic<bool> m_stopping{false}; // m_stopEvent's state
    TransDataRateStat m_rate;
    // Receive state, task only.
    ReopenBackOff m_backOff;
    LiveFrameJoiner m_joiner{*this};

    tq_mutex m_sockMutex; // creation, kill and close of the socket
    SyncSocket m_sock;
    sockaddr_storage m_peer{};
    socklen_t m_peerLen = 0;
    MsgTransaction* m_udpOpen = nullptr; // the pending answer to 82, under m_sockMutex

    tq_event m_stopEvent{1, 0};
    tq_event m_taskEnded{1, 0};
    bool m_taskStarted = false;

    bool m_udpStreamOpen = false;
    uint32_t m_udpStreamId = 0;

    // Last: its datagram buffer would part the fields above.
    PackBuf m_pack;
};
