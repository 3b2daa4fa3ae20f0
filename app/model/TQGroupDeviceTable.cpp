#include "TQGroupDeviceTable.h"
#include "TQGroup.h"
#include "TQGroupDevice.h"

#include <TQSqlValue.h>

#include <QSqlQuery>

bool TQGroupDeviceTable::addGroupDevice(TQGroupDevice* d)
{
    if (!d)
        return false;
    if (!run(QStringLiteral("INSERT INTO TGroupDevice(Name, DeviceID, GroupID, OrderNum) VALUES(?, ?, ?, ?)"),
             {tqText(d->Name), d->DeviceID, d->GroupID, uint(d->OrderNum)}))
        return false;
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

const QString kColumns = QStringLiteral("SELECT ID, Name, DeviceID, GroupID, OrderNum FROM TGroupDevice ");

TQGroupDevice* deviceOf(const QSqlQuery& q)
{
    auto* d = new TQGroupDevice(nullptr);
    d->ID = q.value(0).toLongLong();
    d->Name = q.value(1).toString();
    d->DeviceID = q.value(2).toLongLong();
    d->GroupID = q.value(3).toLongLong();
    d->OrderNum = ushort(q.value(4).toLongLong());
    return d;
}

} // namespace

// Devices of equal OrderNum keep the order they were placed in.
QList<TQGroupDevice*> TQGroupDeviceTable::getGroupDevices(const TQGroup* g)
{
    QList<TQGroupDevice*> devices;
    if (!g)
        return devices;
    m_query.setForwardOnly(true);
    if (!run(kColumns + QStringLiteral("WHERE GroupID = ? ORDER BY OrderNum, ID"), {g->ID}))
        return devices;
    while (m_query.next())
        devices.append(deviceOf(m_query));
    m_query.finish();
    return devices;
}

QHash<qint64, QList<TQGroupDevice*>> TQGroupDeviceTable::getAllGroupDevices()
{
    QHash<qint64, QList<TQGroupDevice*>> devices;
    m_query.setForwardOnly(true);
    if (!run(kColumns + QStringLiteral("ORDER BY GroupID, OrderNum, ID")))
        return devices;
    while (m_query.next()) {
        TQGroupDevice* d = deviceOf(m_query);
        devices[d->GroupID].append(d);
    }
    m_query.finish();
    return devices;
}
