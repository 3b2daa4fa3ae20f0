/*
 * Stores two creation functions in the service locator's factories; no model is made until the
 * locator calls one of them.
 */
#include "TQDeviceTreeServices.h"
#include "TQDevicesModel.h"
#include "TQGroupsModel.h"

#include <Model_ServiceLocator.h>

namespace TQDeviceTreeServices {

void install()
{
    Model_ServiceLocator::Factories& f = Model_ServiceLocator::factories();
    f.devices = [](QObject* parent) { return new TQDevicesModel(parent); };
    f.groups = [](QObject* parent) { return new TQGroupsModel(parent); };
}

} // namespace TQDeviceTreeServices
