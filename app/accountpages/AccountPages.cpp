/*
 * Registers the user page with the shell's page catalogue, handing over functions for the title
 * and the page itself, so that both are made when the catalogue calls them.
 */
#include "AccountPages.h"

#include "Widget_AccountManagement.h"

#include <CXmlLanguage.h>
#include <PageCatalog.h>

namespace AccountPages {

void install()
{
    PageCatalog::Entry entry;
    entry.objectName = QStringLiteral("account");
    entry.viewType = 5;
    entry.title = [] { return LoadStringFromID(1310); };
    entry.icon = QStringLiteral("account");
    entry.instanceLimit = 1;
    entry.create = [](QWidget* mainWindow) -> QWidget* { return new Widget_AccountManagement(mainWindow); };
    PageCatalog::add(entry);
}

} // namespace AccountPages
