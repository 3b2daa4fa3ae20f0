// The free-space limits of the record save paths, in MB. A volume that holds
// recordings keeps a reserve free for everything else on it; the recording
// worker gives up a path a little before the set-up would, so a path is not
// taken back up at once after it was given up. Tests lower the limits to use
// small volumes.
#pragma once

#include <QtGlobal>

#include <atomic>

namespace TQStorageLimits {

// At set-up and when the operator switches a path on: a volume with less
// free space than this is full.
inline std::atomic<quint64> setupMinFreeMB{9001};
// What a usable path reports as usable: its free space less this.
inline std::atomic<quint64> reserveMB{9000};
// While recording: a volume with this much free space or less is full.
inline std::atomic<quint64> workerFullAtMB{8999};

} // namespace TQStorageLimits
