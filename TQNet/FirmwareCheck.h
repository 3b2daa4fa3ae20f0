// The check a firmware file carries: a CRC-32 over the file's bytes in a
// fixed order, compared with the value stored in its header, and the layout
// facts the upgrade needs to send it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CTQFile;

namespace tqnet {

// CRC-32 of the IEEE 802.3 polynomial in its reflected table form, but
// started at 0 and never inverted, as the devices compute it: feeding
// "123456789" to a CRC of 0 gives 0x2DFD2D88. Pieces may be fed one after
// another.
uint32_t FirmwareCrc(uint32_t crc, const void* data, size_t len);

enum class FirmwareCheck { Valid, Invalid, Unreadable };

// Header bytes of the single-image kinds 0, 1 and 2; 0 for any other kind.
uint32_t FirmwareHeaderLength(uint32_t kind);

// Kinds 0-2: the file from its start must be longer than its header, and the
// CRC of every byte after the header followed by the covered header fields
// must equal the u64 at byte 8.
FirmwareCheck ValidateFile(CTQFile& file, uint32_t kind);

// The module table of an extended (kind 3) file.
struct FirmwareModules {
    static constexpr uint32_t kHeadAndBlock = 276; // 144-byte header, 132-byte block
    static constexpr uint32_t kEntrySize = 92;
    uint64_t fileSize = 0;
    uint32_t count = 0;
    std::vector<uint8_t> head;    // the 276 bytes of header and block
    std::vector<uint8_t> entries; // count entries of 92 bytes

    uint32_t Offset(uint32_t i) const;
    uint32_t Length(uint32_t i) const;
    uint32_t Number(uint32_t i) const;
};

// Kind 3: the file must hold its header, block and module entries, and the
// CRC of all its bytes but 4-7 must equal the u32 at byte 4. On Valid the
// table is filled in.
FirmwareCheck ValidateFileEx(CTQFile& file, FirmwareModules& out);

} // namespace tqnet
