// A device as the operator placed it in a group: one row of TGroupDevice. It
// owns the device's channels in that group and points at the device it
// shows, which the devices model owns; the device's status, remote rights,
// alarms and analysis marks reach the channels of the tree through it. The
// same device may be placed in several groups, each placement with its own
// channels. A virtual device is placed like a real one; its channels then
// lead to the member channels' real devices.
#pragma once

#include "TQModel_Base.h"

#include <QList>
#include <QString>

class TQDevice;
class TQGroup;
class TQGroupChannel;

// Duplicate tests of group devices within a group and of channels within a
// group device.
enum checkType_e {
    CHECK_ADDRESS_PORT = 0,  // same real-device address and port
    CHECK_DEVICE_NAME = 1,   // same group-device name
    CHECK_CHANNEL_NO = 2,    // same channel number
    CHECK_CHANNEL_NAME = 3,  // same channel name
    CHECK_VIRTUAL_CH_ID = 4, // same virtual member channel
};

class TQGroupDevice : public TQModel_Base
{
    Q_OBJECT
public:
    // Read from the table: the gateway fills ID, Name, DeviceID, GroupID and
    // OrderNum; init() links the rest.
    explicit TQGroupDevice(TQModel_Base* parent);
    // Places a device in a group; its ID comes from
    // TQGroupDeviceTable::addGroupDevice.
    TQGroupDevice(TQDevice* device, ushort orderNum, TQGroup* group);
    // A group device known by name and id alone (the local-files tree).
    TQGroupDevice(const QString& name, int id, TQGroup* group);
    // Deletes the channels; no rows change and no recording stops here.
    ~TQGroupDevice() override;

    QList<TQGroupChannel*>* getChannels() { return &m_channels; }
    // The position must be valid.
    TQGroupChannel* getChannel(int index) const { return m_channels.at(index); }
    TQDevice* getRealDevice() const { return m_realDevice; }
    void setRealDevice(TQDevice* device) { m_realDevice = device; }
    TQGroup* getGroup() const;
    TQGroupDevice* nextDevice() const;
    TQGroupDevice* previousDevice() const;

    // Links the device from the devices model by DeviceID and loads the
    // channels in OrderNum order.
    void init();
    // The same with the channels already read (the whole tree loads in one
    // read per table); it takes them over.
    void init(const QList<TQGroupChannel*>& channels);
    void createConnect();

    // False without channels; else passes the state to every channel.
    bool setCheckState(uchar state) override;
    // The checked channels in list order; each is unchecked on the way out
    // (without a signal).
    QList<TQGroupChannel*> getChannelChecked();

    // 1 same number, 2 same name, 3 same virtual member channel as another
    // channel of this group device; 0 none.
    int checkChannel(TQGroupChannel* channel, checkType_e kind) const;

    // Appends count channels numbered from 0 without storing them.
    void cerateGroupChannels(uint count, QObject* parent);
    // Stops the recording of every channel, takes each out of its record
    // strategy, the playback selection, the alarm linkage and the logged-in
    // user's rights, and deletes them, last first. Returns their ids in that
    // order. No rows change.
    QList<int> destoryGroupChannels();
    // What destoryGroupChannels does to each channel, without deleting it:
    // the recordings stop (the worker takes its own lock for each) and the
    // strategies let go of the channels, which the caller does under the
    // record-schedule manager's mutex; then the rest. The tree deletes the
    // objects once its views have let go of the rows.
    static void unhookChannels(const QList<TQGroupChannel*>& channels);
    QList<int> deletAllGroupchannels() { return destoryGroupChannels(); }

    void subScribeAlarm(bool on) { m_alarmSubscribed = on; }
    // Hands an alarm record of the device to the alarm list while this
    // placement subscribes to the device's alarms.
    void processAlarm(char* record, int alarmType);

    // The device's connection handle; null without a device.
    void* devConnection() const;
    // The device's status; 2 (connecting) without a device.
    int devStatus() const;
    // Whether the device grants the logged-in device user a right on the
    // channel: kind 0 live view, 1 playback, 2 PTZ, 3 the fourth right.
    bool devRemoteRight(int kind, const TQGroupChannel* channel) const;

    // Every channel follows the device's status; the rows repaint.
    void updateDevStatus();
    // Channel online bits of a recorder's channel-status report, one bit per
    // channel number in words of 32; channels past the given words are
    // offline.
    void updateDevStatus(const uint* masks, int words);
    // One channel's state (2 online) from a single-channel report.
    void updateChStatus(int no, int state);

    // Deletes the channels (rows included) that show the given member
    // channel of a virtual device; returns their ids. Channels whose row
    // stays are kept.
    QList<int> deletVirtualChannels(quint64 virtualChID);
    bool DeviceInVirtualDevice(const TQDevice* device) const;
    int getVirtualChannelIndex(quint64 id) const;
    // The status of a virtual group device from its members' states.
    void updateVirtualDevStatus(TQDevice* member);
    void updateVirtualChStatus(TQDevice* member, int no, int state);

    // Marks new analysis data (566 tripwire and perimeter, 568 object left
    // or removed) on every channel, or on the channels of one member.
    void UpdateInAnalysis(ushort kind);
    void UpdateVirtualInAnalysis(const TQDevice* member, ushort kind);

    void updataOrderNum() {}

    QString Name;
    qint64 DeviceID = -1;
    qint64 GroupID = -1;
    ushort OrderNum = 0;
    int m_recordCheckState = 0; // record-schedule tree: 0 none, 1 some, 2 all channels
    TQDevice* m_realDevice = nullptr; // not owned
    TQGroup* m_group = nullptr;       // only for the name-and-id constructor
    QList<TQGroupChannel*> m_channels; // owned, in OrderNum order
    bool m_alarmSubscribed = false;
    bool m_isVirtual = false;
    // Last known position in the owner's list, so the tree finds a row
    // without searching; checked against the list before it is trusted.
    mutable int m_rowHint = -1;

signals:
    void checkStateChange();

public slots:
    void channelcheckStateChangeresponse();
    void destoryResponse();

private:
    void repaintRows();
    // The status a channel takes from the device it belongs to when only the
    // devices' own states count (the second branch of the virtual status).
    static bool channelOnline(const TQDevice* device, int no);
};
