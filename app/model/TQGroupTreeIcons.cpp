/*
 * Loads the tree's icons by name and then picks one for a device or channel state. load() has to
 * run first; until then the lookups hand out null icons. A state without a case yields an empty
 * QVariant instead of an icon.
 */
#include "TQGroupTreeIcons.h"

#include "TQDevice.h"
#include "TQGroupChannel.h"
#include "TQGroupDevice.h"

#include <Model_IconProvider.h>

void TQGroupTreeIcons::load()
{
    auto icon = [](const char* name) { return QIcon(Model_IconProvider::GetByName(QLatin1String(name))); };
    m_group = icon("addgroup");
    m_device = icon("device");
    m_deviceOffline = icon("device-offline");
    m_deviceLogout = icon("device-logout");
    m_channelDisconnect = icon("channel-disconnect");
    m_channel = icon("channel");
    m_channelPreview = icon("channel-preview");
    m_channelOfflineOnPreview = icon("channel-offline-on-preview");
    for (QIcon& alarmIcon : m_channelAlarm)
        alarmIcon = icon("channle-alarm");
}

QVariant TQGroupTreeIcons::device(const TQGroupDevice* device) const
{
    switch (device->devStatus()) {
    // A placement without a device reports connecting and so gets the same icon as a device that
    // is still connecting.
    case TQDevice::DEV_ONLINE:
        return m_device;
    case TQDevice::DEV_CONNECTING:
        return m_deviceOffline;
    case TQDevice::DEV_OFFLINE:
        return m_deviceLogout;
    default:
        return QVariant();
    }
}

QVariant TQGroupTreeIcons::channel(int status) const
{
    switch (status) {
    case TQGroupChannel::ClosedOffline:
        return m_channelDisconnect;
    case TQGroupChannel::ClosedOnline:
        return m_channel;
    case TQGroupChannel::OpenOnline:
        return m_channelPreview;
    case TQGroupChannel::OpenOffline:
        return m_channelOfflineOnPreview;
    default:
        return QVariant();
    }
}

QVariant TQGroupTreeIcons::emapChannel(const TQGroupChannel* channel) const
{
    const int status = channel->previewStatus();
    // The range test guards the four-element array: status 3 on a map takes slot 3, while 4 or -1
    // falls through to the ordinary lookup by status.
    if (channel->m_onEmap && status >= 0 && status < 4)
        return m_channelAlarm[status];
    return this->channel(status);
}
