// The device connection against the device simulator: logins plain and
// scrambled, refusals, request matching, dropped and unreachable devices.
#include "DevConnection.h"
#include "DevSim.h"
#include "StatusRecorder.h"
#include "TestSession.h"
#include "protocol_constants.h"
#include "TQNet.h"

#include <QtTest>

#include <functional>
#include <thread>

namespace {

using Statuses = std::vector<uint32_t>;
// The whole status list of one undisturbed login. Tests compare against it for equality, so an
// extra, missing or reordered status fails them, and a success alone is not enough.
const Statuses kGoodLogin = {TQNetTypeP2P, TQNetMsgConnectStart, TQNetMsgConnectSuccess,
                             TQNetMsgLoginRequest, TQNetMsgLoginSuccess};

using Session = TestSession;

// The account password is fixed here. A test that needs another one, or credential flags, sets it
// on the parameters through tweak, as refusals() does with a wrong password.
bool Start(Session& s, uint16_t port, bool autoReconnect,
           const std::function<void(TQNetConnectionParamEx&)>& tweak = {})
{
    return s.Start(port, "sim-pass", autoReconnect, tweak);
}

// Picks log entries of three message types, so a test finds the login whichever of these forms the
// connection sent.
devsim::RequestLog::Predicate Login()
{
    return [](const Json::Value& v) {
        const int t = v["type"].asInt();
        return t == 31 || t == 617 || t == 619;
    };
}

} // namespace

class TestDevSimSession : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before every test function and every data row. The setting is global to
    // the process and login() turns it on for some rows, so without the reset the tests after them
    // would start scrambled.
    void init() { TQNetSetEncription(0); }

    void login_data();
    void login();
    void refusals_data();
    void refusals();
    void requests_matchedBySequence();
    void dropped_reconnectsWithUserKey();
    void unreachable_retriesAndResolvesAgain();
};

void TestDevSimSession::login_data()
{
    // scramble and hashed are what the client asks for, deviceMode is what the device is set to,
    // and sessionMode is the result expected from the two. Asking for scrambling gives mode 2 with
    // deviceMode 0, but mode 0 with deviceMode 1.
    QTest::addColumn<bool>("scramble");
    QTest::addColumn<bool>("hashed");
    QTest::addColumn<int>("deviceMode");
    QTest::addColumn<int>("sessionMode");
    QTest::newRow("plain") << false << false << 0 << 0;
    QTest::newRow("scrambled") << true << false << 0 << 2;
    QTest::newRow("scrambled, hashed credentials") << true << true << 0 << 2;
    QTest::newRow("asked scrambled, device plain") << true << false << 1 << 0;
    QTest::newRow("plain, hashed credentials") << false << true << 0 << 0;
}

void TestDevSimSession::login()
{
    QFETCH(bool, scramble);
    QFETCH(bool, hashed);
    QFETCH(int, deviceMode);
    QFETCH(int, sessionMode);

    devsim::DevSim sim;
    auto cfg = devsim::MakeTestDevice("admin", "sim-pass");
    cfg.profile.scrambleMode = uint8_t(deviceMode);
    cfg.replies.push_back({2000, -1, {{0, {'o', 'k'}, 0}}});
    sim.addDevice(cfg);
    std::string error;
    QVERIFY2(sim.start(&error), error.c_str());

    // Has to come before Start, because the login checked below must already go out in the
    // requested form.
    TQNetSetEncription(scramble ? 1 : 0);
    Session s;
    QVERIFY(Start(s, sim.device(0).port(), false, [&](TQNetConnectionParamEx& p) {
        p.credentialFlags = hashed ? TQNET_CREDENTIAL_SHA256 : 0;
    }));
    QVERIFY(s.rec.WaitFor(TQNetMsgLoginSuccess, 5000));
    QCOMPARE(s.rec.Statuses(), kGoodLogin);
    QCOMPARE(int(s.conn->ScrambleMode()), sessionMode);

    Json::Value login;
    QVERIFY(sim.log().waitFor(Login(), 1000, 0, &login));
    // The login follows what the client asked for, not the mode the session ends up with. In the
    // row "asked scrambled, device plain" it is scrambled, while the session mode is 0 and the
    // later request goes out plain.
    QCOMPARE(login["scrambled"].asBool(), scramble);
    QCOMPARE(login["fields"]["hashed"].asBool(), hashed);
    // A first login has no key from an earlier session to present, so the field is 0.
    // dropped_reconnectsWithUserKey() covers the other case.
    QCOMPARE(login["fields"]["userKey"].asUInt(), 0u);

    LoginRsp rsp;
    QVERIFY(TQNetGetDevInfo(s.conn, &rsp, sizeof rsp));
    // The family tag is read from bit 48 upwards of the device code. A login reply with a wrong
    // tag is refused, see the row "another family".
    QCOMPARE(uint16_t(rsp.devCode >> 48), tqproto::kDeviceFamilyTag);
    QCOMPARE(rsp.userKey, sim.device(0).lastUserKey());

    // A request and its reply in the session's mode.
    static MsgBuf reply;
    // The second argument of MakeHead comes back as the reply's MsgSubType and the third is the
    // body size, hence 0 together with a null body.
    QVERIFY(s.conn->Transaction(s.conn->MakeHead(2000, 3, 0), nullptr, reply, 5000));
    QCOMPARE(reply.Head().AckFlag, uint16_t(0));
    QCOMPARE(QByteArray(reinterpret_cast<char*>(reply.Body()), int(reply.BodySize())), QByteArray("ok"));
    Json::Value req;
    QVERIFY(sim.log().waitFor(devsim::RequestLog::ofType(2000), 1000, 0, &req));
    QCOMPARE(req["scrambled"].asBool(), sessionMode == 2);
}

