/*
 * Finds the group devices that show a given device and carries the device's status changes, alarms
 * and closings to them and to the windows. Most paths begin with groups(), which supplies the
 * tree, and getDevList(), which filters it by real device, database id or virtual membership;
 * fanOut() then picks the plain or the virtual update for each match. An alarm report is split
 * into records that are cached one by one, while its sound is decided over the whole report and
 * played once at the end. Live view, playback and the FTP window are reached through their seams.
 */
#include "DevMsgDistributor.h"
#include "DevFtpUpgradeWindow.h"
#include "DevLiveViews.h"
#include "DevOsdMarks.h"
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
#include <QAlaramEvent.h>
#include <QTQAdapter.h>
#include <TQAppSettings.h>
#include <TQSeam.h>

#include <QLoggingCategory>

// Debug output of this category stays off by default, because the threshold is warning; logging
// rules can turn it on.
Q_LOGGING_CATEGORY(lcDevHubAlarm, "tq.devhub.alarm", QtWarningMsg)

namespace {

// What the alarm list reads of a disk report: the condition byte and the
// rest of the device's disk block.
constexpr int kDiskRecordSize = 44;
// Event code that distributeHddAlarm() accepts; it drops events with another code.
constexpr int kDiskReport = 213;

} // namespace

// The lambdas look up the tree at call time, so a later change of the groups source reaches the
// cache and the in-use queries too. m_groupsSource is declared after both parts and is constructed
// after them, so neither may call its lambda from its own constructor. The cache asks for plain
// and virtual group devices, the in-use queries for plain ones.
DevMsgDistributor::DevMsgDistributor(QObject* parent)
    : QObject(parent)
    , m_alarmCache(new DevAlarmCache([this](TQDevice* device) { return showing(device, true); }, this))
    , m_switchClock(new DevScreenSwitchClock(this))
    , m_reports(new DevStatusReports(this))
    , m_inUse({[this](TQDevice* device) { return showing(device, false); },
               [this](unsigned long long deviceId) {
                   QList<TQGroupDevice*> list;
                   getDevList(deviceId, list);
                   return list;
               }})
{
    // The parts' signals are passed straight on as signals of the hub, so listeners connect to the
    // hub alone.
    connect(m_switchClock, &DevScreenSwitchClock::switchPage, this, &DevMsgDistributor::multiScreenSwitchRequest);
    connect(m_switchClock, &DevScreenSwitchClock::remaining, this, &DevMsgDistributor::screenSwitchRemainTick);
    connect(m_switchClock, &DevScreenSwitchClock::started, this, &DevMsgDistributor::syncAllScreenSwitchRequest);
    connect(m_reports, &DevStatusReports::allStatusReportsKept, this, &DevMsgDistributor::StatusReportAllGet);
    connect(m_reports, &DevStatusReports::allLastRecordsArrived, this, &DevMsgDistributor::LastReportAllGet);
}

DevMsgDistributor::~DevMsgDistributor()
{
    m_sounds.stop();
}

void DevMsgDistributor::setGroupsSource(std::function<bool(QList<TQGroup*>&)> source)
{
    // An empty function brings back the default, the service locator's groups model.
    m_groupsSource = std::move(source);
}

