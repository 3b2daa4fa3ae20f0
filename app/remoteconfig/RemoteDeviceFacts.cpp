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
    f.analysis = r.byte(AnalysisFlags) & 0x08;
    f.variant = r.byte(AnalysisVariant);
    f.alarmInputs = r.byte(AlarmInputs);
    f.noMobile = r.byte(NoMobilePage);
    f.logFlag = r.byte(RemoteSearchLog);
    f.ptz = r.byte(PtzFlags) & 0x02;
    return f;
}

RemoteDeviceFacts RemoteDeviceFacts::of(const TQLoginReply& reply, const TQDevice& device,
                                        const TQAppSettings* settings)
{
    RemoteDeviceFacts f = read(reply);
    f.sdValue = device.m_sdcardPageShow;
    f.chs = device.m_langHasCHS;
    f.upgrade = device.m_ftpUpgradeCapable;
    if (settings) {
        f.brelvane = settings->bool_support_company_Brelvane;
        f.bomrik = settings->bool_support_company_BOMRIK;
        f.vyq = settings->bool_support_company_VYQ;
    }
    return f;
}
