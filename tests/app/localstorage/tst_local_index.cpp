// The index of recorded files over a real database file: loading drops
// vanished files, entries are added, completed and removed only with their
// rows, the oldest is found, and a writer thread works on it while the GUI
// thread reads.
#include "StorageTestSupport.h"

#include <ModelTestDb.h>
#include <TQLocalRecordFileInfoTable.h>
#include <TQLocalRecordFileInfosMng.h>

#include <QThread>
#include <QtTest>

#include <atomic>

namespace {

// Writes the row through the table class and not through an index, so an index constructed
// afterwards has something to load. A failed insert gives a null pointer, which lets callers wrap
// the call in QVERIFY.
TQLocalRecordFileInfoPtr storedRow(qint64 channel, const QString& path, const QString& saveTime,
                                   const QString& start = QString(), const QString& end = QString())
{
    auto entry = TQLocalRecordFileInfoPtr::create();
    entry->GroupDevId = 1;
    entry->ChannelId = channel;
    entry->filePath = path;
    entry->SaveTime = TQLocalRecordFileInfoTable::textTime(saveTime);
    TQLocalRecordFileInfo::Times t;
    t.start = TQLocalRecordFileInfoTable::textTime(start);
    t.end = TQLocalRecordFileInfoTable::textTime(end);
    // A row counts as completed when both times parse. With the default empty strings neither
    // does, so the entry is stored as still open.
    t.valid = t.start.isValid() && t.end.isValid();
    entry->setTimes(t);
    TQLocalRecordFileInfoTable table;
    return table.addRecordFile(entry.get()) ? entry : TQLocalRecordFileInfoPtr();
}

QStringList pathsOf(const QList<TQLocalRecordFileInfoPtr>& files)
{
    QStringList paths;
    for (const TQLocalRecordFileInfoPtr& f : files)
        paths << QFileInfo(f->filePath).fileName();
    return paths;
}

// Counts in the database itself, so a test can compare the table with the list an index holds in
// memory.
qint64 rows(const ModelTestDb& db)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM TLocalRecordFileInfo")).toLongLong();
}

} // namespace

class TstLocalIndex : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { storageTestHome(); }
    // Every test starts on its own database object; it must exist before an index is constructed
    // or file() is called.
    void init() { m_db = std::make_unique<ModelTestDb>(); }
    void cleanup() { m_db.reset(); }

    void loadingDropsVanishedFiles();
    void addingAndCompleting();
    void refusedRowsLeaveTheListAlone();
    void oldestFile();
    void writerThreadAndReaders();

private:
    // Also creates the file on disk, because loading discards a row whose file does not exist. A
    // test that wants a vanished file has to build the path by hand.
    QString file(const QString& name) const
    {
        const QString path = m_db->dir() + QStringLiteral("/files/") + name;
        touch(path);
        return path;
    }

    std::unique_ptr<ModelTestDb> m_db;
};

void TstLocalIndex::loadingDropsVanishedFiles()
{
    QVERIFY(storedRow(1, file("a.rf"), "20240501 10:00:00", "20240501 10:00:00", "20240501 10:30:00"));
    QVERIFY(storedRow(1, m_db->dir() + "/files/gone.rf", "20240501 10:30:00"));
    QVERIFY(storedRow(2, file("c.rf"), "20240501 11:00:00"));
    {
        // The scope ends this index before the files are removed, so the second one starts from
        // the two remaining rows alone.
        TQLocalRecordFileInfosMng index;
        QCOMPARE(pathsOf(index.fileList()), QStringList({"a.rf", "c.rf"}));
        QVERIFY(index.fileList().first()->times().valid);
        // Never completed: stored with empty times, loaded as open.
        QVERIFY(!index.fileList().last()->times().valid);
        QVERIFY(index.fileList().last()->times().start.isNull());
        // Three rows were stored and one file was missing: loading has deleted that row from the
        // table, not just skipped it in the list.
        QCOMPARE(rows(*m_db), 2);
    }
    QVERIFY(QDir(m_db->dir() + "/files").removeRecursively());
    TQLocalRecordFileInfosMng empty;
    QVERIFY(empty.fileList().isEmpty());
    QCOMPARE(rows(*m_db), 0);
}

