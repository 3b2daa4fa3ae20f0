// The client: the single-instance guard, then the start-up, the event loop
// and the shutdown.
#include <CSingleApp.h>
#include <ClientStartup.h>

int main(int argc, char** argv)
{
    CSingleApp app(argc, argv);
    if (app.isRunning)
        return 0;
    return ClientStartup::run(app);
}
