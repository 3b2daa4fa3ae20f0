// CNetStreamPlay: making and destroying the instance, start and stop, play
// modes and what tests and statistics read of its queues.
#include "NetStreamPlay.h"

#include "Audio/AudioOutputFactory.h"
#include "Audio/BaseAudio.h"
#include "Decoder/DecoderFactory.h"
#include "RecordFile/BaseRecordFile.h"
#include "SyncPlay.h"
#include "Threadpool/Singleton.h"
#include "Threadpool/SysMMTimerMngr.h"
#include "Video/BaseRender.h"

#include <cstring>

std::atomic<int64_t> CNetStreamPlay::s_lack_resource{0};
std::atomic<int> CNetStreamPlay::s_total_player{0};
bool CNetStreamPlay::s_has_send_to_app = false;
tq_mutex CNetStreamPlay::s_mutex_has_send_to_app;
int CNetStreamPlay::s_nDrawType = 0;

namespace {

// Decoded pictures that wait for their time. A live picture is due within a
// frame of being decoded, and the cushion waits as frames, which are a
// hundredth of the size: one picture waiting beside the one shown keeps the
// pace. Playback looks further ahead for its fast modes.
constexpr size_t kLivePictures = 1;
constexpr size_t kPlaybackPictures = 4;
// A playback render wakes the decoder only once three pictures have room, and
// it then decodes all three: one wake-up for three pictures instead of one
// each, and a stream's frames decoded one after another while its pictures
// are still in the cache. The picture that still waits leaves the decoder two
// frame times for the first of them.
constexpr size_t kPlaybackDecodeRoom = 3;

} // namespace

CNetStreamPlay::CNetStreamPlay() : CPlayInstance(TQPLAY_LIVE_STREAM)
{
    Init();
}

CNetStreamPlay::CNetStreamPlay(int kind) : CPlayInstance(kind)
{
    Init();
}

void CNetStreamPlay::Init()
{
    const bool live = m_nKind == TQPLAY_LIVE_STREAM;
    m_nFrameLimit = live ? 250 : 800;
    m_bRealTime = live;
    m_pAudio.reset(TQCreateAudioOutput());
    m_ffmpeg = TQCreatePlayDecoder(DecoderBackend::FFmpeg);
    m_hisi = TQCreatePlayDecoder(DecoderBackend::Kit265);
    Tidy();
    // 32 x 32 black: Y 0 (not 16, as the original shows it), U and V 128.
    std::memset(m_blackPixels, 0, 32 * 32);
    std::memset(m_blackPixels + 32 * 32, 128, 2 * 16 * 16);
    m_blackPicture.y = m_blackPixels;
    m_blackPicture.u = m_blackPixels + 32 * 32;
    m_blackPicture.v = m_blackPixels + 32 * 32 + 16 * 16;
    m_blackPicture.width = 32;
    m_blackPicture.height = 32;
    m_blackPicture.yPitch = 32;
    m_blackPicture.uvPitch = 16;
}

CNetStreamPlay::~CNetStreamPlay()
{
    // The caller stops first; stopping again is harmless and keeps work items
    // off a freed object if it did not.
    CNetStreamPlay::StopPlay();
    if (CSyncPlay* owner = SyncOwner())
        owner->ForgetMember(this);
    Tidy();
    {
        tq_lock_guard<tq_mutex> lock(m_queueMutex);
        m_pRecordFile.reset(); // closes a file still being recorded
    }
    std::vector<CBaseRender*> renders;
    {
        tq_lock_guard<tq_mutex> lock(m_renderMutex);
        renders.swap(m_renders);
        m_nRenders = 0;
    }
    for (CBaseRender* r : renders)
        delete r;
}

// ---- Start and stop --------------------------------------------------------

int CNetStreamPlay::StartPlay()
{
    tq_lock_guard<tq_mutex> lock(m_queueMutex);
    if (!m_bPlaying.load()) {
        m_bPlaying = true;
        s_total_player.fetch_add(1);
    }
    if (m_nPlayMode.load() == TQ_MODE_PAUSE)
        TriggerRenderWithoutLock();
    else if (m_nRenders.load() > 0)
        ScheduleDecodeLocked();
    return 0;
}

int CNetStreamPlay::StopPlay()
{
    {
        // Cleared under the queue mutex: every render trigger that saw the
        // instance playing has added its timer entry by now, so the
        // NotifyStopPlay below finds it.
        tq_lock_guard<tq_mutex> lock(m_queueMutex);
        if (!m_bPlaying.load())
            return 0;
        m_bPlaying = false;
    }
    // A render waiting in the timer is handed to the pool now; once the
    // timer has let go of this instance, the work items still scheduled
    // wake this wait as they finish. None can schedule another: the
    // instance no longer plays.
    if (CSysMMTimerMngr* timer = Singleton<CSysMMTimerMngr>::peek())
        timer->NotifyStopPlay(this);
    {
        tq_lock_guard<tq_mutex> lock(m_queueMutex);
        m_workDone.Wait(m_queueMutex, [this] {
            return !m_bDecodeScheduled.load() && !m_bRenderScheduled.load();
        });
    }
    CloseSound();
    Tidy();
    if (s_total_player.fetch_sub(1) == 1) {
        s_lack_resource.store(0);
        tq_lock_guard<tq_mutex> lock(s_mutex_has_send_to_app);
        s_has_send_to_app = false;
    }
    return 0;
}

