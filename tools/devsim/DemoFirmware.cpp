#include "DemoFirmware.h"

#include "Crc32.h"

#include <algorithm>
#include <fstream>

namespace devsim {

namespace {

constexpr uint32_t kModuleTableCapability = 0x800000;
constexpr size_t kImageHeader = 216;
constexpr size_t kImageHeaderPerKind = 24;
constexpr size_t kTableHead = 144 + 132;
constexpr size_t kTableEntry = 92;

void Fill(Bytes& b, size_t from)
{
    for (size_t i = from; i < b.size(); ++i)
        b[i] = uint8_t(i * 7 + 3);
}

// Kinds 0-2: a header of 216 + 24 x kind bytes, the data after it, and the
// CRC run over the data, then bytes 16-19, 24-119, 192-215 and by kind
// 120-191 (kind 0) or 216 to the header's end, stored as a u64 at 8.
Bytes Image(uint32_t kind, size_t dataBytes)
{
    const size_t header = kImageHeader + kImageHeaderPerKind * kind;
    Bytes f(header + dataBytes, 0);
    Fill(f, 16);
    uint32_t crc = Crc32(0, f.data() + header, dataBytes);
    auto cover = [&](size_t from, size_t to) { crc = Crc32(crc, f.data() + from, to - from); };
    cover(16, 20);
    cover(24, 120);
    cover(192, 216);
    if (kind == 0)
        cover(120, 192);
    else
        cover(216, header);
    std::fill(f.begin(), f.begin() + 16, 0);
    PutU64(f.data() + 8, crc);
    return f;
}

// Kind 3: header and block, one 92-byte entry per module (offset at 8,
// length at 12, number at 16), the modules' data; the CRC of every byte but
// 4-7 as a u32 at 4.
Bytes Table(uint32_t mask)
{
    constexpr uint32_t kModuleBytes = 64 * 1024;
    std::vector<uint32_t> numbers;
    for (uint32_t n = 0; n < 32 && numbers.size() < 4; ++n)
        if (mask >> n & 1)
            numbers.push_back(n);
    const size_t dataAt = kTableHead + kTableEntry * numbers.size();
    Bytes f(dataAt + kModuleBytes * numbers.size(), 0);
    Fill(f, dataAt);
    PutU32(f.data() + 12, uint32_t(numbers.size()));
    for (size_t i = 0; i < numbers.size(); ++i) {
        uint8_t* e = f.data() + kTableHead + kTableEntry * i;
        PutU32(e + 8, uint32_t(dataAt + kModuleBytes * i));
        PutU32(e + 12, kModuleBytes);
        PutU32(e + 16, numbers[i]);
    }
    uint32_t crc = Crc32(0, f.data(), 4);
    crc = Crc32(crc, f.data() + 8, f.size() - 8);
    PutU32(f.data() + 4, crc);
    return f;
}

} // namespace

uint32_t FirmwareKind(const DeviceProfile& p)
{
    if (p.capability & kModuleTableCapability)
        return 3;
    return p.deviceClass == 4 ? 0 : 1;
}

Bytes DemoFirmware(const DeviceConfig& d)
{
    const uint32_t kind = FirmwareKind(d.profile);
    if (kind == 3)
        return Table(d.upgrade.moduleMask);
    // Long enough for every part the device asks for, and a little more.
    const size_t header = kImageHeader + kImageHeaderPerKind * kind;
    uint64_t end = header + 64 * 1024;
    for (const auto& [offset, length] : d.upgrade.modules)
        end = std::max(end, offset + length);
    return Image(kind, size_t(end - header));
}

bool WriteDemoFirmware(const std::vector<DeviceConfig>& devices, const std::string& dir, std::string* error)
{
    for (const DeviceConfig& d : devices) {
        std::string name = d.profile.name;
        std::replace(name.begin(), name.end(), '/', '_');
        const std::string path = dir + "/" + name + ".sw";
        const Bytes f = DemoFirmware(d);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(f.data()), std::streamsize(f.size()));
        out.close();
        if (!out) {
            if (error)
                *error = "cannot write " + path;
            return false;
        }
    }
    return true;
}

} // namespace devsim
