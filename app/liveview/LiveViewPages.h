// Registers the live-view page with the shell: how the main window makes,
// saves, restores, starts and stops it, and the windows' side of the device
// message hub for the live walls. main() calls install() before the
// start-up runs.
#pragma once

namespace LiveViewPages {

void install();

} // namespace LiveViewPages
