/*
 * Reads device rows from a foreign SQLite file into unsaved TQDevice objects, then filters and
 * renames them against the program's own database. The caller runs read() first and hands its list
 * to prepare(), which replaces the list with the devices it kept. The two steps use separate
 * connections: a named temporary one for the file, and OwnDevices for the lookups.
 */
#include "DeviceImport.h"

#include <TQDataBase.h>
#include <TQDevice.h>
#include <TQSecretBox.h>
#include <TQSqlValue.h>

#include <TQLogging.h>
#include <QAtomicInteger>
#include <QDebug>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Makes each import's connection name unique (tqimport-1, tqimport-2 and so on), because
// addDatabase() replaces a connection whose name is already in use.
QAtomicInteger<quint64> s_importCounter;

// The lookups in the program's own TDevice; a lookup that fails counts as
// no row.
class OwnDevices : public TQDataBase
{
public:
    bool hasAddressPort(const QString& address, quint16 port)
    {
        return found(QStringLiteral("SELECT ID FROM TDevice WHERE Address = ? AND Port = ?"),
                     {tqText(address), int(port)});
    }
    bool hasName(const QString& name)
    {
        return found(QStringLiteral("SELECT ID FROM TDevice WHERE Name = ?"), {tqText(name)});
    }

private:
    bool found(const QString& sql, const QVariantList& values)
    {
        const bool hit = run(sql, values) && query().next();
        // Ends the SELECT after the first row, so that no open read stays behind on the program's
        // database. It also runs after a miss or an error.
        query().finish();
        return hit;
    }
};

bool readRows(QSqlDatabase& db, DeviceImport::Devices* devices)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT ID, Address, DeviceID, IDType, Port, User, Password, ChannelNum, Name, "
                               "IsVirtualDevice FROM TDevice"))) {
        qWarning().noquote() << "device import:" << ('"' + q.lastError().text() + '"');
        return false;
    }
    // The numbers passed to value() are positions in the SELECT list above, so a column added or
    // moved there must be moved here too.
    while (q.next()) {
        auto device = std::make_unique<TQDevice>(nullptr);
        device->ID = q.value(0).toLongLong();
        device->Address = q.value(1).toString();
        device->DeviceID = q.value(2).toString();
        device->IDType = q.value(3).toInt();
        device->Port = quint16(q.value(4).toUInt());
        device->User = q.value(5).toString();
        device->Password = TQSecretBox::open(q.value(6).toString());
        device->ChannelNum = q.value(7).toUInt();
        device->Name = q.value(8).toString();
        device->IsVirtualDevice = q.value(9).toBool();
        qCDebug(lcLocalSettings).noquote() << "device import:" << device->ID << device->Address << device->DeviceID
                           << device->IDType << device->Port;
        devices->push_back(std::move(device));
    }
    return true;
}

} // namespace

namespace DeviceImport {

bool read(const QString& path, Devices* devices)
{
    devices->clear();
    const QString name = QStringLiteral("tqimport-%1").arg(++s_importCounter);
    // The inner block destroys the QSqlDatabase handle before removeDatabase() runs; Qt warns
    // about a connection still in use if a handle is left.
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open())
            ok = readRows(db, devices);
        else
            qWarning().noquote() << "device import: cannot open" << path << ('"' + db.lastError().text() + '"');
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (!ok)
        devices->clear();
    return ok;
}

void prepare(Devices* devices)
{
    OwnDevices own;
    Devices kept;
    // A failed lookup counts as no row, so it keeps the device instead of dropping it.
    for (auto& device : *devices) {
        if (!own.hasAddressPort(device->Address, device->Port))
            kept.push_back(std::move(device));
    }
    // Names are compared with the stored devices only: an imported "Gate" becomes "Gate(1)" when a
    // "Gate" is stored.
    for (auto& device : kept) {
        if (own.hasName(device->Name))
            device->Name += QStringLiteral("(1)");
    }
    *devices = std::move(kept);
}

} // namespace DeviceImport
