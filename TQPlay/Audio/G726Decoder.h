// G.726 ADPCM decoder (16, 24, 32 and 40 kbit/s) to 16-bit linear PCM.
// Devices send G.726 audio that an MP4 audio track cannot carry, so the MP4
// writer turns it into PCM with this decoder. There is no encoder.
#pragma once

#include <cstdint>

// Bits still waiting between two calls: a 3- or 5-bit code word may straddle
// the end of one frame and the start of the next.
struct bitstream_state_s {
    uint32_t bitstream = 0;
    int residue = 0;
};

enum {
    G726_ENCODING_LINEAR = 0, // 16-bit signed samples
};

enum {
    G726_PACKING_NONE = 0,  // one code word per byte
    G726_PACKING_LEFT = 1,  // code words from the most significant end
    G726_PACKING_RIGHT = 2, // code words from the least significant end
};

struct g726_state_s;
typedef int16_t (*g726_decoder_func_t)(g726_state_s* s, uint8_t code);

struct g726_state_s {
    int rate = 0;    // bit/s
    int bits_per_sample = 0;
    int ext_coding = G726_ENCODING_LINEAR;
    int packing = G726_PACKING_RIGHT;

    // Adaptation state, names as in the recommendation.
    int32_t yl = 0;  // locked (slow) quantiser scale factor
    int16_t yu = 0;  // unlocked (fast) quantiser scale factor
    int16_t dms = 0; // short-term mean of F(I)
    int16_t dml = 0; // long-term mean of F(I)
    int16_t ap = 0;  // speed control
    int16_t a[2] = {};
    int16_t b[6] = {};
    int16_t pk[2] = {};
    int16_t dq[6] = {}; // quantised differences, 4-bit exponent + 6-bit mantissa
    int16_t sr[2] = {}; // reconstructed signal, same format
    int td = 0;         // tone detected

    // Variants of two adaptation details, set by g726_init to the
    // recommendation's: the zero-coefficient leak (2^-9 at 40 kbit/s, else
    // 2^-8) and the scale-factor mix, which the recommendation rounds after
    // dropping the slow factor's six fraction bits. Some decoders keep those
    // bits and leak 2^-8 at every rate; tests set these to compare with them.
    int b_leak_shift = 8;
    bool mix_keeps_fraction = false;

    bitstream_state_s bs;
    g726_decoder_func_t dec = nullptr;
};

// Resets (allocating when s is null) a decoder for 16000, 24000, 32000 or
// 40000 bit/s; null for any other rate or when allocation fails.
g726_state_s* g726_init(g726_state_s* s, int bit_rate, int ext_coding, int packing);

// Decodes the code words in len bytes of data into out; the number of
// samples. out needs room for 2 * (len * 8 / bits_per_sample) + 2 bytes.
int g726_decode(g726_state_s* s, int16_t out[], const uint8_t data[], int len);

void g726_release(g726_state_s* s);

bitstream_state_s* bitstream_init(bitstream_state_s* s);
