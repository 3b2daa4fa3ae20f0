// The client: the single-instance guard, then the start-up, the event loop
// and the shutdown. The libraries of the application's pages register their
// page kinds and dialogs in the shell's PageCatalog here, before the
// start-up runs (each with its own install function).
#include <CSingleApp.h>
#include <ClientStartup.h>
#include <LiveViewPages.h>
#include <LocalRecordServices.h>
#include <LocalSettingsDialogs.h>
#include <LogPages.h>

#include <QCoreApplication>

int main(int argc, char** argv)
{
    // The live tiles' views share GL resources across top-level windows.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    CSingleApp app(argc, argv);
    if (app.isRunning)
        return 0;
    LiveViewPages::install();
    LocalRecordServices::install();
    LogPages::install();
    LocalSettingsDialogs::install();
    return ClientStartup::run(app);
}
