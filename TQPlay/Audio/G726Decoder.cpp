/*
 * Turns G.726 code words into 16-bit samples one at a time, with all adaptation kept in a
 * g726_state_s. g726_init stores the decoder for the bit rate in the state; g726_decode cuts code
 * words out of the bytes and passes them to it. There decode_word predicts the signal from past
 * values, adds the dequantised difference and lets update adapt the state for the next word. Each
 * word depends on those before it, so a stream needs its own state and its data in order.
 */
#include "G726Decoder.h"

#include <cstdlib>
#include <new>

namespace {

// Per-rate tables of the recommendation, indexed by the whole code word
// (sign bit included): log of the reconstructed magnitude, log of the scale
// factor multiplier, and the speed-control input F(I).
const int g726_16_dqlntab[4] = {116, 365, 365, 116};
const int g726_16_witab[4] = {-704, 14048, 14048, -704};
const int g726_16_fitab[4] = {0x000, 0xE00, 0xE00, 0x000};

// -2048 stands for a zero difference: y >> 2 is at most 1280, so the sum in reconstruct stays
// negative and the magnitude becomes 0.
const int g726_24_dqlntab[8] = {-2048, 135, 273, 373, 373, 273, 135, -2048};
const int g726_24_witab[8] = {-128, 960, 4384, 18624, 18624, 4384, 960, -128};
const int g726_24_fitab[8] = {0x000, 0x200, 0x400, 0xE00, 0xE00, 0x400, 0x200, 0x000};

const int g726_32_dqlntab[16] = {-2048, 4,   135, 213, 273, 323, 373, 425,
                                 425,   373, 323, 273, 213, 135, 4,   -2048};
const int g726_32_witab[16] = {-384,  576,   1312,  2048,  3584,  6336,  11360, 35904,
                               35904, 11360, 6336,  3584,  2048,  1312,  576,   -384};
const int g726_32_fitab[16] = {0x000, 0x000, 0x000, 0x200, 0x200, 0x200, 0x600, 0xE00,
                               0xE00, 0x600, 0x200, 0x200, 0x200, 0x000, 0x000, 0x000};

const int g726_40_dqlntab[32] = {-2048, -66, 28,  104, 169, 224, 274, 318, 358, 395, 429,
                                 459,   488, 514, 539, 566, 566, 539, 514, 488, 459, 429,
                                 395,   358, 318, 274, 224, 169, 104, 28,  -66, -2048};
const int g726_40_witab[32] = {448,   448,   768,   1248,  1280,  1312,  1856,  3200,
                               4512,  5728,  7008,  8960,  11456, 14080, 16928, 22272,
                               22272, 16928, 14080, 11456, 8960,  7008,  5728,  4512,
                               3200,  1856,  1312,  1280,  1248,  768,   448,   448};
const int g726_40_fitab[32] = {0x000, 0x000, 0x000, 0x000, 0x000, 0x200, 0x200, 0x200,
                               0x200, 0x200, 0x400, 0x600, 0x800, 0xA00, 0xC00, 0xC00,
                               0xC00, 0xC00, 0xA00, 0x800, 0x600, 0x400, 0x200, 0x200,
                               0x200, 0x200, 0x200, 0x000, 0x000, 0x000, 0x000, 0x000};

// Index of the highest set bit; -1 for 0.
inline int top_bit(unsigned v)
{
    // __builtin_clz is undefined for 0, hence the separate case.
    return v == 0 ? -1 : 31 - __builtin_clz(v);
}

// Multiplies a predictor coefficient by a value in the 4-bit exponent,
// 6-bit mantissa format, the way the recommendation's FMULT block does.
int fmult(int an, int srn)
{
    const int anmag = an > 0 ? an : ((-an) & 0x1FFF);
    // The result has twice the signal's scale. For an = 4096 (coefficient 1.0) and srn = 702 (the
    // value 1000): anexp 7, anmant 32, wanexp 7 + 10 - 13 = 4, wanmant 127, result 127 << 4 =
    // 2032, which decode_word halves to 1016.
    const int anexp = top_bit(unsigned(anmag)) - 5;
    const int anmant = anmag == 0 ? 32 : (anexp >= 0 ? anmag >> anexp : anmag << -anexp);
    const int wanexp = anexp + ((srn >> 6) & 0xF) - 13;
    const int wanmant = (anmant * (srn & 0x3F) + 0x30) >> 4;
    const int retval = wanexp >= 0 ? ((wanmant << wanexp) & 0x7FFF) : (wanmant >> -wanexp);
    return (an ^ srn) < 0 ? -retval : retval;
}

// Sums over the last six differences; decode_word needs this part alone as well as in the full
// estimate.
int predictor_zero(const g726_state_s* s)
{
    int sezi = fmult(s->b[0] >> 2, s->dq[0]);
    for (int i = 1; i < 6; ++i)
        sezi += fmult(s->b[i] >> 2, s->dq[i]);
    return sezi;
}

int predictor_pole(const g726_state_s* s)
{
    return fmult(s->a[1] >> 2, s->sr[1]) + fmult(s->a[0] >> 2, s->sr[0]);
}

// Quantiser scale factor: a mix of the fast and the slow factor by the speed
// control.
int step_size(const g726_state_s* s)
{
    if (s->ap >= 256)
        return s->yu;
    if (s->mix_keeps_fraction)
        return (s->yl + (s->yu - (s->yl >> 6)) * (s->ap >> 2)) >> 6;
    // yl has six more fraction bits than yu. With yl >> 6 = 544, yu = 1000 and ap = 128, al is 32
    // and y = 544 + (456 * 32 >> 6) = 772.
    int y = s->yl >> 6;
    const int dif = s->yu - y;
    const int al = s->ap >> 2;
    // Both branches round towards zero. A right shift rounds a negative product down, so 0x3F is
    // added first: dif = -1 with al = 32 gives 0, not -1.
    if (dif > 0)
        y += (dif * al) >> 6;
    else if (dif < 0)
        y += (dif * al + 0x3F) >> 6;
    return y;
}

// Inverse quantisation: the difference signal from its log magnitude.
int reconstruct(int sign, int dqln, int y)
{
    // Adding logs multiplies by the scale factor. With dqln = 425 and y = 544, dql = 561 splits
    // into exponent 4 and fraction 49, so dq = (177 << 7) >> 10 = 22.
    const int dql = dqln + (y >> 2);
    if (dql < 0)
        return sign ? -0x8000 : 0;
    const int dex = (dql >> 7) & 15;
    const int dqt = 128 + (dql & 127);
    const int dq = (dqt << 7) >> (14 - dex);
    // The sign is bit 15 over an unchanged magnitude, not a negation: 22 becomes -32746, and
    // masking with 0x7FFF gives 22 back.
    return sign ? (dq - 0x8000) : dq;
}

// Value to the 4-bit exponent, 6-bit mantissa format (sign as -0x400).
int to_float(int mag, bool negative)
{
    if (mag == 0)
        return negative ? 0x20 - 0x400 : 0x20;
    // The mantissa lands in 32 to 63: 1000 gives exponent 10 and mantissa 62, so 702. Subtracting
    // 0x400 leaves the low ten bits alone, so fmult reads both fields alike for either sign.
    const int exp = top_bit(unsigned(mag)) + 1;
    const int f = (exp << 6) + ((mag << 6) >> exp);
    return negative ? f - 0x400 : f;
}

void update(g726_state_s* s, int y, int wi, int fi, int dq, int sr, int dqsez)
{
    const int pk0 = dqsez < 0 ? 1 : 0;
    const int mag = dq & 0x7FFF;

    // Transition detector: a large difference right after a tone.
    const int ylint = s->yl >> 15;
    const int ylfrac = (s->yl >> 10) & 0x1F;
    // Takes the slow factor from log to linear; the threshold is three quarters of it. The
    // starting yl of 34816 gives ylint 1, ylfrac 2, thr1 68 and dqthr 51.
    const int thr1 = (32 + ylfrac) << ylint;
    const int thr2 = ylint > 9 ? 31 << 10 : thr1;
    const int dqthr = (thr2 + (thr2 >> 1)) >> 1;
    const int tr = (s->td != 0 && mag > dqthr) ? 1 : 0;

    // The fast factor moves 1/32 of the way to wi, the slow one 1/64 of the way to the fast one.
    // From y = 544, wi = 35904 gives 544 + 1105 = 1649.
    int yu = y + ((wi - y) >> 5);
    if (yu < 544)
        yu = 544;
    else if (yu > 5120)
        yu = 5120;
    s->yu = int16_t(yu);
    s->yl += yu + ((-s->yl) >> 6);

    int a2p = 0;
    // After a transition the old coefficients no longer fit the signal, so prediction restarts
    // from zero.
    if (tr) {
        s->a[0] = s->a[1] = 0;
        for (int i = 0; i < 6; ++i)
            s->b[i] = 0;
    } else {
        const int pks1 = pk0 ^ s->pk[0];
        a2p = s->a[1] - (s->a[1] >> 7);
        if (dqsez != 0) {
            const int fa1 = pks1 ? s->a[0] : -s->a[0];
            if (fa1 < -8191)
                a2p -= 0x100;
            else if (fa1 > 8191)
                a2p += 0xFF;
            else
                a2p += fa1 >> 5;
            // The limits are tested before the step of 0x80 is applied, so a2p ends within ±12288,
            // which is 0.75 with 16384 as 1.0.
            if (pk0 ^ s->pk[1]) {
                if (a2p <= -12160)
                    a2p = -12288;
                else if (a2p >= 12416)
                    a2p = 12288;
                else
                    a2p -= 0x80;
            } else if (a2p <= -12416) {
                a2p = -12288;
            } else if (a2p >= 12160) {
                a2p = 12288;
            } else {
                a2p += 0x80;
            }
        }
        s->a[1] = int16_t(a2p);

        int a1 = s->a[0] - (s->a[0] >> 8);
        if (dqsez != 0)
            a1 += pks1 == 0 ? 192 : -192;
        // The bound on a1 depends on the new a2p, so a[1] has to be adapted first. Together the
        // two limits keep the pole predictor stable.
        const int a1ul = 15360 - a2p;
        if (a1 < -a1ul)
            a1 = -a1ul;
        else if (a1 > a1ul)
            a1 = a1ul;
        s->a[0] = int16_t(a1);

        const int leak = s->b_leak_shift;
        // Each coefficient steps up when the new difference has the sign of the past one it was
        // multiplied with, so this must run before the dq history shifts. A zero difference only
        // leaks.
        for (int i = 0; i < 6; ++i) {
            int bi = s->b[i] - (s->b[i] >> leak);
            if (mag)
                bi += ((dq ^ s->dq[i]) >= 0) ? 128 : -128;
            s->b[i] = int16_t(bi);
        }
    }

    for (int i = 5; i > 0; --i)
        s->dq[i] = s->dq[i - 1];
    s->dq[0] = int16_t(to_float(mag, dq < 0));

    s->sr[1] = s->sr[0];
    // A magnitude of 32768 would need exponent 16, which does not fit four bits.
    if (sr > -32768)
        s->sr[0] = int16_t(to_float(sr < 0 ? -sr : sr, sr < 0));
    else
        s->sr[0] = int16_t(0x20 - 0x400);

    s->pk[1] = s->pk[0];
    s->pk[0] = int16_t(pk0);

    if (tr)
        s->td = 0;
    else
        s->td = a2p < -11776 ? 1 : 0;

    s->dms = int16_t(s->dms + ((fi - s->dms) >> 5));
    s->dml = int16_t(s->dml + (((fi << 2) - s->dml) >> 7));

    // ap heads for 0x200 (fast factor) at low scale, on a tone or while the two means of F(I)
    // differ by an eighth or more, else for 0 (slow factor). It reads the td set just above.
    int ap = s->ap;
    if (tr)
        ap = 256;
    else if (y < 1536 || s->td || std::abs((s->dms << 2) - s->dml) >= (s->dml >> 3))
        ap += (0x200 - ap) >> 4;
    else
        ap += (-ap) >> 4;
    s->ap = int16_t(ap);
}

// One code word through the predictor and adaptation; the 14-bit
// reconstructed signal.
template <int Bits>
int decode_word(g726_state_s* s, uint8_t code, const int* dqlntab, const int* witab,
                const int* fitab)
{
    // Keeps the table index in range whatever the upper bits of the byte hold.
    code &= (1 << Bits) - 1;
    const int sezi = predictor_zero(s);
    const int sez = sezi >> 1;
    const int sei = sezi + predictor_pole(s);
    const int se = sei >> 1;
    const int y = step_size(s);
    const int dq = reconstruct(code & (1 << (Bits - 1)), dqlntab[code], y);
    const int sr = dq < 0 ? se - (dq & 0x3FFF) : se + dq;
    const int dqsez = sr - se + sez;
    // Comes last because the prediction and y must use the state left by the previous word.
    update(s, y, witab[code], fitab[code], dq, sr, dqsez);
    return sr;
}

int16_t g726_16_decoder(g726_state_s* s, uint8_t code)
{
    return int16_t(decode_word<2>(s, code, g726_16_dqlntab, g726_16_witab, g726_16_fitab) * 4);
}

int16_t g726_24_decoder(g726_state_s* s, uint8_t code)
{
    return int16_t(decode_word<3>(s, code, g726_24_dqlntab, g726_24_witab, g726_24_fitab) * 4);
}

// The factor 4 brings 14 bits to 16. Right after g726_init, code 7 gives dq = 22 on a prediction
// of 0, so 88; code 8 gives -88.
int16_t g726_32_decoder(g726_state_s* s, uint8_t code)
{
    return int16_t(decode_word<4>(s, code, g726_32_dqlntab, g726_32_witab, g726_32_fitab) * 4);
}

int16_t g726_40_decoder(g726_state_s* s, uint8_t code)
{
    return int16_t(decode_word<5>(s, code, g726_40_dqlntab, g726_40_witab, g726_40_fitab) * 4);
}

} // namespace