void CNetStreamPlay::Tidy()
{
    {
        tq_lock_guard<tq_mutex> lock(m_queueMutex);
        for (Frame*& f : m_frames)
            m_framePool.free(f);
        m_frames.clear();
        for (Picture*& p : m_pictures)
            FreePicture(p);
        m_pictures.clear();
        m_framePool.free(m_pLastIFrame);
        m_nPictureLimit = m_nKind == TQPLAY_LIVE_STREAM ? kLivePictures : kPlaybackPictures;
        m_nDecodeRoom = m_nKind == TQPLAY_LIVE_STREAM ? 1 : kPlaybackDecodeRoom;
        m_bDecodeScheduled = false;
        m_bRenderScheduled = false;
        m_bSoundOn = false;
        m_bFirstPicDecoded = false;
        m_bQueueOverflowed = false;
        m_pace = TQPacingState{};
        m_nPlayMode = TQ_MODE_NORMAL;
        m_bFromSkip = false;
        m_nLastSeq = 0;
        m_bSkipP = false;
        m_nPendingMsgs = 0;
        // A stop begins a new stream: an end taken before it (a file played
        // to its end, then a seek) must not end the next one at once.
        m_bEndSeen = false;
        m_bHeadAnnounced = false;
        m_nHeadTime = ~uint64_t(0);
        m_bHeadIsI = false;
        m_picReady.Reset();
        tq_lock_guard<tq_mutex> t(m_timeMutex);
        m_nStatStart = 0;
        m_nFrameRate = 25;
        m_nFrameCount = 0;
        m_nByteCount = 0;
        m_nCurPlayedTime = 0;
    }
    ReplaceCurrentPicture(nullptr);
}

// ---- Modes and pacing ------------------------------------------------------

int CNetStreamPlay::SetCushionRange(signed char enable, int ms)
{
    tq_lock_guard<tq_mutex> lock(m_queueMutex);
    if (enable) {
        m_nCushion = ms < 200 ? 200 : ms > 5000 ? 5000 : ms;
        m_bRealTime = false;
    } else {
        m_bRealTime = true;
    }
    return 0;
}

int CNetStreamPlay::SetPlayMode(int mode, int)
{
    if (mode == TQ_MODE_PAUSE) {
        if (m_nPlayMode.load() != TQ_MODE_PAUSE) {
            if (m_bPlaying.load()) {
                StopPlay();
                m_nPlayMode = TQ_MODE_PAUSE;
                StartPlay();
            } else {
                m_nPlayMode = TQ_MODE_PAUSE;
            }
        }
        return 0;
    }
    {
        // Only playback changes speed; a live instance shows what comes.
        tq_lock_guard<tq_mutex> lock(m_queueMutex);
        if (m_bRealTime)
            return -1;
    }
    const int stored = m_nPlayMode.load();
    if (m_bPlaying.load() && mode != stored) {
        if (mode == TQ_MODE_FLUSH) {
            const bool sound = m_bSoundOn.load();
            StopPlay();
            StartPlay();
            m_nPlayMode = stored;
            if (sound)
                OpenSound();
        } else if (mode == TQ_MODE_HOLD && m_nKind == TQPLAY_LOCAL_FILE && m_bFromSkip) {
            SetCurPlayedTime(GetCurPlayedTime());
            m_nPlayMode = TQ_MODE_HOLD;
        } else {
            m_nPlayMode = mode;
        }
    }
    tq_lock_guard<tq_mutex> lock(m_queueMutex);
    const int now = m_nPlayMode.load();
    if (now == TQ_MODE_FAST4 || now == TQ_MODE_FAST8 || now == TQ_MODE_FAST16) {
        m_bSkipP = true;
        m_bFromSkip = true;
    } else {
        m_bSkipP = false;
    }
    return 0;
}

int CNetStreamPlay::GetPlayMode()
{
    return m_nPlayMode.load();
}

// ---- Introspection ---------------------------------------------------------

std::vector<__TQ_FRAME_S__> CNetStreamPlay::QueuedHeaders()
{
    std::vector<__TQ_FRAME_S__> out;
    tq_lock_guard<tq_mutex> lock(m_queueMutex);
    out.reserve(m_frames.size());
    for (Frame* f : m_frames) {
        __TQ_FRAME_S__ h{};
        if (f)
            std::memcpy(&h, f->data(), sizeof(h));
        out.push_back(h);
    }
    return out;
}

std::vector<std::vector<unsigned char>> CNetStreamPlay::QueuedFrames()
{
    std::vector<std::vector<unsigned char>> out;
    tq_lock_guard<tq_mutex> lock(m_queueMutex);
    for (Frame* f : m_frames) {
        if (!f) {
            out.emplace_back();
            continue;
        }
        const unsigned char* b = f->bytes();
        out.emplace_back(b, b + TQ_FRAME_HEAD_LEN + f->data()->length);
    }
    return out;
}

size_t CNetStreamPlay::QueuedPictures()
{
    tq_lock_guard<tq_mutex> lock(m_queueMutex);
    return m_pictures.size();
}

int CNetStreamPlay::Cushion()
{
    tq_lock_guard<tq_mutex> lock(m_queueMutex);
    return m_nCushion;
}

bool CNetStreamPlay::IsRealTime()
{
    tq_lock_guard<tq_mutex> lock(m_queueMutex);
    return m_bRealTime;
}
