// Rights of users in three layers, the narrowing of children's rights, and
// the rights of the logged-in user.
#include "ModelTestDb.h"

#include <TQChannelRight.h>
#include <TQChannelRightTable.h>
#include <TQCurUserRight.h>
#include <TQDevice.h>
#include <TQDeviceRight.h>
#include <TQDeviceRightTable.h>
#include <TQModel_Base.h>
#include <TQUser.h>
#include <TQUserBaseRight.h>
#include <TQUserBaseRightTable.h>
#include <TQModelServices.h>
#include <TQSeam.h>

#include <Model_ServiceLocator.h>

#include <QtTest>

namespace {

// Stores rights of users in a test database, changes them through the table classes and checks
// what parents, children and the logged-in user are left with. The helpers write users, devices
// and channels by plain SQL and read flags back as a string of digits, so results are compared
// with the tables themselves. They take no connection, so a test builds its ModelTestDb before
// calling them. The last tests turn to TQCurUserRight, which answers from rights held in memory,
// and to copies of the records. insert() returns the new row's ID, or -1 when the statement fails.
qint64 insert(const QString& sqlText, const QVariantList& values = {})
{
    RawSql sql;
    return sql.exec(sqlText, values) ? sql.query().lastInsertId().toLongLong() : -1;
}

// Shared by user() and device() and not reset between tests, so names and addresses such as "u1"
// and "h2" do not repeat within a run.
qint64 s_counter = 0;

// Users are made by statement: the rights do not depend on passwords.
std::unique_ptr<TQUser> user(qint64 parent, quint8 type, const QString& flags = QStringLiteral("1,1,1,1,1,1,1"))
{
    // The record carries only the type, parent and ID; the generated name goes to the row alone.
    auto u = std::make_unique<TQUser>();
    u->Type = type;
    u->ParentUserID = parent;
    // The flags are pasted in as SQL text, in the order of the columns named here: "1,0,1,1,1,1,1"
    // grants everything but GroupOP. A negative parent is bound as NULL, not as -1.
    u->ID = insert(QStringLiteral("INSERT INTO TUser(Name, Type, ParentUserID, DeviceOP, GroupOP, LogOP, EmapOP, "
                                  "LocalRecordSchuOP, AlarmConfig, GetReportOP) VALUES(?, ?, ?, %1)").arg(flags),
                   {QStringLiteral("u%1").arg(++s_counter), int(type), parent < 0 ? QVariant() : QVariant(parent)});
    return u;
}

qint64 device()
{
    return insert(QStringLiteral("INSERT INTO TDevice(Name, Address, Port) VALUES('d', ?, 1)"),
                  {QStringLiteral("h%1").arg(++s_counter)});
}

// A channel hangs on a device through two more rows, a group and the device's entry in that group.
// Each call makes a new group, so channels made here do not share one.
qint64 channel(qint64 dev)
{
    const qint64 group = insert(QStringLiteral("INSERT INTO TGroup(Name) VALUES('g')"));
    const qint64 gd = insert(QStringLiteral("INSERT INTO TGroupDevice(Name, DeviceID, GroupID) VALUES('gd', ?, ?)"),
                             {dev, group});
    return insert(QStringLiteral("INSERT INTO TGroupChannel(Name, GroupDeviceID, NO) VALUES('c', ?, 0)"), {gd});
}

// Joins the selected flags into one string: DeviceConfig 0 and Dualtalk 1 give "01". A missing row
// gives "none", which keeps it apart from a row whose flags are all off, "00".
QString flagsOf(const QString& table, const QString& columns, qint64 userId, const QString& key = QString(),
                qint64 keyValue = 0)
{
    RawSql sql;
    // Base rights are columns of the user's own row, while device and channel rights sit in tables
    // that refer to the user by UserID.
    QString where = table == QLatin1String("TUser") ? QStringLiteral("ID = ?") : QStringLiteral("UserID = ?");
    QVariantList values{userId};
    if (!key.isEmpty()) {
        where += QStringLiteral(" AND %1 = ?").arg(key);
        // Bound after the user's ID, in the order of the two placeholders.
        values << keyValue;
    }
    if (!sql.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(columns, table, where), values) || !sql.query().next())
        return QStringLiteral("none");
    QString out;
    // The number of values comes from the commas: kDev has one, so two are read. An expression
    // with a comma of its own would upset the count.
    for (int i = 0; i < columns.count(',') + 1; ++i)
        out += sql.query().value(i).toString();
    return out;
}

