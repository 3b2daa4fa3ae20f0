// Local recording's parts of the seams below it: the group tree reaches the
// strategies (TQGroupTreeHooks), the device sessions the schedule lock
// (TQDeviceSessionHooks), and the main window builds the status table and
// the local tree as it initialises (ShellRecorders). Local storage's parts
// come with them. install() adds them, once however often it is called; the
// composition root calls it.
#pragma once

namespace LocalRecordServices {

void install();

} // namespace LocalRecordServices
