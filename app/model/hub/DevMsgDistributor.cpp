#include "DevMsgDistributor.h"
#include "DevFtpUpgradeWindow.h"
#include "DevLiveViews.h"
#include "DevPlaybackViews.h"

#include <TQDevice.h>
#include <TQDevicesModel.h>
#include <TQGroup.h>
#include <TQGroupChannel.h>
#include <TQGroupDevice.h>
#include <TQGroupsModel.h>

#include <CXmlLanguage.h>
#include <Model_MsgHelper.h>
#include <Model_ServiceLocator.h>
#include <SoundPlayer.h>
#include <TQSeam.h>

#include <QTimer>

DevMsgDistributor::DevMsgDistributor(QObject* parent)
    : QObject(parent)
    , m_cacheTimer(new QTimer(this))
    , m_switchTimer(new QTimer(this))
{
    connect(m_switchTimer, &QTimer::timeout, this, &DevMsgDistributor::processScreenSwitch);
    connect(m_cacheTimer, &QTimer::timeout, this, &DevMsgDistributor::processAlarmCache);
    m_cacheTimer->start(AlarmCachePeriodMs);
}

DevMsgDistributor::~DevMsgDistributor()
{
    stopAlarmSounds();
}

void DevMsgDistributor::setGroupsSource(std::function<bool(QList<TQGroup*>&)> source)
{
    m_groupsSource = std::move(source);
}

bool DevMsgDistributor::groups(QList<TQGroup*>& out) const
{
    out.clear();
    if (m_groupsSource)
        return m_groupsSource(out);
    TQGroupsModel* model = Model_ServiceLocator::getGroups();
    if (!model)
        return false;
    out = model->toList();
    return true;
}

DevLiveViews& DevMsgDistributor::liveViews()
{
    return TQSeam<DevLiveViews>::one();
}

void DevMsgDistributor::eachPlaybackView(const std::function<void(DevPlaybackViews&)>& fn)
{
    TQSeam<DevPlaybackViews>::each(fn);
}

DevFtpUpgradeWindow& DevMsgDistributor::ftpWindow()
{
    return TQSeam<DevFtpUpgradeWindow>::one();
}

SoundPlayer& DevMsgDistributor::soundPlayer()
{
    return TQSeam<SoundPlayer>::one();
}

void DevMsgDistributor::track(TQDevice* device)
{
    connect(device, &QObject::destroyed, this, &DevMsgDistributor::forgetDevice, Qt::UniqueConnection);
}

void DevMsgDistributor::forgetDevice(QObject* object)
{
    // Called from QObject's destructor: compare addresses only, the device
    // part is gone.
    const auto same = [object](TQDevice* d) { return static_cast<QObject*>(d) == object; };
    for (auto it = mAlarmCache.begin(); it != mAlarmCache.end();)
        it = same(it.key()) ? mAlarmCache.erase(it) : std::next(it);
    m_pendingDevices.removeIf(same);
    for (auto it = m_reportRecords.begin(); it != m_reportRecords.end();)
        it = same(it.key()) ? m_reportRecords.erase(it) : std::next(it);
    m_reportDevices.removeIf(same);
}

// ---------------------------------------------------------------------------
// Group devices that show a device

void DevMsgDistributor::getDevList(TQDevice* device, QList<TQGroupDevice*>& list, bool withVirtual)
{
    QList<TQGroup*> all;
    groups(all);
    for (TQGroup* group : std::as_const(all)) {
        for (TQGroupDevice* gd : group->devices()) {
            if (withVirtual && gd->m_isVirtual) {
                const QList<TQGroupChannel*>& channels = *gd->getChannels();
                const bool holds = std::any_of(channels.cbegin(), channels.cend(),
                                               [device](const TQGroupChannel* c) { return c->m_device == device; });
                if (holds)
                    list.append(gd);
            } else if (gd->getRealDevice() == device) {
                list.append(gd);
            }
        }
    }
}

void DevMsgDistributor::getDevList(unsigned long long deviceId, QList<TQGroupDevice*>& list)
{
    QList<TQGroup*> all;
    groups(all);
    for (TQGroup* group : std::as_const(all)) {
        for (TQGroupDevice* gd : group->devices()) {
            const TQDevice* real = gd->getRealDevice();
            if (real && static_cast<unsigned long long>(real->ID) == deviceId)
                list.append(gd);
        }
    }
}

// ---------------------------------------------------------------------------
// Status fan-out

void DevMsgDistributor::fanOut(TQDevice* device, const std::function<void(TQGroupDevice*)>& plain,
                               const std::function<void(TQGroupDevice*)>& virtualOne)
{
    QList<TQGroupDevice*> list;
    getDevList(device, list, true);
    for (TQGroupDevice* gd : std::as_const(list)) {
        if (gd->m_isVirtual)
            virtualOne(gd);
        else
            plain(gd);
    }
}

void DevMsgDistributor::updateGroupDevStatus(TQDevice* device)
{
    fanOut(device, [](TQGroupDevice* gd) { gd->updateDevStatus(); },
           [device](TQGroupDevice* gd) { gd->updateVirtualDevStatus(device); });
    // Records cached while the tree still showed the old state go out now,
    // against the new one.
    processAlarmCache();
}

