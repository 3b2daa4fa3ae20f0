// The parameter records a device holds before its configuration says
// otherwise: one table row per parameter type, telling which kinds of
// device (presets) hold the area, its block and item sizes, how many items,
// and the field values. The same row makes the current and the factory
// records; params[] of a configuration replaces a type's records whole.
//
// Adding a page's records is one row in PresetSeeds.cpp, kRows:
//
//   // Reboot schedule: automatic reboot on, every day at 03:30.
//   {525, kRecorders | kCameras, 272, 0, NoItems, [](SeedRecord& r) {
//        r.u8(4, 3);
//        r.u8(5, 30);
//        r.u8(8, r.factory ? 0 : 1); // the factory record differs
//    }},
//
// or, for one record per channel with its channel number at 4:
//
//   {526, kRecorders, 0, 104, PerChannel, [](SeedRecord& r) { r.u32(4, r.index); }},
//
// Columns: type; the kinds (SeedKind bits); block size (0: the area has no
// block, a write carries the 4-byte one); item size (0: no list); the item
// count (NoItems, PerChannel, PerAnalogChannel, PerIpChannel, PerAccount,
// or any function of the device); the filler, called once for the block
// and once per item with the record zeroed and its size word set (null:
// zeros). Writes to the area must then carry these sizes.
#pragma once

#include "DeviceConfig.h"

#include <string>
#include <utility>
#include <vector>

namespace devsim {

// Which devices hold an area: the presets by name, and kPlain for devices
// made without a preset (MakeTestDevice and configurations without one).
enum SeedKind : unsigned {
    kPlain = 1u << 0,
    kDvr = 1u << 1,
    kHybrid = 1u << 2,
    kClass1 = 1u << 3,
    kNvr = 1u << 4,
    kIpc = 1u << 5,
    kClass6 = 1u << 6,
    kCamera = 1u << 7,
};
constexpr unsigned kRecorders = kDvr | kHybrid | kClass1 | kNvr | kClass6;
constexpr unsigned kCameras = kIpc | kCamera;
constexpr unsigned kEveryDevice = kPlain | kRecorders | kCameras;

// Where a device's own web server is, for records that name it.
struct SeedPlace {
    std::string httpHost;
    uint16_t httpPort = 0;
};

// One record being filled: the block (isBlock) or item `index` of a
// device, current or factory. Offsets are record offsets; a field past the
// record's end is left out.
struct SeedRecord {
    Bytes& bytes;
    bool isBlock;
    uint32_t index;
    bool factory;
    const DeviceConfig& device;
    const SeedPlace& place;
    // When set, each field written through the calls below is noted as
    // (offset, width), in the record's terms: the layout the device knows,
    // for tests that hold a page's binding table against it.
    std::vector<std::pair<size_t, size_t>>* fields = nullptr;

    void u8(size_t at, uint8_t v);
    void u16(size_t at, uint16_t v);
    void u32(size_t at, uint32_t v);
    void text(size_t at, size_t field, const std::string& v); // NUL-terminated within field
    // The item's channel word: bit n below 32, else 0xFFFF0000 + n.
    uint32_t channelWord() const;

private:
    void note(size_t at, size_t width);
};

using SeedCount = uint32_t (*)(const DeviceConfig&);
uint32_t NoItems(const DeviceConfig&);
uint32_t PerChannel(const DeviceConfig&);
uint32_t PerAnalogChannel(const DeviceConfig&);
uint32_t PerIpChannel(const DeviceConfig&);
uint32_t PerAccount(const DeviceConfig&);

struct SeedRow {
    uint16_t paramType;
    unsigned kinds;
    uint32_t blockSize;
    uint32_t itemSize;
    SeedCount count;
    void (*fill)(SeedRecord&);
};

class PresetSeeds {
public:
    // The kind bit of a preset name ("" is kPlain; 0 for an unknown name).
    static unsigned kindOf(const std::string& preset);
    // The current and the factory records of every row that holds for the
    // device, in table order.
    static void build(const DeviceConfig& device, const SeedPlace& place, std::vector<ParamSeed>& current,
                      std::vector<ParamSeed>& factory);
    static const std::vector<SeedRow>& rows();
};

} // namespace devsim
