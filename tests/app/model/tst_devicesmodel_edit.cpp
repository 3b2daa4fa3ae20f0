// The devices model adding, changing and deleting devices over a real
// database file: the duplicate rules, who keeps a refused device, what a
// changed device does to its session, and what goes with a deleted device,
// also when the device answers a refused login while the operator is asked.
#include "DeviceTestSupport.h"
#include "GroupTreeFixture.h"

#include <TQAutoTransaction.h>
#include <TQCurUserRight.h>
#include <TQDevicesModelHooks.h>
#include <TQUser.h>
#include <TQVirtualChannel.h>
#include <TQVirtualChannelTable.h>

#include <QAbstractItemModelTester>
#include <QMutex>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

using namespace treefix;

namespace {

// The operator, answering by a function; the message asked is kept.
struct Operator : TQModelQuestion
{
    std::function<bool()> answer = [] { return true; };
    QStringList asked;
    bool ask(const QString& message) override
    {
        asked << message;
        return answer();
    }
};

// The hub and local recording as the devices model sees them, and the
// schedule mutex the sessions take.
struct Subsystems : TQDevicesModelHooks, TQDeviceSessionHooks
{
    QMutex schedule;
    QList<TQDevice*> inUse;
    QStringList calls;
    bool realDevIsInUse(TQDevice* d) override { return inUse.contains(d); }
    void clearAlarmCache(TQDevice* d) override { calls << "cache " + d->Name; }
    void stopLocalRecordingChannels(TQDevice* d) override { calls << "recordings " + d->Name; }
    QMutex* recordScheduleMutex() override { return &schedule; }
    void processDelRealDev(TQDevice* d) override { calls << "alarms " + d->Name; }
    void stopLocalRecordingChannelsForModDev(TQDevice* d) override { calls << "modrec " + d->Name; }
};

TQDevice* newDevice(const QString& name, const QString& address, int port, const QString& id = QString())
{
    auto* d = new TQDevice;
    d->Name = name;
    d->Address = address;
    d->Port = quint16(port);
    d->DeviceID = id;
    d->User = QStringLiteral("admin");
    d->Password = QStringLiteral("pw");
    return d;
}

} // namespace

class TstDevicesModelEdit : public QObject
{
    Q_OBJECT

    std::unique_ptr<TreeTestEnv> m_env;
    std::unique_ptr<NumberedTexts> m_texts;

private slots:
    void initTestCase()
    {
        qRegisterMetaType<QModelIndex>();
        m_texts = std::make_unique<NumberedTexts>();
    }
    void cleanupTestCase() { m_texts.reset(); }
    void init() { m_env = std::make_unique<TreeTestEnv>(); }
    void cleanup() { m_env.reset(); }

