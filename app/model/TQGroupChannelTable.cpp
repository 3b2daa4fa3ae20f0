#include "TQGroupChannelTable.h"
#include "TQGroupChannel.h"
#include "TQGroupDevice.h"

#include <TQSqlValue.h>

#include <QSqlQuery>

bool TQGroupChannelTable::addGroupChannel(TQGroupChannel* c)
{
    if (!c)
        return false;
    // VirtualChID is a row id kept unsigned in memory; SQLite stores signed
    // 64-bit integers, which every id it hands out fits.
    if (!run(QStringLiteral("INSERT INTO TGroupChannel(Name, GroupDeviceID, NO, StreamType, StreamContent, "
                            "StreamProtocol, OrderNum, VirtualChID) VALUES(?, ?, ?, ?, ?, ?, ?, ?)"),
             {tqText(c->Name), c->GroupDeviceID, uint(c->NO), uint(c->StreamType), uint(c->StreamContent),
              uint(c->StreamProtocol), uint(c->OrderNum), qint64(c->VirtualChID)}))
        return false;
    c->ID = m_query.lastInsertId().toLongLong();
    return true;
}

bool TQGroupChannelTable::modifyGroupChannel(TQGroupChannel* c)
{
    if (!c)
        return false;
    return run(QStringLiteral("UPDATE TGroupChannel SET Name = ?, StreamType = ?, StreamContent = ?, "
                              "StreamProtocol = ?, OrderNum = ?, VirtualChID = ? WHERE ID = ?"),
               {tqText(c->Name), uint(c->StreamType), uint(c->StreamContent), uint(c->StreamProtocol),
                uint(c->OrderNum), qint64(c->VirtualChID), c->ID});
}

bool TQGroupChannelTable::deleteGroupChannel(const TQGroupChannel* c)
{
    if (!c)
        return false;
    return run(QStringLiteral("DELETE FROM TGroupChannel WHERE ID = ?"), {c->ID});
}

namespace {

const QString kColumns = QStringLiteral("SELECT ID, Name, GroupDeviceID, NO, StreamType, StreamContent, "
                                        "StreamProtocol, OrderNum, VirtualChID FROM TGroupChannel ");

TQGroupChannel* channelOf(const QSqlQuery& q)
{
    auto* c = new TQGroupChannel(nullptr);
    c->ID = q.value(0).toLongLong();
    c->Name = q.value(1).toString();
    c->GroupDeviceID = q.value(2).toLongLong();
    c->NO = ushort(q.value(3).toLongLong());
    c->StreamType = ushort(q.value(4).toLongLong());
    c->StreamContent = ushort(q.value(5).toLongLong());
    c->StreamProtocol = ushort(q.value(6).toLongLong());
    c->OrderNum = ushort(q.value(7).toLongLong());
    c->VirtualChID = quint64(q.value(8).toLongLong());
    return c;
}

} // namespace

// Channels of equal OrderNum keep the order they were added in.
QList<TQGroupChannel*> TQGroupChannelTable::getGroupChannels(const TQGroupDevice* d)
{
    QList<TQGroupChannel*> channels;
    if (!d)
        return channels;
    m_query.setForwardOnly(true);
    if (!run(kColumns + QStringLiteral("WHERE GroupDeviceID = ? ORDER BY OrderNum, ID"), {d->ID}))
        return channels;
    while (m_query.next())
        channels.append(channelOf(m_query));
    m_query.finish();
    return channels;
}

QHash<qint64, QList<TQGroupChannel*>> TQGroupChannelTable::getAllGroupChannels()
{
    QHash<qint64, QList<TQGroupChannel*>> channels;
    m_query.setForwardOnly(true);
    if (!run(kColumns + QStringLiteral("ORDER BY GroupDeviceID, OrderNum, ID")))
        return channels;
    QList<TQGroupChannel*>* list = nullptr;
    qint64 device = 0;
    while (m_query.next()) {
        TQGroupChannel* c = channelOf(m_query);
        if (!list || c->GroupDeviceID != device) {
            device = c->GroupDeviceID;
            list = &channels[device];
        }
        list->append(c);
    }
    m_query.finish();
    return channels;
}
