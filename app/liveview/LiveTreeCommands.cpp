/*
 * Each command reads the tree's current item when it runs, does nothing without one, and leaves
 * the work to the wall, the tiles, the talk, the clock setter or a LiveViewPeers part. Opening and
 * subscribing drop an offline device silently through onlineCurrentDevice(), while configuration
 * and talk answer it with toast 1043. Where passwordGate() is asked, it comes after the other
 * checks, so no password change starts for a device the command would refuse anyway.
 */
#include "LiveTreeCommands.h"

#include "DeviceClockSetter.h"
#include "LivePageBar.h"
#include "LivePasswordGate.h"
#include "LiveRights.h"
#include "LiveTalk.h"
#include "LiveToast.h"
#include "LiveViewPeers.h"
#include "PreviewMap.h"
#include "PreviewVideo.h"
#include "PreviewVideoFrame.h"
#include "TQVideoScreen.h"
#include "VideoControlBarManager.h"

#include <CXmlLanguage.h>
#include <TQDevice.h>
#include <TQGroup.h>
#include <TQGroupChannel.h>
#include <TQGroupDevice.h>
#include <TQLogging.h>
#include <TQSeam.h>

#include <QDebug>
#include <QVector>

LiveTreeCommands::LiveTreeCommands(Page page, TQVideoScreen* wall, LivePageBar* bar, LiveTalk* talk,
                                   DeviceClockSetter* clockSetter, QObject* parent)
    : QObject(parent)
    , m_page(std::move(page))
    , m_wall(wall)
    , m_bar(bar)
    , m_talk(talk)
    , m_clockSetter(clockSetter)
{
}

TQDevice* LiveTreeCommands::onlineCurrentDevice() const
{
    TQGroupDevice* groupDevice = m_page.currentDevice();
    if (!groupDevice || groupDevice->devStatus() != TQDevice::DEV_ONLINE)
        return nullptr;
    return groupDevice->getRealDevice();
}

// After false the caller gives up: the command is not resumed once the password change has run, so
// the user has to choose it again.
bool LiveTreeCommands::passwordGate(TQDevice* device)
{
    if (!LivePasswordGate::mustChange(device))
        return true;
    qCDebug(lcLiveView) << "RemoteCfg:ChangePwd";
    LivePasswordGate::run(device, 1040, 1041, 1042);
    return false;
}

void LiveTreeCommands::openAll()
{
    TQDevice* device = onlineCurrentDevice();
    if (!device || !passwordGate(device))
        return;
    TQGroupDevice* groupDevice = m_page.currentDevice();
    // The layout comes before the request, so that the channels open into a wall already fitted to
    // their number.
    m_page.fitLayout(int(device->ChannelNum));
    m_wall->openDeviceRequest(groupDevice, QModelIndex());
}

void LiveTreeCommands::closeAll()
{
    TQGroupDevice* groupDevice = m_page.currentDevice();
    if (!groupDevice)
        return;
    // Unlike opening, closing asks for neither an online device nor a password change, so the
    // tiles of a device that went offline can still be stopped. Channels without a tile are passed
    // over.
    for (TQGroupChannel* channel : *groupDevice->getChannels()) {
        PreviewVideo* tile = PreviewMap::getPreviewVideo(channel);
        if (tile && tile->videoFrame())
            tile->videoFrame()->stopPreview();
    }
    m_wall->controlBar()->hideControlBar();
    m_bar->cellsStopped();
}

void LiveTreeCommands::remoteConfig()
{
    TQGroupDevice* groupDevice = m_page.currentDevice();
    TQDevice* device = groupDevice ? groupDevice->getRealDevice() : nullptr;
    if (!device)
        return;
    // The menu entry is disabled without these rights; the command does not
    // rely on it.
    if (groupDevice->m_isVirtual || !TQSeam<LiveRights>::one().remoteConfig(device))
        return;
    if (device->devStatus() != TQDevice::DEV_ONLINE) {
        LiveToast::show(LoadStringFromID(1043));
        return;
    }
    if (!passwordGate(device))
        return;
    QWidget* window = m_page.window;
    // The part's own result is passed back: false from a part that has no dialog, true from one
    // that ran it.
    TQSeam<LiveViewPeers>::first([&](LiveViewPeers& p) { return p.runRemoteConfig(device, window); });
}

void LiveTreeCommands::toggleTalk()
{
    TQGroupDevice* groupDevice = m_page.currentDevice();
    // A virtual group device counts as no device here, so the command ends without even a toast.
    TQDevice* device = groupDevice && !groupDevice->m_isVirtual ? groupDevice->getRealDevice() : nullptr;
    if (!device)
        return;
    if (device->devStatus() != TQDevice::DEV_ONLINE) {
        LiveToast::show(LoadStringFromID(1043));
        return;
    }
    // The group device is handed over, not the real one: its address is the user value by which
    // LiveTalk recognises the talk when the device ends it.
    m_talk->toggle(groupDevice);
}

void LiveTreeCommands::subscribeAlarm(bool on)
{
    TQDevice* device = onlineCurrentDevice();
    if (!device || !passwordGate(device))
        return;
    m_page.currentDevice()->subScribeAlarm(on);
}

void LiveTreeCommands::setGroupClocks()
{
    TQGroup* group = m_page.currentGroup();
    if (!group)
        return;
    // The round trips run on a worker: a device that is slow to answer
    // holds up neither the page nor the other devices' toasts.
    QVector<std::shared_ptr<TQDeviceCallGate>> devices;
    for (TQGroupDevice* groupDevice : *group->toList()) {
        TQDevice* device = groupDevice->getRealDevice();
        // Setting a device's clock changes its configuration: the user's
        // right is checked here as well as on the menu.
        if (device && TQSeam<LiveRights>::one().userDevConfig(device))
            devices.append(device->callGate());
    }
    m_clockSetter->setClocks(devices);
}
