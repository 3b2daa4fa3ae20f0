// The device kind of the login reply (bits 40 to 43 of its device code), as
// TQDevice::devKind() gives it. Recorders are kinds 0 and 6 (6 has analog and
// IP channels); 1 is a network recorder; 3 and 4 are IP cameras, 4 the family
// that also describes itself on a web page of its own.
#pragma once

namespace DeviceKind {

enum : int {
    Recorder = 0,
    NetworkRecorder = 1,
    Camera = 3,
    WebCamera = 4,
    HybridRecorder = 6,
};

// The kinds that report a connection state per channel, kept in the
// device's per-channel status records.
inline bool keepsChannelRecords(int kind)
{
    return kind == Recorder || kind == Camera || kind == HybridRecorder;
}

} // namespace DeviceKind
