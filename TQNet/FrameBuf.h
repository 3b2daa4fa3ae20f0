// Joins the packs of a media connection into whole frames ("TQFm" header
// and payload) in one buffer that grows in 64 KiB steps and is reused for
// every frame. Each pack's data belong at PackNo x unit of its frame.
//
// A live stream holds a finished frame until the next one begins. With a
// second buffer, the reader can take the next frame's packs while the
// finished one waits, and then have the frame begin there (TakeNext). The
// second buffer stays one 64 KiB step unless it is the larger one when a
// frame needs more; a frame begun in place (Place) goes to the larger of the
// two, so the pair holds the largest frame seen plus about 64 KiB.
//
// A pack's data never reach past its own unit, so packs cannot overlap, and
// never past the buffer; a pack that would (more than a unit, or a place the
// buffer does not hold) is not placed. A pack without data has nothing to
// place and is ignored, and so is a pack number seen twice within a frame,
// so a repeated pack can neither complete a frame early nor write past it.
//
// A frame is complete when as many packs arrived as its first pack said
// (later packs may name another count; their numbers place them). It is
// handed on only up to where its bytes were all written from its start: a
// short pack before the last leaves a hole, and what lies behind the hole is
// not part of the frame; with the length check the frame must hold its
// header and payload whole, or it is dropped.
//
// The frame being joined is lost when a non-media pack arrives, when packs of
// a newer frame arrive first, or when a pack cannot be placed (over its unit,
// another unit size). After a lost key frame, a lost frame whose type never
// arrived, a non-media pack or a frame shorter than its header says, frames
// are dropped until the next key frame ('I' or 'V'); a lost P frame drops
// only itself, and the player sees the gap in the sequence numbers.
#pragma once

#include "PackBuf.h"

#include <cstdint>
#include <vector>

class SyncSocket;

class FrameBuf {
public:
    static constexpr uint32_t kHeaderSize = 40;
    // No frame a device sends comes near this; a pack count that asks for
    // more is treated like a failed allocation instead of taking the memory.
    static constexpr uint32_t kMaxFrameBytes = 32u << 20;

    FrameBuf() = default;
    ~FrameBuf();
    FrameBuf(const FrameBuf&) = delete;
    FrameBuf& operator=(const FrameBuf&) = delete;

    // Where a pack's PackSize data bytes go: into the frame at its offset
    // (beginning a new frame when the pack belongs to another one), or null
    // when the pack has no place (its data are then read elsewhere and
    // dropped, and Stored is not called).
    uint8_t* Place(const PackHead& h);
    // After the data are at the place: true when this completed the frame.
    // With check, a frame shorter than its header and payload is dropped,
    // and so is everything but a key frame while one is needed.
    bool Stored(const PackHead& h, bool check);

    // The place and size of a pack of the frame being joined that has not
    // arrived yet: a whole unit for every pack but the last, which holds the
    // rest of the frame (known once pack 0 with the frame header is in).
    // False when it cannot be told.
    bool Predict(uint16_t packNo, uint8_t*& to, uint32_t& size) const;

    // A second buffer (see above).
    void UseTwoBuffers() { m_twoBuffers = true; }
    // The second buffer and how many bytes it holds (null before the first
    // GrowNext).
    uint8_t* NextBuffer(uint32_t& capacity) const;
    // Grows the second buffer to at least `need` bytes, keeping what was
    // read into it: false (nothing changed) when the memory cannot be had.
    bool GrowNext(uint32_t need);
    // The two buffers trade places: the next frame begins in what was the
    // second one. Only while no frame is being joined or held.
    void TakeNext();
    // The size of the 64 KiB steps a frame of packNum packs of this unit
    // takes, or 0 when it is over the frame limit.
    static uint32_t BufferFor(uint32_t packNum, uint32_t unit);
    // The unit of the frame being joined or last finished; 0 before the first.
    uint32_t Unit() const { return m_unit; }
    // A frame is being joined (its packs go to the buffer it began in).
    bool Joining() const { return !m_noFrame; }

    // Place, copy and Stored for a pack whose data are already in memory.
    bool FrameComplete(const PackBuf& pack, bool check);
    // One pack of a TCP connection, its data read straight to their place
    // (or read and dropped when the pack has none), with the length check:
    // false when the socket fails; complete when it finished a frame.
    bool RecvPackTcp(SyncSocket& sock, PackBuf& pack, bool& complete);

    // The finished frame and its length, up to the end of its last pack;
    // null while a frame is being joined or before the first.
    uint8_t* GetFrame() { return m_noFrame && m_buf ? m_buf : nullptr; }
    uint32_t FrameBytes() const { return m_bytes; }
    uint32_t FrameNo() const { return m_frameNo; }
    // The finished frame once more, for the hand-over to a consumer: only
    // when its packs all arrived, and only the bytes written from its start.
    bool Finished(uint8_t*& frame, uint32_t& length);

    bool NeedKeyFrame() const { return m_needKey; }
    uint32_t LastKeySeq() const { return m_lastKeySeq; }
    uint32_t Capacity() const { return m_cap; }

    // Forgets the frame in progress and frees the buffer.
    void Release();

private:
    void LoseFrame();
    bool LossNeedsKey() const;
    bool Grow(uint32_t need);
    bool Seen(uint32_t packNo) const { return packNo < m_slots && m_fill[packNo] != 0; }
    // Bytes written without a hole from the start of the frame.
    uint32_t WrittenPrefix() const;

    uint8_t* m_buf = nullptr;
    uint32_t m_cap = 0;
    bool m_twoBuffers = false;
    uint8_t* m_spare = nullptr;   // the other buffer, with two
    uint32_t m_spareCap = 0;
    bool m_noFrame = true;        // no frame is being joined
    uint32_t m_frameNo = 0;
    uint32_t m_lastKeySeq = 0;
    uint16_t m_packCount = 0;
    uint16_t m_missing = 0;
    uint32_t m_bytes = 0;         // of the finished frame: written from its start
    uint32_t m_unit = 0;
    bool m_needKey = false;
    bool m_havePack0 = false;
    bool m_numbered = false;      // m_frameNo names a frame seen
    bool m_lost = false;          // m_frameNo was lost (not finished)
    bool m_lostNeedsKey = false;  // ... and the frames after it wait for a key frame
    bool m_unknownNeedsKey = true; // losing m_frameNo without its first pack needs a key frame
    uint32_t m_slots = 0;         // pack places the buffer holds for this frame
    std::vector<uint16_t> m_fill; // bytes placed at each pack number; 0: none yet
};
