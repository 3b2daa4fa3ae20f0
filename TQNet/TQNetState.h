// Process-wide state of the network SDK outside its sessions.
#pragma once

#include <string>

namespace tqnet {
// The scramble switch that every login reads (TQNetSetEncription).
int ScrambleSwitch();
void SetScrambleSwitch(int on);

// The name of a status code (TQNetMsg), as the trace writes it.
const char* StatusName(unsigned code);

// The path of a file named name in the executable's folder (name alone when
// that folder cannot be found).
std::string FileBesideExecutable(const char* name);
} // namespace tqnet
