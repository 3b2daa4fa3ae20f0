#include "PreviewMap.h"

#include <TQDevice.h>
#include <TQGroupChannel.h>

#include <QLoggingCategory>

namespace {
// Each look-up of the hub traces a line: a category of their own, off unless
// switched on with QT_LOGGING_RULES, keeps them apart from the rest.
Q_LOGGING_CATEGORY(lcMap, "tq.liveview.map", QtWarningMsg)
} // namespace

QMap<TQGroupChannel*, PreviewVideo*> PreviewMap::channelToVideo;
QMap<devch_index, PreviewVideo*> PreviewMap::chToVideo;

void PreviewMap::mapChToVideo(TQGroupChannel* channel, PreviewVideo* tile)
{
    if (!channel || channelToVideo.contains(channel))
        return;
    channelToVideo.insert(channel, tile);
    if (channel->m_device && channel->m_device->ID != -1) {
        chToVideo.insert({channel->m_device->ID, channel->NO}, tile);
        qCDebug(lcMap) << "insert chid:" << channel->ID << "ch:" << channel->NO << "devid:"
                 << channel->m_device->ID << "video:" << tile << "size:" << chToVideo.size();
    }
}

void PreviewMap::breakChToVideoMap(TQGroupChannel* channel)
{
    if (!channel)
        return;
    channelToVideo.remove(channel);
    const qint64 deviceId = channel->m_device ? channel->m_device->ID : 0;
    chToVideo.remove({deviceId, channel->NO});
    qCDebug(lcMap) << "delete id:" << deviceId << "ch:" << channel->NO << "size:" << chToVideo.size();
}

void PreviewMap::forgetVideo(PreviewVideo* tile)
{
    for (auto it = channelToVideo.begin(); it != channelToVideo.end();)
        it = it.value() == tile ? channelToVideo.erase(it) : std::next(it);
    for (auto it = chToVideo.begin(); it != chToVideo.end();)
        it = it.value() == tile ? chToVideo.erase(it) : std::next(it);
}

PreviewVideo* PreviewMap::getPreviewVideo(TQGroupChannel* channel)
{
    return channelToVideo.value(channel, nullptr);
}

PreviewVideo* PreviewMap::getPreviewVideo(const devch_index& key)
{
    PreviewVideo* tile = chToVideo.value(key, nullptr);
    qCDebug(lcMap) << "getPreviewVideo:" << key.deviceId << "ch:" << key.channel << "pvideo:" << tile;
    return tile;
}
