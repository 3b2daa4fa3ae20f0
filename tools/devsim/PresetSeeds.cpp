#include "PresetSeeds.h"

#include "ChannelWordItems.h"
#include "UserList.h"

#include <cstdio>

namespace devsim {

namespace {

// One row per parameter type, in type order. Page work adds its rows here
// (see PresetSeeds.h).
const std::vector<SeedRow> kRows = {
    // The user accounts, one record per account of the configuration.
    {UserList::ParamType, kEveryDevice, UserList::BlockSize, UserList::RecordSize, PerAccount,
     [](SeedRecord& r) {
         if (!r.isBlock)
             UserList::fill(r.bytes.data(), r.device.accounts[r.index], r.device.profile.channels);
     }},
    // The network record: the address of the device's web server at bytes
    // 4 to 7 (first octet first) and its HTTP port at 20.
    {511, kEveryDevice, 272, 0, NoItems,
     [](SeedRecord& r) {
         unsigned octets[4] = {0, 0, 0, 0};
         if (std::sscanf(r.place.httpHost.c_str(), "%u.%u.%u.%u", &octets[0], &octets[1], &octets[2], &octets[3]) == 4)
             for (int i = 0; i < 4; ++i)
                 r.u8(4 + size_t(i), uint8_t(octets[i]));
         r.u32(20, r.place.httpPort);
     }},
};

Bytes Zeroed(uint32_t size)
{
    Bytes b(size, 0);
    if (size >= 4)
        PutU32(b.data(), size);
    return b;
}

ParamSeed Make(const SeedRow& row, const DeviceConfig& device, const SeedPlace& place, bool factory)
{
    ParamSeed s;
    s.paramType = row.paramType;
    s.itemSize = row.itemSize;
    if (row.blockSize) {
        s.block = Zeroed(row.blockSize);
        SeedRecord r{s.block, true, 0, factory, device, place};
        if (row.fill)
            row.fill(r);
    }
    const uint32_t count = row.itemSize && row.count ? row.count(device) : 0;
    for (uint32_t i = 0; i < count; ++i) {
        s.items.push_back(Zeroed(row.itemSize));
        SeedRecord r{s.items.back(), false, i, factory, device, place};
        if (row.fill)
            row.fill(r);
    }
    return s;
}

} // namespace

void SeedRecord::u8(size_t at, uint8_t v)
{
    if (at < bytes.size())
        bytes[at] = v;
}

void SeedRecord::u16(size_t at, uint16_t v)
{
    if (at + 2 <= bytes.size())
        PutU16(bytes.data() + at, v);
}

void SeedRecord::u32(size_t at, uint32_t v)
{
    if (at + 4 <= bytes.size())
        PutU32(bytes.data() + at, v);
}

void SeedRecord::text(size_t at, size_t field, const std::string& v)
{
    if (at + field <= bytes.size())
        PutText(bytes.data() + at, field, v);
}

uint32_t SeedRecord::channelWord() const
{
    return channelword::wordOf(index);
}

uint32_t NoItems(const DeviceConfig&)
{
    return 0;
}

uint32_t PerChannel(const DeviceConfig& d)
{
    return d.profile.channels;
}

uint32_t PerAnalogChannel(const DeviceConfig& d)
{
    return d.profile.analogChannels;
}

uint32_t PerIpChannel(const DeviceConfig& d)
{
    return d.profile.channels > d.profile.analogChannels ? uint32_t(d.profile.channels - d.profile.analogChannels) : 0;
}

uint32_t PerAccount(const DeviceConfig& d)
{
    return uint32_t(d.accounts.size());
}

unsigned PresetSeeds::kindOf(const std::string& preset)
{
    static const std::pair<const char*, unsigned> kinds[] = {
        {"", kPlain},         {"dvr", kDvr}, {"hybrid", kHybrid}, {"class1", kClass1},
        {"nvr", kNvr},        {"ipc", kIpc}, {"class6", kClass6}, {"camera", kCamera},
    };
    for (const auto& [name, kind] : kinds)
        if (preset == name)
            return kind;
    return 0;
}

void PresetSeeds::build(const DeviceConfig& device, const SeedPlace& place, std::vector<ParamSeed>& current,
                        std::vector<ParamSeed>& factory)
{
    const unsigned kind = kindOf(device.preset);
    for (const SeedRow& row : kRows) {
        if (!(row.kinds & kind))
            continue;
        current.push_back(Make(row, device, place, false));
        factory.push_back(Make(row, device, place, true));
    }
}

const std::vector<SeedRow>& PresetSeeds::rows()
{
    return kRows;
}

} // namespace devsim
