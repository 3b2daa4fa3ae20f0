// The gateways of TGroup, TGroupDevice and TGroupChannel: what they store,
// read back and leave alone, over a real database file.
#include "GroupTreeFixture.h"

#include <QtTest>

using namespace treefix;

// Stores, reads, changes and deletes rows through the three gateways and checks the outcome both
// in the objects they return and by plain SQL on the same database. Each test starts with a new
// database and adds the rows it needs from the top down: a device and a group first, then the
// placement that refers to them, then its channels. The gateways fill in plain objects only, so
// links to real devices stay null. Lists they return are freed by the tests.
class TstGroupsTables : public QObject
{
    Q_OBJECT

    std::unique_ptr<ModelTestDb> m_db;

private slots:
    void init() { m_db = std::make_unique<ModelTestDb>(); }
    void cleanup() { m_db.reset(); }

    // Names go in as bound values: quotes, placeholders and other scripts
    // come back exactly as entered.
    void namesAreStoredExactly_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << QStringLiteral("North");
        // The quotes would end an SQL string literal early if the name were pasted into the
        // statement.
        QTest::newRow("single quote") << QStringLiteral("O'Brien's yard");
        // Text such as %1 would be replaced if the statement were put together with QString::arg
        // after the name was in it.
        QTest::newRow("placeholder-like") << QStringLiteral("Gate %1 %2 100%");
        // Pasted into the statement, this would close the literal and drop the table. The read
        // further down would then find no groups.
        QTest::newRow("statement-like") << QStringLiteral("x'); DROP TABLE TGroup; --");
        QTest::newRow("non-Latin") << QString::fromUtf8("\xe5\x8c\x97\xe9\x97\xa8");
        QTest::newRow("empty") << QString();
    }
    void namesAreStoredExactly()
    {
        QFETCH(QString, name);
        const qint64 device = storeDevice(QStringLiteral("D"), QStringLiteral("10.0.0.1"), 5000, 4);
        TQGroup g(name, 3, nullptr);
        TQGroupTable groups;
        QVERIFY(groups.addGroup(&g));
        // The insert writes the new row's ID back into the object, and the rows below are attached
        // by that ID.
        QVERIFY(g.ID > 0);
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT OrderNum FROM TGroup WHERE ID = %1").arg(g.ID)).toInt(), 3);
        // The same name goes into all three tables, so one data row tests the binding of each
        // gateway.
        const qint64 gd = storeGroupDevice(name, device, g.ID, 0);
        storeChannel(name, gd, 0, 0);

        const QList<TQGroup*> read = groups.getGroups();
        QCOMPARE(read.size(), 1);
        QCOMPARE(read.first()->Name, name.isNull() ? QString("") : name);
        TQGroupDeviceTable devices;
        const QList<TQGroupDevice*> gds = devices.getGroupDevices(read.first());
        QCOMPARE(gds.size(), 1);
        // Compared with the group's name, which was checked against the input just above.
        QCOMPARE(gds.first()->Name, read.first()->Name);
        TQGroupChannelTable channels;
        const QList<TQGroupChannel*> chs = channels.getGroupChannels(gds.first());
        QCOMPARE(chs.size(), 1);
        QCOMPARE(chs.first()->Name, read.first()->Name);
        // The caller owns the objects in the lists. They are freed from the channels up to the
        // groups, against the order in which they were read.
        qDeleteAll(chs);
        qDeleteAll(gds);
        qDeleteAll(read);
    }

    void readsComeInOrderWithEveryColumn()
    {
        const qint64 device = storeDevice(QStringLiteral("D"), QStringLiteral("10.0.0.1"), 5000, 4);
        const qint64 other = storeGroup(QStringLiteral("Other"), 0);
        const qint64 g = storeGroup(QStringLiteral("G"), 1);
        // Stored out of order on purpose: by row ID the result would be c, a, b, while by order
        // number (2, 5, 9) it is a, b, c.
        storeGroupDevice(QStringLiteral("c"), device, g, 9);
        storeGroupDevice(QStringLiteral("a"), device, g, 2);
        // Belongs to the other group and has the lowest order number. If the read did not filter
        // by group, it would come first and the count would be 4.
        storeGroupDevice(QStringLiteral("elsewhere"), device, other, 0);
        storeGroupDevice(QStringLiteral("b"), device, g, 5);

        TQGroupTable groups;
        const QList<TQGroup*> gs = groups.getGroups();
        QCOMPARE(gs.size(), 2);
        QCOMPARE(gs.at(0)->Name, QString("Other"));
        QCOMPARE(gs.at(1)->ID, g);
        QCOMPARE(int(gs.at(1)->OrderNum), 1);

        TQGroupDeviceTable devices;
        const QList<TQGroupDevice*> gds = devices.getGroupDevices(gs.at(1));
        QCOMPARE(gds.size(), 3);
        QCOMPARE(gds.at(0)->Name, QString("a"));
        QCOMPARE(gds.at(1)->Name, QString("b"));
        QCOMPARE(gds.at(2)->Name, QString("c"));
        QCOMPARE(gds.at(2)->DeviceID, device);
        QCOMPARE(gds.at(2)->GroupID, g);
        QCOMPARE(int(gds.at(2)->OrderNum), 9);
        // The row's DeviceID is read, but the gateway does not look up the device object for it.
        QVERIFY(!gds.at(0)->getRealDevice());

        // A large virtual member id survives the trip as an unsigned value.
        const quint64 bigId = (quint64(1) << 40) + 7;
        TQGroupChannel c(QStringLiteral("v"), 33, gds.at(0)->ID, 4, nullptr);
        // None of these three is left at a value the row could have by accident: StreamType is 0
        // here, while a new channel starts with 2.
        c.StreamType = 0;
        c.StreamContent = 3;
        c.StreamProtocol = 2;
        c.VirtualChID = bigId;
        TQGroupChannelTable channels;
        QVERIFY(channels.addGroupChannel(&c));
        // Stored after v but with order 0 against 4, so it has to be read first.
        storeChannel(QStringLiteral("first"), gds.at(0)->ID, 1, 0);
        const QList<TQGroupChannel*> chs = channels.getGroupChannels(gds.at(0));
        QCOMPARE(chs.size(), 2);
        QCOMPARE(chs.at(0)->Name, QString("first"));
        QCOMPARE(int(chs.at(0)->StreamType), 2); // the default of a new channel
        QCOMPARE(chs.at(0)->VirtualChID, quint64(0));
        const TQGroupChannel* v = chs.at(1);
        QCOMPARE(v->ID, c.ID);
        QCOMPARE(v->GroupDeviceID, gds.at(0)->ID);
        QCOMPARE(int(v->NO), 33);
        QCOMPARE(int(v->StreamType), 0);
        QCOMPARE(int(v->StreamContent), 3);
        QCOMPARE(int(v->StreamProtocol), 2);
        QCOMPARE(int(v->OrderNum), 4);
        QCOMPARE(v->VirtualChID, bigId);
        // Not a column of this table, so a channel that was just read still has the starting
        // value, -1.
        QCOMPARE(v->m_alarmStrategyID, qint64(-1));
        QVERIFY(!v->m_device);

        TQGroup empty(QStringLiteral("none"), 0, nullptr);
        empty.ID = 999;
        // A group without rows is no failure: the list is empty and no warning is expected.
        QVERIFY(devices.getGroupDevices(&empty).isEmpty());
        qDeleteAll(chs);
        qDeleteAll(gds);
        qDeleteAll(gs);
    }

    // A placed device stays bound to its device; a channel stays with its
    // group device and keeps its number.
    void updatesLeaveTheBindingsAlone()
    {
        const qint64 d1 = storeDevice(QStringLiteral("D1"), QStringLiteral("10.0.0.1"), 5000, 4);
        const qint64 d2 = storeDevice(QStringLiteral("D2"), QStringLiteral("10.0.0.2"), 5000, 4);
        const qint64 g1 = storeGroup(QStringLiteral("G1"), 0);
        const qint64 g2 = storeGroup(QStringLiteral("G2"), 1);
        const qint64 gdId = storeGroupDevice(QStringLiteral("old"), d1, g1, 0);
        const qint64 other = storeGroupDevice(QStringLiteral("other"), d1, g1, 1);
        const qint64 chId = storeChannel(QStringLiteral("ch"), gdId, 3, 0);

        // Each column gets a new value, including the device, which must not change. The update
        // succeeds all the same and leaves that one column out.
        TQGroupDevice gd(nullptr);
        gd.ID = gdId;
        gd.Name = QStringLiteral("new");
        gd.DeviceID = d2;
        gd.GroupID = g2;
        gd.OrderNum = 7;
        TQGroupDeviceTable devices;
        QVERIFY(devices.modifyGroupDevice(&gd));
        // The common end of the four queries below. It starts with a space because a column name
        // is put in front of it.
        const QString row = QStringLiteral(" FROM TGroupDevice WHERE ID = %1").arg(gdId);
        QCOMPARE(m_db->scalar("SELECT Name" + row).toString(), QString("new"));
        QCOMPARE(m_db->scalar("SELECT GroupID" + row).toLongLong(), g2);
        QCOMPARE(m_db->scalar("SELECT OrderNum" + row).toInt(), 7);
        // Still D1, although the object passed in named D2.
        QCOMPARE(m_db->scalar("SELECT DeviceID" + row).toLongLong(), d1);

        // Number 9 and the other group device are the values that must be ignored: the row keeps 3
        // and its own group device, while name, stream type, order and member ID change.
        TQGroupChannel c(QStringLiteral("renamed"), 9, other, 5, nullptr);
        c.ID = chId;
        c.StreamType = 1;
        c.VirtualChID = 12;
        TQGroupChannelTable channels;
        QVERIFY(channels.modifyGroupChannel(&c));
        const QString chRow = QStringLiteral(" FROM TGroupChannel WHERE ID = %1").arg(chId);
        QCOMPARE(m_db->scalar("SELECT Name" + chRow).toString(), QString("renamed"));
        QCOMPARE(m_db->scalar("SELECT StreamType" + chRow).toInt(), 1);
        QCOMPARE(m_db->scalar("SELECT OrderNum" + chRow).toInt(), 5);
        QCOMPARE(m_db->scalar("SELECT VirtualChID" + chRow).toInt(), 12);
        QCOMPARE(m_db->scalar("SELECT GroupDeviceID" + chRow).toLongLong(), gdId);
        QCOMPARE(m_db->scalar("SELECT NO" + chRow).toInt(), 3);
    }

    void deletesCascadeAndMissingRowsAreNoError()
    {
        const qint64 d = storeDevice(QStringLiteral("D"), QStringLiteral("10.0.0.1"), 5000, 4);
        const qint64 g = storeGroup(QStringLiteral("G"), 0);
        const qint64 gd = placeDevice(QStringLiteral("P"), d, g, 0, 3);
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM TGroupChannel")).toInt(), 3);

        TQGroupChannel ghost(nullptr);
        ghost.ID = 424242;
        TQGroupChannelTable channels;
        // The statement runs and matches no row. That counts as success, so true does not prove
        // that something was deleted.
        QVERIFY(channels.deleteGroupChannel(&ghost));
        TQGroupDevice gdObj(nullptr);
        gdObj.ID = gd;
        TQGroupDeviceTable devices;
        // Only the ID is set, which is enough for a delete. The three channels go with the
        // placement through the database's cascade; no call deletes them one by one.
        QVERIFY(devices.deleteGroupDevice(&gdObj));
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM TGroupChannel")).toInt(), 0);
        TQGroup gObj(nullptr);
        gObj.ID = g;
        TQGroupTable groups;
        QVERIFY(groups.deleteGroup(&gObj));
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM TGroup")).toInt(), 0);
    }

    // A failing statement answers false or an empty list; an add keeps the
    // object's ID.
    void failuresAreResults()
    {
        TQGroup g(QStringLiteral("G"), 0, nullptr);
        TQGroupTable groups;
        // Stored while the tables still exist, so that a group with a real ID can be used for the
        // read near the end.
        QVERIFY(groups.addGroup(&g));
        RawSql sql;
        // With foreign keys on, SQLite deletes a table's rows as part of dropping it, which
        // involves the tables that refer to it. They are switched off for the drops and on again
        // afterwards.
        QVERIFY(sql.exec(QStringLiteral("PRAGMA foreign_keys = OFF")));
        QVERIFY(sql.exec(QStringLiteral("DROP TABLE TGroupChannel")));
        QVERIFY(sql.exec(QStringLiteral("DROP TABLE TGroupDevice")));
        QVERIFY(sql.exec(QStringLiteral("DROP TABLE TGroup")));
        QVERIFY(sql.exec(QStringLiteral("PRAGMA foreign_keys = ON")));

        TQGroup other(QStringLiteral("H"), 1, nullptr);
        // Each announcement covers one message, so it is repeated before each call. A call that
        // failed without a warning would fail the test.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no such table"));
        QVERIFY(!groups.addGroup(&other));
        // Still the value a new group starts with, so an object that was not stored cannot be
        // mistaken for one that has a row.
        QCOMPARE(other.ID, qint64(-1));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no such table"));
        // The return value is the same as for a table without rows. Only the warning tells the two
        // apart.
        QVERIFY(groups.getGroups().isEmpty());
        TQGroupDevice gd(nullptr);
        TQGroupDeviceTable devices;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no such table"));
        QVERIFY(!devices.modifyGroupDevice(&gd));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no such table"));
        QVERIFY(devices.getGroupDevices(&g).isEmpty());
        TQGroupChannelTable channels;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no such table"));
        QVERIFY(channels.getGroupChannels(&gd).isEmpty());
    }
};

QTEST_MAIN(TstGroupsTables)
#include "tst_groups_tables.moc"
