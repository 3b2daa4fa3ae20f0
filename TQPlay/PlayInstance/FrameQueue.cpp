/*
 * Holds a stream's waiting frames in order as pointers into its store, trims a backlog, and tracks
 * the sequence number and the overflow state. Push takes a frame over and Pop gives it up to the
 * caller. The count Push returns is meant for Overflows, which sets the flag that
 * DrainedAfterOverflow later clears.
 */
#include "FrameQueue.h"

#include <cstring>

namespace {

// Input beyond this many waiting frames is reported as overflow.
constexpr size_t kOverflowFrames = 251;
// A queue drained to this many frames after an overflow lets the sender
// deliver again.
constexpr size_t kDrainedFrames = 99;

} // namespace

bool CFrameQueue::InSequence(const __TQ_FRAME_S__& frame)
{
    // After frame 10 a 'P' frame 12 is refused and the last number stays 10, so 13 is refused too;
    // an 'I' frame 14 is taken whatever its number, and 'P' 15 then follows.
    if (frame.type == TQ_FRAME_P && frame.seq != m_nLastSeq + 1)
        return false;
    if (frame.type != TQ_FRAME_A)
        m_nLastSeq = frame.seq;
    return true;
}

size_t CFrameQueue::Push(Frame* frame)
{
    // At the default limit of 250 the oldest 125 entries go, then those before the first 'I' frame
    // left; with no 'I' frame the queue is emptied. End entries in the dropped part go as well.
    if (m_frames.size() >= m_nLimit) {
        const size_t half = m_nLimit / 2;
        while (m_frames.size() > half) {
            m_store.Free(m_frames.front());
            m_frames.pop_front();
        }
        while (!m_frames.empty() && !(m_frames.front() && m_frames.front()->data()->type == TQ_FRAME_I)) {
            m_store.Free(m_frames.front());
            m_frames.pop_front();
        }
    }
    // Counted after the trimming, so a queue just cut reports the smaller number.
    const size_t before = m_frames.size();
    m_frames.push_back(frame);
    return before;
}

CFrameQueue::Frame* CFrameQueue::Pop()
{
    Frame* f = m_frames.front();
    m_frames.pop_front();
    return f;
}

bool CFrameQueue::NewestTimestamp(uint64_t& timestamp) const
{
    for (auto it = m_frames.rbegin(); it != m_frames.rend(); ++it) {
        if (*it) {
            timestamp = (*it)->data()->timestamp;
            return true;
        }
    }
    return false;
}

void CFrameQueue::KeepKeyFrame(Frame* frame)
{
    // The previous key frame goes back to the store first, so frame must be a different buffer.
    m_store.Free(m_pLastKey);
    m_pLastKey = frame;
}

void CFrameQueue::DropWaiting()
{
    for (Frame*& f : m_frames)
        m_store.Free(f);
    m_frames.clear();
}

void CFrameQueue::Clear()
{
    DropWaiting();
    m_store.Free(m_pLastKey);
    // From here a 'P' frame numbered 1 counts as in sequence.
    m_nLastSeq = 0;
    m_bOverflowed = false;
}

bool CFrameQueue::Overflows(size_t waited)
{
    if (waited < kOverflowFrames)
        return false;
    m_bOverflowed = true;
    return true;
}

bool CFrameQueue::DrainedAfterOverflow()
{
    // The distance between 251 and 99 keeps the sender from being stopped and released again every
    // few frames.
    if (m_frames.size() > kDrainedFrames || !m_bOverflowed)
        return false;
    m_bOverflowed = false;
    return true;
}

std::vector<__TQ_FRAME_S__> CFrameQueue::Headers() const
{
    std::vector<__TQ_FRAME_S__> out;
    out.reserve(m_frames.size());
    for (Frame* f : m_frames) {
        __TQ_FRAME_S__ h{};
        if (f)
            std::memcpy(&h, f->data(), sizeof(h));
        out.push_back(h);
    }
    return out;
}

std::vector<std::vector<unsigned char>> CFrameQueue::Bytes() const
{
    std::vector<std::vector<unsigned char>> out;
    out.reserve(m_frames.size());
    for (Frame* f : m_frames) {
        if (!f) {
            out.emplace_back();
            continue;
        }
        // Header and payload only; the zeros the store adds behind them are left out.
        const unsigned char* b = f->bytes();
        out.emplace_back(b, b + TQ_FRAME_HEAD_LEN + f->data()->length);
    }
    return out;
}
