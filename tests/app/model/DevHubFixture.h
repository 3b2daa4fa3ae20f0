// Fixture of the device message hub tests: devices logged in through a fake
// adapter with a login reply of the test's choosing, a tree of groups, group
// devices and channels held by the test, a sink that records what the alarm
// list would get, and windows that record what the hub asks of them.
#pragma once

#include "ModelTestDb.h"

#include <AlarmRecordSink.h>
#include <DevMsgDistributor.h>
#include <DevFtpUpgradeWindow.h>
#include <DevLiveViews.h>
#include <DevPlaybackViews.h>
#include <TQDevHubServices.h>
#include <TQDevice.h>
#include <TQDeviceAdapter.h>
#include <TQGroup.h>
#include <TQGroupChannel.h>
#include <TQGroupDevice.h>
#include <TQLoginReply.h>
#include <TQSeam.h>

#include <QAlaramEvent.h>
#include <QConnectEvent.h>
#include <QPlayEvent.h>

#include <QCoreApplication>
#include <QStringList>
#include <QtEndian>

#include <cstring>
#include <memory>

// Login reply bytes: channel count, the device kind, the mask-form flag,
// the name text.
inline QByteArray hubLoginReply(int channels, bool maskForm, int kind = 0, const QByteArray& name = "dev")
{
    QByteArray r(TQLoginReply::Size, '\0');
    qToLittleEndian<quint64>(quint64(kind & 0xF) << 40, r.data());
    std::memcpy(r.data() + 80, name.constData(), size_t(qMin<qsizetype>(name.size(), 39)));
    r[166] = char(channels);
    r[247] = char(maskForm ? 0x04 : 0);
    return r;
}

// The adapter of devices that never leave the process: every start gives a
// handle, the login reply is the one set for that device.
class HubFakeAdapter : public TQDeviceAdapter
{
public:
    void* ConnectionStartEx(int, QTQNetConnectionParamEx*) override { return &m_handle; }
    void ConnectionStop(void*) override {}
    int GetDevInfo(void*, LoginRsp* reply, int length) override
    {
        std::memcpy(reply, nextReply.constData(), size_t(qMin<qsizetype>(length, nextReply.size())));
        return 0;
    }
    void AlarmSubscribe(void*, int) override {}
    void SimpleCmd(void*, int, int, void*, int) override {}
    int QueryParamEx(void*, TQNetQueryParamParamEx*) override { return 1; }
    void StopDualtalk(void*, _TQ_DUALTALk_*) override {}

    QByteArray nextReply = hubLoginReply(4, false);

private:
    int m_handle = 0;
};

// One alarm as the alarm list would see it.
struct SunkAlarm
{
    TQGroupDevice* groupDevice;
    int kind;
    qint32 channel; // word 0 (kinds 0 to 2)
    qint32 state;   // word 1
    uchar disk;     // byte 0 (kind 3)
};

class RecordingSink : public AlarmRecordSink
{
public:
    RecordingSink() { TQSeam<AlarmRecordSink>::add(this); }
    ~RecordingSink() override { TQSeam<AlarmRecordSink>::remove(this); }
    void addAlarm(TQGroupDevice* groupDevice, char* record, ALARM_TYPE type) override
    {
        qint32 channel = 0, state = 0;
        std::memcpy(&channel, record, 4);
        std::memcpy(&state, record + 4, 4);
        alarms.append({groupDevice, int(type), channel, state, uchar(record[0])});
    }
    QList<SunkAlarm> alarms;
};

// Windows that log every request as text: the live walls, a playback page
// and the upgrade window in one.
class RecordingViews : public DevLiveViews, public DevPlaybackViews, public DevFtpUpgradeWindow
{
public:
    RecordingViews()
    {
        TQSeam<DevLiveViews>::add(this);
        TQSeam<DevPlaybackViews>::add(this);
        TQSeam<DevFtpUpgradeWindow>::add(this);
    }
    ~RecordingViews() override
    {
        TQSeam<DevLiveViews>::remove(this);
        TQSeam<DevPlaybackViews>::remove(this);
        TQSeam<DevFtpUpgradeWindow>::remove(this);
    }

