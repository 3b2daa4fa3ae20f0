/*
 * Reads and writes the rows of TDeviceRight. Reading builds one record per row, while writing
 * packs the two rights into a bit mask for the shared upsertRight(), inside framed().
 */
#include "TQDeviceRightTable.h"
#include "TQDeviceRight.h"
#include "TQUser.h"

namespace {

const TQRightTable::Layout& layout()
{
    // The column order matches the mask bits in setDeviceRights_internal(): DeviceConfig is bit 0,
    // Dualtalk bit 1.
    static const TQRightTable::Layout l{QStringLiteral("TDeviceRight"),
                                        {QStringLiteral("DeviceConfig"), QStringLiteral("Dualtalk")},
                                        QStringLiteral("UserID = ? AND DeviceID = ?")};
    return l;
}

} // namespace

QList<TQDeviceRight*> TQDeviceRightTable::getDeviceRights(TQUser* user)
{
    QList<TQDeviceRight*> out;
    if (!user || !run(QStringLiteral("SELECT UserID, DeviceID, DeviceConfig, Dualtalk FROM TDeviceRight WHERE UserID = ?"),
                      {user->ID}))
        return out;
    while (m_query.next()) {
        auto* r = new TQDeviceRight(nullptr);
        r->UserID = m_query.value(0).toLongLong();
        r->DeviceID = m_query.value(1).toLongLong();
        r->DeviceConfig = m_query.value(2).toLongLong() != 0;
        r->Dualtalk = m_query.value(3).toLongLong() != 0;
        out << r;
    }
    return out;
}

bool TQDeviceRightTable::setDeviceRights(TQUser* user, QList<TQDeviceRight*> rights)
{
    return framed([&] { return setDeviceRights_internal(user, rights); });
}

bool TQDeviceRightTable::setDeviceRights_internal(TQUser* user, QList<TQDeviceRight*> rights)
{
    if (!user)
        return false;
    // Stops at the first right that fails; an empty list succeeds. Entries must not be null.
    // Dualtalk alone gives mask 2, both rights give 3.
    for (const TQDeviceRight* r : rights)
        if (!upsertRight(layout(), QStringLiteral("DeviceID"), user->ID, r->DeviceID,
                         quint32(r->DeviceConfig) | quint32(r->Dualtalk) << 1))
            return false;
    return true;
}