void TstLocalIndex::addingAndCompleting()
{
    PlacedChannel placed(QStringLiteral("G"), 12, 0, 40);
    PlacedChannel other(QStringLiteral("H"), 13, 0, 41);
    TQLocalRecordFileInfosMng index;
    // Without a channel there is nothing to file the entry under, and the answer is a null
    // pointer.
    QVERIFY(!index.addRecordFile(nullptr, file("x.rf")));
    const TQLocalRecordFileInfoPtr older = index.addRecordFile(placed.channel, file("older.rf"));
    const TQLocalRecordFileInfoPtr mine = index.addRecordFile(placed.channel, file("newer.rf"));
    const TQLocalRecordFileInfoPtr theirs = index.addRecordFile(other.channel, file("theirs.rf"));
    QVERIFY(older && mine && theirs);
    QVERIFY(mine->ID > older->ID);
    QCOMPARE(mine->GroupDevId, qint64(12));
    QCOMPARE(mine->ChannelId, qint64(40));
    // The entry is stamped with the current clock; a minute of slack either way allows for a slow
    // run.
    QVERIFY(qAbs(mine->SaveTime.secsTo(QDateTime::currentDateTime())) < 60);
    QCOMPARE(index.fileList().size(), 3);

    // Closing a file completes the channel's newest open entry only.
    index.updateVideoTimes(placed.channel, 1714557600000000ull, 1714559400400000ull);
    QVERIFY(mine->times().valid);
    QCOMPARE(mine->times().start, QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC));
    // The arguments are microseconds since 1970 in UTC. 1714557600000000 is 10:00:00 on 1 May 2024
    // and 1714559400400000 is 10:30:00.4; the 0.4 seconds are dropped.
    QCOMPARE(mine->times().end, QDateTime(QDate(2024, 5, 1), QTime(10, 30), Qt::UTC));
    // Same channel but added earlier, so it stays open; theirs.rf was added later than newer.rf
    // but belongs to another channel.
    QVERIFY(!older->times().valid);
    QVERIFY(!theirs->times().valid);
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT StartTime || '/' || EndTime FROM TLocalRecordFileInfo WHERE ID = %1")
                              .arg(mine->ID))
                 .toString(),
             QStringLiteral("20240501 10:00:00/20240501 10:30:00"));
    // A null channel has to be ignored; the reload below would show any entry it had completed.
    index.updateVideoTimes(nullptr, 1, 2);

    // A second index on the same database sees what reached the rows, not what the first one holds
    // in memory.
    TQLocalRecordFileInfosMng reloaded;
    const QList<TQLocalRecordFileInfoPtr> files = reloaded.fileList();
    QCOMPARE(pathsOf(files), QStringList({"older.rf", "newer.rf", "theirs.rf"}));
    QVERIFY(!files.at(0)->times().valid);
    QVERIFY(files.at(1)->times().valid);

    QVERIFY(index.delRecordFile(older));
    QCOMPARE(pathsOf(index.fileList()), QStringList({"newer.rf", "theirs.rf"}));
    QCOMPARE(rows(*m_db), 2);
    // The entry lives on for whoever still holds it.
    QCOMPARE(QFileInfo(older->filePath).fileName(), QStringLiteral("older.rf"));
}

