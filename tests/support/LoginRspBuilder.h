// Builds a device's 1232-byte login reply byte by byte, at the offsets the
// application reads, independent of any SDK struct.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tqtest {

class LoginRspBuilder {
public:
    static constexpr size_t kSize = 1232;
    enum Right { Live = 0, Playback = 1, Fourth = 2, Ptz = 3 };

    LoginRspBuilder();

    LoginRspBuilder& deviceKind(uint8_t kind);           // bits 40-43 of the u64 at 0
    LoginRspBuilder& name(const std::string& text);      // NUL-terminated at 80
    // Channel mask of one right: word 0 (channels 0-31) at 124 + 4r and in
    // the extended masks; words 1.. only in the extended masks.
    LoginRspBuilder& rightMask(Right r, const std::vector<uint32_t>& words);
    LoginRspBuilder& rightFlag(Right r, uint8_t flag);   // 140 + r
    LoginRspBuilder& channels(uint8_t n);                // 166
    LoginRspBuilder& administrator(uint8_t v);           // 173
    LoginRspBuilder& capabilityBit(int bit);             // u32 at 228
    LoginRspBuilder& byteAt(size_t offset, uint8_t v);   // 240, 244, 245, 247, 417, 418, ...
    LoginRspBuilder& zeroChannel();                      // 247 bit 1
    LoginRspBuilder& maskReports();                      // 247 bit 2

    const std::vector<uint8_t>& bytes() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

} // namespace tqtest
