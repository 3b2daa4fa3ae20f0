// The two process-wide maps from channels to the live tiles of wall cells
// that show them: by group channel, and by device channel (device database
// id, channel number) for the device message hub, which knows only the
// latter. Tiles keep them up to date as they bind and unbind channels; tiles
// of the stand-alone live window are never entered. GUI thread only.
#pragma once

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
    // A channel already mapped keeps its first tile. The device-channel
    // entry goes to the latest tile, and only for a stored device.
    static void mapChToVideo(TQGroupChannel* channel, PreviewVideo* tile);
    // Removes the channel's entry and its device-channel entry, which two
    // group channels of one device channel share.
    static void breakChToVideoMap(TQGroupChannel* channel);
    // Removes every entry that names tile; a tile that goes away calls it,
    // so no entry outlives the tile.
    static void forgetVideo(PreviewVideo* tile);

    static PreviewVideo* getPreviewVideo(TQGroupChannel* channel);
    static PreviewVideo* getPreviewVideo(const devch_index& key);

    static const QMap<TQGroupChannel*, PreviewVideo*>& channels() { return channelToVideo; }
    static int deviceChannelCount() { return chToVideo.size(); }

private:
    static QMap<TQGroupChannel*, PreviewVideo*> channelToVideo;
    static QMap<devch_index, PreviewVideo*> chToVideo;
};
