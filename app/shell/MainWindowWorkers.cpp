#include "MainWindowWorkers.h"

#include "ShellRecorders.h"
#include "Window_Main.h"

#include <TQLogWriter.h>
#include <TQSeam.h>

void MainWindowWorkers::start(Window_Main* window)
{
    // The log-in row of the start-up waits in the writer's queue until its
    // thread runs; the recorders are told once it does.
    TQLogWriter* writer = TQLogWriter::instance();
    writer->startThread();
    QObject::connect(window, &Window_Main::quitSig, writer, &TQLogWriter::wmQuit, Qt::BlockingQueuedConnection);
    TQSeam<ShellRecorders>::each([window](ShellRecorders& r) { r.mainWindowStarting(window); });
}
