// A minimal program with the single-instance guard, for the tests: prints
// "first" or "second", and "activated" when a later start raised its window.
#include "CSingleApp.h"

#include <QTimer>
#include <QWidget>

#include <cstdio>

int main(int argc, char** argv)
{
    CSingleApp app(argc, argv);
    if (app.isRunning) {
        std::printf("second\n");
        return 0;
    }
    QWidget window;
    window.resize(200, 100);
    window.showMinimized();
    app.activationWindow = &window;
    std::printf("first\n");
    std::fflush(stdout);

    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!window.isMinimized()) {
            std::printf("activated\n");
            std::fflush(stdout);
            poll.stop();
        }
    });
    poll.start(10);
    return app.exec();
}