void DevMsgDistributor::updateNvrDevStatus(TQDevice* device, unsigned int* statusBits)
{
    fanOut(device, [statusBits](TQGroupDevice* gd) { gd->updateDevStatus(statusBits, 8); },
           [device](TQGroupDevice* gd) { gd->updateVirtualDevStatus(device); });
}

void DevMsgDistributor::updateNvrChStatus(TQDevice* device, int channel, int state)
{
    fanOut(device, [=](TQGroupDevice* gd) { gd->updateChStatus(channel, state); },
           [=](TQGroupDevice* gd) { gd->updateVirtualChStatus(device, channel, state); });
}

void DevMsgDistributor::UpdateInAnalysisStatus(TQDevice* device, unsigned short type)
{
    fanOut(device, [type](TQGroupDevice* gd) { gd->UpdateInAnalysis(type); },
           [=](TQGroupDevice* gd) { gd->UpdateVirtualInAnalysis(device, type); });
}

void DevMsgDistributor::emitLoginSuccessByChannel(TQDevice* device)
{
    QList<TQGroupDevice*> list;
    getDevList(device, list, true);
    for (TQGroupDevice* gd : std::as_const(list)) {
        const QList<TQGroupChannel*> channels = *gd->getChannels();
        for (TQGroupChannel* channel : channels)
            channel->emitLoginSuccessSignal();
    }
}

void DevMsgDistributor::updataDevModelDevState(TQDevice* device, bool skipModel)
{
    if (!skipModel) {
        if (TQDevicesModel* devices = Model_ServiceLocator::getDevices())
            devices->updataDevState(device);
    }
    QList<TQGroup*> unused;
    if (!groups(unused))
        return;

    QList<TQGroupDevice*> list;
    getDevList(device, list, true);
    for (TQGroupDevice* gd : std::as_const(list)) {
        for (TQGroupChannel* channel : std::as_const(*gd->getChannels())) {
            qint64 strategy = -1;
            if (!m_soundConfig.strategyOf(channel->ID, strategy))
                continue;
            channel->m_alarmStrategyID = strategy;
            if (channel->m_device != device)
                continue;
            const quint8 bits = m_soundConfig.soundBits(strategy);
            // The switch table has fewer entries than a device has channel
            // numbers (up to 255, the zero channel is 200): those beyond it
            // keep no switch.
            if (bits && channel->NO < std::size(device->m_alarmSoundSwitch))
                device->m_alarmSoundSwitch[channel->NO] |= bits;
        }
    }
}

// ---------------------------------------------------------------------------
// Closing channels

void DevMsgDistributor::prepareLogoutDev(TQDevice* device)
{
    closeAllChannel(device);
}

void DevMsgDistributor::closeAllChannel(TQDevice* device)
{
    QList<TQGroupDevice*> list;
    getDevList(device, list, false);
    for (TQGroupDevice* gd : std::as_const(list))
        closeAllChannel(gd);
}

void DevMsgDistributor::closeAllChannel(TQGroupDevice* groupDevice)
{
    if (!groupDevice)
        return;
    const QList<TQGroupChannel*> channels = *groupDevice->getChannels();
    for (TQGroupChannel* channel : channels)
        closeChannel(channel);
}

void DevMsgDistributor::closeAllChannel(TQGroup* group)
{
    if (!group)
        return;
    const QList<TQGroupDevice*> devices = group->devices();
    for (TQGroupDevice* gd : devices)
        closeAllChannel(gd);
}

void DevMsgDistributor::closeChannel(TQGroupChannel* channel)
{
    if (!channel)
        return;
    liveViews().stopChannelPreview(channel);
    eachPlaybackView([channel](DevPlaybackViews& v) { v.removeFromPlayback(channel); });
}

void DevMsgDistributor::prepareLogouChannel(qint64 virtualDeviceId, qint64 virtualChannelId)
{
    if (virtualDeviceId == -1 || virtualChannelId == -1)
        return;
    QList<TQGroupChannel*> found;
    QList<TQGroup*> all;
    groups(all);
    for (TQGroup* group : std::as_const(all)) {
        for (TQGroupDevice* gd : group->devices()) {
            if (!gd->m_isVirtual || gd->DeviceID != virtualDeviceId)
                continue;
            for (TQGroupChannel* channel : std::as_const(*gd->getChannels())) {
                if (channel->m_inVirtualDevice && channel->VirtualChID == quint64(virtualChannelId))
                    found.append(channel);
            }
        }
    }
    for (TQGroupChannel* channel : std::as_const(found))
        closeChannel(channel);
}

void DevMsgDistributor::turnoffPreviewAndPlayback(TQDevice* device)
{
    if (Model_MsgHelper* msg = Msg())
        *msg << LoadStringFromID(1766);
    DevLiveViews& v = liveViews();
    const QList<TQGroupChannel*> cells = v.liveCells();
    for (int i = 0; i < cells.size(); ++i) {
        const TQGroupChannel* channel = cells.at(i);
        if (channel && channel->StreamType == 0 && channel->m_device == device)
            v.stopCellPreview(i);
    }
    v.liveCellsStopped();
    eachPlaybackView([](DevPlaybackViews& p) { p.stopAllPlayback(); });
}

void DevMsgDistributor::StopDownloadAndPlayback()
{
    if (Model_MsgHelper* msg = Msg())
        *msg << LoadStringFromID(1767);
    eachPlaybackView([](DevPlaybackViews& p) {
        p.stopDownloads();
        p.stopAllPlayback();
    });
}
