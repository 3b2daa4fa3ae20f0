// The forced password change against the device simulator on loopback: the
// device's user list read and written back with only the first account's
// password changed, the next login with the new password, and the device's
// refusals.
#include "DevicePageSupport.h"
#include "EditionFlags.h"
#include "UserRightsEnv.h"

#include <DevSim.h>
#include <DeviceExchanges.h>
#include <Widget_ChangePwd.h>

#include <QScopeGuard>
#include <QTest>

#include <cstring>

namespace {

// Builds a 272-byte record that starts with its own length. Both password slots, at 8 and 16, are
// eight bytes, and the name starts at 24. No length is checked here: a password must fit its slot,
// and a name over 10 bytes would lose the byte at offset 34, which is cleared afterwards. The 0x33
// filler makes a stray write elsewhere show up when records are compared.
devsim::Bytes userRecord(const char* user, const char* password, uint8_t byte15)
{
    devsim::Bytes r(272, 0x33);
    devsim::PutU32(r.data(), 272);
    memset(r.data() + 8, 0, 16);
    memcpy(r.data() + 8, password, strlen(password));
    memcpy(r.data() + 16, password, strlen(password));
    // Offsets 15 and 23 are the last bytes of the two password slots. They are set after the
    // copies, so byte15 replaces an eighth password character.
    r[15] = byte15;
    r[23] = byte15;
    memset(r.data() + 24, 0, 32);
    memcpy(r.data() + 24, user, strlen(user));
    r[34] = 0;
    return r;
}

} // namespace

class TestDeviceExchangeDevsim : public QObject
{
    Q_OBJECT
private slots:
    void factoryPasswordChanged_data();
    void factoryPasswordChanged();
};

// The flag column is checked right after login; changed matters only in rows where the flag is not
// 0, because the test returns early otherwise.
void TestDeviceExchangeDevsim::factoryPasswordChanged_data()
{
    QTest::addColumn<Flags>("edition");
    QTest::addColumn<bool>("emptyList");
    QTest::addColumn<bool>("writeRefused");
    QTest::addColumn<int>("flag");    // after the login
    QTest::addColumn<bool>("changed");

    QTest::newRow("Tivok: changed") << Flags{&TQAppSettings::bool_support_company_Tivok} << false << false << 1 << true;
    QTest::newRow("Qelu: changed") << Flags{&TQAppSettings::bool_support_company_Qelu} << false << false << 1 << true;
    QTest::newRow("other edition: never asked") << Flags{&TQAppSettings::bool_support_company_neutral} << false
                                                << false << 0 << false;
    QTest::newRow("no account in the list") << Flags{&TQAppSettings::bool_support_company_Tivok} << true << false << 1
                                            << false;
    QTest::newRow("write refused") << Flags{&TQAppSettings::bool_support_company_Tivok} << false << true << 1 << false;
}

