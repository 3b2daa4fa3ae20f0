// The whole life of the client process after the single-instance guard: the
// start-up steps in their order, the event loop and the shutdown.
//
// The program keeps its writable files (settings, database, window layout)
// in the executable's folder when that folder is writable, else in the
// user's data folder; the user data folder proper (backup, pictures,
// recordings) is the program's folder in $HOME. A test gives a process its
// own installation by copying the executable into a folder of its own and
// pointing HOME at another.
#pragma once

class CSingleApp;
class TQAppSettings;

namespace ClientStartup {

// Runs the start-up, the event loop and the shutdown; returns the process
// exit code: 0 when the operator gave up the login, -1 when the database
// could not be replaced after a failed merge, else the event loop's result.
int run(CSingleApp& app);

// The service factories and hooks of the libraries linked into the client,
// handed to the service locator and the users model before init().
void installServices();

// After the event loop, when the settings hold a downloaded installer: copies
// the settings file and the database (those that exist) into the backup
// folder, where the next start of the new installation merges them, then
// opens the installer.
void handOverToInstaller(const TQAppSettings& settings);

} // namespace ClientStartup
