// The device connection against a scripted device on loopback: the status
// sequences of logins and refusals, the login request's fields, reconnects,
// heartbeats, request and reply matching, alarm reports and stopping.
#include "DevConnection.h"
#include "LoopbackSocket.h"
#include "MsgTransaction.h"
#include "ScriptedDevice.h"
#include "StatusRecorder.h"
#include "TestSession.h"
#include "TraceCapture.h"
#include "TQNet.h"
#include "Threadpool/sl_task.h"
#include "Threadpool/tq_sync.h"

#include <QCryptographicHash>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <thread>

namespace {

using Statuses = std::vector<uint32_t>;

using Session = TestSession;

// Wraps the session's start with the password these tests share, which
// goodLogin_statusesAndRequest looks for in the login body. The tweak can change the connection
// parameters of one test, even the password, as hashedCredentials_digestWholeInput does.
bool Start(Session& s, uint16_t port, bool autoReconnect,
           const std::function<void(TQNetConnectionParamEx&)>& tweak = {})
{
    return s.Start(port, "pw-1234", autoReconnect, tweak);
}

// Copies four bytes in the host's byte order; memcpy copes with an offset that is not aligned. The
// offset is not checked, so off + 4 must lie within the body.
uint32_t U32(const std::vector<uint8_t>& b, size_t off)
{
    uint32_t v = 0;
    memcpy(&v, b.data() + off, 4);
    return v;
}

// Reads a fixed-width, zero-padded field: takes all n bytes and keeps what comes before the first
// zero, so "admin" in a 36-byte field yields five characters. A field without a zero yields all n
// bytes. Bytes off to off + n must exist.
QByteArray Text(const std::vector<uint8_t>& b, size_t off, size_t n)
{
    return QByteArray(reinterpret_cast<const char*>(b.data() + off), qsizetype(n)).split('\0').first();
}

// A port on loopback that refuses connections.
uint16_t ClosedPort()
{
    // Binding yields a port number that was free a moment ago. The socket is closed without ever
    // listening, so a connect to that number is refused as long as no other process takes it
    // meanwhile.
    uint16_t port = 0;
    ::close(tqtest::BindLoopback(&port));
    return port;
}

// The exact order of one first login. TQNetTypeP2P marks the address resolution, so it is missing
// when a lost session reconnects and comes back when the address is resolved again.
const Statuses kGoodLogin = {TQNetTypeP2P, TQNetMsgConnectStart, TQNetMsgConnectSuccess,
                             TQNetMsgLoginRequest, TQNetMsgLoginSuccess};

} // namespace

// QtTest runs each private slot as a test; a slot ending in _data supplies the rows for the slot
// of the same name. The tests declare the device before the session, so on leaving a test the
// session is destroyed first, while its device still exists.
class TestDevConnection : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test and each data row. The switch is set without naming a connection, so
    // it outlives a test; without this reset a row that turns it on would change the header mode
    // that later tests expect to be 0.
    void init() { TQNetSetEncription(0); }

    void goodLogin_statusesAndRequest();
    void loginOutcome_data();
    void loginOutcome();
    void loginVariants_data();
    void loginVariants();
    void hashedCredentials_digestWholeInput();
    void start_refusals();
    void reconnect_carriesUserKey();
    void sessionState_traced_data();
    void sessionState_traced();
    void scramble_deviceDecides_data();
    void scramble_deviceDecides();
    void transaction_matchesSequence();
    void transaction_timesOutAndFailsWhenLoggedOut();
    void transaction_wokenBySessionLoss();
    void alarmReports_filteredBySubscription();
    void alarmSubscribe_whileReconnecting();
    void devInfo_trailingPart();
    void fiveFailures_resolveAgain();
    void stop_returnsPromptly_data();
    void stop_returnsPromptly();
    void silentDevice_endsSessionAndReconnects();
    void trickledMessage_endsSessionInTime_data();
    void trickledMessage_endsSessionInTime();
    void trickledLoginReply_failsInTime();
};

void TestDevConnection::goodLogin_statusesAndRequest()
{
    ScriptedDevice dev;
    Session s;
    QVERIFY(Start(s, dev.Port(), false));
    QVERIFY(s.rec.WaitFor(TQNetMsgLoginSuccess, 5000));
    QCOMPARE(s.rec.Statuses(), kGoodLogin);

    const auto logins = dev.Logins();
    QCOMPARE(logins.size(), size_t(1));
    const auto& req = logins[0];
    QCOMPARE(req.head.MsgType, uint16_t(31));
    QCOMPARE(req.head.MsgSubType, uint16_t(0));
    // 36 bytes of user name, 36 of password, the user key at offset 72 and the flags at offset 76
    // make 80.
    QCOMPARE(req.head.MsgSize, 80u);
    QCOMPARE(req.head.Mode(), uint8_t(0));
    QCOMPARE(req.head.ExtLen(), 0u);
    QCOMPARE(Text(req.body, 0, 36), QByteArray("admin"));
    QCOMPARE(Text(req.body, 36, 36), QByteArray("pw-1234"));
    QCOMPARE(U32(req.body, 72), 0u); // first login: no user key yet
    QCOMPARE(U32(req.body, 76), 0u);
    QVERIFY(s.conn->IsLoggedIn());
    // The request carried key 0, so this value was learnt during the login.
    // reconnect_carriesUserKey expects it back in the second login.
    QCOMPARE(s.conn->UserKey(), 0x1234ABCDu);
}

