/*
 * Stores and reads the rows that place devices in groups. Writes go through the inherited run()
 * with bound values, while the reads open their own TQSqlRows on the same database and share one
 * column list and one row-to-object helper. Both reads return an empty container when the
 * statement fails, which looks the same as no rows.
 */
#include "TQGroupDeviceTable.h"
#include "TQGroup.h"
#include "TQGroupDevice.h"

#include <TQSqlRows.h>
#include <TQSqlValue.h>

#include <QSqlQuery>

bool TQGroupDeviceTable::addGroupDevice(TQGroupDevice* d)
{
    if (!d)
        return false;
    if (!run(QStringLiteral("INSERT INTO TGroupDevice(Name, DeviceID, GroupID, OrderNum) VALUES(?, ?, ?, ?)"),
             {tqText(d->Name), d->DeviceID, d->GroupID, uint(d->OrderNum)}))
        return false;
    // The new id comes from m_query, so it must be read before another statement runs on that
    // query.
    d->ID = m_query.lastInsertId().toLongLong();
    return true;
}

bool TQGroupDeviceTable::modifyGroupDevice(TQGroupDevice* d)
{
    if (!d)
        return false;
    return run(QStringLiteral("UPDATE TGroupDevice SET Name = ?, GroupID = ?, OrderNum = ? WHERE ID = ?"),
               {tqText(d->Name), d->GroupID, uint(d->OrderNum), d->ID});
}

bool TQGroupDeviceTable::deleteGroupDevice(const TQGroupDevice* d)
{
    if (!d)
        return false;
    return run(QStringLiteral("DELETE FROM TGroupDevice WHERE ID = ?"), {d->ID});
}

namespace {

// deviceOf() reads these columns by position, 0 to 4, so the order here and there must change
// together. The trailing space lets a WHERE or ORDER BY clause follow directly.
const QString kColumns = QStringLiteral("SELECT ID, Name, DeviceID, GroupID, OrderNum FROM TGroupDevice ");

TQGroupDevice* deviceOf(const TQSqlRows& row)
{
    auto* d = new TQGroupDevice(nullptr);
    d->ID = row.int64(0);
    d->Name = row.text(1);
    d->DeviceID = row.int64(2);
    d->GroupID = row.int64(3);
    d->OrderNum = ushort(row.int64(4));
    return d;
}

} // namespace

// Devices of equal OrderNum keep the order they were placed in.
QList<TQGroupDevice*> TQGroupDeviceTable::getGroupDevices(const TQGroup* g)
{
    QList<TQGroupDevice*> devices;
    if (!g)
        return devices;
    TQSqlRows rows(m_db);
    if (!rows.exec(kColumns + QStringLiteral("WHERE GroupID = ? ORDER BY OrderNum, ID"), {g->ID}))
        return devices;
    while (rows.next())
        devices.append(deviceOf(rows));
    return devices;
}

QHash<qint64, QList<TQGroupDevice*>> TQGroupDeviceTable::getAllGroupDevices()
{
    QHash<qint64, QList<TQGroupDevice*>> devices;
    TQSqlRows rows(m_db);
    if (!rows.exec(kColumns + QStringLiteral("ORDER BY GroupID, OrderNum, ID"), {}))
        return devices;
    while (rows.next()) {
        TQGroupDevice* d = deviceOf(rows);
        // The first device of a group creates its list. A group without devices has no entry, so
        // callers must expect a missing key.
        devices[d->GroupID].append(d);
    }
    return devices;
}
