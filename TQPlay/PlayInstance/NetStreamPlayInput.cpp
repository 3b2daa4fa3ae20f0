// CNetStreamPlay: the frame queue. Frames come in on network threads, are
// recorded, queued and, when there is room for their pictures, handed to the
// decoding; GetFrame takes them out again on the decoding side.
#include "NetStreamPlay.h"

#include "Audio/BaseAudio.h"

#include <cstring>

namespace {

// Bytes of zeros behind every queued frame: the decoders read a little past
// the end of their input.
constexpr int kFramePadding = 64;
// A frame queue drained to this many frames after an overflow lets the sender
// deliver again (message 1).
constexpr size_t kDrainedFrames = 99;
// Input beyond this many waiting frames is reported as overflow.
constexpr size_t kOverflowFrames = 251;

enum : unsigned {
    kMsgWantData = 1,
    kMsgStreamEnd = 11,
};

} // namespace

CNetStreamPlay::Frame* CNetStreamPlay::CopyFrame(const __TQ_FRAME_S__* frame, int length)
{
    Frame* buf = m_framePool.alloc(length + kFramePadding);
    if (!buf)
        return nullptr;
    std::memcpy(buf->bytes(), frame, size_t(length));
    std::memset(buf->bytes() + length, 0, kFramePadding);
    return buf;
}

CNetStreamPlay::Frame* CNetStreamPlay::JoinPacks(const unsigned char* chain, int length,
                                                 bool& malformed)
{
    malformed = false;
    Frame* buf = m_framePool.alloc(length + kFramePadding);
    if (!buf)
        return nullptr;
    unsigned char* out = buf->bytes();
    size_t pos = 0;
    size_t joined = 0;
    const size_t total = size_t(length);
    // Pack sizes come from the device: a pack never reaches past the buffer.
    while (pos + 12 <= total) {
        const size_t size = size_t(chain[pos + 10]) | (size_t(chain[pos + 11]) << 8);
        pos += 12;
        const size_t take = size < total - pos ? size : total - pos;
        std::memcpy(out + joined, chain + pos, take);
        joined += take;
        pos += take;
    }
    std::memset(out + joined, 0, kFramePadding);
    const auto* f = reinterpret_cast<const __TQ_FRAME_S__*>(out);
    if (joined < TQ_FRAME_HEAD_LEN || std::memcmp(f->magic, TQ_FRAME_MAGIC, 4) != 0 ||
        uint64_t(TQ_FRAME_HEAD_LEN) + f->length > joined) {
        malformed = true;
        m_framePool.free(buf);
        return nullptr;
    }
    return buf;
}

int CNetStreamPlay::InputNetFrame(__TQ_FRAME_S__* frame, int length)
{
    if (m_nPlayMode.load() == TQ_MODE_PAUSE)
        return 0;
    if (frame && length <= 0)
        return -1;
    const bool chain = frame && std::memcmp(frame->magic, TQ_FRAME_MAGIC, 4) != 0;
    // The header's payload length is the device's word: it must fit the
    // buffer it came in.
    if (frame && !chain &&
        (length < TQ_FRAME_HEAD_LEN || uint64_t(TQ_FRAME_HEAD_LEN) + frame->length > uint64_t(length)))
        return -1;

    RecordNotes notes;
    bool shortage = false;
    const int result = InputLocked(frame, length, chain, notes, shortage);
    if (shortage)
        NotifyShortage(this);
    DeliverRecordNotes(notes);
    return result;
}

