// What decides a device's configuration pages, read once when its dialog
// opens: the login reply's class, capabilities and counts, three facts the
// session learnt elsewhere, and the edition. A value, so that the catalogue's
// rules are pure functions of it.
#pragma once

#include <TQDeviceKind.h>

#include <QtGlobal>

class TQAppSettings;
class TQDevice;
class TQLoginReply;

struct RemoteDeviceFacts
{
    int classNibble = 0;   // as the device code says (6 stays 6)
    int hybrid = 0;        // H
    int channels = 0;      // N
    int analog = 0;        // A
    quint32 capability = 0;
    quint32 code = 0;      // high word of the device code
    quint32 version = 0;   // version word of the device code
    bool analysis = false; // intelligent analysis offered
    int variant = 0;       // analysis variant
    int alarmInputs = 0;
    int noMobile = 0;
    int logFlag = 0;
    bool ptz = false;
    int sdValue = -1;      // the device page's SD-card value (class 4)
    bool chs = false;      // the device's language list has CHS
    bool upgrade = false;  // the device offers auto-upgrade
    bool brelvane = false;
    bool bomrik = false;
    bool vyq = false;

    // The class the dialog sees: 6 is a class-0 recorder.
    int C() const { return classNibble == DeviceKind::HybridRecorder ? DeviceKind::Recorder : classNibble; }
    bool cap(int bit) const { return (capability >> bit) & 1u; }

    static RemoteDeviceFacts read(const TQLoginReply& reply);
    // Without settings no edition is on.
    static RemoteDeviceFacts of(const TQLoginReply& reply, const TQDevice& device, const TQAppSettings* settings);
};
