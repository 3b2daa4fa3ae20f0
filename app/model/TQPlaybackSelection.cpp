/*
 * Keeps the list of ticked channels in step with their check states. check() and takeAll() change
 * both; the remove functions change only the list and leave the channel's check state to the
 * caller. The channels are not owned, so they must leave the list before they are destroyed.
 */
#include "TQPlaybackSelection.h"

#include "TQDevice.h"
#include "TQGroupChannel.h"

#include <GlobalArg.h>
#include <Model_MsgHelper.h>

QString TQPlaybackSelection::limitText()
{
    return QStringLiteral("Only support 4 channel payback at the same time");
}

bool TQPlaybackSelection::check(TQGroupChannel* channel, int value)
{
    if (value == 2) {
        const unsigned* windows = GlobalArg::supportPlayBackWnd();
        // With 4 windows and 3 channels selected, a fourth is added; the next only brings the
        // message, and the call still returns true.
        if (windows && unsigned(m_channels.size()) < *windows) {
            m_channels.append(channel);
            channel->setCheckState(2);
        } else {
            Msg() << limitText();
        }
    } else if (value == 0) {
        if (!remove(channel))
            return false;
        channel->setCheckState(0);
    }
    return true;
}

QList<TQGroupChannel*> TQPlaybackSelection::takeAll()
{
    // Sets the field directly, so setCheckState() and what it may pass on do not run.
    for (TQGroupChannel* channel : std::as_const(m_channels))
        channel->m_checkState = 0;
    const QList<TQGroupChannel*> taken = m_channels;
    m_channels.clear();
    return taken;
}

bool TQPlaybackSelection::remove(TQGroupChannel* channel)
{
    const qsizetype i = m_channels.indexOf(channel);
    if (i < 0)
        return false;
    m_channels.removeAt(i);
    return true;
}

void TQPlaybackSelection::removeDevice(const TQDevice* device)
{
    if (!device)
        return;
    // Devices are matched by row id, not by pointer. The channels are read here, so they must
    // still exist.
    m_channels.removeIf([device](const TQGroupChannel* channel) {
        const TQDevice* d = channel->m_inVirtualDevice ? channel->m_virtualDevice : channel->m_device;
        return d && d->ID == device->ID;
    });
}

void TQPlaybackSelection::removeVirtualChannel(quint64 virtualChID)
{
    // The value -1 is never matched, so passing it removes nothing.
    if (virtualChID == quint64(-1))
        return;
    m_channels.removeIf([virtualChID](const TQGroupChannel* channel) {
        return channel && channel->m_inVirtualDevice && channel->VirtualChID == virtualChID;
    });
}
