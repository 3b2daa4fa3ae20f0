// The icons of the group tree's rows: a group's, a placed device's by its
// device's state, a channel's by its playback or preview state, and the
// e-map tree's mark of a channel that stands on a map.
#pragma once

#include <QIcon>
#include <QVariant>

class TQGroupChannel;
class TQGroupDevice;

class TQGroupTreeIcons
{
public:
    // Takes the icons from the icon provider.
    void load();

    QVariant group() const { return m_group; }
    // Empty for a device state without an icon.
    QVariant device(const TQGroupDevice* device) const;
    // By a TQGroupChannel status; empty for an unknown one.
    QVariant channel(int status) const;
    // The preview status' icon, the alarm icon once the channel stands on
    // an e-map.
    QVariant emapChannel(const TQGroupChannel* channel) const;

private:
    QIcon m_group;
    QIcon m_device, m_deviceOffline, m_deviceLogout;
    QIcon m_channelDisconnect, m_channel, m_channelPreview, m_channelOfflineOnPreview;
    QIcon m_channelAlarm[4];
};
