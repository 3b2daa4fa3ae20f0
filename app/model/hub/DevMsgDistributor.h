// The device message hub: one per process, made first of all services by the
// service locator, which adds it to the sessions' TQDeviceHub seam
// (TQDevHubServices). Device sessions call it whenever their state changes
// or a report arrives; it finds every group device that
// shows the device and forwards the change, turns alarm reports into alarm
// records that it hands to the alarm list in batches every 500 ms, plays the
// alarm sounds at once, keeps the live view's 1 s page-switch clock, relays
// FTP upgrades, answers whether channels are in use, paints status marks on
// live cells and writes the status report files of two editions. GUI thread
// only. It reaches the windows through the DevLiveViews, DevPlaybackViews and
// DevFtpUpgradeWindow seams, the sounds through SoundPlayer and the time
// through TQClock. The alarm cache (DevAlarmCache), the alarm sounds
// (DevAlarmSounds), the page-switch clock (DevScreenSwitchClock), the in-use
// queries (DevChannelsInUse) and the status report files (DevStatusReports)
// are parts of their own that the hub owns; its members forward to them.
#pragma once

#include "DevAlarmCache.h"
#include "DevAlarmSounds.h"
#include "DevChannelsInUse.h"
#include "DevScreenSwitchClock.h"
#include "DevStatusReports.h"
#include "TQAlarmSoundConfig.h"

#include <TQDeviceHub.h>

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QVector>

#include <functional>

class DevFtpUpgradeWindow;
class DevLiveViews;
class DevPlaybackViews;
class QTimer;
class TQDevice;
class TQGroup;
class TQGroupChannel;
class TQGroupDevice;

class DevMsgDistributor : public QObject, public TQDeviceHub
{
    Q_OBJECT
public:
    // One cached alarm record.
    using AlarmCache = DevAlarmCache::Record;

    static constexpr int AlarmCachePeriodMs = DevAlarmCache::PeriodMs;
    static constexpr int ScreenSwitchTickMs = DevScreenSwitchClock::TickMs;
    // Sound-player channels of the alarm sounds: one per alarm kind, apart
    // from the channels of the alarm list's own sounds.
    static constexpr int AlarmSoundChannelBase = DevAlarmSounds::ChannelBase;

    // Starts the alarm-cache timer.
    explicit DevMsgDistributor(QObject* parent = nullptr);
    // Stops every alarm sound.
    ~DevMsgDistributor() override;

    // The groups in tree order; by default those of the service locator's
    // groups model, tests hand in a tree of their own. A source that returns
    // false stands for "no groups model".
    void setGroupsSource(std::function<bool(QList<TQGroup*>&)> source);
    // What the sound switches are made from. The alarm configuration page
    // calls invalidate() on it after saving.
    TQAlarmSoundConfig& alarmSoundConfig() { return m_soundConfig; }

    // --- group devices that show a device
    // Appends the group devices whose real device is device; withVirtual
    // also the virtual group devices holding one of its channels.
    void getDevList(TQDevice* device, QList<TQGroupDevice*>& list, bool withVirtual);
    // Appends the group devices whose real device has that database id.
    void getDevList(unsigned long long deviceId, QList<TQGroupDevice*>& list);

    // --- status fan-out
    void updateGroupDevStatus(TQDevice* device) override;
    void updateNvrDevStatus(TQDevice* device, unsigned int* statusBits) override;
    void updateNvrChStatus(TQDevice* device, int channel, int state) override;
    void UpdateInAnalysisStatus(TQDevice* device, unsigned short type) override;
    void emitLoginSuccessByChannel(TQDevice* device) override;
    // Refreshes the devices model's row (unless skipModel) and adds to the
    // device's sound switches what the alarm linkage asks for.
    void updataDevModelDevState(TQDevice* device, bool skipModel) override;

    // --- closing channels
    void prepareLogoutDev(TQDevice* device) override;
    // Every channel of the device's plain group devices.
    void closeAllChannel(TQDevice* device);
    void closeAllChannel(TQGroupDevice* groupDevice);
    void closeAllChannel(TQGroup* group);
    // Stops the channel's live view and removes it from remote and local
    // playback.
    void closeChannel(TQGroupChannel* channel);
    // The channels of virtual group devices that show one member channel.
    void prepareLogouChannel(qint64 virtualDeviceId, qint64 virtualChannelId) override;
    // The device plays back recordings itself: its main-stream live cells
    // and all remote playback stop.
    void turnoffPreviewAndPlayback(TQDevice* device) override;
    // The device formats its disk: downloads and remote playback stop.
    void StopDownloadAndPlayback() override;

