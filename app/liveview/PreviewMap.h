// The process-wide map from channels to the live tiles of wall cells that
// show them. The device message hub knows only device channels (device
// database id, channel number), and one device channel may be shown through
// several group channels (the device placed in two groups): its tiles are
// found through the same map, so that closing one tile cannot lose another.
// Tiles keep the map up to date as they bind and unbind channels; tiles of
// the stand-alone live window are never entered. GUI thread only.
#pragma once

#include <QList>
#include <QMap>
#include <QObject>

class PreviewVideo;
class TQGroupChannel;

struct devch_index
{
    qint64 deviceId = 0;
    quint16 channel = 0;

    bool operator<(const devch_index& o) const
    {
        return deviceId != o.deviceId ? deviceId < o.deviceId : channel < o.channel;
    }
    bool operator==(const devch_index& o) const
    {
        return deviceId == o.deviceId && channel == o.channel;
    }
};

class PreviewMap : public QObject
{
    Q_OBJECT
public:
    // A channel already mapped keeps its first tile.
    static void mapChToVideo(TQGroupChannel* channel, PreviewVideo* tile);
    // Removes the channel's entry; the tiles of other group channels of the
    // same device channel stay.
    static void breakChToVideoMap(TQGroupChannel* channel);
    // Removes every entry that names tile; a tile that goes away calls it,
    // so no entry outlives the tile.
    static void forgetVideo(PreviewVideo* tile);

    static PreviewVideo* getPreviewVideo(TQGroupChannel* channel);
    // Every tile that shows the device channel, through any group channel;
    // only stored devices (id not -1) are found.
    static QList<PreviewVideo*> tilesOf(const devch_index& key);

    static const QMap<TQGroupChannel*, PreviewVideo*>& channels() { return channelToVideo; }
    // The device channels shown, counted once each.
    static int deviceChannelCount();

private:
    static QMap<TQGroupChannel*, PreviewVideo*> channelToVideo;
};
