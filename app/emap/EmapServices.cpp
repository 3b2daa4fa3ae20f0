#include "EmapServices.h"

#include "TQEMapsModel.h"

#include <Model_ServiceLocator.h>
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
}
