/*
 * Registers the log page in the page catalogue and a provider of the log file viewer with the
 * shell's dialogs. Page and viewer are only built when create or makeOpenLog() is called.
 */
#include "LogPages.h"

#include "Widget_Log.h"
#include "Widget_Menu_OpenLog.h"

#include <CXmlLanguage.h>
#include <PageCatalog.h>
#include <ShellDialogs.h>
#include <TQSeam.h>

namespace {

class LogDialogs : public ShellDialogs
{
public:
    bool offersOpenLog() const override { return true; }
    Widget_DialogBase* makeOpenLog() override { return new Widget_Menu_OpenLog; }
};

} // namespace

namespace LogPages {

void install()
{
    PageCatalog::Entry entry;
    entry.objectName = QStringLiteral("log");
    entry.viewType = 4;
    entry.title = [] { return LoadStringFromID(1309); };
    entry.icon = QStringLiteral("log");
    entry.instanceLimit = 1;
    entry.create = [](QWidget* mainWindow) -> QWidget* { return new Widget_Log(mainWindow); };
    PageCatalog::add(entry);

    // Static, so that the address handed to the seam stays valid after install() returns.
    static LogDialogs dialogs;
    TQSeam<ShellDialogs>::add(&dialogs);
}

} // namespace LogPages
