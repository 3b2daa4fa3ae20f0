// Local-record strategies, their week boards and the channels' assignments
// over a real database file and group tree: the three tables, the stored
// maps and the week rule, loading and restarting, the strategy list of the
// schedule page with deletion under the schedule lock, and the rewrite of
// the boards at shutdown.
#include <DeviceTestSupport.h>
#include <GroupTreeFixture.h>
#include <StorageTestSupport.h>

#include <LocalRecordServices.h>
#include <TQLocalRecordSchedule.h>
#include <TQLocalRecordScheduleTable.h>
#include <TQLocalRecordStrategy.h>
#include <TQLocalRecordStrategyTable.h>
#include <TQLocalRecordStrategyTime.h>
#include <TQLocalRecordStrategyTimeTable.h>
#include <TQRecordScheModelManager.h>

#include <QListWidget>
#include <QtTest>

using namespace treefix;

namespace {

// Adding the strategy writes the new row's ID into the object, which is what the tests use
// afterwards; -1 tells that the row was not stored.
qint64 storeStrategy(const QString& name, ushort stream = 0, ushort minutes = 30)
{
    TQLocalRecordStrategy s;
    s.Name = name;
    s.LocalRecordStreamType = stream;
    s.SwitchFileTime = minutes;
    TQLocalRecordStrategyTable table;
    return table.addRecordStrategy(&s) ? s.ID : -1;
}

// Week day 0 is the board of every day; 3 is Wednesday and 5 Friday. The map is given as a number
// whose bit i is the half hour i.
qint64 storeBoard(qint64 strategy, int weekDay, quint64 map)
{
    TQLocalRecordStrategyTime t;
    t.weekDay = weekDay;
    t.StrategyID = strategy;
    t.NomalRecord = TQLocalRecordStrategyTime::quint642QbitArray(map);
    TQLocalRecordStrategyTimeTable table;
    return table.addStrategyTime(&t) ? t.ID : -1;
}

// Both ends are included: span(16, 17) is 08:00 to 09:00. The shifted 1 has to be 64 bits wide, as
// the bits go up to 47.
quint64 span(int fromBit, int toBit)
{
    quint64 map = 0;
    for (int i = fromBit; i <= toBit; ++i)
        map |= quint64(1) << i;
    return map;
}

// Gives one "weekDay:map:strategy" per row, ordered by week day, and an empty string for an empty
// table. The row IDs are left out, so a rewrite that gives new IDs to the same boards still
// compares equal.
QString boardRows(const ModelTestDb& db)
{
    return db.scalar(QStringLiteral("SELECT group_concat(weekDay || ':' || NomalRecord || ':' || StrategyID, ' ') "
                                    "FROM (SELECT * FROM TLocalRecordStrategyTime ORDER BY weekDay)"))
        .toString();
}

QList<int> setBits(const QBitArray& bits)
{
    QList<int> set;
    for (int i = 0; i < bits.size(); ++i)
        if (bits.testBit(i))
            set << i;
    return set;
}

} // namespace

class TstScheduleStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void strategyRows();
    void storedMaps_data();
    void storedMaps();
    void halfHours_data();
    void halfHours();
    void weekRule_data();
    void weekRule();
    void loadingAssignsChannels();
    void assignmentsSurviveARestart();
    void newStrategyNames_data();
    void newStrategyNames();
    void strategyList();
    void emptyStrategyList();
    void deletionCancelled();
    void deletionConfirmed();
    void deletionRefusedByTheDatabase();
    void strategyTimes();
    void refusedBoardIsStoredAtShutdown();
    void shutdownRewrite();
    void failedShutdownRewriteKeepsTheRows();

private:
    // The channel belongs to the group tree, so the pointer is good only until m_services is
    // reset.
    TQGroupChannel* channel(qint64 id) const;
    // Called by each test after it has stored its rows, since the strategies, boards and
    // assignments are read from the database here.
    void startServices();

    std::unique_ptr<TreeTestEnv> m_env;
    std::unique_ptr<TreeServices> m_services;
    std::unique_ptr<TQRecordScheModelManager> m_manager;
    // Row IDs of the channels stored by init(); channel() finds the loaded objects by them.
    qint64 m_cam1 = 0, m_cam2 = 0, m_door = 0;
};

