/*
 * Translates between channel objects and rows of TGroupChannel. Writes bind their values by
 * position, and both reads share one column list and one row converter. The objects read are bare:
 * TQGroupDevice::init() later gives them a parent and links them to their device.
 */
#include "TQGroupChannelTable.h"
#include "TQGroupChannel.h"
#include "TQGroupDevice.h"

#include <TQSqlRows.h>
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
    // Read right after the insert, before another insert can replace the value. Rows added by a
    // trigger do not disturb it, as SQLite restores the last row id when the trigger ends.
    c->ID = m_query.lastInsertId().toLongLong();
    return true;
}

bool TQGroupChannelTable::modifyGroupChannel(TQGroupChannel* c)
{
    if (!c)
        return false;
    // The values follow the order of the question marks, with the ID last for the WHERE clause.
    return run(QStringLiteral("UPDATE TGroupChannel SET Name = ?, StreamType = ?, StreamContent = ?, "
                              "StreamProtocol = ?, OrderNum = ?, VirtualChID = ? WHERE ID = ?"),
               {tqText(c->Name), uint(c->StreamType), uint(c->StreamContent), uint(c->StreamProtocol),
                uint(c->OrderNum), qint64(c->VirtualChID), c->ID});
}

bool TQGroupChannelTable::deleteGroupChannel(const TQGroupChannel* c)
{
    if (!c)
        return false;
    // Only the row goes; the object stays with its owner.
    return run(QStringLiteral("DELETE FROM TGroupChannel WHERE ID = ?"), {c->ID});
}

namespace {

// channelOf() reads these columns by position, so a change of order here must be repeated there.
const QString kColumns = QStringLiteral("SELECT ID, Name, GroupDeviceID, NO, StreamType, StreamContent, "
                                        "StreamProtocol, OrderNum, VirtualChID FROM TGroupChannel ");

TQGroupChannel* channelOf(const TQSqlRows& row)
{
    auto* c = new TQGroupChannel(nullptr);
    c->ID = row.int64(0);
    c->Name = row.text(1);
    c->GroupDeviceID = row.int64(2);
    c->NO = ushort(row.int64(3));
    c->StreamType = ushort(row.int64(4));
    c->StreamContent = ushort(row.int64(5));
    c->StreamProtocol = ushort(row.int64(6));
    c->OrderNum = ushort(row.int64(7));
    // Reverses the cast to signed made when the row was written.
    c->VirtualChID = quint64(row.int64(8));
    return c;
}

} // namespace

// Channels of equal OrderNum keep the order they were added in.
QList<TQGroupChannel*> TQGroupChannelTable::getGroupChannels(const TQGroupDevice* d)
{
    QList<TQGroupChannel*> channels;
    if (!d)
        return channels;
    TQSqlRows rows(m_db);
    if (!rows.exec(kColumns + QStringLiteral("WHERE GroupDeviceID = ? ORDER BY OrderNum, ID"), {d->ID}))
        return channels;
    while (rows.next())
        channels.append(channelOf(rows));
    return channels;
}

QHash<qint64, QList<TQGroupChannel*>> TQGroupChannelTable::getAllGroupChannels()
{
    QHash<qint64, QList<TQGroupChannel*>> channels;
    // Sixteen thousand rows at a large site: read typed, without a QVariant
    // per column.
    TQSqlRows rows(m_db);
    if (!rows.exec(kColumns + QStringLiteral("ORDER BY GroupDeviceID, OrderNum, ID"), {}))
        return channels;
    // Points to the list of the current device, which saves a hash lookup per row. This relies on
    // the sort by GroupDeviceID: rows of devices 4, 4 and 7 need two lookups.
    QList<TQGroupChannel*>* list = nullptr;
    qint64 device = 0;
    while (rows.next()) {
        TQGroupChannel* c = channelOf(rows);
        // The null test covers the first row, even if its GroupDeviceID is 0. An insertion may
        // move the hash's contents, but the pointer is fetched anew whenever a key can be added.
        if (!list || c->GroupDeviceID != device) {
            device = c->GroupDeviceID;
            list = &channels[device];
        }
        list->append(c);
    }
    return channels;
}