int CNetStreamPlay::InputLocked(__TQ_FRAME_S__* frame, int length, bool chain, RecordNotes& notes,
                                bool& shortage)
{
    tq_lock_guard<tq_mutex> lock(m_queueMutex);
    Frame* buf = nullptr;
    __TQ_FRAME_S__* f = frame;
    if (chain) {
        bool malformed = false;
        buf = JoinPacks(reinterpret_cast<const unsigned char*>(frame), length, malformed);
        if (!buf) {
            if (!malformed)
                s_lack_resource.fetch_add(1);
            return -1;
        }
        f = buf->data();
    }
    if (f) {
        // A 'P' frame out of sequence cannot be decoded, nor can any 'P'
        // frame after it until a frame of another type; audio is exempt.
        if (f->type == TQ_FRAME_P && f->seq != m_nLastSeq + 1) {
            m_framePool.free(buf);
            return 0;
        }
        if (f->type != TQ_FRAME_A)
            m_nLastSeq = f->seq;
    }

    // Recording goes on without views and while resources are short; such
    // frames are written straight from the buffer they came in and not kept.
    const bool recordOnly = m_bRecording && m_nRenders.load() == 0;
    if (recordOnly || s_lack_resource.load() != 0) {
        RecordWithoutLock(f, notes);
        if (recordOnly && f) {
            // A recorder without a view names its next file by this time.
            tq_lock_guard<tq_mutex> t(m_timeMutex);
            m_nCurPlayedTime = f->time;
        }
        m_framePool.free(buf);
        shortage = !recordOnly;
        return 0;
    }
    if (m_pSyncOwner && !m_bPlaying.load()) {
        // Nothing piles up in a member before its owner starts it.
        if (!f)
            m_frames.push_back(nullptr);
        m_framePool.free(buf);
        return -2;
    }
    if (f && !buf) {
        buf = CopyFrame(f, length);
        if (!buf) {
            s_lack_resource.fetch_add(1);
            return -1;
        }
        f = buf->data();
    }
    RecordWithoutLock(f, notes);

    size_t n = m_frames.size();
    if (n >= m_nFrameLimit) {
        // Latency must not pile up: drop the older half, then up to the
        // next key frame, which decoding can start from.
        const size_t half = size_t(m_nFrameLimit / 2);
        while (m_frames.size() > half) {
            m_framePool.free(m_frames.front());
            m_frames.pop_front();
        }
        while (!m_frames.empty() &&
               !(m_frames.front() && m_frames.front()->data()->type == TQ_FRAME_I)) {
            m_framePool.free(m_frames.front());
            m_frames.pop_front();
        }
        n = m_frames.size();
    }
    m_frames.push_back(buf);

    int result = 0;
    bool decode = false;
    if (m_nRenders.load() == 0) {
        if (buf) {
            tq_lock_guard<tq_mutex> t(m_timeMutex);
            m_nCurPlayedTime = buf->data()->time;
        }
    } else if (MayDecodeLocked()) {
        m_bDecodeScheduled = true;
        decode = true;
    }
    if (n >= kOverflowFrames) {
        m_bQueueOverflowed = true;
        result = -1;
    }
    // A pool that refuses the decode task is a shortage, not a full queue:
    // the frame stays queued and is taken. Refusing it would hold a playback
    // device back with nothing left to ask it for more once decoding goes on,
    // so it is reported at once and the next frame taken after the shortage
    // has been cleared schedules the decoding again.
    if (decode && AddWorkLocked(&CNetStreamPlay::DecodeWorkItem, m_bDecodeScheduled) != 0)
        shortage = true;
    return result;
}

bool CNetStreamPlay::GetFrame(Frame*& frame)
{
    if (!frame) {
        while (!m_frames.empty()) {
            Frame* f = m_frames.front();
            m_frames.pop_front();
            if (!f) {
                m_bEndSeen = true;
                continue;
            }
            const uint8_t type = f->data()->type;
            if (type == TQ_FRAME_A) {
                const int mode = m_nPlayMode.load();
                if (m_bSoundOn.load() && (mode == TQ_MODE_NORMAL || mode == TQ_MODE_FLUSH))
                    m_pAudio->Update(f->data());
                m_framePool.free(f);
                continue;
            }
            if (type == TQ_FRAME_I || type == TQ_FRAME_V ||
                (type == TQ_FRAME_P && !m_bSkipP)) {
                frame = f;
                break;
            }
            m_framePool.free(f);
        }
    }
    bool drained = false;
    if (m_frames.size() <= kDrainedFrames && m_bQueueOverflowed) {
        if (m_nKind != TQPLAY_LOCAL_FILE)
            QueueMessageLocked(kMsgWantData);
        m_bQueueOverflowed = false;
        drained = true;
    }
    if (m_bEndSeen) {
        // A member's end is announced once its last pictures have been
        // shown (the render announces it then); announcing it while pictures
        // still wait would drop them from the time line.
        if (!m_pSyncOwner)
            QueueMessageLocked(kMsgStreamEnd);
        else if (m_pictures.empty())
            AnnounceEndLocked();
    }
    return drained;
}
