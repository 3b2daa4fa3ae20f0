/*
 * Gathers what is known of a device into one plain value. read() uses the login reply alone; of()
 * starts from that and adds what the device object and the settings hold.
 */
#include "RemoteDeviceFacts.h"

#include "ServerInfo.h"

#include <TQAppSettings.h>
#include <TQDevice.h>

RemoteDeviceFacts RemoteDeviceFacts::read(const TQLoginReply& r)
{
    using namespace LoginReplyField;
    RemoteDeviceFacts f;
    f.classNibble = r.deviceKind();
    f.hybrid = DeviceCode::hybridNibble(r);
    f.channels = r.byte(ChannelCount);
    f.analog = r.byte(AnalogChannels);
    f.capability = r.u32(Capability);
    f.code = DeviceCode::highWord(r);
    f.version = DeviceCode::versionWord(r);
    // One byte can carry several facts, so each mask must pick its own bit: 0x08 here, 0x80 of the
    // same byte for twoCoaxialProtocols.
    f.analysis = r.byte(AnalysisFlags) & 0x08;
    f.variant = r.byte(AnalysisVariant);
    f.alarmInputs = r.byte(AlarmInputs);
    f.alarmOutputs = r.byte(AlarmOutputs);
    f.ntsc = r.byte(VideoStandard) != 0;
    f.privacyZones = r.byte(PrivacyZones);
    f.motionGrid = r.byte(MotionGrid);
    f.resolutionType = r.byte(ResolutionType);
    f.poeChannels = r.byte(PoeChannels);
    f.analysisDivisor = r.byte(AnalysisDivisor);
    f.cameraProtocols = r.u32(CameraProtocols);
    f.longChannelNames = r.byte(Flags240) & 0x40;
    f.noPppoe = r.byte(Flags240) & 0x80;
    f.customProtocols = r.byte(Hybrid) & 0x20;
    f.pushEnabled = r.byte(Hybrid) & 0x80;
    f.coaxialPtz = r.byte(Flags247) & 0x08;
    f.twoCoaxialProtocols = r.byte(AnalysisFlags) & 0x80;
    // Reads 32 bits at the place whose single byte gave analysis and twoCoaxialProtocols above, so
    // the three facts overlap.
    f.extAbility = r.u32(AnalysisFlags);
    f.recordTypeEntry = r.byte(Flags417) & 0x08;
    f.resultCodes = r.byte(TestResultCodes) & 0x01;
    f.noMobile = r.byte(NoMobilePage);
    f.logFlag = r.byte(RemoteSearchLog);
    f.ptz = r.byte(PtzFlags) & 0x02;
    return f;
}

RemoteDeviceFacts RemoteDeviceFacts::of(const TQLoginReply& reply, const TQDevice& device,
                                        const TQAppSettings* settings)
{
    // Must come first, since it yields a whole new object; the lines below set members that read()
    // does not.
    RemoteDeviceFacts f = read(reply);
    f.sdValue = device.m_sdcardPageShow;
    f.chs = device.m_langHasCHS;
    f.upgrade = device.m_ftpUpgradeCapable;
    f.editions = Editions::read(settings);
    return f;
}