// The order of names fixes the place of each digit in the expected strings, and here it matches
// the flags given to user(). "0111111" therefore means that DeviceOP alone is off.
const QString kBase = QStringLiteral("DeviceOP, GroupOP, LogOP, EmapOP, LocalRecordSchuOP, AlarmConfig, GetReportOP");
const QString kDev = QStringLiteral("DeviceConfig, Dualtalk");
const QString kChan = QStringLiteral("LiveView, PTZControl, Capture, Record, Playback, DownloadRecord, RemoteRecord, "
                                     "LocalPlayBack");

} // namespace

class TstModelRights : public QObject
{
    Q_OBJECT

private slots:
    // Taking a right away reaches the direct children in the same write;
    // granting one grants nothing below; grandchildren are left alone.
    void baseRightsNarrowDirectChildrenOnly()
    {
        ModelTestDb fixture;
        auto root = user(-1, TQUser::SuperUser);
        auto parent = user(root->ID, TQUser::Administrator, QStringLiteral("1,0,1,1,1,1,1"));
        // The child lacks GroupOP, which the parent is about to gain, and GetReportOP, which the
        // parent keeps. Copying the parent's rights down would switch both on, so the test can
        // tell narrowing from copying.
        auto child = user(parent->ID, TQUser::Administrator, QStringLiteral("1,0,1,1,1,1,0"));
        auto grandchild = user(child->ID, TQUser::Operator);
        TQUserBaseRight r;
        r.DeviceOP = false; // taken away
        r.GroupOP = true;   // granted
        r.LogOP = r.EmapOP = r.LocalRecordSchuOP = r.AlarmConfig = r.GetReportOP = true;
        TQUserBaseRightTable table;
        QVERIFY(table.setUserBaseRight(parent.get(), &r));
        QCOMPARE(flagsOf(QStringLiteral("TUser"), kBase, parent->ID), QStringLiteral("0111111"));
        // From 1011110 the child loses DeviceOP with its parent. GroupOP and GetReportOP stay off,
        // which gives 0011110.
        QCOMPARE(flagsOf(QStringLiteral("TUser"), kBase, child->ID), QStringLiteral("0011110"));
        QCOMPARE(flagsOf(QStringLiteral("TUser"), kBase, grandchild->ID), QStringLiteral("1111111"));
        std::unique_ptr<TQUserBaseRight> read(table.getUserBaseRight(child.get()));
        QVERIFY(read);
        QVERIFY(!read->DeviceOP && !read->GroupOP && read->LogOP && !read->GetReportOP);
    }

    void baseRightOfASuperUserAndOfAMissingRow()
    {
        ModelTestDb fixture;
        // All flags in the row are off, so the full set of rights read below must come from the
        // user's type and not from the columns.
        auto root = user(-1, TQUser::SuperUser, QStringLiteral("0,0,0,0,0,0,0"));
        TQUserBaseRightTable table;
        std::unique_ptr<TQUserBaseRight> all(table.getUserBaseRight(root.get()));
        QVERIFY(all && all->DeviceOP && all->GroupOP && all->LogOP && all->EmapOP && all->LocalRecordSchuOP
                && all->AlarmConfig && all->GetReportOP);
        TQUser ghost;
        ghost.ID = 999;
        ghost.Type = TQUser::Operator;
        // With no row for ID 999 the reader returns null and not a record with everything off, so
        // callers have to check the pointer.
        QVERIFY(!table.getUserBaseRight(&ghost));
    }

