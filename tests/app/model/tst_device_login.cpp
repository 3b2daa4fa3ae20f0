// The device session's login and status against a fake adapter: the status
// codes of the network library turned into the device's states, the login
// reply read at success, the toasts of failed logins.
#include "DeviceTestSupport.h"
#include "LoginRspBuilder.h"
#include "ModelTestDb.h"

#include <TQAppSettings.h>
#include <TQDevice.h>
#include <TQDeviceTable.h>

#include <QSignalSpy>
#include <QtTest>

using tqtest::LoginRspBuilder;

// The adapter, the hub and the hooks are made anew for each test, so their counters start at zero.
// The database, the locator and the texts are shared by the whole run, and so are the application
// settings, which a test has to put back.
class TestDeviceLogin : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void statusTransitions_data();
    void statusTransitions();
    void connectionParameters();
    void idServerByEdition_data();
    void idServerByEdition();
    void loginSkipsOnlineAndVirtualDevices();
    void oneToastPerLoginAttempt();
    void passwordStateSwallowsOnePasswordError();
    void noRightStopsTheSession();
    void lateStatusOfAStoppedConnectionIsIgnored();
    void logoutStopsTalkAndConnection();
    void destroyingADeviceStopsItsConnection_data();
    void destroyingADeviceStopsItsConnection();
    void copiesNeverEndTheSession_data();
    void copiesNeverEndTheSession();
    void loginSettlesOnceAfterASecond();
    void tooManyUsersInJorvekNeedsTheCapability_data();
    void tooManyUsersInJorvekNeedsTheCapability();

private:
    std::unique_ptr<TQDevice> makeDevice();

    ModelTestDb* m_db = nullptr;
    Model_ServiceLocator* m_locator = nullptr;
    // Makes the messages recognizable by number, such as "t440", so the tests do not depend on a
    // translation.
    NumberedTexts* m_texts = nullptr;
    FakeDeviceAdapter* m_adapter = nullptr;
    RecordingHub* m_hub = nullptr;
    RecordingHooks* m_hooks = nullptr;
};

void TestDeviceLogin::initTestCase()
{
    m_db = new ModelTestDb;
    m_locator = new Model_ServiceLocator;
    m_locator->init();
    m_texts = new NumberedTexts;
}

void TestDeviceLogin::cleanupTestCase()
{
    delete m_texts;
    delete m_locator;
    delete m_db;
}

void TestDeviceLogin::init()
{
    m_adapter = new FakeDeviceAdapter;
    // Four channels, the same as ChannelNum in makeDevice(). Tests that need another reply replace
    // it before they post status 101, when the device reads it.
    m_adapter->loginReply = LoginRspBuilder().deviceKind(0).channels(4).bytes();
    TQSeam<TQDeviceAdapter>::add(m_adapter);
    m_hub = new RecordingHub;
    m_hooks = new RecordingHooks;
}

void TestDeviceLogin::cleanup()
{
    delete m_hooks;
    delete m_hub;
    // Taken out of the seam before it is deleted, so the seam is not left with a dangling pointer.
    // The devices are locals of the tests and are gone by now, having stopped their connections on
    // a live adapter.
    TQSeam<TQDeviceAdapter>::remove(m_adapter);
    delete m_adapter;
    // Put back here rather than in the test, because a failed check returns from the test early.
    TQAppSettings::instance()->bool_support_company_Jorvek = false;
}

// The name is what toasts begin with. The address lies in a range reserved for documentation, and
// the fake adapter only records it.
std::unique_ptr<TQDevice> TestDeviceLogin::makeDevice()
{
    auto d = std::make_unique<TQDevice>();
    d->Name = QStringLiteral("Gate");
    d->Address = QStringLiteral("192.0.2.7");
    d->Port = 9000;
    d->User = QStringLiteral("admin");
    d->Password = QStringLiteral("secret");
    d->ChannelNum = 4;
    return d;
}

