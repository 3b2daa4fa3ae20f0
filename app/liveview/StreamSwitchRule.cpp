/*
 * Turns one stream choice into a plan by a chain of checks: a choice without effect, a missing
 * stream, the type for the row, and last the shown tile. An early return leaves the later fields
 * at their defaults.
 */
#include "StreamSwitchRule.h"

#include <TQDeviceKind.h>

namespace StreamSwitchRule {

namespace {

constexpr quint32 kHasSub = 0x2;
constexpr quint32 kHasMobile = 0x4;

// The capability bits count only for this class; for others both reduced streams pass.
bool reportsStreams(const Input& in)
{
    return in.hasDevice && in.deviceClass == DeviceKind::IpChannelRecorder;
}

} // namespace

int reducedStream(bool hasDevice, int deviceClass)
{
    return hasDevice && (deviceClass == DeviceKind::IpChannelRecorder || deviceClass == DeviceKind::IpCamera) ? Mobile : Sub;
}

Plan plan(const Input& in)
{
    Plan p;
    if (in.target == in.stored || in.target < Main || in.target > Mobile)
        return p;
    if (in.target == Sub && reportsStreams(in) && !(in.capability & kHasSub)) {
        p.refusalText = 1790;
        return p;
    }
    if (in.target == Mobile && reportsStreams(in) && !(in.capability & kHasMobile)) {
        p.refusalText = 1789;
        return p;
    }
    p.changes = true;
    p.memoryType = p.rowType = in.target;
    if (in.brelvane && in.hasDevice) {
        // One main stream at most on the wall, and every channel opens on a
        // reduced stream next time.
        if (in.target == Main) {
            // Memory keeps Main, while the row gets a reduced stream.
            p.wallToMobile = true;
            p.rowType = in.deviceClass == DeviceKind::Recorder || in.deviceClass == DeviceKind::IpCamera ? Mobile : Sub;
        } else if (in.target == Sub && reducedStream(true, in.deviceClass) == Mobile) {
            p.rowType = Mobile;
        }
    } else if (in.brelvane && in.target == Main) {
        p.wallToMobile = true;
        p.rowType = Sub;
    }
    if (!in.tileShown)
        return p;
    // At 91 percent only Mobile still reaches the tile; the memory and row types change even when
    // the tile is refused.
    if (in.target != Mobile && in.loadPercent >= LoadLimit)
        p.loadRefused = true;
    else
        p.tileStream = in.target;
    return p;
}

} // namespace StreamSwitchRule
