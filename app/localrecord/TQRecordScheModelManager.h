// The one in-memory home of the local-record schedules: it loads every
// strategy, schedule row and strategy time once and owns them for the run,
// pairs each strategy with its row in the schedule page's strategy list,
// keeps the channels the recording worker records, and carries the schedule
// lock that the GUI thread and the recording worker's thread share.
//
// Lock order (whole program): the schedule lock before the recording
// worker's own mutex, and before this manager's times lock; neither is held
// while a question waits for the operator (device events handled on the GUI
// thread meanwhile take the schedule lock), and code holding one never calls
// into code that takes it again. The operations below that change what the
// worker evaluates take the schedule lock themselves: callers must not hold
// it.
#pragma once

#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>

#include <functional>

class QListWidget;
class QListWidgetItem;
class TQGroupChannel;
class TQLocalRecordSchedule;
class TQLocalRecordStrategy;
class TQLocalRecordStrategyTime;

class TQRecordScheModelManager : public QObject
{
    Q_OBJECT
public:
    // The process's manager: made and loaded on the first call, on the GUI
    // thread, before the recording worker starts; never deleted.
    static TQRecordScheModelManager* getInstance();
    // The process's manager if it has been made, else null.
    static TQRecordScheModelManager* existingInstance();

    // An empty manager; init() loads it. Tests make their own.
    explicit TQRecordScheModelManager(QObject* parent = nullptr);
    ~TQRecordScheModelManager() override;

    // Loads the strategies, the schedule rows (each channel of the group
    // tree takes its strategy and flags) and the strategy times.
    void init();

    // Held by the recording worker for each evaluation.
    QMutex& scheduleMutex() { return m_scheduleMutex; }

    // ---- Strategies and the schedule page's list (GUI thread) ------------
    // One row per strategy; the first becomes current and is what the
    // schedule tree shows.
    void initStrategyList(QListWidget* list);
    // The name of a new strategy: the stem of text 863 followed by one more
    // than the highest number in the list; null for a null list.
    static QString createNewStrategyName(QListWidget* list);
    // A new strategy with the default settings, stored, listed and made
    // current. It stays listed when its row could not be stored.
    void addRecordStratrgy(QListWidget* list);
    // Asks (by ask, else the confirmation box) and deletes the current
    // strategy: its row, then its recordings, channels and list row. A
    // failed delete changes nothing. Its strategy times stay.
    using Question = std::function<int()>;
    void delRecordStratrgy(QListWidget* list, const Question& ask = Question());
    bool modifyRecordStrategy(TQLocalRecordStrategy* strategy);
    QListWidgetItem* SearchStrategyItemById(TQLocalRecordStrategy* strategy) const;
    TQLocalRecordStrategy* SearchStrategyIdByItem(QListWidgetItem* item) const;
    // Every strategy the manager holds, loaded at start-up or made since:
    // the worker evaluates them from its first cycle on, whether or not the
    // schedule page has been opened, and the page lists the same objects.
    // The worker calls it holding the schedule lock, under which the list
    // changes.
    QList<TQLocalRecordStrategy*> getAllStrategyIds() const;
    QList<TQLocalRecordStrategy*> strategies() const;

    // Set by the recording worker: stops the recordings of every channel of
    // a strategy about to be deleted. Called with the schedule lock held.
    std::function<void(TQLocalRecordStrategy*)> strategyDeleting;

    // ---- Strategy times (owned here; the worker uses them under the
    // schedule lock) ----------------------------------------------------------
    QList<TQLocalRecordStrategyTime*> getStrategyTimesFromStrategyId(qint64 strategyId) const;
    // Deletes the strategy's rows and its objects; false when the rows could
    // not be deleted (the objects go all the same: memory is rewritten to the
    // table at shutdown).
    bool delStrategyTimesFromStrategyId(qint64 strategyId);
    // Lists the object (the manager owns it from now on) and stores its row.
    // An object whose row could not be stored stays listed and is stored at
    // shutdown.
    bool saveStrategyTime(TQLocalRecordStrategyTime* time);
    // Rewrites the table from the list in one transaction: on any failure
    // nothing changes, in the table or in the objects' IDs.
    bool saveAllStrategyTimes(const QList<TQLocalRecordStrategyTime*>& times);
    // At shutdown: stores every strategy time again; text 532 when that
    // failed.
    void quitApp2Save();

    // ---- Schedules and the channels being recorded ----------------------------
    // The schedule rows as loaded; the objects stay the manager's.
    QList<TQLocalRecordSchedule*> getAllSchedules() const;
    void addRecordingChannel(TQGroupChannel* channel);
    void removeReordingChannel(TQGroupChannel* channel);
    QList<TQGroupChannel*> recordingChannels() const;

    // At shutdown, once the channels' schedules are written: deletes every
    // strategy.
    void destoryStratrgys();

private:
    QMutex m_scheduleMutex;
    mutable QMutex m_timesMutex;     // after the schedule lock
    mutable QMutex m_recordingMutex; // innermost: guards m_recording only

    QList<TQLocalRecordStrategy*> m_strategies; // owned
    QList<TQLocalRecordSchedule*> m_schedules;  // owned
    QMap<TQLocalRecordStrategy*, QListWidgetItem*> m_items;
    QList<TQGroupChannel*> m_recording;
    QList<TQLocalRecordStrategyTime*> m_times; // owned
};
