/*
 * These functions sort the channels of a device or a group into those to open and those refused,
 * and they also set the stream type on the channels. ofDevice judges each channel by its preview
 * status, while ofGroup judges by the device's state and, for one recorder kind, by the connection
 * state of each channel. Both then ask LiveRights and report the refusals through showRefused;
 * placing the returned channels on cells is left to the caller.
 */
#include "WallChannelChoice.h"

#include "LivePasswordGate.h"
#include "LiveRights.h"
#include "LiveStreamRule.h"
#include "LiveToast.h"

#include <CXmlLanguage.h>
#include <TQDevice.h>
#include <TQDeviceKind.h>
#include <TQGroup.h>
#include <TQGroupChannel.h>
#include <TQGroupDevice.h>
#include <TQSeam.h>

bool WallChannelChoice::openable(const TQGroupChannel* channel)
{
    const int status = channel->getPreviewStatus();
    return status == TQGroupChannel::ClosedOnline || status == TQGroupChannel::OpenOnline;
}

void WallChannelChoice::setOpeningStream(TQGroupChannel* channel)
{
    // A channel without a device is treated as kind 0.
    const int kind = channel->m_device ? channel->m_device->devKind() : 0;
    channel->StreamType = ushort(LiveStreamRule::openingStreamType(kind));
}

void WallChannelChoice::showRefused(const QList<TQGroupChannel*>& refused, const QString& ending)
{
    // Only a single refused channel is named; several share one general text. The list must not be
    // empty, which both callers check first.
    QString text = refused.size() == 1 ? LoadStringFromID(576) + refused.first()->Name + QLatin1Char(' ')
                                       : LoadStringFromID(577);
    LiveToast::show(text + ending);
}

std::optional<QList<TQGroupChannel*>> WallChannelChoice::ofDevice(TQGroupDevice* device)
{
    // No value means the device was not online, as distinct from an empty list, which means it was
    // online but none of its channels may open.
    if (device->devStatus() != TQDevice::DEV_ONLINE) {
        LiveToast::show(LoadStringFromID(579));
        return std::nullopt;
    }
    const LiveRights* rights = &TQSeam<LiveRights>::one();
    QList<TQGroupChannel*> opened;
    QList<TQGroupChannel*> refused;
    bool offline = false;
    for (TQGroupChannel* channel : *device->getChannels()) {
        // The stream is set before the checks, so refused channels get it too; ofGroup sets it on
        // the opened ones only.
        setOpeningStream(channel);
        if (!openable(channel)) {
            refused.append(channel);
            offline = true;
        } else if (rights->liveView(channel)) {
            opened.append(channel);
        } else {
            refused.append(channel);
        }
    }
    // One offline channel decides the ending for the whole toast: three channels refused for
    // rights and one offline still end with the offline text.
    if (!refused.isEmpty())
        showRefused(refused, offline ? QStringLiteral("Channel offline!") : LoadStringFromID(1482));
    return opened;
}

QList<TQGroupChannel*> WallChannelChoice::ofGroup(TQGroup* group)
{
    const LiveRights* rights = &TQSeam<LiveRights>::one();
    QList<TQGroupChannel*> opened;
    QList<TQGroupChannel*> refused;
    bool skippedConnecting = false;
    for (TQGroupDevice* groupDevice : *group->toList()) {
        if (groupDevice->devStatus() == TQDevice::DEV_CONNECTING) {
            skippedConnecting = true;
            continue;
        }
        TQDevice* device = groupDevice->getRealDevice();
        // The device's channels count neither as opened nor as refused here, and the loop goes on
        // with the next device.
        if (LivePasswordGate::mustChange(device)) {
            LivePasswordGate::run(device, 573, 574, 575);
            continue;
        }
        const bool cameraClass = device && device->devKind() == DeviceKind::IpChannelRecorder;
        if (cameraClass && !device->hasChannelInfo())
            continue; // its channels' states are not known yet
        for (TQGroupChannel* channel : *groupDevice->getChannels()) {
            // A null device makes cameraClass false, so the test short-circuits before the device
            // is used. Devices of other kinds count as connected, and rights alone decide for
            // them.
            const bool connected = !cameraClass || device->channelConnectState(channel->NO) == 2;
            if (connected && rights->liveView(channel))
                opened.append(channel);
            else
                refused.append(channel);
        }
    }
    if (!refused.isEmpty()) {
        QString ending = LoadStringFromID(1482);
        if (skippedConnecting)
            ending += LoadStringFromID(578);
        showRefused(refused, ending);
    }
    for (TQGroupChannel* channel : opened)
        setOpeningStream(channel);
    return opened;
}