// Each row is one way the device can answer a login and the single status it must lead to. The
// non-zero ack codes are refusals with statuses of their own; a malformed answer or none at all
// ends in the general failure.
void TestDevConnection::loginOutcome_data()
{
    QTest::addColumn<int>("ack");
    QTest::addColumn<uint>("replySize");
    QTest::addColumn<int>("tag");
    QTest::addColumn<bool>("reportFirst");
    QTest::addColumn<bool>("hangUp");
    QTest::addColumn<uint>("status");

    // Together with the 3281 row this pins the upper size limit: both carry ack 0, so the one
    // extra byte alone turns success into failure.
    QTest::newRow("accepted, longest reply") << 0 << 3280u << 0 << false << false << uint(TQNetMsgLoginSuccess);
    QTest::newRow("10 user logged in") << 10 << 1232u << 0 << false << false << uint(TQNetMsgLoginUserLogined);
    QTest::newRow("11 no user name") << 11 << 1232u << 0 << false << false << uint(TQNetMsgLoginNoUserName);
    QTest::newRow("12 password") << 12 << 1232u << 0 << false << false << uint(TQNetMsgLoginPasswordError);
    QTest::newRow("13 ip filter") << 13 << 1232u << 0 << false << false << uint(TQNetMsgIpFilter);
    QTest::newRow("14 user disabled") << 14 << 1232u << 0 << false << false << uint(TQNetMsgLoginUserDisable);
    QTest::newRow("15 change password") << 15 << 1232u << 0 << false << false << uint(TQNetMsgLoginForceChangePWD);
    QTest::newRow("16 close browser") << 16 << 1232u << 0 << false << false << uint(TQNetMsgLoginForceCloseBrowser);
    QTest::newRow("50 no right") << 50 << 1232u << 0 << false << false << uint(TQNetMsgLoginNoRight);
    QTest::newRow("66 too many users") << 66 << 1232u << 0 << false << false << uint(TQNetMsgOverMaxUser);
    // 99 has no status of its own and stands for the codes that fall through to the general
    // failure.
    QTest::newRow("other refusal") << 99 << 1232u << 0 << false << false << uint(TQNetMsgLoginFail);
    QTest::newRow("reply one byte too long") << 0 << 3281u << 0 << false << false << uint(TQNetMsgLoginFail);
    // The ack says accepted and the size is one that other rows use, so the tag alone causes the
    // refusal.
    QTest::newRow("another family") << 0 << 1232u << 0x4B4A << false << false << uint(TQNetMsgLoginFail);
    QTest::newRow("reply too short for a tag") << 0 << 7u << 0 << false << false << uint(TQNetMsgLoginFail);
    QTest::newRow("report before the reply") << 0 << 1232u << 0 << true << false << uint(TQNetMsgLoginFail);
    QTest::newRow("device hangs up") << 0 << 1232u << 0 << false << true << uint(TQNetMsgLoginFail);
}

// Plays one row against a fresh device and compares the whole status history, so an extra status
// fails the test just as a wrong one does.
void TestDevConnection::loginOutcome()
{
    QFETCH(int, ack);
    QFETCH(uint, replySize);
    QFETCH(int, tag);
    QFETCH(bool, reportFirst);
    QFETCH(bool, hangUp);
    QFETCH(uint, status);

    ScriptedDevice dev;
    ScriptedDevice::Behaviour b;
    b.ack = uint16_t(ack);
    b.replySize = replySize;
    b.tag = uint16_t(tag);
    b.reportFirst = reportFirst;
    b.hangUpOnLogin = hangUp;
    dev.SetBehaviour(b);

    Session s;
    // Subscribing gives the final alarm check its force: without a subscription some reports are
    // filtered out, and an empty list would prove nothing.
    QVERIFY(Start(s, dev.Port(), false, [](TQNetConnectionParamEx& p) { p.alarmSubscribe = 1; }));
    QVERIFY(s.rec.WaitFor(status, 5000));
    Statuses expected = {TQNetTypeP2P, TQNetMsgConnectStart, TQNetMsgConnectSuccess,
                         TQNetMsgLoginRequest, status};
    // Without auto-reconnect the first failure ends the task: stop, then look.
    TQNetConnectionStop(&s.conn);
    QCOMPARE(s.rec.Statuses(), expected);
    // A failed login without auto-reconnect must not lead to a second attempt.
    QCOMPARE(dev.Connections(), 1);
    // A report taken for the login reply is not an alarm.
    QVERIFY(s.rec.Alarms().empty());
}

// Shows how the login options turn into the message type and the flags word. Option B picks type
// 617 for 1 and 619 for 3, while 2 keeps type 31 and sets bit 1, as a non-zero option A does. A
// subscription sets bit 0.
void TestDevConnection::loginVariants_data()
{
    QTest::addColumn<int>("optionA");
    QTest::addColumn<int>("optionB");
    QTest::addColumn<int>("flagByte");
    QTest::addColumn<int>("subscribe");
    QTest::addColumn<int>("type");
    QTest::addColumn<uint>("flags");
    QTest::newRow("plain") << 0 << 0 << 0 << 0 << 31 << 0u;
    QTest::newRow("option B 1") << 0 << 1 << 0 << 0 << 617 << 0u;
    QTest::newRow("option B 2") << 0 << 2 << 0 << 0 << 31 << 2u;
    QTest::newRow("option B 3") << 0 << 3 << 0 << 0 << 619 << 0u;
    QTest::newRow("option A") << 5 << 0 << 0 << 0 << 31 << 2u;
    // The flag byte fills the top eight bits: 0xA5 shifted left by 24 is 0xA5000000.
    QTest::newRow("flag byte") << 0 << 0 << 0xA5 << 0 << 31 << 0xA5000000u;
    QTest::newRow("subscribed") << 0 << 0 << 0 << 1 << 31 << 1u;
    // Option B 3 gives type 619 and adds no flag. The word is 0x01000000 from the flag byte, 2
    // from option A and 1 from the subscription: 0x01000003.
    QTest::newRow("all together") << 1 << 3 << 0x01 << 1 << 619 << 0x01000003u;
}

