// The alarm list: what an alarm leaves behind (log row, list entry, table
// row, e-map signal), the two caps of 500, the shown kinds, sorting, the
// dock's count, emptying, and how many alarm objects a flood leaves alive.
#include "AlarmWorld.h"

#include <AlarmTableModel.h>
#include <TQAlarmTableView.h>

#include <QSignalSpy>
#include <QtTest>

namespace {

Model_Alarm* alarmOfRow(QAbstractItemModel* model, int row)
{
    return static_cast<Model_Alarm*>(model->index(row, 0).data(Model_Alarm::AlarmRole).value<void*>());
}

} // namespace

class TstAlarmList : public QObject
{
    Q_OBJECT

    std::unique_ptr<AlarmWorld> w;

private slots:
    void init()
    {
        w = std::make_unique<AlarmWorld>(4);
        Model_Alarm::mAlarmCount = 0;
    }
    void cleanup() { w.reset(); }

    // One report of each kind and state: its row, its log row and its
    // e-map signal.
    void whatAnAlarmLeaves_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("description");
        QTest::addColumn<int>("typeText");
        QTest::addColumn<int>("logRow");
        QTest::newRow("motion started") << 0 << 1 << 324 << 330 << int(AlarmMotionDetection);
        QTest::newRow("motion ended") << 0 << 0 << 325 << 330 << int(AlarmMotionDetection);
        QTest::newRow("input started") << 1 << 1 << 326 << 331 << int(AlarmInput);
        QTest::newRow("input ended") << 1 << 0 << 327 << 331 << int(AlarmInput);
        QTest::newRow("video loss") << 2 << 1 << 328 << 328 << int(AlarmVideoLoss);
        QTest::newRow("video back") << 2 << 0 << 329 << 328 << int(AlarmVideoLoss);
    }
    void whatAnAlarmLeaves()
    {
        QFETCH(int, type);
        QFETCH(int, state);
        QFETCH(int, description);
        QFETCH(int, typeText);
        QFETCH(int, logRow);
        AlarmLogSpy log;
        QList<TQGroupChannel*> emap;
        connect(w->alarms.get(), &Model_Alarms::sendAlarmInfoForEmap,
                [&](Model_Alarm*, TQGroupChannel* channel) { emap.append(channel); });
        w->alarm(2, state, ALARM_TYPE(type));
        QAbstractItemModel* model = w->alarms->model();
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(model->columnCount(), 8);
        Model_Alarm* a = alarmOfRow(model, 0);
        QVERIFY(a);
        QCOMPARE(a->state, state);
        QCOMPARE(a->serial, qint64(1));
        QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("g"));
        QCOMPARE(model->index(0, 2).data().toString(), QStringLiteral("dev"));
        QCOMPARE(model->index(0, 3).data().toString(), QStringLiteral("dev-3"));
        QCOMPARE(model->index(0, 4).data().toString(), LoadStringFromID(typeText));
        QCOMPARE(model->index(0, 5).data().toString(), LoadStringFromID(description));
        QCOMPARE(model->index(0, 6).data().toString(), LoadStringFromID(333));
        QCOMPARE(model->index(0, 7).data().toString(), LoadStringFromID(334));
        QCOMPARE(model->headerData(3, Qt::Horizontal).toString(), LoadStringFromID(1487));
        QCOMPARE(log.rows, QList<int>{logRow});
        QCOMPARE(emap, QList<TQGroupChannel*>{w->channel(2)});
    }

    void reportsThatLeaveNoListEntry_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("logRows");
        // A channel number the placed device lacks: nothing at all.
        QTest::newRow("unknown channel number") << "number" << 0;
        // A channel renamed between the hub and the list: the log row only.
        QTest::newRow("names match no channel") << "renamed" << 1;
        // A disk alarm without a channel named "Channel1": no trace.
        QTest::newRow("disk alarm without Channel1") << "disk" << 0;
    }
    void reportsThatLeaveNoListEntry()
    {
        QFETCH(QString, kind);
        QFETCH(int, logRows);
        AlarmLogSpy log;
        QSignalSpy emap(w->alarms.get(), &Model_Alarms::sendAlarmInfoForEmap);
        if (kind == QLatin1String("number")) {
            w->alarm(9, 1);
            QCOMPARE(Model_Alarm::mAlarmCount, qint64(0));
        } else if (kind == QLatin1String("renamed")) {
            w->alarm(1, 1);
            // The report reaches a placement whose names the tree no longer
            // has: the tree's channel was renamed meanwhile.
            std::unique_ptr<TQGroup> before = treefix::loadGroup(w->groupId);
            w->channel(1)->Name = QStringLiteral("elsewhere");
            qint32 record[2] = {1, 1};
            w->alarms->addAlarm(before->toList()->first(), reinterpret_cast<char*>(record), ALARM_MOTION);
        } else {
            w->diskAlarm(4);
        }
        const int listed = kind == QLatin1String("renamed") ? 1 : 0;
        QCOMPARE(w->alarms->model()->rowCount(), listed);
        QCOMPARE(w->alarms->alarms().size(), listed);
        QCOMPARE(emap.size(), listed);
        QCOMPARE(log.rows.size(), logRows + listed);
        QCOMPARE(w->alarms->findChildren<Model_Alarm*>().size(), listed);
    }

    void diskAlarmOnAChannelNamedChannel1_data()
    {
        QTest::addColumn<int>("condition");
        QTest::addColumn<QString>("literal");
        QTest::newRow("0") << 0 << "HDD ERROR";
        QTest::newRow("2") << 2 << "HDD UNFORMAT";
        QTest::newRow("4") << 4 << "FULL";
        QTest::newRow("5") << 5 << "BAD";
        QTest::newRow("other") << 9 << "Error!";
    }
    void diskAlarmOnAChannelNamedChannel1()
    {
        QFETCH(int, condition);
        QFETCH(QString, literal);
        AlarmLogSpy log;
        w->channel(3)->Name = QStringLiteral("Channel1");
        w->diskAlarm(uchar(condition));
        QCOMPARE(w->alarms->model()->rowCount(), 1);
        QCOMPARE(w->alarms->model()->index(0, 3).data().toString(), QStringLiteral("Channel1"));
        QCOMPARE(w->alarms->model()->index(0, 4).data().toString(), QStringLiteral("HDD Errror!"));
        QCOMPARE(w->alarms->model()->index(0, 5).data().toString(), literal);
        QCOMPARE(alarmOfRow(w->alarms->model(), 0)->changeAlarmTypeToString(), QStringLiteral("HDD Error"));
        QVERIFY(log.rows.isEmpty());
    }

    // The table and the list are capped apart: a hidden kind costs the
    // table its bottom row and adds none.
    void capsOf500_data()
    {
        QTest::addColumn<bool>("nextShown");
        QTest::addColumn<int>("rows");
        QTest::newRow("a shown alarm replaces the bottom row") << true << 500;
        QTest::newRow("a hidden alarm only drops the bottom row") << false << 499;
    }
    void capsOf500()
    {
        QFETCH(bool, nextShown);
        QFETCH(int, rows);
        w->alarms->setShowAlarmType({ALARM_MOTION});
        for (int i = 0; i < 500; ++i)
            w->alarm(i % 4, 1);
        Model_Alarm* oldest = w->alarms->alarms().first();
        QCOMPARE(w->alarms->model()->rowCount(), 500);
        w->alarm(1, 1, nextShown ? ALARM_MOTION : ALARM_INPUT);
        QCOMPARE(w->alarms->model()->rowCount(), rows);
        QCOMPARE(w->alarms->alarms().size(), 500);
        QVERIFY(!w->alarms->alarms().contains(oldest));
        if (nextShown)
            QCOMPARE(alarmOfRow(w->alarms->model(), 0), w->alarms->alarms().last());
        QCOMPARE(alarmOfRow(w->alarms->model(), rows - 1)->serial, qint64(2));
    }

    // An alarm dropped from the list stays alive while its row does.
    void aDroppedAlarmLivesWhileItsRowDoes()
    {
        w->alarm(0, 1);
        w->alarms->setShowAlarmType({ALARM_MOTION});
        for (int i = 0; i < 499; ++i)
            w->alarm(1, 1, ALARM_INPUT);
        QPointer<Model_Alarm> first = alarmOfRow(w->alarms->model(), 0);
        w->alarm(1, 1, ALARM_INPUT); // the list drops the first
        QVERIFY(first);
        QVERIFY(!w->alarms->alarms().contains(first.data()));
        QCOMPARE(w->alarms->model()->rowCount(), 1);
        QCOMPARE(alarmOfRow(w->alarms->model(), 0), first.data());
        w->alarms->setShowAlarmType({ALARM_INPUT}); // its row goes too
        QVERIFY(!first);
    }

    // A header click sorts the rows by that column's text and keeps the
    // operator's selection on its alarm; the next alarm still enters at the
    // top.
    void sortingByAColumn_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("channels");
        QTest::addColumn<int>("selectedRow");
        QTest::newRow("ascending") << int(Qt::AscendingOrder) << QStringList{"dev-1", "dev-2", "dev-3"} << 0;
        QTest::newRow("descending") << int(Qt::DescendingOrder) << QStringList{"dev-3", "dev-2", "dev-1"} << 2;
    }
    void sortingByAColumn()
    {
        QFETCH(int, order);
        QFETCH(QStringList, channels);
        QFETCH(int, selectedRow);
        w->alarm(1, 1);
        w->alarm(0, 1);
        w->alarm(2, 1);
        QAbstractItemModel* model = w->alarms->model();
        const QPersistentModelIndex selected = model->index(1, 0); // the alarm of dev-1
        model->sort(3, Qt::SortOrder(order));
        QStringList shown;
        for (int row = 0; row < model->rowCount(); ++row)
            shown << model->index(row, 3).data().toString();
        QCOMPARE(shown, channels);
        QCOMPARE(selected.row(), selectedRow);
        QCOMPARE(alarmOfRow(model, selected.row())->channelName, QStringLiteral("dev-1"));
        w->alarm(3, 1);
        QCOMPARE(model->index(0, 3).data().toString(), QStringLiteral("dev-4"));
        QCOMPARE(model->rowCount(), 4);
    }

    // The status dock's table counts an alarm as its row arrives: once per
    // alarm of a shown kind, and not again when the shown kinds change.
    void theDockCountsEachShownAlarmOnce()
    {
        TQAlarmTableView table;
        table.setModel(w->alarms->model());
        QSignalSpy counted(&table, &TQAlarmTableView::alarmInserted);
        w->alarms->setShowAlarmType({ALARM_MOTION, ALARM_INPUT});
        w->alarm(0, 1);
        w->alarm(1, 1, ALARM_INPUT);
        w->alarm(2, 1, ALARM_VIDEOLOSS);
        QCOMPARE(counted.size(), 2);
        QCOMPARE(counted.at(1).at(0).value<Model_Alarm*>(), w->alarms->alarms().at(1));
        w->alarms->setShowAlarmType({ALARM_MOTION});
        w->alarms->setShowAlarmType({ALARM_MOTION, ALARM_INPUT, ALARM_VIDEOLOSS});
        QCOMPARE(table.model()->rowCount(), 3);
        QCOMPARE(counted.size(), 2);
    }

    void shownKindsRebuildTheTable()
    {
        w->alarm(0, 1, ALARM_MOTION);
        w->alarm(1, 1, ALARM_INPUT);
        w->alarm(2, 1, ALARM_VIDEOLOSS);
        w->alarms->setShowAlarmType({});
        QCOMPARE(w->alarms->model()->rowCount(), 0);
        QCOMPARE(w->alarms->model()->columnCount(), 8);
        QCOMPARE(w->alarms->alarms().size(), 3);
        w->alarms->setShowAlarmType({ALARM_MOTION, ALARM_VIDEOLOSS});
        QCOMPARE(w->alarms->model()->rowCount(), 2);
        QCOMPARE(alarmOfRow(w->alarms->model(), 0)->type, ALARM_VIDEOLOSS);
        QCOMPARE(alarmOfRow(w->alarms->model(), 1)->type, ALARM_MOTION);
    }

    void clearingEmptiesListAndTable()
    {
        QSignalSpy cleared(w->alarms.get(), &Model_Alarms::clearAllAlarmForEmap);
        for (int i = 0; i < 5; ++i)
            w->alarm(i % 4, 1);
        w->alarms->clearList();
        QCOMPARE(w->alarms->model()->rowCount(), 0);
        QCOMPARE(w->alarms->model()->headerData(0, Qt::Horizontal).toString(), LoadStringFromID(335));
        QCOMPARE(Model_Alarm::mAlarmCount, qint64(0));
        QCOMPARE(cleared.size(), 1);
        QVERIFY(w->alarms->findChildren<Model_Alarm*>().isEmpty());
        w->alarm(0, 1);
        QCOMPARE(alarmOfRow(w->alarms->model(), 0)->serial, qint64(1));
    }

    // Whatever the mix of kinds shown and hidden, the list and the table
    // keep at most 1,000 alarms alive between them.
    void aFloodStaysBounded_data()
    {
        QTest::addColumn<QVector<ALARM_TYPE>>("shown");
        QTest::newRow("every kind shown") << QVector<ALARM_TYPE>{ALARM_MOTION, ALARM_INPUT, ALARM_VIDEOLOSS, ALARM_DISK};
        QTest::newRow("motion only") << QVector<ALARM_TYPE>{ALARM_MOTION};
        QTest::newRow("nothing shown") << QVector<ALARM_TYPE>{};
    }
    void aFloodStaysBounded()
    {
        QFETCH(QVector<ALARM_TYPE>, shown);
        w->alarms->setShowAlarmType(shown);
        w->channel(3)->Name = QStringLiteral("Channel1");
        for (int i = 0; i < 10000; ++i) {
            if (i % 7 == 0)
                w->diskAlarm(4);
            else if (i % 11 == 0)
                w->alarm(9, 1); // no such channel
            else
                w->alarm(i % 4, i % 2, ALARM_TYPE(i % 3));
        }
        QVERIFY(w->alarms->findChildren<Model_Alarm*>().size() <= 1000);
        QCOMPARE(w->alarms->alarms().size(), 500);
        w->alarms->clearList();
        QVERIFY(w->alarms->findChildren<Model_Alarm*>().isEmpty());
    }
};

QTEST_MAIN(TstAlarmList)
#include "tst_alarm_list.moc"
