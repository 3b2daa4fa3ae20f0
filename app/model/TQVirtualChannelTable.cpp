/*
 * Each method runs one statement with bound values on the inherited m_query, and finishes the
 * query once it has what it needs. Members are written with their list position in RowNo, and
 * reading sorts by that column, so the order survives a round trip.
 */
#include "TQVirtualChannelTable.h"

#include "TQDevice.h"
#include "TQVirtualChannel.h"

bool TQVirtualChannelTable::addVirtualChannel(TQVirtualChannel* member)
{
    if (!member)
        return false;
    const bool ok = run(QStringLiteral("INSERT INTO TVirtualChannel(VirtualDeviceID, RealDeviceID, "
                                       "ChannelNo, RowNo) VALUES(?, ?, ?, ?)"),
                        {member->VirtualDeviceID, member->RealDeviceID, member->ChannelNo,
                         member->RowNo});
    // Read before finish(), which makes the query inactive.
    if (ok)
        member->ID = m_query.lastInsertId().toLongLong();
    m_query.finish();
    return ok;
}

bool TQVirtualChannelTable::addVirtualChannel(TQDevice*& device)
{
    // No device means nothing to store and counts as success, unlike in the other methods.
    if (!device)
        return true;
    const QList<TQVirtualChannel*> members = device->GetVirtualChsList();
    for (int i = 0; i < members.size(); ++i) {
        // Overwrites any earlier RowNo, so gaps left by removed members close: 0, 2, 5 becomes 0,
        // 1, 2.
        members[i]->RowNo = i;
        addVirtualChannel(members[i]);
    }
    return true;
}

bool TQVirtualChannelTable::modifyVirtualChannel(TQVirtualChannel* member)
{
    if (!member)
        return false;
    const bool ok = run(QStringLiteral("UPDATE TVirtualChannel SET RowNo = ? WHERE ID = ?"),
                        {member->RowNo, member->ID});
    m_query.finish();
    return ok;
}

// Matches the virtual side only; rows that use this device as the real one stay.
bool TQVirtualChannelTable::deleteVirtualChannel(const TQDevice* device)
{
    if (!device)
        return false;
    const bool ok = run(QStringLiteral("DELETE FROM TVirtualChannel WHERE VirtualDeviceID = ?"),
                        {device->ID});
    m_query.finish();
    return ok;
}

bool TQVirtualChannelTable::deleteVirtualChannel(const TQVirtualChannel* member)
{
    if (!member)
        return false;
    const bool ok = run(QStringLiteral("DELETE FROM TVirtualChannel WHERE ID = ?"), {member->ID});
    m_query.finish();
    return ok;
}

QList<TQVirtualChannel*> TQVirtualChannelTable::getVirtualChannels(TQDevice* device)
{
    QList<TQVirtualChannel*> members;
    if (!device)
        return members;
    // A failed query gives an empty list, the same as a device without members. The value()
    // positions below follow the column order of this SELECT.
    if (!run(QStringLiteral("SELECT ID, VirtualDeviceID, RealDeviceID, ChannelNo, RowNo "
                            "FROM TVirtualChannel WHERE VirtualDeviceID = ? ORDER BY RowNo"),
             {device->ID}))
        return members;
    while (m_query.next()) {
        auto* m = new TQVirtualChannel;
        m->ID = m_query.value(0).toLongLong();
        m->VirtualDeviceID = m_query.value(1).toLongLong();
        m->RealDeviceID = m_query.value(2).toLongLong();
        m->ChannelNo = m_query.value(3).toInt();
        m->RowNo = m_query.value(4).toInt();
        members.append(m);
    }
    m_query.finish();
    return members;
}
