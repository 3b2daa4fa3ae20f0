// Synchronised playback of several remote-playback instances (kind 4).
#pragma once

#include "PlayInstance.h"

class CSyncPlay : public CPlayInstance {
public:
    CSyncPlay() : CPlayInstance(TQPLAY_SYNC_PLAYBACK) {}
};
