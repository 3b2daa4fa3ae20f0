// The device list file "Device.xml": root "tree", one element "NO" per
// placement of a device in the group tree, with the device's name, address,
// port, user name, enciphered password and its channels' names. Only the
// connection data travel back in: importing makes plain new devices.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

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
    int line = 0;         // read only: where the element starts
};

// An element of a file that makes no device, and why.
struct DeviceListRefusal
{
    enum Reason {
        BadPort,   // not a decimal number from 1 to 65535 (or missing)
        NoAddress, // "IP" missing or empty
    };
    Reason reason = BadPort;
    int line = 0;
    QString name;
    QString address;
    QString port; // the attribute as it stands
};

// What reading a file gave: the entries and the refused elements, or why
// nothing could be read.
struct DeviceListReading
{
    enum Failure {
        None,
        CannotOpen,
        Empty,          // no byte, or nothing but blanks
        CutShort,       // the document ends before its root element does
        NotXml,         // not well-formed XML
        NotADeviceList, // the root element is not "tree"
        Cancelled,
    };
    Failure failure = None;
    // The XML reader's words for NotXml; the root's name for NotADeviceList.
    QString detail;
    int line = 0;
    int column = 0;
    QList<DeviceListEntry> entries;
    QList<DeviceListRefusal> refused;

    bool ok() const { return failure == None; }
};

// What an export writes and what it leaves out.
struct DeviceListExport
{
    QList<DeviceListEntry> entries;
    // The devices the entries are for, each counted once.
    int devicesWritten = 0;
    // Devices that stand in no group, so have no element.
    QList<TQDevice*> notPlaced;
    // Written devices whose passwords do not fit the 32-byte block: their
    // "Password" is empty. Each device once, in list order.
    QList<TQDevice*> passwordNotWritten;
};

namespace DeviceListFile {

// One entry per placement: for each device in order, for each group in
// order, for each group device of the group that shows the device.
QList<DeviceListEntry> placements(const QList<TQDevice*>& devices, const QList<TQGroup*>& groups);
// The placements, and the devices the file leaves out or writes without
// their passwords.
DeviceListExport plan(const QList<TQDevice*>& devices, const QList<TQGroup*>& groups);

QByteArray toXml(const QList<DeviceListEntry>& entries);
// Writes the file readable by its owner only, all at once: a failed write
// leaves no file (and an existing one as it was). False on failure, with
// the system's words for it in reason when given.
bool write(const QString& path, const QList<DeviceListEntry>& entries, QString* reason = nullptr);

// Called now and then while a file is read, with the bytes read so far and
// the file's size; reading stops (Cancelled) when it answers false.
using Progress = std::function<bool(qint64 done, qint64 total)>;

// Reads the "NO" elements of the root "tree", in document order; comments,
// processing instructions, text and other elements make no entry. An
// element without an address or with a port that is not a number from 1 to
// 65535 is refused and the others are read. A file that is not a complete
// device list gives no entries at all.
DeviceListReading read(const QString& path, const Progress& progress = {});
DeviceListReading parse(const QByteArray& xml);

// New devices (no parent, not stored) for the entries, the ID type derived
// from each address.
QList<TQDevice*> toDevices(const QList<DeviceListEntry>& entries);

} // namespace DeviceListFile