    // --- alarms
    // Motion, alarm-input and video-loss reports (189, 191, 192): one record
    // per channel, cached; the sound plays now where the channel asks for it.
    void distributeAlarm(TQDevice* device, QAlaramEvent* event, DevChnInfo* info) override;
    // A disk report (213): one 44-byte record, cached; no sound.
    void distributeHddAlarm(TQDevice* device, QAlaramEvent* event) override;
    // Caches one record of a channel. subscribed: whether a group device
    // showing the device takes its alarms. True when the record asks for
    // the sound of its kind (the channel's switch, or an edition that sounds
    // every alarm).
    bool insertAlarmData(TQDevice* device, const QByteArray& record, int channel, int kind, bool subscribed);
    // Drops the device's cached records; the devices model calls it before
    // it destroys a device.
    void clearAlarmCache(TQDevice* device) { m_alarmCache->clear(device); }
    bool IsGroupDeviceSubscribeAlarm(TQDevice* device);
    void videoloss_process(TQDevice* device, int channel, int state);
    // Restarts the sound of an alarm kind, when sounds are on and the kind
    // has a sound file.
    void playAlarmSound(int kind) { m_sounds.play(kind); }
    void alarmSoundControl(bool on) { m_sounds.setOn(on); }
    bool alarmSoundOn() const { return m_sounds.isOn(); }
    // Opens a stream's audio; without "gen/enablemultisound" every other
    // stream then closes its own.
    void openSound(void* adapter, const unsigned long& playHandle, int kind);
    void closeSound();
    // The devices with cached records, in the order of their first record.
    QVector<TQDevice*> pendingDevices() const { return m_alarmCache->pendingDevices(); }
    // A device's cached records, newest first.
    QList<AlarmCache> cachedRecords(TQDevice* device) const { return m_alarmCache->records(device); }

    // --- page-switch clock of the live view
    void startMultiScreenSwitch(int ms) { m_switchClock->start(ms); }
    void stopMultiScreenSwitch() { m_switchClock->stop(); }
    bool screenSwitchRunning() const { return m_switchClock->isRunning(); }

    // --- FTP firmware upgrade
    void StartFtpUpgrade(TQDevice* device) override;
    void InstantFtpUpgrade(TQDevice* device) override;
    bool UpdateFtpUpgradeStatus(TQDevice* device, unsigned char status, unsigned char progress,
                                bool remove) override;

    // --- in use: a channel open in live view or remote playback
    bool groupChIsInUse(TQGroupChannel* channel) { return DevChannelsInUse::channel(channel); }
    bool groupDevIsInUse(TQGroupDevice* groupDevice) { return DevChannelsInUse::groupDevice(groupDevice); }
    bool groupIsInUse(TQGroup* group) { return DevChannelsInUse::group(group); }
    // Channels of the device inside virtual devices do not count.
    bool realDevIsInUse(TQDevice* device) { return m_inUse.device(device); }
    bool IsVirtualDevInUse(unsigned long long virtualDeviceId) { return m_inUse.virtualDevice(virtualDeviceId); }
    bool IsVirtualChannelInUse(unsigned long long virtualDeviceId, unsigned long long realDeviceId, int channel)
    {
        return m_inUse.virtualChannel(virtualDeviceId, realDeviceId, channel);
    }
    bool groupDevIsInUse(TQGroupDevice* groupDevice, unsigned long long realDeviceId, int channel)
    {
        return DevChannelsInUse::groupDevice(groupDevice, realDeviceId, channel);
    }

    // --- all-status reports
    // Status marks on the live cells that show the device's channels.
    void InitOsdIPCPreview(void* report, int length, TQDevice* device) override;
    // Keeps the device's latest report for the status report file.
    void RecordStatusReport(void* report, int length, TQDevice* device) override
    {
        m_reports->keep(report, length, device);
    }
    void LastRecordReport() override { m_reports->lastRecordsArrived(); }
    // How many devices were asked for reports.
    void QueryDeviceCount(int count) { m_reports->expect(count); }
    // Writes the kept reports into the report folder (VUPO and QJ only).
    void ExportStatusReportToFile() { m_reports->exportToFile(); }
    bool statusReportsComplete() const { return m_reports->statusReportsComplete(); }
    bool lastRecordReportsComplete() const { return m_reports->lastRecordReportsComplete(); }
    int keptStatusReports() const { return m_reports->kept(); }

    QTimer* cacheTimer() const { return m_alarmCache->timer(); }
    QTimer* switchTimer() const { return m_switchClock->timer(); }

signals:
    void multiScreenSwitchRequest();
    void screenSwitchRemainTick(int remaining);
    void syncAllScreenSwitchRequest();
    void closeSoundRequest();
    void StatusReportAllGet();
    void LastReportAllGet();

public slots:
    // Hands every cached record to the group devices that show its device,
    // newest first per device; the 500 ms timer and every status fan-out run
    // it.
    void processAlarmCache() { m_alarmCache->drain(); }
    // One second of the page-switch count-down.
    void processScreenSwitch() { m_switchClock->tick(); }

private:
    bool groups(QList<TQGroup*>& out) const;
    // Each group device showing the device, plain or virtual, in tree order.
    void fanOut(TQDevice* device, const std::function<void(TQGroupDevice*)>& plain,
                const std::function<void(TQGroupDevice*)>& virtualOne);
    static DevLiveViews& liveViews();
    static void eachPlaybackView(const std::function<void(DevPlaybackViews&)>& fn);
    static DevFtpUpgradeWindow& ftpWindow();
    // The group devices that show the device: plain and virtual ones, or
    // the plain ones alone.
    QList<TQGroupDevice*> showing(TQDevice* device, bool withVirtual);

    DevAlarmCache* m_alarmCache;
    DevScreenSwitchClock* m_switchClock;
    DevStatusReports* m_reports;
    DevAlarmSounds m_sounds;
    DevChannelsInUse m_inUse;
    TQAlarmSoundConfig m_soundConfig;
    std::function<bool(QList<TQGroup*>&)> m_groupsSource;
};