void TstScheduleStore::initTestCase()
{
    storageTestHome();
    QVERIFY(loadEnglishTexts());
}

void TstScheduleStore::init()
{
    // Opens the database the rows below go into, so it comes before any of the store calls.
    m_env = std::make_unique<TreeTestEnv>();
    LocalRecordServices::install();
    const qint64 device = storeDevice("NVR", "10.0.0.1", 5000, 2);
    const qint64 group = storeGroup("Lobby", 0);
    const qint64 placed = storeGroupDevice("NVR-A", device, group, 0);
    m_cam1 = storeChannel("Cam 1", placed, 0, 0);
    m_cam2 = storeChannel("Cam 2", placed, 1, 1);
    m_door = storeChannel("Door", placed, 2, 2);
}

void TstScheduleStore::cleanup()
{
    // The tree writes the assignments while its strategies still exist.
    m_services.reset();
    // The manager goes after the tree, whose channels point to its strategies, and before the
    // environment with the database.
    m_manager.reset();
    m_env.reset();
}

void TstScheduleStore::startServices()
{
    m_services = std::make_unique<TreeServices>();
    // The group tree must be loaded first, because init() hands the strategies to the channels it
    // finds there.
    m_manager = std::make_unique<TQRecordScheModelManager>();
    m_manager->init();
}

TQGroupChannel* TstScheduleStore::channel(qint64 id) const
{
    for (TQGroup* g : m_services->groups()->toList())
        for (TQGroupDevice* d : g->devices())
            for (TQGroupChannel* c : d->m_channels)
                if (c->ID == id)
                    return c;
    return nullptr;
}

// Takes one row through adding, changing, reading back and deleting. The quotes and the SQL in the
// name must arrive as plain text, and the group table has to be there afterwards.
void TstScheduleStore::strategyRows()
{
    TQLocalRecordStrategyTable table;
    QVERIFY(table.getAllStrategys().isEmpty());
    TQLocalRecordStrategy s;
    s.Name = QStringLiteral("Night's watch; DROP TABLE TGroup --");
    s.LocalRecordStreamType = 1;
    s.SwitchFileTime = 5;
    QVERIFY(table.addRecordStrategy(&s));
    QCOMPARE(s.ID, m_env->db->scalar(QStringLiteral("SELECT max(ID) FROM TLocalRecordStrategy")).toLongLong());
    s.Name += QStringLiteral(" ' again");
    s.SwitchFileTime = 60;
    QVERIFY(table.modifyRecordStrategy(&s));
    const QList<TQLocalRecordStrategy*> loaded = table.getAllStrategys();
    QCOMPARE(loaded.size(), 1);
    QCOMPARE(loaded.first()->ID, s.ID);
    QCOMPARE(loaded.first()->Name, s.Name);
    QCOMPARE(loaded.first()->LocalRecordStreamType, ushort(1));
    QCOMPARE(loaded.first()->SwitchFileTime, ushort(60));
    // The stored row has neither channels nor a last switch time, so a strategy fresh from the
    // table starts without channels and at midnight.
    QVERIFY(loaded.first()->channels.isEmpty());
    QCOMPARE(loaded.first()->lastSwitchTime, QTime(0, 0));
    // The table hands out new objects and the caller deletes them.
    qDeleteAll(loaded);
    QVERIFY(m_env->db->scalar(QStringLiteral("SELECT COUNT(*) FROM TGroup")).isValid());
    // A new strategy's ID is no stored row's.
    QCOMPARE(TQLocalRecordStrategy().ID, qint64(-1));
    QVERIFY(table.delRecordStrategy(s.ID));
    QVERIFY(table.getAllStrategys().isEmpty());
}

