// Device management's entries in the shell: the device list page, the
// device import page and the device information page in the page catalogue,
// and the first-run wizard. The composition root (ClientStartup::wire) calls
// install() once.
#pragma once

namespace DevicesPages {

void install();

} // namespace DevicesPages
