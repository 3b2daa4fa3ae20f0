// What decides a device's configuration pages and what their rules read, taken
// once when its dialog opens: the login reply's class, capabilities and
// counts, three facts the session learnt elsewhere, and the edition. A value,
// so that the catalogue's and the pages' rules are pure functions of it.
#pragma once

#include "Editions.h"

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
    int alarmOutputs = 0;
    bool ntsc = false;           // video standard: frame rates up to 30, else 25
    int privacyZones = 0;        // per channel, 0 = not reported
    int motionGrid = 0;          // the motion grid's kind
    int resolutionType = 0;      // the older recorders' resolution list
    int poeChannels = 0;         // leading IP channels bound to PoE ports
    int analysisDivisor = 0;     // analysis channels = channels / divisor (0 counts as 1)
    quint32 cameraProtocols = 0; // bit i: the recorder offers IP-camera protocol i
    bool longChannelNames = false;
    bool noPppoe = false;
    bool customProtocols = false; // the recorder takes custom camera protocols
    bool pushEnabled = false;
    bool coaxialPtz = false;      // PTZ over the coaxial cable
    bool twoCoaxialProtocols = false;
    quint32 extAbility = 0;       // the extended ability word (bit 1: auto iris)
    bool recordTypeEntry = false; // the record parameter page's extra entry
    bool resultCodes = false;     // e-mail tests answer with result codes
    int noMobile = 0;
    int logFlag = 0;
    bool ptz = false;
    int sdValue = -1;      // the device page's SD-card value (class 4)
    bool chs = false;      // the device's language list has CHS
    bool upgrade = false;  // the device offers auto-upgrade
    Editions editions;

    // The class the dialog sees: 6 is a class-0 recorder.
    int C() const { return classNibble == DeviceKind::AnalogIpRecorder ? DeviceKind::Recorder : classNibble; }
    bool cap(int bit) const { return (capability >> bit) & 1u; }
    // The hybrid recorder of the pages: analog channels, then IP channels.
    bool hybridRecorder() const { return hybrid == 1; }

    static RemoteDeviceFacts read(const TQLoginReply& reply);
    // Without settings no edition is on.
    static RemoteDeviceFacts of(const TQLoginReply& reply, const TQDevice& device, const TQAppSettings* settings);
};
