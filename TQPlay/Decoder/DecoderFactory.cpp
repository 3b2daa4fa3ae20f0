/*
 * Chooses and makes the decoder object for a codec byte or a back-end. The one-shot path goes
 * straight to the built-in classes; the play path asks the installed factory first and uses the
 * built-in choice when none is set.
 */
#include "DecoderFactory.h"

#include "FFmpegDecoder.h"
#include "Hisi265Decoder.h"

#include <atomic>
#include <new>

namespace {

std::atomic<TQDecoderFactory> g_factory{nullptr};

CBaseDecoder* builtIn(DecoderBackend backend)
{
    switch (backend) {
    case DecoderBackend::FFmpeg: return new (std::nothrow) CFFmpegDecoder;
    case DecoderBackend::Kit265: return new (std::nothrow) CHisi265Decoder;
    case DecoderBackend::None: break;
    }
    return nullptr;
}

} // namespace

std::unique_ptr<CBaseDecoder> TQCreateDecoder(unsigned char codec)
{
    return std::unique_ptr<CBaseDecoder>(builtIn(DecoderBackendFor(codec)));
}

void TQSetDecoderFactory(TQDecoderFactory factory)
{
    g_factory.store(factory);
}

std::unique_ptr<CBaseDecoder> TQCreatePlayDecoder(DecoderBackend backend)
{
    // Loaded once into a local, so a factory change on another thread cannot turn the pointer null
    // between the test and the call.
    const TQDecoderFactory factory = g_factory.load();
    return std::unique_ptr<CBaseDecoder>(factory ? factory(backend) : builtIn(backend));
}