    void deviceRightsUpsertAndNarrow()
    {
        ModelTestDb fixture;
        auto root = user(-1, TQUser::SuperUser);
        auto parent = user(root->ID, TQUser::Operator);
        auto child = user(parent->ID, TQUser::Operator);
        // Has no right on d1, to show that narrowing changes existing rows and does not create
        // any.
        auto childWithoutRow = user(parent->ID, TQUser::Operator);
        auto grandchild = user(child->ID, TQUser::Operator);
        const qint64 d1 = device();
        const qint64 d2 = device();
        for (qint64 u : {parent->ID, child->ID, grandchild->ID})
            QVERIFY(insert(QStringLiteral("INSERT INTO TDeviceRight VALUES(?, ?, 1, 1)"), {u, d1}) >= 0);
        // The child holds a right on d2 that its parent has no row for, so the same call has to
        // update d1 and insert d2.
        QVERIFY(insert(QStringLiteral("INSERT INTO TDeviceRight VALUES(?, ?, 1, 1)"), {child->ID, d2}) >= 0);

        TQDeviceRight update;
        update.UserID = 12345; // not used: the user's own ID counts
        update.DeviceID = d1;
        update.DeviceConfig = false;
        update.Dualtalk = true;
        TQDeviceRight inserted;
        inserted.DeviceID = d2;
        inserted.DeviceConfig = false;
        inserted.Dualtalk = false;
        TQDeviceRightTable table;
        QVERIFY(table.setDeviceRights(parent.get(), {&update, &inserted}));
        QCOMPARE(flagsOf(QStringLiteral("TDeviceRight"), kDev, parent->ID, "DeviceID", d1), QStringLiteral("01"));
        // The parent's d1 row went from 11 to 01, so DeviceConfig was taken away and the child
        // lost it too. Dualtalk stayed.
        QCOMPARE(flagsOf(QStringLiteral("TDeviceRight"), kDev, child->ID, "DeviceID", d1), QStringLiteral("01"));
        QCOMPARE(flagsOf(QStringLiteral("TDeviceRight"), kDev, grandchild->ID, "DeviceID", d1), QStringLiteral("11"));
        QCOMPARE(flagsOf(QStringLiteral("TDeviceRight"), kDev, childWithoutRow->ID, "DeviceID", d1), QStringLiteral("none"));
        // An inserted right narrows nobody.
        QCOMPARE(flagsOf(QStringLiteral("TDeviceRight"), kDev, parent->ID, "DeviceID", d2), QStringLiteral("00"));
        QCOMPARE(flagsOf(QStringLiteral("TDeviceRight"), kDev, child->ID, "DeviceID", d2), QStringLiteral("11"));
        // Two rows, one for each device: the d1 right was updated in place and not added a second
        // time.
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM TDeviceRight WHERE UserID = %1").arg(parent->ID)).toInt(), 2);

        const QList<TQDeviceRight*> read = table.getDeviceRights(parent.get());
        QCOMPARE(read.size(), 2);
        // The row carries the parent's ID, not the 12345 set in the record. The caller owns the
        // records in the list and deletes them.
        QCOMPARE(read[0]->UserID, parent->ID);
        qDeleteAll(read);
    }

    // The rights of one call are stored together or not at all.
    void aFailingRightUndoesTheWholeCall()
    {
        ModelTestDb fixture;
        auto root = user(-1, TQUser::SuperUser);
        auto parent = user(root->ID, TQUser::Operator);
        auto child = user(parent->ID, TQUser::Operator);
        const qint64 c1 = channel(device());
        for (qint64 u : {parent->ID, child->ID})
            QVERIFY(insert(QStringLiteral("INSERT INTO TChannelRight VALUES(?, ?, 1, 1, 1, 1, 1, 1, 1, 1)"), {u, c1}) >= 0);
        TQChannelRight first;
        // Switches all eight channel rights off, so storing this record alone would narrow both
        // the parent and the child.
        first.initDefaultRight(parent->ID, c1);
        TQChannelRight broken;
        broken.initSuperRight(parent->ID, 424242); // no such channel: the insert breaks the key
        TQChannelRightTable table;
        // The valid record comes first, so that there is work to undo when the second one fails.
        QVERIFY(!table.setChannelRights(parent.get(), {&first, &broken}));
        QCOMPARE(flagsOf(QStringLiteral("TChannelRight"), kChan, parent->ID, "GroupChannelID", c1), QStringLiteral("11111111"));
        // The child's narrowing belongs to the same transaction as the parent's row, so it is
        // undone as well.
        QCOMPARE(flagsOf(QStringLiteral("TChannelRight"), kChan, child->ID, "GroupChannelID", c1), QStringLiteral("11111111"));
        // Without the broken one it goes through, the child narrowed too.
        QVERIFY(table.setChannelRights(parent.get(), {&first}));
        QCOMPARE(flagsOf(QStringLiteral("TChannelRight"), kChan, child->ID, "GroupChannelID", c1), QStringLiteral("00000000"));
    }

