#include "DecoderFactory.h"

#include "FFmpegDecoder.h"
#include "Hisi265Decoder.h"

#include <new>

std::unique_ptr<CBaseDecoder> TQCreateDecoder(unsigned char codec)
{
    switch (DecoderBackendFor(codec)) {
    case DecoderBackend::FFmpeg:
        return std::unique_ptr<CBaseDecoder>(new (std::nothrow) CFFmpegDecoder);
    case DecoderBackend::Kit265:
        return std::unique_ptr<CBaseDecoder>(new (std::nothrow) CHisi265Decoder);
    case DecoderBackend::None:
        break;
    }
    return nullptr;
}
