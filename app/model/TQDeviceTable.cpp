#include "TQDeviceTable.h"
#include "TQDevice.h"
#include "TQSecretBox.h"

#include <TQAutoTransaction.h>
#include <TQSqlValue.h>

#include <QDebug>
#include <QMutex>
#include <QSet>

namespace {

enum class KeyKind { Name, DeviceID, AddressPort };

const QString kInsertDevice = QStringLiteral(
    "INSERT INTO TDevice(Name, Address, DeviceID, IDType, Port, User, Password, ChannelNum, IsVirtualDevice, "
    "FactoryType) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

KeyKind keyKind(const TQDevice* d)
{
    if (d->IsVirtualDevice)
        return KeyKind::Name;
    if (!d->DeviceID.isEmpty())
        return KeyKind::DeviceID;
    return KeyKind::AddressPort;
}

// Database files whose TDevice has been checked for FactoryType in this
// process. Kept per file, not per process: a file opened later for the
// device import may come from an older installation.
QMutex s_checkedMutex;
QSet<QString> s_checkedFiles;

// The stored columns, with the password sealed, in the order both the insert
// and the update name them; false when sealing failed. A device whose
// sealed password could not be read has an empty password until the
// operator enters it again: its stored value (unreadable) is kept, so
// that a restored key file still opens it.
bool storedValues(const TQDevice* d, const QString& unreadable, QVariantList* values)
{
    bool sealed = !unreadable.isEmpty() && d->Password.isEmpty();
    const QString password = sealed ? unreadable : TQSecretBox::seal(d->Password, &sealed);
    if (!sealed)
        return false;
    *values = {tqText(d->Name), tqText(d->Address), tqText(d->DeviceID), d->IDType, int(d->Port),
               tqText(d->User), tqText(password), qint64(d->ChannelNum), tqFlag(d->IsVirtualDevice),
               d->FactoryType};
    return true;
}

} // namespace

TQDeviceTable::TQDeviceTable()
    : m_insert(secondQuery())
{
    const QString file = m_db.databaseName();
    {
        QMutexLocker lock(&s_checkedMutex);
        if (file.isEmpty() || s_checkedFiles.contains(file))
            return;
    }
    // Files made by older versions lack the key indexes; only the program's
    // own file gets them; a file read for the device import is left alone.
    if (file == databasePath()) {
        probe(QStringLiteral("CREATE INDEX IF NOT EXISTS IdxDeviceAddress ON TDevice (Address, Port)"));
        probe(QStringLiteral("CREATE INDEX IF NOT EXISTS IdxDeviceDeviceID ON TDevice (DeviceID)"));
    }
    if (addFactoryColumnToTable()) {
        QMutexLocker lock(&s_checkedMutex);
        s_checkedFiles.insert(file);
    }
}

bool TQDeviceTable::addFactoryColumnToTable()
{
    if (probe(QStringLiteral("SELECT FactoryType FROM TDevice")))
        return true;
    if (!probe(QStringLiteral("ALTER TABLE TDevice ADD FactoryType INTEGER")))
        return true;
    return run(QStringLiteral("UPDATE TDevice SET FactoryType = 0"));
}

int TQDeviceTable::keyFree(const TQDevice* d)
{
    bool ok = false;
    switch (keyKind(d)) {
    case KeyKind::Name:
        ok = run(QStringLiteral("SELECT ID FROM TDevice WHERE Name = ?"), {tqText(d->Name)});
        break;
    case KeyKind::DeviceID:
        ok = run(QStringLiteral("SELECT ID FROM TDevice WHERE DeviceID = ?"), {tqText(d->DeviceID)});
        break;
    case KeyKind::AddressPort:
        ok = run(QStringLiteral("SELECT ID FROM TDevice WHERE Address = ? AND Port = ?"),
                 {tqText(d->Address), int(d->Port)});
        break;
    }
    const bool found = ok && m_query.next();
    m_query.finish();
    if (!ok)
        return Failed;
    return found ? Duplicate : Stored;
}

int TQDeviceTable::addDevice(TQDevice* d)
{
    if (!d)
        return Failed;
    if (const int free = keyFree(d); free != Stored)
        return free;
    QVariantList values;
    if (!storedValues(d, QString(), &values))
        return Failed;
    if (!run(m_insert, kInsertDevice, values))
        return Failed;
    d->ID = m_insert.lastInsertId().toLongLong();
    return Stored;
}

QList<int> TQDeviceTable::addDevices(const QList<TQDevice*>& devices)
{
    QList<int> results(devices.size(), int(Failed));
    if (devices.isEmpty())
        return results;
    TQAutoTransaction transaction;
    QList<qint64> ids(devices.size(), -1);
    for (int i = 0; i < devices.size(); ++i) {
        TQDevice* d = devices.at(i);
        if (!d)
            continue;
        // The rows stored so far in this transaction count too: a list that
        // holds one device twice stores it once.
        const int free = keyFree(d);
        if (free == Duplicate) {
            results[i] = Duplicate;
            continue;
        }
        QVariantList values;
        if (free != Stored || !storedValues(d, QString(), &values) || !run(m_insert, kInsertDevice, values))
            return QList<int>(devices.size(), int(Failed));
        ids[i] = m_insert.lastInsertId().toLongLong();
        results[i] = Stored;
    }
    if (!transaction.commit())
        return QList<int>(devices.size(), int(Failed));
    for (int i = 0; i < devices.size(); ++i)
        if (results.at(i) == Stored)
            devices.at(i)->ID = ids.at(i);
    return results;
}

int TQDeviceTable::modifyDevice(TQDevice* d)
{
    if (!d)
        return Failed;
    const KeyKind kind = keyKind(d);
    bool ok = false;
    switch (kind) {
    case KeyKind::Name:
        ok = run(QStringLiteral("SELECT Name FROM TDevice WHERE ID = ?"), {d->ID});
        break;
    case KeyKind::DeviceID:
        ok = run(QStringLiteral("SELECT DeviceID FROM TDevice WHERE ID = ?"), {d->ID});
        break;
    case KeyKind::AddressPort:
        ok = run(QStringLiteral("SELECT Address, Port FROM TDevice WHERE ID = ?"), {d->ID});
        break;
    }
    if (!ok || !m_query.next())
        return Failed;
    bool sameKey = false;
    switch (kind) {
    case KeyKind::Name:
        sameKey = m_query.value(0).toString() == d->Name;
        break;
    case KeyKind::DeviceID:
        sameKey = m_query.value(0).toString() == d->DeviceID;
        break;
    case KeyKind::AddressPort:
        sameKey = m_query.value(0).toString() == d->Address && m_query.value(1).toInt() == int(d->Port);
        break;
    }
    m_query.finish();
    if (!sameKey) {
        if (const int free = keyFree(d); free != Stored)
            return free;
    }
    if (!run(QStringLiteral("SELECT Password FROM TDevice WHERE ID = ?"), {d->ID}) || !m_query.next())
        return Failed;
    QString unreadable = m_query.value(0).toString();
    m_query.finish();
    bool readable = true;
    if (TQSecretBox::isSealed(unreadable))
        TQSecretBox::open(unreadable, &readable);
    if (readable)
        unreadable.clear();
    QVariantList values;
    if (!storedValues(d, unreadable, &values))
        return Failed;
    if (!run(QStringLiteral("UPDATE TDevice SET Name = ?, Address = ?, DeviceID = ?, IDType = ?, Port = ?, "
                            "User = ?, Password = ?, ChannelNum = ?, IsVirtualDevice = ?, FactoryType = ? "
                            "WHERE ID = ?"),
             values << d->ID))
        return Failed;
    return Stored;
}

int TQDeviceTable::modifyDeviceName(TQDevice* d, const QString& name)
{
    if (!d)
        return Failed;
    return run(QStringLiteral("UPDATE TDevice SET Name = ? WHERE ID = ?"), {tqText(name), d->ID}) ? Stored
                                                                                                 : Failed;
}

bool TQDeviceTable::deleteDevice(const TQDevice* d)
{
    if (!d)
        return false;
    return run(QStringLiteral("DELETE FROM TDevice WHERE ID = ?"), {d->ID});
}

QList<TQDevice*> TQDeviceTable::getDevices()
{
    QList<TQDevice*> devices;
    if (!run(QStringLiteral("SELECT ID, Address, DeviceID, IDType, Port, User, Password, ChannelNum, Name, "
                            "IsVirtualDevice, FactoryType FROM TDevice")))
        return devices;
    QList<QPair<qint64, QString>> legacy;
    m_unreadablePasswords = 0;
    while (m_query.next()) {
        auto* d = new TQDevice(nullptr);
        d->ID = m_query.value(0).toLongLong();
        d->Address = m_query.value(1).toString();
        d->DeviceID = m_query.value(2).toString();
        d->IDType = m_query.value(3).toInt();
        d->Port = quint16(m_query.value(4).toInt());
        d->User = m_query.value(5).toString();
        const QString stored = m_query.value(6).toString();
        bool readable = true;
        d->Password = TQSecretBox::open(stored, &readable);
        if (!readable)
            ++m_unreadablePasswords;
        d->ChannelNum = quint32(m_query.value(7).toLongLong());
        d->Name = m_query.value(8).toString();
        d->IsVirtualDevice = m_query.value(9).toInt() != 0;
        d->FactoryType = m_query.value(10).toInt();
        if (!stored.isEmpty() && !TQSecretBox::isSealed(stored))
            legacy.append({d->ID, stored});
        devices.append(d);
    }
    m_query.finish();
    // Passwords stored in the clear by older versions are encrypted now. Only
    // in this installation's own file: a file read for the device import
    // belongs to another installation, which could not read our key. Not
    // while sealed passwords cannot be read: that would make a new key in
    // place of a lost one without the operator knowing.
    if (!legacy.isEmpty() && m_unreadablePasswords == 0 && m_db.databaseName() == databasePath()) {
        for (const auto& row : legacy) {
            bool sealed = false;
            const QString password = TQSecretBox::seal(row.second, &sealed);
            if (sealed)
                run(QStringLiteral("UPDATE TDevice SET Password = ? WHERE ID = ? AND Password = ?"),
                    {tqText(password), row.first, tqText(row.second)});
        }
    }
    return devices;
}
