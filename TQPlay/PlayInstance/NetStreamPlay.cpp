#include "NetStreamPlay.h"

#include "PlayModeRules.h"
#include "SyncPlay.h"
#include "Video/BaseRender.h"

#include <cstring>

std::atomic<int64_t> CNetStreamPlay::s_lack_resource{0};
std::atomic<int> CNetStreamPlay::s_total_player{0};
bool CNetStreamPlay::s_has_send_to_app = false;
tq_mutex CNetStreamPlay::s_mutex_has_send_to_app;
int CNetStreamPlay::s_nDrawType = 0;

void CNetStreamPlay::ClearFlag(int flags)
{
    if (flags & 1)
        s_lack_resource.store(0);
    tq_lock_guard<tq_mutex> lock(s_mutex_has_send_to_app);
    s_has_send_to_app = false;
}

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
    m_frameQueue.SetLimit(live ? 250 : 800);
    Tidy();
}

CNetStreamPlay::~CNetStreamPlay()
{
    // The caller stops first; stopping again is harmless and keeps work items
    // off a freed object if it did not.
    CNetStreamPlay::StopPlay();
    if (CSyncPlay* owner = m_sync.Owner())
        owner->ForgetMember(this);
    Tidy();
    {
        tq_lock_guard<tq_mutex> lock(m_queueMutex);
        m_recorder.Drop();
    }
    m_views.Clear();
}

// ---- Input ---------------------------------------------------------------

void CNetStreamPlay::NotifyShortage(CNetStreamPlay* self)
{
    bool send = false;
    {
        tq_lock_guard<tq_mutex> lock(s_mutex_has_send_to_app);
        if (!s_has_send_to_app) {
            s_has_send_to_app = true;
            send = true;
        }
    }
    if (send && self)
        self->SendMessage(CStreamMessages::kShortage);
}

int CNetStreamPlay::InputNetFrame(__TQ_FRAME_S__* frame, int length)
{
    if (m_nPlayMode.load() == TQ_MODE_PAUSE)
        return 0;
    // No frame: the end of the stream.
    const CFrameStore::Form form = frame ? CFrameStore::FormOf(frame, length) : CFrameStore::Form::Whole;
    if (form == CFrameStore::Form::Unusable)
        return -1;
    const bool chain = form == CFrameStore::Form::Chain;

    RecordNotes notes;
    bool shortage = false;
    const int result = InputLocked(frame, length, chain, notes, shortage);
    if (shortage)
        NotifyShortage(this);
    m_messages.SendRecordNotes(notes);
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
        buf = m_frameQueue.Store().Join(reinterpret_cast<const unsigned char*>(frame), length, malformed);
        if (!buf) {
            if (!malformed)
                s_lack_resource.fetch_add(1);
            return -1;
        }
        f = buf->data();
    }
    if (f && !m_frameQueue.InSequence(*f)) {
        m_frameQueue.Store().Free(buf);
        return 0;
    }

    // Recording goes on without views and while resources are short; such
    // frames are written straight from the buffer they came in and not kept.
    const bool recordOnly = m_recorder.Recording() && m_views.Count() == 0;
    if (recordOnly || s_lack_resource.load() != 0) {
        RecordLocked(f, notes);
        // A recorder without a view names its next file by this time.
        if (recordOnly && f)
            m_stats.SetPlayedTime(f->time);
        m_frameQueue.Store().Free(buf);
        shortage = !recordOnly;
        return 0;
    }
    if (m_sync.OwnerLocked() && !m_bPlaying.load()) {
        // Nothing piles up in a member before its owner starts it.
        if (!f)
            m_frameQueue.PushEnd();
        m_frameQueue.Store().Free(buf);
        return -2;
    }
    if (f && !buf) {
        buf = m_frameQueue.Store().Copy(f, length);
        if (!buf) {
            s_lack_resource.fetch_add(1);
            return -1;
        }
        f = buf->data();
    }
    RecordLocked(f, notes);

    const size_t n = m_frameQueue.Push(buf);

    int result = 0;
    bool decode = false;
    if (m_views.Count() == 0) {
        if (buf)
            m_stats.SetPlayedTime(buf->data()->time);
    } else if (MayDecodeLocked()) {
        m_work.MarkDecodeLocked(true);
        decode = true;
    }
    if (m_frameQueue.Overflows(n))
        result = -1;
    // A pool that refuses the decode task is a shortage, not a full queue:
    // the frame stays queued and is taken. Refusing it would hold a playback
    // device back with nothing left to ask it for more once decoding goes on,
    // so it is reported at once and the next frame taken after the shortage
    // has been cleared schedules the decoding again.
    if (decode && m_work.AddDecodeLocked() != 0)
        shortage = true;
    return result;
}

