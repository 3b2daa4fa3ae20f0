// Users: storing, hashed passwords, login by name and password.
#include "ModelTestDb.h"

#include <TQDevice.h>
#include <TQDeviceTable.h>
#include <TQPasswordHash.h>
#include <TQUser.h>
#include <TQUserTable.h>

#include <QLoggingCategory>
#include <QtTest>

namespace {

// Stores users through TQUserTable, logs them in with TQUser::login and checks the rows, the order
// of the lists and the messages written on the way. newUser() builds a record that the caller owns
// and add() stores one, so parents have to be added before their children. Two message handlers
// gather Qt's output in lists at file scope, which the last tests search for names and passwords.
// Those tests put the previous handler back before they look at the lists.
TQUser* newUser(const QString& name, const QString& password, quint8 type, qint64 parent = -1)
{
    auto* u = new TQUser(nullptr);
    u->Name = name;
    u->setPlainPassword(password);
    u->Type = type;
    u->ParentUserID = parent;
    return u;
}

// Returns the ID that addUser wrote into the record, or -1 for any result other than 0. The
// default parent of -1 stands for no parent.
qint64 add(const QString& name, const QString& password, quint8 type, qint64 parent = -1)
{
    std::unique_ptr<TQUser> u(newUser(name, password, type, parent));
    TQUserTable table;
    return table.addUser(u.get()) == 0 ? u->ID : -1;
}

// A Qt message handler is a plain function and cannot capture anything, so what it gathers has to
// live at file scope.
QStringList s_messages;
void collect(QtMsgType, const QMessageLogContext&, const QString& msg)
{
    s_messages << msg;
}

// Keeps type and category beside the text, because accountWorkTrace judges messages by all three.
struct Traced {
    QtMsgType type;
    QString category;
    QString text;
};
QList<Traced> s_traced;
void collectTraced(QtMsgType type, const QMessageLogContext& context, const QString& msg)
{
    // The category can be null, and its pointer belongs to the message being handled, so it is
    // copied into a string here.
    s_traced.append({type, QString::fromLatin1(context.category ? context.category : ""), msg});
}

} // namespace

class TstModelUsers : public QObject
{
    Q_OBJECT

private slots:
    void addUserStoresAHash()
    {
        ModelTestDb fixture;
        std::unique_ptr<TQUser> u(new TQUser);
        u->Name = QStringLiteral("alice");
        u->Password = QStringLiteral("typed-in-1");  // not yet hashed: the gateway hashes it
        u->Type = TQUser::Administrator;
        // The parent has to be stored first, as the new row refers to its ID.
        u->ParentUserID = add(QStringLiteral("root"), QStringLiteral("rootpw"), TQUser::SuperUser);
        TQUserTable table;
        // 0 means stored. The tests below also meet 2 for a name that is taken and 1 for a
        // statement that fails.
        QCOMPARE(table.addUser(u.get()), 0);
        QVERIFY(u->ID > 0);
        const QString stored = fixture.scalar(QStringLiteral("SELECT Password FROM TUser WHERE Name = 'alice'")).toString();
        QVERIFY(TQPasswordHash::isHashed(stored));
        QVERIFY(!stored.contains(QLatin1String("typed-in-1")));
        // addUser replaces the password in the caller's record with the stored hash, so the typed
        // text does not stay there.
        QCOMPARE(u->Password, stored);
        // Two users with one password get different salts.
        QVERIFY(add(QStringLiteral("bob"), QStringLiteral("typed-in-1"), TQUser::Operator, u->ID) > 0);
        QVERIFY(fixture.scalar(QStringLiteral("SELECT Password FROM TUser WHERE Name = 'bob'")).toString() != stored);
        // A name that exists anywhere is refused.
        std::unique_ptr<TQUser> dup(newUser(QStringLiteral("alice"), QStringLiteral("x"), TQUser::Operator, u->ID));
        QCOMPARE(table.addUser(dup.get()), 2);
        // root, alice and bob; the refused duplicate left no row.
        QCOMPARE(table.allUserCount(), 3);
    }

