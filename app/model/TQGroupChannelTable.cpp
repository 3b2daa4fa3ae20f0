#include "TQGroupChannelTable.h"
#include "TQGroupChannel.h"
#include "TQGroupDevice.h"

#include <TQSqlValue.h>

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

QList<TQGroupChannel*> TQGroupChannelTable::getGroupChannels(const TQGroupDevice* d)
{
    QList<TQGroupChannel*> channels;
    if (!d)
        return channels;
    if (!run(QStringLiteral("SELECT ID, Name, GroupDeviceID, NO, StreamType, StreamContent, StreamProtocol, "
                            "OrderNum, VirtualChID FROM TGroupChannel WHERE GroupDeviceID = ? ORDER BY OrderNum"),
             {d->ID}))
        return channels;
    while (m_query.next()) {
        auto* c = new TQGroupChannel(nullptr);
        c->ID = m_query.value(0).toLongLong();
        c->Name = m_query.value(1).toString();
        c->GroupDeviceID = m_query.value(2).toLongLong();
        c->NO = ushort(m_query.value(3).toLongLong());
        c->StreamType = ushort(m_query.value(4).toLongLong());
        c->StreamContent = ushort(m_query.value(5).toLongLong());
        c->StreamProtocol = ushort(m_query.value(6).toLongLong());
        c->OrderNum = ushort(m_query.value(7).toLongLong());
        c->VirtualChID = quint64(m_query.value(8).toLongLong());
        channels.append(c);
    }
    m_query.finish();
    return channels;
}
