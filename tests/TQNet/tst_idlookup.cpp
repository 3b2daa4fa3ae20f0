// Devices reached by ID through the simulator's ID servers on their fixed
// ports (80 and 7026), in a network namespace of the test's own: both
// lookups lead to a login at the address they name, and every reply or
// request that must not be trusted fails the lookup, with nothing sent when
// the ID or server could reshape the request.
#include "AddressLookup.h"
#include "DevConnection.h"
#include "DevSim.h"
#include "NamespaceNet.h"
#include "TestSession.h"
#include "TQNet.h"

#include <QtTest>

namespace {

using Statuses = std::vector<uint32_t>;
const char kId[] = "ID-0001";

// Without an event it matches any entry of the ID servers, which lets a test prove that nothing
// was heard at all. The pointer is captured, not the text, so pass a literal or something that
// outlives the predicate.
devsim::RequestLog::Predicate IdServer(const char* event = nullptr)
{
    return [event](const Json::Value& e) {
        return e["conn"] == "idserver" && (!event || e["event"] == event);
    };
}

} // namespace

// The directory entry is swapped once for the whole run, while init() and cleanup() give each data
// row its own simulator. Its log thus starts empty, which the checks for a count of zero depend
// on.
class TestIdLookup : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void lookup_data();
    void lookup();
    void stopDuringLookup_data();
    void stopDuringLookup();

private:
    bool StartById(TestSession& s, const QByteArray& id, uint32_t type, const QByteArray& server);

    std::unique_ptr<devsim::DevSim> m_sim;
    // Stays empty if initTestCase() skips before the swap, and then cleanupTestCase() has nothing
    // to put back.
    std::string m_oldDirectory;
    // The connection parameters point into these two arrays, so they are members and not locals of
    // StartById().
    QByteArray m_id, m_server;
};

void TestIdLookup::initTestCase()
{
    // A skip here keeps all the tests from running, since the simulator could not count on having
    // the fixed ports to itself.
    if (!nsnet::OwnNamespace())
        QSKIP("needs a network namespace of its own (unshare -n)");
    // The simulator's directory server stands in for a built-in one.
    m_oldDirectory = tqnet::SetDirectoryServer(0, "127.0.0.1");
}

void TestIdLookup::cleanupTestCase()
{
    if (!m_oldDirectory.empty())
        tqnet::SetDirectoryServer(0, m_oldDirectory);
}

void TestIdLookup::init()
{
    TQNetSetEncription(0);
    devsim::SimSettings s;
    // The simulator takes its ports from the SDK's own constants, so both sides agree on them
    // without the test passing any.
    s.idHttpPort = tqnet::kDdnsPort;
    s.idDirectoryPort = tqnet::kDirectoryPort;
    m_sim = std::make_unique<devsim::DevSim>(s);
    auto cfg = devsim::MakeTestDevice("admin", "sim-pass");
    cfg.profile.deviceId = kId;
    m_sim->addDevice(cfg);
    std::string error;
    QVERIFY2(m_sim->start(&error), error.c_str());
}

void TestIdLookup::cleanup()
{
    // Destroying the simulator gives up the fixed ports, which the next init() needs again.
    m_sim.reset();
}

bool TestIdLookup::StartById(TestSession& s, const QByteArray& id, uint32_t type,
                             const QByteArray& server)
{
    m_id = id;
    m_server = server;
    return s.Start(0, "sim-pass", false, [&](TQNetConnectionParamEx& p) {
        p.host = m_id.data();
        p.loginType = type;
        // A null array becomes a null pointer, meaning no server was given; an empty but non-null
        // one would be passed as an empty string.
        p.idServer = m_server.isNull() ? nullptr : m_server.data();
    });
}

