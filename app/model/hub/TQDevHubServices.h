// The device message hub's part of the service locator's seam: it makes the
// hub, which becomes the device sessions' hub (TQSeam<TQDeviceHub>) at once,
// before the devices model logs the first device in, and stays it until it
// is destroyed. Added once by the start-up (and by tests that make the hub
// through a locator).
#pragma once

#include <LocatorServices.h>

class TQDevHubServices : public LocatorServices
{
public:
    DevMsgDistributor* makeMsgDistributor(QObject* parent) override;
};
