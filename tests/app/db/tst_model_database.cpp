// The per-thread connection, the transaction scope and the path switch.
#include "ModelTestDb.h"

#include <TQAutoTransaction.h>
#include <TQDataBase.h>

#include <QSqlDatabase>
#include <QThread>
#include <QtTest>

namespace {

// Derives from RawSql to reach its m_db, whose connection name tells which connection a gateway
// was given.
class ConnectionProbe : public RawSql
{
public:
    QString connectionName() const { return m_db.connectionName(); }
};

// Reads through a gateway of the calling thread, so it counts in whatever database that thread is
// switched to.
qint64 groupCount(const QString& name)
{
    RawSql sql;
    return sql.scalar(QStringLiteral("SELECT COUNT(*) FROM TGroup WHERE Name = ?"), {name}).toLongLong();
}

// Blocks until f has ended, for up to 30 seconds, so f may capture the caller's locals by
// reference and the caller can read the results right afterwards.
template <class F>
void runInThread(F f)
{
    QThread* t = QThread::create(f);
    t->start();
    QVERIFY(t->wait(30000));
    delete t;
}

} // namespace

// Each test builds its own ModelTestDb before any gateway, so the fixture is destroyed last.
// RawSql objects use the connection of their thread, while fixture.scalar() reads over another one
// and therefore sees committed rows only; the transaction tests rely on that difference.
class TstModelDatabase : public QObject
{
    Q_OBJECT

private slots:
    void gatewaysOfOneThreadShareTheConnection()
    {
        ModelTestDb fixture;
        RawSql first;
        QVERIFY(first.exec(QStringLiteral("INSERT INTO TGroup(Name, OrderNum) VALUES('North', 3)")));
        RawSql second;
        QCOMPARE(second.scalar(QStringLiteral("SELECT OrderNum FROM TGroup WHERE Name = 'North'")).toInt(), 3);
        // The row alone proves little, since once committed it would be visible over a second
        // connection too. The equal names show the sharing.
        ConnectionProbe a, b;
        QCOMPARE(a.connectionName(), b.connectionName());
    }

    void scopeCommitsWhenEveryStatementSucceeded()
    {
        ModelTestDb fixture;
        {
            // The commit happens when t is destroyed at the end of this block, which is why the
            // rows are counted after it.
            TQAutoTransaction t;
            QVERIFY(t.began());
            RawSql sql;
            QVERIFY(sql.exec(QStringLiteral("INSERT INTO TGroup(Name, OrderNum) VALUES(?, 1)"), {QStringLiteral("a")}));
            QVERIFY(sql.exec(QStringLiteral("INSERT INTO TGroup(Name, OrderNum) VALUES(?, 2)"), {QStringLiteral("b")}));
            QVERIFY(!t.failed());
        }
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM TGroup")).toInt(), 2);
    }

    // A failed step must not leave the earlier steps of its scope committed:
    // a device half placed in a group, half-saved rights.
    void scopeRollsBackWhenAStatementFailed()
    {
        ModelTestDb fixture;
        {
            TQAutoTransaction t;
            RawSql sql;
            QVERIFY(sql.exec(QStringLiteral("INSERT INTO TDevice(Name, Address, Port) VALUES('d', '10.0.0.1', 5000)")));
            // A group device whose group does not exist breaks the foreign key.
            QVERIFY(!sql.exec(QStringLiteral("INSERT INTO TGroupDevice(Name, DeviceID, GroupID, OrderNum) "
                                             "VALUES('gd', 1, 999, 0)")));
            // Nobody told t about the error: a failed RawSql statement marks the open scope of its
            // thread by itself.
            QVERIFY(t.failed());
        }
        // The device insert had succeeded, so a count of 0 shows that the rollback took it back.
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM TDevice")).toInt(), 0);
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM TDeviceRight")).toInt(), 0);
        // The connection is usable afterwards and a new scope starts clean.
        {
            TQAutoTransaction t;
            QVERIFY(t.began());
            QVERIFY(!t.failed());
            RawSql sql;
            QVERIFY(sql.exec(QStringLiteral("INSERT INTO TGroup(Name) VALUES('after')")));
        }
        QCOMPARE(groupCount(QStringLiteral("after")), 1);
    }

