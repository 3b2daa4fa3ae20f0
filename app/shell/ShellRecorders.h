// What the main window asks of the subsystems that record (local recording,
// alarm recording): to start with it, and to stop every recording before the
// devices log out at its close. A seam of any number of parts
// (TQSeam<ShellRecorders>::each()).
#pragma once

class QWidget;

class ShellRecorders
{
public:
    virtual ~ShellRecorders() = default;
    // While the main window initialises, after the log writer has started.
    virtual void mainWindowStarting(QWidget* mainWindow) {}
    // The main window closes.
    virtual void stopRecordings() {}
};