void TestDevConnection::loginVariants()
{
    QFETCH(int, optionA);
    QFETCH(int, optionB);
    QFETCH(int, flagByte);
    QFETCH(int, subscribe);
    QFETCH(int, type);
    QFETCH(uint, flags);

    ScriptedDevice dev;
    Session s;
    QVERIFY(Start(s, dev.Port(), false, [&](TQNetConnectionParamEx& p) {
        p.loginOptionA = uint8_t(optionA);
        p.loginOptionB = uint8_t(optionB);
        p.loginFlag = uint8_t(flagByte);
        p.alarmSubscribe = uint8_t(subscribe);
    }));
    QVERIFY(s.rec.WaitFor(TQNetMsgLoginSuccess, 5000));
    const auto req = dev.Logins().at(0);
    QCOMPARE(int(req.head.MsgType), type);
    QCOMPARE(U32(req.body, 76), flags);
}

// With the SHA-256 credential flag the request takes another subtype and wider fields, and both
// user name and password travel as hex digests instead of text.
void TestDevConnection::hashedCredentials_digestWholeInput()
{
    // A password longer than one hash block still gets its full digest.
    static char longPassword[] = "a-password-of-sixty-characters-which-is-longer-than-55-bytes";
    // SHA-256 works on 64-byte blocks and appends at least one padding byte and an 8-byte length.
    // 60 + 1 + 8 = 69, so this password needs a second block, where 55 bytes would still fit in
    // one. Keep the length above 55 when changing the text.
    QCOMPARE(strlen(longPassword), size_t(60));
    ScriptedDevice dev;
    Session s;
    QVERIFY(Start(s, dev.Port(), false, [](TQNetConnectionParamEx& p) {
        p.password = longPassword;
        p.credentialFlags = TQNET_CREDENTIAL_SHA256;
    }));
    QVERIFY(s.rec.WaitFor(TQNetMsgLoginSuccess, 5000));
    const auto req = dev.Logins().at(0);
    QCOMPARE(req.head.MsgSubType, uint16_t(621));
    // Two fields of 256 bytes plus 8 bytes after them. A digest is 64 hex digits, so the rest of
    // each field is zero padding, which Text cuts off.
    QCOMPARE(req.head.MsgSize, 520u);
    QCOMPARE(Text(req.body, 0, 256),
             QCryptographicHash::hash("admin", QCryptographicHash::Sha256).toHex());
    QCOMPARE(Text(req.body, 256, 256),
             QCryptographicHash::hash(longPassword, QCryptographicHash::Sha256).toHex());
    QCOMPARE(U32(req.body, 512), 0u);
}

// Checks the limits at which a start is refused outright. An accepted start returns a handle
// without waiting for a login, so nothing has to listen on the ports used here.
void TestDevConnection::start_refusals()
{
    static char host[] = "127.0.0.1";
    // Name and password fields are 36 bytes wide in the plain login, so 35 characters plus the
    // terminating zero is the longest text that fits. The arrays are writable because the
    // parameter fields are plain char pointers.
    static char longName[] = "abcdefghijabcdefghijabcdefghijabcdef"; // 36
    static char okName[] = "abcdefghijabcdefghijabcdefghijabcde";    // 35
    struct Case {
        const char* name;
        uint32_t port;
        char* user;
        char* password;
        bool ok;
    } cases[] = {
        {"port 65535", 65535, okName, okName, true},
        {"port 65536", 65536, okName, okName, false},
        {"user of 36", 9000, longName, okName, false},
        {"password of 36", 9000, okName, longName, false},
    };
    for (const auto& c : cases) {
        TQNetConnectionParam p{};
        p.host = host;
        p.port = c.port;
        p.user = c.user;
        p.password = c.password;
        DevConnection* conn = TQNetConnectionStart(&p);
        QVERIFY2((conn != nullptr) == c.ok, c.name);
        // Called for refused starts as well, where conn is already null; either way the handle
        // must be null afterwards.
        TQNetConnectionStop(&conn);
        QVERIFY(conn == nullptr);
    }
    QVERIFY(TQNetConnectionStart(nullptr) == nullptr);
    QVERIFY(TQNetConnectionStartEx(nullptr) == nullptr);

    // A pool that cannot run the connection task fails the start cleanly.
    TQNetConnectionParam p{};
    p.host = host;
    p.port = 9000;
    // The failure is armed for this one start and cleared right after it, so that it cannot hit a
    // task created by a later test.
    tq::sl_inject_create_failures(1);
    DevConnection* conn = TQNetConnectionStart(&p);
    tq::sl_inject_create_failures(0);
    QVERIFY(conn == nullptr);

    // Null handles do nothing.
    TQNetConnectionStop(nullptr);
    // A pointer to a null handle is a different case from a null pointer, and both have to be
    // accepted.
    DevConnection* none = nullptr;
    TQNetConnectionStop(&none);
    QVERIFY(!TQNetSetIPAndPort(&none, host, 1));
    QVERIFY(!TQNetGetDevInfo(nullptr, nullptr, 1232));
    QVERIFY(!TQNetAlarmSubscribe(nullptr, true));
}

