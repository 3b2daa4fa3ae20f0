// Small services of the device message hub: the live view's page-switch
// clock, the FTP upgrade relay and the in-use queries.
#include "DevMsgDistributor.h"
#include "DevFtpUpgradeWindow.h"

#include <TQDevice.h>
#include <TQGroup.h>
#include <TQGroupChannel.h>
#include <TQGroupDevice.h>

#include <QTimer>

// ---------------------------------------------------------------------------
// Page-switch clock

void DevMsgDistributor::startMultiScreenSwitch(int ms)
{
    // Whole seconds, rounded down: 2500 ms gives a period of 2.
    m_switchPeriod = ms / 1000;
    m_switchRemaining = m_switchPeriod;
    if (ms < 1000) {
        // A period of 0 would ask for a page switch on every tick while
        // telling the menus the clock is stopped.
        m_switchTimer->stop();
        return;
    }
    m_switchTimer->start(ScreenSwitchTickMs);
    emit syncAllScreenSwitchRequest();
}

void DevMsgDistributor::stopMultiScreenSwitch()
{
    m_switchTimer->stop();
    // The -1 tells a stopped clock from a running one, whose ticks count down to 0.
    emit screenSwitchRemainTick(-1);
}

bool DevMsgDistributor::screenSwitchRunning() const
{
    return m_switchTimer->isActive();
}

// Sends the seconds left after this tick. With a period of 3 the ticks send 2, 1 and 0; the one
// that sends 0 also refills the count to 3 and asks for the next page.
void DevMsgDistributor::processScreenSwitch()
{
    const int before = m_switchRemaining;
    m_switchRemaining = before - 1;
    emit screenSwitchRemainTick(m_switchRemaining);
    if (before <= 1) {
        // Refilled before the signal, so that a directly connected slot which starts the clock
        // with another period keeps its new count.
        m_switchRemaining = m_switchPeriod;
        emit multiScreenSwitchRequest();
    }
}

// ---------------------------------------------------------------------------
// FTP firmware upgrade

void DevMsgDistributor::StartFtpUpgrade(TQDevice* device)
{
    // Only lists the device; unlike InstantFtpUpgrade, this makes no call for an immediate
    // upgrade.
    ftpWindow().addFtpDevice(device);
}

void DevMsgDistributor::InstantFtpUpgrade(TQDevice* device)
{
    // Listed first, so that the device has been handed over before the immediate upgrade is asked
    // for.
    ftpWindow().addFtpDevice(device);
    ftpWindow().instantFtpUpgrade();
}

// The window check holds back removals only: an update with remove false is passed on whether or
// not the window exists, and the window's answer is returned.
bool DevMsgDistributor::UpdateFtpUpgradeStatus(TQDevice* device, unsigned char status, unsigned char progress,
                                               bool remove)
{
    // A device going offline must not open a window that was never shown.
    if (remove && !ftpWindow().hasFtpUpgradeWindow())
        return false;
    return ftpWindow().updateFtpStatus(device, status, progress, remove);
}

// ---------------------------------------------------------------------------
// In-use queries

namespace {

// An open channel counts even while it is offline.
bool open(TQGroupChannel::STATUS s)
{
    return s == TQGroupChannel::OpenOnline || s == TQGroupChannel::OpenOffline;
}

} // namespace

// Either an open preview or an open playback is enough; a null channel is not in use. The other
// queries below all end in this test.
bool DevMsgDistributor::groupChIsInUse(TQGroupChannel* channel)
{
    return channel && (open(channel->previewStatus()) || open(channel->playbackStatus()));
}

// One channel in use is enough. A group device without channels is not in use, since any_of finds
// nothing in an empty list.
bool DevMsgDistributor::groupDevIsInUse(TQGroupDevice* groupDevice)
{
    if (!groupDevice)
        return false;
    const QList<TQGroupChannel*> channels = *groupDevice->getChannels();
    return std::any_of(channels.cbegin(), channels.cend(), [this](TQGroupChannel* c) { return groupChIsInUse(c); });
}

// Hands the question down from the group to its group devices and their channels, and stops at the
// first one in use.
bool DevMsgDistributor::groupIsInUse(TQGroup* group)
{
    if (!group)
        return false;
    const QList<TQGroupDevice*> devices = group->devices();
    return std::any_of(devices.cbegin(), devices.cend(), [this](TQGroupDevice* gd) { return groupDevIsInUse(gd); });
}

// A real device is judged through the group devices that getDevList puts in the list; if it puts
// none there, the answer is false.
bool DevMsgDistributor::realDevIsInUse(TQDevice* device)
{
    QList<TQGroupDevice*> list;
    getDevList(device, list, false);
    return std::any_of(list.cbegin(), list.cend(), [this](TQGroupDevice* gd) { return groupDevIsInUse(gd); });
}

bool DevMsgDistributor::IsVirtualDevInUse(unsigned long long virtualDeviceId)
{
    QList<TQGroupDevice*> list;
    getDevList(virtualDeviceId, list);
    return std::any_of(list.cbegin(), list.cend(), [this](TQGroupDevice* gd) { return groupDevIsInUse(gd); });
}

// Narrower than IsVirtualDevInUse: the given channel of the given real device must itself be open,
// not just some channel of the virtual device.
bool DevMsgDistributor::IsVirtualChannelInUse(unsigned long long virtualDeviceId, unsigned long long realDeviceId,
                                              int channel)
{
    QList<TQGroupDevice*> list;
    getDevList(virtualDeviceId, list);
    return std::any_of(list.cbegin(), list.cend(), [&](TQGroupDevice* gd) {
        return groupDevIsInUse(gd, realDeviceId, channel);
    });
}

bool DevMsgDistributor::groupDevIsInUse(TQGroupDevice* groupDevice, unsigned long long realDeviceId, int channel)
{
    if (!groupDevice)
        return false;
    const QList<TQGroupChannel*> channels = *groupDevice->getChannels();
    return std::any_of(channels.cbegin(), channels.cend(), [&](TQGroupChannel* c) {
        // One and the same channel must pass every test. The null check has to come first because
        // the next test reads the device's ID, which is cast to compare as unsigned with
        // realDeviceId.
        return c->m_device && static_cast<unsigned long long>(c->m_device->ID) == realDeviceId && c->NO == channel
            && groupChIsInUse(c);
    });
}
