/*
 * Builds the device hub and registers it at two seams: directly as the TQDeviceHub, and through a
 * small adapter that forwards the devices model's questions to it.
 */
#include "TQDevHubServices.h"
#include "DevMsgDistributor.h"

#include <TQDevicesModelHooks.h>
#include <TQSeam.h>

namespace {

// What the devices model asks the hub while it changes and deletes devices.
class HubDevicesPart : public QObject, public TQDevicesModelHooks
{
public:
    // The hub is also the QObject parent, so the adapter is deleted with it and needs no owner of
    // its own.
    explicit HubDevicesPart(DevMsgDistributor* hub)
        : QObject(hub)
        , m_hub(hub)
    {
    }
    bool realDevIsInUse(TQDevice* device) override { return m_hub->realDevIsInUse(device); }
    void clearAlarmCache(TQDevice* device) override { m_hub->clearAlarmCache(device); }

private:
    DevMsgDistributor* m_hub;
};

} // namespace

DevMsgDistributor* TQDevHubServices::makeMsgDistributor(QObject* parent)
{
    auto* hub = new DevMsgDistributor(parent);
    TQSeam<TQDeviceHub>::add(hub, hub);
    auto* devices = new HubDevicesPart(hub);
    TQSeam<TQDevicesModelHooks>::add(devices, devices);
    return hub;
}
