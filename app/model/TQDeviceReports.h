// A device's reports: it subscribes to the alarm reports, asks for channel
// state, and keeps what the reports say of each channel, the channels' last
// records and the progress of a firmware upgrade over FTP, passing the rest
// on to the device message hub. Report bytes come from the network, so every
// field is read from a copy of the layout's size (zero beyond the report's
// end) or after a bounds check. Runs on the GUI thread.
#pragma once

#include "TQAlarmReport.h"

#include <QByteArray>
#include <QList>

#include <memory>

class QAlaramEvent;
class TQDevice;

// One channel's state as the device last reported it (bytes 8 to 55 of a
// record of report 611).
struct DevChnInfo
{
    static constexpr int Size = 48;
    static constexpr int ConnectState = 28; // 2 = connected
    static constexpr int VideoLoss = 33;    // nonzero = video lost
    static constexpr int Byte38 = 38;       // from report 190
    static constexpr int Word40 = 40;       // u32 from report 190
    static constexpr int Capability = 44;   // u32 channel capability bits
    unsigned char bytes[Size];
};

class TQDeviceReports
{
public:
    static constexpr int LastRecordSize = 32;
    static constexpr int ChannelInfoReportSize = 896; // reports 610 and 614

    explicit TQDeviceReports(TQDevice& device) : m_device(device) {}
    TQDeviceReports(const TQDeviceReports&) = delete;
    TQDeviceReports& operator=(const TQDeviceReports&) = delete;

    // Takes what a copy of the device reads: the subscriber count, and the
    // channel records when both devices keep them (the kind is the one
    // already copied).
    void copyFrom(const TQDeviceReports& other);

    // One report of the device's session.
    void onReport(QAlaramEvent* event);
    // Asks the device for its channel state in the form its kind and login
    // reply call for; force asks even where the device sends it unasked.
    void sendChstatusReq(signed char force);
    // The requests of that ask (subtypes of message 890, in sending order);
    // none while the device has no session.
    QList<int> chstatusRequests(bool force) const;

    // Alarm reports are subscribed while anyone wants them: a virtual
    // device subscribes on the real devices of its members.
    void subscribe();
    void cancelSubscribe();
    int subscriberCount() const { return m_subscribers; }
    // The channel records of an alarm report (189, 191, 192), in the form
    // the device's login reply announces.
    QList<TQAlarmReport::Record> alarmRecords(const QAlaramEvent& event) const;

    // Per-channel state; null, 0 or false for a channel without a record or
    // past the device's channel count.
    void allocChannelInfo(int count);
    void releaseChannelInfo();
    bool hasChannelInfo() const { return m_chnInfoCount > 0; }
    int channelInfoCount() const { return m_chnInfoCount; }
    const DevChnInfo* channelInfo(int channel) const;
    int channelConnectState(int channel) const;
    bool channelVideoLoss(int channel) const;
    quint32 channelCapability(int channel) const;
    void saveVideolossState(int channel, int value);
    // Every channel counts as not connected (the device went away).
    void clearConnectStates();

    // The last record of each channel: zeroed for the channel count at a
    // login, filled by report 616.
    const QByteArray& lastRecords() const { return m_lastRecords; }
    void resetLastRecords(int channelCount);
    void clearLastRecords() { m_lastRecords.clear(); }

    // A new upgrade reports its progress from the start.
    void resetUpgradeProgress() { m_lastUpgradeProgress = -1; }

private:
    DevChnInfo* channelInfoFor(int channel);
    void onChannelState(const char* data, int length);
    void onAllChannelState(const char* data, int length);
    void onLastRecords(const char* data, int length);
    void onChannelInformation(const char* data, int length);
    void onFtpUpgrade(const char* data, int length);

    TQDevice& m_device;
    std::unique_ptr<DevChnInfo[]> m_chnInfo;
    int m_chnInfoCount = 0;
    QByteArray m_lastRecords;
    int m_subscribers = 0;
    int m_lastUpgradeProgress = -1;
};
