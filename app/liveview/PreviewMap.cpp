/*
 * Keeps one shared table from group channel to tile and answers look-ups in both directions.
 * Finding a tile by group channel is a direct look-up, while questions about a device channel walk
 * the table and translate each key on the way.
 */
#include "PreviewMap.h"

#include <TQDevice.h>
#include <TQGroupChannel.h>

#include <QLoggingCategory>

namespace {
// Each look-up of the hub traces a line: a category of their own, off unless
// switched on with QT_LOGGING_RULES, keeps them apart from the rest.
Q_LOGGING_CATEGORY(lcMap, "tq.liveview.map", QtWarningMsg)
} // namespace

// Keys are plain pointers and are dereferenced by the walks below, so a channel's entry must be
// removed before the channel is deleted.
QMap<TQGroupChannel*, PreviewVideo*> PreviewMap::channelToVideo;

namespace {

// The device channel a group channel shows; false for a device not stored.
bool deviceChannelOf(const TQGroupChannel* channel, devch_index& key)
{
    if (!channel || !channel->m_device || channel->m_device->ID == -1)
        return false;
    key = {channel->m_device->ID, channel->NO};
    return true;
}

} // namespace

void PreviewMap::mapChToVideo(TQGroupChannel* channel, PreviewVideo* tile)
{
    // To move a channel to another tile, breakChToVideoMap has to come first; otherwise this call
    // changes nothing.
    if (!channel || channelToVideo.contains(channel))
        return;
    channelToVideo.insert(channel, tile);
    qCDebug(lcMap) << "insert chid:" << channel->ID << "ch:" << channel->NO << "devid:"
                   << (channel->m_device ? channel->m_device->ID : 0) << "video:" << tile
                   << "size:" << channelToVideo.size();
}

void PreviewMap::breakChToVideoMap(TQGroupChannel* channel)
{
    if (!channel)
        return;
    channelToVideo.remove(channel);
    qCDebug(lcMap) << "delete id:" << (channel->m_device ? channel->m_device->ID : 0) << "ch:" << channel->NO
                   << "size:" << channelToVideo.size();
}

void PreviewMap::forgetVideo(PreviewVideo* tile)
{
    // erase returns the following iterator, so the loop advances by itself after a removal.
    for (auto it = channelToVideo.begin(); it != channelToVideo.end();)
        it = it.value() == tile ? channelToVideo.erase(it) : std::next(it);
}

PreviewVideo* PreviewMap::getPreviewVideo(TQGroupChannel* channel)
{
    // value does not insert, so asking for an unmapped channel leaves the table unchanged.
    return channelToVideo.value(channel, nullptr);
}

QList<PreviewVideo*> PreviewMap::tilesOf(const devch_index& key)
{
    QList<PreviewVideo*> tiles;
    for (auto it = channelToVideo.cbegin(); it != channelToVideo.cend(); ++it) {
        devch_index shown;
        if (deviceChannelOf(it.key(), shown) && shown == key && !tiles.contains(it.value()))
            tiles.append(it.value());
    }
    qCDebug(lcMap) << "tilesOf:" << key.deviceId << "ch:" << key.channel << "tiles:" << tiles;
    return tiles;
}

int PreviewMap::deviceChannelCount()
{
    QList<devch_index> shown;
    for (auto it = channelToVideo.cbegin(); it != channelToVideo.cend(); ++it) {
        devch_index key;
        // Two group channels that both stand for device 5, channel 2 count as one.
        if (deviceChannelOf(it.key(), key) && !shown.contains(key))
            shown.append(key);
    }
    return int(shown.size());
}
