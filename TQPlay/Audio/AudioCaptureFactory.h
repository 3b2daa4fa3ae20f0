// Where talk instances get their microphone capture. The default records
// from the PulseAudio server; a test installs its own, such as a fake source.
#pragma once

class CBaseAudio;

using TQAudioCaptureFactory = CBaseAudio* (*)();

// Installs the factory for captures made from now on; null restores the
// default. Captures already made are kept.
void TQSetAudioCaptureFactory(TQAudioCaptureFactory factory);

// A new capture from the installed factory; never null.
CBaseAudio* TQCreateAudioCapture();