    // The model's own duplicate rules; a refusal leaves the device, unused,
    // with its caller, as does a refusal of the device table.
    void duplicates_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("deviceId");
        QTest::addColumn<bool>("isVirtual");
        QTest::addColumn<int>("result");
        QTest::newRow("same ID text, all else differs") << "X" << "10.9.9.9" << 1 << "SN-1" << false << -2;
        QTest::newRow("same address and port") << "X" << "10.0.0.1" << 5000 << "" << false << -2;
        QTest::newRow("same address, other port") << "X" << "10.0.0.1" << 5001 << "" << false << 0;
        QTest::newRow("virtual with a listed virtual name") << "V" << "" << 0 << "" << true << -2;
        QTest::newRow("name taken in the table only") << "Hidden" << "" << 0 << "" << true << -2;
    }
    void duplicates()
    {
        QFETCH(QString, name);
        QFETCH(QString, address);
        QFETCH(int, port);
        QFETCH(QString, deviceId);
        QFETCH(bool, isVirtual);
        QFETCH(int, result);
        TreeServices services;
        TQDevicesModel* model = services.devices();
        QCOMPARE(model->addDevice(newDevice("A", "10.0.0.1", 5000)), 0);
        QCOMPARE(model->addDevice(newDevice("B", "10.0.0.2", 5000, "SN-1")), 0);
        TQDevice* v = newDevice("V", QString(), 0);
        v->IsVirtualDevice = true;
        QCOMPARE(model->addDevice(v), 0);
        // A virtual device stored behind the model's back: only the device
        // table knows it.
        RawSql sql;
        QVERIFY(sql.exec(QStringLiteral("INSERT INTO TDevice (Name, IsVirtualDevice) VALUES ('Hidden', 1)")));

        QSignalSpy refresh(model, &TQDevicesModel::refresh);
        QPointer<TQDevice> d(newDevice(name, address, port, deviceId));
        d->IsVirtualDevice = isVirtual;
        QCOMPARE(model->addDevice(d), result);
        QVERIFY(d);
        QCOMPARE(refresh.size(), result == 0 ? 1 : 0);
        QCOMPARE(model->rowCount(), result == 0 ? 4 : 3);
        if (result != 0)
            delete d;
    }

    void addSeveral()
    {
        TreeServices services;
        TQDevicesModel* model = services.devices();
        QSignalSpy refresh(model, &TQDevicesModel::refresh);
        TQDevice* dup = newDevice("C", "10.0.0.1", 5000);
        QCOMPARE(model->addDevices({newDevice("A", "10.0.0.1", 5000), dup, newDevice("B", "10.0.0.2", 5000)}), 0);
        QCOMPARE(refresh.size(), 1);
        QCOMPARE(refresh.at(0).at(0).value<QList<TQDevice*>>().size(), 2);
        QCOMPARE(model->addDevices({dup}), -2);
        QCOMPARE(refresh.size(), 1);
        delete dup;

        // An administrator may configure what it added; an operator gets
        // nothing from the model.
        auto* admin = new TQUser;
        admin->ID = 42;
        admin->Type = TQUser::Administrator;
        Model_ServiceLocator::setCurUser(admin);
        TQDevice* mine = newDevice("M", "10.0.0.3", 5000);
        QCOMPARE(model->addDevice(mine), 0);
        QVERIFY(Model_ServiceLocator::getCurUserRight()->isPermissionDevConfig(mine));
        auto* op = new TQUser;
        op->ID = 43;
        op->Type = TQUser::Operator;
        Model_ServiceLocator::setCurUser(op);
        TQDevice* theirs = newDevice("N", "10.0.0.4", 5000);
        QCOMPARE(model->addDevice(theirs), 0);
        QVERIFY(!Model_ServiceLocator::getCurUserRight()->isPermissionDevConfig(theirs));
    }

    // Changing a device: a name alone renames, new connection data end the
    // session and start another; a device in use asks first.
    void modifyDevice_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("idBased");
        QTest::addColumn<bool>("inUse");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<int>("passwordState");
        QTest::addColumn<bool>("relogin");
        QTest::addColumn<QString>("storedPassword");
        QTest::addColumn<bool>("refreshed");
        QTest::newRow("name only") << "name" << false << false << true << 0 << false << "pw" << true;
        QTest::newRow("new password") << "password" << false << false << true << 0 << true << "new" << true;
        QTest::newRow("ID based, new password, same ID") << "password" << true << false << true << 0 << false << "pw" << false;
        QTest::newRow("in use, confirmed") << "password" << false << true << true << 0 << true << "new" << true;
        QTest::newRow("in use, declined") << "password" << false << true << false << 0 << false << "pw" << false;
        QTest::newRow("forced change, declined") << "password" << false << true << false << 3 << false << "new" << false;
    }
    void modifyDevice()
    {
        QFETCH(QString, field);
        QFETCH(bool, idBased);
        QFETCH(bool, inUse);
        QFETCH(bool, yes);
        QFETCH(int, passwordState);
        QFETCH(bool, relogin);
        QFETCH(QString, storedPassword);
        QFETCH(bool, refreshed);
        const qint64 g = storeGroup(QStringLiteral("G"), 0);
        Operator op;
        op.answer = [yes] { return yes; };
        TQSeamPart<TQModelQuestion> opPart(&op);
        Subsystems subsystems;
        TQSeamPart<TQDevicesModelHooks> hooksPart(&subsystems);
        TQSeamPart<TQDeviceSessionHooks> sessionPart(&subsystems);
        TreeServices services;
        TQDevicesModel* model = services.devices();
        TQDevice* s = newDevice("D", "10.0.0.1", 5000, idBased ? QStringLiteral("SN-1") : QString());
        QCOMPARE(model->addDevice(s), 0);
        QCOMPARE(services.groups()->importDevice(s, services.groups()->indexFromObject(services.groups()->getGroup(g))), -3);
        if (inUse)
            subsystems.inUse << s;
        const int starts = m_env->adapter.starts;

        TQDevice edited(*s);
        if (field == "name")
            edited.Name = QStringLiteral("New name");
        else
            edited.Password = QStringLiteral("new");
        edited.m_passwordState = passwordState;
        QSignalSpy refresh(model, &TQDevicesModel::refresh);
        QSignalSpy modified(model, &TQDevicesModel::modifyDev);
        model->modifyDevice(edited);

        QCOMPARE(op.asked, inUse && field != "name" && !idBased ? QStringList{"t445"} : QStringList{});
        QCOMPARE(m_env->adapter.starts - starts, relogin ? 1 : 0);
        QCOMPARE(modified.size(), relogin ? 1 : 0);
        QCOMPARE(refresh.size(), refreshed ? 1 : 0);
        TQDeviceTable table;
        const QList<TQDevice*> stored = table.getDevices();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.at(0)->Password, storedPassword);
        QCOMPARE(s->Password, storedPassword);
        QCOMPARE(stored.at(0)->Name, field == "name" ? QStringLiteral("New name") : QStringLiteral("D"));
        qDeleteAll(stored);
    }

    // Deleting the selected rows puts every question first; a device that
    // is refused meanwhile (its session takes the schedule mutex) does not
    // stop the deletion, and everything that hangs on a device goes.
    void deleteByRows()
    {
        qint64 g = -1;
        {
            TQAutoTransaction transaction;
            const qint64 a = storeDevice(QStringLiteral("A"), QStringLiteral("10.0.0.1"), 5000, 2);
            storeDevice(QStringLiteral("B"), QStringLiteral("10.0.0.2"), 5000, 1);
            g = storeGroup(QStringLiteral("G"), 0);
            placeDevice(QStringLiteral("A"), a, g, 0, 2);
        }
        Operator op;
        Subsystems subsystems;
        TQSeamPart<TQModelQuestion> opPart(&op);
        TQSeamPart<TQDevicesModelHooks> hooksPart(&subsystems);
        TQSeamPart<TQDeviceSessionHooks> sessionPart(&subsystems);
        TreeServices services;
        TQDevicesModel* model = services.devices();
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QPointer<TQDevice> a(model->getDevice(0));
        QPointer<TQDevice> b(model->getDevice(1));
        subsystems.inUse << a << b;
        op.answer = [&] {
            // The device answers a login with "no right" while the question
            // waits: its session logs out under the schedule mutex.
            if (op.asked.size() == 1)
                FakeDeviceAdapter::postStatus(a, 106);
            return op.asked.size() == 1; // yes for A, no for B
        };
        QSignalSpy refresh(model, &TQDevicesModel::refresh);
        model->deleteDevices(QList<QModelIndex>{model->index(0, 0), model->index(1, 0)});
        QCOMPARE(op.asked, (QStringList{"t446", "t446"}));
        QVERIFY(!a);
        QVERIFY(b);
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(refresh.size(), 1);
        QCOMPARE(refresh.at(0).at(0).value<QList<TQDevice*>>().size(), 1);
        QCOMPARE(refresh.at(0).at(1).toInt(), -3);
        QVERIFY(subsystems.calls.contains("recordings A"));
        QVERIFY(subsystems.calls.contains("cache A"));
        // No placed device points at a deleted device.
        QCOMPARE(services.groups()->getGroup(g)->devices().size(), 0);
        QCOMPARE(m_env->db->scalar(QStringLiteral("SELECT COUNT(*) FROM TGroupDevice")).toInt(), 0);
    }

    // A virtual device deleted by list takes its member rows along; a
    // device whose row cannot be deleted stays whole.
    void deleteByList()
    {
        qint64 v = -1;
        {
            TQAutoTransaction transaction;
            const qint64 a = storeDevice(QStringLiteral("A"), QStringLiteral("10.0.0.1"), 5000, 2);
            storeDevice(QStringLiteral("B"), QStringLiteral("10.0.0.2"), 5000, 1);
            v = storeDevice(QStringLiteral("V"), QString(), 0, 1, true);
            TQVirtualChannel member;
            member.VirtualDeviceID = v;
            member.RealDeviceID = a;
            TQVirtualChannelTable members;
            QVERIFY(members.addVirtualChannel(&member));
        }
        RawSql sql;
        QVERIFY(sql.exec(QStringLiteral("CREATE TRIGGER keepB BEFORE DELETE ON TDevice WHEN OLD.Name = 'B' "
                                        "BEGIN SELECT RAISE(ABORT, 'kept'); END")));
        TreeServices services;
        TQDevicesModel* model = services.devices();
        QSignalSpy refresh(model, &TQDevicesModel::refresh);
        QPointer<TQDevice> b(model->getDevice(1));
        model->deleteDevices(QList<TQDevice*>{model->getDevice(v), b}, false);
        QCOMPARE(refresh.size(), 0);
        QVERIFY(b);
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(m_env->db->scalar(QStringLiteral("SELECT COUNT(*) FROM TVirtualChannel")).toInt(), 0);
        QCOMPARE(m_env->db->scalar(QStringLiteral("SELECT COUNT(*) FROM TDevice")).toInt(), 2);

        TQVirtualChannel stranger;
        TQDevice outsider;
        QVERIFY(!model->deleteVirtualChannels(&outsider, &stranger));
    }
};

QTEST_MAIN(TstDevicesModelEdit)
#include "tst_devicesmodel_edit.moc"