// One login, then the codes in order; the device's state afterwards.
void TestDeviceLogin::statusTransitions_data()
{
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<bool>("replyReadable");
    // The states seen here are 0 for online, 1 for logged out and 2 for connecting; the next
    // column says whether the device still holds its connection handle.
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<int>("toasts");
    QTest::addColumn<QString>("lastMessage");

    QTest::newRow("login ok") << QList<int>{101} << true << 0 << true << 0 << QString();
    // A successful login whose reply cannot be read ends the session: logged out, the handle
    // stopped, and no toast.
    QTest::newRow("login ok, reply unreadable") << QList<int>{101} << false << 1 << false << 0 << QString();
    QTest::newRow("no such user") << QList<int>{103} << true << 2 << true << 1 << QString("t439");
    QTest::newRow("wrong password") << QList<int>{104} << true << 2 << true << 1 << QString("t440");
    // The network library repeats the attempt, and so the code, but the user is told once.
    QTest::newRow("wrong password, retried") << QList<int>{104, 104, 104} << true << 2 << true << 1
                                             << QString("t440");
    // The only refusal in the table that also stops the connection. The state stays at 2 all the
    // same.
    QTest::newRow("no right") << QList<int>{106} << true << 2 << false << 1 << QString("t441");
    QTest::newRow("too many users") << QList<int>{108} << true << 2 << true << 1 << QString("t442");
    QTest::newRow("refused 109") << QList<int>{109} << true << 2 << true << 1 << QString("t443");
    // Gives a toast but leaves lastMessage() empty, so an empty message does not mean that nothing
    // was shown.
    QTest::newRow("user disabled") << QList<int>{110} << true << 2 << true << 1 << QString();
    QTest::newRow("connect failed") << QList<int>{2} << true << 2 << true << 0 << QString();
    QTest::newRow("login failed") << QList<int>{105} << true << 2 << true << 0 << QString();
    // Code 3 by itself changes nothing: the device counts as online until a reconnect fails with
    // 105, as in the next row.
    QTest::newRow("lost, still online") << QList<int>{101, 3} << true << 0 << true << 0 << QString();
    QTest::newRow("lost, reconnect fails") << QList<int>{101, 3, 105} << true << 2 << true << 0 << QString();
    QTest::newRow("lost and back") << QList<int>{101, 3, 105, 101} << true << 0 << true << 0 << QString();
    // The success clears the message that 104 left; the toast already shown still counts.
    QTest::newRow("failure, then ok") << QList<int>{104, 101} << true << 0 << true << 1 << QString();
    // None of these codes has an effect, so the device keeps the state 2 that login() gave it.
    QTest::newRow("other codes") << QList<int>{0, 1, 100, 102, 107, 123} << true << 2 << true << 0 << QString();
}

void TestDeviceLogin::statusTransitions()
{
    QFETCH(QList<int>, codes);
    QFETCH(bool, replyReadable);
    QFETCH(int, status);
    QFETCH(bool, connected);
    QFETCH(int, toasts);
    QFETCH(QString, lastMessage);

    // Set before the codes are posted, as the reply is read when 101 arrives.
    m_adapter->replyReadable = replyReadable;
    auto d = makeDevice();
    ToastCounter counter;
    d->login();
    QCOMPARE(int(d->devStatus()), 2);
    // Kept aside because the device may drop the handle, and the list of stopped connections is
    // searched for it below.
    void* handle = d->devConnection();
    QVERIFY(handle);
    for (int code : codes)
        FakeDeviceAdapter::postStatus(d.get(), code);

    QCOMPARE(int(d->devStatus()), status);
    QCOMPARE(d->devConnection() != nullptr, connected);
    // A handle is stopped exactly when the device lets go of it: one given up but not stopped
    // would keep running, one stopped but still held would be dangling.
    QCOMPARE(m_adapter->stopped.contains(handle), !connected);
    QCOMPARE(counter.texts().size(), toasts);
    for (const QString& t : counter.texts())
        QVERIFY2(t.startsWith(QLatin1String("Gate")), qPrintable(t));
    QCOMPARE(d->lastMessage(), lastMessage);
    QCOMPARE(m_adapter->starts, 1); // the network library retries, not the session
}