    void writersRefuseInsideAnOpenTransaction()
    {
        ModelTestDb fixture;
        auto root = user(-1, TQUser::SuperUser);
        auto op = user(root->ID, TQUser::Operator);
        TQDataBase outer;
        // Holds a transaction open while the writer is called. The writer then returns false and
        // does not join the outer transaction, so callers must finish their own one first.
        QVERIFY(outer.begin());
        TQUserBaseRight none;
        TQUserBaseRightTable table;
        QVERIFY(!table.setUserBaseRight(op.get(), &none));
        outer.rollback();
        QCOMPARE(flagsOf(QStringLiteral("TUser"), kBase, op->ID), QStringLiteral("1111111"));
    }

    void currentRights_data()
    {
        // The number is used as the user's type: 0 takes the super user made in the test, other
        // values make a child of it.
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("rows");
        // Answers in this order: add user, delete user, super, device op,
        // group op, dev config (row), dualtalk (row), dev config (no row),
        // live view (row), PTZ (row), live view (no row), local playback
        // (row), local playback (no row), live view of a non-channel.
        QTest::addColumn<QString>("expected");
        // Every answer is yes although the flags in the row are 0, and even for the item that is
        // not a channel.
        QTest::newRow("super user") << 0 << false << "11111111111111";
        // The 13th digit is the odd one: local playback is allowed on a channel without a row,
        // while live view, the 11th, is not. Where a row exists its flag counts, so the 12th is 0.
        QTest::newRow("administrator") << 1 << true << "11010100100010";
        QTest::newRow("operator") << 2 << true << "00010100100010";
        // Without rows only local playback is left, for both channels, hence the two ones before
        // the last digit.
        QTest::newRow("operator without rows") << 2 << false << "00000000000110";
    }

    void currentRights()
    {
        QFETCH(int, type);
        QFETCH(bool, rows);
        QFETCH(QString, expected);
        ModelTestDb fixture;
        auto root = user(-1, TQUser::SuperUser, QStringLiteral("0,0,0,0,0,0,0"));
        // Only the chosen branch is evaluated, so root is still valid where its ID is read. After
        // the move it is null and must not be used again.
        auto me = type == 0 ? std::move(root) : user(root->ID, quint8(type), QStringLiteral("1,0,1,1,1,1,1"));
        // The outcome of the delete matters only for the operator; for the super user either
        // result passes.
        if (!rows)
            QVERIFY(RawSql().exec(QStringLiteral("DELETE FROM TUser WHERE ID = ?"), {me->ID}) || type == 0);
        TQDevice withRow, withoutRow;
        withRow.ID = device();
        withoutRow.ID = device();
        TQModel_Base chanWithRow(TQModel_Base::ChannelType, nullptr), chanWithoutRow(TQModel_Base::ChannelType, nullptr);
        chanWithRow.ID = channel(withRow.ID);
        chanWithoutRow.ID = channel(withoutRow.ID);
        if (rows && type != 0) {
            RawSql sql;
            // Adding devices and channels may already have granted rights through triggers.
            // Clearing both tables leaves only the rows written next, so withoutRow really has
            // none.
            QVERIFY(sql.exec(QStringLiteral("DELETE FROM TDeviceRight")) && sql.exec(QStringLiteral("DELETE FROM TChannelRight")));
            QVERIFY(sql.exec(QStringLiteral("INSERT INTO TDeviceRight VALUES(?, ?, 1, 0)"), {me->ID, withRow.ID}));
            QVERIFY(sql.exec(QStringLiteral("INSERT INTO TChannelRight VALUES(?, ?, 1, 0, 0, 0, 0, 0, 0, 0)"),
                             {me->ID, chanWithRow.ID}));
        }
        TQModel_Base notAChannel(TQModel_Base::GroupType, nullptr);
        // Borrows the ID of a channel that has live view. An answer that looked at the ID and not
        // at the type would be yes.
        notAChannel.ID = chanWithRow.ID;
        // Built after the rows are in place, because it answers from the rights it holds and does
        // not notice later changes in the tables.
        TQCurUserRight r(me.get());
        // The order has to match the list given for the "expected" column.
        const bool answers[] = {r.isPermissionAddUser(), r.isPermissionDeleteUser(), r.isSuperUser(),
                                r.isPermissionDevOP(), r.isPermissionGroupOP(),
                                r.isPermissionDevConfig(&withRow), r.isPermissionDevDualtalk(&withRow),
                                r.isPermissionDevConfig(&withoutRow),
                                r.isPermissionChannelLiveview(&chanWithRow), r.isPermissionChannelPTZCtrl(&chanWithRow),
                                r.isPermissionChannelLiveview(&chanWithoutRow),
                                r.isPermissionChannelLocalplayBack(&chanWithRow),
                                r.isPermissionChannelLocalplayBack(&chanWithoutRow),
                                r.isPermissionChannelLiveview(&notAChannel)};
        // One string shows all fourteen answers at once when the comparison fails.
        QString got;
        for (bool a : answers)
            got += a ? '1' : '0';
        QCOMPARE(got, expected);
    }

