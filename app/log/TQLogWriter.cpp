#include "TQLogWriter.h"
#include "TQLogStruct.h"
#include "TQLogTables.h"

#include <TQDataBase.h>

#include <QDebug>
#include <QSqlError>
#include <QThread>
#include <QTimerEvent>

namespace {

// Tries of the last store at shutdown; each waits out the connection's busy
// timeout first.
constexpr int kFinalAttempts = 3;

// The transaction around one batch of rows. Not TQAutoTransaction: that rolls
// the whole scope back when one statement fails, and one refused row must
// not take the others with it.
class Batch : public TQDataBase
{
public:
    enum Result { Ok, Busy, Failed };

    Result start() { return outcome(begin()); }
    Result commit() { return outcome(end()); }

private:
    Result outcome(bool ok)
    {
        if (ok)
            return Ok;
        // Another connection holds the file (a long search of the log page,
        // a transaction of the GUI thread): worth another try.
        const int code = query().lastError().nativeErrorCode().toInt() & 0xff;
        return code == 5 /* SQLITE_BUSY */ || code == 6 /* SQLITE_LOCKED */ ? Busy : Failed;
    }
};

} // namespace

TQLogWriter* TQLogWriter::instance()
{
    static TQLogWriter* writer = new TQLogWriter;
    return writer;
}

TQLogWriter::TQLogWriter(QObject* parent)
    : QObject(parent)
{
}

TQLogWriter::~TQLogWriter()
{
    qDeleteAll(m_queue);
    qDeleteAll(m_posted);
}

void TQLogWriter::post(TQLogStruct* record)
{
    if (!record)
        return;
    if (thread() == QThread::currentThread()) {
        // Behind anything posted from elsewhere and not taken yet.
        takePosted();
        writeLogs(record);
        return;
    }
    bool first = false;
    {
        QMutexLocker lock(&m_postedLock);
        first = m_posted.isEmpty();
        m_posted.append(record);
    }
    // One wake-up per burst: the records appended after this until the
    // writer takes them ride along with it.
    if (first)
        QMetaObject::invokeMethod(this, &TQLogWriter::takePosted, Qt::QueuedConnection);
}

void TQLogWriter::takePosted()
{
    QList<TQLogStruct*> taken;
    {
        QMutexLocker lock(&m_postedLock);
        taken.swap(m_posted);
    }
    for (TQLogStruct* r : std::as_const(taken))
        writeLogs(r);
}

QThread* TQLogWriter::startThread()
{
    if (m_thread)
        return m_thread;
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("log writer"));
    connect(m_thread, &QThread::started, this, &TQLogWriter::doWork);
    moveToThread(m_thread);
    m_thread->start();
    return m_thread;
}

void TQLogWriter::flushAndStop()
{
    QThread* home = QThread::currentThread();
    QThread* own = thread();
    if (own == home || !own->isRunning()) {
        stopHere(nullptr);
        return;
    }
    // Queued behind every record already posted to the writer, the log-off
    // row included.
    QMetaObject::invokeMethod(this, [this, home] { stopHere(home); }, Qt::BlockingQueuedConnection);
    own->quit();
    own->wait();
    if (own == m_thread) {
        delete m_thread;
        m_thread = nullptr;
    }
}

void TQLogWriter::stopHere(QThread* home)
{
    for (int i = 0; i < kFinalAttempts && !writeQueue(); ++i) {
    }
    if (!m_queue.isEmpty())
        qWarning().noquote() << "log writer:" << m_queue.size() << "rows not stored yet: the database stays busy";
    if (m_timerId) {
        killTimer(m_timerId);
        m_timerId = 0;
    }
    m_writeAtOnce = true;
    if (home)
        moveToThread(home);
}

void TQLogWriter::writeLogs(TQLogStruct* record)
{
    if (!record)
        return;
    const bool urgent = record->urgent;
    m_queue.append(record);
    if (urgent) {
        writeQueue();
        emit wrLogComplete();
    } else if (m_writeAtOnce) {
        writeQueue();
    }
}

void TQLogWriter::doWork()
{
    if (!m_timerId)
        m_timerId = startTimer(1000);
}

void TQLogWriter::wmQuit()
{
    writeQueue();
    if (m_timerId) {
        killTimer(m_timerId);
        m_timerId = 0;
    }
    m_writeAtOnce = true;
}

void TQLogWriter::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timerId) {
        QObject::timerEvent(event);
        return;
    }
    writeQueue();
}

bool TQLogWriter::writeQueue()
{
    if (m_queue.isEmpty())
        return true;
    Batch db;
    const Batch::Result began = db.start();
    if (began == Batch::Busy) {
        qWarning().noquote() << "log writer: database busy," << m_queue.size() << "rows kept for the next try";
        return false;
    }
    // Without a transaction (the database cannot start one) each row is
    // still tried on its own.
    const qsizetype n = m_queue.size();
    TQLogTables tables;
    for (qsizetype i = 0; i < n; ++i)
        m_queue.at(i)->writeLog(tables);
    if (began == Batch::Ok) {
        const Batch::Result committed = db.commit();
        if (committed != Batch::Ok) {
            db.rollback();
            if (committed == Batch::Busy) {
                qWarning().noquote() << "log writer: database busy," << n << "rows kept for the next try";
                return false;
            }
            qWarning().noquote() << "log writer:" << n << "rows lost, the database refused them";
        }
    }
    for (qsizetype i = 0; i < n; ++i)
        delete m_queue.at(i);
    m_queue.erase(m_queue.begin(), m_queue.begin() + n);
    return true;
}
