// The alarm half of the device message hub: records cached per device and
// drained every 500 ms, the alarm sounds, video loss and stream audio.
#include "DevMsgDistributor.h"
#include "DevLiveViews.h"

#include <TQDevice.h>
#include <TQGroup.h>
#include <TQGroupChannel.h>
#include <TQGroupDevice.h>

#include <CXmlLanguage.h>
#include <Model_MsgHelper.h>
#include <QAlaramEvent.h>
#include <QTQAdapter.h>
#include <SoundPlayer.h>
#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcDevHubAlarm, "tq.devhub.alarm", QtWarningMsg)

namespace {

// What the alarm list reads of a disk report: the condition byte and the
// rest of the device's disk block.
constexpr int kDiskRecordSize = 44;
constexpr int kDiskReport = 213;

} // namespace

void DevMsgDistributor::cacheRecord(TQDevice* device, int kind, const QByteArray& record)
{
    auto it = mAlarmCache.find(device);
    if (it == mAlarmCache.end()) {
        it = mAlarmCache.insert(device, {});
        m_pendingDevices.append(device);
        track(device);
    }
    it->append({kind, record});
}

void DevMsgDistributor::distributeAlarm(TQDevice* device, QAlaramEvent* event, DevChnInfo* info)
{
    Q_UNUSED(info)
    if (!device || !event)
        return;
    const QList<TQAlarmReport::Record> records = device->alarmRecords(*event);
    if (records.isEmpty())
        return;
    // One report is one moment of one device: whether anyone takes its
    // alarms does not change between its channels.
    const bool subscribed = IsGroupDeviceSubscribeAlarm(device);
    bool sound = false;
    for (const TQAlarmReport::Record& r : records) {
        qCDebug(lcDevHubAlarm) << "alarm type:" << r.kind << "channel:" << r.channel << "status:" << r.state;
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
    QByteArray record(kDiskRecordSize, '\0');
    if (event->data())
        memcpy(record.data(), event->data(), qMin<size_t>(event->length(), kDiskRecordSize));
    cacheRecord(device, TQAlarmReport::Disk, record);
}

bool DevMsgDistributor::insertAlarmData(TQDevice* device, const QByteArray& record, int channel, int kind,
                                        bool subscribed)
{
    cacheRecord(device, kind, record);
    if (!subscribed)
        return false;
    const TQAppSettings* s = Model_ServiceLocator::getSettings();
    return s->bool_support_company_Qelu || s->bool_support_company_Brelvane || soundSwitch(device, channel, kind);
}

bool DevMsgDistributor::soundSwitch(const TQDevice* device, int channel, int kind) const
{
    // Channels beyond the switch table (up to 255; the zero channel is 200)
    // have no switch.
    if (channel < 0 || size_t(channel) >= std::size(device->m_alarmSoundSwitch))
        return false;
    return device->m_alarmSoundSwitch[channel] & TQAlarmSoundConfig::soundBit(kind);
}

void DevMsgDistributor::processAlarmCache()
{
    if (m_pendingDevices.isEmpty())
        return;
    // Take the batch first: the alarm list may run a nested event loop (a
    // pop-up), in which this timer fires again.
    const QVector<TQDevice*> pending = std::exchange(m_pendingDevices, {});
    QHash<TQDevice*, QVector<AlarmCache>> cache = std::exchange(mAlarmCache, {});

    QList<TQGroupDevice*> list;
    for (TQDevice* device : pending) {
        list.clear();
        getDevList(device, list, true);
        QVector<AlarmCache>& records = cache[device];
        for (auto r = records.rbegin(); r != records.rend(); ++r) {
            for (TQGroupDevice* gd : std::as_const(list))
                gd->processAlarm(r->record.data(), r->kind);
        }
    }
}

QList<DevMsgDistributor::AlarmCache> DevMsgDistributor::cachedRecords(TQDevice* device) const
{
    const QVector<AlarmCache> records = mAlarmCache.value(device);
    return QList<AlarmCache>(records.crbegin(), records.crend());
}

void DevMsgDistributor::clearAlarmCache(TQDevice* device)
{
    if (!mAlarmCache.contains(device))
        return;
    qCDebug(lcDevHubAlarm) << "alarm cache of a device removed";
    mAlarmCache.remove(device);
    m_pendingDevices.removeAll(device);
}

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
    device->saveVideolossState(channel, state);
    DevLiveViews& v = liveViews();
    if (!v.videoLossTile(device, channel))
        return;
    if (state == 1 && Model_ServiceLocator::getSettings()->bool_support_company_WADUMIR) {
        if (Model_MsgHelper* msg = Msg())
            msg->setMsg(LoadStringFromID(2186).arg(channel), 10000);
    }
    v.setTileVideoLoss(device, channel, state != 0);
}

void DevMsgDistributor::playAlarmSound(int kind)
{
    TQAppSettings* s = Model_ServiceLocator::getSettings();
    QString path;
    switch (kind) {
    case TQAlarmReport::Motion:
        path = s->soundMotionDetection.value();
        break;
    case TQAlarmReport::AlarmInput:
        path = s->soundAlarmInput.value();
        break;
    case TQAlarmReport::VideoLoss:
        path = s->soundVideoException.value();
        break;
    default:
        break;
    }
    SoundPlayer& player = soundPlayer();
    if (!m_alarmSoundOn || path.isEmpty() || !player.isAvailable())
        return;
    // A new alarm restarts its kind's sound; kinds play side by side.
    player.play(AlarmSoundChannelBase + kind, path);
    m_soundStarted = true;
    qCDebug(lcDevHubAlarm) << "alarm sound" << kind << path;
}

void DevMsgDistributor::stopAlarmSounds()
{
    if (!m_soundStarted)
        return;
    m_soundStarted = false;
    SoundPlayer& player = soundPlayer();
    for (int kind = TQAlarmReport::Motion; kind <= TQAlarmReport::VideoLoss; ++kind)
        player.stop(AlarmSoundChannelBase + kind);
}

void DevMsgDistributor::alarmSoundControl(bool on)
{
    m_alarmSoundOn = on;
    if (!on)
        stopAlarmSounds();
}

void DevMsgDistributor::openSound(void* adapter, const unsigned long& playHandle, int kind)
{
    QTQAdapterPlayOpenSound(adapter, playHandle, kind, 0);
    if (!Model_ServiceLocator::getSettings()->enableMultiSound.value())
        closeSound();
}

void DevMsgDistributor::closeSound()
{
    emit closeSoundRequest();
    liveViews().syncSoundButtons();
}