void TestDevSimSession::refusals_data()
{
    QTest::addColumn<int>("refuseAck");
    QTest::addColumn<bool>("wrongTag");
    QTest::addColumn<int>("reportFirst");
    QTest::addColumn<QString>("password");
    QTest::addColumn<uint>("status");
    // refuseAck 0 and reportFirst -1 leave those faults out, so each row has a single cause of
    // failure. Here it is only the password that differs from the account's.
    QTest::newRow("wrong password") << 0 << false << -1 << "nope" << uint(TQNetMsgLoginPasswordError);
    QTest::newRow("disabled user") << 14 << false << -1 << "sim-pass" << uint(TQNetMsgLoginUserDisable);
    QTest::newRow("forced password change") << 15 << false << -1 << "sim-pass" << uint(TQNetMsgLoginForceChangePWD);
    QTest::newRow("no right") << 50 << false << -1 << "sim-pass" << uint(TQNetMsgLoginNoRight);
    QTest::newRow("another family") << 0 << true << -1 << "sim-pass" << uint(TQNetMsgLoginFail);
    QTest::newRow("report before the reply") << 0 << false << 190 << "sim-pass" << uint(TQNetMsgLoginFail);
}

void TestDevSimSession::refusals()
{
    QFETCH(int, refuseAck);
    QFETCH(bool, wrongTag);
    QFETCH(int, reportFirst);
    QFETCH(QString, password);
    QFETCH(uint, status);

    devsim::DevSim sim;
    auto cfg = devsim::MakeTestDevice("admin", "sim-pass");
    cfg.accounts[0].refuseAck = uint16_t(refuseAck);
    cfg.faults.wrongFamilyTag = wrongTag;
    cfg.faults.reportBeforeLogin = reportFirst;
    sim.addDevice(cfg);
    std::string error;
    QVERIFY2(sim.start(&error), error.c_str());

    // The parameters point into this buffer. It is declared before s and so destroyed after it.
    const QByteArray pw = password.toUtf8();
    Session s;
    QVERIFY(Start(s, sim.device(0).port(), false,
                  [&](TQNetConnectionParamEx& p) { p.password = const_cast<char*>(pw.constData()); }));
    QVERIFY(s.rec.WaitFor(status, 5000));
    // Stopped before the comparison, so that a further status reported while stopping would fail
    // the test as well. The refusal must be the last entry.
    TQNetConnectionStop(&s.conn);
    QCOMPARE(s.rec.Statuses(), (Statuses{TQNetTypeP2P, TQNetMsgConnectStart, TQNetMsgConnectSuccess,
                                          TQNetMsgLoginRequest, status}));
}

