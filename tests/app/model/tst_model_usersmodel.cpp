// The users model: logging in, switching the current user, the list of the
// users below it.
#include "ModelTestDb.h"

#include <CXmlLanguage.h>
#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>
#include <TQAutoLoginToken.h>
#include <TQCurUserRight.h>
#include <TQUser.h>
#include <TQModelServices.h>
#include <TQSeam.h>
#include <TQUserSwitchHooks.h>
#include <TQUserTable.h>
#include <TQUsersModel.h>

#include <QSignalSpy>
#include <QtTest>

namespace {

// Stores one user through the table class and gives back its ID, which the next call can pass as
// parent. When addUser answers anything but 0, the result is -1, the same value that stands for
// "no parent" in the default argument.
qint64 add(const QString& name, const QString& password, quint8 type, qint64 parent = -1)
{
    TQUser u;
    u.Name = name;
    u.setPlainPassword(password);
    u.Type = type;
    u.ParentUserID = parent;
    TQUserTable table;
    return table.addUser(&u) == 0 ? u.ID : -1;
}

// A file that can't be opened gives the same empty array as an empty file, so a caller can't tell
// the two apart.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Reads the counter straight from the table, not from the current user object. That makes it
// usable for a user who gave the right password but did not become the current user.
qint64 loginTimes(const ModelTestDb& db, const QString& name)
{
    return db.scalar(QStringLiteral("SELECT LoginTimes FROM TUser WHERE Name = '%1'").arg(name)).toLongLong();
}

} // namespace

// Each test function, and each data row, gets its own database with the five users from init(), so
// no test sees another's changes. The two seam parts put the model services and the leave question
// in place for as long as the test object lives. The tests then create their own TQUsersModel and
// compare three things: what the model lists, what the service locator gives as current user, and
// what the tables hold.
class TstModelUsersModel : public QObject
{
    Q_OBJECT

    // The shell's part of a user switch: counts the questions and answers
    // as the test says.
    struct LeavePart : TQUserSwitchHooks
    {
        int calls = 0;
        bool allow = true;
        bool leaveCurrentUser() override
        {
            // Counted before the answer is given, so a refused switch is counted as well.
            ++calls;
            return allow;
        }
    };

    // Made anew in init(). The new database is built before the assignment lets go of the old one,
    // so from the second test on two of them exist for a moment.
    std::unique_ptr<ModelTestDb> m_db;
    LeavePart m_leave;
    // A second name for the counter inside m_leave, as m_allowLeave is for its answer. Both must
    // stay declared after m_leave, because members are initialised in the order of their
    // declaration.
    int& m_leaveCalls = m_leave.calls;
    bool& m_allowLeave = m_leave.allow;
    TQModelServices m_model;
    // Both parts hold pointers to members declared above them. Destruction runs in reverse order,
    // so the parts go before the objects they point to; moving them up would turn that round.
    TQSeamPart<LocatorServices> m_modelPart{&m_model};
    TQSeamPart<TQUserSwitchHooks> m_leavePart{&m_leave};

private slots:
    // The program's texts, as the build makes them: the type names are theirs.
    void initTestCase()
    {
        // TQ_BUILD_DIR has to be set in the environment, or the path starts at /bin and no texts
        // are found there.
        InitXmlLanguage(qEnvironmentVariable("TQ_BUILD_DIR") + QStringLiteral("/bin/Language/ENU.xml"));
        // A missing language file is caught here. When initTestCase() fails, Qt Test runs none of
        // the test functions, which is clearer than a row of wrong type names later.
        QVERIFY(!LoadStringFromID(780).isEmpty());
    }

    // Users: root (super) > adm (admin) > op1, op2 (operators); other
    // (admin) beside adm.
    void init()
    {
        m_db = std::make_unique<ModelTestDb>();
        m_leaveCalls = 0;
        m_allowLeave = true;
        // Parents are stored before their children, since each child needs the ID that add()
        // returned for its parent. The order of creation also matches the order in which the tests
        // expect the names in the list.
        const qint64 root = add(QStringLiteral("root"), QStringLiteral("rootpw"), TQUser::SuperUser);
        const qint64 adm = add(QStringLiteral("adm"), QStringLiteral("admpw"), TQUser::Administrator, root);
        add(QStringLiteral("op1"), QStringLiteral("op1pw"), TQUser::Operator, adm);
        add(QStringLiteral("op2"), QStringLiteral("op2pw"), TQUser::Operator, adm);
        add(QStringLiteral("other"), QStringLiteral("otherpw"), TQUser::Administrator, root);
    }