void TestIdLookup::lookup_data()
{
    QTest::addColumn<uint>("type");
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<QByteArray>("server");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<bool>("asked"); // whether the ID server heard from us

    const uint ddns = TQNetLoginDdns;
    const uint dir = TQNetLoginDirectory;
    const QByteArray id(kId), local("127.0.0.1");
    QTest::newRow("dynamic DNS") << ddns << id << local << "none" << true << true;
    QTest::newRow("directory") << dir << id << local << "none" << true << true;
    // A split answer is still a good one: the lookup has to go on reading until it is complete.
    QTest::newRow("dynamic DNS, answer in two parts") << ddns << id << local << "split" << true << true;
    QTest::newRow("directory, lines in two parts") << dir << id << local << "split" << true << true;

    QTest::newRow("dynamic DNS, unknown ID") << ddns << QByteArray("ID-9999") << local << "none" << false << true;
    QTest::newRow("directory, unknown ID") << dir << QByteArray("ID-9999") << local << "none" << false << true;
    // 99999 is above 65535, the highest port. Cut to 16 bits it would turn into 34463, a valid but
    // wrong port, so the lookup has to fail instead.
    QTest::newRow("dynamic DNS, port 99999") << ddns << id << local << "badPort" << false << true;
    QTest::newRow("directory, port 99999") << dir << id << local << "badPort" << false << true;
    QTest::newRow("dynamic DNS, no MediaPort") << ddns << id << local << "missingElement" << false << true;
    QTest::newRow("directory, no STREAM_PORT line") << dir << id << local << "missingElement" << false << true;
    QTest::newRow("dynamic DNS, no end marker") << ddns << id << local << "noEndMarker" << false << true;

    // Put into an HTTP request as it stands, this ID would end its line and add a Host header. The
    // rows from here on expect a refusal before the ID server hears anything.
    QTest::newRow("dynamic DNS, CR LF in the ID")
        << ddns << QByteArray("ID-0001\r\nHost: x") << local << "none" << false << false;
    QTest::newRow("directory, CR LF in the ID")
        << dir << QByteArray("ID-0001\r\n\r\n") << local << "none" << false << false;
    // A space separates the parts of an HTTP request line, so an ID with one in it would cut the
    // path short.
    QTest::newRow("dynamic DNS, space in the ID")
        << ddns << QByteArray("ID 0001") << local << "none" << false << false;
    QTest::newRow("dynamic DNS, CR LF in the server")
        << ddns << id << QByteArray("127.0.0.1\r\nX: y") << "none" << false << false;
    QTest::newRow("dynamic DNS, no server") << ddns << id << QByteArray() << "none" << false << false;
    QTest::newRow("directory, server not built in")
        << dir << id << QByteArray("localhost") << "none" << false << false;
}

void TestIdLookup::lookup()
{
    QFETCH(uint, type);
    QFETCH(QByteArray, id);
    QFETCH(QByteArray, server);
    QFETCH(QString, fault);
    QFETCH(bool, loggedIn);
    QFETCH(bool, asked);
    devsim::IdFault f;
    // Catches a misspelled fault name in the table, which could otherwise run the row with the
    // wrong fault.
    QVERIFY(devsim::ParseIdFault(fault.toStdString(), f));
    m_sim->idServer()->setFault(f);

    TestSession s;
    QVERIFY(StartById(s, id, type, server));
    if (loggedIn) {
        QVERIFY(s.rec.WaitFor(TQNetMsgLoginSuccess, 10000));
        // The list is compared whole, so the lookup must not add a status of its own, and each
        // step may be reported just once and in this order.
        QCOMPARE(s.rec.Statuses(), (Statuses{TQNetTypeP2P, TQNetMsgConnectStart, TQNetMsgConnectSuccess,
                                             TQNetMsgLoginRequest, TQNetMsgLoginSuccess}));
        std::string host;
        uint16_t port = 0;
        s.conn->Address(host, port);
        QCOMPARE(host, std::string("127.0.0.1"));
        // StartById() is never told the device's port, so a match shows that it came from the
        // lookup's answer.
        QCOMPARE(port, m_sim->device(0).port());
    } else {
        QVERIFY(s.rec.WaitFor(TQNetMsgConnectFail, 20000));
        // Stopping first makes the list of statuses final. The lone failure, with no
        // TQNetMsgConnectStart before it, shows that no connection to a device was begun.
        TQNetConnectionStop(&s.conn);
        QCOMPARE(s.rec.Statuses(), Statuses{TQNetMsgConnectFail});
        QCOMPARE(m_sim->log().count(devsim::RequestLog::ofType(31)), size_t(0));
    }
    if (asked) {
        Json::Value heard;
        QVERIFY(m_sim->log().waitFor(IdServer(type == TQNetLoginDdns ? "http" : "directory"), 1000, 0, &heard));
        // The ID must arrive unchanged, also in the rows where it is unknown to the server.
        QCOMPARE(QByteArray::fromStdString(heard["id"].asString()), id);
    } else {
        // The connection has already failed and been stopped by now, so no late request can follow
        // this count.
        QCOMPARE(m_sim->log().count(IdServer()), size_t(0));
    }
}

void TestIdLookup::stopDuringLookup_data()
{
    QTest::addColumn<uint>("type");
    QTest::newRow("dynamic DNS") << uint(TQNetLoginDdns);
    QTest::newRow("directory") << uint(TQNetLoginDirectory);
}

void TestIdLookup::stopDuringLookup()
{
    QFETCH(uint, type);
    m_sim->idServer()->setFault(devsim::IdFault::Silence);
    TestSession s;
    QVERIFY(StartById(s, kId, type, "127.0.0.1"));
    // The clock may start only when the server has logged the request; before that, the stop could
    // come ahead of the lookup and prove nothing.
    QVERIFY(m_sim->log().waitFor(IdServer(type == TQNetLoginDdns ? "http" : "directory"), 5000));
    const uint64_t t0 = tq::monotonic_ms();
    TQNetConnectionStop(&s.conn);
    const uint64_t took = tq::monotonic_ms() - t0;
    QVERIFY2(took < 100, qPrintable(QString("the stop took %1 ms").arg(took)));
    // A stop during the lookup is not a failure: not even TQNetMsgConnectFail may be reported.
    QVERIFY(s.rec.Statuses().empty());
}

QTEST_GUILESS_MAIN(TestIdLookup)
#include "tst_idlookup.moc"
