// Local recording's part of the start-up, run once before the services are
// made: the group tree reaches the strategies, the device sessions the
// schedule lock, and the main window builds the status table and the local
// tree while it initialises. Local storage's part comes with it.
#pragma once

namespace LocalRecordServices {

void install();

} // namespace LocalRecordServices