    // Follows one model from empty, through two refused logins, to the filled list, and then
    // checks the table's cells, colours and index limits.
    void firstLoginSetsTheCurrentUserAndTheList()
    {
        TQUsersModel model;
        QCOMPARE(model.rowCount(), 0);
        // Connected before the refused logins, so the count of 0 below proves that a refusal sends
        // no signal.
        QSignalSpy changed(&model, &TQUsersModel::curUserChangeSingal);
        QVERIFY(!model.login(QStringLiteral("adm"), QStringLiteral("wrong")));
        // The quotes have to be treated as part of the name. Pasted into a query as they stand,
        // they would make its condition true for every row and log somebody in.
        QVERIFY(!model.login(QStringLiteral("x' OR '1'='1"), QStringLiteral("x' OR '1'='1")));
        QCOMPARE(changed.count(), 0);
        QVERIFY(model.login(QStringLiteral("adm"), QStringLiteral("admpw")));
        QCOMPARE(changed.count(), 1);
        // Nobody was logged in before, so there is no user to leave and the question is not asked.
        QCOMPARE(m_leaveCalls, 0);
        QCOMPARE(Model_ServiceLocator::getCurUser()->Name, QStringLiteral("adm"));
        QVERIFY(Model_ServiceLocator::getCurUserRight());
        // The current user comes first, then the users below. "other" has the same parent as adm
        // and so is not in the list.
        QCOMPARE(model.curuserDescendantName(), (QList<QString>{"adm", "op1", "op2"}));
        QCOMPARE(model.columnCount(), 3);
        // Column 0 is the row number counted from 1, so row 2 shows 3. Column 1 is the name and
        // column 2 the type in words.
        QCOMPARE(model.data(model.index(2, 0)).toInt(), 3);
        QCOMPARE(model.data(model.index(1, 1)).toString(), QStringLiteral("op1"));
        QCOMPARE(model.data(model.index(0, 2)).toString(), QStringLiteral("Administrator"));
        // Without a hover row the model gives no background at all, which leaves the colour to the
        // view.
        QVERIFY(!model.data(model.index(1, 1), Qt::BackgroundRole).isValid());
        model.hoverRow = 1;
        // data() compares the row with hoverRow each time it is asked, so setting the field is
        // enough for the next read to give the hover colours.
        QCOMPARE(model.data(model.index(1, 1), Qt::BackgroundRole).value<QBrush>().color(), QColor(251, 251, 194));
        QCOMPARE(model.data(model.index(1, 1), Qt::ForegroundRole).value<QBrush>().color(), QColor(30, 30, 30));
        // The list is flat: an index asked for below another one is invalid. With three rows the
        // last valid row is 2, so row 3 is refused too.
        QVERIFY(!model.index(0, 0, model.index(0, 0)).isValid());
        QVERIFY(!model.index(3, 0).isValid());
    }

    // Logging in again as the current user must not replace the user or rights objects, as other
    // code may hold pointers to them. The login still counts and still sends the signal.
    void sameUserAgainKeepsEverything()
    {
        TQUsersModel model;
        QVERIFY(model.login(QStringLiteral("adm"), QStringLiteral("admpw")));
        TQUser* user = Model_ServiceLocator::getCurUser();
        TQCurUserRight* right = Model_ServiceLocator::getCurUserRight();
        // Made after the first login, so the one signal counted below comes from the second login
        // alone.
        QSignalSpy changed(&model, &TQUsersModel::curUserChangeSingal);
        QVERIFY(model.login(QStringLiteral("adm"), QStringLiteral("admpw")));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(m_leaveCalls, 0);
        // Compares addresses, not contents: a new object with the same name would fail here.
        QCOMPARE(Model_ServiceLocator::getCurUser(), user);
        QCOMPARE(Model_ServiceLocator::getCurUserRight(), right);
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(loginTimes(*m_db, QStringLiteral("adm")), qint64(2));
    }

