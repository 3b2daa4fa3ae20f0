// A stream play instance's side of a synchronised playback: the group it
// belongs to and the head it announces to it. A member never paces itself:
// it announces its first queued picture (or its end), setting the
// picture-ready event the group waits on, and renders when the group hands
// it a render.
//
// Guarded by the instance's queue mutex: the calls named "Locked" are made
// with it held, the others take it themselves.
#pragma once

#include "SyncMember.h"
#include "TQPlay.h"
#include "Threadpool/tq_sync.h"

#include <cstdint>

class CSyncLink {
public:
    explicit CSyncLink(tq_mutex& queueMutex) : m_queueMutex(queueMutex) {}
    CSyncLink(const CSyncLink&) = delete;
    CSyncLink& operator=(const CSyncLink&) = delete;

    void SetOwner(CSyncPlay* owner);
    CSyncPlay* Owner();
    CSyncMember::SyncHead Head();
    tq_event& PictureReady() { return m_picReady; }

    // Null while the instance paces itself.
    CSyncPlay* OwnerLocked() const { return m_pOwner; }
    // A picture was queued: the group hears of it unless a head it has not
    // rendered yet is announced already.
    bool WantsHeadLocked() const { return !m_bHeadAnnounced || m_nHeadTime == kNoHead; }
    // head: the first queued picture's frame.
    void AnnounceHeadLocked(const __TQ_FRAME_S__& head);
    void AnnounceEndLocked();
    // A render took the head announced: the next one is announced anew.
    void HeadTakenLocked() { m_bHeadAnnounced = false; }
    // A new stream: nothing announced, the event cleared.
    void ResetLocked();

private:
    static constexpr uint64_t kNoHead = ~uint64_t(0);

    tq_mutex& m_queueMutex;
    CSyncPlay* m_pOwner = nullptr;
    uint64_t m_nHeadTime = kNoHead;
    bool m_bHeadIsI = false;
    bool m_bHeadAnnounced = false;
    tq_event m_picReady{1, 0};
};
