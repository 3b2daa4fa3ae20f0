// Local files' parts of the shell: the page kind "file" (the control
// panel's File button), the picture viewer and the local video player the
// main window keeps, and the toasts' recordings opening in that player.
// install() adds them, once however often it is called; the composition
// root calls it.
#pragma once

namespace LocalFilesServices {

void install();

} // namespace LocalFilesServices
