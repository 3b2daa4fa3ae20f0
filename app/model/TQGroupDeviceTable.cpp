#include "TQGroupDeviceTable.h"
#include "TQGroup.h"
#include "TQGroupDevice.h"

#include <TQSqlValue.h>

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

QList<TQGroupDevice*> TQGroupDeviceTable::getGroupDevices(const TQGroup* g)
{
    QList<TQGroupDevice*> devices;
    if (!g)
        return devices;
    if (!run(QStringLiteral("SELECT ID, Name, DeviceID, GroupID, OrderNum FROM TGroupDevice "
                            "WHERE GroupID = ? ORDER BY OrderNum"),
             {g->ID}))
        return devices;
    while (m_query.next()) {
        auto* d = new TQGroupDevice(nullptr);
        d->ID = m_query.value(0).toLongLong();
        d->Name = m_query.value(1).toString();
        d->DeviceID = m_query.value(2).toLongLong();
        d->GroupID = m_query.value(3).toLongLong();
        d->OrderNum = ushort(m_query.value(4).toLongLong());
        devices.append(d);
    }
    m_query.finish();
    return devices;
}
