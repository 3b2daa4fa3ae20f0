// Process-wide state of the network SDK outside its sessions.
#pragma once

namespace tqnet {
// The scramble switch that every login reads (TQNetSetEncription).
int ScrambleSwitch();
void SetScrambleSwitch(int on);

// The name of a status code (TQNetMsg), as the trace writes it.
const char* StatusName(unsigned code);
} // namespace tqnet
