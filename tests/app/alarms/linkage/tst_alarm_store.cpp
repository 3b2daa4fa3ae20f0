// The alarm-linkage strategies over a real database: the first filling, names
// stored as typed, rows the program never writes itself, deletion with the
// channels' assignments, and the lookup from a channel.
#include "AlarmWorld.h"

#include <TQChannelAlarmStrategyTable.h>

#include <QListWidget>
#include <QtTest>

// Checks the alarm strategy manager against a real SQLite database, both through the objects it
// holds in memory and through what reaches the tables, read by plain SQL or by a second manager
// built on the same groups. Each test gets its own AlarmWorld, which starts without strategies. A
// strategy is addressed by list position in getAlarmConfig and delAlarmConfigStrategy, but by
// database ID in a channel's m_alarmStrategyID and in SearchAlarmStrategyById. A strategy the
// manager adds brings three configurations, AlarmType 0, 1 and 2, so the expected counts are
// multiples of three.
class TstAlarmStore : public QObject
{
    Q_OBJECT

    std::unique_ptr<AlarmWorld> w;

    // Goes through its own RawSql and not through the manager, so a value seen here is in the
    // table and not just in memory.
    static QVariant peek(const QString& sql, const QVariantList& values = {})
    {
        RawSql raw;
        return raw.scalar(sql, values);
    }

private slots:
    void init() { w = std::make_unique<AlarmWorld>(4); }
    void cleanup() { w.reset(); }