void TestDeviceLogin::connectionParameters()
{
    auto d = makeDevice();
    d->IDType = 1;
    d->FactoryType = 0;
    d->login();
    QCOMPARE(m_adapter->host, QByteArray("192.0.2.7"));
    QCOMPARE(m_adapter->port, 9000u);
    QCOMPARE(m_adapter->user, QByteArray("admin"));
    QCOMPARE(m_adapter->password, QByteArray("secret"));
    QCOMPARE(m_adapter->autoReconnect, 1);
    QCOMPARE(m_adapter->alarmSubscribeAtLogin, 0); // subscribed after the login
    QCOMPARE(m_adapter->loginType, 1u);
    QCOMPARE(m_adapter->receiver, d.get());
    // The device is both the receiver and the context of its connection, which is why it has to
    // stop the connection before it is destroyed.
    QCOMPARE(m_adapter->userContext, static_cast<void*>(d.get()));
    // An ID-reached device gets the default lookup server, and keeps it.
    QVERIFY(!m_adapter->idServer.isEmpty());
    QCOMPARE(d->IDServer, QString::fromLatin1(m_adapter->idServer));

    // The second family has no adapter: the device stays connecting.
    auto second = makeDevice();
    // The adapter is asked for kind 1 and gives no handle. State 2 without a connection is thus
    // possible, and callers of devConnection() have to expect null.
    second->FactoryType = 1;
    second->login();
    QCOMPARE(m_adapter->lastKind, 1);
    QCOMPARE(int(second->devStatus()), 2);
    QVERIFY(!second->devConnection());
}

void TestDeviceLogin::idServerByEdition_data()
{
    QTest::addColumn<bool>("tavol");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("server");

    QTest::newRow("jq ID, Tavol: its second server") << true << "jq0012345" << "ddns2.example.org";
    // The prefix alone decides; no digits need to follow it.
    QTest::newRow("bare jq, Tavol") << true << "jq" << "ddns2.example.org";
    QTest::newRow("sn ID, Tavol: its first server") << true << "sn0012345" << "ddns1.example.org";
    // Without the edition flag the prefix has no influence, and both kinds of ID get the same
    // default server.
    QTest::newRow("jq ID, other edition: the default") << false << "jq0012345" << "ddns.example.net";
    QTest::newRow("sn ID, other edition: the default") << false << "sn0012345" << "ddns.example.net";
}

void TestDeviceLogin::idServerByEdition()
{
    QFETCH(bool, tavol);
    QFETCH(QString, address);
    TQAppSettings* settings = Model_ServiceLocator::getSettings();
    // Has to be set before login(), which picks the server.
    settings->bool_support_company_Tavol = tavol;
    auto d = makeDevice();
    d->IDType = 1;
    d->Address = address;
    d->login();
    // Put back before the checks, because a failing QTEST returns at once and cleanup() resets
    // only the Jorvek flag. The flag would otherwise stay on for later tests.
    settings->bool_support_company_Tavol = false;
    QTEST(QString::fromLatin1(m_adapter->idServer), "server");
    QTEST(d->IDServer, "server");
}

void TestDeviceLogin::loginSkipsOnlineAndVirtualDevices()
{
    auto d = makeDevice();
    d->login();
    FakeDeviceAdapter::postStatus(d.get(), 101);
    QCOMPARE(int(d->devStatus()), 0);
    d->login();
    auto v = makeDevice();
    v->IsVirtualDevice = true;
    v->login();
    // Three calls of login() make one start: the second finds the device online and the third is
    // on a virtual device. The latter keeps state 1, so it does not even pass through connecting.
    QCOMPARE(m_adapter->starts, 1);
    QCOMPARE(int(v->devStatus()), 1);
}