bool DevMsgDistributor::groups(QList<TQGroup*>& out) const
{
    // Cleared before anything can fail, so a caller that ignores the result walks an empty list
    // when there is no groups model.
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

// ---------------------------------------------------------------------------
// Group devices that show a device

void DevMsgDistributor::getDevList(TQDevice* device, QList<TQGroupDevice*>& list, bool withVirtual)
{
    // The list is appended to and not cleared, so a caller that reuses one has to empty it first.
    QList<TQGroup*> all;
    groups(all);
    for (TQGroup* group : std::as_const(all)) {
        for (TQGroupDevice* gd : group->devices()) {
            // With withVirtual, a virtual group device is judged by its channels alone, not by its
            // real device. It is added once however many channels match: one holding two channels
            // of device A and one of B is listed once for A and once for B.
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
            // Group devices without a real device are skipped. The id is cast to the parameter's
            // unsigned type so that both sides compare alike.
            if (real && static_cast<unsigned long long>(real->ID) == deviceId)
                list.append(gd);
        }
    }
}

QList<TQGroupDevice*> DevMsgDistributor::showing(TQDevice* device, bool withVirtual)
{
    QList<TQGroupDevice*> list;
    getDevList(device, list, withVirtual);
    return list;
}

// ---------------------------------------------------------------------------
// Status fan-out

void DevMsgDistributor::fanOut(TQDevice* device, const std::function<void(TQGroupDevice*)>& plain,
                               const std::function<void(TQGroupDevice*)>& virtualOne)
{
    // The matches are collected before the first callback runs, so no update is called in the
    // middle of the walk through the tree.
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
    // A virtual group device can hold channels of several devices, so it is told which one
    // changed; a plain one stands for a single device and needs no argument.
    fanOut(device, [](TQGroupDevice* gd) { gd->updateDevStatus(); },
           [device](TQGroupDevice* gd) { gd->updateVirtualDevStatus(device); });
    // Records cached while the tree still showed the old state go out now,
    // against the new one.
    processAlarmCache();
}

void DevMsgDistributor::updateNvrDevStatus(TQDevice* device, unsigned int* statusBits)
{
    // The status bits go to plain group devices only. Unlike updateGroupDevStatus(), this leaves
    // cached alarm records to the timer.
    fanOut(device, [statusBits](TQGroupDevice* gd) { gd->updateDevStatus(statusBits, 8); },
           [device](TQGroupDevice* gd) { gd->updateVirtualDevStatus(device); });
}

void DevMsgDistributor::updateNvrChStatus(TQDevice* device, int channel, int state)
{
    // In a virtual group device a channel number alone is ambiguous, since two member devices can
    // both have a channel 1, so the device goes with it.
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
        // A copy of the list, so a slot that changes the group device's channels does not upset
        // the loop.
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
    // Fetched only to learn whether there are groups at all; the list itself is not used.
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
            // Set before the device check, so channels of other devices in the same virtual group
            // device get their strategy id refreshed as well. Only the device's own channels go on
            // to its switch table.
            channel->m_alarmStrategyID = strategy;
            if (channel->m_device != device)
                continue;
            // Bits are only added. Two group channels that show the same device channel, one
            // asking for binary 001 and the other for 100, leave 101 in its switch.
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
    // Reaches plain group devices only; channels inside virtual ones are closed through
    // prepareLogouChannel().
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
    // Works on a copy, so closing a channel may change the group device's own list without
    // breaking the loop.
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
    // The closing routes for a device, a group device, a group and a virtual member channel all
    // end here, so a new kind of window that shows channels has to be added here.
    liveViews().stopChannelPreview(channel);
    eachPlaybackView([channel](DevPlaybackViews& v) { v.removeFromPlayback(channel); });
}

void DevMsgDistributor::prepareLogouChannel(qint64 virtualDeviceId, qint64 virtualChannelId)
{
    // -1 stands for "no id". It must be turned away here, because the cast to quint64 further down
    // would make it the largest unsigned value.
    if (virtualDeviceId == -1 || virtualChannelId == -1)
        return;
    // Matches are gathered first and closed after the walk, so a close that alters the tree cannot
    // disturb the iteration.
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
    // The position in this list is the cell number that stopCellPreview() takes, so empty cells
    // stay in as null entries and must not be filtered out.
    const QList<TQGroupChannel*> cells = v.liveCells();
    for (int i = 0; i < cells.size(); ++i) {
        const TQGroupChannel* channel = cells.at(i);
        if (channel && channel->StreamType == 0 && channel->m_device == device)
            v.stopCellPreview(i);
    }
    // Called once after the loop, even when no cell matched.
    v.liveCellsStopped();
    eachPlaybackView([](DevPlaybackViews& p) { p.stopAllPlayback(); });
}

void DevMsgDistributor::StopDownloadAndPlayback()
{
    if (Model_MsgHelper* msg = Msg())
        *msg << LoadStringFromID(1767);
    // Neither call names a device, so downloads and playback of other devices stop too.
    eachPlaybackView([](DevPlaybackViews& p) {
        p.stopDownloads();
        p.stopAllPlayback();
    });
}

// ---------------------------------------------------------------------------
// Alarms

void DevMsgDistributor::distributeAlarm(TQDevice* device, QAlaramEvent* event, DevChnInfo* info)
{
    Q_UNUSED(info)
    if (!device || !event)
        return;
    // A report without records ends here, so records.first() below has an element to read.
    const QList<TQAlarmReport::Record> records = device->alarmRecords(*event);
    if (records.isEmpty())
        return;
    // One report is one moment of one device: whether anyone takes its
    // alarms does not change between its channels.
    const bool subscribed = IsGroupDeviceSubscribeAlarm(device);
    bool sound = false;
    for (const TQAlarmReport::Record& r : records) {
        qCDebug(lcDevHubAlarm) << "alarm type:" << r.kind << "channel:" << r.channel << "status:" << r.state;
        // The |= on a bool does not short-circuit, so every record is cached. Written as sound ||
        // insertAlarmData(...), the records after the first one that asks for sound would be lost.
        sound |= insertAlarmData(device, r.record, r.channel, r.kind, subscribed);
        if (r.kind == TQAlarmReport::VideoLoss)
            videoloss_process(device, r.channel, r.state);
    }
    // All records of a report are of one kind, and a restart of the kind's
    // sound from the start sounds the same however often it happens at once.
    if (sound)
        playAlarmSound(records.first().kind);
}

void DevMsgDistributor::distributeHddAlarm(TQDevice* device, QAlaramEvent* event)
{
    if (!device || !event || event->code() != kDiskReport)
        return;
    // Zero-filled to full size so that the record always has 44 bytes: a 20-byte report is
    // followed by 24 zeros, a 60-byte one is cut to its first 44, and one without data stays all
    // zeros.
    QByteArray record(kDiskRecordSize, '\0');
    if (event->data())
        memcpy(record.data(), event->data(), qMin<size_t>(event->length(), kDiskRecordSize));
    m_alarmCache->add(device, TQAlarmReport::Disk, record);
}

bool DevMsgDistributor::insertAlarmData(TQDevice* device, const QByteArray& record, int channel, int kind,
                                        bool subscribed)
{
    // Cached whether or not anyone subscribes; the subscription decides only about the sound.
    m_alarmCache->add(device, kind, record);
    return subscribed && DevAlarmSounds::asksForSound(device, channel, kind);
}

// Returns at the first subscribed group device that shows the device. A plain one must have it as
// its real device, a virtual one must hold at least one of its channels.
bool DevMsgDistributor::IsGroupDeviceSubscribeAlarm(TQDevice* device)
{
    QList<TQGroup*> all;
    groups(all);
    for (TQGroup* group : std::as_const(all)) {
        for (const TQGroupDevice* gd : group->devices()) {
            if (!gd->m_alarmSubscribed)
                continue;
            if (!gd->m_isVirtual) {
                if (gd->m_realDevice == device)
                    return true;
                continue;
            }
            const QList<TQGroupChannel*>& channels = gd->m_channels;
            if (std::any_of(channels.cbegin(), channels.cend(),
                            [device](const TQGroupChannel* c) { return c->m_device == device; }))
                return true;
        }
    }
    return false;
}

void DevMsgDistributor::videoloss_process(TQDevice* device, int channel, int state)
{
    // Saved before the tile check, so the state is kept even when no live tile shows the channel.
    device->saveVideolossState(channel, state);
    DevLiveViews& v = liveViews();
    if (!v.videoLossTile(device, channel))
        return;
    // The message needs a state of exactly 1, while the tile is marked for any non-zero state: a
    // state of 2 marks the tile without a message.
    if (state == 1 && Model_ServiceLocator::getSettings()->bool_support_company_WADUMIR) {
        if (Model_MsgHelper* msg = Msg())
            msg->setMsg(LoadStringFromID(2186).arg(channel), 10000);
    }
    v.setTileVideoLoss(device, channel, state != 0);
}

void DevMsgDistributor::openSound(void* adapter, const unsigned long& playHandle, int kind)
{
    QTQAdapterPlayOpenSound(adapter, playHandle, kind, 0);
    if (!Model_ServiceLocator::getSettings()->enableMultiSound.value())
        closeSound();
}

void DevMsgDistributor::closeSound()
{
    // Directly connected slots have run by the time the buttons are synced, so the buttons are
    // brought up to date after the streams were asked to close.
    emit closeSoundRequest();
    liveViews().syncSoundButtons();
}

// ---------------------------------------------------------------------------
// FTP firmware upgrade

void DevMsgDistributor::StartFtpUpgrade(TQDevice* device)
{
    ftpWindow().addFtpDevice(device);
}

void DevMsgDistributor::InstantFtpUpgrade(TQDevice* device)
{
    // The start call names no device, so the device has to be in the window before it.
    ftpWindow().addFtpDevice(device);
    ftpWindow().instantFtpUpgrade();
}

bool DevMsgDistributor::UpdateFtpUpgradeStatus(TQDevice* device, unsigned char status, unsigned char progress,
                                               bool remove)
{
    // A device going offline must not open a window that was never shown.
    if (remove && !ftpWindow().hasFtpUpgradeWindow())
        return false;
    // False can also be the window's own answer, so it does not prove that the window is missing.
    return ftpWindow().updateFtpStatus(device, status, progress, remove);
}

// ---------------------------------------------------------------------------
// Status marks on the live cells

void DevMsgDistributor::InitOsdIPCPreview(void* report, int length, TQDevice* device)
{
    // Parsed once and used for every cell that shows the device.
    const DevAllStatusRpt rpt(report, length);
    const TQAppSettings* s = Model_ServiceLocator::getSettings();
    const DevOsdMarks::Edition edition{s->bool_support_company_Brelvane, s->bool_support_company_MUDREK};
    DevLiveViews& v = liveViews();
    const QList<TQGroupChannel*> cells = v.liveCells();
    for (int i = 0; i < cells.size(); ++i) {
        const TQGroupChannel* channel = cells.at(i);
        if (!channel || channel->m_device != device)
            continue;
        // Marks are worked out per cell from the device's own channel number, so a channel open in
        // two cells gets its marks in both. The index i is the cell number, which is why null
        // cells are skipped rather than removed.
        const QVector<DevOsdMark> marks = DevOsdMarks::forChannel(rpt, length, channel->NO, device->devKind(), edition);
        for (const DevOsdMark& mark : marks)
            v.setCellOsd(i, mark);
    }
}
