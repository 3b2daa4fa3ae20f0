/*
 * Converts planar 4:2:0 pictures to packed RGB by table lookup instead of per-pixel
 * multiplication. Both public functions run the same convert loop and differ only in the lambda
 * that stores a finished pixel, so the colour arithmetic lives in one place. The tables are built
 * at the first conversion and only read afterwards.
 */
#include "yuv2rgb.h"

namespace {

// Contribution tables, built once: y = 76309 (Y - 16), R = y + 104597 (V - 128),
// G = y - 25675 (U - 128) - 53279 (V - 128), B = y + 132201 (U - 128), >> 16.
struct Tables {
    int32_t y[256], rv[256], gu[256], gv[256], bu[256];
    uint8_t clip[1024]; // indexed by value + 384
    Tables()
    {
        for (int i = 0; i < 256; ++i) {
            y[i] = 76309 * (i - 16);
            rv[i] = 104597 * (i - 128);
            gu[i] = -25675 * (i - 128);
            gv[i] = -53279 * (i - 128);
            bu[i] = 132201 * (i - 128);
        }
        for (int i = 0; i < 1024; ++i) {
            const int v = i - 384;
            // Saturates to 0..255; the shift truncates rather than rounds, so Y = 235 with neutral
            // chroma gives 76309 * 219 >> 16 = 254, not 255.
            clip[i] = uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
        }
    }
    // The sums stay within -384 .. 639 for every input.
    uint8_t c(int32_t fixed) const { return clip[(fixed >> 16) + 384]; }
};

const Tables& tables()
{
    // A local static is initialised once even when several threads convert their first picture
    // together.
    static const Tables t;
    return t;
}

template <class Put>
void convert(const uint8_t* y, const uint8_t* u, const uint8_t* v, int width, int height,
             int yPitch, int uvPitch, Put put)
{
    const Tables& t = tables();
    for (int row = 0; row < height; ++row) {
        // Widened before multiplying, so a large picture's offset cannot overflow int.
        const uint8_t* yr = y + int64_t(row) * yPitch;
        const uint8_t* ur = u + int64_t(row / 2) * uvPitch;
        const uint8_t* vr = v + int64_t(row / 2) * uvPitch;
        for (int col = 0; col < width; ++col) {
            // Two columns and two rows share a chroma sample; width 5 reads samples 0, 0, 1, 1, 2,
            // so odd sizes need chroma planes rounded up.
            const int ci = col / 2;
            const int32_t yy = t.y[yr[col]];
            const uint8_t r = t.c(yy + t.rv[vr[ci]]);
            const uint8_t g = t.c(yy + t.gu[ur[ci]] + t.gv[vr[ci]]);
            const uint8_t b = t.c(yy + t.bu[ur[ci]]);
            put(row, col, r, g, b);
        }
    }
}

} // namespace

void yuv420_2_rgb888(uint8_t* dst, const uint8_t* y, const uint8_t* u, const uint8_t* v,
                     int width, int height, int yPitch, int uvPitch)
{
    convert(y, u, v, width, height, yPitch, uvPitch,
            [&](int row, int col, uint8_t r, uint8_t g, uint8_t b) {
                uint8_t* p = dst + (int64_t(row) * width + col) * 3;
                p[0] = r;
                p[1] = g;
                p[2] = b;
            });
}

void yuv420_2_rgb8888(uint32_t* dst, const uint8_t* y, const uint8_t* u, const uint8_t* v,
                      int width, int height, int yPitch, int uvPitch, int dstPitch)
{
    uint8_t* base = reinterpret_cast<uint8_t*>(dst);
    convert(y, u, v, width, height, yPitch, uvPitch,
            [&](int row, int col, uint8_t r, uint8_t g, uint8_t b) {
                // The pitch counts bytes, so the row offset is applied before the cast and col
                // then steps whole pixels.
                uint32_t* p = reinterpret_cast<uint32_t*>(base + int64_t(row) * dstPitch) + col;
                *p = (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
            });
}
