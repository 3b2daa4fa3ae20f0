// The client: the single-instance guard, then the start-up, the event loop
// and the shutdown, which ClientStartup (app/client) puts together.
#include <CSingleApp.h>
#include <ClientStartup.h>
#include <PrivateFiles.h>

#include <QCoreApplication>

int main(int argc, char** argv)
{
    PrivateFiles::restrictProcess();
    // The live tiles' views share GL resources across top-level windows.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    CSingleApp app(argc, argv);
    if (app.isRunning)
        return 0;
    return ClientStartup::run(app);
}
