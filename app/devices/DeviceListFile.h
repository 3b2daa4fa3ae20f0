// The device list file "Device.xml": root "tree", one element "NO" per
// placement of a device in the group tree, with the device's name, address,
// port, user name, enciphered password and its channels' names. Only the
// connection data travel back in: importing makes plain new devices.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TQDevice;
class TQGroup;

struct DeviceListEntry
{
    QString name;
    QString address;
    quint16 port = 0;
    QString user;
    QString password;
    QStringList channels; // written only
};

namespace DeviceListFile {

// One entry per placement: for each device in order, for each group in
// order, for each group device of the group that shows the device.
QList<DeviceListEntry> placements(const QList<TQDevice*>& devices, const QList<TQGroup*>& groups);

QByteArray toXml(const QList<DeviceListEntry>& entries);
// Writes the file readable by its owner only, all at once: a failed write
// leaves no file (and an existing one as it was). False on failure.
bool write(const QString& path, const QList<DeviceListEntry>& entries);

// Reads every child of the root, whatever the names; false (and nothing
// read) for a file that cannot be opened or is not well-formed XML.
bool read(const QString& path, QList<DeviceListEntry>& entries);
bool parse(const QByteArray& xml, QList<DeviceListEntry>& entries);

// New devices (no parent, not stored) for the entries, the ID type derived
// from each address.
QList<TQDevice*> toDevices(const QList<DeviceListEntry>& entries);

} // namespace DeviceListFile
