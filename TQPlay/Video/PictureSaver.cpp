/*
 * Saves a decoded picture as a PNG, either to a file or into a byte vector. Both ways check the
 * picture, convert it to packed RGB and pass it to writeRows; they differ only in the output set
 * on the PngWriter beforehand, which must happen before any row is written. Failures come back as
 * false.
 */
#include "PictureSaver.h"

#include "OwnerOnlyFile.h"
#include "YUV2RGB/yuv2rgb.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <new>

namespace tqplay {
namespace {

bool validPicture(const __TQ_DEC_FRAME_S__* p)
{
    // PNG allows up to 2^31-1, but a decoder never gives more than this and
    // the RGB buffer must stay reasonable.
    return p && p->y && p->u && p->v && p->width > 0 && p->height > 0 && p->width <= 16384 &&
           p->height <= 16384 && p->yPitch >= p->width && p->uvPitch >= (p->width + 1) / 2;
}

std::unique_ptr<unsigned char[]> toRgb(const __TQ_DEC_FRAME_S__* p)
{
    const size_t w = size_t(p->width);
    const size_t h = size_t(p->height);
    // At the 16384x16384 limit this is 768 MiB, so a failed allocation is an expected result and
    // reaches the caller as null.
    std::unique_ptr<unsigned char[]> rgb(new (std::nothrow) unsigned char[w * h * 3]);
    if (rgb)
        yuv420_2_rgb888(rgb.get(), p->y, p->u, p->v, int(w), int(h), int(p->yPitch),
                        int(p->uvPitch));
    return rgb;
}

// Lives in the caller of writeRows, so its destructor frees the libpng structures after an error
// jump too.
struct PngWriter {
    png_structp png = nullptr;
    png_infop info = nullptr;
    PngWriter()
    {
        png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        if (png)
            info = png_create_info_struct(png);
    }
    ~PngWriter() { png_destroy_write_struct(&png, info ? &info : nullptr); }
    bool ok() const { return png && info; }
};

// Writes the rows with whatever output was set on w; false on a libpng error.
bool writeRows(PngWriter& w, const __TQ_DEC_FRAME_S__* p, unsigned char* rgb)
{
    const png_uint_32 width = png_uint_32(p->width);
    const png_uint_32 height = png_uint_32(p->height);
    // An error in the libpng calls below jumps back here. The jump runs no destructors, so this
    // function must not create objects that need one; the RGB buffer belongs to the caller.
    if (setjmp(png_jmpbuf(w.png)))
        return false;
    png_set_IHDR(w.png, w.info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Snapshots are taken on the GUI's request and in alarms: speed over size.
    png_set_compression_level(w.png, 3);
    png_write_info(w.png, w.info);
    for (png_uint_32 row = 0; row < height; ++row)
        png_write_row(w.png, rgb + size_t(row) * width * 3);
    png_write_end(w.png, w.info);
    return true;
}

void appendBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    try {
        out->insert(out->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        png_error(png, "out of memory"); // unwinds to writeRows by longjmp
    }
}

// Must be passed to libpng: with a null flush function it would use its default, which treats the
// io pointer as a FILE, and here that is a vector.
void flushNothing(png_structp) {}

} // namespace

bool SaveImageWithoutLock(const __TQ_DEC_FRAME_S__* picture, const char* path)
{
    if (!validPicture(picture) || !path || !*path)
        return false;
    std::unique_ptr<unsigned char[]> rgb = toRgb(picture);
    if (!rgb)
        return false;
    FILE* file = tqfile::openOwnerOnly(path, "wb");
    if (!file)
        return false;
    bool ok;
    {
        // The inner block destroys the writer before the file it points to is closed.
        PngWriter w;
        ok = w.ok();
        if (ok) {
            png_init_io(w.png, file);
            ok = writeRows(w, picture, rgb.get());
        }
    }
    // A full disk shows up at close.
    if (std::fclose(file) != 0)
        ok = false;
    if (!ok)
        std::remove(path);
    return ok;
}

// Use out only when the result is true: an error midway leaves the bytes written so far in it.
bool SaveImageWithoutLockBuf(const __TQ_DEC_FRAME_S__* picture, std::vector<unsigned char>& out)
{
    out.clear();
    if (!validPicture(picture))
        return false;
    std::unique_ptr<unsigned char[]> rgb = toRgb(picture);
    if (!rgb)
        return false;
    PngWriter w;
    if (!w.ok())
        return false;
    png_set_write_fn(w.png, &out, &appendBytes, &flushNothing);
    return writeRows(w, picture, rgb.get());
}

} // namespace tqplay
