// One media pack as it arrives on a stream, talk or download connection: the
// 12-byte pack head, its extension (skipped) and at most 8192 data bytes.
#pragma once

#include <cstdint>
#include <vector>
#include <sys/socket.h>

class SyncSocket;

struct PackHead {
    uint8_t UnitExt = 0;  // bits 0-1: 0 = 1400-byte units, else 8192; bits 2-7: extension
    uint8_t PackType = 0; // 0 = media, anything else ends the frame in progress
    uint16_t PackNum = 0; // packs of the frame
    uint32_t FrameNo = 0; // the same in every pack of one frame
    uint16_t PackNo = 0;  // index within the frame, from 0
    uint16_t PackSize = 0;

    uint32_t Unit() const { return (UnitExt & 0x03) == 0 ? 1400u : 8192u; }
    uint32_t ExtLen() const { return UnitExt & 0xFCu; }
    bool IsMedia() const { return PackType == 0; }
};
static_assert(sizeof(PackHead) == 12, "the pack head is 12 bytes on the wire");

class PackBuf {
public:
    static constexpr uint32_t kMaxData = 8192;
    static constexpr uint32_t kMaxExt = 252;
    // The largest datagram a UDP stream accepts.
    static constexpr uint32_t kMaxDatagram = 8460;

    PackHead head;

    // TCP in two steps, so that the data can go straight to where they belong:
    // the head and its extension (false when PackSize exceeds 8192), then the
    // data into `to`, or into this buffer when `to` is null. What has already
    // arrived of the next head is taken with the data. Once its first byte
    // is in, the whole pack must arrive within the socket's receive time-out
    // (Deadline).
    bool RecvHeadTcp(SyncSocket& sock);
    bool RecvDataTcp(SyncSocket& sock, uint8_t* to);
    uint64_t Deadline() const { return m_deadline; }
    // A whole pack into this buffer. When nothing of it has been read ahead,
    // the wait for it takes its head, extension and data (and what follows,
    // read ahead) in one call.
    bool RecvPackTcp(SyncSocket& sock);
    // The wait for a pack that begins after a pause, scattered into the n
    // buffers in order: what arrived (at least one byte), or -1. When the
    // rest of it has yet to arrive, StartDeadline gives it the receive
    // time-out from then (a whole frame usually arrives in the one read, and
    // then no clock is read).
    long RecvWaiting(SyncSocket& sock, const struct iovec* iov, int n);
    void StartDeadline(const SyncSocket& sock);

    // One datagram whose length agrees with its head. Datagrams from any
    // address but `peer` are skipped: only the device may feed the stream.
    bool RecvPackUdp(SyncSocket& sock, const sockaddr* peer, socklen_t peerLen);

    // Non-media packs are valid; a media pack needs PackNo < PackNum and at
    // most 8192 data bytes. An invalid pack is reported on standard output.
    bool ValidPack() const;

    // The pack's data after RecvPackUdp, or after RecvDataTcp into this buffer.
    const uint8_t* Data() const { return m_data; }

    // Places a whole pack (head, extension, data) already in memory; false
    // when its length disagrees with its head. For tests and replays.
    bool SetPack(const uint8_t* bytes, uint32_t len);

    // Bytes of the stream read ahead of the current pack: taken before the
    // socket by the next reads. A new connection forgets them.
    void Reset() { m_back.clear(); m_backPos = 0; }
    void PushBack(const uint8_t* p, size_t n) { m_back.insert(m_back.end(), p, p + n); }
    size_t BackLen() const { return m_back.size() - m_backPos; }
    // Moves up to n read-ahead bytes to `to`; the count.
    uint32_t TakeBack(uint8_t* to, uint32_t n);

private:
    bool Read(SyncSocket& sock, uint8_t* to, uint32_t n);

    std::vector<uint8_t> m_back;
    size_t m_backPos = 0;
    uint64_t m_deadline = 0;
    const uint8_t* m_data = m_wire;
    uint8_t m_wire[kMaxDatagram];  // a datagram, or the extension and data of a TCP pack
};
