// The world of the live-view page tests: a real database with one device
// placed in a group, the devices and group tree models made as the start-up
// makes them (the device sessions over a fake device adapter, so nothing
// connects), the device marked online by hand, and the live view's own
// fakes (adapter, rights, toasts).
#pragma once

#include "LiveTestSupport.h"

#include <GroupTreeFixture.h>

#include <LivePasswordGate.h>
#include <TQSeam.h>

#include <memory>

class LivePageWorld
{
public:
    explicit LivePageWorld(int channels, const QString& deviceName = QStringLiteral("dev"))
    {
        deviceId = treefix::storeDevice(deviceName, QStringLiteral("127.0.0.1"), 6001, quint32(channels));
        groupId = treefix::storeGroup(QStringLiteral("g"), 0);
        treefix::placeDevice(deviceName, deviceId, groupId, 0, channels);
        services = std::make_unique<treefix::TreeServices>();
        setOnline(true);
    }
    ~LivePageWorld()
    {
        LivePasswordGate::setDialog(nullptr);
        services.reset();
    }

    TQGroupsModel* groups() const { return services->groups(); }
    TQGroup* group() const { return groups()->toList().first(); }
    TQGroupDevice* groupDevice() const { return group()->toList()->first(); }
    TQDevice* device() const { return groupDevice()->getRealDevice(); }
    TQGroupChannel* channel(int i) const { return groupDevice()->getChannel(i); }
    QModelIndex indexOf(void* object) const { return groups()->indexFromObjectPoint(object); }

    // The device online (its channels closed and openable) or offline.
    void setOnline(bool online)
    {
        device()->setDevStatus(online ? TQDevice::DEV_ONLINE : TQDevice::DEV_OFFLINE);
        // The device's own session (the devices model logged it in through
        // the fake device adapter) lets the round trips of worker threads in.
        device()->callGate()->open(online ? device()->devConnection() : nullptr);
        for (TQGroupChannel* ch : *groupDevice()->getChannels())
            ch->setPreviewStatus(online ? TQGroupChannel::ClosedOnline : TQGroupChannel::ClosedOffline, false);
    }

    treefix::TreeTestEnv env;
    FakeLiveAdapter adapter;
    FakeLiveRights rights;
    TQSeamPart<LiveAdapter> adapterPart{&adapter};
    TQSeamPart<LiveRights> rightsPart{&rights};
    ToastLog toasts;
    qint64 deviceId = -1;
    qint64 groupId = -1;
    std::unique_ptr<treefix::TreeServices> services;
};
