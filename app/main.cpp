// The client: runs the start-up, then the event loop.
#include "AppStartup.h"
#include "CSingleApp.h"
#include "CXmlLanguage.h"
#include "GlobalArg.h"
#include "Model_ServiceLocator.h"

#include <QIcon>
#include <QMainWindow>
#include <QTranslator>

int main(int argc, char** argv)
{
    CSingleApp app(argc, argv);
    if (app.isRunning)
        return 0;

    QTranslator translator;
    AppStartup::run(app, translator);
    Model_ServiceLocator locator;
    locator.init();

    if (app.arguments().contains("--check")) {
        const int rc = AppStartup::printCheck();
        UnInitXmlLanguage();
        return rc;
    }

    // Stands in for the main window until the shell provides it.
    QMainWindow window;
    window.setObjectName("mainwindow");
    window.setWindowIcon(QIcon(*GlobalArg::windowIconPath()));
    window.setWindowTitle(*GlobalArg::programName());
    window.resize(1024, 768);
    window.show();
    app.activationWindow = &window;

    const int rc = app.exec();
    UnInitXmlLanguage();
    return rc;
}