// Follows one connection across a dropped session and checks that the key from the first login is
// presented in the second.
void TestDevConnection::reconnect_carriesUserKey()
{
    ScriptedDevice dev;
    Session s;
    QVERIFY(Start(s, dev.Port(), true));
    QVERIFY(s.rec.WaitFor(TQNetMsgLoginSuccess, 5000));
    dev.DropSession();
    // The last argument is the occurrence to wait for. One success is recorded already, so without
    // it the wait would return at once, before the reconnect.
    QVERIFY(s.rec.WaitFor(TQNetMsgLoginSuccess, 5000, 2));
    // A lost session reconnects at once, without a new address resolution.
    Statuses expected = kGoodLogin;
    expected.insert(expected.end(), {TQNetMsgConnectClosed, TQNetMsgConnectStart,
                                     TQNetMsgConnectSuccess, TQNetMsgLoginRequest,
                                     TQNetMsgLoginSuccess});
    QCOMPARE(s.rec.Statuses(), expected);
    QCOMPARE(s.conn->ResolutionCount(), 1u);
    const auto logins = dev.Logins();
    QCOMPARE(logins.size(), size_t(2));
    QCOMPARE(U32(logins[0].body, 72), 0u);
    QCOMPARE(U32(logins[1].body, 72), 0x1234ABCDu);
}

// Each row lists the expected state changes in order. The first row runs through to the stop; the
// second ends at the second back-off, since what follows depends on when the stop arrives.
void TestDevConnection::sessionState_traced_data()
{
    QTest::addColumn<bool>("loginFails");
    QTest::addColumn<QStringList>("states");
    QTest::newRow("login, lost session, stop")
        << false
        << QStringList{"idle -> resolving", "resolving -> connecting", "connecting -> logging in",
                       "logging in -> online", "online -> connecting", "connecting -> logging in",
                       "logging in -> online", "online -> stopping", "stopping -> idle"};
    QTest::newRow("failed login backs off")
        << true
        << QStringList{"idle -> resolving", "resolving -> connecting", "connecting -> logging in",
                       "logging in -> back-off", "back-off -> connecting", "connecting -> logging in",
                       "logging in -> back-off"};
}

void TestDevConnection::sessionState_traced()
{
    QFETCH(bool, loginFails);
    QFETCH(QStringList, states);
    // Capturing starts before the connection exists, so that the first change, from idle to
    // resolving, is in the trace too.
    TraceCapture trace({"ConnStatus"});
    QVERIFY(trace.ok());
    ScriptedDevice dev;
    ScriptedDevice::Behaviour b;
    b.hangUpOnLogin = loginFails;
    dev.SetBehaviour(b);
    {
        // The session lives in its own block, so it is stopped and destroyed before the trace is
        // finished and read.
        Session s;
        QVERIFY(Start(s, dev.Port(), true));
        if (loginFails) {
            QVERIFY(s.rec.WaitFor(TQNetMsgLoginFail, 10000, 2));
            // The failure status may be recorded shortly before the state changes to back-off, so
            // the state is polled instead of compared once.
            QTRY_VERIFY_WITH_TIMEOUT(s.conn->GetState() == DevConnection::State::BackOff, 5000);
        } else {
            QVERIFY(s.rec.WaitFor(TQNetMsgLoginSuccess, 5000));
            QCOMPARE(s.conn->GetState(), DevConnection::State::Online);
            dev.DropSession();
            QVERIFY(s.rec.WaitFor(TQNetMsgLoginSuccess, 5000, 2));
        }
        TQNetConnectionStop(&s.conn);
    }
    QStringList seen;
    for (const QByteArray& line : trace.Finish().split('\n')) {
        // The marker is eight characters long, so the text from at + 8 on is just the change
        // itself, such as "idle -> resolving". Lines without the marker are skipped.
        const int at = line.indexOf(") state ");
        if (at >= 0)
            seen << QString::fromUtf8(line.mid(at + 8));
    }
    // Only the first states.size() entries are compared, because the back-off row has further
    // changes after its list. This comparison also fails on an empty trace, before last() is
    // reached, which needs at least one entry.
    QCOMPARE(seen.mid(0, states.size()), states);
    QCOMPARE(seen.last(), QStringLiteral("stopping -> idle"));
}

// The switch decides how the login request is sent, but the device's reply decides the mode for
// the rest of the session. The middle rows show it: with the switch on, a plain answer brings the
// session back to mode 0.
void TestDevConnection::scramble_deviceDecides_data()
{
    QTest::addColumn<bool>("switchOn");
    QTest::addColumn<bool>("replyScrambled");
    QTest::addColumn<int>("sessionMode");
    QTest::newRow("off, plain device") << false << false << 0;
    QTest::newRow("on, device answers plain") << true << false << 0;
    QTest::newRow("on, device answers scrambled") << true << true << 2;
    QTest::newRow("off, device answers scrambled") << false << true << 2;
}

