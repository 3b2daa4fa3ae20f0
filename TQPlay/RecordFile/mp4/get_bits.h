// Bit reader over a parameter set's RBSP. Every read is bounded: reading past
// the end yields zeros and sets the overrun flag, which the parsers check.
#pragma once

#include <cstddef>
#include <cstdint>

class GetBitContext {
public:
    GetBitContext(const uint8_t* buffer, size_t bytes)
        : m_buffer(buffer), m_sizeInBits(bytes * 8)
    {
    }

    uint32_t get_bits(int n) // n <= 32
    {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i)
            v = (v << 1) | get_bit();
        return v;
    }
    uint64_t get_bits64(int n) // n <= 64
    {
        uint64_t v = 0;
        for (int i = 0; i < n; ++i)
            v = (v << 1) | get_bit();
        return v;
    }
    uint32_t get_bit()
    {
        if (m_index >= m_sizeInBits) {
            m_overrun = true;
            return 0;
        }
        const uint32_t bit = (m_buffer[m_index >> 3] >> (7 - (m_index & 7))) & 1;
        ++m_index;
        return bit;
    }
    void skip_bits(size_t n)
    {
        if (n > m_sizeInBits - m_index) {
            m_index = m_sizeInBits;
            m_overrun = true;
            return;
        }
        m_index += n;
    }
    // Exp-Golomb code, unsigned; signed elements are read past with it too.
    // Codes longer than 32 bits are malformed and end the parse.
    uint32_t get_ue_golomb_long()
    {
        int zeros = 0;
        while (get_bit() == 0) {
            if (m_overrun || ++zeros > 31) {
                m_overrun = true;
                return 0;
            }
        }
        return uint32_t((uint64_t(1) << zeros) - 1 + get_bits(zeros));
    }
    bool overrun() const { return m_overrun; }
    size_t bits_left() const { return m_sizeInBits - m_index; }

private:
    const uint8_t* m_buffer;
    size_t m_sizeInBits;
    size_t m_index = 0;
    bool m_overrun = false;
};