// ---- Work items -------------------------------------------------------------

bool CNetStreamPlay::MayDecodeLocked() const
{
    return m_bPlaying.load() && !m_frameQueue.Empty() && m_pictures.HasRoom() &&
           !m_work.DecodeScheduled();
}

void CNetStreamPlay::ScheduleDecodeLocked()
{
    if (!MayDecodeLocked())
        return;
    m_work.MarkDecodeLocked(true);
    m_work.AddDecodeLocked();
}

long CNetStreamPlay::DecodeWorkItem(void* self)
{
    static_cast<CNetStreamPlay*>(self)->Decode();
    return 0;
}

long CNetStreamPlay::RenderWorkItem(void* self)
{
    static_cast<CNetStreamPlay*>(self)->Render();
    return 0;
}

int CNetStreamPlay::TimeLineRenderWorkItem(void* self)
{
    auto* p = static_cast<CNetStreamPlay*>(self);
    {
        tq_lock_guard<tq_mutex> lock(p->m_queueMutex);
        // A stop runs the entries it takes out of the timer on its own
        // thread: the render goes to the pool as it would have.
        if (!p->m_bPlaying.load()) {
            p->m_work.AddRenderLocked();
            return 0;
        }
    }
    // A render only hands a picture on: the timer thread does it for every
    // instance due in its pass, rather than waking a pool thread for each
    // picture of each instance. A stop waits for this call to return.
    p->Render();
    return 0;
}

bool CNetStreamPlay::GetFrame(Frame*& frame)
{
    if (!frame) {
        while (!m_frameQueue.Empty()) {
            Frame* f = m_frameQueue.Pop();
            if (!f) {
                m_bEndSeen = true;
                continue;
            }
            const TQFrameUse use = TQUseOfFrame(f->data()->type, m_nPlayMode.load(), m_bSkipP);
            if (use == TQFrameUse::Decode) {
                frame = f;
                break;
            }
            if (use == TQFrameUse::Play)
                m_sound.FeedLocked(f->data());
            m_frameQueue.Store().Free(f);
        }
    }
    // The sender may deliver again (a local file's reader is queued again
    // by its instance).
    const bool drained = m_frameQueue.DrainedAfterOverflow();
    if (drained && m_nKind != TQPLAY_LOCAL_FILE)
        QueueMessageLocked(CStreamMessages::kWantData);
    if (m_bEndSeen) {
        // A member's end is announced once its last pictures have been
        // shown (the render announces it then); announcing it while pictures
        // still wait would drop them from the time line.
        if (!m_sync.OwnerLocked())
            QueueMessageLocked(CStreamMessages::kEnd);
        else if (m_pictures.Empty())
            m_sync.AnnounceEndLocked();
    }
    return drained;
}

void CNetStreamPlay::Decode()
{
    // Frames that wait are decoded on this thread one after another, and a
    // picture due at once is shown from here too: a hand-over to another pool
    // thread costs two context switches per frame.
    while (DecodeOne()) {
    }
}

