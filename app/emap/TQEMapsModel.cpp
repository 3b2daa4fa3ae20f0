/*
 * Keeps the list of maps and, for each channel, the maps it stands on, in step with the database
 * tables. Both are loaded by init when the model is made. Changes to maps go to the table first
 * and reach the list only when that succeeded, so the list doesn't run ahead of what is stored.
 * The placement pairs live in memory alone and are rebuilt from the stored hotspots, so whoever
 * adds or removes a hotspot has to update them too.
 */
#include "TQEMapsModel.h"

#include "TQEmap.h"
#include "TQEmapObject.h"
#include "TQEmapObjectTable.h"
#include "TQEmapTable.h"

#include <CXmlLanguage.h>
#include <Model_MsgHelper.h>
#include <TQAutoTransaction.h>
#include <TQGroupsModel.h>

#include <QDir>

TQEMapsModel::TQEMapsModel(TQGroupsModel* groups, QObject* parent)
    : QObject(parent)
    , m_groups(groups)
{
    init();
    if (m_groups)
        connect(m_groups, &TQGroupsModel::deleteItemForhotSpotDeleted, this, &TQEMapsModel::dropDeletedChannels);
}

TQEMapsModel::~TQEMapsModel()
{
    qDeleteAll(m_maps);
    m_maps.clear();
}

void TQEMapsModel::init()
{
    m_maps = TQEmapTable().getEmaps();

    QList<int> placed;
    const QList<TQEmapObject*> hotspots = TQEmapObjectTable().getALlEmapObjects();
    for (const TQEmapObject* object : hotspots) {
        // Other object types, such as hot regions, stand for no channel. A channel with two
        // hotspots is added twice, which gives it two entries in its pair list.
        if (object->Type != TQEmapObject::Hotspot)
            continue;
        placed.append(int(object->ChannelID));
        addChannelInEmapPair(int(object->ChannelID), int(object->EmapID));
    }
    qDeleteAll(hotspots);
    if (m_groups)
        m_groups->searchChannelsForEmap(placed);
}

bool TQEMapsModel::addEmap(TQEmap* map)
{
    if (!map)
        return false;
    if (!TQEmapTable().addEmapForPath(map)) {
        Msg() << LoadStringFromID(452);
        return false;
    }
    // The list owns the map from here on and the destructor deletes it; a parent left in place
    // would delete it a second time.
    map->setParent(nullptr);
    m_maps.append(map);
    return true;
}

bool TQEMapsModel::modifyEmap(TQEmap* map)
{
    if (!map)
        return false;
    TQEmap* listed = emapById(int(map->ID));
    if (!listed)
        return false;
    if (!TQEmapTable().modifyEmap(map)) {
        Msg() << LoadStringFromID(453);
        return false;
    }
    *listed = *map;
    return true;
}

bool TQEMapsModel::removeEMap(TQEmap* map)
{
    return m_maps.removeOne(map);
}

TQEmap* TQEMapsModel::emapById(int id) const
{
    for (TQEmap* map : m_maps)
        if (int(map->ID) == id)
            return map;
    return nullptr;
}

bool TQEMapsModel::checkEmapIdIsValid(int id) const
{
    return id == -1 || emapById(id);
}

bool TQEMapsModel::checkEmapNameDul(const QString& name) const
{
    for (const TQEmap* map : m_maps)
        if (map->Name == name)
            return true;
    return false;
}

bool TQEMapsModel::isPictureUsed(const QString& path, const TQEmap* except) const
{
    // Maps without a picture are skipped, since an empty path would otherwise match an empty one
    // asked for.
    const QString wanted = QDir::cleanPath(path);
    for (const TQEmap* map : m_maps)
        if (map != except && !map->Path.isEmpty() && QDir::cleanPath(map->Path) == wanted)
            return true;
    return false;
}

void TQEMapsModel::addChannelInEmapPair(int channelId, int emapId)
{
    m_channelPairs[channelId].append(emapId);
}

bool TQEMapsModel::removeChannelInEmapPair(int channelId, int emapId)
{
    // -1 clears the whole entry and returns false, so that caller gets no word that the channel is
    // on no map now.
    if (emapId == -1) {
        m_channelPairs.remove(channelId);
        return false;
    }
    auto it = m_channelPairs.find(channelId);
    // With maps [3, 3], removing 3 leaves [3] and returns false: the channel still stands there
    // once. A list of one is dropped without looking at which map it names, so the map given has
    // to be the one the channel stands on.
    if (it != m_channelPairs.end() && it->size() >= 2) {
        it->removeOne(emapId);
        return false;
    }
    m_channelPairs.remove(channelId);
    return true;
}

QList<int> TQEMapsModel::removeChannelInEmapPairByEmap(int emapId)
{
    QList<int> onNoMap;
    for (auto it = m_channelPairs.begin(); it != m_channelPairs.end(); ++it) {
        if (!it->contains(emapId))
            continue;
        // The size is read before the removal: a single entry that is this map means the channel
        // stands nowhere else. The emptied list stays in the map, and emapsOfChannel reads it the
        // same as no entry.
        if (it->size() == 1)
            onNoMap.append(it.key());
        it->removeOne(emapId);
    }
    return onNoMap;
}

void TQEMapsModel::dropDeletedChannels(QList<int> channelIds)
{
    if (channelIds.isEmpty())
        return;
    // A row ID of a deleted channel can be given to a new channel later; a
    // hotspot left behind would then show another camera.
    {
        TQAutoTransaction transaction;
        TQEmapObjectTable().deleteHotspotsOfChannels(channelIds);
    }
    for (int id : std::as_const(channelIds))
        m_channelPairs.remove(id);
}
