/*
 * Opens a device's configuration dialog and offers it to the live view.
 */
#include "RemoteConfigPages.h"

#include "RemoteConfigDialogBase.h"

#include <LiveViewPeers.h>
#include <TQDevice.h>
#include <TQSeam.h>

namespace RemoteConfigPages {

namespace {

class LiveViewPart : public LiveViewPeers
{
public:
    bool offersRemoteConfig() const override { return true; }
    bool runRemoteConfig(TQDevice* device, QWidget* parent) override
    {
        open(device, parent);
        return true;
    }
};

} // namespace

void open(TQDevice* device, QWidget* parent)
{
    // Anything but an online device is passed over silently; runRemoteConfig() answers true even
    // then.
    if (!device || device->devStatus() != TQDevice::DEV_ONLINE)
        return;
    RemoteConfigDialogBase dialog(device, parent);
    dialog.exec();
}

void install()
{
    // Static, so the registered address stays valid after install() returns.
    static LiveViewPart liveView;
    TQSeam<LiveViewPeers>::add(&liveView);
}

} // namespace RemoteConfigPages
