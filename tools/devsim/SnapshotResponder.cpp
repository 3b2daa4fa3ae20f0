/*
 * Answers a snapshot request with a PNG drawn in memory. serve has the device check the request,
 * draws the picture before replying, because the reply states the PNG's length, and sends the raw
 * bytes only once that reply went out. The picture depends on nothing but the channel number, so a
 * caller can compute the bytes to expect.
 */
#include "SnapshotResponder.h"

#include "SimDevice.h"

#include <png.h>

namespace devsim {

namespace {

constexpr uint16_t kAckRefused = 1;
constexpr uint32_t kWidth = 352, kHeight = 288;

} // namespace

Bytes SnapshotResponder::picture(uint32_t channel)
{
    // The colours of the live boxes: red, green, blue, yellow, ...
    static const uint8_t colours[][3] = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},   {255, 255, 0},
                                         {255, 0, 255}, {0, 255, 255}, {255, 255, 255}, {0, 0, 0}};
    // The colours repeat after eight channels: channel 9 is green, as channel 1 is.
    const uint8_t* c = colours[channel % (sizeof colours / sizeof colours[0])];
    Bytes rgb(size_t(kWidth) * kHeight * 3);
    for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x) {
            // Shaded from left to right so that a picture is not one flat field.
            uint8_t* p = rgb.data() + (size_t(y) * kWidth + x) * 3;
            // Runs from 128 at x = 0 to 254 at x = 351, so a colour part of 255 stays at least
            // half bright.
            const uint32_t shade = 128 + 127 * x / kWidth;
            for (int k = 0; k < 3; ++k)
                p[k] = uint8_t(c[k] * shade / 255);
        }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kWidth;
    image.height = kHeight;
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // Without a buffer this call only works out the size; the second call writes, and sets size to
    // what it used.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr))
        return {};
    Bytes png(size);
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, rgb.data(), 0, nullptr))
        return {};
    png.resize(size);
    return png;
}

void SnapshotResponder::serve(SimDevice& device, Connection& c, const Message& request)
{
    const Bytes& b = request.body;
    const bool wellFormed = b.size() >= 12;
    uint16_t ack = device.sideRefusal(request, wellFormed, wellFormed ? GetU32(b.data() + 4) : 0,
                                      wellFormed ? GetU32(b.data() + 8) : 0);
    // The channel is read only after sideRefusal returned 0, since a malformed body may end before
    // byte 12.
    const Bytes png = ack ? Bytes() : picture(GetU32(b.data() + 8));
    if (!ack && png.empty())
        ack = kAckRefused;
    Bytes answer;
    if (!ack) {
        answer.assign(20, 0);
        PutU32(answer.data(), uint32_t(png.size()));
    }
    if (device.replyOn(c, request, ack, answer) && !ack)
        c.sendBytes(png);
}

} // namespace devsim