void TstScheduleStore::storedMaps_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QList<int>>("bits");
    // The map is stored as the decimal text of a number: 3 is bits 0 and 1, the half hours from
    // 00:00 to 01:00.
    QTest::newRow("midnight to one") << "3" << QList<int>{0, 1};
    QTest::newRow("never") << "0" << QList<int>{};
    QList<int> all;
    for (int i = 0; i < 48; ++i)
        all << i;
    QTest::newRow("always") << QString::number((quint64(1) << 48) - 1) << all;
    // Bit 50 lies past the end of the day and is dropped, while bit 47, the half hour from 23:30,
    // is kept.
    QTest::newRow("bits above 47 dropped") << QString::number((quint64(1) << 50) | (quint64(1) << 47) | 3)
                                           << QList<int>{0, 1, 47};
}

void TstScheduleStore::storedMaps()
{
    QFETCH(QString, stored);
    QFETCH(QList<int>, bits);
    RawSql sql;
    // Written with plain SQL, so reading is checked without the table's own writing. The two %1
    // fill the normal and the alarm map and the motion map is 0, so columns that were mixed up
    // would show.
    QVERIFY(sql.exec(QStringLiteral("INSERT INTO TLocalRecordStrategyTime(weekDay, NomalRecord, MotionRecord, "
                                    "AlarmRecord, StrategyID) VALUES(3, '%1', '0', '%1', 7)")
                         .arg(stored)));
    TQLocalRecordStrategyTimeTable table;
    const QList<TQLocalRecordStrategyTime*> times = table.getAllTheStrategyTimes();
    QCOMPARE(times.size(), 1);
    const TQLocalRecordStrategyTime* t = times.first();
    QCOMPARE(t->weekDay, 3);
    QCOMPARE(t->StrategyID, qint64(7));
    QCOMPARE(t->NomalRecord.size(), 48);
    QCOMPARE(setBits(t->NomalRecord), bits);
    QCOMPARE(setBits(t->AlarmRecord), bits);
    QVERIFY(setBits(t->MotionRecord).isEmpty());
    // Stored back, a map of 48 bits gives the number of its bits.
    quint64 expected = 0;
    for (int b : bits)
        expected |= quint64(1) << b;
    // For the row with bit 50 this is 2^47 + 3: what was dropped on reading does not come back on
    // writing.
    QCOMPARE(TQLocalRecordStrategyTime::QBitArray2String64(t->NomalRecord), QString::number(expected));
    qDeleteAll(times);
}

// The bit is twice the hour, plus one from the half hour on: 10:29 gives 20 and 10:30 gives 21.
// The rows stand on both sides of these changes and at the two ends of the day.
void TstScheduleStore::halfHours_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<int>("bit");
    QTest::newRow("00:00") << QTime(0, 0) << 0;
    QTest::newRow("00:29") << QTime(0, 29, 59) << 0;
    QTest::newRow("00:30") << QTime(0, 30) << 1;
    QTest::newRow("10:29") << QTime(10, 29) << 20;
    QTest::newRow("10:30") << QTime(10, 30) << 21;
    QTest::newRow("23:59") << QTime(23, 59, 59) << 47;
}

void TstScheduleStore::halfHours()
{
    QFETCH(QTime, time);
    QFETCH(int, bit);
    QCOMPARE(TQLocalRecordStrategyTime::halfHourBit(time), bit);
}

void TstScheduleStore::weekRule_data()
{
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<bool>("records");
    // 2024-05-08 is a Wednesday. Every day 08:00-09:00, Wednesday
    // 20:00-21:00.
    const QDate wednesday(2024, 5, 8);
    QTest::newRow("Wednesday, every-day board") << QDateTime(wednesday, QTime(8, 15)) << true;
    // 20:59 is still in bit 41, the half hour from 20:30; 21:00 in the next row is bit 42, which
    // neither board has.
    QTest::newRow("Wednesday, Wednesday board") << QDateTime(wednesday, QTime(20, 59)) << true;
    QTest::newRow("Wednesday, neither") << QDateTime(wednesday, QTime(21, 0)) << false;
    QTest::newRow("Thursday, every-day board") << QDateTime(wednesday.addDays(1), QTime(8, 45)) << true;
    QTest::newRow("Thursday, Wednesday's hours") << QDateTime(wednesday.addDays(1), QTime(20, 30)) << false;
}

