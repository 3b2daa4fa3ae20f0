// The alarm list and the alarm linkage of this computer. Every alarm record
// the device message hub drains (through AlarmRecordSink) becomes an alarm:
// its alarm log row, an entry of the newest 500, a row of the table the
// status dock shows (AlarmTableModel) and a signal to the e-map; a started alarm on a channel
// with a linkage strategy runs what the strategy sets for its kind: a timed
// recording of the live stream, a device snapshot, a pop-up live window and
// a sound. GUI thread only; the device snapshot alone runs on a worker.
//
// An alarm object lives while the list or a table row refers to it, so a
// flood of alarms keeps at most 1,000 alive.
#pragma once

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
    static constexpr int MaxPopups = 32;

    // The linkage running for one channel: its timers, the stream it
    // records, its pop-up and the files it made.
    struct _AlarmProcess_s
    {
        // 1 while the channel's device snapshot is in flight.
        int capture = 0;
        QList<TQAlarmConfig*> configs; // the store's, not owned
        QString snapshotPath;
        QString recordFile;
        QTimer* recordTimer = nullptr;
        _TQ_PREVIEW_* stream = nullptr;
        void* streamHandle = nullptr; // the connection the stream was started on
        QTimer* popupTimer = nullptr;
        // Guarded: the operator or the window manager may close it any time.
        QPointer<QWidget> popup;
        bool popupCounted = false;
        quint64 serial = 0;
    };
    using ALARM_PROCESS_S = _AlarmProcess_s;

    explicit Model_Alarms(QObject* parent = nullptr);
    ~Model_Alarms() override;

    void Init();
    void addAlarm(TQGroupDevice* groupDevice, char* record, ALARM_TYPE type) override;
    void refresh();
    void clearList();
    void setShowAlarmType(const QVector<ALARM_TYPE>& types);
    // The window whose screen the pop-ups are placed on.
    void setWinMain(QWidget* mainWindow) { m_mainWindow = mainWindow; }

    AlarmTableModel* model() const { return m_model; }
    QList<Model_Alarm*> alarms() const { return m_alarms; }
    QVector<ALARM_TYPE> shownTypes() const { return m_shownTypes; }

    // ---- linkage
    // Ends every recording, stream and pop-up (the main window closes).
    void stopAllAlarmRecord();
    // Ends the linkage of the channels of a device (a virtual device's
    // channels count as its own).
    void processDelRealDev(TQDevice* device);
    void processDelGroupChannel(TQGroupChannel* channel);
    void processDelVirtualChannel(quint64 virtualChannelId);

    // Pop-up windows open and counted.
    int popupCount() const { return m_popupCount; }
    const _AlarmProcess_s* process(TQGroupChannel* channel) const { return m_processes.value(channel); }
    int processCount() const { return m_processes.size(); }

    // Where the configurations come from (the process-wide store unless
    // set), and the length of a minute of the linkage timers (tests).
    void setConfigStore(TQAlarmConfigModelMng* store) { m_store = store; }
    void setMinuteMs(int ms) { m_minuteMs = ms; }

signals:
    void sendAlarmInfoForEmap(Model_Alarm* alarm, TQGroupChannel* channel);
    void clearAllAlarmForEmap();
    void processAlarmCaptureSignal(TQGroupChannel* channel, Model_Alarms::ALARM_PROCESS_S* process);
    // A device snapshot came back (ok false: the device gave none).
    void alarmCaptureFinished(const QString& path, bool ok);

private slots:
    void processAlarmCapture(TQGroupChannel* channel, Model_Alarms::ALARM_PROCESS_S* process);
    void stopRecord();
    void onTimeoutPopup();
    void onClosePopupWindow();

private:
    // ---- list
    // Frees the alarm once neither the list nor a row refers to it.
    void releaseIfUnused(Model_Alarm* alarm);

    // ---- linkage
    TQAlarmConfigModelMng* store();
    TQAlarmConfig* dispatch(TQGroupChannel* channel, Model_Alarm* alarm);
    void processAlarmRecord(TQGroupChannel* channel, TQAlarmConfig* config, _AlarmProcess_s* process, Model_Alarm* alarm);
    _TQ_PREVIEW_* getStream(TQGroupChannel* channel);
    QString record(TQGroupChannel* channel, _TQ_PREVIEW_* stream);
    void stopRecord(TQGroupChannel* channel, _TQ_PREVIEW_* stream, void* handle);
    QString generateCapturePath(TQGroupChannel* channel);
    void processAlarmPopup(TQGroupChannel* channel, TQAlarmConfig* config, _AlarmProcess_s* process, Model_Alarm* alarm);
    void placePopup(QWidget* popup);
    void popupGone(_AlarmProcess_s* process);
    void emitAlarmSound(TQAlarmConfig* config, Model_Alarm* alarm);
    void stopAlarmProcess(TQGroupChannel* channel, _AlarmProcess_s*& process);
    TQGroupChannel* channelOf(const _AlarmProcess_s* process) const;

    int m_popupCount = 0;
    QPoint m_nextPopupPos;
    QRect m_lastScreen;
    QRect m_popupRect;
    QPointer<QWidget> m_mainWindow;
    QList<Model_Alarm*> m_alarms; // oldest first
    AlarmTableModel* m_model;
    QSet<Model_Alarm*> m_shown; // alarms that have a table row
    QVector<ALARM_TYPE> m_shownTypes;
    QHash<TQGroupChannel*, _AlarmProcess_s*> m_processes; // owned
    TQAlarmConfigModelMng* m_store = nullptr;
    int m_minuteMs = 60000;
    quint64 m_processSerial = 0;
};