    // A login with the right password can still return false when the shell refuses to leave the
    // current user. The first half checks that adm and the three rows stay as they were, the
    // second that a later, allowed switch goes through.
    void switchingAsksAndCanBeDeclined()
    {
        TQUsersModel model;
        QVERIFY(model.login(QStringLiteral("adm"), QStringLiteral("admpw")));
        m_allowLeave = false;
        QVERIFY(!model.login(QStringLiteral("other"), QStringLiteral("otherpw")));
        QCOMPARE(m_leaveCalls, 1);
        QCOMPARE(Model_ServiceLocator::getCurUser()->Name, QStringLiteral("adm"));
        QCOMPARE(model.rowCount(), 3);
        // The refused switch still counted the login.
        QCOMPARE(loginTimes(*m_db, QStringLiteral("other")), qint64(1));
        m_allowLeave = true;
        // A fresh spy, so the refused attempt above is not part of the count.
        QSignalSpy changed(&model, &TQUsersModel::curUserChangeSingal);
        QVERIFY(model.login(QStringLiteral("root"), QStringLiteral("rootpw")));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(Model_ServiceLocator::getCurUser()->Name, QStringLiteral("root"));
        QVERIFY(Model_ServiceLocator::getCurUserRight()->isSuperUser());
        // root stands above everyone, so the list now holds all five users, "other" included.
        QCOMPARE(model.curuserDescendantName(), (QList<QString>{"root", "adm", "op1", "op2", "other"}));
    }

    // Only the user whose token is in the token file logs in by itself.
    void autoLoginNeedsTheUsersToken_data()
    {
        // An empty text means that nothing is done after op1's token is issued; "none" means that
        // no token is issued at all.
        QTest::addColumn<QString>("change"); // done after op1 got a token
        QTest::addColumn<bool>("loggedIn");
        QTest::newRow("op1's token") << "" << true;
        QTest::newRow("no token issued") << "none" << false;
        QTest::newRow("another user's token") << "op2" << false;
        QTest::newRow("token file gone") << "remove file" << false;
        QTest::newRow("token file of other content") << "other file" << false;
        QTest::newRow("token file readable by others") << "chmod 644" << false;
        QTest::newRow("password changed") << "new password" << false;
        // Pairs with the row above: both store the user again, but here the password stays the
        // same and the token must go on working.
        QTest::newRow("same password stored again") << "same password" << true;
        QTest::newRow("automatic login unticked") << "untick" << false;
    }

    void autoLoginNeedsTheUsersToken()
    {
        QFETCH(QString, change);
        QFETCH(bool, loggedIn);
        // The path is needed before any change is made, because several cases alter or remove the
        // file itself.
        const QString file = TQAutoLoginToken::filePath();
        if (change != "none")
            TQAutoLoginToken::choose(true, QStringLiteral("op1"));
        if (change == "op2") {
            // Issued after op1's token, so the token now in the file is op2's, and op1 must be
            // refused although it was chosen a moment ago.
            TQAutoLoginToken::choose(true, QStringLiteral("op2"));
        } else if (change == "remove file") {
            QVERIFY(QFile::remove(file));
        } else if (change == "other file") {
            QFile f(file);
            // Truncating keeps the existing file and its permissions, so the content is all that
            // differs. Leaving this block closes the file, which writes the bytes out before the
            // login reads them.
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QByteArray(64, 'a'));
        } else if (change == "chmod 644") {
            // The content is still op1's valid token; the wider read rights alone must be enough
            // to refuse it.
            QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                    | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        } else if (change == "new password" || change == "same password") {
            // Both password cases run through modifyUser(), so their different results show that a
            // changed password ends the token, not the act of storing. The object from getUser()
            // belongs to the caller, hence the unique_ptr.
            std::unique_ptr<TQUser> op1(TQUserTable().getUser(QStringLiteral("op1")));
            if (change == "new password")
                op1->setPlainPassword(QStringLiteral("changed1"));
            QVERIFY(TQUserTable().modifyUser(op1.get()));
        } else if (change == "untick") {
            TQAutoLoginToken::choose(false, QStringLiteral("op1"));
            QCOMPARE(TQAppSettings::instance()->autoLoginUserName.value(), QString());
            QVERIFY(!QFile::exists(file));
        }
        if (change.isEmpty()) {
            QCOMPARE(TQAppSettings::instance()->autoLoginUserName.value(), QStringLiteral("op1"));
            // The user's, the group's and others' rights: the user's alone.
            QCOMPARE(QFileInfo(file).permissions() & 0x0fff, QFileDevice::ReadUser | QFileDevice::WriteUser);
            // Only the hash is in the database.
            QVERIFY(!m_db->scalar(QStringLiteral("SELECT AutoLoginToken FROM TUser WHERE Name = 'op1'"))
                         .toString().toLatin1().contains(bytesOf(file)));
        }