    void superUserHasNoParent()
    {
        ModelTestDb fixture;
        TQUserTable table;
        QVERIFY(!table.getSuperUser());
        QCOMPARE(table.allUserCount(), 0);
        const qint64 id = add(QStringLiteral("root"), QStringLiteral("secret"), TQUser::SuperUser);
        // The parent of -1 is stored as NULL.
        QVERIFY(fixture.scalar(QStringLiteral("SELECT ParentUserID IS NULL FROM TUser")).toBool());
        std::unique_ptr<TQUser> su(table.getSuperUser());
        QVERIFY(su);
        QCOMPARE(su->ID, id);
        // NULL reads back as 0, so "no parent" is -1 in a record about to be added and 0 in one
        // that was read.
        QCOMPARE(su->ParentUserID, qint64(0));
        QVERIFY(!su->getParentUser());
    }

    void login_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("accepted");
        // The quote, the %1 and %2 and the letters outside ASCII would break a statement put
        // together from text or by arg().
        QTest::newRow("right password") << "O'Neil %1 Jürgen 王" << "pa'ss %2 wörd" << true;
        QTest::newRow("wrong password") << "O'Neil %1 Jürgen 王" << "pa'ss %2 wörd!" << false;
        // Pasted into the SQL unquoted, this text would make the condition true for every row.
        QTest::newRow("name as an injection") << "x' OR '1'='1" << "x' OR '1'='1" << false;
        QTest::newRow("password as an injection") << "O'Neil %1 Jürgen 王" << "' OR '1'='1" << false;
        QTest::newRow("unknown name") << "nobody" << "" << false;
        // Only the case of the letters differs, so names must be compared exactly.
        QTest::newRow("name differs in case") << "o'neil %1 jürgen 王" << "pa'ss %2 wörd" << false;
        // An empty password is accepted only because this user was stored with one; the unknown
        // name above is refused with the same input.
        QTest::newRow("empty password of the built-in user") << "admin" << "" << true;
    }

    void login()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(bool, accepted);
        ModelTestDb fixture;
        const qint64 root = add(QStringLiteral("admin"), QString(), TQUser::SuperUser);
        QVERIFY(add(QStringLiteral("O'Neil %1 Jürgen 王"), QStringLiteral("pa'ss %2 wörd"), TQUser::Operator, root) > 0);
        std::unique_ptr<TQUser> u(TQUser::login(name, password));
        QCOMPARE(bool(u), accepted);
        if (!accepted) {
            // The sum runs over both users, so a refused login must not be counted for either.
            QCOMPARE(fixture.scalar(QStringLiteral("SELECT SUM(LoginTimes) FROM TUser")).toLongLong(), qint64(0));
            return;
        }
        QCOMPARE(u->Name, name);
        // The count goes up in the returned record as well as in the row, so the caller need not
        // read the user again.
        QCOMPARE(u->LoginTimes, quint64(1));
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT LoginTimes FROM TUser WHERE ID = %1").arg(u->ID)).toInt(), 1);
        // In this format the order of the text is also the order in time.
        QVERIFY(QDateTime::fromString(u->LastLoginTime, QStringLiteral("yyyy-MM-dd hh:mm:ss")).isValid());
    }

    // Rows written before hashing hold the password itself: it still logs
    // in, once, and is stored hashed from then on.
    void legacyPlainPasswordIsRehashedAtLogin()
    {
        ModelTestDb fixture;
        RawSql sql;
        // Written by statement, because addUser would hash the password.
        QVERIFY(sql.exec(QStringLiteral("INSERT INTO TUser(Name, Password, Type, LoginTimes, LastLoginTime) "
                                        "VALUES('old', 'oldpass', 0, 3, '')")));
        QVERIFY(!TQUser::login(QStringLiteral("old"), QStringLiteral("oldpas")));
        // A refused attempt must leave the row as it was; hashing happens only after the password
        // has matched.
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT Password FROM TUser")).toString(), QStringLiteral("oldpass"));
        std::unique_ptr<TQUser> u(TQUser::login(QStringLiteral("old"), QStringLiteral("oldpass")));
        QVERIFY(u);
        // The row started at 3, and the refused attempt did not count.
        QCOMPARE(u->LoginTimes, quint64(4));
        const QString stored = fixture.scalar(QStringLiteral("SELECT Password FROM TUser")).toString();
        QVERIFY(TQPasswordHash::isHashed(stored));
        QCOMPARE(u->Password, stored);
        // The stored hash itself is no password.
        QVERIFY(!TQUser::login(QStringLiteral("old"), stored));
        std::unique_ptr<TQUser> again(TQUser::login(QStringLiteral("old"), QStringLiteral("oldpass")));
        QVERIFY(again);
        // The second login leaves the hash alone. Hashing again would use a new salt and change
        // the text.
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT Password FROM TUser")).toString(), stored);
    }

    void modifyUserChangesOnlyTheMatchingRow()
    {
        ModelTestDb fixture;
        const qint64 root = add(QStringLiteral("root"), QStringLiteral("pw"), TQUser::SuperUser);
        const qint64 id = add(QStringLiteral("op"), QStringLiteral("first"), TQUser::Operator, root);
        TQUserTable table;
        // The cast to quint64 picks the lookup by ID; the calls below with a name and a password
        // use another overload.
        std::unique_ptr<TQUser> u(table.getUser(quint64(id)));
        QVERIFY(u);
        u->setPlainPassword(QStringLiteral("second"));
        u->LoginTimes = 9;
        QVERIFY(table.modifyUser(u.get()));
        QVERIFY(std::unique_ptr<TQUser>(table.getUser(QStringLiteral("op"), QStringLiteral("second"))));
        QVERIFY(!std::unique_ptr<TQUser>(table.getUser(QStringLiteral("op"), QStringLiteral("first"))));
        // A record whose name differs from its row changes nothing.
        u->Name = QStringLiteral("renamed");
        u->LoginTimes = 50;
        // Success means that the statement ran, not that a row changed. Here ID and name match no
        // row together, and LoginTimes stays at 9, not 50.
        QVERIFY(table.modifyUser(u.get()));
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT LoginTimes FROM TUser WHERE ID = %1").arg(id)).toInt(), 9);
    }

    void descendantsComeDepthFirst()
    {
        ModelTestDb fixture;
        const qint64 root = add(QStringLiteral("root"), QStringLiteral("pw"), TQUser::SuperUser);
        const qint64 a = add(QStringLiteral("a"), QStringLiteral("pw"), TQUser::Administrator, root);
        // b is stored before the children of a, so neither the order of the IDs nor a walk level
        // by level would give the expected list.
        const qint64 b = add(QStringLiteral("b"), QStringLiteral("pw"), TQUser::Administrator, root);
        add(QStringLiteral("a1"), QStringLiteral("pw"), TQUser::Operator, a);
        const qint64 a2 = add(QStringLiteral("a2"), QStringLiteral("pw"), TQUser::Administrator, a);
        add(QStringLiteral("a2x"), QStringLiteral("pw"), TQUser::Operator, a2);
        add(QStringLiteral("b1"), QStringLiteral("pw"), TQUser::Operator, b);
        TQUserTable table;
        std::unique_ptr<TQUser> r(table.getUser(quint64(root)));
        // The starting user is not in the list. The caller owns the records.
        const QList<TQUser*> all = table.getDescendantUsers(r.get());
        QStringList names;
        for (const TQUser* u : all)
            names << u->Name;
        // Deleted before the comparison, because a failing QCOMPARE returns from the function at
        // once.
        qDeleteAll(all);
        // Each user is followed by its whole branch: a, then a1, a2 and a2's child a2x, and only
        // then b with b1.
        QCOMPARE(names, (QStringList{"a", "a1", "a2", "a2x", "b", "b1"}));
    }

    void recentNamesPutNeverLoggedInLast()
    {
        ModelTestDb fixture;
        const qint64 root = add(QStringLiteral("root"), QStringLiteral("pw"), TQUser::SuperUser);
        add(QStringLiteral("never"), QStringLiteral("pw"), TQUser::Operator, root);
        add(QStringLiteral("later"), QStringLiteral("pw"), TQUser::Operator, root);
        RawSql sql;
        // Fixed times keep the order independent of the clock; two real logins could fall into the
        // same second.
        QVERIFY(sql.exec(QStringLiteral("UPDATE TUser SET LastLoginTime = '2024-01-01 10:00:00' WHERE Name = 'root'")));
        QVERIFY(sql.exec(QStringLiteral("UPDATE TUser SET LastLoginTime = '2024-02-01 10:00:00' WHERE Name = 'later'")));
        TQUserTable table;
        // "never" was stored before "later" yet comes last, so the order follows the login time
        // and not the ID.
        QCOMPARE(table.getRecentUserNames(), (QList<QString>{"later", "root", "never"}));
    }

    void noPasswordReachesTheDebugOutput()
    {
        ModelTestDb fixture;
        const QString userPw = QStringLiteral("UserPw-8472");
        const QString devPw = QStringLiteral("DevPw-1937");
        s_messages.clear();
        QtMessageHandler previous = qInstallMessageHandler(collect);
        {
            const qint64 root = add(QStringLiteral("root"), userPw, TQUser::SuperUser);
            std::unique_ptr<TQUser>(TQUser::login(QStringLiteral("root"), userPw));
            // The wrong password contains the right one, so a message that quoted it would also be
            // found by the search below.
            std::unique_ptr<TQUser>(TQUser::login(QStringLiteral("root"), userPw + "x"));
            // A failing statement writes its error, never its values.
            std::unique_ptr<TQUser> orphan(newUser(QStringLiteral("orphan"), userPw, TQUser::Operator, root + 100));
            TQUserTable table;
            // The parent does not exist, which makes the insert fail and write an error while the
            // password is bound to it.
            QCOMPARE(table.addUser(orphan.get()), 1);
            TQDeviceTable devices;
            std::unique_ptr<TQDevice> d(new TQDevice);
            d->Name = QStringLiteral("cam");
            d->Password = devPw;
            QCOMPARE(devices.addDevice(d.get()), 0);
            // Reading the devices back covers the messages of the way out of the table too.
            qDeleteAll(devices.getDevices());
        }
        qInstallMessageHandler(previous);
        // Without any message the loop below would pass while checking nothing.
        QVERIFY(!s_messages.isEmpty());
        for (const QString& m : std::as_const(s_messages)) {
            QVERIFY2(!m.contains(userPw), qPrintable(m));
            QVERIFY2(!m.contains(devPw), qPrintable(m));
        }
    }

    // The console stays quiet unless a trace is switched on, and a trace
    // switched on shows the statements but never an account's name or a
    // password bound to them.
    void accountWorkTrace_data()
    {
        QTest::addColumn<QString>("rules");
        QTest::addColumn<bool>("traced");
        QTest::newRow("default rules: nothing but warnings") << QString() << false;
        // The pattern switches on every category whose name starts with "tq.".
        QTest::newRow("every trace on: nothing secret") << QStringLiteral("tq.*=true") << true;
    }
    void accountWorkTrace()
    {
        QFETCH(QString, rules);
        QFETCH(bool, traced);
        const QString name = QStringLiteral("Operator-5521");
        const QString password = QStringLiteral("UserPw-3308");
        // Set before the fixture is built, so that opening the database is traced as well.
        QLoggingCategory::setFilterRules(rules);
        s_traced.clear();
        const QtMessageHandler previous = qInstallMessageHandler(collectTraced);
        {
            // Lives inside the block, so the messages of its destruction are gathered before the
            // handler is put back.
            ModelTestDb fixture;
            const qint64 root = add(QStringLiteral("root"), password, TQUser::SuperUser);
            add(name, password, TQUser::Operator, root);
            add(name, password, TQUser::Operator, root); // the name is taken
            std::unique_ptr<TQUser>(TQUser::login(name, password));
            std::unique_ptr<TQUser>(TQUser::login(name, password + "x"));
        }
        qInstallMessageHandler(previous);
        // Filter rules hold for the whole process; clearing them keeps the trace out of later
        // tests.
        QLoggingCategory::setFilterRules(QString());

        bool dbTraced = false;
        for (const Traced& m : std::as_const(s_traced)) {
            const QString line = m.category + ": " + m.text;
            QVERIFY2(!m.text.contains(name), qPrintable(line));
            QVERIFY2(!m.text.contains(password), qPrintable(line));
            if (!traced)
                QVERIFY2(m.type != QtDebugMsg && m.type != QtInfoMsg, qPrintable(line));
            // One debug message from the database category is enough to show that the trace works.
            dbTraced = dbTraced || (m.category == QLatin1String("tq.db") && m.type == QtDebugMsg);
        }
        // Checks both ways: silent by default, and really tracing when switched on. Otherwise the
        // search for secrets could pass on an empty list.
        QCOMPARE(dbTraced, traced);
    }
};

QTEST_GUILESS_MAIN(TstModelUsers)
#include "tst_model_users.moc"
