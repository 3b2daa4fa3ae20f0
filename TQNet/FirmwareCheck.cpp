/*
 * Checks firmware files by running a table-driven CRC over them and comparing it with the value in
 * the header. Both validators rewind the file, test its size, read the header and stream the rest
 * through one small buffer, so the image is never held whole in memory. The feeding order matters:
 * single-image files go body first and header fields after, extended files front to back. The
 * extended check also leaves the raw module table in FirmwareModules, whose accessors read their
 * numbers out of it on demand.
 */
#include "FirmwareCheck.h"

#include "TQFile.h"

#include <cstring>
#include <memory>

namespace tqnet {

namespace {

constexpr size_t kPiece = 4096;

struct CrcTable {
    uint32_t entry[256];
    CrcTable()
    {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            // Eight shift steps per index: 128 shifts down to 1 in seven of them, and the eighth
            // gives 0xEDB88320.
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entry[n] = c;
        }
    }
};

const CrcTable& Table()
{
    static const CrcTable table;
    return table;
}

uint32_t U32(const uint8_t* p)
{
    uint32_t v;
    // Copied because p may be unaligned.
    memcpy(&v, p, sizeof v);
    return v;
}

// Feeds the file from its current position to the end into crc; false when
// a read falls short of the size told.
bool CrcToEnd(CTQFile& file, uint64_t left, uint32_t& crc)
{
    std::unique_ptr<uint8_t[]> piece(new uint8_t[kPiece]);
    while (left > 0) {
        const size_t n = left < kPiece ? size_t(left) : kPiece;
        if (file.Read(piece.get(), n) != n)
            return false;
        crc = FirmwareCrc(crc, piece.get(), n);
        left -= n;
    }
    return true;
}

} // namespace

uint32_t FirmwareCrc(uint32_t crc, const void* data, size_t len)
{
    const uint32_t* t = Table().entry;
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < len; ++i)
        crc = t[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

uint32_t FirmwareHeaderLength(uint32_t kind)
{
    switch (kind) {
    case 0: return 216;
    case 1: return 240;
    case 2: return 264;
    default: return 0;
    }
}

FirmwareCheck ValidateFile(CTQFile& file, uint32_t kind)
{
    const uint32_t headerLength = FirmwareHeaderLength(kind);
    uint64_t size = 0;
    if (headerLength == 0 || file.Seek(0, SEEK_SET) != 0 || file.GetSize(size) != 0)
        return FirmwareCheck::Unreadable;
    if (size <= headerLength)
        return FirmwareCheck::Invalid;
    // Sized for the longest header FirmwareHeaderLength returns; a longer kind must enlarge it
    // too.
    uint8_t head[264];
    if (file.Read(head, headerLength) != headerLength)
        return FirmwareCheck::Unreadable;
    uint32_t crc = 0;
    if (!CrcToEnd(file, size - headerLength, crc))
        return FirmwareCheck::Unreadable;
    // Bytes 0-7 and 20-23 are left out; the fields past byte 215 belong to
    // the longer headers only, and 120-191 count in the shortest one alone.
    crc = FirmwareCrc(crc, head + 16, 4);
    crc = FirmwareCrc(crc, head + 24, 96);
    crc = FirmwareCrc(crc, head + 192, 24);
    // Kind 1 adds 240 - 216 = 24 bytes here, kind 2 adds 48.
    if (kind == 0)
        crc = FirmwareCrc(crc, head + 120, 72);
    else
        crc = FirmwareCrc(crc, head + 216, headerLength - 216);
    uint64_t stored;
    memcpy(&stored, head + 8, sizeof stored);
    // The CRC is widened to 64 bits, so a match needs the upper half of stored to be zero.
    return stored == crc ? FirmwareCheck::Valid : FirmwareCheck::Invalid;
}

uint32_t FirmwareModules::Offset(uint32_t i) const
{
    // The caller keeps i below count; entry 2 has its offset at byte 2 * 92 + 8 = 192.
    return U32(entries.data() + size_t(i) * kEntrySize + 8);
}

uint32_t FirmwareModules::Length(uint32_t i) const
{
    return U32(entries.data() + size_t(i) * kEntrySize + 12);
}

uint32_t FirmwareModules::Number(uint32_t i) const
{
    return U32(entries.data() + size_t(i) * kEntrySize + 16);
}

FirmwareCheck ValidateFileEx(CTQFile& file, FirmwareModules& out)
{
    uint64_t size = 0;
    if (file.Seek(0, SEEK_SET) != 0 || file.GetSize(size) != 0)
        return FirmwareCheck::Unreadable;
    if (size < FirmwareModules::kHeadAndBlock)
        return FirmwareCheck::Invalid;
    out.head.resize(FirmwareModules::kHeadAndBlock);
    if (file.Read(out.head.data(), out.head.size()) != out.head.size())
        return FirmwareCheck::Unreadable;
    const uint32_t count = U32(out.head.data() + 12);
    // In 64 bits: a count near 2^32 must not wrap the table's end below the
    // file size.
    const uint64_t tableEnd = FirmwareModules::kHeadAndBlock + uint64_t(count) * FirmwareModules::kEntrySize;
    // Tested before the resize, so the count cannot ask for more memory than the file has bytes: 2
    // entries need 276 + 184 = 460.
    if (size < tableEnd)
        return FirmwareCheck::Invalid;
    out.entries.resize(size_t(count) * FirmwareModules::kEntrySize);
    if (file.Read(out.entries.data(), out.entries.size()) != out.entries.size())
        return FirmwareCheck::Unreadable;
    uint32_t crc = FirmwareCrc(0, out.head.data(), 4);
    crc = FirmwareCrc(crc, out.head.data() + 8, out.head.size() - 8);
    crc = FirmwareCrc(crc, out.entries.data(), out.entries.size());
    if (!CrcToEnd(file, size - tableEnd, crc))
        return FirmwareCheck::Unreadable;
    // Set once all reads have succeeded but before the comparison, so out counts only when the
    // result is Valid.
    out.fileSize = size;
    out.count = count;
    return crc == U32(out.head.data() + 4) ? FirmwareCheck::Valid : FirmwareCheck::Invalid;
}

} // namespace tqnet