void TestDevConnection::scramble_deviceDecides()
{
    QFETCH(bool, switchOn);
    QFETCH(bool, replyScrambled);
    QFETCH(int, sessionMode);

    TQNetSetEncription(switchOn ? 1 : 0);
    ScriptedDevice dev;
    ScriptedDevice::Behaviour b;
    b.replyScrambled = replyScrambled;
    dev.SetBehaviour(b);
    Session s;
    QVERIFY(Start(s, dev.Port(), false));
    QVERIFY(s.rec.WaitFor(TQNetMsgLoginSuccess, 5000));
    const auto login = dev.Logins().at(0);
    // The login goes out before the device has answered, so here the mode still follows the local
    // switch.
    QCOMPARE(int(login.head.Mode()), switchOn ? 2 : 0);
    QCOMPARE(Text(login.body, 0, 36), QByteArray("admin"));
    QCOMPARE(int(s.conn->ScrambleMode()), sessionMode);

    // A later request carries the session's mode and arrives intact.
    const std::vector<uint8_t> body = {9, 8, 7, 6, 5};
    // The last argument of MakeHead is the body size and must match the data, since data() passes
    // no length along.
    QVERIFY(s.conn->SendReq(s.conn->MakeHead(2000, 1, 5), body.data()));
    ScriptedDevice::Received r;
    QVERIFY(dev.WaitRequest(r, 3000));
    QCOMPARE(int(r.head.Mode()), sessionMode);
    QCOMPARE(r.head.MsgType, uint16_t(2000));
    QCOMPARE(r.body, body);
}

// The test plays the device by hand: it lets two near misses arrive before the real reply, so a
// looser match would return the wrong body.
void TestDevConnection::transaction_matchesSequence()
{
    ScriptedDevice dev;
    Session s;
    QVERIFY(Start(s, dev.Port(), false));
    QVERIFY(s.rec.WaitFor(TQNetMsgLoginSuccess, 5000));

    bool answered = false;
    // Static, so the buffer is not on the test's stack. The requester thread fills it, and the
    // test reads it only after the join.
    static MsgBuf reply;
    // Transaction blocks until the reply comes, so it runs on its own thread while this one
    // answers as the device.
    std::thread requester([&] {
        const uint32_t x = 0xCAFE;
        answered = s.conn->Transaction(s.conn->MakeHead(211, 7, 4), &x, reply, 5000);
    });
    ScriptedDevice::Received r;
    QVERIFY(dev.WaitRequest(r, 3000));
    QCOMPARE(r.head.MsgType, uint16_t(211));
    QCOMPARE(U32(r.body, 0), 0xCAFEu);

    MsgHeadWrap other = r.head;
    other.Seq = r.head.Seq + 1; // same type and subtype, another request's number
    QVERIFY(dev.Send(other, {'w', 'r', 'o', 'n', 'g'}));
    // The right sequence number with subtype 8 instead of 7: the number alone is not enough to
    // match either.
    MsgHeadWrap otherSub = r.head;
    otherSub.MsgSubType = 8;
    QVERIFY(dev.Send(otherSub, {'s', 'u', 'b'}));
    MsgHeadWrap right = r.head;
    right.AckFlag = 3;
    QVERIFY(dev.Send(right, {'r', 'i', 'g', 'h', 't'}));
    // The join also makes answered and reply safe to read here, as the other thread has finished
    // writing them.
    requester.join();

    QVERIFY(answered);
    QCOMPARE(reply.Head().Seq, r.head.Seq);
    QCOMPARE(reply.Head().AckFlag, uint16_t(3)); // the verdict is the caller's to read
    QCOMPARE(QByteArray(reinterpret_cast<char*>(reply.Body()), int(reply.BodySize())),
             QByteArray("right"));
}

// Covers the ways a request ends without a reply: not waiting at all, running out of time, and
// having no session to send on.
void TestDevConnection::transaction_timesOutAndFailsWhenLoggedOut()
{
    static MsgBuf reply;
    ScriptedDevice dev;
    Session s;
    QVERIFY(Start(s, dev.Port(), false));
    QVERIFY(s.rec.WaitFor(TQNetMsgLoginSuccess, 5000));

    // ms 0: whether it was sent.
    QVERIFY(s.conn->Transaction(s.conn->MakeHead(2001, 0, 0), nullptr, reply, 0));
    // No reply: false once ms have passed.
    QVERIFY(!s.conn->Transaction(s.conn->MakeHead(2001, 0, 0), nullptr, reply, 200));

    // Logged out (the device refuses the next login and hangs up): requests
    // fail at once instead of waiting.
    ScriptedDevice::Behaviour b;
    b.hangUpOnLogin = true;
    dev.SetBehaviour(b);
    dev.DropSession();
    // Waits until the connection itself has noticed the loss; before that a request could still be
    // sent and would then wait for its reply.
    QVERIFY(s.rec.WaitFor(TQNetMsgConnectClosed, 5000));
    const uint64_t t0 = tq::monotonic_ms();
    // The time-out of 20 s lies far above the 5 s limit checked next, so a request that waited it
    // out could not pass as an immediate failure.
    QVERIFY(!s.conn->Transaction(s.conn->MakeHead(2001, 0, 0), nullptr, reply, 20000));
    QVERIFY(tq::monotonic_ms() - t0 < 5000);
    QVERIFY(!s.conn->SendReq(s.conn->MakeHead(2001, 0, 0), nullptr));
}

void TestDevConnection::transaction_wokenBySessionLoss()
{
    static MsgBuf reply;
    ScriptedDevice dev;
    Session s;
    QVERIFY(Start(s, dev.Port(), true));
    QVERIFY(s.rec.WaitFor(TQNetMsgLoginSuccess, 5000));

    // Starts as true, so the false expected below can only have come from Transaction.
    bool answered = true;
    uint64_t waited = 0;
    std::thread requester([&] {
        const uint64_t t0 = tq::monotonic_ms();
        answered = s.conn->Transaction(s.conn->MakeHead(211, 1, 0), nullptr, reply, 20000);
        waited = tq::monotonic_ms() - t0;
    });
    ScriptedDevice::Received r;
    // Once the device has the request, the requester is past sending, so the drop hits a pending
    // transaction and not one refused up front.
    QVERIFY(dev.WaitRequest(r, 3000));
    dev.DropSession();
    requester.join();
    QVERIFY(!answered);
    QVERIFY2(waited < 5000, qPrintable(QString::number(waited)));
}