void TestDevSimSession::requests_matchedBySequence()
{
    devsim::DevSim sim;
    auto cfg = devsim::MakeTestDevice("admin", "sim-pass");
    cfg.replies.push_back({2001, -1, {{0, {'b'}, 0}}});
    sim.addDevice(cfg);
    std::string error;
    QVERIFY2(sim.start(&error), error.c_str());

    Session s;
    QVERIFY(Start(s, sim.device(0).port(), false));
    QVERIFY(s.rec.WaitFor(TQNetMsgLoginSuccess, 5000));

    // Ten requesters at once: each gets its own answer.
    static MsgBuf replies[10];
    // Each thread writes only its own element, so no lock is needed. The results are read after
    // the joins.
    bool ok[10] = {};
    std::vector<std::thread> threads;
    // i is captured by value. By reference, the threads would read a counter that the loop is
    // still changing.
    for (int i = 0; i < 10; ++i)
        threads.emplace_back([&, i] {
            ok[i] = s.conn->Transaction(s.conn->MakeHead(2001, uint16_t(i), 0), nullptr, replies[i], 5000);
        });
    // All threads are joined before the first check, because a failing QVERIFY returns from the
    // function and destroying a joinable std::thread ends the program.
    for (auto& t : threads)
        t.join();
    for (int i = 0; i < 10; ++i) {
        QVERIFY(ok[i]);
        // The ten requests share one type and one reply body, so the sub-type is what shows that
        // requester i got answer i and not a neighbour's.
        QCOMPARE(replies[i].Head().MsgSubType, uint16_t(i));
        QCOMPARE(replies[i].Body()[0], uint8_t('b'));
    }
    // A reply that carries another sequence number is not taken.
    static MsgBuf reply;
    const uint32_t query[2] = {4, 4}; // total size, then an empty 4-byte request block
    // The same request first succeeds with the fault off, so the failure below can only come from
    // the sequence number.
    QVERIFY(s.conn->Transaction(s.conn->MakeHead(211, 5, 8), query, reply, 3000));
    sim.device(0).faults().setWrongSeq(211, true);
    QVERIFY(!s.conn->Transaction(s.conn->MakeHead(211, 5, 8), query, reply, 500));
    // Both requests reached the device, so the second one failed because of its reply and was not
    // lost on the way.
    QCOMPARE(sim.log().count(devsim::RequestLog::ofType(211)), size_t(2));
}

void TestDevSimSession::dropped_reconnectsWithUserKey()
{
    devsim::DevSim sim;
    sim.addDevice(devsim::MakeTestDevice("admin", "sim-pass"));
    std::string error;
    QVERIFY2(sim.start(&error), error.c_str());

    Session s;
    QVERIFY(Start(s, sim.device(0).port(), true));
    QVERIFY(s.rec.WaitFor(TQNetMsgLoginSuccess, 5000));
    // Read before the drop, so the second login is compared with the key of the first session.
    const uint32_t key = sim.device(0).lastUserKey();
    QVERIFY(key != 0);
    sim.device(0).dropConnections();
    QVERIFY(s.rec.WaitFor(TQNetMsgLoginSuccess, 5000, 2));
    Statuses expected = kGoodLogin;
    // No second TQNetTypeP2P: after a drop the connection starts again without a new resolution.
    expected.insert(expected.end(), {TQNetMsgConnectClosed, TQNetMsgConnectStart,
                                     TQNetMsgConnectSuccess, TQNetMsgLoginRequest,
                                     TQNetMsgLoginSuccess});
    QCOMPARE(s.rec.Statuses(), expected);
    const auto logins = sim.log().find(Login());
    QCOMPARE(logins.size(), size_t(2));
    QCOMPARE(logins[1]["fields"]["userKey"].asUInt(), key);
}

void TestDevSimSession::unreachable_retriesAndResolvesAgain()
{
    devsim::DevSim sim;
    sim.addDevice(devsim::MakeTestDevice("admin", "sim-pass"));
    std::string error;
    QVERIFY2(sim.start(&error), error.c_str());
    // The simulator is started first to get a port and made unreachable before the session begins,
    // so even the first connect fails.
    QVERIFY(sim.device(0).setReachable(false));

    Session s;
    QVERIFY(Start(s, sim.device(0).port(), true));
    // Five failed connects, 1 s apart, then a new resolution before the sixth.
    QVERIFY(s.rec.WaitFor(TQNetTypeP2P, 15000, 2));
    Statuses expected = {TQNetTypeP2P};
    for (int i = 0; i < 5; ++i)
        expected.insert(expected.end(), {TQNetMsgConnectStart, TQNetMsgConnectFail});
    expected.push_back(TQNetTypeP2P);
    const Statuses st = s.rec.Statuses();
    // Only the first 12 statuses are compared (1 + 5 * 2 + 1), since the sixth attempt may already
    // have added its own.
    QCOMPARE(Statuses(st.begin(), st.begin() + long(expected.size())), expected);
    QCOMPARE(s.conn->ResolutionCount(), 2u);
    QVERIFY(sim.device(0).setReachable(true));
    QVERIFY(s.rec.WaitFor(TQNetMsgLoginSuccess, 5000));

    // Stop while waiting out a pause returns at once.
    QVERIFY(sim.device(0).setReachable(false));
    // Dropped only once the device is unreachable. The other way round, the client could reconnect
    // in between.
    sim.device(0).dropConnections();
    QVERIFY(s.rec.WaitFor(TQNetMsgConnectFail, 5000, 6));
    const uint64_t t0 = tq::monotonic_ms();
    TQNetConnectionStop(&s.conn);
    const uint64_t took = tq::monotonic_ms() - t0;
    // Well under the 1 s pause between attempts, so a stop that slept the pause out would be
    // noticed.
    QVERIFY2(took < 100, qPrintable(QString::number(took)));
}

QTEST_GUILESS_MAIN(TestDevSimSession)
#include "tst_devsim_session.moc"