bool CNetStreamPlay::DecodeOne()
{
    Frame* frame = nullptr;
    CStreamMessages::Pending msgs;
    {
        tq_lock_guard<tq_mutex> lock(m_queueMutex);
        GetFrame(frame);
        msgs = m_messages.TakeLocked();
    }
    // Messages go out with no lock held: a receiver may call straight back
    // into this instance or into the network SDK. The decode flag stays set
    // meanwhile, so StopPlay cannot free the instance under the call.
    for (int i = 0; i < msgs.count; ++i)
        SendMessage(msgs.codes[i]);
    if (!frame) {
        tq_lock_guard<tq_mutex> lock(m_queueMutex);
        m_work.MarkDecodeLocked(false);
        ScheduleDecodeLocked(); // input that came meanwhile saw the flag set
        m_work.NotifyLocked();
        return false;
    }

    __TQ_FRAME_S__ head;
    std::memcpy(&head, frame->data(), sizeof(head));
    __TQ_DEC_FRAME_S__ pic{};
    CBaseDecoder* decoder = nullptr;
    const int rc = m_decoders.Decode(frame->data(), pic, decoder);
    {
        tq_lock_guard<tq_mutex> lock(m_queueMutex);
        if (head.type == TQ_FRAME_I)
            m_frameQueue.KeepKeyFrame(frame);
        else
            m_frameQueue.Store().Free(frame);
    }

    Picture* picture = nullptr;
    bool shortage = false;
    if (head.flags & TQ_FRAME_FLAG_DECODE_ONLY) {
        // primes the decoder only
    } else if (rc == -2) {
        s_lack_resource.fetch_add(1);
        shortage = true;
    } else if (rc == 0 && s_lack_resource.load() == 0 && !m_snapshots.Decoded(pic, head.time)) {
        picture = m_pictureStore.Make(head, pic, decoder);
        if (!picture)
            s_lack_resource.fetch_add(1);
    }
    if (shortage)
        NotifyShortage(this);

    bool renderHere = false;
    bool again = false;
    {
        tq_lock_guard<tq_mutex> lock(m_queueMutex);
        m_work.MarkDecodeLocked(false);
        if (picture) {
            m_pictures.Push(picture);
            if (!m_sync.OwnerLocked())
                TriggerRenderWithoutLock(&renderHere);
            else if (m_sync.WantsHeadLocked()) {
                m_bEndSeen = false; // frames came after an end: the stream goes on
                m_sync.AnnounceHeadLocked(m_pictures.FrontHead());
            }
        }
        if (MayDecodeLocked()) {
            m_work.MarkDecodeLocked(true);
            again = true;
        }
        m_work.NotifyLocked();
    }
    // Past this point the instance may only be touched while one of the two
    // flags this thread holds is set: StopPlay frees it once both are clear.
    if (renderHere)
        Render();
    return again;
}

int CNetStreamPlay::TriggerRenderWithoutLock(bool* runHere)
{
    const int mode = m_nPlayMode.load();
    if (mode == TQ_MODE_PAUSE) {
        if (m_work.RenderScheduled())
            return -1;
        m_work.MarkRenderLocked(true);
        return m_work.AddRenderLocked();
    }
    // A member of a synchronised playback is paced by its owner alone.
    if (m_sync.OwnerLocked() || !m_bPlaying.load() || m_pictures.Empty() || m_work.RenderScheduled())
        return -1;
    m_work.MarkRenderLocked(true);

    const bool timerWorks = CStreamWork::TimerWorks();
    if (mode == TQ_MODE_HOLD && timerWorks) {
        // A held picture is redrawn at a steady pace, not as fast as the
        // renderers allow.
        m_work.AddTimedRenderLocked(CStreamPacer::HoldRedrawDueMs());
        return 0;
    }
    if (m_pacer.RealTime())
        return RenderNowLocked(runHere);

    const TQPacingResult r = m_pacer.Step(m_pictures.FrontHead(), mode, m_frameQueue);
    if (!r.atOnce && timerWorks) {
        m_work.AddTimedRenderLocked(r.dueMs);
        return 0;
    }
    return RenderNowLocked(runHere);
}

int CNetStreamPlay::RenderNowLocked(bool* runHere)
{
    if (runHere) {
        *runHere = true; // the calling work item renders once it has let go of the mutex
        return 0;
    }
    return m_work.AddRenderLocked();
}

void CNetStreamPlay::ShowCurrentPicture()
{
    m_pictureStore.WithShown([this](__TQ_PICTURE_S__& p, const CHeldPictureRef* hold) {
        m_views.Show(&p.pic, hold);
        m_stats.Shown(p.head);
    });
}

void CNetStreamPlay::Render()
{
    while (RenderOne()) {
    }
}