    void firstFillOfAnEmptyDatabase()
    {
        QListWidget list;
        // Filling the widget is what creates the default strategy: the store was empty and the
        // list still ends up with one item.
        w->store->changeAlarmConfigStrategysToListWidget(&list);
        QCOMPARE(list.count(), 1);
        // The default name is string 862 with 0 put into its placeholder, so it follows the loaded
        // language; the test loads the same string instead of spelling it out.
        QCOMPARE(list.item(0)->text(), LoadStringFromID(862).arg(0));
        QCOMPARE(list.item(0)->flags(), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        QCOMPARE(list.item(0)->sizeHint(), QSize(0, 25));

        const qint64 id = w->store->strategies().first()->ID;
        QCOMPARE(peek("SELECT Name FROM TAlarmConfigStrategy WHERE ID = ?", {id}).toString(), list.item(0)->text());
        // The inner query sorts by rowid, so the joined text shows the order of insertion too.
        // Later tests lean on it: getAlarmConfig(0).at(1) is taken to be AlarmType 1.
        QCOMPARE(peek("SELECT group_concat(AlarmType) FROM (SELECT AlarmType FROM TAlarmConfig WHERE StrategyID = ? "
                      "ORDER BY rowid)", {id}).toString(), QStringLiteral("0,1,2"));
        // The two durations start at 1 while the switches and the picture count start at 0. A
        // count of 3 means that all the rows just listed carry these defaults.
        QCOMPARE(peek("SELECT count(*) FROM TAlarmConfig WHERE TriggerCapture = 0 AND TriggerRecord = 0 AND "
                      "TriggerRecordTime = 1 AND TriggerPopup = 0 AND TriggerPopupTime = 1 AND TriggerSound = 0 AND "
                      "SoundFilePath = '' AND CapturePicCount = 0").toInt(), 3);

        // A second filling adds nothing; a new manager reads the same.
        QListWidget again;
        // This manager shares no strategy objects with the first, so its one strategy and three
        // configurations come from the tables.
        TQAlarmConfigModelMng reloaded(w->groups());
        reloaded.changeAlarmConfigStrategysToListWidget(&again);
        QCOMPARE(again.count(), 1);
        QCOMPARE(reloaded.getAlarmConfig(0).size(), 3);
        QCOMPARE(reloaded.getAlarmConfig(0).at(2)->AlarmType, 2);
        // A null and an empty QString compare equal, so only isNull() shows that the stored ''
        // comes back as an empty string.
        QVERIFY(!reloaded.getAlarmConfig(0).at(0)->SoundFilePath.isNull());
    }

    void namesAreStoredAsTyped_data()
    {
        QTest::addColumn<QString>("name");
        // Quote, semicolon and comment mark come back unchanged only if the name reaches SQLite as
        // a value and not as part of the statement's text.
        QTest::newRow("statement in a name") << QStringLiteral("'); DROP TABLE TAlarmConfigStrategy;--");
        QTest::newRow("quotes") << QStringLiteral("it's \"ours\"");
        // QString() is null and not merely empty; the name is expected back as "".
        QTest::newRow("empty") << QString();
        QTest::newRow("not latin") << QStringLiteral("策略 1");
    }
    void namesAreStoredAsTyped()
    {
        QFETCH(QString, name);
        QVERIFY(w->store->addAlarmConfigStrategy(name));
        QVERIFY(w->store->addAlarmConfigStrategy(name)); // a duplicate is no refusal
        TQAlarmConfigModelMng reloaded(w->groups());
        QCOMPARE(reloaded.strategies().size(), 2);
        for (const TQAlarmConfigStrategy* s : reloaded.strategies())
            QCOMPARE(s->Name, name.isNull() ? QStringLiteral("") : name);
        // Two strategies with three configurations each, so equal names do not make them share
        // configurations.
        QCOMPARE(reloaded.configs().size(), 6);
    }

    void savedConfigurationsReadBack()
    {
        TQAlarmConfigStrategy* s = w->store->addAlarmConfigStrategy(QStringLiteral("s"));
        TQAlarmConfig* input = w->store->getAlarmConfig(0).at(1);
        // These assignments change the object in memory only. TriggerPopup stays off while
        // TriggerPopupTime becomes 9, which shows that a duration is stored even when its switch
        // is off.
        input->TriggerCapture = true;
        input->CapturePicCount = 3;
        input->TriggerRecord = true;
        input->TriggerRecordTime = 7;
        input->TriggerPopupTime = 9;
        input->TriggerSound = true;
        input->SoundFilePath = QStringLiteral("/x/'a'.wav");
        // Without this save the manager built next would read the defaults, for example 1 and not
        // 7 for TriggerRecordTime.
        QVERIFY(w->store->SaveAlarmConfig(input));
        TQAlarmConfigModelMng reloaded(w->groups());
        const TQAlarmConfig* r = reloaded.getAlarmConfig(0).at(1);
        QCOMPARE(qint64(r->StrategyID), s->ID);
        QCOMPARE(r->AlarmType, 1);
        QVERIFY(r->TriggerCapture && r->TriggerRecord && r->TriggerSound && !r->TriggerPopup);
        QCOMPARE(r->CapturePicCount, 3);
        QCOMPARE(r->TriggerRecordTime, 7);
        QCOMPARE(r->TriggerPopupTime, 9);
        QCOMPARE(r->SoundFilePath, QStringLiteral("/x/'a'.wav"));
        // The motion configuration of the same strategy keeps its default: a save reaches one
        // AlarmType, not the whole strategy.
        QVERIFY(!reloaded.getAlarmConfig(0).at(0)->TriggerCapture);
    }

    // Rows written by someone else: two of one kind, flags other than 1.
    void duplicateRowsOfOneKind()
    {
        RawSql raw;
        QVERIFY(raw.exec("INSERT INTO TAlarmConfigStrategy (ID, Name) VALUES (5, 'x')"));
        // The popup times 3 and 4 tell the two rows apart; TriggerCapture is 7 in both, to be read
        // as true.
        for (int popup : {3, 4})
            QVERIFY(raw.exec("INSERT INTO TAlarmConfig (StrategyID, TriggerCapture, TriggerRecord, TriggerRecordTime, "
                             "TriggerPopup, TriggerPopupTime, TriggerSound, SoundFilePath, CapturePicCount, AlarmType) "
                             "VALUES (5, 7, 0, 1, 1, ?, 0, '', 0, 0)", {popup}));
        // Built after the rows are in, because w->store was created before them.
        TQAlarmConfigModelMng store(w->groups());
        w->channel(1)->m_alarmStrategyID = 5;
        QCOMPARE(store.getAlarmCoconfigs(w->channel(1)).size(), 2);
        // With two motion rows the lookup settles on the one inserted first, hence the popup time
        // 3.
        TQAlarmConfig* first = store.getAlarmCoconfig(w->channel(1), ALARM_MOTION);
        QVERIFY(first && first->TriggerCapture);
        QCOMPARE(first->TriggerPopupTime, 3);
        first->TriggerPopupTime = 6;
        QVERIFY(store.SaveAlarmConfig(first));
        // The save matches rows by strategy and kind, not one by one: the rows with 3 and 4 both
        // hold 6 afterwards.
        QCOMPARE(peek("SELECT count(*) FROM TAlarmConfig WHERE StrategyID = 5 AND TriggerPopupTime = 6").toInt(), 2);
        QVERIFY(store.delAlarmConfigStrategy(0));
        QVERIFY(store.strategies().isEmpty());
        QVERIFY(store.configs().isEmpty());
    }

    // The strategy goes with its configurations and its channels'
    // assignments: a later strategy given the same ID gets no channels.
    void deletingAStrategyTakesItsAssignments()
    {
        TQAlarmConfigStrategy* keep = w->store->addAlarmConfigStrategy(QStringLiteral("keep"));
        TQAlarmConfigStrategy* gone = w->store->addAlarmConfigStrategy(QStringLiteral("gone"));
        // Copied now because the strategy is deleted below while its ID is still needed for the
        // queries.
        const qint64 goneId = gone->ID;
        // An assignment lives in two places, on the channel object and in TChannelAlarmStrategy.
        // The test fills both by hand, so that the deletion can be seen clearing both.
        w->channel(0)->m_alarmStrategyID = keep->ID;
        w->channel(1)->m_alarmStrategyID = goneId;
        w->channel(2)->m_alarmStrategyID = goneId;
        {
            TQChannelAlarmStrategyTable table;
            QVERIFY(table.saveChannelAlarmStrategy(quint64(w->channel(0)->ID), quint64(keep->ID)));
            QVERIFY(table.saveChannelAlarmStrategy(quint64(w->channel(1)->ID), quint64(goneId)));
            QVERIFY(table.saveChannelAlarmStrategy(quint64(w->channel(2)->ID), quint64(goneId)));
        }
        w->groups()->m_curAlarmStrategyID = quint64(goneId);

        // Position 1 is "gone", the second strategy added.
        QVERIFY(w->store->delAlarmConfigStrategy(1));
        QCOMPARE(peek("SELECT count(*) FROM TChannelAlarmStrategy WHERE StrategyID = ?", {goneId}).toInt(), 0);
        // Three assignments were stored and two belonged to the deleted strategy; the one left is
        // channel 0's.
        QCOMPARE(peek("SELECT count(*) FROM TChannelAlarmStrategy").toInt(), 1);
        QCOMPARE(peek("SELECT count(*) FROM TAlarmConfig WHERE StrategyID = ?", {goneId}).toInt(), 0);
        // -1 means no strategy. The groups model keeps its current strategy unsigned, so the same
        // mark reads quint64(-1) there.
        QCOMPARE(w->channel(1)->m_alarmStrategyID, qint64(-1));
        QCOMPARE(w->channel(1)->m_alarmStrategyChange, -1);
        QCOMPARE(w->channel(0)->m_alarmStrategyID, keep->ID);
        QCOMPARE(w->groups()->m_curAlarmStrategyID, quint64(-1));
        QCOMPARE(w->store->configs().size(), 3);

        // Without AUTOINCREMENT SQLite gives a new row the largest ID plus one. "gone" had the
        // largest, so once it is deleted the same number comes up again.
        TQAlarmConfigStrategy* next = w->store->addAlarmConfigStrategy(QStringLiteral("next"));
        QCOMPARE(next->ID, goneId); // SQLite hands the freed ID out again
        TQAlarmConfigModelMng reloaded(w->groups());
        // Channel 1 once pointed at this very ID; a leftover assignment row would now give it the
        // three configurations of "next".
        QCOMPARE(reloaded.getAlarmCoconfigs(w->channel(1)).size(), 0);
        QCOMPARE(reloaded.getAlarmConfig(1).size(), 3);
    }

    void deletingOutsideTheList()
    {
        QVERIFY(w->store->addAlarmConfigStrategy(QStringLiteral("only")));
        // With one strategy only position 0 exists: 1 is just past the end and -1 before the
        // start. After the deletion 0 is past the end as well.
        QVERIFY(!w->store->delAlarmConfigStrategy(1));
        QVERIFY(!w->store->delAlarmConfigStrategy(-1));
        QVERIFY(w->store->delAlarmConfigStrategy(0));
        QVERIFY(!w->store->delAlarmConfigStrategy(0));
    }

    void lookupFromAChannel()
    {
        TQAlarmConfigStrategy* s = w->store->addAlarmConfigStrategy(QStringLiteral("s"));
        // A channel that has no strategy yields an empty list and a null configuration, and a null
        // channel is accepted with an empty list too.
        QVERIFY(w->store->getAlarmCoconfigs(w->channel(0)).isEmpty());
        QVERIFY(!w->store->getAlarmCoconfig(w->channel(0), ALARM_MOTION));
        QVERIFY(w->store->getAlarmCoconfigs(nullptr).isEmpty());
        w->channel(0)->m_alarmStrategyID = s->ID;
        const QList<TQAlarmConfig*> configs = w->store->getAlarmCoconfigs(w->channel(0));
        QCOMPARE(configs.size(), 3);
        // The same pointer is expected from both lookups, so a caller who changes the result
        // changes the manager's own configuration.
        QCOMPARE(w->store->getAlarmCoconfig(w->channel(0), ALARM_VIDEOLOSS), configs.at(2));
        // A kind that the strategy has no configuration for gives null, not a default.
        QVERIFY(!w->store->getAlarmCoconfig(w->channel(0), ALARM_DISK));
        QCOMPARE(w->store->SearchAlarmStrategyById(quint64(s->ID)), s);
        QVERIFY(!w->store->SearchAlarmStrategyById(quint64(s->ID + 1)));
    }

    // A new manager gives the channels of the tree their stored strategy;
    // the first row of a channel counts, channels without one keep -1.
    void assignmentsComeFromTheTable()
    {
        {
            TQChannelAlarmStrategyTable table;
            QVERIFY(table.saveChannelAlarmStrategy(quint64(w->channel(2)->ID), 8));
            // Saving adds a row and does not replace the earlier one, so channel 2 now has both 8
            // and 9.
            QVERIFY(table.saveChannelAlarmStrategy(quint64(w->channel(2)->ID), 9));
            // With two rows for one channel this lookup picks neither and gives 0; channel 3 has a
            // single row and gets its 9.
            QCOMPARE(table.getChannelAlarmStrategyByChannelID(quint64(w->channel(2)->ID)), qint64(0));
            QVERIFY(table.saveChannelAlarmStrategy(quint64(w->channel(3)->ID), 9));
            QCOMPARE(table.getChannelAlarmStrategyByChannelID(quint64(w->channel(3)->ID)), qint64(9));
            const QList<TQChannelAlarmStrategy*> rows = table.getChannelAlarmStrategys(9);
            QCOMPARE(rows.size(), 2);
            // The caller owns the returned rows and has to delete them.
            qDeleteAll(rows);
        }
        // Construction alone writes the assignments to the channels. Channel 2 gets 8 from its
        // first row, unlike the 0 of the table lookup above. No strategy 8 or 9 exists here; the
        // number is taken over all the same.
        TQAlarmConfigModelMng store(w->groups());
        QCOMPARE(w->channel(2)->m_alarmStrategyID, qint64(8));
        QCOMPARE(w->channel(3)->m_alarmStrategyID, qint64(9));
        QCOMPARE(w->channel(0)->m_alarmStrategyID, qint64(-1));
    }
};

QTEST_MAIN(TstAlarmStore)
#include "tst_alarm_store.moc"