void TstScheduleStore::weekRule()
{
    QFETCH(QDateTime, time);
    QFETCH(bool, records);
    TQLocalRecordStrategyTime everyDay;
    everyDay.weekDay = 0;
    // Bits 16 and 17 are 08:00 to 09:00; bits 40 and 41 of the other board are 20:00 to 21:00.
    everyDay.NomalRecord = TQLocalRecordStrategyTime::quint642QbitArray(span(16, 17));
    TQLocalRecordStrategyTime wednesday;
    wednesday.weekDay = 3;
    wednesday.NomalRecord = TQLocalRecordStrategyTime::quint642QbitArray(span(40, 41));
    // The boards add up: one whose day fits and whose bit is set is enough. The Wednesday board
    // does not replace the every-day board on its day, and without any board nothing is recorded.
    QCOMPARE(TQLocalRecordStrategyTime::recordsAt({&everyDay, &wednesday}, time), records);
    QVERIFY(!TQLocalRecordStrategyTime::recordsAt({}, time));
}

// Stores one valid row, one channel with two rows, and two rows that point to something deleted,
// and then checks what the channels and the strategies know of each other.
void TstScheduleStore::loadingAssignsChannels()
{
    const qint64 day = storeStrategy("Day");
    const qint64 night = storeStrategy("Night", 1);
    TQLocalRecordScheduleTable rows;
    QVERIFY(rows.saveLocalRecordSchedule(quint64(m_cam1), quint64(day), true, true));
    QVERIFY(rows.saveLocalRecordSchedule(quint64(m_cam2), quint64(night), false, true));
    QVERIFY(rows.saveLocalRecordSchedule(quint64(m_cam2), quint64(day), true, false)); // a second row: ignored
    QVERIFY(rows.saveLocalRecordSchedule(quint64(m_door), 99, true, false));           // a deleted strategy
    QVERIFY(rows.saveLocalRecordSchedule(777, quint64(day), false, false));            // a deleted channel
    storeBoard(day, 0, span(16, 17));
    startServices();

    QCOMPARE(m_manager->strategies().size(), 2);
    TQLocalRecordStrategy* dayStrategy = m_manager->strategies().at(0);
    TQLocalRecordStrategy* nightStrategy = m_manager->strategies().at(1);
    // The link has to hold in both directions: the channel names its strategy and the strategy
    // lists its channel.
    QCOMPARE(channel(m_cam1)->m_recordStrategy, dayStrategy);
    QVERIFY(channel(m_cam1)->IsChecked && channel(m_cam1)->IsStart);
    // The first row wins for this channel: Night, not checked, started. The second row would have
    // given Day and the opposite flags.
    QCOMPARE(channel(m_cam2)->m_recordStrategy, nightStrategy);
    QVERIFY(!channel(m_cam2)->IsChecked && channel(m_cam2)->IsStart);
    // Without its strategy the channel still takes the check mark from its row.
    QCOMPARE(channel(m_door)->m_recordStrategy, nullptr);
    QVERIFY(channel(m_door)->IsChecked);
    QCOMPARE(dayStrategy->channels, QList<TQGroupChannel*>({channel(m_cam1)}));
    QCOMPARE(nightStrategy->channels, QList<TQGroupChannel*>({channel(m_cam2)}));
    // All five rows stay in memory, also those that assign nothing. The one at index 3 is the
    // door's, with no strategy behind its ID.
    QCOMPARE(m_manager->getAllSchedules().size(), 5);
    QCOMPARE(m_manager->getAllSchedules().at(3)->strategy, nullptr);
    QCOMPARE(m_manager->getStrategyTimesFromStrategyId(day).size(), 1);
    // Every loaded strategy is evaluated, before any page lists them.
    QCOMPARE(m_manager->getAllStrategyIds(), m_manager->strategies());
}

