/*
 * Converts between bytes and text, both as zero-padded fixed-width fields and as hex digits.
 */
#include "ByteOrder.h"

#include <cstring>

namespace devsim {

void PutText(uint8_t* p, size_t field, const std::string& text)
{
    if (field == 0)
        return;
    std::memset(p, 0, field);
    // The last byte stays zero, so longer text is cut: "abcdef" in a field of 4 is stored as "abc"
    // and a zero.
    std::memcpy(p, text.data(), std::min(text.size(), field - 1));
}

std::string GetText(const uint8_t* p, size_t field)
{
    size_t n = 0;
    // Text that fills the whole field has no zero to stop at.
    while (n < field && p[n] != 0)
        ++n;
    return std::string(reinterpret_cast<const char*>(p), n);
}

std::string ToHex(const uint8_t* p, size_t n)
{
    static const char digits[] = "0123456789abcdef";
    std::string s;
    s.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

bool FromHex(const std::string& text, Bytes& out)
{
    out.clear();
    int pending = -1;
    for (char c : text) {
        int v;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            v = c - 'A' + 10;
        else if (c == ' ' || c == ':' || c == '\n' || c == '\t')
            continue;
        else
            return false;
        if (pending < 0) {
            pending = v;
        } else {
            // The first digit is the high half: "4f" gives 4 << 4 | 15 = 79.
            out.push_back(uint8_t(pending << 4 | v));
            pending = -1;
        }
    }
    // A digit left without a partner fails the call, but out keeps the earlier pairs.
    return pending < 0;
}

} // namespace devsim
