// Registers this family's configuration pages with RemotePageRegistry under
// the class names the page catalogue gives. ClientStartup::wire() calls
// install() once.
#pragma once

namespace DisplayPages {

void install();

} // namespace DisplayPages