bool CNetStreamPlay::RenderOne()
{
    {
        tq_lock_guard<tq_mutex> lock(m_queueMutex);
        if (m_bRenderRunning)
            return false;
        m_bRenderRunning = true;
    }

    if (m_nPlayMode.load() == TQ_MODE_PAUSE && m_bPlaying.load()) {
        m_views.ShowBlack();
        tq_lock_guard<tq_mutex> lock(m_queueMutex);
        m_bRenderRunning = false;
        m_work.MarkRenderLocked(false);
        const bool timerWorks = CStreamWork::TimerWorks();
        if (m_bPlaying.load() && m_nPlayMode.load() == TQ_MODE_PAUSE && timerWorks) {
            m_work.MarkRenderLocked(true);
            m_work.AddTimedRenderLocked(CStreamPacer::PauseRedrawDueMs());
        }
        m_work.NotifyLocked();
        return false;
    }

    const int mode = m_nPlayMode.load();
    if (mode != TQ_MODE_HOLD && m_bPlaying.load()) {
        Picture* taken = nullptr;
        {
            tq_lock_guard<tq_mutex> lock(m_queueMutex);
            taken = m_pictures.Take();
            if (taken && m_pictures.WakesDecoder())
                ScheduleDecodeLocked();
        }
        if (taken)
            m_pictureStore.ReplaceShown(taken);
    } else if (mode == TQ_MODE_HOLD && m_bPlaying.load()) {
        // A held picture waits for a step: the queue fills up meanwhile, so
        // that the steps that follow are shown at once.
        tq_lock_guard<tq_mutex> lock(m_queueMutex);
        ScheduleDecodeLocked();
    }
    if (mode == TQ_MODE_STEP) {
        int expected = TQ_MODE_STEP;
        m_nPlayMode.compare_exchange_strong(expected, TQ_MODE_HOLD);
    }

    ShowCurrentPicture();

    bool again = false;
    tq_lock_guard<tq_mutex> lock(m_queueMutex);
    m_bRenderRunning = false;
    m_work.MarkRenderLocked(false);
    m_sync.HeadTakenLocked();
    if (m_bPlaying.load()) {
        if (!m_sync.OwnerLocked())
            TriggerRenderWithoutLock(&again);
        else if (!m_pictures.Empty())
            m_sync.AnnounceHeadLocked(m_pictures.FrontHead());
        else if (m_bEndSeen)
            m_sync.AnnounceEndLocked();
    }
    m_work.NotifyLocked();
    return again;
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
    else if (m_views.Count() > 0)
        ScheduleDecodeLocked();
    return 0;
}

int CNetStreamPlay::StopPlay()
{
    {
        // Cleared under the queue mutex: every render trigger that saw the
        // instance playing has added its timer entry by now, so the wait
        // below finds it in the timer.
        tq_lock_guard<tq_mutex> lock(m_queueMutex);
        if (!m_bPlaying.load())
            return 0;
        m_bPlaying = false;
    }
    // None of the work still scheduled can schedule more: the instance no
    // longer plays.
    m_work.WaitUntilDone(m_queueMutex);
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
        m_frameQueue.Clear();
        m_pictures.Clear(m_nKind == TQPLAY_LIVE_STREAM, m_pictureStore);
        m_work.MarkDecodeLocked(false);
        m_work.MarkRenderLocked(false);
        m_snapshots.Restart();
        m_pacer.Restart();
        m_nPlayMode = TQ_MODE_NORMAL;
        m_bFromSkip = false;
        m_bSkipP = false;
        m_messages.ClearLocked();
        // A stop begins a new stream: an end taken before it (a file played
        // to its end, then a seek) must not end the next one at once.
        m_bEndSeen = false;
        m_sync.ResetLocked();
        m_stats.Restart();
    }
    m_pictureStore.ReplaceShown(nullptr);
}

// ---- Modes and pacing ------------------------------------------------------

int CNetStreamPlay::SetCushionRange(signed char enable, int ms)
{
    tq_lock_guard<tq_mutex> lock(m_queueMutex);
    m_pacer.SetCushion(enable != 0, ms);
    return 0;
}

int CNetStreamPlay::SetPlayMode(int mode, int)
{
    TQModeRequest r;
    r.mode = mode;
    r.localFile = m_nKind == TQPLAY_LOCAL_FILE;
    if (mode != TQ_MODE_PAUSE) {
        tq_lock_guard<tq_mutex> lock(m_queueMutex);
        r.realTime = m_pacer.RealTime();
        r.fromSkip = m_bFromSkip;
    }
    r.current = m_nPlayMode.load();
    r.playing = m_bPlaying.load();
    switch (TQChooseModeChange(r)) {
    case TQModeChange::Refuse:
        return -1;
    case TQModeChange::Pause:
        m_nPlayMode = TQ_MODE_PAUSE;
        return 0;
    case TQModeChange::RestartPaused:
        StopPlay();
        m_nPlayMode = TQ_MODE_PAUSE;
        StartPlay();
        return 0;
    case TQModeChange::Flush: {
        const bool sound = m_sound.IsOn();
        StopPlay();
        StartPlay();
        m_nPlayMode = r.current;
        if (sound)
            OpenSound();
        break;
    }
    case TQModeChange::HoldAtPlayedTime:
        SetCurPlayedTime(GetCurPlayedTime());
        m_nPlayMode = TQ_MODE_HOLD;
        break;
    case TQModeChange::Set:
        m_nPlayMode = mode;
        break;
    case TQModeChange::Keep:
        if (mode == TQ_MODE_PAUSE)
            return 0;
        break;
    }
    tq_lock_guard<tq_mutex> lock(m_queueMutex);
    m_bSkipP = TQModeSkipsP(m_nPlayMode.load());
    if (m_bSkipP)
        m_bFromSkip = true;
    return 0;
}

