// Files the SDKs write (recordings, snapshots, the network trace) carry what
// the cameras saw and where the devices are: a file they create is readable
// and writable by its owner only, whatever the umask of the program that
// links them. A file that exists keeps the mode it has.
#pragma once

#include <cstdio>

namespace tqfile {

// std::fopen with the modes "r", "w", "a" (and "b", "+"); a file it creates
// gets mode 0600.
FILE* openOwnerOnly(const char* path, const char* mode);

} // namespace tqfile
