// Registers the local playback page with the shell and its part of the
// device message hub's seam.
#pragma once

namespace LocalPlaybackPages
{
void install();
}
