/*
 * Opens a device's configuration dialog for callers that reach it through two seams. Both parts
 * forward to open(), which blocks until the dialog is closed, and install() adds them to their
 * seams.
 */
#include "RemoteConfigPages.h"

#include "RemoteConfigDialogBase.h"

#include <LiveViewPeers.h>
#include <ShellDialogs.h>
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

// The device list page and the device items.
class DevicePagesPart : public ShellDialogs
{
public:
    bool offersRemoteConfig() const override { return true; }
    void runRemoteConfig(TQDevice* device) override { open(device, nullptr); }
};

} // namespace

void open(TQDevice* device, QWidget* parent)
{
    if (!device || device->devStatus() != TQDevice::DEV_ONLINE)
        return;
    RemoteConfigDialogBase dialog(device, parent);
    dialog.exec();
}

void install()
{
    // Static, because the seam is handed the object's address and the part must outlive install().
    static LiveViewPart liveView;
    TQSeam<LiveViewPeers>::add(&liveView);
    static DevicePagesPart devicePages;
    TQSeam<ShellDialogs>::add(&devicePages);
}

} // namespace RemoteConfigPages
