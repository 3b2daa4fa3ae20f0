#include "EmapServices.h"

#include "TQEMapsModel.h"
#include "widget_Emap.h"

#include <CXmlLanguage.h>
#include <Model_ServiceLocator.h>
#include <PageCatalog.h>
#include <TQSeam.h>

TQEMapsModel* EmapServices::makeEMaps(QObject* parent)
{
    // The locator makes the group tree first: the model marks the placed
    // channels in it.
    return new TQEMapsModel(Model_ServiceLocator::getGroups(), parent);
}

void EmapServices::install()
{
    static EmapServices services;
    TQSeam<LocatorServices>::add(&services);

    // One e-map page per top-level window.
    PageCatalog::Entry entry;
    entry.objectName = QStringLiteral("emap");
    entry.viewType = 8;
    entry.title = [] { return LoadStringFromID(1313); };
    entry.icon = QStringLiteral("emap-manager");
    entry.instanceLimit = 0;
    entry.create = [](QWidget* mainWindow) -> QWidget* { return new widget_Emap(mainWindow); };
    PageCatalog::add(entry);
}
