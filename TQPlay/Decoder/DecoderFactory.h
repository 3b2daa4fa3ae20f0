// One-shot decoders for a single picture (cover pictures of recordings,
// pictures at a position of a file), apart from a play instance's own.
#pragma once

#include "BaseDecoder.h"

#include <memory>

// A new decoder for frames of this codec byte (the rule of DecoderBackendFor);
// null for a codec that is not decoded, or when memory runs short.
std::unique_ptr<CBaseDecoder> TQCreateDecoder(unsigned char codec);