void TstScheduleStore::assignmentsSurviveARestart()
{
    const qint64 day = storeStrategy("Day");
    TQLocalRecordScheduleTable rows;
    QVERIFY(rows.saveLocalRecordSchedule(quint64(m_cam1), quint64(day), true, false));
    QVERIFY(rows.saveLocalRecordSchedule(quint64(m_cam2), quint64(day), false, true));
    // Gives "channel:strategy:checked:started" per row, ordered by channel, so the order in which
    // shutdown writes the rows does not matter.
    const QString stored = QStringLiteral("SELECT group_concat(ChannelID || ':' || StrategyID || ':' || IsChecked || "
                                          "':' || IsStart, ' ') FROM (SELECT * FROM TLocalRecordSchedule ORDER BY ChannelID)");
    const QString before = m_env->db->scalar(stored).toString();
    // The second run starts from what the first one wrote, so a row that was doubled or a flag
    // that was lost on the way out would show.
    for (int run = 0; run < 2; ++run) {
        startServices();
        QCOMPARE(m_manager->strategies().first()->channels.size(), 2);
        // Shutdown: the tree writes the channels' assignments back.
        m_services.reset();
        m_manager.reset();
        QCOMPARE(m_env->db->scalar(stored).toString(), before);
    }
}

// The new number is one more than the highest in the list. Gaps below it are not filled, so with
// only "Strategy 7" present the next is 8.
void TstScheduleStore::newStrategyNames_data()
{
    // The stem (text 863) is "Strategy ", the name (text 862) the stem and
    // a number.
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("name");
    QTest::newRow("no rows") << QStringList() << "Strategy 0";
    QTest::newRow("one more than the highest") << QStringList({"Strategy 0", "Strategy 3"}) << "Strategy 4";
    QTest::newRow("lower free numbers stay free") << QStringList({"Strategy 7"}) << "Strategy 8";
    QTest::newRow("a name without a number counts 0") << QStringList({"Strategy Garden"}) << "Strategy 1";
    // The stem has nine characters and this name two, so there is nothing to cut off; the whole
    // text is read as the number 12.
    QTest::newRow("a name shorter than the stem") << QStringList({"12"}) << "Strategy 13";
}

void TstScheduleStore::newStrategyNames()
{
    QFETCH(QStringList, rows);
    QFETCH(QString, name);
    QListWidget list;
    list.addItems(rows);
    QCOMPARE(TQRecordScheModelManager::createNewStrategyName(&list), name);
    // A missing list gives a null string instead of a name. The function is static and needs no
    // manager.
    QVERIFY(TQRecordScheModelManager::createNewStrategyName(nullptr).isNull());
}