void TstLocalIndex::refusedRowsLeaveTheListAlone()
{
    PlacedChannel placed(QStringLiteral("G"), 12, 0, 40);
    TQLocalRecordFileInfosMng index;
    const TQLocalRecordFileInfoPtr kept = index.addRecordFile(placed.channel, file("kept.rf"));
    RawSql sql;
    // The triggers come after kept.rf is stored. From here SQLite aborts inserts and deletes on
    // the table, so the index meets a real failed statement.
    QVERIFY(sql.exec("CREATE TRIGGER no_insert BEFORE INSERT ON TLocalRecordFileInfo "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    QVERIFY(sql.exec("CREATE TRIGGER no_delete BEFORE DELETE ON TLocalRecordFileInfo "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const TQLocalRecordFileInfoPtr refused = index.addRecordFile(placed.channel, file("refused.rf"));
    // Unlike a null channel, a refused insert still yields an entry. The caller recognises it by
    // the ID of -1 and by its absence from the list.
    QVERIFY(refused);
    QCOMPARE(refused->ID, qint64(-1));
    QVERIFY(!index.delRecordFile(kept));
    QCOMPARE(pathsOf(index.fileList()), QStringList({"kept.rf"}));
    QCOMPARE(rows(*m_db), 1);
}

void TstLocalIndex::oldestFile()
{
    {
        TQLocalRecordFileInfosMng empty;
        // An empty index answers with a null pointer, so callers must check before using the
        // result.
        QVERIFY(!empty.getOldestRecordFile());
    }
    // Two equal save times: the entry listed first wins, which keeps the choice predictable.
    QVERIFY(storedRow(1, file("tie-first.rf"), "20240501 09:00:00"));
    QVERIFY(storedRow(1, file("tie-second.rf"), "20240501 09:00:00"));
    QVERIFY(storedRow(1, file("later.rf"), "20240501 10:00:00"));
    TQLocalRecordFileInfosMng index;
    QCOMPARE(QFileInfo(index.getOldestRecordFile()->filePath).fileName(), QStringLiteral("tie-first.rf"));
    // An entry added with an earlier clock (the clock was set back) is the
    // oldest though it is listed last.
    auto early = TQLocalRecordFileInfoPtr::create();
    // Filled in by hand because the overload that takes a channel stamps the current time itself.
    early->ChannelId = 1;
    early->filePath = file("early.rf");
    early->SaveTime = TQLocalRecordFileInfoTable::textTime("20240430 23:00:00");
    QVERIFY(index.addRecordFile(early));
    QCOMPARE(index.getOldestRecordFile(), early);
}

void TstLocalIndex::writerThreadAndReaders()
{
    // The recording worker adds, completes and drops entries on its own
    // thread while the GUI thread walks copies of the list.
    TQLocalRecordFileInfosMng index;
    PlacedChannel placed(QStringLiteral("G"), 12, 0, 40);
    constexpr int kFiles = 60;
    // The files are created before the thread starts, so the writer just reads this list and the
    // fixture stays with the main thread.
    QStringList paths;
    for (int i = 0; i < kFiles; ++i)
        paths << file(QStringLiteral("w%1.rf").arg(i));
    std::atomic<bool> done{false};
    QThread* writer = QThread::create([&] {
        for (int i = 0; i < kFiles; ++i) {
            index.addRecordFile(placed.channel, paths.at(i));
            // Pass i records from second i+1 to second i+2, so a completed entry has its end after
            // its start, which the reader relies on.
            index.updateVideoTimes(placed.channel, quint64(i + 1) * 1000000, quint64(i + 2) * 1000000);
            // True for i = 2, 5, up to 59, which makes 20 deletions in 60 passes. The entry just
            // added is completed before this step.
            if (i % 3 == 2)
                index.delRecordFile(index.getOldestRecordFile());
        }
        done = true;
    });
    writer->start();
    int reads = 0;
    bool consistent = true;
    // The second condition forces at least one walk even when the writer finishes before the loop
    // begins.
    while (!done || reads == 0) {
        for (const TQLocalRecordFileInfoPtr& entry : index.fileList()) {
            // Taken once, so the three checks below look at one snapshot and not at values the
            // writer may change in between.
            const TQLocalRecordFileInfo::Times t = entry->times();
            // Collected in a flag because a failing QVERIFY here would leave the function while
            // the writer still uses its local variables.
            consistent = consistent && (!t.valid || t.end > t.start) && !entry->filePath.isEmpty();
        }
        ++reads;
    }
    QVERIFY(writer->wait(60000));
    delete writer;
    QVERIFY(consistent);
    // 60 added less 20 deleted leaves 40, in the list and in the table alike.
    QCOMPARE(index.fileList().size(), kFiles - kFiles / 3);
    QCOMPARE(rows(*m_db), qint64(kFiles - kFiles / 3));
    for (const TQLocalRecordFileInfoPtr& entry : index.fileList())
        QVERIFY(entry->times().valid);
}

QTEST_MAIN(TstLocalIndex)
#include "tst_local_index.moc"
