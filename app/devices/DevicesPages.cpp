#include "DevicesPages.h"

#include "Widget_DeviceManagement.h"

#include <CXmlLanguage.h>
#include <PageCatalog.h>

namespace DevicesPages {

void install()
{
    PageCatalog::Entry entry;
    entry.objectName = QStringLiteral("device");
    entry.viewType = 6;
    entry.title = [] { return LoadStringFromID(1311); };
    entry.icon = QStringLiteral("device");
    entry.instanceLimit = 1;
    entry.create = [](QWidget* mainWindow) -> QWidget* { return new Widget_DeviceManagement(mainWindow); };
    PageCatalog::add(entry);
}

} // namespace DevicesPages
