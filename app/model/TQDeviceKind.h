// The device class: bits 40 to 43 of the login reply's device code (the low
// nibble of reply byte 5), as TQDevice::devKind() gives it, named as the
// configuration pages speak of the classes.
//
//   0 Recorder           an older recorder (DVR); with hybrid nibble 1 (low
//                        nibble of reply byte 244) the hybrid recorder, whose
//                        analog channels come first and its IP channels after
//   1 MobileRecorder     the recorder class that alone gets the mobile-
//                        recorder, 3G and platform access pages
//   3 IpChannelRecorder  the network recorder whose channels are IP cameras
//                        (NVR): per-channel connection states and abilities
//   4 IpCamera           an IP camera; it also describes itself on a web page
//                        of its own (the SD-card page value)
//   6 AnalogIpRecorder   a recorder with analog channels first, then IP
//                        channels; the configuration dialog chooses its pages
//                        as for class 0
#pragma once

namespace DeviceKind {

enum : int {
    Recorder = 0,
    MobileRecorder = 1,
    IpChannelRecorder = 3,
    IpCamera = 4,
    AnalogIpRecorder = 6,
};

// The kinds that report a connection state per channel, kept in the
// device's per-channel status records.
inline bool keepsChannelRecords(int kind)
{
    return kind == Recorder || kind == IpChannelRecorder || kind == AnalogIpRecorder;
}

} // namespace DeviceKind
