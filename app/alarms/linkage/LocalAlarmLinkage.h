// The alarm linkage of Model_Alarms: a started alarm on a channel with a
// linkage strategy runs what the strategy sets for its kind, kept per
// channel in one process record: a timed recording of the live stream, a
// device snapshot (on a worker), a pop-up live window placed in a cascade on
// the main window's screen (at most 32 at once), and a sound. The record
// goes, with all it runs, when the channel or its device goes or the main
// window closes. GUI thread only.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

class Model_Alarm;
class Model_Alarms;
class QTimer;
class TQAlarmConfig;
class TQAlarmConfigModelMng;
class TQDevice;
class TQGroupChannel;
struct _TQ_PREVIEW_;

// The linkage running for one channel: its timers, the stream it records,
// its pop-up and the files it made.
struct AlarmProcess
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

class LocalAlarmLinkage : public QObject
{
    Q_OBJECT
public:
    static constexpr int MaxPopups = 32;

    // The alarms' signals go out through their list.
    explicit LocalAlarmLinkage(Model_Alarms& alarms);

    // Step 6 of Model_Alarms::addAlarm, for a started alarm on a channel
    // with a strategy: the configuration of the alarm's kind, and what it
    // sets run for the channel; null for none.
    TQAlarmConfig* dispatch(TQGroupChannel* channel, Model_Alarm* alarm);
    // The sound the configuration sets for the alarm's kind.
    static void emitAlarmSound(TQAlarmConfig* config, Model_Alarm* alarm);

    // Model_Alarms's members of the same names.
    void stopAllAlarmRecord();
    void processDelRealDev(TQDevice* device);
    void processDelGroupChannel(TQGroupChannel* channel);
    void processDelVirtualChannel(quint64 virtualChannelId);
    void setMainWindow(QWidget* mainWindow) { m_mainWindow = mainWindow; }
    int popupCount() const { return m_popupCount; }
    const AlarmProcess* process(TQGroupChannel* channel) const { return m_processes.value(channel); }
    int processCount() const { return m_processes.size(); }
    void setConfigStore(TQAlarmConfigModelMng* store) { m_store = store; }
    void setMinuteMs(int ms) { m_minuteMs = ms; }

public slots:
    // Takes the snapshot Model_Alarms::processAlarmCaptureSignal asks for.
    void processAlarmCapture(TQGroupChannel* channel, AlarmProcess* process);

private slots:
    void stopRecord();
    void onTimeoutPopup();
    void onClosePopupWindow();

private:
    TQAlarmConfigModelMng* store();
    void processAlarmRecord(TQGroupChannel* channel, TQAlarmConfig* config, AlarmProcess* process, Model_Alarm* alarm);
    _TQ_PREVIEW_* getStream(TQGroupChannel* channel);
    QString record(TQGroupChannel* channel, _TQ_PREVIEW_* stream);
    void stopRecord(TQGroupChannel* channel, _TQ_PREVIEW_* stream, void* handle);
    static QString generateCapturePath(TQGroupChannel* channel);
    void processAlarmPopup(TQGroupChannel* channel, TQAlarmConfig* config, AlarmProcess* process, Model_Alarm* alarm);
    void placePopup(QWidget* popup);
    void popupGone(AlarmProcess* process);
    void stopAlarmProcess(TQGroupChannel* channel, AlarmProcess*& process);
    TQGroupChannel* channelOf(const AlarmProcess* process) const;

    Model_Alarms& m_alarms;
    int m_popupCount = 0;
    QPoint m_nextPopupPos;
    QRect m_lastScreen;
    QRect m_popupRect;
    QPointer<QWidget> m_mainWindow;
    QHash<TQGroupChannel*, AlarmProcess*> m_processes; // owned
    TQAlarmConfigModelMng* m_store = nullptr;
    int m_minuteMs = 60000;
    quint64 m_processSerial = 0;
};
