// A channel of a device as placed in a group: one row of TGroupChannel, a
// child of its group device. Besides the stored columns it carries the
// channel's live-view, playback and e-map status, its local-record and
// alarm-linkage marks and the marks of new analysis data.
#pragma once

#include "TQModel_Base.h"

#include <QDateTime>
#include <QList>
#include <QString>

class TQDevice;
class TQGroupDevice;
class TQLocalRecordStrategy;

class TQGroupChannel : public TQModel_Base
{
    Q_OBJECT
public:
    // Live-view, playback and e-map status of a channel. 2 and 3 count as in
    // use.
    enum STATUS {
        ClosedOffline = 0, // closed, the device is not online
        ClosedOnline = 1,  // closed, the device is online: it can be opened
        OpenOnline = 2,    // open, the device is online
        OpenOffline = 3,   // open, the view waits for the device
    };

    // The number that stands for a device's zero channel (composite stream).
    static constexpr ushort ZeroChannelNo = 200;

    // Read from the table: the gateway fills the stored columns.
    explicit TQGroupChannel(TQModel_Base* parent);
    // A new channel; its ID comes from TQGroupChannelTable::addGroupChannel.
    TQGroupChannel(const QString& name, ushort no, qint64 groupDeviceID, ushort orderNum, QObject* parent);
    // A channel known by name and id alone (the local-files tree): number
    // 65535, GroupDeviceID the parent tree object's ID.
    TQGroupChannel(const QString& name, int id, QObject* parent);

    // Stores the state, emits checkStateChange() and lets the group device
    // that follows it recount.
    bool setCheckState(uchar state) override;

    TQGroupDevice* getGroupDev() const;

    // Each sets one status; with updateIcon the tree repaints the row.
    void setPreviewStatus(STATUS status, bool updateIcon);
    void setPlaybackStatus(STATUS status, bool updateIcon);
    void setEmapStatus(STATUS status);
    STATUS previewStatus() const { return m_previewStatus; }
    STATUS getPreviewStatus() const { return m_previewStatus; }
    STATUS playbackStatus() const { return m_playbackStatus; }
    STATUS eMapStatus() const { return m_emapStatus; }

    // Moves the live-view and playback status along with a device status
    // (0 online, 1 offline, 2 connecting): an open view survives a
    // reconnection, a closed channel follows the device, offline closes all.
    // Other values change nothing; the e-map status is left alone.
    void syncStatusWithDevice(int deviceStatus);
    static STATUS statusForDevice(STATUS current, int deviceStatus);

    // Emits LoginSuccess with this channel alone; the hub calls it shortly
    // after the device logged in.
    void emitLoginSuccessSignal();

    QString Name;
    qint64 GroupDeviceID = -1;
    ushort NO = 0;
    ushort StreamType = 2; // last stream of live view: 0 main, 1 sub, 2 mobile, 4 zero channel
    ushort StreamContent = 1;
    ushort StreamProtocol = 1;
    ushort OrderNum = 0;
    TQLocalRecordStrategy* m_recordStrategy = nullptr; // not owned
    qint64 m_alarmStrategyID = -1;
    // The device that carries the channel: the group device's, or for a
    // channel of a virtual device the member's real device. Not owned.
    TQDevice* m_device = nullptr;
    QDateTime m_recordFileStart;
    bool m_onEmap = false;
    STATUS m_previewStatus = ClosedOffline;
    STATUS m_playbackStatus = ClosedOffline;
    STATUS m_emapStatus = ClosedOffline;
    TQDevice* m_virtualDevice = nullptr; // the virtual device of a virtual group device
    quint64 VirtualChID = 0;             // the virtual device's member channel shown
    bool m_inVirtualDevice = false;
    bool IsChecked = false; // record-schedule flags
    bool IsStart = false;
    // 1 an alarm strategy was just given, -1 just taken away, 0 once the
    // alarm list has seen it.
    int m_alarmStrategyChange = 0;
    bool m_peaUpdated = false; // tripwire and perimeter data wait to be drawn
    bool m_oscUpdated = false; // object left or removed data wait to be drawn
    // Last known position in the owner's list, so the tree finds a row
    // without searching; checked against the list before it is trusted.
    mutable int m_rowHint = -1;
    // The group device whose check state follows this channel's: the one
    // the device tree placed it in. Null in trees that keep their own marks.
    // A plain pointer, not a connection: a large tree has tens of thousands
    // of channels and the device outlives every one of them.
    TQGroupDevice* m_checkOwner = nullptr;

signals:
    void checkStateChange();
    void LoginSuccess(QList<TQGroupChannel*> channels);
};
