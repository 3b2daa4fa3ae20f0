// The composition root: the one place where the program is put together,
// and the whole life of the client process after the single-instance guard
// (the start-up steps in their order, the event loop and the shutdown).
//
// How the layers are wired (TQSeam.h has the mechanism):
// - A lower layer that needs a higher one declares a small interface whose
//   bodies say what happens while nothing is added, and calls it through
//   TQSeam<Interface> (each() for steps, first() for questions, one() for a
//   seam with a single part).
// - The subsystem that fills it implements a part in its own library (the
//   data model's TQModelServices, the shell's ShellUserSwitch, the live
//   view's LiveWallViews, ...).
// - wire() below adds every part; a new subsystem adds its parts there,
//   beside the others, and registers its page kinds (PageCatalog::add, from
//   a function of its own library such as LiveViewPages::install) and its
//   dialogs (a ShellDialogs or LiveViewPeers part) the same way.
// - Services the locator makes come from LocatorServices parts; a new
//   service type gets its make function there and its maker part here.
// - Tests add their fakes with TQSeamPart<Interface> (removed at the end of
//   the scope) and never call wire().
//
// The program keeps its writable files (settings, database, window layout)
// in the executable's folder when that folder is writable, else in the
// user's data folder; the user data folder proper (backup, pictures,
// recordings) is the program's folder in $HOME. A test gives a process its
// own installation by copying the executable into a folder of its own and
// pointing HOME at another.
#pragma once

#include <memory>

class CSingleApp;
class TQAppSettings;
class Window_Main;

namespace ClientStartup {

// What the start-up built and the shutdown takes down: the services, the
// language's translation and the main window.
class Client
{
public:
    struct Parts;
    explicit Client(std::unique_ptr<Parts> parts);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    Window_Main* window() const;
    Parts& parts() { return *m_parts; }

private:
    std::unique_ptr<Parts> m_parts;
};

// Runs the start-up, the event loop and the shutdown; returns the process
// exit code: 0 when the operator gave up the login, -1 when the database
// could not be replaced after a failed merge or the settings file or the
// database is damaged (the operator is told, the file left as it is), else
// the event loop's result.
int run(CSingleApp& app);

// run() in its three steps, for a caller that runs the event loop itself:
// start() runs the start-up up to the main window shown (null, with the
// exit code in rc, when the start-up ends before it); finish() runs the
// shutdown after the event loop ended with rc and returns the exit code.
std::unique_ptr<Client> start(CSingleApp& app, int& rc);
int finish(std::unique_ptr<Client> client, int rc);

// Adds the parts of every linked subsystem to the seams they fill, once per
// process (later calls do nothing). run() calls it first; the application
// object must exist.
void wire();

// After the event loop, when the settings hold a downloaded installer: copies
// the settings file and the database (those that exist) into the backup
// folder, where the next start of the new installation merges them, then
// opens the installer.
void handOverToInstaller(const TQAppSettings& settings);

} // namespace ClientStartup
