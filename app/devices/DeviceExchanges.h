// Device management's exchanges with devices outside a page of their own:
// the LAN search page as the device pages run it, and the forced change of a
// factory password as the device item and the live view ask for it. The
// composition root (ClientStartup::wire) calls install() once.
#pragma once

#include <QString>

class TQDevice;

namespace DeviceExchanges {

void install();

// Runs the password dialog for the device titled title and, when the device
// took the new password, stores it with the device through the devices
// model. True when the device took it.
bool changePasswordAndStore(TQDevice* device, const QString& title);

} // namespace DeviceExchanges
