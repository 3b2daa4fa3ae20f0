// The recording worker of scheduled local recording. One object on a thread
// of its own that wakes every 400 ms: it has the save-path watcher check the
// current save path, evaluates every strategy against the current
// half hour, opens a live stream and a record file for each channel that
// must record and closes them for each that must not, starts a new file
// every SwitchFileTime minutes and at midnight, enters each file in the
// index and reports every change of a channel's state to the status table.
//
// Locks: the schedule manager's schedule lock comes first (the timer holds
// it for each evaluation; the device sessions, the groups model and the
// schedule page hold it around their calls), then this worker's own mutex,
// which guards the streams and results and is taken by every operation
// whether its caller holds the schedule lock or not. Reports and index
// notices leave after both are released.
//
// The evaluation under the schedule lock only decides: the streams and
// files it asks for are opened once that lock is free, by LocalRecordOpens,
// each inside its device's call gate (a logout, which happens under the
// schedule lock, waits there, so the connection outlives the open), and the
// stream's connect holds neither lock. A stop of the channel, its device or
// its strategy before an open is done cancels the open: what it opened is
// closed and nothing is recorded into it.
#pragma once

#include "LocalRecordOpens.h"
#include "LocalRecordResult.h"

// The whole class, not a declaration: the status reports cross to the GUI
// thread queued, and a channel pointer of a type the meta-object compiler
// saw only declared cannot be queued.
#include <TQGroupChannel.h>
#include <TQLocalRecordFileInfo.h>

#include <QBasicTimer>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QSet>

#include <atomic>
#include <functional>
#include <memory>

class TQDevice;
class TQDeviceCallGate;
class TQLocalRecordFileInfosMng;
class TQLocalRecordFileMng;
class TQLocalRecordRunningInfoModel;
class TQLocalRecordStrategy;
class TQLocalRecordStrategyTime;
class TQRecordScheModelManager;
class TQTreeModel;
struct _TQ_PREVIEW_;

class TQLocalRecordOperator : public QObject
{
    Q_OBJECT
public:
    static constexpr int kPeriodMs = 400;

    // The process's worker over the process's manager, save paths, index
    // and status table; made on the GUI thread.
    static TQLocalRecordOperator* getInstance();
    static TQLocalRecordOperator* existingInstance();

    // status may be null (no rows to drop). Tests make their own.
    TQLocalRecordOperator(TQRecordScheModelManager* manager, TQLocalRecordFileMng* files,
                          TQLocalRecordFileInfosMng* index, TQTreeModel* tree,
                          TQLocalRecordRunningInfoModel* status, QObject* parent = nullptr);
    ~TQLocalRecordOperator() override;

    // The schedule check of a strategy over its week rows at a local time:
    // 0 it records, -1 it does not, -2 no strategy.
    static int scheduleCheck(const TQLocalRecordStrategy* strategy,
                             const QList<TQLocalRecordStrategyTime*>& rows, const QDateTime& now);

    // The timer's work: one cycle (tests call it in place of the timer).
    void tick();

    bool isPaused() const { return m_paused.load(); }
    int scheduleVerdict() const { return m_scheduleVerdict.load(); }
    // The channels with a stream open, and the files being written.
    QList<TQGroupChannel*> streamingChannels() const;
    QSet<QString> openFiles() const;

