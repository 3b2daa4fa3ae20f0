#include "DevicesPages.h"

#include "Widget_DevInfo.h"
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

    PageCatalog::Entry info;
    info.objectName = QStringLiteral("deviceinfo");
    info.viewType = 12;
    info.title = [] { return QStringLiteral("Device Info"); };
    info.icon = QStringLiteral("DevInfo");
    info.instanceLimit = 1;
    info.create = [](QWidget* mainWindow) -> QWidget* { return new Widget_DevInfo(mainWindow); };
    PageCatalog::add(info);
}

} // namespace DevicesPages