// ---- Introspection ---------------------------------------------------------

std::vector<__TQ_FRAME_S__> CNetStreamPlay::QueuedHeaders()
{
    tq_lock_guard<tq_mutex> lock(m_queueMutex);
    return m_frameQueue.Headers();
}

std::vector<std::vector<unsigned char>> CNetStreamPlay::QueuedFrames()
{
    tq_lock_guard<tq_mutex> lock(m_queueMutex);
    return m_frameQueue.Bytes();
}

size_t CNetStreamPlay::QueuedPictures()
{
    tq_lock_guard<tq_mutex> lock(m_queueMutex);
    return m_pictures.Size();
}

int CNetStreamPlay::Cushion()
{
    tq_lock_guard<tq_mutex> lock(m_queueMutex);
    return m_pacer.Cushion();
}

bool CNetStreamPlay::IsRealTime()
{
    tq_lock_guard<tq_mutex> lock(m_queueMutex);
    return m_pacer.RealTime();
}

// ---- Views, on-screen texts and the views' callbacks -------------------------

int CNetStreamPlay::RegisterDecCallback(TQPlayDecCallback callback, void* user)
{
    // The sound output reports its decoded samples to the same callback.
    return m_views.OnFirst([&](CBaseRender& r) {
        m_sound.SetDecCallback(callback, user);
        r.RegisterDecCallback(callback, user);
        return 0;
    });
}

bool CNetStreamPlay::NSynchroRePaint()
{
    if (m_nPlayMode.load() == TQ_MODE_PAUSE || m_work.RenderScheduled())
        return true;
    tq_lock_guard<tq_mutex> lock(m_queueMutex);
    // A member of a synchronised playback is redrawn by its owner alone.
    if (!m_sync.OwnerLocked() && m_bPlaying.load() && m_pictureStore.HasShown() && !m_work.RenderScheduled() &&
        CStreamWork::TimerWorks()) {
        m_work.MarkRenderLocked(true);
        m_work.AddTimedRenderLocked(CStreamPacer::HoldRedrawDueMs());
    }
    return true;
}

// ---- Recording ---------------------------------------------------------------

int CNetStreamPlay::StartlocalrecordFile(TQFILE_INFO* info)
{
    if (!info)
        return -1;
    RecordNotes notes;
    {
        tq_lock_guard<tq_mutex> lock(m_queueMutex);
        if (m_recorder.Recording())
            return 0;
        if (!m_recorder.Start(info->path, info->picturePath))
            return -1;
        // Frames received but not yet decoded belong to the recording too.
        m_frameQueue.ForEachUntilEnd([&](__TQ_FRAME_S__* f) { RecordLocked(f, notes); });
    }
    m_messages.SendRecordNotes(notes);
    return 0;
}

int CNetStreamPlay::StopLocalRecord(uint64_t& start, uint64_t& end)
{
    RecordNotes notes;
    {
        tq_lock_guard<tq_mutex> lock(m_queueMutex);
        // A recording-only instance keeps nothing.
        if (m_recorder.Recording() && !m_bPlaying.load())
            m_frameQueue.DropWaiting();
        m_recorder.Stop(notes, &start, &end);
    }
    m_messages.SendRecordNotes(notes);
    return 0;
}

int CNetStreamPlay::SwitchRecordFile(const char* path, int value)
{
    tq_lock_guard<tq_mutex> lock(m_queueMutex);
    return m_recorder.ArmSwitch(path, value);
}

int CNetStreamPlay::GetPlayFileTimeRange(uint64_t& start, uint64_t& end)
{
    tq_lock_guard<tq_mutex> lock(m_queueMutex);
    m_recorder.TimeRange(start, end);
    return -1;
}

// ---- Synchronised playback -----------------------------------------------------

bool CNetStreamPlay::RenderForOwner()
{
    tq_lock_guard<tq_mutex> lock(m_queueMutex);
    if (m_work.RenderScheduled())
        return false;
    m_work.MarkRenderLocked(true);
    return m_work.AddRenderLocked() == 0;
}

void CNetStreamPlay::RenderWithBlack()
{
    if (!m_work.RenderScheduled())
        m_views.ShowBlack();
}
