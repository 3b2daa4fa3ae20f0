// Gateway of the table TDevice: devices are added, changed, renamed, deleted
// and loaded through it, with the duplicate rules of a device's key (a
// virtual device's name, a device ID when set, else address and port).
// Passwords are encrypted on the way in and decrypted on the way out.
#pragma once

#include <TQDataBase.h>

#include <QList>

class TQDevice;

class TQDeviceTable : public TQDataBase
{
public:
    enum Result { Stored = 0, Failed = 1, Duplicate = 2 };

    // Adds the FactoryType column first, once per database file, when the
    // file lacks it.
    TQDeviceTable();

    // True when the column exists, was added and filled, or could not be
    // added; false only when filling it failed.
    bool addFactoryColumnToTable();

    // 0 stored (the device's ID set to the new row's id), 1 failure, 2 a
    // device with the same key exists.
    int addDevice(TQDevice* device);
    // Adds the devices in order in one transaction, one result each as
    // addDevice's; a device whose key a row or an earlier device of the
    // list holds is a Duplicate. Keys are looked up by index, so a long list
    // takes time in proportion to its length. When the transaction fails
    // nothing is stored: every result is Failed and every ID stays as it
    // was.
    QList<int> addDevices(const QList<TQDevice*>& devices);
    // 0 stored, 1 failure or no row with the device's ID, 2 another row has
    // the device's new key.
    int modifyDevice(TQDevice* device);
    // 0 renamed, 1 failure; the device object is left as it is.
    int modifyDeviceName(TQDevice* device, const QString& name);
    // Deletes the row; its group devices, their channels and every right on
    // them go with it.
    bool deleteDevice(const TQDevice* device);
    // Every stored device as a new object without parent that the caller
    // owns; an empty list on failure.
    QList<TQDevice*> getDevices();
    // The sealed passwords the last getDevices() could not read (the key
    // file is missing, unsafe or another one): those devices read with an
    // empty password, and storing them again keeps the sealed value until a
    // new password is entered.
    int unreadablePasswords() const { return m_unreadablePasswords; }

private:
    int m_unreadablePasswords = 0;
    // The insert keeps its compiled statement beside the key lookups.
    QSqlQuery m_insert;

    // Stored when no row holds the device's key, Duplicate when one does,
    // Failed when the lookup failed.
    int keyFree(const TQDevice* device);
};