void TestDeviceLogin::oneToastPerLoginAttempt()
{
    auto d = makeDevice();
    ToastCounter counter;
    d->login();
    FakeDeviceAdapter::postStatus(d.get(), 104);
    FakeDeviceAdapter::postStatus(d.get(), 104);
    FakeDeviceAdapter::postStatus(d.get(), 103);
    // The text is that of the first failure. The 103 that follows is silent too, although its
    // cause is another one: the notice is per attempt, not per code.
    QCOMPARE(counter.texts(), QStringList{QStringLiteral("Gatet440")});

    // The device is changed and logged in again: the next failure speaks.
    d->logout(false);
    d->login();
    FakeDeviceAdapter::postStatus(d.get(), 104);
    QCOMPARE(counter.texts().size(), 2);

    // A successful login re-arms the notice of the same session as well.
    FakeDeviceAdapter::postStatus(d.get(), 101);
    FakeDeviceAdapter::postStatus(d.get(), 104);
    QCOMPARE(counter.texts().size(), 3);
}

void TestDeviceLogin::passwordStateSwallowsOnePasswordError()
{
    auto d = makeDevice();
    d->login();
    d->m_passwordState = 1;
    ToastCounter counter;
    FakeDeviceAdapter::postStatus(d.get(), 104);
    // The first password error is used up by the flag: it resets the flag to 0, shows nothing and
    // leaves alarms and recordings alone.
    QCOMPARE(d->m_passwordState, 0);
    QCOMPARE(counter.texts().size(), 0);
    QCOMPARE(m_hooks->alarmsForgotten, 0);
    // With the flag used up, the same code has its full effect. The toast also shows that the
    // swallowed error did not use up the notice of this attempt.
    FakeDeviceAdapter::postStatus(d.get(), 104);
    QCOMPARE(counter.texts().size(), 1);
    QCOMPARE(m_hooks->alarmsForgotten, 1);
    QCOMPARE(m_hooks->recordingsStopped, 1);
}

void TestDeviceLogin::noRightStopsTheSession()
{
    auto d = makeDevice();
    // Made before the login, so it holds two emissions at the end: true for the login at index 0
    // and false for the refusal at index 1.
    QSignalSpy success(d.get(), &TQDevice::loginSuccessful);
    d->login();
    FakeDeviceAdapter::postStatus(d.get(), 101);
    void* handle = d->devConnection();
    ToastCounter counter;
    FakeDeviceAdapter::postStatus(d.get(), 106);
    QCOMPARE(int(d->devStatus()), 2);
    QVERIFY(!d->devConnection());
    // Stopped once, by the device itself, without anyone calling logout().
    QCOMPARE(m_adapter->stopped, QList<void*>{handle});
    QCOMPARE(counter.texts(), QStringList{QStringLiteral("Gatet441")});
    QCOMPARE(success.size(), 2);
    QCOMPARE(success.at(1).at(0).toBool(), false);
    // Always spoken, whatever the notice flag says.
    FakeDeviceAdapter::postStatus(d.get(), 106);
    // No logout is needed first: the device is at 2, not online, so login() starts a new
    // connection. Of the three codes 106 two give a toast; the one in between came while the
    // device held no connection.
    d->login();
    FakeDeviceAdapter::postStatus(d.get(), 106);
    QCOMPARE(counter.texts().size(), 2);
}

void TestDeviceLogin::lateStatusOfAStoppedConnectionIsIgnored()
{
    auto d = makeDevice();
    d->login();
    FakeDeviceAdapter::postStatus(d.get(), 101);
    // Queued before the logout, delivered after it.
    QCoreApplication::postEvent(d.get(), new QConnectEvent(1000, 105, d.get()));
    d->logout(false);
    // Delivers the queued event now, without an event loop. Had the device acted on 105 it would
    // show as connecting (2), although the user has logged it out.
    QCoreApplication::sendPostedEvents(d.get());
    QCOMPARE(int(d->devStatus()), 1);
}

