// Writes the log rows of TQLog on a thread of its own: records queue up and
// are stored once a second in one transaction, or at once behind an urgent
// record (a log search), which then signals wrLogComplete().
//
// Life of the process-wide writer:
//  1. instance() makes it on the GUI thread; records queued there (the
//     log-in at start-up) wait.
//  2. The main window's initialisation calls startThread(): the writer moves
//     to a new thread, whose start runs doWork(), and the ticks begin. It
//     connects its quitSig() to wmQuit() with a blocking queued connection.
//  3. On quitSig(), wmQuit() stores every queued row and stops the ticks;
//     from then on each record is stored as soon as it arrives.
//  4. After the log-off row, the shutdown calls flushAndStop(): every row is
//     stored, the writer's thread ends and is waited for, and the writer
//     lives on the calling thread, storing any later record at once.
#pragma once

#include <QList>
#include <QMutex>
#include <QObject>

class QThread;
class TQLogStruct;

class TQLogWriter : public QObject
{
    Q_OBJECT
public:
    // The process-wide writer, made on the first call (on the GUI thread)
    // and never destroyed.
    static TQLogWriter* instance();

    // instance() makes the program's writer; tests make their own.
    explicit TQLogWriter(QObject* parent = nullptr);
    // Deletes the records still queued.
    ~TQLogWriter() override;

    // Moves the writer to a new thread of its own and starts that thread,
    // whose start runs doWork(). Called once, on the thread the writer lives
    // in; later calls return the same thread.
    QThread* startThread();

    // Stores every queued row (waiting out a busy database a few times),
    // stops the ticks, then ends the thread the writer runs on and waits for
    // it. Afterwards the writer lives on the calling thread and stores each
    // record as it arrives. Call it from the thread that started the writer,
    // after the last log call that must reach the database.
    void flushAndStop();

    // Takes ownership of the record and hands it to the writer's thread, in
    // the order of the calls. From the writer's own thread it is writeLogs().
    // Records posted in a burst travel together: the writer's thread is woken
    // once for all that arrived before it took them, not once per record.
    // Safe from any thread.
    void post(TQLogStruct* record);

public slots:
    // Takes ownership of the record and queues it; an urgent record has the
    // whole queue stored at once, then wrLogComplete() is emitted. Runs on
    // the writer's thread (post() brings records there).
    void writeLogs(TQLogStruct* record);
    // Starts the 1000 ms ticks that store the queue.
    void doWork();
    // Stores the queue and stops the ticks; each later record is stored at
    // once.
    void wmQuit();

signals:
    // The queue was just stored because of an urgent record.
    void wrLogComplete();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    // Stores the queue, oldest first, in one transaction. A row the database
    // refuses is dropped; false when the database stayed busy and every row
    // is still queued for the next try.
    bool writeQueue();
    void stopHere(QThread* home);
    // Queues what post() collected, in order.
    void takePosted();

    QList<TQLogStruct*> m_queue; // oldest first, owned
    int m_timerId = 0;
    bool m_writeAtOnce = false;
    QThread* m_thread = nullptr; // made by startThread()
    QMutex m_postedLock;
    QList<TQLogStruct*> m_posted; // by post(), not yet taken; owned; under m_postedLock
};
