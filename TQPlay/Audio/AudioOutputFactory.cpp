/*
 * Makes audio outputs through a replaceable factory held in an atomic pointer, falling back to a
 * new PulseAudio output when it is unset or returns null.
 */
#include "AudioOutputFactory.h"

#include "PulseAudioPlay.h"
#include "PulsePcmSink.h"

#include <atomic>

namespace {
std::atomic<TQAudioOutputFactory> g_factory{nullptr};
}

void TQSetAudioOutputFactory(TQAudioOutputFactory factory)
{
    g_factory.store(factory);
}

CBaseAudio* TQCreateAudioOutput()
{
    const TQAudioOutputFactory factory = g_factory.load();
    CBaseAudio* out = factory ? factory() : nullptr;
    return out ? out : new CPulseAudioPlay(new CPulsePcmSink);
}
