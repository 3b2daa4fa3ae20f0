// The client: the single-instance guard, then the start-up, the event loop
// and the shutdown, which ClientStartup (app/client) puts together.
#include <CSingleApp.h>
#include <ClientStartup.h>
#include <PrivateFiles.h>
#include <QTQAdapter.h>

int main(int argc, char** argv)
{
    PrivateFiles::restrictProcess();
    QTQAdapterPrepareApplication();
    CSingleApp app(argc, argv);
    if (app.isRunning)
        return 0;
    return ClientStartup::run(app);
}