    // An administrator's new device is usable at once; a deleted one is gone.
    void heldRightsFollowAddedAndDeletedItems()
    {
        ModelTestDb fixture;
        auto root = user(-1, TQUser::SuperUser);
        // Released because the raw pointer is passed to setCurUser and the test does not delete
        // it.
        TQUser* admin = user(root->ID, TQUser::Administrator).release();
        TQModelServices model;
        // Declared after the model, so it is destroyed before the object it points to.
        TQSeamPart<LocatorServices> modelPart(&model);
        Model_ServiceLocator::setCurUser(admin);
        TQCurUserRight* r = Model_ServiceLocator::getCurUserRight();
        QVERIFY(r);
        TQDevice dev;
        dev.ID = device(); // the trigger grants it in the table, not in memory
        QVERIFY(!r->isPermissionDevConfig(&dev));
        auto* full = new TQDeviceRight;
        full->initSuperRight(admin->ID, dev.ID);
        // Code that adds a device during a session has to extend the held list like this, or the
        // right shows only after the next login.
        r->getdevSRight().append(full);
        QVERIFY(r->isPermissionDevConfig(&dev));
        QVERIFY(r->isPermissionDevDualtalk(&dev));
        r->deldevSRight(&dev);
        QVERIFY(!r->isPermissionDevConfig(&dev));
        // A null device must be accepted without harm.
        r->deldevSRight(nullptr);

        TQModel_Base ch(TQModel_Base::ChannelType, nullptr);
        ch.ID = channel(dev.ID);
        auto* chRight = new TQChannelRight;
        chRight->initSuperRight(admin->ID, ch.ID);
        r->getchannlesRight().append(chRight);
        QVERIFY(r->isPermissionChannelRemoteRecord(&ch));
        r->delChannelRight(&ch);
        QVERIFY(!r->isPermissionChannelRemoteRecord(&ch));
        // With its right gone the channel counts as one without a row, and local playback is
        // allowed there.
        QVERIFY(r->isPermissionChannelLocalplayBack(&ch));

        // A new login reads what the triggers stored.
        TQUser* again = new TQUser(*admin);
        Model_ServiceLocator::setCurUser(again);
        QCOMPARE(Model_ServiceLocator::getCurUser(), again);
        // deldevSRight changed only the held list. The row in the table is still there, so the new
        // login has the right again.
        QVERIFY(Model_ServiceLocator::getCurUserRight()->isPermissionDevConfig(&dev));
        QVERIFY(Model_ServiceLocator::getCurUserRight()->isPermissionChannelLocalplayBack(&ch));
    }

    void recordsCopy()
    {
        // Declared first so that it is destroyed last. The records parented to it live on the
        // stack and must detach themselves before it goes, or it would delete them.
        QObject owner;
        TQChannelRight a(&owner);
        a.initSuperRight(3, 4);
        a.Record = false;
        TQChannelRight b(a);
        QCOMPARE(b.parent(), &owner);
        QCOMPARE(b.GroupChannelID, qint64(4));
        // Record was switched off after initSuperRight, so the copy takes the current values and
        // does not start again from the defaults.
        QVERIFY(!b.Record && b.LocalPlayBack);
        TQDeviceRight d(&owner);
        d.initSuperRight(1, 2);
        TQDeviceRight e(d);
        // Unlike the other two kinds of record, a copied device right has no parent, so whoever
        // makes one on the heap has to delete it.
        QCOMPARE(e.parent(), nullptr);
        QVERIFY(e.DeviceConfig && e.Dualtalk);
        e.initDefaultRight(1, 2);
        QVERIFY(!e.DeviceConfig && !e.Dualtalk);
        TQUserBaseRight base(&owner);
        base.EmapOP = true;
        TQUserBaseRight copy(base);
        QCOMPARE(copy.parent(), &owner);
        // DeviceOP was never set: a new base right starts with it off.
        QVERIFY(copy.EmapOP && !copy.DeviceOP);
    }
};

QTEST_GUILESS_MAIN(TstModelRights)
#include "tst_model_rights.moc"
