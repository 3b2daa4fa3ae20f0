// The workers that live as long as the main window: the log writer, moved to
// a thread of its own, then the subsystems that record. They start while the
// window initialises; its quitSig() has each of them store what it holds, and
// the emit returns once they all have.
#pragma once

class Window_Main;

class MainWindowWorkers
{
public:
    static void start(Window_Main* window);
};
