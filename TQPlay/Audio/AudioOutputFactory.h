// Where play instances get their audio output. The default plays on the
// PulseAudio server; a test installs its own, such as a fake sink.
#pragma once

class CBaseAudio;

using TQAudioOutputFactory = CBaseAudio* (*)();

// Installs the factory for outputs made from now on; null restores the
// default. Outputs already made are kept.
void TQSetAudioOutputFactory(TQAudioOutputFactory factory);

// A new output from the installed factory; never null.
CBaseAudio* TQCreateAudioOutput();
