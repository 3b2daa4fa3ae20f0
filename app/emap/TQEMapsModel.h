// The process-wide list of maps and the record of which channels stand on
// which maps. Loaded once when it is made; afterwards the map list, the add
// and modify dialog and the map canvas change it through its operations.
// Map and channel IDs are taken as 32-bit integers.
#pragma once

#include <QList>
#include <QMap>
#include <QObject>

class TQEmap;
class TQGroupsModel;

class TQEMapsModel : public QObject
{
    Q_OBJECT
public:
    // Loads the maps and placements and marks the placed channels in the
    // device tree of groups (none: nothing is marked). Channels that leave
    // that tree leave every map.
    explicit TQEMapsModel(TQGroupsModel* groups, QObject* parent = nullptr);
    ~TQEMapsModel() override;

    void init();

    // Stores a new map (name and path) and takes it over. On failure the
    // map is gone (the caller must not use it again) and a toast says so.
    bool addEmap(TQEmap* map);
    // Stores the values of map into the listed map of the same ID; the
    // caller keeps map. False without a toast when no map has that ID.
    bool modifyEmap(TQEmap* map);
    // Takes this very map out of the list and hands it back to the caller,
    // who deletes it.
    bool removeEMap(TQEmap* map);
    QList<TQEmap*> toList() const { return m_maps; }
    TQEmap* emapById(int id) const;

    // -1 (the map list) and the ID of a listed map.
    bool checkEmapIdIsValid(int id) const;
    // A listed map has exactly this name.
    bool checkEmapNameDul(const QString& name) const;
    // A listed map other than except has this picture file.
    bool isPictureUsed(const QString& path, const TQEmap* except = nullptr) const;

    // One more placement of the channel on the map.
    void addChannelInEmapPair(int channelId, int emapId);
    // Forgets one placement, or with -1 all of the channel's. True when the
    // channel had one placement or none left to keep: it is on no map now.
    bool removeChannelInEmapPair(int channelId, int emapId);
    // Forgets the placements on one map; returns the channels that stood on
    // that map and on no other.
    QList<int> removeChannelInEmapPairByEmap(int emapId);
    // The maps the channel stands on, one entry per placement.
    QList<int> emapsOfChannel(int channelId) const { return m_channelPairs.value(channelId); }

public slots:
    // Channels deleted from the device tree: their hotspots leave every
    // map, stored and in memory.
    void dropDeletedChannels(QList<int> channelIds);

private:
    TQGroupsModel* m_groups;
    QList<TQEmap*> m_maps;                  // owned
    QMap<int, QList<int>> m_channelPairs;   // channel -> maps, one per hotspot
};
