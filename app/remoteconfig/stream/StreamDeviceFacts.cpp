/*
 * Turns the raw login reply into one plain value, so the page rules can decide from it without
 * touching the reply again. Most members are single bytes, some are two-byte numbers or single
 * bits, and the edition flags are copied in beside them.
 */
#include "StreamDeviceFacts.h"

#include <ServerInfo.h>
#include <TQLoginReply.h>

namespace {
// Low byte first: bytes 0x2C, 0x01 give 300.
int u16(const TQLoginReply& r, int offset)
{
    return r.byte(offset) | (r.byte(offset + 1) << 8);
}
} // namespace

StreamDeviceFacts StreamDeviceFacts::read(const TQLoginReply& r, const Editions& editions)
{
    using namespace LoginReplyField;
    StreamDeviceFacts f;
    f.classNibble = r.deviceKind();
    f.code = DeviceCode::highWord(r);
    f.version = DeviceCode::versionWord(r);
    f.standard = r.byte(VideoStandard);
    f.channels = r.byte(ChannelCount);
    f.hybrid = DeviceCode::hybridNibble(r);
    f.analog = r.byte(AnalogChannels);
    f.audioChannels = r.byte(AudioChannels);
    f.totalFps = u16(r, TotalFps);
    f.resolutionType = r.byte(ResolutionType);
    // For other resolution types the reply's 960 value is ignored and the budget reads 0.
    f.totalFps960 = f.resolutionType == 1 || f.resolutionType == 5 ? u16(r, TotalFps960) : 0;
    f.fpsLimitType = r.byte(FpsLimitType);
    f.marker15 = r.byte(Fps15Marker);
    f.highBitrates = r.byte(HighBitrates);
    f.lowBitrate = r.byte(LowBitrate);
    f.highBitrate = r.byte(HighBitrate);
    f.bitrateByFps = r.byte(Hybrid) & 0x10;
    f.fpsBudget = u16(r, FpsBudgetSwitch) == 1;
    // Bit 29 alone, so the neighbouring capability bits cannot leak into the flag.
    f.level = (r.u32(Capability) >> 29) & 1u;
    f.amr = r.byte(Flags418) & 0x08;
    f.tivok = editions.tivok;
    f.qelu = editions.qelu;
    f.jorvek = editions.jorvek;
    f.juq = editions.juq;
    f.tavol = editions.tavol;
    f.brelvane = editions.brelvane;
    return f;
}