// Reports of subtype 191 reach the application only while subscribed, those of subtype 190
// regardless. The recorder keeps the subtypes in order of arrival.
void TestDevConnection::alarmReports_filteredBySubscription()
{
    ScriptedDevice dev;
    Session s;
    QVERIFY(Start(s, dev.Port(), false));
    QVERIFY(s.rec.WaitFor(TQNetMsgLoginSuccess, 5000));

    MsgHeadWrap report;
    report.MsgType = 890;
    report.MsgSubType = 191; // passed only while subscribed
    QVERIFY(dev.Send(report, {1, 2, 3}));
    // Sent second on the same connection on purpose: when this report has arrived, the one before
    // it has already been handled, so its absence shows filtering and not a delay.
    report.MsgSubType = 190; // always passed
    QVERIFY(dev.Send(report, {4}));
    QVERIFY(s.rec.WaitForAlarms(1, 3000));
    QCOMPARE(s.rec.Alarms(), std::vector<uint16_t>{190});

    QVERIFY(TQNetAlarmSubscribe(s.conn, true));
    ScriptedDevice::Received r;
    QVERIFY(dev.WaitRequest(r, 3000));
    QCOMPARE(r.head.MsgType, uint16_t(896));
    QCOMPARE(r.head.MsgSubType, uint16_t(196));
    QCOMPARE(r.head.MsgSize, 0u);

    // The other report type, 891, must come through as well, here with an empty body.
    report.MsgType = 891;
    report.MsgSubType = 191;
    QVERIFY(dev.Send(report, {}));
    QVERIFY(s.rec.WaitForAlarms(2, 3000));
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    QCOMPARE(s.rec.Alarms(), (std::vector<uint16_t>{190, 191}));

    QVERIFY(TQNetAlarmSubscribe(s.conn, false));
    QVERIFY(dev.WaitRequest(r, 3000));
    QCOMPARE(r.head.MsgSubType, uint16_t(198));
}

// A subscription made while logged out returns false but is remembered: it reaches the device as
// bit 0 of the flags in the next login.
void TestDevConnection::alarmSubscribe_whileReconnecting()
{
    ScriptedDevice dev;
    ScriptedDevice::Behaviour refuse;
    refuse.hangUpOnLogin = true;
    dev.SetBehaviour(refuse);
    Session s;
    QVERIFY(Start(s, dev.Port(), true));
    QVERIFY(s.rec.WaitFor(TQNetMsgLoginFail, 5000));
    QVERIFY(!TQNetAlarmSubscribe(s.conn, true)); // not logged in: not sent
    // The first failure may be reported before the connection counts as reconnecting, so this is
    // polled.
    QTRY_VERIFY_WITH_TIMEOUT(s.conn->Reconnecting(), 2000);

    // Back to default behaviour, so one of the following attempts succeeds.
    dev.SetBehaviour(ScriptedDevice::Behaviour());
    QVERIFY(s.rec.WaitFor(TQNetMsgLoginSuccess, 5000));
    const auto logins = dev.Logins();
    QCOMPARE(U32(logins.back().body, 76) & 1u, 1u); // the next login carries the wish
    QVERIFY(!s.conn->Reconnecting());
}

// The login reply is a fixed part of 1232 bytes followed by a trailing part, here 1500 - 1232 =
// 268 bytes. TQNetGetDevInfo serves the first, TQNetGetDevInfoEx the second.
void TestDevConnection::devInfo_trailingPart()
{
    ScriptedDevice dev;
    ScriptedDevice::Behaviour b;
    b.replySize = 1500;
    b.trailing = 268;
    dev.SetBehaviour(b);
    // Builds the same body the device sends for this behaviour, to compare the served bytes with.
    const auto body = ScriptedDevice::LoginReplyBody(b);

    Session s;
    LoginRsp rsp;
    QVERIFY(!TQNetGetDevInfo(nullptr, &rsp, sizeof rsp));
    QVERIFY(Start(s, dev.Port(), true));
    QVERIFY(s.rec.WaitFor(TQNetMsgLoginSuccess, 5000));

    QVERIFY(!TQNetGetDevInfo(s.conn, &rsp, 0));
    // Filled with 0xFF so that bytes left unwritten show up in the comparison.
    memset(&rsp, 0xFF, sizeof rsp);
    QVERIFY(TQNetGetDevInfo(s.conn, &rsp, sizeof rsp));
    QVERIFY(memcmp(&rsp, body.data(), 1232) == 0);
    QCOMPARE(rsp.trailingLength, uint16_t(268));

    // The buffer is larger than the 268 bytes available. The 0xFF filling makes the zeros after
    // them proof that the rest was cleared.
    std::vector<uint8_t> ex(1232, 0xFF);
    QVERIFY(TQNetGetDevInfoEx(s.conn, ex.data(), 1232));
    QVERIFY(memcmp(ex.data(), body.data() + 1232, 268) == 0);
    QVERIFY(std::all_of(ex.begin() + 268, ex.end(), [](uint8_t c) { return c == 0; }));

    // While reconnecting the reply is kept but only the trailing part is served.
    ScriptedDevice::Behaviour refuse;
    refuse.hangUpOnLogin = true;
    dev.SetBehaviour(refuse);
    dev.DropSession();
    QVERIFY(s.rec.WaitFor(TQNetMsgLoginFail, 5000));
    QVERIFY(!TQNetGetDevInfo(s.conn, &rsp, sizeof rsp));
    std::fill(ex.begin(), ex.end(), 0xFF);
    QVERIFY(TQNetGetDevInfoEx(s.conn, ex.data(), 100));
    // A buffer shorter than the trailing part gets its end, not its beginning: with 100 bytes
    // asked for, the copy starts at 1500 - 100 = 1400 and not at 1232.
    QVERIFY(memcmp(ex.data(), body.data() + 1500 - 100, 100) == 0);
}

