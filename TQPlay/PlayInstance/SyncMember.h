// What a synchronised playback needs of its members. The group paces them
// itself: a member announces its first queued picture (or its end) and
// renders only when the group hands it a render. The group knows its members
// through this alone.
#pragma once

#include "Threadpool/tq_sync.h"

#include <cstdint>

class CPlayInstance;
class CSyncPlay;

class CSyncMember {
public:
    struct SyncHead {
        uint64_t time; // frame time of the first queued picture; all ones: none (ended)
        bool isI;
    };

    // The member's play instance: the group starts, stops and sets the mode
    // of its members through it.
    virtual CPlayInstance& Player() = 0;

    // Set by the group before it starts; null once the group is gone.
    virtual void SetSyncOwner(CSyncPlay* owner) = 0;
    virtual CSyncPlay* SyncOwner() = 0;

    virtual SyncHead Head() = 0;
    // Set whenever a head or the end is announced.
    virtual tq_event& PictureReadyEvent() = 0;
    // Marks a render scheduled and hands it to the pool; false when one was
    // already scheduled or the pool refused.
    virtual bool RenderForOwner() = 0;
    // Gives every view the black picture unless a render is scheduled (a
    // member leaving the group).
    virtual void RenderWithBlack() = 0;

protected:
    ~CSyncMember() = default;
};