void TestDeviceLogin::logoutStopsTalkAndConnection()
{
    auto d = makeDevice();
    d->login();
    FakeDeviceAdapter::postStatus(d.get(), 101);
    // Only its address matters: the fake adapter lists the talks it was asked to stop.
    _TQ_DUALTALk_ talk{};
    QVERIFY(d->holdDualtalk(&talk));
    // Read before the logout, since the device returns null afterwards.
    void* handle = d->devConnection();
    d->logout(true);
    QCOMPARE(int(d->devStatus()), 1);
    QCOMPARE(m_adapter->stoppedTalks, QList<_TQ_DUALTALk_*>{&talk});
    QCOMPARE(m_adapter->stopped, QList<void*>{handle});
    QVERIFY(!d->dualtalk());
    QVERIFY(!d->devConnection());
    QCOMPARE(d->devKind(), 0);
    QVERIFY(!d->hasChannelInfo());
    QCOMPARE(m_hub->logoutsPrepared, 1);
    // A second logout has nothing to end.
    d->logout(true);
    // Still 1: a logout without a session does not announce itself to the hub again.
    QCOMPARE(m_hub->logoutsPrepared, 1);
}

void TestDeviceLogin::destroyingADeviceStopsItsConnection_data()
{
    QTest::addColumn<bool>("online");
    QTest::addColumn<bool>("talking");
    QTest::addColumn<bool>("loggedOut");
    // A connection runs from login() on, not only once the device is online, so this case needs
    // the stop as well.
    QTest::newRow("still connecting") << false << false << false;
    QTest::newRow("online") << true << false << false;
    QTest::newRow("online and talking") << true << true << false;
    // Here the logout has stopped the connection already, and the destructor must not stop the
    // same handle a second time.
    QTest::newRow("logged out before") << true << false << true;
}

// The connection's thread posts to the device until it is stopped: a device
// destroyed with its connection running (the devices model releasing its
// devices, a deleted device) would be posted to after it is gone.
void TestDeviceLogin::destroyingADeviceStopsItsConnection()
{
    QFETCH(bool, online);
    QFETCH(bool, talking);
    QFETCH(bool, loggedOut);
    auto d = makeDevice();
    d->login();
    if (online)
        FakeDeviceAdapter::postStatus(d.get(), 101);
    // Taken before the logout and the destruction, after either of which the device can no longer
    // be asked for it.
    void* handle = d->devConnection();
    QVERIFY(handle);
    _TQ_DUALTALk_ talk{};
    if (talking)
        QVERIFY(d->holdDualtalk(&talk));
    if (loggedOut)
        d->logout(false);
    d.reset();
    // Compares the whole list, so a missing stop and a repeated one both fail.
    QCOMPARE(m_adapter->stopped, QList<void*>{handle});
    QCOMPARE(m_adapter->stoppedTalks, talking ? QList<_TQ_DUALTALk_*>{&talk} : QList<_TQ_DUALTALk_*>{});
}

void TestDeviceLogin::copiesNeverEndTheSession_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("copy made and freed") << "construct";
    QTest::newRow("assigned to a dialog's device and freed") << "assign";
    QTest::newRow("a copy logged out") << "logout";
    QTest::newRow("a copy's handle forgotten, then freed") << "forget";
}

