// Byte buffer in which an atom builds its big-endian bytes.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

// Collects an atom's bytes in big-endian order, with free functions to read such values back.
// Writes append at the end, the wider integers being built from w8, so the order of calls is the
// layout. A size not known at the start can go in as a placeholder and be overwritten by patch32
// once the content is complete.
class fixbuffer {
public:
    explicit fixbuffer(size_t reserve = 0) { m_data.reserve(reserve); }

    void set_dynamic(size_t size)
    {
        // Reserves room and leaves size() as it is.
        if (m_data.capacity() < size)
            m_data.reserve(size);
    }
    void clear() { m_data.clear(); }
    size_t size() const { return m_data.size(); }
    const uint8_t* data() const { return m_data.data(); }
    uint8_t* data() { return m_data.data(); }

    void w8(uint32_t v) { m_data.push_back(uint8_t(v)); }
    void wb16(uint32_t v)
    {
        w8(v >> 8);
        w8(v);
    }
    void wb24(uint32_t v)
    {
        // Excess high bits fall away in w8: 0x012345 goes out as 01 23 45.
        w8(v >> 16);
        wb16(v);
    }
    void wb32(uint32_t v)
    {
        wb16(v >> 16);
        wb16(v);
    }
    void avio_wb64(uint64_t v)
    {
        wb32(uint32_t(v >> 32));
        wb32(uint32_t(v));
    }
    void wtag(const char* tag) { m_data.insert(m_data.end(), tag, tag + 4); }
    void wzero(size_t n) { m_data.insert(m_data.end(), n, 0); }
    void wbytes(const uint8_t* p, size_t n) { m_data.insert(m_data.end(), p, p + n); }
    // The 36-byte transformation matrix; a, b, c, d, tx, ty as 16.16 values.
    void write_matrix(int a, int b, int c, int d, int tx, int ty)
    {
        // The arguments are whole numbers: 1 becomes 0x00010000. The last value is 2.30 fixed
        // point, where 1.0 is 0x40000000.
        wb32(uint32_t(a) << 16);
        wb32(uint32_t(b) << 16);
        wb32(0);
        wb32(uint32_t(c) << 16);
        wb32(uint32_t(d) << 16);
        wb32(0);
        wb32(uint32_t(tx) << 16);
        wb32(uint32_t(ty) << 16);
        wb32(1u << 30);
    }
    void patch32(size_t at, uint32_t v)
    {
        // The four bytes must exist already; nothing is appended.
        m_data[at] = uint8_t(v >> 24);
        m_data[at + 1] = uint8_t(v >> 16);
        m_data[at + 2] = uint8_t(v >> 8);
        m_data[at + 3] = uint8_t(v);
    }

private:
    std::vector<uint8_t> m_data;
};

inline uint32_t avio_rb32(const uint8_t* p)
{
    // Widening first keeps a top byte of 0x80 or more out of the sign bit of int.
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

inline uint64_t avio_rb64(const uint8_t* p)
{
    return uint64_t(avio_rb32(p)) << 32 | avio_rb32(p + 4);
}

inline uint16_t avio_rb16(const uint8_t* p)
{
    return uint16_t(p[0] << 8 | p[1]);
}
