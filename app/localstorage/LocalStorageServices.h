// Local storage's parts of the seams below it: the index of recorded files
// for the service locator (LocatorServices) and the local-playback mark of
// the group tree (TQGroupTreeHooks). install() adds them, once however often
// it is called; the composition root calls it.
#pragma once

namespace LocalStorageServices {

void install();

} // namespace LocalStorageServices
