// Fixture of the group tree and devices model tests: stores devices, groups,
// placed devices and channels through the gateways, and builds the two
// models in a service locator the way the start-up does.
#pragma once

#include "DeviceTestSupport.h"
#include "ModelTestDb.h"

#include <Model_ServiceLocator.h>
#include <TQDevice.h>
#include <TQDeviceTable.h>
#include <TQDevicesModel.h>
#include <TQGroup.h>
#include <TQGroupChannel.h>
#include <TQGroupChannelTable.h>
#include <TQGroupDevice.h>
#include <TQGroupDeviceTable.h>
#include <TQGroupTable.h>
#include <TQGroupsModel.h>
#include <TQModelServices.h>
#include <TQSeam.h>

#include <QIcon>
#include <QImage>
#include <QVariant>

#include <Model_IconProvider.h>

#include <memory>

namespace treefix {

inline qint64 storeDevice(const QString& name, const QString& address, int port, quint32 channels,
                          bool isVirtual = false)
{
    TQDevice d(nullptr);
    d.Name = name;
    d.Address = address;
    d.Port = quint16(port);
    d.User = QStringLiteral("admin");
    d.Password = QStringLiteral("device-pass");
    d.ChannelNum = channels;
    d.IsVirtualDevice = isVirtual;
    TQDeviceTable table;
    return table.addDevice(&d) == TQDeviceTable::Stored ? d.ID : -1;
}

inline qint64 storeGroup(const QString& name, ushort order)
{
    TQGroup g(name, order, nullptr);
    TQGroupTable table;
    return table.addGroup(&g) ? g.ID : -1;
}

inline qint64 storeGroupDevice(const QString& name, qint64 deviceId, qint64 groupId, ushort order)
{
    TQGroupDevice d(nullptr);
    d.Name = name;
    d.DeviceID = deviceId;
    d.GroupID = groupId;
    d.OrderNum = order;
    TQGroupDeviceTable table;
    return table.addGroupDevice(&d) ? d.ID : -1;
}

inline qint64 storeChannel(const QString& name, qint64 groupDeviceId, ushort no, ushort order,
                           quint64 virtualChId = 0)
{
    TQGroupChannel c(name, no, groupDeviceId, order, nullptr);
    c.VirtualChID = virtualChId;
    TQGroupChannelTable table;
    return table.addGroupChannel(&c) ? c.ID : -1;
}

// A device placed in a group with channels numbered 0 .. channels-1.
inline qint64 placeDevice(const QString& name, qint64 deviceId, qint64 groupId, ushort order, int channels)
{
    const qint64 id = storeGroupDevice(name, deviceId, groupId, order);
    for (int i = 0; i < channels; ++i)
        storeChannel(QStringLiteral("%1-%2").arg(name).arg(i + 1), id, ushort(i), ushort(i));
    return id;
}

// The devices model and the group tree model in a service locator, as the
// start-up makes them; destroying it runs the tree's write-back.
class TreeServices
{
public:
    TreeServices()
    {
        locator = std::make_unique<Model_ServiceLocator>();
        locator->init();
        locator->createServices();
    }
    TQDevicesModel* devices() const { return Model_ServiceLocator::getDevices(); }
    TQGroupsModel* groups() const { return Model_ServiceLocator::getGroups(); }

    TQModelServices model;
    TQSeamPart<LocatorServices> modelPart{&model};
    std::unique_ptr<Model_ServiceLocator> locator;
};

// One test function's world: a fresh database file, the fake adapter for
// the devices made in it; the tree's hooks are those the test adds.
class TreeTestEnv
{
public:
    TreeTestEnv()
        : db(std::make_unique<ModelTestDb>())
    {
    }

    std::unique_ptr<ModelTestDb> db;
    FakeDeviceAdapter adapter;
    TQSeamPart<TQDeviceAdapter> adapterPart{&adapter};
};

// A stored group loaded with its placed devices and their channels.
inline std::unique_ptr<TQGroup> loadGroup(qint64 id)
{
    auto group = std::make_unique<TQGroup>(nullptr);
    group->ID = id;
    group->init();
    return group;
}

// The picture of an icon by name, to tell the icons a role returns apart.
inline QImage iconImage(const QString& name)
{
    return QImage(Model_IconProvider::GetByName(name)).convertToFormat(QImage::Format_ARGB32);
}

inline QImage imageOf(const QVariant& v)
{
    const QIcon icon = qvariant_cast<QIcon>(v);
    return icon.isNull() ? QImage() : icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace treefix