void TstScheduleStore::strategyList()
{
    storeStrategy("Day");
    storeStrategy("Night");
    startServices();
    QListWidget list;
    m_manager->initStrategyList(&list);
    QCOMPARE(list.count(), 2);
    QCOMPARE(list.item(1)->text(), QStringLiteral("Night"));
    QCOMPARE(list.item(0)->sizeHint().height(), 25);
    QCOMPARE(list.item(0)->flags(), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    QCOMPARE(list.currentRow(), 0);
    TQLocalRecordStrategy* first = m_manager->strategies().first();
    // Filling the list selects its first row, and this makes the first strategy the current one of
    // the group tree.
    QCOMPARE(m_services->groups()->m_curRecordStrategy, first);
    // List rows and strategies are found from each other in both directions; deletion depends on
    // this to get from the selected row to its strategy.
    QCOMPARE(m_manager->SearchStrategyIdByItem(list.item(0)), first);
    QCOMPARE(m_manager->SearchStrategyItemById(first), list.item(0));
    QCOMPARE(m_manager->getAllStrategyIds().size(), 2);

    // Makes up a name from the rows in the list, stores the strategy, appends its row and selects
    // it. The row is 20 high, those filled in at the start are 25.
    m_manager->addRecordStratrgy(&list);
    QCOMPARE(list.count(), 3);
    QListWidgetItem* added = list.currentItem();
    QCOMPARE(added, list.item(2));
    QCOMPARE(added->sizeHint().height(), 20);
    TQLocalRecordStrategy* made = m_manager->SearchStrategyIdByItem(added);
    // A positive ID shows that the row is in the database; a strategy that was not stored has -1.
    QVERIFY(made && made->ID > 0);
    QCOMPARE(made->Name, added->text());
    QCOMPARE(made->SwitchFileTime, ushort(30));
    QCOMPARE(m_manager->getAllStrategyIds().size(), 3);
    QCOMPARE(m_env->db->scalar(QStringLiteral("SELECT Name FROM TLocalRecordStrategy WHERE ID = %1").arg(made->ID))
                 .toString(),
             made->Name);
}

// Without strategies no row is selected, and the tree's current strategy has to be null.
void TstScheduleStore::emptyStrategyList()
{
    startServices();
    QListWidget list;
    m_manager->initStrategyList(&list);
    QCOMPARE(list.count(), 0);
    QCOMPARE(list.currentItem(), nullptr);
    QCOMPARE(m_services->groups()->m_curRecordStrategy, nullptr);
}

void TstScheduleStore::deletionCancelled()
{
    storeStrategy("Day");
    storeStrategy("Night");
    startServices();
    QListWidget list;
    m_manager->initStrategyList(&list);
    list.setCurrentRow(1);
    // The function passed in asks the operator: -1 cancels, 0 confirms. After a cancel the second
    // row is still selected and the row in the table is untouched.
    m_manager->delRecordStratrgy(&list, [] { return -1; });
    QCOMPARE(list.count(), 2);
    QCOMPARE(list.currentRow(), 1);
    QCOMPARE(m_manager->strategies().size(), 2);
    QCOMPARE(m_env->db->scalar(QStringLiteral("SELECT COUNT(*) FROM TLocalRecordStrategy")).toInt(), 2);
}

// The order matters here: ask first, without the lock; then take the schedule lock, let the
// callback stop the strategy's recording, and only after that detach the channels and drop the
// strategy.
void TstScheduleStore::deletionConfirmed()
{
    const qint64 day = storeStrategy("Day");
    storeStrategy("Night");
    TQLocalRecordScheduleTable rows;
    QVERIFY(rows.saveLocalRecordSchedule(quint64(m_cam1), quint64(day), true, true));
    storeBoard(day, 0, 3);
    startServices();
    QListWidget list;
    m_manager->initStrategyList(&list);
    TQLocalRecordStrategy* victim = m_manager->strategies().first();

    bool askedWithoutLock = false;
    bool stoppedUnderLock = false;
    TQLocalRecordStrategy* stopped = nullptr;
    m_manager->strategyDeleting = [&](TQLocalRecordStrategy* s) {
        stopped = s;
        // tryLock() on a mutex that is already held fails even in the thread that holds it, so a
        // failure here means that the deletion holds the lock.
        stoppedUnderLock = !m_manager->scheduleMutex().tryLock();
        // The channels must still be attached at this moment, since whoever stops the recording
        // finds them through the strategy.
        QCOMPARE(s->channels, QList<TQGroupChannel*>({channel(m_cam1)}));
    };
    m_manager->delRecordStratrgy(&list, [&] {
        // The answer may take as long as the operator likes, and a lock held meanwhile would block
        // everything else that needs the schedule. When the lock was free it is given back at
        // once, or the deletion could not take it.
        askedWithoutLock = m_manager->scheduleMutex().tryLock();
        if (askedWithoutLock)
            m_manager->scheduleMutex().unlock();
        return 0;
    });
    QVERIFY(askedWithoutLock);
    QVERIFY(stoppedUnderLock);
    // Only the two addresses are compared; the strategy itself is gone by now and must not be
    // read.
    QCOMPARE(stopped, victim);
    QCOMPARE(list.count(), 1);
    QCOMPARE(list.item(0)->text(), QStringLiteral("Night"));
    QCOMPARE(m_manager->strategies().size(), 1);
    QCOMPARE(m_manager->getAllStrategyIds().size(), 1);
    // A channel that kept its pointer would refer to a deleted strategy.
    QCOMPARE(channel(m_cam1)->m_recordStrategy, nullptr);
    QCOMPARE(m_env->db->scalar(QStringLiteral("SELECT COUNT(*) FROM TLocalRecordStrategy WHERE ID = %1").arg(day)).toInt(), 0);
    // Its boards stay, in memory and in the table.
    QCOMPARE(m_manager->getStrategyTimesFromStrategyId(day).size(), 1);
    QCOMPARE(boardRows(*m_env->db), QStringLiteral("0:3:%1").arg(day));
}

void TstScheduleStore::deletionRefusedByTheDatabase()
{
    storeStrategy("Day");
    startServices();
    QListWidget list;
    m_manager->initStrategyList(&list);
    RawSql sql;
    // The trigger makes SQLite refuse each deletion of a strategy row, which stands for a database
    // that fails at that step.
    QVERIFY(sql.exec("CREATE TRIGGER keep BEFORE DELETE ON TLocalRecordStrategy BEGIN SELECT RAISE(ABORT, 'kept'); END"));
    bool stopped = false;
    m_manager->strategyDeleting = [&](TQLocalRecordStrategy*) { stopped = true; };
    m_manager->delRecordStratrgy(&list, [] { return 0; });
    // Nothing went: not the strategy, its row, nor the list row.
    QVERIFY(!stopped);
    QCOMPARE(list.count(), 1);
    QCOMPARE(m_manager->strategies().size(), 1);
    QCOMPARE(m_manager->SearchStrategyIdByItem(list.item(0)), m_manager->strategies().first());
    QCOMPARE(m_env->db->scalar(QStringLiteral("SELECT COUNT(*) FROM TLocalRecordStrategy")).toInt(), 1);
    // The lock has to be given back on the way out of the failure too, or the next to ask for it
    // would wait forever.
    QVERIFY(m_manager->scheduleMutex().tryLock());
    m_manager->scheduleMutex().unlock();
}

void TstScheduleStore::strategyTimes()
{
    const qint64 day = storeStrategy("Day");
    startServices();
    QVERIFY(m_manager->getStrategyTimesFromStrategyId(day).isEmpty());
    // A strategy without boards has nothing to delete, and that counts as success.
    QVERIFY(m_manager->delStrategyTimesFromStrategyId(12345));
    // Created with new and handed over: the manager keeps this very object, as the comparison of
    // the pointers below shows, so the test does not delete it.
    auto* monday = new TQLocalRecordStrategyTime;
    monday->weekDay = 1;
    monday->StrategyID = day;
    monday->NomalRecord = TQLocalRecordStrategyTime::quint642QbitArray(span(2, 5));
    auto* friday = new TQLocalRecordStrategyTime;
    friday->weekDay = 5;
    friday->StrategyID = day;
    QVERIFY(m_manager->saveStrategyTime(monday));
    QVERIFY(m_manager->saveStrategyTime(friday));
    QVERIFY(monday->ID > 0 && friday->ID > monday->ID);
    QCOMPARE(m_manager->getStrategyTimesFromStrategyId(day), QList<TQLocalRecordStrategyTime*>({monday, friday}));
    // Bits 2 to 5 give 4 + 8 + 16 + 32 = 60. Friday was saved without a map of its own and is
    // stored as 0.
    QCOMPARE(boardRows(*m_env->db), QStringLiteral("1:60:%1 5:0:%1").arg(day));
    // Removes the boards from memory and from the table, so monday and friday must not be used
    // after this.
    QVERIFY(m_manager->delStrategyTimesFromStrategyId(day));
    QVERIFY(m_manager->getStrategyTimesFromStrategyId(day).isEmpty());
    QCOMPARE(boardRows(*m_env->db), QString());
}

void TstScheduleStore::refusedBoardIsStoredAtShutdown()
{
    const qint64 day = storeStrategy("Day");
    startServices();
    RawSql sql;
    QVERIFY(sql.exec("CREATE TRIGGER refuse BEFORE INSERT ON TLocalRecordStrategyTime "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    auto* board = new TQLocalRecordStrategyTime;
    board->weekDay = 2;
    board->StrategyID = day;
    board->NomalRecord = TQLocalRecordStrategyTime::quint642QbitArray(3);
    // The refused insert is reported, but the manager has taken the board nevertheless. A caller
    // that deleted it after the false would leave the manager with a dangling pointer.
    QVERIFY(!m_manager->saveStrategyTime(board));
    // Still the manager's and still evaluated.
    QCOMPARE(m_manager->getStrategyTimesFromStrategyId(day), QList<TQLocalRecordStrategyTime*>({board}));
    QCOMPARE(board->weekDay, 2);
    QVERIFY(sql.exec("DROP TRIGGER refuse"));
    // With the trigger gone, the rewrite stores all boards in memory, and with them the one that
    // has no row yet.
    m_manager->quitApp2Save();
    QCOMPARE(boardRows(*m_env->db), QStringLiteral("2:3:%1").arg(day));
}

void TstScheduleStore::shutdownRewrite()
{
    const qint64 day = storeStrategy("Day");
    storeBoard(day, 0, 3);
    storeBoard(day, 6, span(40, 47));
    startServices();
    const QString before = boardRows(*m_env->db);
    m_manager->quitApp2Save();
    // The same boards with the same maps, whatever IDs their rows have now, as boardRows() leaves
    // those out.
    QCOMPARE(boardRows(*m_env->db), before);
    // The objects carry the IDs of the rows written now.
    const QList<TQLocalRecordStrategyTime*> times = m_manager->getStrategyTimesFromStrategyId(day);
    QCOMPARE(times.size(), 2);
    // A count of two needs both IDs to exist and to differ. An object that kept the ID of a
    // deleted row, or two that shared one, would give less.
    QCOMPARE(m_env->db->scalar(QStringLiteral("SELECT COUNT(*) FROM TLocalRecordStrategyTime WHERE ID IN (%1, %2)")
                                   .arg(times.at(0)->ID)
                                   .arg(times.at(1)->ID))
                 .toInt(),
             2);
}

void TstScheduleStore::failedShutdownRewriteKeepsTheRows()
{
    const qint64 day = storeStrategy("Day");
    const qint64 a = storeBoard(day, 0, 3);
    // Week day 7 is the one the trigger below refuses, while the board of week day 0 is inserted
    // without trouble.
    const qint64 b = storeBoard(day, 7, span(40, 47));
    startServices();
    const QString before = boardRows(*m_env->db);
    RawSql sql;
    // The rewrite fails at its second insert.
    QVERIFY(sql.exec("CREATE TRIGGER full_disk BEFORE INSERT ON TLocalRecordStrategyTime WHEN NEW.weekDay = 7 "
                     "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    // Set up after loading, so that it counts just the messages of the shutdown.
    ToastCounter toasts;
    m_manager->quitApp2Save();
    // The first insert had already gone through when the second failed, so the old rows are there
    // again only because the whole rewrite was undone, its deletion included.
    QCOMPARE(boardRows(*m_env->db), before);
    // The IDs show that these are the original rows and not new ones with the same content.
    QCOMPARE(m_env->db->scalar(QStringLiteral("SELECT group_concat(ID, ' ') FROM TLocalRecordStrategyTime")).toString(),
             QStringLiteral("%1 %2").arg(a).arg(b));
    const QList<TQLocalRecordStrategyTime*> times = m_manager->getStrategyTimesFromStrategyId(day);
    // The objects must go back to the old IDs as well; with the ID of an insert that was undone
    // they would point to no row.
    QCOMPARE(times.at(0)->ID, a);
    QCOMPARE(times.at(1)->ID, b);
    // The operator is told once for the whole rewrite, not once for each board.
    QCOMPARE(toasts.texts(), QStringList({LoadStringFromID(532)}));
}

QTEST_MAIN(TstScheduleStore)
#include "tst_schedule_store.moc"
