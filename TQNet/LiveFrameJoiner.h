// The receive side of a live stream between the packs and the clients: a
// finished frame is held until the first pack of the next frame shows
// whether the frame was a key frame that the device skipped ahead from (it
// is then marked decode-only), and P frames after a gap are marked lost.
//
// A TCP stream has a second frame buffer, so that while a frame is held the
// next one is read straight into it. Frames arrive after a pause, so one
// read waits for the next frame and takes its head and packs, as far as
// they are there, each to its place; what turns out other than foreseen is
// read again pack by pack. Other packs go straight to their place too; only
// a pack that cannot (a UDP datagram, or a pack behind a held frame that
// does not plainly begin the next one) is read aside and copied, and so is
// the start of a frame larger than the second buffer when the first is the
// larger one.
#pragma once

#include "FrameBuf.h"
#include "PackBuf.h"

#include <cstdint>
#include <sys/socket.h>

class SyncSocket;

class LiveFrameJoiner {
public:
    class Sink {
    public:
        // One whole frame, in place, and its type (the header's fifth byte,
        // read while the frame was fresh in memory); lostGap: a P frame after
        // a sequence gap (the play side discards it until the next key frame).
        virtual void OnFrame(uint8_t* frame, uint32_t length, char type, bool lostGap) = 0;

    protected:
        ~Sink() = default;
    };

    explicit LiveFrameJoiner(Sink& sink) : m_sink(sink) {}

    // A new stream: nothing held, no sequence seen, the buffer freed.
    void Reset();

    // One pack of a TCP stream: its head, then its data straight to their
    // place in the frame where they can go. One of a UDP stream: a datagram
    // from peer. wireBytes grows by the heads and data read. False when the
    // stream ends: the socket failed, or the pack is invalid.
    bool RecvTcp(SyncSocket& sock, PackBuf& pack, uint64_t& wireBytes);
    bool RecvUdp(SyncSocket& sock, PackBuf& pack, const sockaddr* peer, socklen_t peerLen,
                 uint64_t& wireBytes);

    // Where the data of a pack with this head go when read from a stream:
    // true with *to the place (null: read and drop them), then DirectStored
    // when *to was set; false when they must be read into the pack's own
    // buffer and handed to Offer.
    bool Direct(const PackHead& h, uint8_t** to);
    void DirectStored(const PackHead& h);

    // Reads the data of the pack in `pack` straight to `to` (its place from
    // Direct; its first `already` bytes are there) and, in the same calls,
    // the following packs of its frame that have already arrived, each
    // straight to its place; packs that turn out other than foreseen are
    // kept in `pack` to be read again. wireBytes grows by the heads and data
    // of the following packs taken. False when the socket fails.
    bool RecvDirect(SyncSocket& sock, PackBuf& pack, uint8_t* to, uint64_t& wireBytes,
                    uint32_t already = 0);

    // A pack whose data are in the pack's buffer (a datagram, or read aside).
    void Offer(const PackBuf& pack);

    bool Holding() const { return m_pending; }
    const FrameBuf& Frame() const { return m_frame; }

private:
    // The wait behind a held frame, reading into the second buffer.
    bool RecvNextFrame(SyncSocket& sock, PackBuf& pack, uint64_t& wireBytes);
    bool BeginsNextFrame(const PackHead& h, const uint8_t* data, size_t in);
    void Hold();
    void Deliver(const uint8_t* nextHeader);

    Sink& m_sink;
    FrameBuf m_frame;
    bool m_pending = false;
    // The held frame as it was finished (null when it cannot go out): the
    // frame buffer's own account moves on to the next frame.
    uint8_t* m_held = nullptr;
    uint32_t m_heldLength = 0;
    // Its type and sequence number, taken as it was finished: by the time it
    // goes out, its header is no longer in the cache.
    char m_heldType = 0;
    uint32_t m_heldSeq = 0;
    uint32_t m_lastSeq = 0;
    bool m_lost = false;
};
