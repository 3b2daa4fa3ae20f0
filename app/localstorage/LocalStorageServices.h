// What the local storage offers the layers below it, registered once at
// start-up before the services are made: the index of recorded files for the
// service locator, and the local-playback mark of the group tree.
#pragma once

namespace LocalStorageServices {

void install();

} // namespace LocalStorageServices
