// The alarm list and the alarm linkage of this computer. Every alarm record
// the device message hub drains (through AlarmRecordSink) becomes an alarm:
// its alarm log row, an entry of the newest 500, a row of the table the
// status dock shows (AlarmTableModel) and a signal to the e-map; a started alarm on a channel
// with a linkage strategy runs what the strategy sets for its kind: a timed
// recording of the live stream, a device snapshot, a pop-up live window and
// a sound. GUI thread only; the device snapshot alone runs on a worker.
//
// An alarm object lives while the list or a table row refers to it, so a
// flood of alarms keeps at most 1,000 alive. The linkage is a part of its
// own (LocalAlarmLinkage) that the list owns; the linkage members forward
// to it.
#pragma once

#include "LocalAlarmLinkage.h"

#include <AlarmRecordSink.h>

#include <QHash>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <QRect>
#include <QSet>
#include <QVector>

#include <memory>

class Model_Alarm;
class AlarmTableModel;
class QTimer;
class QWidget;
class TQAlarmConfig;
class TQAlarmConfigModelMng;
class TQDevice;
class TQGroupChannel;
class TQGroupDevice;
struct _TQ_PREVIEW_;

class Model_Alarms : public QObject, public AlarmRecordSink
{
    Q_OBJECT
public:
    static constexpr int MaxAlarms = 500;
    static constexpr int MaxPopups = LocalAlarmLinkage::MaxPopups;

    // The linkage running for one channel: its timers, the stream it
    // records, its pop-up and the files it made.
    using _AlarmProcess_s = AlarmProcess;
    using ALARM_PROCESS_S = AlarmProcess;

    explicit Model_Alarms(QObject* parent = nullptr);
    ~Model_Alarms() override;

    void Init();
    void addAlarm(TQGroupDevice* groupDevice, char* record, ALARM_TYPE type) override;
    void refresh();
    void clearList();
    void setShowAlarmType(const QVector<ALARM_TYPE>& types);
    // The window whose screen the pop-ups are placed on.
    void setWinMain(QWidget* mainWindow) { m_linkage.setMainWindow(mainWindow); }

    AlarmTableModel* model() const { return m_model.get(); }
    QList<Model_Alarm*> alarms() const { return m_alarms; }
    QVector<ALARM_TYPE> shownTypes() const { return m_shownTypes; }

    // ---- linkage
    // Ends every recording, stream and pop-up (the main window closes).
    void stopAllAlarmRecord() { m_linkage.stopAllAlarmRecord(); }
    // Ends the linkage of the channels of a device (a virtual device's
    // channels count as its own).
    void processDelRealDev(TQDevice* device) { m_linkage.processDelRealDev(device); }
    void processDelGroupChannel(TQGroupChannel* channel) { m_linkage.processDelGroupChannel(channel); }
    void processDelVirtualChannel(quint64 virtualChannelId) { m_linkage.processDelVirtualChannel(virtualChannelId); }

    // Pop-up windows open and counted.
    int popupCount() const { return m_linkage.popupCount(); }
    const _AlarmProcess_s* process(TQGroupChannel* channel) const { return m_linkage.process(channel); }
    int processCount() const { return m_linkage.processCount(); }

    // Where the configurations come from (the process-wide store unless
    // set), and the length of a minute of the linkage timers (tests).
    void setConfigStore(TQAlarmConfigModelMng* store) { m_linkage.setConfigStore(store); }
    void setMinuteMs(int ms) { m_linkage.setMinuteMs(ms); }

signals:
    void sendAlarmInfoForEmap(Model_Alarm* alarm, TQGroupChannel* channel);
    void clearAllAlarmForEmap();
    void processAlarmCaptureSignal(TQGroupChannel* channel, Model_Alarms::ALARM_PROCESS_S* process);
    // A device snapshot came back (ok false: the device gave none).
    void alarmCaptureFinished(const QString& path, bool ok);

private:
    // Frees the alarm once neither the list nor a row refers to it.
    void releaseIfUnused(Model_Alarm* alarm);
    // The alarms of the table's rows, top first.
    QList<Model_Alarm*> tableRows() const;

    QList<Model_Alarm*> m_alarms; // oldest first
    // Not a child: the alarms are the only children, so that the oldest,
    // freed by each alarm of a flood, is the first one and leaves the list
    // of children without moving the rest.
    std::unique_ptr<AlarmTableModel> m_model;
    QVector<ALARM_TYPE> m_shownTypes;
    LocalAlarmLinkage m_linkage{*this};
};