    QList<TQGroupChannel*> liveCells() override { return cells; }
    void setCellOsd(int cell, const DevOsdMark& m) override
    {
        log << QStringLiteral("osd %1 %2,%3,%4,%5").arg(cell).arg(m.type).arg(int(m.on)).arg(m.slot).arg(int(m.variant));
    }
    void stopCellPreview(int cell) override { log << QStringLiteral("stop cell %1").arg(cell); }
    void liveCellsStopped() override { log << QStringLiteral("cells stopped"); }
    void stopChannelPreview(TQGroupChannel* c) override { log << QStringLiteral("stop live ") + c->Name; }
    bool videoLossTile(TQDevice*, int channel) override { return tileChannels.contains(channel); }
    void setTileVideoLoss(TQDevice*, int channel, bool lost) override
    {
        log << QStringLiteral("tile %1 %2").arg(channel).arg(lost ? "lost" : "back");
    }
    void syncSoundButtons() override { log << QStringLiteral("sync sound"); }
    void removeFromPlayback(TQGroupChannel* c) override { log << QStringLiteral("playback forget ") + c->Name; }
    void stopAllPlayback() override { log << QStringLiteral("stop playback"); }
    void stopDownloads() override { log << QStringLiteral("stop downloads"); }
    bool hasFtpUpgradeWindow() override { return ftpWindow; }
    void addFtpDevice(TQDevice* d) override
    {
        ftpWindow = true;
        log << QStringLiteral("ftp add ") + d->Name;
    }
    void instantFtpUpgrade() override { log << QStringLiteral("ftp start"); }
    bool updateFtpStatus(TQDevice* d, unsigned char status, unsigned char progress, bool remove) override
    {
        log << QStringLiteral("ftp status %1 %2 %3 %4").arg(d->Name).arg(status).arg(progress).arg(remove);
        return true;
    }

    QList<TQGroupChannel*> cells;
    QList<int> tileChannels;
    bool ftpWindow = false;
    QStringList log;
};

// Groups, group devices and channels as the groups model would hold them.
class HubTree
{
public:
    ~HubTree()
    {
        for (TQGroup* g : std::as_const(groups)) {
            g->setParent(nullptr);
            delete g;
        }
    }

    TQGroup* addGroup(const QString& name)
    {
        auto* g = new TQGroup(name, ushort(groups.size()), nullptr);
        g->ID = groups.size() + 1;
        groups.append(g);
        return g;
    }

    // A group device of device with channels 0 .. count-1 named
    // "<group name>/<device name>/<n>", channel ids from nextChannelId.
    TQGroupDevice* place(TQGroup* group, TQDevice* device, bool subscribed, int count = -1)
    {
        auto* gd = new TQGroupDevice(device, ushort(group->devices().size()), group);
        group->toList()->append(gd);
        gd->subScribeAlarm(subscribed);
        addChannels(gd, device, count < 0 ? int(device->ChannelNum) : count);
        return gd;
    }

    // A virtual group device whose channels show channels of real devices.
    TQGroupDevice* placeVirtual(TQGroup* group, TQDevice* virtualDevice, bool subscribed,
                                const QList<QPair<TQDevice*, int>>& members)
    {
        auto* gd = new TQGroupDevice(virtualDevice, ushort(group->devices().size()), group);
        gd->m_isVirtual = true;
        group->toList()->append(gd);
        gd->subScribeAlarm(subscribed);
        quint64 member = 1;
        for (const auto& m : members) {
            auto* c = newChannel(gd, m.first, m.second);
            c->m_inVirtualDevice = true;
            c->m_virtualDevice = virtualDevice;
            c->VirtualChID = member++;
        }
        return gd;
    }