// A dialog works on a copy of an online device: the copy reads the session's
// handle, and whatever becomes of it the original's connection and talk go
// on until the original ends them.
void TestDeviceLogin::copiesNeverEndTheSession()
{
    QFETCH(QString, how);
    auto d = makeDevice();
    d->login();
    FakeDeviceAdapter::postStatus(d.get(), 101);
    void* handle = d->devConnection();
    _TQ_DUALTALk_ talk{};
    QVERIFY(d->holdDualtalk(&talk));
    QVERIFY(d->ownsSession());
    {
        std::unique_ptr<TQDevice> copy;
        if (how == QLatin1String("construct")) {
            copy = std::make_unique<TQDevice>(*d);
        } else {
            // The logout and forget cases also come this way, so their copies are made by
            // assignment.
            copy = std::make_unique<TQDevice>();
            *copy = *d;
        }
        // A copy takes over the handle and the online state for reading, but neither the ownership
        // nor the talk. ownsSession() is what tells the two devices apart, since their handles are
        // equal.
        QCOMPARE(copy->devConnection(), handle);
        QCOMPARE(int(copy->devStatus()), int(TQDevice::DEV_ONLINE));
        QVERIFY(!copy->ownsSession());
        QVERIFY(!copy->dualtalk());
        if (how == QLatin1String("logout"))
            copy->logout(false);
        if (how == QLatin1String("forget"))
            copy->ClearConnectAndFlag();
    }
    // The copy has been destroyed at the closing brace above, so this covers its destructor as
    // well as the logout or the forgetting before it.
    QVERIFY(m_adapter->stopped.isEmpty());
    QVERIFY(m_adapter->stoppedTalks.isEmpty());
    QCOMPARE(d->devConnection(), handle);
    QCOMPARE(int(d->devStatus()), int(TQDevice::DEV_ONLINE));
    QCOMPARE(d->dualtalk(), &talk);

    // An owner assigned from another device keeps its own session.
    TQDevice other;
    other.Name = QStringLiteral("edited");
    *d = other;
    // Has no effect on an owner: dropping the handle here would leave the connection running with
    // nobody to stop it. The name has been taken over from the other device, the session has not.
    d->ClearConnectAndFlag();
    QCOMPARE(d->Name, QStringLiteral("edited"));
    QCOMPARE(d->devConnection(), handle);
    QCOMPARE(int(d->devStatus()), int(TQDevice::DEV_ONLINE));

    d.reset();
    // The connection and the talk are each stopped once, by the owner, however many copies there
    // were before.
    QCOMPARE(m_adapter->stopped, QList<void*>{handle});
    QCOMPARE(m_adapter->stoppedTalks, QList<_TQ_DUALTALk_*>{&talk});
}

void TestDeviceLogin::loginSettlesOnceAfterASecond()
{
    auto d = makeDevice();
    d->login();
    FakeDeviceAdapter::postStatus(d.get(), 101);
    // The notice must not come together with the online state: it is still 0 directly after 101
    // and arrives once the event loop has run for a while.
    QCOMPARE(m_hub->channelsReady, 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_hub->channelsReady, 1, 3000);
    QVERIFY(!d->channelsNoticePending()); // nothing more is to come
    QCOMPARE(m_hooks->online, 1);
    // One subscription, made after the login, as the login itself is started without one.
    QCOMPARE(m_adapter->subscriptions, QList<int>{1});
}

void TestDeviceLogin::tooManyUsersInJorvekNeedsTheCapability_data()
{
    QTest::addColumn<QList<int>>("bits");
    QTest::addColumn<bool>("shown");
    // With the edition flag on, the toast for code 108 needs either bit 5 or the bits 15 and 19
    // together. Bit 15 or bit 18 alone is not enough.
    QTest::newRow("none") << QList<int>{} << false;
    QTest::newRow("bit 5") << QList<int>{5} << true;
    QTest::newRow("bit 15 alone") << QList<int>{15} << false;
    QTest::newRow("bit 15 and 19") << QList<int>{15, 19} << true;
    QTest::newRow("bit 18 alone") << QList<int>{18} << false;
}

void TestDeviceLogin::tooManyUsersInJorvekNeedsTheCapability()
{
    QFETCH(QList<int>, bits);
    QFETCH(bool, shown);
    TQAppSettings::instance()->bool_support_company_Jorvek = true;
    LoginRspBuilder reply;
    reply.deviceKind(0).channels(4);
    for (int b : bits)
        reply.capabilityBit(b);
    m_adapter->loginReply = reply.bytes();

    auto d = makeDevice();
    d->login();
    // The capability word is the one of the device's last login reply.
    FakeDeviceAdapter::postStatus(d.get(), 101);
    // The login may have refreshed the groups itself, so only the difference made by 108 is
    // checked.
    const int refreshes = m_hub->groupRefreshes;
    ToastCounter counter;
    FakeDeviceAdapter::postStatus(d.get(), 108);
    QCOMPARE(counter.texts().size(), shown ? 1 : 0);
    QCOMPARE(m_hub->groupRefreshes, refreshes + (shown ? 1 : 0));
    // The message is stored in every case; the capability decides only about the toast and the
    // refresh.
    QCOMPARE(d->lastMessage(), QString("t442"));
}

QTEST_MAIN(TestDeviceLogin)
#include "tst_device_login.moc"
