// Gateway of the table TEmapObject: the hotspots and hot regions of every
// map. Every list of objects it returns holds new objects without a parent
// that the caller owns.
#pragma once

#include <TQDataBase.h>

#include <QList>

class TQEmapObject;

class TQEmapObjectTable : public TQDataBase
{
public:
    // A hotspot stores its channel, a hot region its linked map; an object
    // of another type is refused. The object gets the new row's ID.
    bool addEmapObject(TQEmapObject* object);
    bool modifyEmapObject(const TQEmapObject* object);
    bool deleteEmapObject(const TQEmapObject* object);
    // The hotspots of these channels, on every map (channels that left the
    // device tree).
    bool deleteHotspotsOfChannels(const QList<int>& channelIds);
    // The objects of one map.
    QList<TQEmapObject*> getEmapObjectsByEmapID(quint64 mapId);
    // The hotspots of every map.
    QList<TQEmapObject*> getALlEmapObjects();
    // One map ID per hotspot of the channel.
    QList<int> getEmapIdFromChannelID(int channelId);
    // One channel ID per object of every map; 0 for a hot region.
    QList<int> getAllChannleIds();

private:
    bool writeObject(const QString& hotspotSql, const QString& hotRegionSql, const TQEmapObject* object,
                     const QVariantList& tail);
    QList<TQEmapObject*> readObjects();
    QList<int> readInts();
};
