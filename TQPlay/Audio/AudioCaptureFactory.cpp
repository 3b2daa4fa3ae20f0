/*
 * Makes microphone captures through a replaceable factory held in an atomic pointer, falling back
 * to a new PulseAudio capture when none is installed or it returns null.
 */
#include "AudioCaptureFactory.h"

#include "PulseAudioCapture.h"
#include "PulsePcmSource.h"

#include <atomic>

namespace {
std::atomic<TQAudioCaptureFactory> g_factory{nullptr};
}

void TQSetAudioCaptureFactory(TQAudioCaptureFactory factory)
{
    g_factory.store(factory);
}

CBaseAudio* TQCreateAudioCapture()
{
    const TQAudioCaptureFactory factory = g_factory.load();
    CBaseAudio* capture = factory ? factory() : nullptr;
    return capture ? capture : new CPulseAudioCapture(new CPulsePcmSource);
}
