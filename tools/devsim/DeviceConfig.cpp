#include "DeviceConfig.h"

namespace devsim {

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