    void addChannels(TQGroupDevice* gd, TQDevice* device, int count)
    {
        for (int i = 0; i < count; ++i)
            newChannel(gd, device, i);
    }

    TQGroupChannel* newChannel(TQGroupDevice* gd, TQDevice* device, int no)
    {
        auto* c = new TQGroupChannel(QString(), ushort(no), gd->ID, ushort(gd->getChannels()->size()), gd);
        c->Name = gd->getGroup()->Name + QLatin1Char('/') + gd->Name + QLatin1Char('/') + QString::number(no);
        c->ID = nextChannelId++;
        c->m_device = device;
        gd->getChannels()->append(c);
        return c;
    }

    // Installs the tree as the hub's groups.
    void attach(DevMsgDistributor& hub)
    {
        hub.setGroupsSource([this](QList<TQGroup*>& out) {
            out = groups;
            return true;
        });
    }

    QList<TQGroup*> groups;
    qint64 nextChannelId = 1000;
};

// Devices logged in through the fake adapter; deleted before the adapter.
class HubDevices
{
public:
    ~HubDevices()
    {
        for (TQDevice* d : std::as_const(devices))
            delete d;
    }

    TQDevice* online(const QString& name, int channels, bool maskForm, int kind = 0)
    {
        auto* d = new TQDevice();
        d->Name = name;
        d->ID = devices.size() + 1;
        adapter.nextReply = hubLoginReply(channels, maskForm, kind, name.toUtf8());
        d->login();
        QConnectEvent e(1000, 101, d);
        QCoreApplication::sendEvent(d, &e);
        devices.append(d);
        return d;
    }

    HubFakeAdapter adapter;
    TQSeamPart<TQDeviceAdapter> adapterPart{&adapter};
    QList<TQDevice*> devices;
};

// A report as the device sends it, delivered as the adapter would.
inline void deliverReport(TQDevice* device, quint16 type, const QByteArray& body)
{
    QAlaramEvent e(1006, type, body.constData(), quint32(body.size()), device);
    QCoreApplication::sendEvent(device, &e);
}

// A plain per-channel report: channel, state, then filler bytes.
inline QByteArray plainReport(quint32 channel, quint32 state, int size = 32)
{
    QByteArray b(size, '\0');
    qToLittleEndian<quint32>(channel, b.data());
    qToLittleEndian<quint32>(state, b.data() + 4);
    return b;
}

// A mask report: for each channel its mask bit, and its state bit when
// active.
inline QByteArray maskReport(const QList<QPair<int, bool>>& channels)
{
    QByteArray b(TQAlarmReport::MaskRecordSize, '\0');
    for (const auto& c : channels) {
        const int g = c.first / 32;
        const quint32 bit = 1u << (c.first % 32);
        char* mask = b.data() + (g ? 24 + 4 * g : 0);
        char* state = b.data() + (g ? 56 + 4 * g : 4);
        qToLittleEndian<quint32>(qFromLittleEndian<quint32>(mask) | bit, mask);
        if (c.second)
            qToLittleEndian<quint32>(qFromLittleEndian<quint32>(state) | bit, state);
    }
    return b;
}

// A hub with recording windows over a tree and devices of the test's own,
// on a fresh database; torn down in reverse order.
struct HubSetup
{
    HubSetup() { tree.attach(hub); }

    ModelTestDb db;
    DevMsgDistributor hub;
    TQSeamPart<TQDeviceHub> hubPart{&hub};
    RecordingViews views;
    HubDevices devices;
    HubTree tree;
};

// A virtual device as the devices model would hold it.
inline std::unique_ptr<TQDevice> virtualDevice(qint64 id, const QString& name = QString())
{
    auto d = std::make_unique<TQDevice>();
    d->IsVirtualDevice = true;
    d->ID = id;
    d->Name = name;
    return d;
}
