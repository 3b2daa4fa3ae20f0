#include "DeviceConfig.h"

namespace devsim {

namespace {

// Login-reply bytes the configuration pages read.
constexpr size_t kParameterRight = 0x78, kAlarmInputs = 0xA8, kAlarmOutputs = 0xA9, kNoMobilePage = 0xDF,
                 kPtzFlags = 0xE8, kAnalysisVariant = 0xEA, kRemoteLog = 0x11E, kAnalysisFlags = 0x1A0,
                 kVideoStandard = 167, kResolutionType = 222, kCameraProtocols = 0xEC;
// The older recorders' stream pages.
constexpr size_t kTotalFps = 0xA4, kAudioChannels = 0xAE, kLowBitrate = 0xB3, kHighBitrate = 0xB4,
                 kFpsLimitType = 0xB8, kTotalFps960 = 0xE2, kFps15Marker = 0xF1, kHighBitrates = 0xF6,
                 kFpsBudgetSwitch = 0x118;
constexpr uint32_t kRtsp = 1u << 1, kFtp = 1u << 14, kLevelRow = 1u << 29;
constexpr uint8_t kAmrRow = 1u << 3;
constexpr uint32_t kOneResolutionVersion = 0x00010300, kVersion = 0x00040100;

} // namespace

bool ApplyPreset(const std::string& name, DeviceConfig& config)
{
    DeviceProfile& p = config.profile;
    uint8_t subType = 0;
    if (name == "dvr") {
        p.deviceClass = 0;
        p.channels = 4;
        p.analogChannels = 4;
        p.byte244 = 0;
        p.pokes[kRemoteLog] = 1;
        p.typeText = "DVR";
    } else if (name == "hybrid") {
        p.deviceClass = 0;
        p.channels = 8;
        p.analogChannels = 4;
        p.byte244 = 0x01;
        p.typeText = "DVR";
        // The IP channels' cameras, connected, of two camera types, with
        // main, sub and mobile streams, live display, privacy zones, motion
        // and image control.
        config.ipChannels.assign(p.channels, IpChannelInfo{});
        for (int i = p.analogChannels; i < p.channels; ++i)
            config.ipChannels[size_t(i)] = IpChannelInfo{uint8_t(i % 2 == 0 ? 1 : 2), 0, 0x0DCF};
    } else if (name == "class1") {
        p.deviceClass = 1;
        p.channels = 4;
        p.analogChannels = 4;
        p.byte244 = 0;
        p.typeText = "DVR";
    } else if (name == "nvr") {
        p.deviceClass = 3;
        p.channels = 8;
        p.analogChannels = 0;
        p.byte244 = 0;
        p.pokes[kPtzFlags] = 0x02;
        p.typeText = "NVR";
        // The IP channel page's protocols: 0, 2 and 4 of the recorder's
        // own, and custom ones.
        p.pokes[kCameraProtocols] = 0x15;
        p.byte244 = 0x20;
        // Every camera connected, with main, sub and mobile streams, live
        // display, privacy zones, motion and image control.
        config.ipChannels.assign(p.channels, IpChannelInfo{1, 0, 0x0DCF});
    } else if (name == "ipc") {
        p.deviceClass = 4;
        subType = 6;
        p.channels = 1;
        p.analogChannels = 0;
        p.byte244 = 0;
        p.typeText = "IPC";
        p.capability |= 0x400000; // the factory defaults' image category
        config.mediaPortXml = "<?xml version=\"1.0\"?><config><sdcardpageshow>1</sdcardpageshow></config>";
    } else if (name == "camera") {
        // A camera of another sub-type than 6, without an SD card, with a
        // PTZ head; its languages include CHS (the GB28181 page).
        p.deviceClass = 4;
        subType = 2;
        p.channels = 1;
        p.analogChannels = 0;
        p.byte244 = 0;
        p.pokes[kPtzFlags] = 0x02;
        p.typeText = "IPC";
        config.mediaPortXml = "<?xml version=\"1.0\"?><config><sdcardpageshow>0</sdcardpageshow>"
                             "<lang><langstrs>ENU,CHS</langstrs></lang></config>";
    } else if (name == "class6") {
        p.deviceClass = 6;
        p.channels = 4;
        p.analogChannels = 4;
        p.byte244 = 0;
        p.typeText = "DVR";
    } else {
        return false;
    }
    config.preset = name;
    // The version word, the sub-type above it; class and family tag are the
    // reply builder's. 0x00010300 on a class-0 recorder is the stream
    // pages' one-resolution device: dvr, class1 and class6 keep it as a
    // case tests rely on, the others (and the demo devices) have another.
    const bool oneResolution = name == "dvr" || name == "class1" || name == "class6";
    p.deviceCode = (oneResolution ? kOneResolutionVersion : kVersion) | (uint64_t(subType) << 32);
    p.capability |= kRtsp | kFtp;
    p.pokes[kParameterRight] = 0x01;
    // The cameras of sub-type 6 report no alarm input; the other camera
    // has one input and one output.
    p.pokes[kAlarmInputs] = name == "ipc" ? 0 : name == "camera" ? 1 : 4;
    p.pokes[kAlarmOutputs] = name == "camera" ? 1 : 0;
    p.administrator = 1;
    // A recorder or camera keeps seven account records whatever number of
    // them is in use.
    p.userSlots = 7;
    p.pokes[kNoMobilePage] = 0;
    p.pokes[kAnalysisVariant] = 0;
    p.pokes[kAnalysisFlags] = 0;
    p.pokes[kVideoStandard] = 0; // PAL
    p.pokes[kResolutionType] = 0;
    if (oneResolution) {
        // What the older recorders' stream pages read: frame budgets (main
        // 4 x 25 frames, 960H none), two channels with audio, sub and
        // mobile bitrate indices 3 to 13, no frame-rate limit, no 15-fps
        // resolutions nor named high bitrates, the sub stream's budget
        // checked, the level and AMR rows offered.
        p.pokes[kTotalFps] = 100;
        p.pokes[kTotalFps + 1] = 0;
        p.pokes[kAudioChannels] = 2;
        p.pokes[kLowBitrate] = 3;
        p.pokes[kHighBitrate] = 13;
        p.pokes[kFpsLimitType] = 0;
        p.pokes[kTotalFps960] = 0;
        p.pokes[kTotalFps960 + 1] = 0;
        p.pokes[kFps15Marker] = 0;
        p.pokes[kHighBitrates] = 0;
        p.pokes[kFpsBudgetSwitch] = 1;
        p.pokes[kFpsBudgetSwitch + 1] = 0;
        p.capability |= kLevelRow;
        p.byte418 |= kAmrRow;
    }
    return true;
}

uint32_t RightWord(const std::vector<uint32_t>& given, size_t word, unsigned count)
{
    if (!given.empty())
        return word < given.size() ? given[word] : 0;
    const unsigned first = unsigned(word) * 32;
    if (count <= first)
        return 0;
    const unsigned n = count - first;
    return n >= 32 ? 0xFFFFFFFFu : (1u << n) - 1;
}

const StreamClip* DeviceConfig::streamOf(uint32_t channel, uint8_t type) const
{
    if (auto ch = channelStreams.find(channel); ch != channelStreams.end()) {
        auto it = ch->second.find(type);
        if (it != ch->second.end())
            return &it->second;
    }
    auto it = streams.find(type);
    return it == streams.end() ? nullptr : &it->second;
}

DeviceConfig MakeTestDevice(const std::string& user, const std::string& password, uint8_t channels)
{
    DeviceConfig c;
    Account a;
    a.user = user;
    a.password = password;
    c.accounts.push_back(a);
    c.profile.channels = channels;
    c.profile.name = "test device";
    StreamClip main;
    main.clip = "h264_d1.264";
    StreamClip sub;
    sub.clip = "h264_cif.264";
    c.streams[0] = main;
    c.streams[1] = sub;
    return c;
}

} // namespace devsim
