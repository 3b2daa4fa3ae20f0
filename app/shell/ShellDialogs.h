// The dialogs the main window opens that other subsystems provide: the
// local settings (general, files, alarm sounds, import), the first-run
// wizard and the log file viewer (shown in a frame titled text 1343). A seam of any number of parts (TQSeam<ShellDialogs>): the part of
// the subsystem that provides a dialog overrides its two functions; the main
// window frames the content with its title and runs it. Without a part the
// entries stay disabled and nothing opens.
#pragma once

class Widget_DialogBase;

class ShellDialogs
{
public:
    virtual ~ShellDialogs() = default;

    virtual bool offersLocalSettings() const { return false; }
    // A new content of the dialog; null when this part has none.
    virtual Widget_DialogBase* makeLocalSettings() { return nullptr; }

    virtual bool offersWizard() const { return false; }
    virtual Widget_DialogBase* makeWizard() { return nullptr; }

    virtual bool offersOpenLog() const { return false; }
    virtual Widget_DialogBase* makeOpenLog() { return nullptr; }
};
