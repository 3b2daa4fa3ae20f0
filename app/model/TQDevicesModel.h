// The one list of the stored devices, real and virtual. It owns every
// TQDevice, loads them at start-up and logs each real device in, answers
// lookups by row id, address, connection handle and row, offers the
// duplicate tests of the device dialogs, and shows the devices as the
// five-column table of the device-management page. Every placed device of
// the group tree points at one of these objects. Adding (TQDeviceAdmission),
// changing (TQDeviceSettingsEdit) and deleting devices (TQDeviceRemoval)
// are parts of their own, which change the list through the model's row
// functions.
#pragma once

#include "TQDeviceAdmission.h"
#include "TQDeviceRemoval.h"
#include "TQDeviceSettingsEdit.h"

#include <TqTableModel.h>

#include <QHash>
#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class TQDevice;
class TQVirtualChannel;

class TQDevicesModel : public TqTableModel
{
    Q_OBJECT
public:
    enum Column { StatusColumn = 0, NameColumn, AddressColumn, PortColumn, ChannelColumn, ColumnCount };
    // Flags of refresh() besides a fallen channel count.
    enum RefreshFlag { DevicesChanged = -2, DevicesDeleted = -3 };

    // Loads every stored device and starts the login of each real one.
    explicit TQDevicesModel(QObject* parent = nullptr);
    // Deletes the devices, last first, without logging them out: the main
    // window logs every device out at shutdown.
    ~TQDevicesModel() override;

    void init();

    // Lookups: the first device in row order that matches, null for none.
    TQDevice* getDevice(qint64 id) const;
    TQDevice* getDevice(QString& address) const;
    // The row must be valid.
    TQDevice* getDevice(int row) const;
    // Null for a null handle.
    TQDevice* getDevice(void* handle) const;
    QList<TQDevice*> toDeviceList() const { return m_deviceList; }
    TQDevice* devFromIndex(const QModelIndex& index) const;
    // Copies the settings of the index's device into out; false for an
    // invalid index.
    bool devFromIndexFormodify(QModelIndex& index, TQDevice& out) const;

    // Duplicate tests against the other devices (another row id): 1 taken,
    // 0 free. By name (byName) or by address text and port.
    int checkDevice(TQDevice* device, bool byName) const;
    // By name (byName) or by device ID text.
    int checkDevice(const qint64& id, const QString& text, bool byName) const;
    int checkDevice(const qint64& id, const QString& address, int port) const;
    void searchDevForName(const QString& name) { Q_UNUSED(name); }
    QString getLastError() const { return m_lastError; }

    // --- adding, changing and deleting devices
    // 0 added: the model owns the device, which starts its login (a real
    // one); with emitRefresh, refresh([device], DevicesChanged). -2 refused
    // (a listed device with the same ID text, name of a virtual device, or
    // address and port; or the device table refused the row): nothing
    // changed and the caller keeps the device.
    int addDevice(TQDevice* device, bool emitRefresh = true) { return m_admission.add(device, emitRefresh); }
    // Adds each in order, the rows in one transaction: 0 and one refresh
    // with those added when one was, else -2 and no signal. results, when
    // given, gets one code per device: 0 added, -1 refused as a duplicate
    // (of a listed device or of an earlier one of the list), -2 refused by
    // the device table. The time grows with the list and the devices held,
    // not with their product.
    int addDevices(QList<TQDevice*> devices, QList<int>* results = nullptr)
    {
        return m_admission.addAll(devices, results);
    }
    // Applies the operator's settings to the listed device with edited's
    // row id. New connection data end the session (asking first, with text
    // 445, while a channel is open) and start a new one; a name alone only
    // renames. The row is stored first: a refused row changes nothing.
    void modifyDevice(TQDevice& edited) { m_settings.apply(edited); }
    // Deletes the listed ones of the devices, each in a transaction of its
    // own and from memory only once committed, with their placed devices,
    // channels, member channels, rights, recordings and alarm linkage.
    void deleteDevices(const QList<TQDevice*>& devices, bool emitRefresh)
    {
        m_removal.removeDevices(devices, emitRefresh);
    }
    // The devices of the selected rows, asking first (text 446) for each one
    // in use; refresh(the devices it went on with, DevicesDeleted).
    void deleteDevices(const QList<QModelIndex>& rows) { m_removal.removeRows(rows); }
    // One member channel of a virtual device, and every placed channel that
    // shows it. False when nothing was deleted.
    bool deleteVirtualChannels(TQDevice* device, TQVirtualChannel* member)
    {
        return m_removal.removeMemberChannel(device, member);
    }

    // Starts the login of every device in row order (online and virtual
    // devices skip it).
    void loginAllDevice();
    void createConnect();
    // A device's state changed: repaints its status cell and passes it on.
    void updataDevState(TQDevice* device);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // --- the list's rows, changed and announced to the views. The parts
    // change the list only through these.
    // Whether the device is one of the list's.
    bool lists(const TQDevice* device) const { return m_deviceList.contains(device); }
    // The devices join the end of the list; each real one reports a changed
    // channel count to the model and starts its login.
    void appendDevices(const QList<TQDevice*>& devices);
    // The device's row leaves the list and the object is deleted, its
    // destroyed signal first; nothing for a device not listed.
    void removeDevice(TQDevice* device);
    // Repaints the device's row, every column.
    void repaintDevice(const TQDevice* device);

signals:
    // flag: DevicesChanged, DevicesDeleted (the pointers may only be
    // compared), or the new channel count of a device whose count fell.
    void refresh(QList<TQDevice*> devices, int flag);
    void modifyDev();

public slots:
    // From a device whose stored channel count changed.
    void updateChannelNumRes(int flag);

private:
    void releaseDevices();
    // The device's row, -1 when it is not listed.
    int rowOf(const TQDevice* device) const;

    class SessionPart;
    std::unique_ptr<SessionPart> m_sessionPart;

    QList<TQDevice*> m_deviceList; // owned; row = position
    // Row of each listed device, rebuilt after a removal: a status change
    // of every device of a long list must not search the list each time.
    mutable QHash<const TQDevice*, int> m_rows;
    mutable bool m_rowsStale = true;
    QStringList m_columnTitles;
    QString m_lastError;
    QIcon m_onlineIcon, m_connectingIcon, m_offlineIcon;
    TQDeviceAdmission m_admission{*this};
    TQDeviceSettingsEdit m_settings{*this};
    TQDeviceRemoval m_removal{*this};
};
