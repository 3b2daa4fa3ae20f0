// The live view's entries in the shell: its page kind in the page catalogue,
// and its part of the device message hub's DevLiveViews seam. The
// composition root (ClientStartup::wire) calls install() once.
#pragma once

namespace LiveViewPages {

void install();

} // namespace LiveViewPages
