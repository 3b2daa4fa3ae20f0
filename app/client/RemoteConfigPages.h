// How the rest of the program opens a device's configuration dialog: one
// opener, offered to the live view's device tree (and later the device list)
// as their part of the seams they declare. ClientStartup::wire() calls
// install().
#pragma once

class QWidget;
class TQDevice;

namespace RemoteConfigPages {

// Runs the device's configuration dialog modally and destroys it; does
// nothing for a device that is not online.
void open(TQDevice* device, QWidget* parent);

void install();

} // namespace RemoteConfigPages
