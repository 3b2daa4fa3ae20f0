// Base of the objects of the device tree: groups, group devices, group
// channels and devices. It carries the check state of the channel trees with
// check boxes, the object type that tells the tree levels apart, and the row
// id of the object's table row.
#pragma once

#include <QObject>

class TQModel_Base : public QObject
{
    Q_OBJECT
public:
    enum ObjectType { GroupType = 0, DeviceType = 1, ChannelType = 2 };

    TQModel_Base(int type, QObject* parent);

    // Stores the state (0 unchecked, 1 partly, 2 checked); subclasses pass
    // it on to their children or parents.
    virtual bool setCheckState(uchar state);

    uchar m_checkState = 0;
    // Partial-check mark in the alarm-strategy tree: 0 none, 1 some, 2 all.
    uchar m_alarmCheckState = 0;
    int m_type;
    // Row id; set by the subclass or by whoever fills the object (-1 for a
    // device not stored yet).
    qint64 ID = -1;

signals:
    // Emitted by a subclass just before it is destroyed, so owners and views
    // drop it.
    void destroyedRequest(QObject* sender);
};
