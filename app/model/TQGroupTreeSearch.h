// Finding channels in the group tree: by the names of group, placed device
// and channel (a stored layout names its channels so), by id (the e-map
// finds the channels its hot spots stand for), and whether a pointer is one
// of the tree's channels.
#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QtGlobal>

class TQGroup;
class TQGroupChannel;
class TQGroupDevice;
class TQGroupsModel;

class TQGroupTreeSearch
{
public:
    TQGroupTreeSearch(TQGroupsModel& model, const QList<TQGroup*>& groups) : m_model(model), m_groups(groups) {}

    // The first channel of that name in the first placed device of that
    // name in a group of that name; null when there is none.
    TQGroupChannel* channelByNames(const QString& groupName, const QString& deviceName,
                                   const QString& channelName) const;
    // The channels of the tree with these ids, keyed by id; each found one
    // is marked as standing on an e-map and its row repainted. Ids of no
    // channel are left out.
    QMap<int, TQGroupChannel*> markOnEmap(const QList<int>& channelIds);
    // The pointer is compared, never followed, so a freed channel can be
    // asked about.
    bool contains(const TQGroupChannel* channel) const;

    static TQGroupChannel* channelById(TQGroupDevice* device, qint64 id);
    // The ids of the channels below the item, in tree order.
    static QList<int> channelIds(const TQGroup* group);
    static QList<int> channelIds(const TQGroupDevice* device);

private:
    TQGroupsModel& m_model;
    const QList<TQGroup*>& m_groups;
};