void TestDevConnection::fiveFailures_resolveAgain()
{
    // Every login fails (the device hangs up): each failure pauses 1 s, and
    // the sixth attempt is preceded by a new address resolution.
    ScriptedDevice dev;
    ScriptedDevice::Behaviour b;
    b.hangUpOnLogin = true;
    dev.SetBehaviour(b);
    Session s;
    QVERIFY(Start(s, dev.Port(), true));
    // The second TQNetTypeP2P marks the second resolution; the five pauses of 1 s before it fit
    // well into the 15 s.
    QVERIFY(s.rec.WaitFor(TQNetTypeP2P, 15000, 2));
    QCOMPARE(s.conn->ResolutionCount(), 2u);
    const auto st = s.rec.Statuses();
    std::vector<uint32_t> upToSecondResolve;
    // The connection keeps running, so later statuses may already be recorded. Copying stops at
    // the second TQNetTypeP2P; the size check skips the first one, which opens the list. The
    // result has 1 + 5 * 4 + 1 = 22 entries.
    for (uint32_t x : st) {
        upToSecondResolve.push_back(x);
        if (x == TQNetTypeP2P && upToSecondResolve.size() > 1)
            break;
    }
    Statuses expected = {TQNetTypeP2P};
    for (int i = 0; i < 5; ++i)
        expected.insert(expected.end(), {TQNetMsgConnectStart, TQNetMsgConnectSuccess,
                                         TQNetMsgLoginRequest, TQNetMsgLoginFail});
    expected.push_back(TQNetTypeP2P);
    QCOMPARE(upToSecondResolve, expected);
    // The pauses between attempts are the 1 s ones.
    const uint64_t gap = s.rec.TimeOf(TQNetMsgConnectStart, 2) - s.rec.TimeOf(TQNetMsgLoginFail, 1);
    // Measured from the first failure to the second attempt. The lower bound leaves 100 ms for
    // timing, and the upper one rules out the 3 s pause used after a refusal.
    QVERIFY2(gap >= 900 && gap < 3000, qPrintable(QString::number(gap)));
}

// Each row names the point at which the connection is caught by the stop: one of its pauses, an
// idle session or a pending read.
void TestDevConnection::stop_returnsPromptly_data()
{
    QTest::addColumn<QString>("phase");
    QTest::newRow("resolution pause (5 s)") << "resolve";
    QTest::newRow("connect-failure pause (1 s)") << "connect";
    QTest::newRow("refusal pause (3 s)") << "refusal";
    QTest::newRow("logged in, idle") << "session";
    QTest::newRow("waiting for the login reply") << "login";
}

void TestDevConnection::stop_returnsPromptly()
{
    QFETCH(QString, phase);
    ScriptedDevice dev;
    ScriptedDevice::Behaviour b;
    if (phase == "refusal")
        b.ack = 12;
    dev.SetBehaviour(b);

    // A listener that never answers a login.
    uint16_t mutePort = 0;
    // Nothing accepts on this socket, yet a connect succeeds, because the system completes it from
    // the listen backlog. The connection can therefore send its login and is left waiting for the
    // reply.
    const int mute = tqtest::ListenOnLoopback(1, &mutePort);

    Session s;
    // The status that shows the wanted phase has been reached; the stop is issued right after it.
    uint32_t last = 0;
    if (phase == "resolve") {
        // A lookup by ID without an ID server to ask fails at once, and the
        // task pauses 5 s.
        QVERIFY(Start(s, dev.Port(), true, [](TQNetConnectionParamEx& p) { p.loginType = 1; }));
        last = TQNetMsgConnectFail;
    } else if (phase == "connect") {
        QVERIFY(Start(s, ClosedPort(), true));
        last = TQNetMsgConnectFail;
    } else if (phase == "refusal") {
        QVERIFY(Start(s, dev.Port(), true));
        last = TQNetMsgLoginPasswordError;
    } else if (phase == "session") {
        QVERIFY(Start(s, dev.Port(), true));
        last = TQNetMsgLoginSuccess;
    } else {
        QVERIFY(Start(s, mutePort, true));
        last = TQNetMsgLoginRequest;
    }
    QVERIFY(s.rec.WaitFor(last, 5000));
    const size_t before = s.rec.Statuses().size();
    const uint64_t t0 = tq::monotonic_ms();
    TQNetConnectionStop(&s.conn);
    const uint64_t took = tq::monotonic_ms() - t0;
    ::close(mute);
    QVERIFY(s.conn == nullptr);
    // The shortest pause is 1 s, so a stop that sat one out would miss the 100 ms by far.
    QVERIFY2(took < 100, qPrintable(QStringLiteral("Stop took %1 ms").arg(took)));
    QCOMPARE(s.rec.Statuses().size(), before); // nothing is reported after a stop
}

