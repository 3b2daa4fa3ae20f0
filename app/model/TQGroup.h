// A group of the operator's device tree: one row of TGroup. It owns the
// devices placed in it, in OrderNum order, and derives its check state from
// theirs.
#pragma once

#include "TQGroupDevice.h"
#include "TQModel_Base.h"

#include <QHash>
#include <QList>
#include <QString>

class TQGroup : public TQModel_Base
{
    Q_OBJECT
public:
    // Read from the table: the gateway fills ID, Name and OrderNum.
    explicit TQGroup(TQModel_Base* parent);
    TQGroup(const QString& name, ushort orderNum, TQModel_Base* parent);
    // Takes the other group's ID and Name, without its devices (the
    // local-files tree builds its own groups this way).
    TQGroup(TQGroup* other, TQModel_Base* parent);
    // Deletes the devices, last first; no rows change.
    ~TQGroup() override;

    QList<TQGroupDevice*>* toList() { return &m_devices; }
    const QList<TQGroupDevice*>& devices() const { return m_devices; }
    // Null for a position outside the list.
    TQGroupDevice* getDevice(int index) const;
    void setName(const QString& name) { Name = name; }

    // Passes the state to every device, then stores it; true.
    bool setCheckState(uchar state) override;

    // Reloads the devices of the group, each linked to its device and with
    // its channels.
    void init();
    // The same with the rows already read (the whole tree loads in one read
    // per table): takes over the devices and, from channels, the lists of
    // those devices' channels by group device ID.
    void init(const QList<TQGroupDevice*>& devices, QHash<qint64, QList<TQGroupChannel*>>& channels);
    // Deletes the device's row and, when that worked, the device. A position
    // outside the list does nothing.
    void deleteGroupDevice(int index);
    void deleteDevice(TQGroupDevice* device);
    // Takes the device out of the list, without deleting it or its row;
    // false when it is not there.
    bool takeDevice(TQGroupDevice* device);
    // Puts a device (new, or moved from another group) into the list at the
    // position (clamped), as this group's child, connected to it.
    void insertDevice(int index, TQGroupDevice* device);
    // Destroys every device with its channels; no rows change.
    void deleteAllDevices();
    // The checked channels of every device, which are unchecked on the way.
    QList<TQGroupChannel*> getChannelCkecked();
    // 1 another device shows the same address and port, 2 another device
    // has the same name; 0 none.
    int checkDevice(TQGroupDevice* device, checkType_e kind) const;
    // Orders the devices by name (code units, case-sensitive); no rows
    // change.
    void SortDevices();
    void updataOrderNum() {}

    QString Name;
    ushort OrderNum = 0;
    int m_recordCheckState = 0; // record-schedule tree: 0 none, 1 some, 2 all channels
    mutable int m_rowHint = -1; // last known position among the groups

signals:
    void checkStateChange();
    void dostroyDev(TQGroupDevice* device);

public slots:
    void destroyedResponse(QObject* groupDevice);
    void checkStateChangeResponse();

private:
    void adopt(TQGroupDevice* device, const QList<TQGroupChannel*>& channels);
    void destroyDevice(TQGroupDevice* device);

    QList<TQGroupDevice*> m_devices; // owned
};
