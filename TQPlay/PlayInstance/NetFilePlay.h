// Remote-playback instance (kind 1).
#pragma once

#include "NetStreamPlay.h"

// Plays through the inherited stream code, with a frame queue limit of 800 instead of live's 250.
class CNetFilePlay : public CNetStreamPlay {
public:
    CNetFilePlay() : CNetStreamPlay(TQPLAY_REMOTE_PLAYBACK) {}
};
