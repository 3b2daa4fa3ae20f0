// Live stream play instance (kind 2); base of the remote-playback and
// local-file instances.
#pragma once

#include "PlayInstance.h"
#include "Threadpool/tq_sync.h"

#include <atomic>

class CNetStreamPlay : public CPlayInstance {
public:
    CNetStreamPlay() : CPlayInstance(TQPLAY_LIVE_STREAM) {}
    ~CNetStreamPlay() override = default;

    // Process-wide: resource shortages counted since the last re-arm; message
    // 21 goes out once until TQPlayClearFlag re-arms it.
    static std::atomic<int64_t> s_lack_resource;
    static std::atomic<int> s_total_player;
    static bool s_has_send_to_app;
    static tq_mutex s_mutex_has_send_to_app;
    static int s_nDrawType;

    // Clears the once-only mark of message 21, and with bit 0 of flags the
    // shortage counter too.
    static void ClearFlag(int flags);

protected:
    explicit CNetStreamPlay(int kind) : CPlayInstance(kind) {}
};
