// What the device pages' actions (the reboots, the disk format, the device
// log's search and its copy to a file) say on the dialog's status line. A
// reboot or a format asks for the password and a confirmation first; then
// the line says what came of it.
#pragma once

#include <RemoteTestRole.h>

namespace DeviceTestScripts {

// The text of a format's final answer: 0 the disks were formatted, 1 not.
int formatText(int formatResult);

// The reboot of the device, or of the ticked IP cameras; they share one
// answer, which only enables the page again: the device's connection ends.
RemoteTestScript reboot(RemoteTestKind kind);
RemoteTestScript format();
RemoteTestScript logSearch();
// Saving the log says nothing.
RemoteTestScript logToFile();

} // namespace DeviceTestScripts
