#include "SyncPlay.h"

#include "PlayPacing.h"
#include "SyncMember.h"
#include "Threadpool/sl_task.h"

#include <algorithm>

namespace {

enum : unsigned { kMsgEnd = 11 };

// How often the time line looks again once every member has ended and the
// owner has not stopped the group yet: message 11 is repeated at this pace.
constexpr unsigned kEndedPassMs = 100;
// A picture due within this many microseconds is shown at once.
constexpr int64_t kDueAtOnceUs = 3001;

uint64_t NowUs()
{
    return tq::monotonic_ms() * 1000u;
}

bool Contains(const std::vector<CSyncMember*>& v, const CSyncMember* p)
{
    return std::find(v.begin(), v.end(), p) != v.end();
}

void Remove(std::vector<CSyncMember*>& v, const CSyncMember* p)
{
    v.erase(std::remove(v.begin(), v.end(), p), v.end());
}

} // namespace

CSyncPlay::CSyncPlay() : CPlayInstance(TQPLAY_SYNC_PLAYBACK) {}

CSyncPlay::~CSyncPlay()
{
    CSyncPlay::StopPlay();
    // Members that outlive the group pace themselves again.
    std::vector<CSyncMember*> linked;
    {
        tq_lock_guard<tq_mutex> lock(m_mutex);
        linked = m_members;
        linked.insert(linked.end(), m_former.begin(), m_former.end());
        m_members.clear();
        m_former.clear();
    }
    for (CSyncMember* m : linked)
        m->SetSyncOwner(nullptr);
}

int CSyncPlay::AddSyncPlayInstance(unsigned long handle)
{
    if (!handle)
        return -1;
    // Only a remote-playback or local-file instance can be a member; any
    // other handle has none of the member's machinery.
    auto* instance = reinterpret_cast<CPlayInstance*>(handle);
    if (instance->Kind() != TQPLAY_REMOTE_PLAYBACK && instance->Kind() != TQPLAY_LOCAL_FILE)
        return -1;
    CSyncMember* member = instance->AsSyncMember();
    if (!member)
        return -1;
    if (m_bRunning.load())
        return -1;
    {
        tq_lock_guard<tq_mutex> lock(m_mutex);
        if (Contains(m_members, member))
            return 0;
        const CSyncPlay* owner = member->SyncOwner();
        if (owner && owner != this)
            return -1; // one time line per member
        Remove(m_former, member);
        m_members.push_back(member);
    }
    member->SetSyncOwner(this);
    return 0;
}

int CSyncPlay::DelSyncPlayInstance(unsigned long handle)
{
    if (m_bRunning.load())
        return -1; // the time line runs over a fixed set of members
    auto* instance = reinterpret_cast<CPlayInstance*>(handle);
    CSyncMember* member = nullptr;
    {
        tq_lock_guard<tq_mutex> lock(m_mutex);
        for (CSyncMember* m : m_members)
            if (&m->Player() == instance)
                member = m;
        if (!member)
            return 0;
        Remove(m_members, member);
        // It keeps its owner: it does not pace itself again while the group
        // exists.
        m_former.push_back(member);
    }
    member->RenderWithBlack();
    return 0;
}

void CSyncPlay::ForgetMember(CSyncMember* member)
{
    tq_lock_guard<tq_mutex> lock(m_mutex);
    Remove(m_members, member);
    Remove(m_former, member);
}

size_t CSyncPlay::MemberCount()
{
    tq_lock_guard<tq_mutex> lock(m_mutex);
    return m_members.size();
}

int CSyncPlay::StartPlay()
{
    if (m_bRunning.load())
        return 0;
    {
        tq_lock_guard<tq_mutex> lock(m_mutex);
        if (m_members.empty())
            return -1;
        m_lineMembers = m_members;
    }
    m_bRunning = true;
    m_stopRequest.Reset();
    m_stopped.Reset();
    for (CSyncMember* m : m_lineMembers)
        m->Player().StartPlay();
    if (sl_task_add(&CSyncPlay::TimeLineWorkItem, this) != 0) {
        // Without a time line nothing would ever set the stopped event.
        m_bRunning = false;
        for (CSyncMember* m : m_lineMembers)
            m->Player().StopPlay();
        m_lineMembers.clear();
        return -1;
    }
    return 0;
}

