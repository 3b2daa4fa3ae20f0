// The LAN search page against the device simulator answering broadcasts on
// port 9333, in a network namespace of the test's own: the page finds the
// device, changes its address, and the next search shows it at the new one;
// a wrong device password is refused.
#include "DevicePageSupport.h"
#include "EditionFlags.h"
#include "NamespaceNet.h"
#include "UserRightsEnv.h"

#include <DevSim.h>
#include <TQOnlineDevicesModel.h>
#include <TqTableView.h>
#include <Widget_Device_Online.h>
#include <widget_device_modify.h>

#include <QLineEdit>
#include <QTest>

namespace {

constexpr int kSearchPort = 9333;

// Gives an empty string unless the table holds exactly one row, so a missing model, an empty
// result or a second device fails the caller's comparison instead of passing on whatever row 0
// shows.
QString shownAddress(Widget_Device_Online& page)
{
    QAbstractItemModel* m = page.table()->model();
    return m && m->rowCount() == 1 ? m->index(0, TQOnlineDevicesModel::AddressColumn).data().toString() : QString();
}

} // namespace

class TestDeviceSearchNetns : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void findAndMove_data();
    void findAndMove();

private:
    // True only when initTestCase put the default route in itself, so that cleanupTestCase leaves
    // a route it found in place.
    bool m_addedRoute = false;
};

void TestDeviceSearchNetns::initTestCase()
{
    // This check comes before any route is touched: outside a namespace of its own the test would
    // change the machine's routing.
    if (!nsnet::OwnNamespace())
        QSKIP("needs a network namespace of its own (unshare -n)");
    // The settings request names no interface: it needs a route to go out.
    if (!nsnet::HasDefaultRoute())
        m_addedRoute = nsnet::DefaultRouteViaLoopback(true);
    QVERIFY(nsnet::HasDefaultRoute());
}

void TestDeviceSearchNetns::cleanupTestCase()
{
    if (m_addedRoute && nsnet::HasDefaultRoute())
        nsnet::DefaultRouteViaLoopback(false);
}

void TestDeviceSearchNetns::findAndMove_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("moved");
    QTest::newRow("right password") << "sim-pass" << true;
    QTest::newRow("wrong password") << "nope" << false;
}

void TestDeviceSearchNetns::findAndMove()
{
    QFETCH(QString, password);
    QFETCH(bool, moved);
    devsim::SimSettings broadcast;
    broadcast.searchHost = "0.0.0.0";
    broadcast.searchPort = kSearchPort;
    devsim::DevSim sim(broadcast);
    devsim::DeviceConfig config = devsim::MakeTestDevice("admin", "sim-pass", 4);
    config.profile.mac = "02:00:00:00:00:42";
    config.profile.searchAddress = "127.0.0.1";
    config.profile.netmask = "255.0.0.0";
    config.profile.gateway = "127.0.0.254";
    config.profile.modeWord = 2;
    config.profile.extraValue = 0x1122334455667788ull;
    sim.addDevice(config);
    std::string error;
    QVERIFY2(sim.start(&error), error.c_str());

    UserRightsEnv env;
    TQSeam<TQDeviceAdapter>::remove(&env.adapter());
    Edition tavol({&TQAppSettings::bool_support_company_Tavol});
    Widget_Device_Online page(-1);
    // Nothing here presses refresh: the page searches by itself once built, so the simulator must
    // already be running, and the enabled button marks the end of that search.
    QTRY_VERIFY_WITH_TIMEOUT(page.refreshButton()->isEnabled(), 15000);
    QCOMPARE(shownAddress(page), QStringLiteral("127.0.0.1"));

    ToastCounter toasts;
    // Set up before ModifyDeviceInfo because it runs while that call has the dialog open. The
    // address is typed with padded zeros and is expected back as 127.0.0.77.
    NextModal dialog([&](Dialog_Base* frame) {
        auto* d = qobject_cast<widget_device_modify*>(frame->getMainWidget());
        QVERIFY(d);
        d->addressEdit()->setText(QStringLiteral("127.000.0.77"));
        d->webPortEdit()->setText(QStringLiteral("8088"));
        d->nameEdit()->setText(QStringLiteral("admin"));
        d->passwordEdit()->setText(password);
        d->modifyButton()->click();
        // A dialog still open after Modify is cancelled, so that its modal loop ends and the test
        // can go on.
        if (frame->isVisible())
            d->cancelButton()->click();
    });
    page.ModifyDeviceInfo(page.table()->model()->index(0, 0));
    // An empty title means no dialog came up, in which case none of the checks inside the lambda
    // ran.
    QVERIFY(!dialog.title.isEmpty());
    // Both data rows expect one settings request, so even the wrong password is refused only after
    // the simulator was asked.
    const auto settings = sim.log().find([](const Json::Value& e) { return e["event"] == "settings"; });
    QCOMPARE(settings.size(), size_t(1));
    QCOMPARE(settings[0]["oldAddress"].asString(), std::string("127.0.0.1"));
    QCOMPARE(settings[0]["gateway"].asString(), std::string("127.0.0.254"));
    QVERIFY(!settings[0].isMember("password"));
    if (!moved) {
        QCOMPARE(toasts.texts(), QStringList{LoadStringFromID(1778)});
        return;
    }
    QVERIFY(toasts.texts().contains(LoadStringFromID(649)));
    // The new search shows the device where it now says it is.
    QTRY_VERIFY_WITH_TIMEOUT(page.refreshButton()->isEnabled(), 15000);
    QCOMPARE(shownAddress(page), QStringLiteral("127.0.0.77"));
    // Hands the row to the page directly, as a selection would, so that the port field shows the
    // found device's values.
    page.selectionChangedResponse(page.table()->model()->index(0, 0));
    QCOMPARE(page.field(QStringLiteral("m_pIEPort"))->text(), QStringLiteral("8088"));
}

QTEST_MAIN(TestDeviceSearchNetns)
#include "tst_device_search_netns.moc"
