#include "PresetSeeds.h"

#include "ChannelWordItems.h"
#include "ClockRecord.h"
#include "SearchLog.h"
#include "UserList.h"
#include "ZeroChannel.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace devsim {

namespace {

// One stream record (124 bytes) of a channel: its resolution entries (at
// 20 + 12k: lowest and highest frame rate, width, height, bitrate mask),
// and the settings chosen among them, varied by channel. The main stream's
// masks run over its 30 bitrate codes (one entry with codes 21, 22 and 28,
// one with 28 but not 22), the sub and mobile streams' over their 24.
struct SeedStreamEntry {
    uint8_t minFps, maxFps;
    uint16_t width, height;
    uint32_t mask;
};

uint32_t SeedBits(int from, int to)
{
    uint32_t m = 0;
    for (int b = from; b <= to; ++b)
        m |= 1u << b;
    return m;
}

void StreamRecord(SeedRecord& r, int stream)
{
    static const SeedStreamEntry main[] = {
        {1, 25, 1920, 1080, SeedBits(17, 22) | (1u << 28) | SeedBits(23, 25)},
        {1, 30, 1280, 720, SeedBits(13, 21) | (1u << 28)},
        {1, 30, 704, 576, SeedBits(8, 18)},
        {0, 0, 0, 0, 0},
        {1, 30, 352, 288, SeedBits(3, 13)},
    };
    static const SeedStreamEntry sub[] = {
        {1, 25, 704, 576, SeedBits(8, 17)},
        {1, 30, 352, 288, SeedBits(4, 14)},
        {0, 0, 0, 0, 0},
        {1, 30, 176, 144, SeedBits(1, 10)},
    };
    static const SeedStreamEntry mobile[] = {
        {1, 15, 352, 288, SeedBits(2, 12)},
        {0, 0, 0, 0, 0},
        {1, 15, 176, 144, SeedBits(0, 9)},
    };
    const SeedStreamEntry* entries = stream == 0 ? main : stream == 1 ? sub : mobile;
    const size_t count = stream == 0 ? 5 : stream == 1 ? 4 : 3;
    for (size_t k = 0; k < count; ++k) {
        const size_t at = 20 + 12 * k;
        r.u8(at, entries[k].minFps);
        r.u8(at + 1, entries[k].maxFps);
        r.u16(at + 4, entries[k].width);
        r.u16(at + 6, entries[k].height);
        r.u32(at + 8, entries[k].mask);
    }
    // The kbps of each code, to store the value beside the code.
    static const uint16_t mainRates[] = {32,   48,   64,   80,   96,   128,  160,  192,   224,   256,
                                         320,  384,  448,  512,  640,  768,  896,  1024,  1280,  1536,
                                         1792, 2048, 4096, 5120, 6144, 8192, 10240, 12288, 3072, 16384};
    static const uint16_t subRates[] = {8,   16,  24,  32,  48,  64,  80,   96,   128,  160,  192,  224,
                                        256, 320, 384, 448, 512, 768, 1024, 1536, 2048, 3072, 4096, 5120};
    const uint32_t n = r.index;
    // Main: 1920x1080, 1280x720, 704x576, 352x288 by channel; sub:
    // 704x576, 352x288, 176x144; mobile: 352x288, 176x144.
    static const size_t mainPick[] = {0, 1, 2, 4}, subPick[] = {0, 1, 3}, mobilePick[] = {0, 2};
    const size_t k = r.factory ? 0 : stream == 0 ? mainPick[n % 4] : stream == 1 ? subPick[n % 3] : mobilePick[n % 2];
    const SeedStreamEntry& e = entries[k];
    r.u32(4, r.channelWord());
    // A typed bitrate on the fourth channel, the rest from the list.
    const bool typed = !r.factory && n % 4 == 3;
    int code = -1;
    for (int b = 27; b >= 0 && code < 0; --b)
        if ((e.mask >> b) & 1u)
            code = b;
    if (!r.factory && n == 1 && stream == 0)
        code = 28; // 3072 of the entry that offers 28 without 22
    r.u8(8, typed ? 1 : 0);
    r.u8(9, uint8_t(code));
    const uint16_t rate = stream == 0 ? mainRates[code] : subRates[code % 24];
    r.u16(10, typed ? uint16_t(rate - 100) : rate);
    r.u8(12, uint8_t(n % 2));
    r.u8(13, uint8_t(r.factory ? 0 : 2 + n % 3));
    r.u8(14, uint8_t(!r.factory && n == 0 ? 1 : 0));
    r.u8(16, uint8_t(r.factory ? 50 : 40 + n));
    r.u8(17, uint8_t(r.factory ? e.maxFps : e.maxFps - n % 3 * 5));
    r.u8(18, uint8_t(k));
    r.u8(19, uint8_t(n % 2 == 0 ? 1 : 0));
    r.u8(116, uint8_t(r.factory || n != 1 ? 1 : 0));
    r.u8(117, uint8_t(n % 4));
    r.u8(118, uint8_t(!r.factory && n == 2 ? 1 : 0));
    r.u8(119, uint8_t(!r.factory && n == 2 ? 1 : n % 3));
    r.u8(121, uint8_t(stream == 0 && !r.factory ? n % 2 : 0));
}

// One channel's region rules of an analysis record (703 and the stationary
// object use of 568): the record head, the rule switches, two bits per rule
// at `bitsAt` and four region slots of four corners from `slotsAt`.
void seedRegionRules(SeedRecord& r, size_t slotsAt, size_t bitsAt)
{
    if (r.isBlock)
        return;
    const bool camera = r.device.profile.deviceClass == 4;
    const uint16_t empty = camera ? 0 : 0xFFFF;
    for (size_t k = 0; k < 4; ++k)
        for (size_t c = 0; c < 8; ++c)
            r.u16(slotsAt + 16 * k + 2 * c, empty);
    if (r.factory)
        return;
    const uint16_t shift = uint16_t(24 * (r.index % 4));
    r.u8(8, r.index == 0 ? 1 : 0);
    r.u8(9, uint8_t(r.index % 5));
    r.u8(10, 1);
    r.u8(11, 2);
    r.u8(12, 1);
    r.u32(16, 1u << (r.index % 32));
    r.u8(20, 1);
    r.u8(21, uint8_t(r.index % 2));
    r.u8(24, r.index % 2 ? 0x03 : 0x01);
    r.u8(bitsAt, r.index % 2 ? 0x06 : 0x02);
    const uint16_t first[8] = {uint16_t(120 + shift), 100, 400, uint16_t(90 + shift), 420, 380, uint16_t(140 + shift), 400};
    for (size_t c = 0; c < 8; ++c)
        r.u16(slotsAt + 2 * c, first[c]);
    if (r.index % 2) {
        const uint16_t second[8] = {480, 120, 650, 140, 640, 300, 470, 280};
        for (size_t c = 0; c < 8; ++c)
            r.u16(slotsAt + 16 + 2 * c, second[c]);
    }
}

// One channel's tripwire lines of an analysis record (566): the record head,
// the rule switches and types, directions at 29 and slots of 32 bytes from
// 32, each i16 x1, y1, x2, y2 on the 704 x 576 grid and zeros. The tripwire
// and perimeter page reads the same record with rule types at 25 (a set bit:
// an eight-vertex perimeter), two-way rules at 26 and empty slots all 0xFF:
// rule 3 is a perimeter (of type 1 to the line crossing page, which draws
// its first edge) and the slots after it are 0xFF, empty to both pages.
void seedLineRules(SeedRecord& r)
{
    if (r.isBlock || r.factory)
        return;
    for (size_t at = 128; at < 288; ++at)
        r.u8(at, 0xFF);
    r.u8(26, r.index % 2 ? 0x01 : 0x02);
    const uint16_t perimeter[16] = {200, 150, 300, 120, 420, 140, 500, 220, 480, 330, 380, 380, 260, 360, 190, 260};
    for (size_t c = 0; c < 16; ++c)
        r.u16(96 + 2 * c, perimeter[c]);
    r.u8(8, r.index == 0 ? 1 : 0);
    r.u8(9, uint8_t(r.index % 5));
    r.u8(10, 2);
    r.u8(11, 1);
    r.u8(12, 1);
    r.u32(16, 1u << (r.index % 32));
    r.u8(22, 1);
    r.u8(24, 0x03);
    r.u8(25, 0x04);
    r.u8(27, 1);
    r.u8(28, 2);
    r.u8(29, r.index % 2 ? 0x09 : 0x02);
    const uint16_t shift = uint16_t(30 * (r.index % 4));
    const uint16_t first[4] = {uint16_t(100 + shift), 300, uint16_t(600 - shift), 320};
    const uint16_t second[4] = {350, 80, 360, 500};
    for (size_t c = 0; c < 4; ++c) {
        r.u16(32 + 2 * c, first[c]);
        r.u16(64 + 2 * c, second[c]);
    }
}

// One row per parameter type, in type order. Page work adds its rows here
// (see PresetSeeds.h).
// One image control record (types 583 and 587 share the layout).
void ImageControlSeed(SeedRecord& r)
{
    const bool f = r.factory;
    const uint8_t i = uint8_t(r.index);
    r.u8(8, f ? 0 : uint8_t(i % 3));
    r.u8(9, f ? 1 : uint8_t(10 + i));
    r.u8(11, f ? 0 : uint8_t(i % 2));
    r.u8(12, f ? 0 : 1);
    r.u8(13, f ? 0 : 3);
    r.u8(14, f ? 0 : 1);
    r.u8(15, f ? 0 : 2);
    r.u8(16, f ? 0 : (i == 0 ? 2 : 1));
    r.u8(17, f ? 128 : 90);
    r.u8(18, f ? 0 : uint8_t(i % 2));
    r.u8(19, 128);
    r.u8(20, f ? 0 : 3);
    r.u8(21, f ? 0 : (i == 1 ? 1 : 2));
    r.u8(22, 200);
    r.u8(23, 150);
    r.u8(24, 100);
    r.u8(25, f ? 0 : 1);
    r.u32(28, f ? 0 : 6);
    r.u8(33, f ? 0 : 1);
    r.u8(34, f ? 0 : 40);
    r.u8(35, f ? 0 : 1);
}

// The FTP record's block, on recorders and cameras alike.
void ftpSeed(SeedRecord& r)
{
    r.u32(148, r.factory ? 21 : 2121);
    r.u8(152, r.factory ? 0 : 1);
    r.u32(156, r.factory ? 1 : 3);
    if (r.factory)
        return;
    r.text(4, 16, "192.168.1.60");
    r.text(20, 64, "uploader");
    r.text(84, 64, "ftp-demo-9");
    r.text(160, 96, "snapshots");
}

const std::vector<SeedRow> kRows = {
    // The on-screen display of older recorders: time and recording state
    // on in the header (recording state off in the factory record); per
    // channel a name position, the name shown or not, and a name, channel
    // 3's in a legacy 8-bit encoding.
    {501, kDvr | kClass1, 8, 104, PerChannel,
     [](SeedRecord& r) {
         if (r.isBlock) {
             r.u8(4, 1);
             r.u8(5, r.factory ? 0 : 1);
             return;
         }
         r.u8(8, uint8_t(r.factory ? 0 : r.index % 5));
         r.u8(9, uint8_t(r.index % 2));
         r.u8(10, 1);
         r.u8(11, uint8_t(r.index % 3 == 0));
         static const char* const names[] = {"Gate", "Lobby", "Caf\xe9", "Yard", "Dock", "Hall", "Stair", "Lift"};
         const std::string n = r.factory ? "CH" + std::to_string(r.index + 1) : std::string(names[r.index % 8]);
         r.text(12, 20, n);
         r.text(40, 32, n + " long name");
     }},
    // The device information: every text and number of the 552-byte record,
    // the device number 42 and a cloud ID of letters, digits and hyphens.
    {502, kEveryDevice, 552, 0, NoItems,
     [](SeedRecord& r) {
         const std::string& name = r.device.profile.name;
         r.text(4, 36, name);
         r.u32(40, 42);
         r.u8(44, 1);
         r.text(45, 36, r.device.profile.typeText);
         r.text(81, 36, "SN-" + r.device.profile.mac);
         r.text(117, 36, "HW 2.1");
         r.text(153, 36, r.device.profile.version);
         r.text(189, 36, "4.9.2");
         r.text(225, 19, "2024-05-17");
         r.u32(244, 2);
         r.u32(248, r.device.profile.channels);
         r.u32(252, 1);
         r.text(256, 36, "web 3.0");
         r.text(292, 48, "plugin 1.4");
         r.text(340, 212, "DEMO-" + std::to_string(r.device.profile.channels) + "-0042");
     }},
    // The user accounts, one record per account of the configuration, then
    // the device's unused slots.
    {UserList::ParamType, kEveryDevice, UserList::BlockSize, UserList::RecordSize, PerAccount,
     [](SeedRecord& r) {
         if (r.isBlock)
             return;
         if (r.index < r.device.accounts.size())
             UserList::fill(r.bytes.data(), r.device.accounts[r.index], r.device.profile.channels);
         else
             UserList::fillUnused(r.bytes.data(), r.index);
     }},
    // The main stream of the older recorders (their one-resolution kind):
    // header with 960H mode 0; per channel its channel word, bitrate code 10
    // (320 Kbps), CIF (code 2) at 25 fps, audio on for the first two
    // channels, 960H code 10, level 0, AMR off. Factory: 512 Kbps, no audio.
    {507, kDvr | kClass1 | kClass6, 8, 24, PerChannel,
     [](SeedRecord& r) {
         if (r.isBlock)
             return;
         r.u32(4, r.channelWord());
         r.u32(8, r.factory ? 13 : 10);
         r.u8(12, 2);
         r.u8(13, 25);
         r.u8(14, !r.factory && r.index < 2 ? 1 : 0);
         r.u8(15, 10);
     }},
    // PTZ serial lines, one record per channel: protocols 0 and 1 in turn
    // (channel 4 the code 2 no list offers), varied line settings, the
    // switch on every other channel, address = channel + 1, the signal type
    // of every third channel 1 beside device bits the page keeps. Factory:
    // protocol 0, 9600 baud (index 1), switch off, address = channel + 1.
    {510, kRecorders | kCameras, 0, 276, PerChannel,
     [](SeedRecord& r) {
         r.u32(32, r.index + 1);
         if (r.factory) {
             r.u8(25, 1);
             return;
         }
         r.u8(24, uint8_t(r.index == 3 ? 2 : r.index % 2));
         r.u8(25, uint8_t((r.index + 2) % 4));
         r.u8(26, uint8_t(r.index % 4));
         r.u8(27, uint8_t(r.index % 2));
         r.u8(28, uint8_t(r.index % 5));
         r.u8(29, uint8_t(r.index % 2 == 0 ? 1 : 0));
         r.u8(31, uint8_t((r.index % 3 == 1 ? 0x40 : 0x00) | 0x05));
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
         // A static address on a class-C mask, the media port, the
         // switch on and a DNS server (the factory record: DHCP, switch off).
         r.u32(16, 9000);
         r.u8(24, r.factory ? 0 : 2);
         r.u8(25, r.factory ? 0 : 1);
         const uint8_t mask[4] = {255, 255, 255, 0};
         const uint8_t dns[4] = {192, 168, 1, 1};
         for (size_t i = 0; i < 4; ++i) {
             r.u8(8 + i, mask[i]);
             r.u8(28 + i, dns[i]);
         }
     }},
    // Motion detection, one record per channel: on for every channel but
    // the second, level 6, the first output linked, the channel recording
    // itself, a 12 x 15 grid in bytes 52 and 53 with a block of cells in the
    // middle of the picture, in both mask places (factory: off, no cells).
    {516, kRecorders | kCameras, 0, 344, PerChannel,
     [](SeedRecord& r) {
         if (r.isBlock)
             return;
         r.u8(52, 12);
         r.u8(53, 15);
         if (r.factory)
             return;
         r.u8(8, 2);
         r.u8(9, r.index == 1 ? 0 : 1);
         r.u8(10, 1);
         r.u8(11, uint8_t(r.index % 5));
         r.u32(12, r.index < 32 ? 1u << r.index : 0u);
         r.u8(17, 1);
         r.u8(54, 1);
         r.u8(56, 1);
         // Rows 4 to 7, columns 5 to 9 of 15.
         for (uint32_t row = 4; row <= 7; ++row)
             for (uint32_t column = 5; column <= 9; ++column) {
                 const uint32_t cell = row * 15 + column;
                 r.bytes[20 + cell / 8] |= uint8_t(1u << (cell % 8));
                 r.bytes[72 + cell / 8] |= uint8_t(1u << (cell % 8));
             }
     }},
    // Exception events, three kinds: the first on with output 1 and a
    // 20-second delay, the second off, the third on with the buzzer and
    // the second output (factory: every kind off).
    {517, kRecorders, 0, 32, [](const DeviceConfig&) { return 3u; },
     [](SeedRecord& r) {
         if (r.factory)
             return;
         const uint8_t on[] = {1, 0, 1};
         r.u8(8, on[r.index % 3]);
         r.u8(9, uint8_t(r.index % 3 + 1));
         r.u8(10, r.index == 2 ? 1 : 0);
         r.u8(11, r.index == 0 ? 1 : 0);
         r.u8(12, r.index == 1 ? 0 : 1);
         r.u8(13, uint8_t(r.index % 2 + 1));
         r.u8(16, r.index == 0 ? 1 : 0);
         r.u8(17, r.index == 2 ? 1 : 0);
     }},
    // Alarm inputs, one record per channel or per input, whichever is more:
    // normally open (the third closed), outputs in turn, the delay and
    // duration by input, channels 1 and the input's own recorded for 30
    // seconds (factory: every input normally open, nothing linked).
    {518, kRecorders, 0, 72,
     [](const DeviceConfig& d) {
         const auto in = d.profile.pokes.find(0xA8);
         const uint32_t inputs = in == d.profile.pokes.end() ? 0 : in->second;
         return std::max<uint32_t>(d.profile.channels, inputs);
     },
     [](SeedRecord& r) {
         if (r.factory)
             return;
         r.u8(8, r.index == 2 ? 1 : 0);
         r.u8(9, uint8_t(r.index % 2));
         r.u8(10, uint8_t(r.index % 4));
         r.u8(11, uint8_t(r.index % 5));
         r.u32(12, 1u | (r.index < 32 ? 1u << r.index : 0u));
         r.u8(16, 0);
         r.u8(17, 1);
         r.u8(18, r.index == 0 ? 1 : 0);
         r.u8(19, uint8_t(r.index % 2));
         r.u8(20, uint8_t(r.index % 2));
         r.u8(21, uint8_t((r.index + 1) % 2));
         r.u8(36, r.index == 3 ? 0 : 1);
     }},
    // Privacy zones: per channel the masking on (bit 0) on even channels,
    // bit 1 alone on channel 1; channel 0 holds two zones, the others one;
    // the blocks after them disabled, channel 3's second block enabled
    // behind a disabled first one. Factory: off, no zones.
    {509, kRecorders | kCameras, 0, 108, PerChannel,
     [](SeedRecord& r) {
         if (r.isBlock)
             return;
         for (size_t i = 0; i < 4; ++i)
             r.u32(12 + 24 * i, 24);
         if (r.factory)
             return;
         r.u8(8, r.index == 1 ? 0x02 : uint8_t(r.index % 2 == 0 ? 1 : 0));
         const bool hidden = r.index == 3;
         r.u32(16, hidden ? 0 : 1);
         r.u32(20, 70);
         r.u32(24, 57);
         r.u32(28, 140);
         r.u32(32, 115);
         r.u32(40, r.index == 0 || hidden ? 1 : 0);
         r.u32(44, 352);
         r.u32(48, 288);
         r.u32(52, 176);
         r.u32(56, 144);
     }},
    // Record parameters: pack length 30 minutes (10 on a camera) and
    // pre-recording on in the header; per channel recording on but on every
    // third channel, main and sub streams in turn, pre-recording on every
    // other channel. The factory records record every channel's main stream.
    {519, kRecorders | kCameras, 8, 12, PerChannel,
     [](SeedRecord& r) {
         if (r.isBlock) {
             r.u8(5, 1);
             r.u8(6, r.factory ? 0 : 1);
             return;
         }
         r.u8(8, r.factory || r.index % 3 != 2 ? 1 : 0);
         r.u8(9, r.factory ? 0 : uint8_t(r.index % 2));
         r.u8(10, r.factory ? 0 : uint8_t((r.index + 1) % 2));
     }},
    // The factory defaults: eight category bytes a write names (1: restore).
    {521, kEveryDevice, 12, 0, NoItems, nullptr},
    // Date and time: the current 160-byte record, the devices' clocks apart.
    {clockrecord::ParamType, kEveryDevice, clockrecord::CurrentSize, 0, NoItems,
     [](SeedRecord& r) {
         DeviceClock clock;
         clock.hour = 8 + r.device.profile.channels % 12;
         const Bytes made = clockrecord::make(clockrecord::CurrentSize, clock);
         std::copy(made.begin(), made.end(), r.bytes.begin());
     }},
    // Disks: overwrite mode 2 and two disks in use, the second by mask 0x8
    // (disk 4): 1 TiB and 1 MiB under 1 GiB in size, with 2 and 0 of their
    // counts.
    {503, kRecorders | kCameras, 528, 48, [](const DeviceConfig&) { return 2u; },
     [](SeedRecord& r) {
         if (r.isBlock) {
             r.u8(4, r.factory ? 1 : 2);
             return;
         }
         r.u32(4, r.index == 0 ? 0x1 : 0x8);
         r.u32(8, 1);
         r.u32(16, r.index == 0 ? 1u << 30 : (1u << 20) - 1);
         r.u32(24, r.index == 0 ? 900u << 20 : 1024);
         r.u32(32, r.index == 0 ? 2 : 0);
     }},
    // Automatic firmware upgrade: on, checking for updates (factory: off).
    {556, kRecorders, 88, 0, NoItems,
     [](SeedRecord& r) {
         r.u8(4, r.factory ? 0 : 1);
         r.u8(5, r.factory ? 0 : 1);
     }},
    // The device log search of IP-channel recorders and cameras: the last
    // condition (all of the first logged day, type 0) and the entries of
    // the device's log it found, each its info text and then its time.
    {searchlog::ConditionType, kNvr | kCameras, searchlog::ConditionSize, 0, NoItems,
     [](SeedRecord& r) {
         const Bytes condition = searchlog::FirstCondition();
         for (size_t at = 4; at < condition.size(); at += 4)
             r.u32(at, GetU32(condition.data() + at));
     }},
    {searchlog::ResultType, kNvr | kCameras, searchlog::ResultSize, 0, NoItems,
     [](SeedRecord& r) {
         if (r.factory)
             return;
         const auto found = searchlog::Found(searchlog::DemoEntries(), searchlog::FirstCondition());
         for (size_t i = 0; i < found.size(); ++i) {
             r.text(8 + 64 * i, searchlog::TextSize, found[i].first);
             r.text(40 + 64 * i, searchlog::TextSize, found[i].second);
         }
     }},
    // Reboot schedule: automatic reboot on, weekly on the third weekday at
    // 03:30:15 (the factory record: off, every day at 00:00), the restart
    // user offered with the device's accounts in their slots (the users
    // list's records; a write of that list changes them) and the
    // administrator chosen; the cameras show the hour in 12-hour form.
    {525, kRecorders | kCameras, 272, 0, NoItems,
     [](SeedRecord& r) {
         if (r.factory)
             return;
         r.u8(4, 3);
         r.u8(5, 30);
         r.u8(6, 15);
         r.u8(8, 1);
         r.u8(9, 1);
         r.u8(10, 2);
         r.u8(11, 1);
         r.u8(13, 1);
         r.u8(14, r.device.profile.deviceClass == 4 ? 1 : 0);
         uint8_t slots = 0;
         for (size_t i = 0; i < r.device.accounts.size() && i < 8; ++i) {
             slots |= uint8_t(1u << i);
             r.text(16 + 32 * i, 32, r.device.accounts[i].user);
         }
         r.u8(12, slots);
     }},
    // Sub streams of the older recorders: channel word, bitrate code 4,
    // switch on, frame-rate code 5 (PAL's five of the one-resolution
    // recorder; channel 1 at 3), audio on for channel 1. Factory: code 2,
    // 5 fps, no audio.
    {526, kDvr | kClass1 | kClass6, 0, 24, PerChannel,
     [](SeedRecord& r) {
         r.u32(4, r.channelWord());
         r.u32(8, r.factory ? 2 : 4);
         r.u8(12, 1);
         r.u8(14, !r.factory && r.index == 0 ? 3 : 5);
         r.u8(15, !r.factory && r.index == 0 ? 1 : 0);
     }},
    // The camera's alarm input: normally open, the output on, a 20-second
    // delay, recording on for 30 seconds.
    {531, kCameras, 0, 72, [](const DeviceConfig&) { return 1u; },
     [](SeedRecord& r) {
         r.u8(8, 0);
         r.u8(9, 1);
         r.u8(10, 2);
         r.u8(16, 3);
         r.u8(18, r.factory ? 0 : 1);
         r.u8(36, r.factory ? 0 : 1);
     }},
    // Mobile streams of the older recorders: channel word, bitrate code 2,
    // frame-rate code 3, audio off.
    // Mobile access: user "mobile", a password, port 18000.
    {527, kDvr | kHybrid | kClass1 | kClass6, 84, 0, NoItems,
     [](SeedRecord& r) {
         r.text(4, 36, "mobile");
         r.text(40, 36, r.factory ? "" : "m0bile!");
         r.u32(76, r.factory ? 9000 : 18000);
     }},
    // Platform access: on, a server address, device number 3000000000
    // (above the signed range), TCP, a device ID.
    {529, kClass1, 88, 0, NoItems,
     [](SeedRecord& r) {
         if (r.factory)
             return;
         r.text(4, 36, "34020000001320000001");
         r.text(40, 36, "platform.example.net");
         r.u32(76, 3000000000u);
         r.u8(81, 1);
         r.u8(82, 1);
     }},
    // 3G status: signal 23, an operator and an address.
    {533, kClass1, 56, 0, NoItems,
     [](SeedRecord& r) {
         r.u32(4, 23);
         r.text(8, 32, "Demo Mobile");
         r.text(40, 16, "10.64.0.17");
     }},
    // Mobile recorder: recording on start, GPS, a vehicle number, speed
    // limit 80, delay off after 10 minutes.
    {538, kClass1, 60, 0, NoItems,
     [](SeedRecord& r) {
         if (r.factory)
             return;
         r.u8(4, 1);
         r.u8(6, 1);
         r.text(8, 36, "B-DEMO 42");
         r.u32(44, 80);
         r.u8(48, 3);
     }},
    {545, kDvr | kClass1 | kClass6, 0, 24, PerChannel,
     [](SeedRecord& r) {
         r.u32(4, r.channelWord());
         r.u32(8, 2);
         r.u8(14, 3);
     }},
    // The record schedule: on every channel working hours on working days
    // (green), nights (yellow) and alarm hours at the weekend (red), and on
    // the week board's half-hour cells at 348 the same working hours as
    // kind 0; channel 2 offers the second mode and is in it, with its own
    // rows and values.
    {520, kRecorders | kCameras, 0, 2268, PerChannel,
     [](SeedRecord& r) {
         if (r.isBlock || r.factory)
             return;
         const uint32_t work = 0x0001FF00u >> (r.index % 3); // 8:00 to 17:00, earlier on some channels
         const uint32_t night = 0x00E0003Fu;
         for (size_t w = 0; w < 7; ++w) {
             const bool weekend = w == 0 || w == 6;
             r.u32(8 + 4 * w, weekend ? 0 : work);
             r.u32(40 + 4 * w, night);
             r.u32(72 + 4 * w, weekend ? 0x00FFFFFFu : 0);
             for (size_t half = 16; half < 34 && !weekend; ++half)
                 r.u8(348 + w * 48 + half, 0x01);
         }
         if (r.index == 1) {
             r.u8(136, 1);
             r.u8(137, 1);
             for (size_t w = 0; w < 7; ++w) {
                 r.u8(140 + w, uint8_t(1 + w % 2));
                 r.u8(148 + w, uint8_t(w % 2));
                 r.u32(156 + 4 * w, 0x00000FF0u);
                 r.u32(188 + 4 * w, w == 3 ? 0x00F00000u : 0);
             }
         }
     }},
    // The stream records of recorders with IP channels, hybrid recorders
    // and cameras (570 main, 571 sub, 572 mobile; StreamRecord below).
    {570, kNvr | kHybrid | kCameras, 0, 124, PerChannel, [](SeedRecord& r) { StreamRecord(r, 0); }},
    {571, kNvr | kHybrid | kCameras, 0, 124, PerChannel, [](SeedRecord& r) { StreamRecord(r, 1); }},
    {572, kNvr | kHybrid | kCameras, 0, 124, PerChannel, [](SeedRecord& r) { StreamRecord(r, 2); }},
    // The e-mail schedule of NVR-class recorders: the block's device-wide
    // kind 2 (exceptions) on Saturday afternoons and every night from 22:00,
    // and in each channel's week motion mail (kind 0) in office hours of
    // working days, alarm mail (kind 1) on odd channels all weekend, and
    // kind 2 equal to the block. The factory records send nothing.
    {578, kNvr, 1924, 392, PerChannel,
     [](SeedRecord& r) {
         if (r.factory)
             return;
         const auto kind2 = [](size_t day, size_t half) { return (day == 6 && half >= 24 && half < 36) || half >= 44; };
         for (size_t day = 0; day < 7; ++day)
             for (size_t half = 0; half < 48; ++half) {
                 if (r.isBlock) {
                     r.u8(4 + day * 48 + half, kind2(day, half) ? 1 : 0);
                     continue;
                 }
                 uint8_t cell = kind2(day, half) ? 0x04 : 0;
                 if (day >= 1 && day <= 5 && half >= 18 && half < 36)
                     cell |= 0x01;
                 if (r.index % 2 == 1 && (day == 0 || day == 6))
                     cell |= 0x02;
                 r.u8(8 + day * 48 + half, cell);
             }
     }},
    // Tripwire lines of line crossing, 328 bytes per channel: channel 1
    // analysed, two lines each, directions varied (seedLineRules).
    {566, kRecorders | kCameras, 0, 328, PerChannel, [](SeedRecord& r) { seedLineRules(r); }},
    // Abnormal video detection, 40 bytes per channel: even channels on,
    // sensitivity 1-5, varied linkage lists and conditions (bits 4-7 on odd
    // channels, which older recorders show no boxes for), output 1 and on odd
    // channels output 2, the channel itself to record. Factory records: off,
    // sensitivity 3, no conditions.
    {567, kRecorders | kCameras, 0, 40, PerChannel,
     [](SeedRecord& r) {
         if (r.isBlock)
             return;
         const uint8_t i = uint8_t(r.index);
         r.u8(9, r.factory ? 3 : uint8_t(1 + i % 5));
         if (r.factory)
             return;
         r.u8(8, i % 2 ? 0 : 1);
         r.u8(10, uint8_t(i % 5));
         r.u8(11, uint8_t((i + 1) % 4));
         r.u32(12, (0x0Fu >> (i % 3)) | (i % 2 ? 0x50u : 0u));
         r.u8(16, 1);
         r.u8(17, uint8_t(i % 2));
         r.u32(20, 1u << (i % 32));
         r.u8(24, 1);
         r.u8(25, uint8_t(i % 4));
         r.u8(26, uint8_t(i % 2));
         r.u8(27, 1);
     }},
    // Analysis rules of stationary objects, 328 bytes per channel on the 704
    // x 576 grid: channel 1 has the analysis on, every channel a region in
    // slot 1 (moved along by its index) and odd channels a second one in
    // slot 2, the other slots empty (-1, on cameras 0); varied linkage and
    // rule bytes. Factory records hold no rules and the analysis off.
    // The object left and removed page reads the same record as eight rule
    // slots of four areas (u16 x1, y1, x2, y2 from 40, 0xFFFF none) with
    // their flags at 32: the stationary regions fill its slots 0 and 1 with
    // their flags off; rule 3 (slot 2) has two areas in use, rule 4 none.
    {568, kRecorders | kCameras, 0, 328, PerChannel,
     [](SeedRecord& r) {
         seedRegionRules(r, 40, 28);
         if (r.isBlock || r.factory)
             return;
         for (size_t at = 104; at < 296; ++at)
             r.u8(at, 0xFF);
         r.u8(34, 0x03);
         const uint16_t areas[8] = {80, 60, 300, 260, uint16_t(360 + 20 * (r.index % 4)), 300, 640, 540};
         for (size_t c = 0; c < 8; ++c)
             r.u16(104 + 2 * c, areas[c]);
     }},
    // The analysis schedule, 392 bytes per channel: tripwires (bit 0) on
    // working days in office hours, abnormal video (bit 1) every night,
    // object left (bit 2) at weekends on odd channels; bit 5 set in the
    // first cell of each day and the unshown eighth row marked, both the
    // device's. The factory records hold tripwires all week.
    {585, kRecorders | kCameras, 0, 392, PerChannel,
     [](SeedRecord& r) {
         if (r.isBlock)
             return;
         for (size_t day = 0; day < 7; ++day)
             for (size_t half = 0; half < 48; ++half) {
                 uint8_t cell = 0;
                 if (r.factory) {
                     cell = 1;
                 } else {
                     if (day >= 1 && day <= 5 && half >= 18 && half < 36)
                         cell |= 0x01;
                     if (half >= 44 || half < 12)
                         cell |= 0x02;
                     if (r.index % 2 == 1 && (day == 0 || day == 6))
                         cell |= 0x04;
                     if (half == 0)
                         cell |= 0x20;
                 }
                 r.u8(8 + day * 48 + half, cell);
             }
         if (!r.factory)
             r.u8(344, 0x07);
     }},
    // The live display of NVR-class devices and cameras: per channel the
    // name's and the clock's places on the 704 x 576 grid, a name, both
    // shown, date order and clock kind by channel, the text-1439 choice (2,
    // not offered, on channel 3), transparency 64 and 100, the text-2132
    // choice on odd channels. Factory: top-left places, "CHn", 24-hour
    // month-first clock.
    {573, kNvr | kHybrid | kCameras, 0, 200, PerChannel,
     [](SeedRecord& r) {
         if (r.isBlock)
             return;
         static const char* const names[] = {"Gate", "Lobby", "Yard", "Dock", "Hall", "Stair", "Lift", "Roof"};
         const bool f = r.factory;
         r.u16(8, f ? 0 : uint16_t(187 + 40 * (r.index % 4)));
         r.u16(10, f ? 0 : 96);
         r.u16(12, f ? 400 : 352);
         r.u16(14, f ? 16 : uint16_t(288 + 8 * (r.index % 3)));
         r.text(16, 40, f ? "CH" + std::to_string(r.index + 1) : std::string(names[r.index % 8]));
         r.u8(56, 1);
         r.u8(57, 1);
         r.u8(58, f ? 0 : uint8_t(((r.index % 3) << 4) | (r.index % 2)));
         r.u8(59, !f && r.index == 2 ? 2 : uint8_t(r.index % 2));
         r.u8(60, 64);
         r.u8(61, 1);
         r.u8(62, 100);
         r.u8(63, uint8_t(r.index % 2));
     }},
    // A recorder's IP channels, one 448-byte record per channel with its
    // word at 4 (a hybrid recorder's analog channels first, free): the
    // connected cameras in use at 127.0.0.n (the first at the demo camera's
    // port 6005), link state 2; the third IP channel in use but not
    // connected; the others free. Names (212), types (176), versions
    // (104), MAC addresses (248) and protocols vary; the factory records
    // are all free.
    {530, kNvr | kHybrid, 0, 448, PerChannel,
     [](SeedRecord& r) {
         r.u32(4, r.channelWord());
         const uint32_t analog = r.device.profile.analogChannels;
         if (r.factory || r.index < analog)
             return;
         const uint32_t ip = r.index - analog;
         const bool connected =
             r.index < r.device.ipChannels.size() ? r.device.ipChannels[r.index].state == 2 : ip < 2;
         if (!connected && ip != 2)
             return;
         r.u32(12, ip == 0 ? 6005 : 8000 + ip);
         r.text(16, 36, "admin");
         r.text(52, 36, "cam" + std::to_string(ip + 1) + "pass");
         static const uint8_t protocols[] = {0, 2, 4, 33};
         r.u8(89, protocols[ip % 4]);
         r.u8(90, 1);
         r.u8(92, connected ? 2 : 0);
         r.text(104, 36, "V2.4." + std::to_string(ip));
         r.text(176, 36, "IPC");
         r.text(212, 36, ip == 0 ? "Demo Camera" : "Camera " + std::to_string(ip + 1));
         r.text(248, 36, "02:00:00:00:10:0" + std::to_string(ip % 10));
         r.u32(284, 0x00FFFFFF); // 255.255.255.0
         r.text(288, 36, "Door " + std::to_string(ip + 1));
         r.text(328, 64, "127.0.0." + std::to_string(ip + 1));
     }},
    // IP filter: allow the listed addresses; three entries, the second
    // switched off (factory: off, no entries).
    {547, kCameras, 8, 16, [](const DeviceConfig&) { return 3u; },
     [](SeedRecord& r) {
         if (r.isBlock) {
             r.u8(4, r.factory ? 0 : 1);
             return;
         }
         if (r.factory)
             return;
         const uint8_t address[3][4] = {{192, 168, 1, 10}, {192, 168, 1, 20}, {10, 0, 0, 5}};
         r.u32(4, 1u << r.index);
         for (size_t i = 0; i < 4; ++i)
             r.u8(8 + i, address[r.index % 3][i]);
         r.u8(12, r.index == 1 ? 0 : 1);
     }},
    // RTSP: on at port 554 with authentication, user "viewer"; the check
    // flag set.
    {548, kEveryDevice, 84, 0, NoItems,
     [](SeedRecord& r) {
         r.u32(4, 554);
         r.u32(8, r.factory ? 0 : 1);
         r.u32(12, 1);
         r.text(16, 32, r.factory ? "admin" : "viewer");
         r.text(48, 32, r.factory ? "123456" : "view2024");
         r.u8(80, 1);
     }},
    // DDNS: on with provider 8 of the offered 4, 7, 8 and 18, host
    // "demo-dvr", no DDNS ID yet (factory: off, provider 4).
    {512, kEveryDevice, 176, 0, NoItems,
     [](SeedRecord& r) {
         r.u32(112, (1u << 4) | (1u << 7) | (1u << 8) | (1u << 18));
         r.u8(116, r.factory ? 4 : 8);
         r.u8(117, r.factory ? 0 : 1);
         if (r.factory)
             return;
         r.text(4, 36, "demo-dvr");
         r.text(40, 36, "ddns-user");
         r.text(76, 36, "ddns-pass");
     }},
    // E-mail: on, through smtp.example.net port 465 with encryption 1, from
    // "dvr@example.net" to two receivers, login "dvr-mailer", interval 2
    // (factory: off, port 25, nothing filled in).
    {514, kEveryDevice, 264, 0, NoItems,
     [](SeedRecord& r) {
         r.u32(220, r.factory ? 25 : 465);
         if (r.factory)
             return;
         r.text(4, 36, "smtp.example.net");
         r.text(40, 36, "dvr@example.net");
         r.text(76, 36, "mail-pass");
         r.text(112, 36, "ops@example.net");
         r.text(148, 36, "night@example.net");
         r.text(228, 36, "dvr-mailer");
         r.u8(224, 1);
         r.u8(225, 1);
         r.u8(226, 2);
     }},
    // The older e-mail schedule: motion mail (kind 0) in office hours of
    // working days, alarm mail (kind 1) all day at weekends on odd
    // channels, exception mail (kind 2) at night; devices of more than 16
    // channels keep their channels in the second areas. Factory: empty.
    {528, kEveryDevice, 3112, 0, NoItems,
     [](SeedRecord& r) {
         if (r.factory)
             return;
         const uint32_t channels = std::min<uint32_t>(r.device.profile.channels, 32);
         const size_t first = channels <= 16 ? 4 : 1064;
         const size_t second = channels <= 16 ? 516 : 2088;
         for (size_t day = 0; day < 7; ++day) {
             r.u32(1028 + 4 * day, 0x00C0007Fu);
             for (size_t c = 0; c < channels; ++c) {
                 if (day >= 1 && day <= 5)
                     r.u32(first + 32 * c + 4 * day, 0x0003FF00u);
                 if (c % 2 == 1 && (day == 0 || day == 6))
                     r.u32(second + 32 * c + 4 * day, 0x00FFFFFFu);
             }
         }
     }},
    // FTP upload: on, to 192.168.1.60 port 2121 as "uploader", number 3,
    // folder "snapshots" (factory: off, port 21).
    {549, kPlain | kRecorders, 352, 0, NoItems, [](SeedRecord& r) { ftpSeed(r); }},
    // IP cameras add one 12-byte item: the upload flag (bit 1) and a bit
    // of the device's own (bit 3).
    {549, kCameras, 352, 12, [](const DeviceConfig&) { return 1u; },
     [](SeedRecord& r) {
         if (r.isBlock)
             ftpSeed(r);
         else
             r.u8(9, r.factory ? 0 : 0x0A);
     }},
    // Cloud storage: on, channels 1 and 3, option 2, the second switch on,
    // folder "cloud-dvr", receiver "owner@example.net" (factory: off).
    {551, kRecorders, 140, 0, NoItems,
     [](SeedRecord& r) {
         if (r.factory)
             return;
         r.u32(4, 0x5);
         r.text(8, 16, "cloud-dvr");
         r.u8(24, 2);
         r.u8(25, 1);
         r.u8(26, 1);
         r.text(32, 36, "owner@example.net");
     }},
    // Cloud e-mail: on, encrypted, port 465 at smtp.example.net from
    // "dvr@example.net" (factory: off, port 25).
    {552, kRecorders, 228, 0, NoItems,
     [](SeedRecord& r) {
         r.u32(220, r.factory ? 25 : 465);
         if (r.factory)
             return;
         r.text(4, 36, "smtp.example.net");
         r.text(40, 36, "dvr@example.net");
         r.text(76, 36, "mail-pass");
         r.u8(224, 1);
         r.u8(225, 1);
     }},
    // The records of cloud kind 3 (capability bits 17-20): storage on with
    // sub-type 1, option 3, folder "cloud-ex", channels 1 and 2; e-mail as
    // above with the receiver "alerts@example.net".
    {563, kRecorders, 496, 0, NoItems,
     [](SeedRecord& r) {
         if (r.factory)
             return;
         r.u8(388, 1);
         r.u8(389, 1);
         r.u8(390, 3);
         r.text(392, 16, "cloud-ex");
         r.u32(424, 0x3);
     }},
    {564, kRecorders, 240, 0, NoItems,
     [](SeedRecord& r) {
         r.u32(220, r.factory ? 25 : 587);
         if (r.factory)
             return;
         r.text(4, 36, "smtp.example.net");
         r.text(40, 36, "dvr@example.net");
         r.text(76, 36, "mail-pass");
         r.text(112, 36, "alerts@example.net");
         r.u8(225, 1);
     }},
    // System ID 7.
    {558, kEveryDevice, 24, 0, NoItems, [](SeedRecord& r) { r.u32(4, r.factory ? 0 : 7); }},
    // The image controls: per channel on recorders with IP cameras, one
    // list item on the 0x54510406 camera, a block of the older type 583 on
    // other cameras. Varied modes by channel: 3D noise manual (level 90) on
    // channel 0, WDR on odd channels, manual white balance on channel 1,
    // rotation 3 (180 with the text-2157 box on the camera), shutter 1/60.
    // Factory: everything at entry 0, delay 1, levels 128.
    {587, kNvr | kHybrid, 0, 104, PerChannel, [](SeedRecord& r) { ImageControlSeed(r); }},
    {587, kIpc, 0, 104, [](const DeviceConfig&) { return 1u; }, [](SeedRecord& r) { ImageControlSeed(r); }},
    {583, kCamera, 104, 0, NoItems, [](SeedRecord& r) { ImageControlSeed(r); }},
    // Audio: on, levels 8 and 6, G.726 at 24k (on the 0406 family the
    // codec list's "G726 24k"); the factory record is off, G.711.
    {581, kCameras, 24, 0, NoItems,
     [](SeedRecord& r) {
         if (r.factory) {
             r.u8(5, 5);
             r.u8(6, 5);
             return;
         }
         const bool rateInCodec = r.device.preset == "ipc";
         r.u8(4, 1);
         r.u8(5, 6);
         r.u8(6, 8);
         r.u8(7, rateInCodec ? 4 : 2);
         r.u8(9, 1);
     }},
    // Alarm block: the first and third switches on, recording for 10
    // seconds (factory: all off).
    {582, kCameras, 60, 0, NoItems,
     [](SeedRecord& r) {
         if (r.factory)
             return;
         r.u8(9, 1);
         r.u8(10, 0);
         r.u8(16, 1);
         r.u8(17, 1);
         r.u8(18, 1);
     }},
    // Regions of interest of the 0x54510406 camera, one record per stream:
    // region 1 on, level 3, over the picture's lower right quarter; on the
    // main stream region 2 too, level 6, value 200, at the top left.
    // Factory: every region off and empty.
    {591, kIpc, 0, 208, [](const DeviceConfig&) { return 3u; },
     [](SeedRecord& r) {
         if (r.isBlock || r.factory)
             return;
         r.u8(8 + 1, 1);
         r.u8(8 + 3, 3);
         r.u8(8 + 4, uint8_t(40 + r.index));
         r.u32(8 + 8, 352);
         r.u32(8 + 12, 288);
         r.u32(8 + 16, 352);
         r.u32(8 + 20, 288);
         if (r.index != 0)
             return;
         r.u8(32 + 1, 1);
         r.u8(32 + 3, 6);
         r.u8(32 + 4, 200);
         r.u32(32 + 16, 176);
         r.u32(32 + 20, 144);
     }},
    // Custom camera protocols: sixteen slots, the first three named, with
    // an RTSP port and paths, the second one's sub stream off.
    {589, kRecorders, 0, 284, [](const DeviceConfig&) { return 16u; },
     [](SeedRecord& r) {
         if (r.isBlock || r.index >= 3 || r.factory)
             return;
         static const char* const names[] = {"Vendor A", "Vendor B", "Lab cam"};
         r.u8(8, r.index == 1 ? 0 : 1);
         r.text(12, 16, names[r.index]);
         r.u32(28, 554 + r.index);
         r.text(36, 120, "/stream" + std::to_string(r.index + 1) + "/main");
         r.u32(156, 554 + r.index);
         r.text(164, 120, "/stream" + std::to_string(r.index + 1) + "/sub");
     }},
    // Lens shading, one record: OD on, level 4 (stored 2), the option on.
    {592, kCameras, 0, 72, [](const DeviceConfig&) { return 1u; },
     [](SeedRecord& r) {
         r.u8(8, r.factory ? 0 : 1);
         r.u8(9, r.factory ? 0 : 2);
         r.u8(10, r.factory ? 0 : 1);
     }},
    // The wireless alarm kit: a door sensor setting off the siren, a PIR
    // sensor, a remote, a shock sensor, the siren (on weekday mornings) and
    // a sensor of a kind the client does not know.
    {595, kRecorders, 0, 424, [](const DeviceConfig&) { return 6u; },
     [](SeedRecord& r) {
         static const char* const names[] = {"Front door", "Hall PIR", "Key fob", "Window", "Siren", "Probe"};
         static const uint8_t kinds[] = {0, 1, 2, 3, 4, 7};
         const uint32_t i = r.index % 6;
         r.text(4, 24, names[i]);
         r.u8(28, 1);
         r.u8(29, uint8_t(i % 5));
         r.u8(31, i == 2 ? 0 : 1);
         r.u32(32, 101 + i);
         r.u8(36, kinds[i]);
         if (kinds[i] <= 2) {
             r.u16(40, uint16_t(1000 + i));
             r.u8(42, uint8_t(i % 4));
             r.u8(43, 1);
             r.u32(44, 0x3u << i);
             r.u8(48, 1);
             r.u8(50, 1);
             r.u32(52, 105); // the siren
         } else if (kinds[i] == 4 && !r.factory) {
             for (size_t day = 1; day <= 5; ++day)
                 for (size_t half = 12; half < 18; ++half)
                     r.u8(40 + 48 * (day - 1) + half, 1);
         }
     }},
    // Analog channels, named, all on but the third.
    {597, kHybrid, 0, 96, PerAnalogChannel,
     [](SeedRecord& r) {
         static const char* const names[] = {"Front door", "Car park", "Lobby", "Stairs"};
         r.text(8, 20, names[r.index % 4]);
         r.u8(28, r.index % 4 == 2 && !r.factory ? 0 : 1);
     }},
    // Snapshot settings per channel, each choice a valid entry, varied.
    {598, kHybrid, 0, 16, PerChannel,
     [](SeedRecord& r) {
         if (r.factory)
             return;
         r.u8(8, r.index % 2 == 0 ? 1 : 0);
         r.u8(9, r.index % 3 == 0 ? 1 : 0);
         r.u8(10, uint8_t(r.index % 2));
         r.u8(11, uint8_t(r.index % 7));
         r.u8(12, uint8_t((r.index + 3) % 7));
     }},
    // The snapshot plan of hybrid recorders: per channel a week of
    // half-hour cells, normal snapshots on working days' office hours,
    // motion snapshots at night on channel 2 and every other channel, an
    // alarm kind on Sundays, and an eighth row the device keeps to itself.
    {599, kHybrid, 0, 392, PerChannel,
     [](SeedRecord& r) {
         if (r.isBlock)
             return;
         r.u32(4, r.channelWord());
         if (r.factory)
             return;
         for (size_t day = 0; day < 7; ++day)
             for (size_t half = 0; half < 48; ++half) {
                 uint8_t cell = 0;
                 if (day < 5 && half >= 16 && half < 36)
                     cell |= 0x01;
                 if (r.index % 2 == 1 && (half < 12 || half >= 44))
                     cell |= 0x02;
                 if (day == 6 && half % 4 == 0)
                     cell |= 0x04;
                 r.u8(8 + day * 48 + half, cell);
             }
         for (size_t half = 0; half < 48; ++half)
             r.u8(344 + half, uint8_t(half));
     }},
    // The zero channel of recorders (96 bytes): on as the login reply says
    // (byte 247 bit 1), the configured layout and positions (0x20: none),
    // the second first choice, 4 fps at 512 Kbps, a 10 s interval. Factory:
    // off, 1 fps at 160 Kbps, "2*2" of the first four channels.
    {601, kRecorders, 96, 0, NoItems,
     [](SeedRecord& r) {
         const ZeroChannelConfig& z = r.device.zeroChannel;
         r.u8(40, r.factory ? 0 : 1);
         r.u8(41, r.factory ? 1 : 4);
         r.u8(43, !r.factory && (r.device.profile.byte247 & 0x02) ? 1 : 0);
         r.u8(44, r.factory ? 6 : 13);
         r.u8(45, r.factory ? 1 : uint8_t(ZeroChannel::layoutIndex(z.layout)));
         r.u8(46, r.factory ? 0 : 2);
         for (size_t i = 0; i < 32; ++i) {
             uint8_t channel = ZeroChannel::Empty;
             if (r.factory ? i < 4 : i < z.positions.size())
                 channel = r.factory ? uint8_t(i) : z.positions[i];
             r.u8(48 + i, channel);
         }
     }},
    // Channel status: every channel but the seventh has a row; the analog
    // channels and the first two IP channels are up and stream.
    {701, kHybrid, 0, 96, PerChannel,
     [](SeedRecord& r) {
         const bool analog = r.index < r.device.profile.analogChannels;
         const bool up = analog || r.index < uint32_t(r.device.profile.analogChannels) + 2;
         r.u32(4, r.index == 6 ? 0 : 1);
         r.u8(8, up ? 1 : 0);
         r.u8(9, uint8_t(r.index % 4));
         r.u8(10, up ? (analog ? 0x03 : 0x07) : 0);
         r.text(12, 36, (analog ? "CVBS " : "IPC ") + std::to_string(r.index + 1));
         const uint16_t widths[] = {analog ? uint16_t(960) : uint16_t(1920), 704, 352};
         const uint16_t heights[] = {analog ? uint16_t(576) : uint16_t(1080), 576, 288};
         const uint32_t rates[] = {analog ? 2048u : 4096u, 512, 256};
         for (size_t k = 0; k < 3; ++k) {
             r.u16(48 + 2 * k, widths[k]);
             r.u16(56 + 2 * k, heights[k]);
             r.u32(64 + 4 * k, rates[k]);
             r.u8(80 + k, uint8_t(k == 0 ? 25 : 15));
         }
     }},
    // Recording status: as the channel status, the seventh channel without
    // a row; the up channels record, every other one its sub stream too.
    {702, kHybrid, 0, 32, PerChannel,
     [](SeedRecord& r) {
         const bool analog = r.index < r.device.profile.analogChannels;
         const bool up = analog || r.index < uint32_t(r.device.profile.analogChannels) + 2;
         r.u32(4, r.index == 6 ? 0 : 1);
         r.u8(8, up ? 1 : 0);
         r.u8(9, uint8_t(r.index % 2));
         r.u8(10, up ? 25 : 0);
         r.u32(12, up ? (analog ? 2048 : 4096) : 0);
         r.u16(16, up ? (analog ? 960 : 1920) : 0);
         r.u16(18, up ? (analog ? 576 : 1080) : 0);
     }},
    // Perimeter intrusion rules (seedRegionRules).
    {703, kRecorders | kCameras, 0, 328, PerChannel,
     [](SeedRecord& r) { seedRegionRules(r, 32, 29); }},
    // SNMP: v2c on with its communities, traps to 192.168.1.50 with the
    // first option on.
    {1001, kCamera, 136, 0, NoItems,
     [](SeedRecord& r) {
         if (r.factory)
             return;
         r.u8(4, 0x02);
         r.text(5, 16, "public");
         r.text(21, 16, "private");
         r.u8(37, 1);
         r.text(38, 16, "traps");
         const uint8_t to[4] = {192, 168, 1, 50};
         for (size_t i = 0; i < 4; ++i)
             r.u8(54 + i, to[i]);
         r.u8(58, 1);
     }},
    // GB28181: on, the device's and alarm input's IDs, a SIP server at
    // 192.168.1.10:5060 with its password; a reserved byte the device uses.
    {1002, kCamera, 396, 0, NoItems,
     [](SeedRecord& r) {
         if (r.factory)
             return;
         r.u8(4, 1);
         r.text(5, 64, "34020000001320000001");
         r.text(69, 64, "34020000001340000001");
         r.text(133, 64, "34020000002000000001");
         r.text(197, 64, "192.168.1.10");
         r.u8(262, 3);
         r.u32(264, 5060);
         r.text(268, 128, "sip-12345");
     }},
    // IEEE 802.1X: on, version 2, a user; the CA certificate installed.
    {1003, kCamera, 19552, 0, NoItems,
     [](SeedRecord& r) {
         if (r.factory)
             return;
         r.text(4, 32, "camera01");
         r.text(36, 32, "eap-pass");
         r.u8(68, 1);
         r.u8(69, 1);
         r.u8(70, 1);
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
    if (row.count == PerChannel)
        s.maxItems = count;
    for (uint32_t i = 0; i < count; ++i) {
        s.items.push_back(Zeroed(row.itemSize));
        SeedRecord r{s.items.back(), false, i, factory, device, place};
        if (row.fill)
            row.fill(r);
    }
    return s;
}

} // namespace

void SeedRecord::note(size_t at, size_t width)
{
    if (fields && at + width <= bytes.size())
        fields->emplace_back(at, width);
}

void SeedRecord::u8(size_t at, uint8_t v)
{
    if (at < bytes.size())
        bytes[at] = v;
    note(at, 1);
}

void SeedRecord::u16(size_t at, uint16_t v)
{
    if (at + 2 <= bytes.size())
        PutU16(bytes.data() + at, v);
    note(at, 2);
}

void SeedRecord::u32(size_t at, uint32_t v)
{
    if (at + 4 <= bytes.size())
        PutU32(bytes.data() + at, v);
    note(at, 4);
}

void SeedRecord::text(size_t at, size_t field, const std::string& v)
{
    if (at + field <= bytes.size())
        PutText(bytes.data() + at, field, v);
    note(at, field);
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
    return UserList::count(d);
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
