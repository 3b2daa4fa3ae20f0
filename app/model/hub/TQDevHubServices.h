// Registers with the service locator how the device message hub and the
// LAN-search result model are made, and leads the group devices' alarms to
// the installed alarm sink. The start-up calls it before
// Model_ServiceLocator::createServices().
#pragma once

namespace TQDevHubServices {

void install();

} // namespace TQDevHubServices