    // ---- Called by the GUI thread -------------------------------------------
    void startRecordForChannel(TQGroupChannel* channel);
    void stopRecordForChannel(TQGroupChannel* channel);
    // The channel leaves its strategy or is deleted: stopped, its flags
    // cleared, its row dropped.
    void stopRecordForDelChannel(TQGroupChannel* channel);
    // At shutdown; no reports, and nothing is recorded any more.
    void stopAllLocalRecordingChannel();
    // Devices deleted, a virtual channel deleted (id -1: none), a device
    // changed. No reports.
    void stopLocalRecordingChannels(TQDevice* device);
    void stopLocalRecordVirtualChannel(quint64 id);
    void stopLocalRecordingChannelsForModDev(TQDevice* device);
    // Called with the schedule lock held by the schedule manager.
    void stopRecordForDelStrategy(TQLocalRecordStrategy* strategy);
    // Stops the strategy's channels and sets its stream type; takes the
    // schedule lock (the timer reads the type while it evaluates).
    void changeStreamType(TQLocalRecordStrategy* strategy, int type);
    void InsertNewRow(TQGroupChannel* channel, _Record_Result status);
    void SetDeviceOnLine(TQDevice* device);
    void SetDeviceOffLine(TQDevice* device);

public slots:
    void doWork();
    void quitWork();
    void startWork();
    void DirFullShowMsg(bool start);
    void switchLocalRecordFilepathRes();

signals:
    void localRecordStatusChanegeReq(TQGroupChannel* channel, LocalRecordResults* result);
    void addRecordFileReq(const TQLocalRecordFileInfoPtr& entry);

protected:
    void timerEvent(QTimerEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    struct Stream
    {
        _TQ_PREVIEW_* preview = nullptr;
        QString file; // being written; empty while none
    };
    struct Report
    {
        TQGroupChannel* channel;
        int code;
        int status;
    };
    enum class StopAll { Shutdown, NewSavePath, DirFull };

    using Opens = LocalRecordOpens::List;

    // Under m_mutex.
    std::shared_ptr<LocalRecordOpens::Pending> startRecordLocked(TQGroupChannel* channel);
    void recordLocked(TQGroupChannel* channel, void* connection, int verdict);
    // An open went through: records into the stream it opened, or the next
    // file of the stream it was for while that stream is still the channel's.
    void openedLocked(const LocalRecordOpens::Pending& pending, _TQ_PREVIEW_* stream);
    // With no lock held.
    void runOpens(const Opens& opens);
    void open(const std::shared_ptr<LocalRecordOpens::Pending>& pending);
    void stopRecordLocked(TQGroupChannel* channel, bool deleting);
    void closeFileLocked(TQGroupChannel* channel, Stream& stream);
    void stopStreamLocked(TQGroupChannel* channel, Stream& stream);
    void switchRecordFileForChannelLocked(TQGroupChannel* channel, const QDateTime& now);
    void report(TQGroupChannel* channel, int code, int status);

    // Where a pass of the cycle starts: a strategy and a channel in it.
    struct PassStart
    {
        qsizetype strategy = 0;
        qsizetype channel = 0;
    };
    // One pass of the cycle at now from at (which it moves on), under the
    // schedule lock, adding the opens it decided on to opens; true when the
    // pass ended after kPassNs with channels left for another.
    bool evaluate(const QDateTime& now, PassStart& at, Opens& opens);
    static constexpr qint64 kPassNs = 2'000'000;
    void stopAll(StopAll why);
    void dropRows(const QList<TQGroupChannel*>& channels);
    // Stops the streams of the channels that are gone, takes them out of
    // their strategies and switches them off; no reports.
    void removeChannels(const std::function<bool(const TQGroupChannel*)>& gone);
    // Sends what the operations under the lock queued up.
    void flush();

    TQRecordScheModelManager* m_manager;
    TQLocalRecordFileMng* m_files;
    TQLocalRecordFileInfosMng* m_index;
    TQTreeModel* m_tree;
    TQLocalRecordRunningInfoModel* m_status;

    std::atomic<bool> m_paused{false};
    std::atomic<bool> m_shutDown{false};
    std::atomic<int> m_scheduleVerdict{-1};
    QBasicTimer m_timer;
    QDateTime m_lastCheck;

    // After the schedule lock. Guards everything below.
    mutable QMutex m_mutex;
    QMap<qint64, QList<TQLocalRecordStrategyTime*>> m_strategyTimes; // rows are the manager's
    QMap<TQGroupChannel*, Stream> m_recordStreams;
    QMap<TQGroupChannel*, int> m_recordResults;
    LocalRecordOpens m_opens;
    QList<Report> m_reports;
    QList<TQLocalRecordFileInfoPtr> m_newFiles;
};