void TestDeviceExchangeDevsim::factoryPasswordChanged()
{
    QFETCH(Flags, edition);
    QFETCH(bool, emptyList);
    QFETCH(bool, writeRefused);
    QFETCH(int, flag);
    QFETCH(bool, changed);

    UserRightsEnv env;
    Edition flags(edition);
    // The simulated admin account and the device entry below both use the default password from
    // the settings, which is the condition for the flag to become 1 in the editions that ask.
    const QString factory = Model_ServiceLocator::getSettings()->deviceDefaultPassword.value();
    devsim::DeviceConfig config = devsim::MakeTestDevice("admin", factory.toStdString(), 1);
    devsim::Account guest;
    guest.user = "guest";
    guest.password = "guest-pw";
    config.accounts.push_back(guest);
    config.profile.administrator = 1;
    devsim::ParamSeed users;
    // The list is seeded under type 505 and read back under the same number after the exchange.
    // Its 48-byte block starts with its own length, like the records.
    users.paramType = 505;
    users.block.assign(48, 0x11);
    devsim::PutU32(users.block.data(), 48);
    // With emptyList the block is still there but has no records, so there is no first account to
    // change.
    if (!emptyList)
        users.items = {userRecord("admin", factory.toLatin1().constData(), 0x7E), userRecord("guest", "guest-pw", 0)};
    config.params.push_back(users);
    devsim::DevSim sim;
    sim.addDevice(config);
    std::string error;
    QVERIFY2(sim.start(&error), error.c_str());
    if (writeRefused)
        sim.device(0).faults().setRefusal(216, 1);

    // Takes the environment's adapter out of the seam, so that the login below reaches the
    // simulator.
    TQSeam<TQDeviceAdapter>::remove(&env.adapter());
    QVERIFY(UserRightsEnv::login(QStringLiteral("super")));
    auto* d = new TQDevice;
    d->Name = QStringLiteral("Sim");
    d->Address = QStringLiteral("127.0.0.1");
    d->Port = sim.device(0).port();
    d->User = QStringLiteral("admin");
    d->Password = factory;
    QCOMPARE(devices()->addDevice(d, true), 0);
    // Declared after sim and env, so it runs before they are destroyed, also when a failed check
    // returns early.
    const auto logout = qScopeGuard([d] { d->logout(false); });
    // Login finishes in the background; the password flag is read only after the status has become
    // 0.
    QTRY_COMPARE_WITH_TIMEOUT(int(d->devStatus()), 0, 15000);
    QCOMPARE(d->m_passwordState, flag);
    if (!flag)
        return; // no opener ever asks in this edition

    // Armed before changePasswordAndStore is called, because the dialog is answered from inside
    // that call.
    NextModal dialog([](Dialog_Base* frame) {
        auto* content = qobject_cast<Widget_ChangePwd*>(frame->getMainWidget());
        QVERIFY(content);
        content->newPasswordEdit()->setText(QStringLiteral("abc"));
        content->confirmEdit()->setText(QStringLiteral("abc"));
        content->okButton()->click();
    });
    DeviceExchanges::install();
    QCOMPARE(DeviceExchanges::changePasswordAndStore(d, QStringLiteral("t")), changed);
    const devsim::ParamSeed now = sim.device(0).params().current(505);
    // After a failure nothing may have moved: the flag still asks, the stored password is still
    // the one the device accepts, and the device's list equals the seed.
    if (!changed) {
        QCOMPARE(d->m_passwordState, 1);
        QCOMPARE(d->Password, factory);
        QCOMPARE(now.items, users.items);
        return;
    }
    QCOMPARE(now.items.size(), size_t(2));
    // The expected record is the seed with seven bytes replaced in each slot, 8 to 14 and 16 to
    // 22. The four zeros after abc wipe the rest of a longer old password, and stopping at seven
    // keeps 0x7E at 15 and 23.
    devsim::Bytes first = users.items[0];
    memcpy(first.data() + 8, "abc\0\0\0\0", 7);
    memcpy(first.data() + 16, "abc\0\0\0\0", 7);
    // The seed has 0 at offset 34; a successful change sets it to 1 in the first record only.
    first[34] = 1;
    QCOMPARE(now.items[0], first); // byte 15 and 23 as they were
    QCOMPARE(now.items[1], users.items[1]);
    QCOMPARE(d->Password, QStringLiteral("abc"));
    QCOMPARE(d->m_passwordState, 3);
    // The device was logged in again, with the new password.
    const auto logins = [](const Json::Value& e) {
        // Matches log entries of a command connection that carry userKeyIssued. Two are expected:
        // the first login and the one after the change.
        return e["conn"] == "command" && e.isMember("userKeyIssued");
    };
    QTRY_COMPARE_WITH_TIMEOUT(sim.log().count(logins), size_t(2), 15000);
    QTRY_COMPARE_WITH_TIMEOUT(int(d->devStatus()), 0, 15000);
}

QTEST_MAIN(TestDeviceExchangeDevsim)
#include "tst_device_exchange_devsim.moc"
