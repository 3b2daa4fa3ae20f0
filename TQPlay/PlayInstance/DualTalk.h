// Two-way talk instance (kind 3).
#pragma once

#include "PlayInstance.h"

class CDualTalk : public CPlayInstance {
public:
    CDualTalk() : CPlayInstance(TQPLAY_DUAL_TALK) {}
};
