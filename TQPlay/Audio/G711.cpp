/*
 * Converts between 16-bit PCM and the A-law and mu-law codes of G.711 by table lookup. Four
 * constexpr functions work out single codes and values, and Tables runs them at compile time to
 * fill its arrays. The public functions only index that one constant, so they need no set-up call
 * and share no changing state.
 */
#include "G711.h"

namespace {

// The recommendation's coding of a non-negative sample, from which the
// tables are built once at compile time.
constexpr uint8_t AlawOfMagnitude(int m)
{
    // Sample 1000 gives v = 125, segment 2 and step 15, so 0x2F, and 0xFA after the XOR; AlawValue
    // turns that back into 1008.
    int v = m >> 3; // 13-bit scale
    int seg = 0;
    while (seg < 8 && v > (0x20 << seg) - 1)
        ++seg;
    if (seg >= 8)
        return uint8_t(0x7F ^ 0xD5);
    const int a = (seg << 4) | ((seg < 2 ? v >> 1 : v >> seg) & 0x0F);
    return uint8_t(a ^ 0xD5);
}

constexpr uint8_t UlawOfMagnitude(int m)
{
    int v = m >> 2; // 14-bit scale
    if (v > 8159)
        v = 8159;
    // Sample magnitude 996 gives 249 + 33 = 282, segment 3 and step 1, so 0x31 and code 0xCE,
    // which decodes to 988. A clipped 8159 becomes 8192, passes the last segment and gets 0x80.
    v += 0x21; // bias
    int seg = 0;
    while (seg < 8 && v > (0x40 << seg) - 1)
        ++seg;
    if (seg >= 8)
        return uint8_t(0x7F ^ 0xFF);
    const int u = (seg << 4) | ((v >> (seg + 1)) & 0x0F);
    return uint8_t(u ^ 0xFF);
}

constexpr int16_t AlawValue(int code)
{
    const int a = code ^ 0x55;
    int t = (a & 0x0F) << 4;
    const int seg = (a & 0x70) >> 4;
    if (seg == 0)
        t += 8;
    else
        t = (t + 0x108) << (seg - 1);
    return int16_t((a & 0x80) ? t : -t);
}

constexpr int16_t UlawValue(int code)
{
    // The two codes of zero keep their sign as a value of 2: a decoded
    // stream of silence is not a run of exact zeros.
    if (code == 0xFF)
        return 2;
    if (code == 0x7F)
        return -2;
    const int u = ~code & 0xFF;
    int t = ((u & 0x0F) << 3) + 0x84;
    t <<= (u & 0x70) >> 4;
    return int16_t((u & 0x80) ? 0x84 - t : t - 0x84);
}

struct Tables {
    uint8_t l2A[2048] = {};  // by magnitude / 16
    // The offset of 4 lines the entries up with the mu-law steps, which begin at 4, 12, 20.
    uint8_t l2u[4096] = {};  // by (magnitude - 4) / 8
    int16_t A2l[256] = {};
    int16_t u2l[256] = {};
    uint8_t A2u[256] = {};
    uint8_t u2A[256] = {};

    constexpr Tables()
    {
        for (int i = 0; i < 2048; ++i)
            l2A[i] = AlawOfMagnitude(i * 16);
        for (int i = 0; i < 4096; ++i)
            l2u[i] = UlawOfMagnitude(4 + i * 8);
        for (int i = 0; i < 256; ++i) {
            A2l[i] = AlawValue(i);
            u2l[i] = UlawValue(i);
        }
        // Needs the four tables above complete: each code is decoded, then encoded in the other
        // law.
        for (int i = 0; i < 256; ++i) {
            A2u[i] = Ulaw(A2l[i]);
            u2A[i] = Alaw(u2l[i]);
        }
    }

    // A negative sample takes the code of its magnitude with the sign bit
    // cleared.
    constexpr uint8_t Alaw(int16_t s) const
    {
        const int mask = s < 0 ? 0x7F : 0xFF;
        // -32768 is clamped because 32768 >> 4 is 2048, one past the end of l2A.
        const int m = s < 0 ? (s == -32768 ? 32767 : -s) : s;
        return uint8_t(mask & l2A[m >> 4]);
    }
    constexpr uint8_t Ulaw(int16_t s) const
    {
        const int mask = s < 0 ? 0x7F : 0xFF;
        const int m = s < 0 ? (s == -32768 ? 32767 : -s) : s;
        // Magnitudes below 4 would give a negative index; they take the code of zero, 0xFF or 0x7F
        // by sign.
        return m < 4 ? uint8_t(mask) : uint8_t(mask & l2u[(m - 4) >> 3]);
    }
};

constexpr Tables kTables;

} // namespace

uint8_t linear2alaw(int16_t sample)
{
    return kTables.Alaw(sample);
}

uint8_t linear2ulaw(int16_t sample)
{
    return kTables.Ulaw(sample);
}

int16_t alaw2linear(uint8_t code)
{
    return kTables.A2l[code];
}

int16_t ulaw2linear(uint8_t code)
{
    return kTables.u2l[code];
}

uint8_t alaw2ulaw(uint8_t code)
{
    return kTables.A2u[code];
}

uint8_t ulaw2alaw(uint8_t code)
{
    return kTables.u2A[code];
}

int g711a_Encode(const int16_t* pcm, uint8_t* codes, int pcmBytes, int* count)
{
    if (!pcm || !codes || !count)
        return -1;
    // The input size is in bytes: 5 bytes make 2 samples and a negative size none. The return
    // value only reports success; the number of codes goes to count.
    const int n = pcmBytes > 0 ? pcmBytes / 2 : 0;
    for (int i = 0; i < n; ++i)
        codes[i] = kTables.Alaw(pcm[i]);
    *count = n;
    return 1;
}

int g711u_Encode(const int16_t* pcm, uint8_t* codes, int pcmBytes, int* count)
{
    if (!pcm || !codes || !count)
        return -1;
    const int n = pcmBytes > 0 ? pcmBytes / 2 : 0;
    for (int i = 0; i < n; ++i)
        codes[i] = kTables.Ulaw(pcm[i]);
    *count = n;
    return 1;
}

int g711a_Decode(const uint8_t* codes, int16_t* pcm, int count, int* pcmBytes)
{
    if (!codes || !pcm || !pcmBytes)
        return -1;
    // The pcm buffer needs room for 2 bytes per code.
    const int n = count > 0 ? count : 0;
    for (int i = 0; i < n; ++i)
        pcm[i] = kTables.A2l[codes[i]];
    *pcmBytes = 2 * n;
    return 1;
}

int g711u_Decode(const uint8_t* codes, int16_t* pcm, int count, int* pcmBytes)
{
    if (!codes || !pcm || !pcmBytes)
        return -1;
    const int n = count > 0 ? count : 0;
    for (int i = 0; i < n; ++i)
        pcm[i] = kTables.u2l[codes[i]];
    *pcmBytes = 2 * n;
    return 1;
}
