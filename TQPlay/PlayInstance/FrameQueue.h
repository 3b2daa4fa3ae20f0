// The frames a stream play instance has received and not yet decoded, in
// order, with the end of the stream as a null entry; the last key frame
// decoded, which a refresh frame refers to; and whether the queue overflowed,
// which holds its sender back until it has drained. The frames are kept in
// the queue's own store. Guarded by the instance's queue mutex.
#pragma once

#include "FrameStore.h"

#include <cstdint>
#include <deque>
#include <vector>

class CFrameQueue {
public:
    using Frame = CFrameStore::Frame;

    CFrameQueue() = default;
    ~CFrameQueue() { Clear(); }
    CFrameQueue(const CFrameQueue&) = delete;
    CFrameQueue& operator=(const CFrameQueue&) = delete;

    CFrameStore& Store() { return m_store; }
    const CFrameStore& Store() const { return m_store; }
    void SetLimit(size_t frames) { m_nLimit = frames; }

    // Whether frame can be decoded after those before it: a 'P' frame out of
    // sequence cannot, nor can any 'P' frame after it until a frame of
    // another type. Audio frames are exempt.
    bool InSequence(const __TQ_FRAME_S__& frame);

    // Queues frame (null: the end of the stream). A queue at its limit first
    // drops its older half, then its frames up to the next key frame, which
    // decoding can start from: latency must not pile up. Returns how many
    // frames waited before frame.
    size_t Push(Frame* frame);
    // The end of the stream, queued as it is.
    void PushEnd() { m_frames.push_back(nullptr); }
    bool Empty() const { return m_frames.empty(); }
    size_t Size() const { return m_frames.size(); }
    // The oldest entry; null for an end. The queue must not be empty.
    Frame* Pop();

    // Whether a frame that found waited frames waiting (Push's answer)
    // overflowed the queue: its sender is told to hold back.
    bool Overflows(size_t waited);
    // True once when a queue that overflowed has drained to where its
    // sender may deliver again.
    bool DrainedAfterOverflow();

    // The time stamp of the newest frame waiting; false when none waits.
    bool NewestTimestamp(uint64_t& timestamp) const;
    // Calls visit with each frame waiting, oldest first, up to an end.
    template <class Visit>
    void ForEachUntilEnd(Visit&& visit)
    {
        for (Frame* f : m_frames) {
            if (!f)
                break;
            visit(f->data());
        }
    }

    // A decoded key frame becomes the one refresh frames refer to.
    void KeepKeyFrame(Frame* frame);
    // Null before the first key frame.
    __TQ_FRAME_S__* LastKeyFrame() { return m_pLastKey ? m_pLastKey->data() : nullptr; }

    // Every waiting frame goes back to the store.
    void DropWaiting();
    // So does the key frame, the sequence begins anew and no overflow holds.
    void Clear();

    // Copies for tests and statistics: the waiting frames' headers (zeros
    // for an end) and their whole bytes (empty for an end).
    std::vector<__TQ_FRAME_S__> Headers() const;
    std::vector<std::vector<unsigned char>> Bytes() const;

private:
    CFrameStore m_store;
    std::deque<Frame*> m_frames;
    size_t m_nLimit = 250;
    uint32_t m_nLastSeq = 0;
    Frame* m_pLastKey = nullptr;
    bool m_bOverflowed = false;
};
