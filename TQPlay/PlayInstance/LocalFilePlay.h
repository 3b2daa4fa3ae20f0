// Local record file instance (kind 0).
#pragma once

#include "NetStreamPlay.h"

class CLocalFilePlay : public CNetStreamPlay {
public:
    CLocalFilePlay() : CNetStreamPlay(TQPLAY_LOCAL_FILE) {}
};
