// Where decoders come from. One-shot decoders for a single picture (cover
// pictures of recordings, pictures at a position of a file) are always the
// built-in ones; a play instance takes its decoders from a factory that
// tests may replace (a decoder that takes its time, to see the play path
// hold up behind it).
#pragma once

#include "BaseDecoder.h"

#include <memory>

// A new decoder for frames of this codec byte (the rule of DecoderBackendFor);
// null for a codec that is not decoded, or when memory runs short.
std::unique_ptr<CBaseDecoder> TQCreateDecoder(unsigned char codec);

using TQDecoderFactory = CBaseDecoder* (*)(DecoderBackend backend);

// Installs the factory for play instances made from now on; null restores
// the built-in decoders. Decoders already made are kept.
void TQSetDecoderFactory(TQDecoderFactory factory);

// A play instance's decoder of the back-end from the installed factory;
// null when it cannot be made (or for DecoderBackend::None).
std::unique_ptr<CBaseDecoder> TQCreatePlayDecoder(DecoderBackend backend);
