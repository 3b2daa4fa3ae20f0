// Synchronised playback (kind 4): several remote-playback or local-file
// instances shown on one time line. The members stop pacing themselves; they
// announce their first decoded picture, and one pool task shows the pictures
// of the whole group in the order of their frame times.
#pragma once

#include "PlayInstance.h"
#include "PlayMessageSink.h"
#include "Threadpool/tq_sync.h"

#include <atomic>
#include <vector>

class CSyncMember;

class CSyncPlay : public CPlayInstance {
public:
    CSyncPlay();
    ~CSyncPlay() override;

    int StartPlay() override;
    int StopPlay() override;
    int SetPlayMode(int mode, int value) override;
    int GetPlayMode() override;
    uint64_t GetCurPlayedTime() override;
    int SetCallbackMessage(void* window, unsigned number, void* user) override;
    int SetCallbackMessageEx(TQPlayMessageCallback callback, void* user) override;
    // Members join and leave while the group is stopped only.
    int AddSyncPlayInstance(unsigned long member) override;
    int DelSyncPlayInstance(unsigned long member) override;

    // A member being destroyed leaves the group.
    void ForgetMember(CSyncMember* member);

    size_t MemberCount();

private:
    static long TimeLineWorkItem(void* self);
    void TimeLine();
    void HoldPictures(const std::vector<CSyncMember*>& members);
    // Sleeps up to ms; true when the group is being stopped.
    bool SleepUnlessStopped(unsigned ms);

    // The member lists; taken before a member's own locks (SyncOwner).
    tq_mutex m_mutex;
    std::vector<CSyncMember*> m_members;
    // Members removed while their owner link stays: they are unlinked when
    // the group goes away.
    std::vector<CSyncMember*> m_former;
    CPlayMessageSink m_messages;

    std::atomic<bool> m_bRunning{false};
    std::atomic<int> m_nPlayMode{1};
    std::atomic<uint64_t> m_nCurPlayedTime{0};
    // The members the time line runs over, fixed from start to stop.
    std::vector<CSyncMember*> m_lineMembers;
    // Set by StopPlay: ends every sleep of the time line at once.
    tq_event m_stopRequest{1, 0};
    tq_event m_stopped{0, 0};
};
