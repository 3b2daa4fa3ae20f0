/*
 * Builds firmware files out of reproducible noise, writes the fields that matter over it, and
 * seals them with a CRC. SealedImage and SealedTable go the same way: make the file, gather the
 * bytes its check covers, compute the CRC over those, and store it with Seal. The covered bytes
 * leave out the places Seal writes, so storing the CRC does not change what it was computed from.
 */
#include "FirmwareImages.h"

#include "FirmwareCheck.h"

#include <cstring>
#include <random>

namespace firmwareimage {

// Writes v in the machine's own byte order; b must already hold at + 4 bytes.
void Put32(Bytes& b, size_t at, uint32_t v)
{
    memcpy(b.data() + at, &v, 4);
}

Bytes Noise(size_t n, uint32_t seed)
{
    std::mt19937 gen(seed);
    Bytes b(n);
    for (uint8_t& x : b)
        x = uint8_t(gen());
    return b;
}

Bytes CoveredImageBytes(const Bytes& file, uint32_t kind)
{
    // 216 bytes for kind 0, 240 for kind 1, 264 for kind 2. The file must be at least this long.
    const uint32_t header = 216 + 24 * kind;
    Bytes c(file.begin() + header, file.end());
    auto add = [&](size_t from, size_t to) { c.insert(c.end(), file.begin() + long(from), file.begin() + long(to)); };
    add(16, 20);
    add(24, 120);
    add(192, 216);
    if (kind == 0)
        add(120, 192);
    else
        add(216, header);
    return c;
}

Bytes TableFile(const std::vector<uint32_t>& lengths, const std::vector<uint32_t>& numbers, uint32_t seed)
{
    // With lengths 10 and 20 the data starts at 276 + 184 = 460, the entries get offsets 460 and
    // 470, and the file has 490 bytes. numbers needs an entry for each length.
    const size_t tableEnd = 276 + 92 * lengths.size();
    size_t size = tableEnd;
    for (uint32_t l : lengths)
        size += l;
    Bytes f = Noise(size, seed);
    Put32(f, 12, uint32_t(lengths.size()));
    size_t at = tableEnd;
    for (size_t i = 0; i < lengths.size(); ++i) {
        Put32(f, 276 + 92 * i + 8, uint32_t(at));
        Put32(f, 276 + 92 * i + 12, lengths[i]);
        Put32(f, 276 + 92 * i + 16, numbers[i]);
        at += lengths[i];
    }
    return f;
}

Bytes CoveredTableBytes(const Bytes& file)
{
    // Leaves out bytes 4 to 7, where Seal puts the CRC of a table file.
    Bytes c(file.begin(), file.begin() + 4);
    c.insert(c.end(), file.begin() + 8, file.end());
    return c;
}

void Seal(Bytes& file, uint32_t kind, uint32_t crc)
{
    // A table file keeps its CRC at 4, an image at 8 with a zero word after it.
    if (kind == 3) {
        Put32(file, 4, crc);
    } else {
        Put32(file, 8, crc);
        Put32(file, 12, 0);
    }
}

Bytes SealedImage(uint32_t kind, size_t dataBytes, uint32_t seed)
{
    Bytes f = Noise(216 + 24 * kind + dataBytes, seed);
    const Bytes c = CoveredImageBytes(f, kind);
    Seal(f, kind, tqnet::FirmwareCrc(0, c.data(), c.size()));
    return f;
}

Bytes SealedTable(const std::vector<uint32_t>& lengths, const std::vector<uint32_t>& numbers, uint32_t seed)
{
    Bytes f = TableFile(lengths, numbers, seed);
    const Bytes c = CoveredTableBytes(f);
    Seal(f, 3, tqnet::FirmwareCrc(0, c.data(), c.size()));
    return f;
}

} // namespace firmwareimage