int CSyncPlay::StopPlay()
{
    if (!m_bRunning.exchange(false))
        return 0;
    m_stopRequest.Set();
    for (CSyncMember* m : m_lineMembers)
        m->PictureReadyEvent().Set();
    m_stopped.Wait(tq::kWaitForever);
    for (CSyncMember* m : m_lineMembers)
        m->Player().StopPlay();
    m_lineMembers.clear();
    m_nPlayMode = TQ_MODE_NORMAL;
    m_nCurPlayedTime = 0;
    return 0;
}

int CSyncPlay::SetPlayMode(int mode, int)
{
    if (!m_bRunning.load() || mode == m_nPlayMode.load())
        return 0;
    m_nPlayMode = mode;
    for (CSyncMember* m : m_lineMembers)
        m->Player().SetPlayMode(mode, 0);
    return 0;
}

int CSyncPlay::GetPlayMode()
{
    return m_nPlayMode.load();
}

uint64_t CSyncPlay::GetCurPlayedTime()
{
    return m_nCurPlayedTime.load();
}

int CSyncPlay::SetCallbackMessage(void* window, unsigned number, void* user)
{
    m_messages.SetWindow(window, number, user);
    return 0;
}

int CSyncPlay::SetCallbackMessageEx(TQPlayMessageCallback callback, void* user)
{
    m_messages.SetCallback(callback, user);
    return 0;
}

bool CSyncPlay::SleepUnlessStopped(unsigned ms)
{
    return m_stopRequest.Wait(ms) == 1;
}

long CSyncPlay::TimeLineWorkItem(void* self)
{
    static_cast<CSyncPlay*>(self)->TimeLine();
    return 0;
}

void CSyncPlay::HoldPictures(const std::vector<CSyncMember*>& members)
{
    // A held member redraws its current picture at every render it is given.
    do {
        for (CSyncMember* m : members)
            m->RenderForOwner();
    } while (!SleepUnlessStopped(unsigned(TQ_HOLD_REDRAW_MS)) &&
             m_nPlayMode.load() == TQ_MODE_HOLD && m_bRunning.load());
}

void CSyncPlay::TimeLine()
{
    const std::vector<CSyncMember*>& members = m_lineMembers;
    std::vector<uint8_t> prevWasI(members.size(), 0);
    TQSyncLineState line;
    while (m_bRunning.load()) {
        // Every member has announced a picture or its end (or a stop freed
        // the waits).
        for (CSyncMember* m : members)
            m->PictureReadyEvent().Wait(tq::kWaitForever);
        if (!m_bRunning.load())
            break;

        if (m_nPlayMode.load() == TQ_MODE_HOLD) {
            HoldPictures(members);
            if (!m_bRunning.load())
                break;
            line.baseUs = NowUs();
        }

        // The earliest picture of the group; an ended member's all-ones time
        // is never chosen while another has a picture, and on equal times the
        // first member wins.
        size_t k = members.size();
        CSyncMember::SyncHead best{~uint64_t(0), false};
        for (size_t i = 0; i < members.size(); ++i) {
            const CSyncMember::SyncHead h = members[i]->Head();
            if (h.time < best.time) {
                best = h;
                k = i;
            }
        }
        if (k == members.size()) {
            // Every member has ended; the owner stops the group when it sees
            // the message.
            m_messages.Send(kMsgEnd);
            SleepUnlessStopped(kEndedPassMs);
            continue;
        }

        CSyncMember* member = members[k];
        member->PictureReadyEvent().Reset();
        const int64_t wait = TQSyncLineStep(line, best.time, best.isI, prevWasI[k] != 0,
                                            m_nPlayMode.load(), NowUs());
        prevWasI[k] = best.isI;
        m_nCurPlayedTime = line.playedTime;
        if (wait >= kDueAtOnceUs && SleepUnlessStopped(unsigned(wait / 1000)))
            break;
        // Its render shows the picture and announces the next one.
        member->RenderForOwner();
    }
    m_stopped.Set(); // the last touch of this object
}
