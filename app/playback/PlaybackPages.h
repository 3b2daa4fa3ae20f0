// Registers the remote playback page with the shell and its parts of the
// seams of the device message hub and the live view.
#pragma once

namespace PlaybackPages
{
void install();
}
