// Device management's entries in the shell: the device list page in the
// page catalogue. The composition root (ClientStartup::wire) calls install()
// once.
#pragma once

namespace DevicesPages {

void install();

} // namespace DevicesPages
