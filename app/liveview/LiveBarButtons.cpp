#include "LiveBarButtons.h"

#include <TQDeviceKind.h>

namespace LiveBarButtons {

Buttons decide(const Input& in)
{
    Buttons b;
    b.ptzPlaced = !in.brelvane;
    b.captureEnabled = in.capture;
    b.recordEnabled = in.record;
    // A camera's channel record says what the channel can do; the other
    // kinds leave it to the user's right. A camera whose record lacks the
    // colour bit used to leave the colour button disabled for every later
    // device's cells as well: each channel now decides for itself.
    const bool camera = in.channelRecords && in.deviceKind == DeviceKind::IpChannelRecorder;
    b.ptzEnabled = in.ptz && (!camera || (in.capability & PtzCapability));
    b.colourEnabled = !camera || (in.capability & ColourCapability);
    b.colourVisible = !in.noColour;
    b.soundVisible = (in.soundByte & 0x02) != 0;
    return b;
}

} // namespace LiveBarButtons