void TestDevConnection::silentDevice_endsSessionAndReconnects()
{
    ScriptedDevice dev;
    ScriptedDevice::Behaviour silent;
    silent.silentAfterLogin = true;
    dev.SetBehaviour(silent);
    Session s;
    QVERIFY(Start(s, dev.Port(), true));
    QVERIFY(s.rec.WaitFor(TQNetMsgLoginSuccess, 5000));
    // Meant for the next session, which has to answer. The session in progress must stay silent,
    // or it would not be ended below.
    dev.SetBehaviour(ScriptedDevice::Behaviour());
    QVERIFY(s.rec.WaitFor(TQNetMsgConnectClosed, 30000));
    const uint64_t lasted = s.rec.TimeOf(TQNetMsgConnectClosed) - s.rec.TimeOf(TQNetMsgLoginSuccess);
    // Four heartbeats go unanswered (5, 10, 15, 20 s); the fifth tick ends it.
    QVERIFY2(lasted >= 24500 && lasted <= 26500, qPrintable(QString::number(lasted)));
    // The fifth tick closes the session instead of sending again, so the device has seen four. The
    // new session's first heartbeat is still 5 s away.
    QCOMPARE(dev.Heartbeats(), 4);

    QVERIFY(s.rec.WaitFor(TQNetMsgLoginSuccess, 5000, 2));
    const auto st = s.rec.Statuses();
    const Statuses tail(st.end() - 5, st.end());
    QCOMPARE(tail, (Statuses{TQNetMsgConnectClosed, TQNetMsgConnectStart, TQNetMsgConnectSuccess,
                             TQNetMsgLoginRequest, TQNetMsgLoginSuccess}));
    // Like a dropped session, one ended for silence reconnects to the address already known.
    QCOMPARE(s.conn->ResolutionCount(), 1u);
}

// With 0 the header itself comes in slowly; with 16 the header is complete at once and only the
// body is slow. Both must run into the same time limit.
void TestDevConnection::trickledMessage_endsSessionInTime_data()
{
    QTest::addColumn<int>("atOnce"); // bytes that arrive before the trickle
    QTest::newRow("header trickles") << 0;
    QTest::newRow("body trickles") << 16;
}

// Bytes keep arriving, so a limit on the gap between them would never strike; the limit has to
// cover the message as a whole.
void TestDevConnection::trickledMessage_endsSessionInTime()
{
    QFETCH(int, atOnce);
    ScriptedDevice dev;
    ScriptedDevice::Behaviour b;
    b.answerHeartbeats = false; // their answers would land inside the trickle
    dev.SetBehaviour(b);
    Session s;
    QVERIFY(Start(s, dev.Port(), false));
    QVERIFY(s.rec.WaitFor(TQNetMsgLoginSuccess, 5000));
    const uint64_t login = s.rec.TimeOf(TQNetMsgLoginSuccess);

    // An alarm report of 200 bytes at four bytes a second would take close
    // to a minute; the message must be whole within the 15 s time-out.
    MsgHeadWrap report;
    report.MsgType = 890;
    report.MsgSubType = 191;
    const uint64_t began = tq::monotonic_ms();
    // The 250 is the pause in milliseconds per byte. Trickle runs on its own thread so that this
    // one can wait for the close meanwhile.
    std::thread device([&] { dev.Trickle(report, std::vector<uint8_t>(200, 7), size_t(atOnce), 250); });
    const bool closed = s.rec.WaitFor(TQNetMsgConnectClosed, 25000);
    // Joined before the result is checked: a failing QVERIFY returns from the test, and destroying
    // a thread that has not been joined ends the program.
    device.join();
    QVERIFY(closed);
    const uint64_t lasted = s.rec.TimeOf(TQNetMsgConnectClosed) - began;
    QVERIFY2(lasted >= 14500 && lasted <= 16500, qPrintable(QString::number(lasted)));
    QVERIFY(s.rec.Alarms().empty());

    // The heartbeats kept their 5 s grid while the message trickled in.
    const auto beats = dev.HeartbeatTimes();
    // Also guards the loop, which reads two entries. The beats at 5 s and 10 s fall well inside
    // the 15 s; one at 15 s may coincide with the close, so it is not required.
    QVERIFY2(beats.size() >= 2, qPrintable(QString::number(beats.size())));
    for (size_t i = 0; i < 2; ++i) {
        // Beat i is due 5000 * (i + 1) ms after the login: a second beat at 10020 ms is off by 20.
        // The values are signed because a beat may come early, which would wrap around in unsigned
        // arithmetic.
        const int64_t off = int64_t(beats[i] - login) - int64_t(5000 * (i + 1));
        QVERIFY2(off > -500 && off < 500, qPrintable(QStringLiteral("heartbeat %1 off by %2 ms").arg(i).arg(off)));
    }
}

// The same whole-message limit for the login reply, counted from the login request. Running out of
// time is reported as a failed login, not as a closed connection.
void TestDevConnection::trickledLoginReply_failsInTime()
{
    ScriptedDevice dev;
    ScriptedDevice::Behaviour b;
    b.trickleLoginMs = 250;
    dev.SetBehaviour(b);
    Session s;
    QVERIFY(Start(s, dev.Port(), false));
    QVERIFY(s.rec.WaitFor(TQNetMsgLoginFail, 25000));
    const uint64_t waited = s.rec.TimeOf(TQNetMsgLoginFail) - s.rec.TimeOf(TQNetMsgLoginRequest);
    QVERIFY2(waited >= 14500 && waited <= 16500, qPrintable(QString::number(waited)));
    QCOMPARE(s.rec.Count(TQNetMsgLoginSuccess), 0);
}

// Provides main with a QCoreApplication, so the tests need no display. The moc file is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestDevConnection)
#include "tst_devconnection.moc"