    void innerScopeLeavesTheDecisionToTheOuterOne()
    {
        ModelTestDb fixture;
        {
            TQAutoTransaction outer;
            QVERIFY(outer.began());
            {
                TQAutoTransaction inner;
                // SQLite does not nest BEGIN, so the inner scope starts nothing and its end must
                // neither commit nor roll back.
                QVERIFY(!inner.began());
                RawSql sql;
                QVERIFY(sql.exec(QStringLiteral("INSERT INTO TGroup(Name) VALUES('inner')")));
            }
            // Still inside the outer transaction: another connection does
            // not see the row yet.
            QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM TGroup")).toInt(), 0);
            RawSql sql;
            QVERIFY(sql.exec(QStringLiteral("INSERT INTO TGroup(Name) VALUES('outer')")));
        }
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM TGroup")).toInt(), 2);
    }

    void failureInInnerScopeRollsBackTheOuter()
    {
        ModelTestDb fixture;
        {
            TQAutoTransaction outer;
            RawSql sql;
            QVERIFY(sql.exec(QStringLiteral("INSERT INTO TGroup(Name) VALUES('outer')")));
            {
                TQAutoTransaction inner;
                // The table does not exist, so the statement fails inside the inner scope; the
                // mark must outlive that scope and reach the outer one.
                QVERIFY(!sql.exec(QStringLiteral("INSERT INTO NoSuchTable VALUES(1)")));
            }
            QVERIFY(outer.failed());
        }
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM TGroup")).toInt(), 0);
    }

