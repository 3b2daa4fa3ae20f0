// The device list page against the device simulator on 127.0.0.1 over a
// real database: a typed device is stored and logs in, Remote follows its
// login, a new name alone logs nothing in again, a new password does; on the
// import page a device added by hand is imported into the default group with
// its channels once it has logged in.
#include "DevicePageSupport.h"
#include "UserRightsEnv.h"

#include <DevSim.h>

#include <TQDevicesModel.h>
#include <TQGroupDevice.h>
#include <TQGroupsModel.h>
#include <Widget_DeviceManagement.h>
#include <Widget_Device_Item.h>
#include <Widget_Device_Items.h>
#include <Widget_Wizard_ImportGroup.h>

#include <QScopeGuard>
#include <GroupView.h>
#include <QTest>

namespace {

const auto Login = devsim::RequestLog::ofType(31);

} // namespace

class TestDevicePageDevsim : public QObject
{
    Q_OBJECT
private slots:
    void typedDeviceLogsIn();
    void importPageImportsAll();
};

void TestDevicePageDevsim::typedDeviceLogsIn()
{
    devsim::DevSim sim;
    sim.addDevice(devsim::MakeTestDevice("admin", "sim-pass", 4));
    std::string error;
    QVERIFY2(sim.start(&error), error.c_str());

    UserRightsEnv env;
    // The fixture's devices stay on its fake adapter; the new one logs in
    // through the real one.
    TQSeam<TQDeviceAdapter>::remove(&env.adapter());
    RemoteConfigStandIn remote;
    TQSeamPart<ShellDialogs> remotePart(&remote);
    QVERIFY(UserRightsEnv::login(QStringLiteral("super")));
    Widget_DeviceManagement page;

    const QString port = QString::number(sim.device(0).port());
    NextModal add([&port](Dialog_Base* frame) { fillAndAdd(frame, {"Yard", "127.0.0.1", port, "admin", "sim-pass"}); });
    page.addDevice();
    TQDevice* yard = deviceNamed(QStringLiteral("Yard"));
    QVERIFY(yard);
    // The session ends before the models go, however the test ends.
    const auto logout = qScopeGuard([yard] { yard->logout(false); });
    QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM TDevice WHERE Name = 'Yard'")).toInt(), 1);
    QVERIFY(!page.form()->m_pBtnRemote->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(int(yard->devStatus()), 0, 15000);
    QVERIFY(page.form()->m_pBtnRemote->isEnabled());
    QCOMPARE(yard->ChannelNum, 4u);
    QCOMPARE(sim.log().count(Login), size_t(1));

    // A new name alone: stored, the session stays as it is.
    select(page, {QStringLiteral("Yard")});
    NextModal rename([](Dialog_Base* frame) { fillAndAdd(frame, {"Gate", QString(), QString(), QString(), QString()}); });
    page.modifyDevice();
    QCOMPARE(yard->Name, QStringLiteral("Gate"));
    QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM TDevice WHERE Name = 'Gate'")).toInt(), 1);
    QCOMPARE(int(yard->devStatus()), 0);
    QCOMPARE(sim.log().count(Login), size_t(1));
    QVERIFY(page.form()->m_pBtnRemote->isEnabled());

    // A new password: the device logs in again with it.
    select(page, {QStringLiteral("Gate")});
    NextModal password([](Dialog_Base* frame) {
        fillAndAdd(frame, {QString(), QString(), QString(), QString(), "other-pass"});
    });
    page.modifyDevice();
    QVERIFY(!page.form()->m_pBtnRemote->isEnabled());
    QVERIFY(QTest::qWaitFor([&] { return sim.log().count(Login) >= 2; }, 15000));
    QCOMPARE(yard->Password, QStringLiteral("other-pass"));
    QVERIFY(int(yard->devStatus()) != 0);
}

void TestDevicePageDevsim::importPageImportsAll()
{
    devsim::DevSim sim;
    sim.addDevice(devsim::MakeTestDevice("admin", "sim-pass", 4));
    std::string error;
    QVERIFY2(sim.start(&error), error.c_str());

    UserRightsEnv env;
    TQSeam<TQDeviceAdapter>::remove(&env.adapter());
    QVERIFY(UserRightsEnv::login(QStringLiteral("super")));
    TQGroupsModel* groups = Model_ServiceLocator::getGroups();
    // A fresh installation: no group yet.
    while (!groups->toList().isEmpty())
        QCOMPARE(groups->treeItemDelete(groups->getDefaultIndex()), 0);
    const QList<TQDevice*> before = devices()->toDeviceList();
    devices()->deleteDevices(before, true);

    Widget_Wizard_ImportGroup page;
    QCOMPARE(groups->toList().size(), 1);
    const QString port = QString::number(sim.device(0).port());
    NextModal add([&port](Dialog_Base* frame) { fillAndAdd(frame, {"Yard", "127.0.0.1", port, "admin", "sim-pass"}); });
    page.addDevice();
    TQDevice* yard = deviceNamed(QStringLiteral("Yard"));
    QVERIFY(yard);
    const auto logout = qScopeGuard([yard] { yard->logout(false); });
    QCOMPARE(page.deviceItems()->items().size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(yard->ChannelNum, 4u, 15000);

    page.groupTree()->selectionModel()->setCurrentIndex(groups->getDefaultIndex(),
                                                        QItemSelectionModel::ClearAndSelect);
    page.importAll();
    const QModelIndex group = groups->getDefaultIndex();
    QCOMPARE(groups->rowCount(group), 1);
    const QModelIndex placed = groups->index(0, 0, group);
    QCOMPARE(static_cast<TQGroupDevice*>(groups->objectPointFromIndex(placed))->getRealDevice(), yard);
    QCOMPARE(groups->rowCount(placed), 4);
    QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM TGroupChannel c JOIN TGroupDevice d ON "
                                       "c.GroupDeviceID = d.ID WHERE d.Name = 'Yard'"))
                 .toInt(),
             4);
}

QTEST_MAIN(TestDevicePageDevsim)
#include "tst_device_page_devsim.moc"
