#include "TQGroupTreeSearch.h"

#include "TQGroup.h"
#include "TQGroupChannel.h"
#include "TQGroupDevice.h"
#include "TQGroupsModel.h"

#include <QSet>

namespace {

// The names of one tree's devices and channels mostly differ only in the
// number they end with ("Camera 12", "Camera 13"); the alarm list looks a
// channel up for each of thousands of alarms a second, so the length and
// the last character are compared before the whole text. They are read
// once per look-up, not again for every name of the tree.
class WantedName
{
public:
    explicit WantedName(const QString& name)
        : m_text(name), m_size(name.size()), m_last(m_size ? name.at(m_size - 1) : QChar())
    {
    }
    bool matches(const QString& name) const
    {
        return name.size() == m_size && (m_size == 0 || name.at(m_size - 1) == m_last) && name == m_text;
    }

private:
    QStringView m_text;
    qsizetype m_size;
    QChar m_last;
};

} // namespace

TQGroupChannel* TQGroupTreeSearch::channelByNames(const QString& groupName, const QString& deviceName,
                                                  const QString& channelName) const
{
    const WantedName group(groupName), device(deviceName), channel(channelName);
    for (const TQGroup* g : m_groups) {
        if (!group.matches(g->Name))
            continue;
        for (const TQGroupDevice* d : g->devices()) {
            if (!device.matches(d->Name))
                continue;
            for (TQGroupChannel* c : d->m_channels)
                if (channel.matches(c->Name))
                    return c;
        }
    }
    return nullptr;
}

QMap<int, TQGroupChannel*> TQGroupTreeSearch::markOnEmap(const QList<int>& channelIds)
{
    QMap<int, TQGroupChannel*> found;
    // A channel placed twice is listed twice; the walk ends once every
    // distinct id is found.
    const QSet<int> wanted(channelIds.cbegin(), channelIds.cend());
    if (wanted.isEmpty())
        return found;
    for (const TQGroup* group : std::as_const(m_groups)) {
        for (const TQGroupDevice* device : group->devices()) {
            for (TQGroupChannel* channel : device->m_channels) {
                if (!wanted.contains(int(channel->ID)))
                    continue;
                found.insert(int(channel->ID), channel);
                channel->m_onEmap = true;
                m_model.updateChannelhotSpot(channel);
                if (found.size() == wanted.size())
                    return found;
            }
        }
    }
    return found;
}

bool TQGroupTreeSearch::contains(const TQGroupChannel* channel) const
{
    if (!channel)
        return false;
    for (const TQGroup* group : std::as_const(m_groups))
        for (const TQGroupDevice* device : group->devices())
            for (const TQGroupChannel* c : device->m_channels)
                if (c == channel)
                    return true;
    return false;
}

TQGroupChannel* TQGroupTreeSearch::channelById(TQGroupDevice* device, qint64 id)
{
    if (!device)
        return nullptr;
    for (TQGroupChannel* channel : std::as_const(device->m_channels))
        if (channel->ID == id)
            return channel;
    return nullptr;
}

QList<int> TQGroupTreeSearch::channelIds(const TQGroup* group)
{
    QList<int> ids;
    if (group)
        for (const TQGroupDevice* device : group->devices())
            ids.append(channelIds(device));
    return ids;
}

QList<int> TQGroupTreeSearch::channelIds(const TQGroupDevice* device)
{
    QList<int> ids;
    if (device)
        for (const TQGroupChannel* channel : std::as_const(device->m_channels))
            ids.append(int(channel->ID));
    return ids;
}