bitstream_state_s* bitstream_init(bitstream_state_s* s)
{
    if (s) {
        s->bitstream = 0;
        s->residue = 0;
    }
    return s;
}

g726_state_s* g726_init(g726_state_s* s, int bit_rate, int ext_coding, int packing)
{
    g726_decoder_func_t dec;
    // The rate is checked before anything is allocated or reset, so an unsupported one leaves the
    // caller's state as it was.
    switch (bit_rate) {
    case 16000: dec = g726_16_decoder; break;
    case 24000: dec = g726_24_decoder; break;
    case 32000: dec = g726_32_decoder; break;
    case 40000: dec = g726_40_decoder; break;
    default: return nullptr;
    }
    if (!s) {
        s = new (std::nothrow) g726_state_s;
        if (!s)
            return nullptr;
    }
    *s = g726_state_s();
    s->rate = bit_rate;
    s->bits_per_sample = bit_rate / 8000;
    // The zero coefficients leak more slowly at 40 kbit/s.
    s->b_leak_shift = s->bits_per_sample == 5 ? 9 : 8;
    s->ext_coding = ext_coding;
    s->packing = packing;
    s->dec = dec;
    // 34816 is 544 * 64, so both scale factors start at the lower limit.
    s->yl = 34816;
    s->yu = 544;
    // 32 is zero in the format of to_float.
    for (int i = 0; i < 6; ++i)
        s->dq[i] = 32;
    s->sr[0] = s->sr[1] = 32;
    bitstream_init(&s->bs);
    return s;
}

