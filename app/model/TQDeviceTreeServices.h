// Registers with the service locator how the devices model and the group
// tree model are made. The start-up calls it before
// Model_ServiceLocator::createServices().
#pragma once

namespace TQDeviceTreeServices {

void install();

} // namespace TQDeviceTreeServices