        TQUsersModel model;
        // A name that is not in the table is refused even while a valid token for op1 lies in the
        // file, and the attempt must not spoil op1's own login in the next line.
        QVERIFY(!model.autoLogin(QStringLiteral("nobody")));
        QCOMPARE(model.autoLogin(QStringLiteral("op1")), loggedIn);
        if (loggedIn) {
            QCOMPARE(Model_ServiceLocator::getCurUser()->Name, QStringLiteral("op1"));
            // op1 has no users below it, so its list is just its own row.
            QCOMPARE(model.rowCount(), 1);
            QVERIFY(!Model_ServiceLocator::getCurUserRight()->isPermissionAddUser());
        }
    }

    // Works as adm throughout and checks both sides of each change: the model's list and, through
    // a direct login or a count, the table.
    void addModifyAndDelete()
    {
        TQUsersModel model;
        QVERIFY(model.login(QStringLiteral("adm"), QStringLiteral("admpw")));
        const qint64 admId = Model_ServiceLocator::getCurUser()->ID;

        auto* fresh = new TQUser;
        // The quotes test the way the name gets into SQL, the %1 any text built with
        // QString::arg(). Either could change the name on the way, so it is compared whole below.
        fresh->Name = QStringLiteral("new 'one' %1");
        fresh->setPlainPassword(QStringLiteral("newpw"));
        fresh->ParentUserID = admId;
        // 0 means added. The new user is appended, so the list grows from 3 to 4 and the user is
        // found in row 3.
        QCOMPARE(model.adduser(fresh), 0);
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(model.data(model.index(3, 1)).toString(), QStringLiteral("new 'one' %1"));
        // "other" is not below adm, but its name is taken all the same.
        QCOMPARE(model.checkuser(QStringLiteral("other")), 0);
        auto* dup = new TQUser;
        dup->Name = QStringLiteral("other");
        dup->ParentUserID = admId;
        // -2 is the answer for a name already in use, and the list must stay at 4 rows.
        QCOMPARE(model.adduser(dup), -2);
        QCOMPARE(model.rowCount(), 4);

        TQUser edited;
        QModelIndex idx = model.index(3, 0);
        // Fills a separate TQUser from the row, ID included. Edits to it reach the model when
        // modifyUser() is called, not before.
        QVERIFY(model.userFromIndexFormodify(idx, edited));
        edited.setPlainPassword(QStringLiteral("changed"));
        QCOMPARE(model.modifyUser(edited), 0);
        // Logs in through TQUser directly, past the model, which proves that the new password was
        // stored.
        QVERIFY(std::unique_ptr<TQUser>(TQUser::login(QStringLiteral("new 'one' %1"), QStringLiteral("changed"))));
        // An ID that no user in this small database has, so there is nothing to modify and the
        // answer is -1.
        edited.ID = 9999;
        QCOMPARE(model.modifyUser(edited), -1);

        // Deleting op1's parent chain: a new user below op1, then op1 goes
        // with everything below it.
        auto* below = new TQUser;
        below->Name = QStringLiteral("below");
        // The first child of adm is op1, so "below" ends up two levels under adm.
        below->ParentUserID = model.getChildUsers(admId).first()->ID;
        QCOMPARE(model.adduser(below), 0);
        QList<TQUser*> gone{model.getChildUsers(admId).first()};
        QCOMPARE(model.deleteuser(gone), 0);
        QCOMPARE(model.curuserDescendantName(), (QList<QString>{"adm", "op2", "new 'one' %1"}));
        // The list alone could look right while rows stay behind, so the table is counted as well:
        // both op1 and its child must be gone.
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM TUser WHERE Name IN ('op1', 'below')")).toInt(), 0);

        // A user object that the model never listed: deleteuser() answers -1.
        TQUser stranger;
        QList<TQUser*> notMine{&stranger};
        QCOMPARE(model.deleteuser(notMine), -1);
    }

    // getSuperUser() is static and needs no login; the caller owns the object it returns.
    void superUserLookup()
    {
        std::unique_ptr<TQUser> su(TQUsersModel::getSuperUser());
        QVERIFY(su);
        QCOMPARE(su->Name, QStringLiteral("root"));
        QCOMPARE(su->changeTypeToString(), QStringLiteral("Super User"));
        QCOMPARE(TQUser::typeToString(TQUser::Operator, false), QStringLiteral("Operator"));
        // The second argument selects another set of words: with true the super user reads "Admin"
        // and an administrator "User".
        QCOMPARE(TQUser::typeToString(TQUser::SuperUser, true), QStringLiteral("Admin"));
        QCOMPARE(TQUser::typeToString(TQUser::Administrator, true), QStringLiteral("User"));
        // 7 is none of the types, and gets a text of its own in place of an empty one.
        QCOMPARE(TQUser::typeToString(7, false), QStringLiteral("Unknown type"));
    }
};

QTEST_MAIN(TstModelUsersModel)
#include "tst_model_usersmodel.moc"