int g726_decode(g726_state_s* s, int16_t out[], const uint8_t data[], int len)
{
    if (!s || !s->dec || len <= 0)
        return 0;
    const int bits = s->bits_per_sample;
    const uint32_t mask = (1u << bits) - 1;
    int samples = 0;
    int i = 0;
    for (;;) {
        uint8_t code;
        if (s->packing == G726_PACKING_NONE) {
            if (i >= len)
                break;
            code = data[i++];
        } else {
            // One byte is always enough, as a code word has at most 5 bits. When the data runs
            // out, the bits left stay in bs for the next call.
            if (s->bs.residue < bits) {
                if (i >= len)
                    break;
                if (s->packing == G726_PACKING_LEFT)
                    s->bs.bitstream = (s->bs.bitstream << 8) | data[i++];
                else
                    s->bs.bitstream |= uint32_t(data[i++]) << s->bs.residue;
                s->bs.residue += 8;
            }
            // At 3 bits, byte 0xB1 (10110001) gives 5 then 4 from the left, or 1 then 6 from the
            // right; two bits remain either way.
            if (s->packing == G726_PACKING_LEFT) {
                code = uint8_t((s->bs.bitstream >> (s->bs.residue - bits)) & mask);
            } else {
                code = uint8_t(s->bs.bitstream & mask);
                s->bs.bitstream >>= bits;
            }
            s->bs.residue -= bits;
        }
        out[samples++] = s->dec(s, code);
    }
    return samples;
}

// Only for a state that g726_init allocated; one the caller supplied from elsewhere must not come
// here.
void g726_release(g726_state_s* s)
{
    delete s;
}