    void getNameByID_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("existingRow");
        QTest::addColumn<QString>("expected");
        // The quote, the %1 and the non-ASCII letters would each show up a name that was pasted
        // into SQL, passed through QString::arg() or converted to a narrow character set.
        QTest::newRow("existing group") << "TGroup" << true << "O'Brien %1 Ärger 北";
        QTest::newRow("no such row") << "TGroup" << false << "";
        // The table is real and the row ID is a valid one for TGroup, so the empty result is down
        // to the table name being refused.
        QTest::newRow("not a table of ours") << "sqlite_master" << true << "";
        // Pasted into a SELECT as it stands, this text would comment out whatever follows it, such
        // as the condition on the ID, and return the group's name.
        QTest::newRow("injected table name") << "TGroup WHERE 1=1; --" << true << "";
    }

    void getNameByID()
    {
        QFETCH(QString, table);
        QFETCH(bool, existingRow);
        QFETCH(QString, expected);
        ModelTestDb fixture;
        RawSql sql;
        QVERIFY(sql.exec(QStringLiteral("INSERT INTO TGroup(Name) VALUES(?)"), {QStringLiteral("O'Brien %1 Ärger 北")}));
        const qint64 id = sql.query().lastInsertId().toLongLong();
        TQDataBase db;
        // The table holds a single row, so id + 100 matches none.
        QCOMPARE(db.getNameByID(table, existingRow ? id : id + 100), expected);
    }

    void resetPathSwitchesThisThreadOnly()
    {
        ModelTestDb fixture;
        const QString appDb = fixture.dbPath();
        {
            RawSql sql;
            QVERIFY(sql.exec(QStringLiteral("INSERT INTO TGroup(Name) VALUES('mine')")));
        }
        // Another installation's file, made by its own program.
        const QString other = fixture.dir() + QStringLiteral("/other.db");
        {
            // Made through plain Qt instead of RawSql, so the file holds just this one table and
            // the check for TUser below means something.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
            db.setDatabaseName(other);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE TGroup(ID INTEGER PRIMARY KEY, Name TEXT, OrderNum INTEGER)")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO TGroup(Name) VALUES('theirs')")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other"));

        // Created before the switch, and later after it: both must read the new file, so the
        // switch has to reach gateways that already exist.
        RawSql existing;
        {
            // The switch outlasts the object that made it; switcher is gone before the first read.
            TQDataBase switcher;
            switcher.ResetPath(other);
        }
        RawSql later;
        QCOMPARE(later.scalar(QStringLiteral("SELECT Name FROM TGroup")).toString(), QStringLiteral("theirs"));
        QCOMPARE(existing.scalar(QStringLiteral("SELECT Name FROM TGroup")).toString(), QStringLiteral("theirs"));
        // The other file is not given this program's tables.
        QVERIFY(!later.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'TUser'")).toBool());

        QString otherThreadSees;
        // A new thread opens its own connection from the program's settings, so it still finds the
        // row of the original file.
        runInThread([&] {
            RawSql sql;
            otherThreadSees = sql.scalar(QStringLiteral("SELECT Name FROM TGroup")).toString();
        });
        QCOMPARE(otherThreadSees, QStringLiteral("mine"));

        TQDataBase back;
        back.ResetPath(appDb);
        QCOMPARE(later.scalar(QStringLiteral("SELECT Name FROM TGroup")).toString(), QStringLiteral("mine"));
    }

    void withoutSettingsEveryStatementFails()
    {
        ModelTestDb fixture;
        // The setting is shared by the whole process. It is put back before the checks, because a
        // failing QVERIFY returns at once and would leave later tests without a path.
        const QString saved = *GlobalArg::settingConfigPath();
        GlobalArg::settingConfigPath()->clear();
        // Both start as true, so the checks below also fail if the lambda never ran.
        bool opened = true;
        bool ran = true;
        QVariant read;
        // Needs a new thread, which has no connection yet and must look up the path while it is
        // cleared.
        runInThread([&] {
            RawSql sql;
            opened = sql.isOpen();
            ran = sql.exec(QStringLiteral("INSERT INTO TGroup(Name) VALUES('x')"));
            read = sql.scalar(QStringLiteral("SELECT COUNT(*) FROM TGroup"));
        });
        *GlobalArg::settingConfigPath() = saved;
        QVERIFY(!opened);
        QVERIFY(!ran);
        // An invalid value tells a failed read apart from a count of zero.
        QVERIFY(!read.isValid());
    }

    // Each thread writes through a connection of its own; SQLite's lock and
    // the busy wait serialise them, and nothing is lost.
    void twoThreadsKeepSeparateConnectionsAndBothWrite()
    {
        ModelTestDb fixture;
        const int rows = 200;
        QString names[2];
        bool allStored[2] = {false, false};
        auto writer = [&](int which) {
            // which is captured by value, since the parameter is gone by the time the thread runs
            // the returned lambda. Each thread writes only its own element of names and allStored.
            return [&, which] {
                ConnectionProbe probe;
                names[which] = probe.connectionName();
                bool ok = true;
                for (int i = 0; i < rows; ++i) {
                    // One transaction for each row, so the two threads compete for the write lock
                    // up to 400 times instead of once each.
                    TQAutoTransaction t;
                    RawSql sql;
                    // exec() stands before && ok so that an earlier failure does not skip the
                    // remaining inserts.
                    ok = sql.exec(QStringLiteral("INSERT INTO TGroup(Name, OrderNum) VALUES(?, ?)"),
                                  {QStringLiteral("t%1").arg(which), i}) && ok;
                }
                allStored[which] = ok;
            };
        };
        QThread* a = QThread::create(writer(0));
        QThread* b = QThread::create(writer(1));
        // Both threads start before either is waited for, so that their writes can overlap.
        a->start();
        b->start();
        QVERIFY(a->wait(60000));
        QVERIFY(b->wait(60000));
        delete a;
        delete b;
        QVERIFY(allStored[0]);
        QVERIFY(allStored[1]);
        QVERIFY(!names[0].isEmpty());
        QVERIFY(names[0] != names[1]);
        ConnectionProbe mine;
        QVERIFY(mine.connectionName() != names[0] && mine.connectionName() != names[1]);
        // ok covers the inserts alone; each commit comes later, when t is destroyed, so the full
        // counts are what prove that the commits went through.
        QCOMPARE(groupCount(QStringLiteral("t0")), qint64(rows));
        QCOMPARE(groupCount(QStringLiteral("t1")), qint64(rows));
        // The ended threads' connections are gone.
        QVERIFY(!QSqlDatabase::contains(names[0]));
        QVERIFY(!QSqlDatabase::contains(names[1]));
    }
};

QTEST_GUILESS_MAIN(TstModelDatabase)
#include "tst_model_database.moc"
