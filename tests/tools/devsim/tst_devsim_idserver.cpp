// The simulator's ID servers and media-port probe, read as plain text and
// bytes: the answers for its devices' IDs, each fault, and the settings
// that configure them.
#include "ConfigLoader.h"
#include "DevSim.h"
#include "LoopbackSocket.h"

#include <QtTest>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// Sends request and reads until the server closes (at most 5 s).
std::string Exchange(uint16_t port, const std::string& request)
{
    const int fd = tqtest::ConnectToLoopback(port);
    // A failed connection is returned as text, so the caller's comparison fails and prints the
    // reason.
    if (fd < 0)
        return "(no connection)";
    timeval tv{5, 0};
    // The timeout applies to each recv(). When it runs out, recv() returns -1 and the loop ends
    // with the bytes received so far.
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    tqtest::SendAll(fd, request.data(), request.size());
    std::string out;
    char buf[1024];
    ssize_t n;
    // Reading until the close joins a reply sent in two parts, so the "split" rows can expect the
    // same text as an undisturbed reply. Appending by length keeps zero bytes, which the probe's
    // binary answers contain.
    while ((n = ::recv(fd, buf, sizeof buf, 0)) > 0)
        out.append(buf, size_t(n));
    ::close(fd);
    return out;
}

std::string HttpQuery(const std::string& id)
{
    // The ID is inserted as it is: "ID%2D0001" reaches the server still encoded. The second
    // question mark follows the ID directly, and the server must not take it as part of the ID.
    return "GET /queryinfo.php?DevID=" + id
           + "? HTTP/1.1\r\nAccept: */*\r\nAccept-Language: zh-cn\r\nHost: x\r\n\r\n";
}

std::string DirectoryQuery(const std::string& id)
{
    return "DIRGETSVRINFO BMSP/0.3\r\nID:" + id + "\r\n\r\n\r\n";
}

} // namespace

// Every test gets a new simulator with two devices, of which only the first has an ID and a probe
// port. The table tests choose a fault by its name, set it on the running server and compare the
// reply byte for byte.
class TestDevSimIdServer : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { m_sim.reset(); }

    void http_data();
    void http();
    void directory_data();
    void directory();
    void silence_holdsUntilCleared();
    void probe();
    void configuration();

private:
    std::unique_ptr<devsim::DevSim> m_sim;
    // Kept as text because it replaces %1 in the expected replies.
    std::string m_port;
};

void TestDevSimIdServer::init()
{
    devsim::SimSettings s;
    // Port 0 lets the system pick a free port for each server; the tests ask idServer() for the
    // real numbers after the start.
    s.idHttpPort = 0;
    s.idDirectoryPort = 0;
    m_sim = std::make_unique<devsim::DevSim>(s);
    auto cfg = devsim::MakeTestDevice();
    cfg.profile.deviceId = "ID-0001";
    // Here too 0 asks for any free port. It differs from leaving the setting alone, which gives
    // the second device no probe at all, as probe() checks.
    cfg.probePort = 0;
    m_sim->addDevice(cfg);
    m_sim->addDevice(devsim::MakeTestDevice()); // no ID: not served
    std::string error;
    QVERIFY2(m_sim->start(&error), error.c_str());
    m_port = std::to_string(m_sim->device(0).port());
}

void TestDevSimIdServer::http_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("body"); // %1: the device's port
    QTest::newRow("known ID") << "ID-0001" << "none"
        << "<response><DevID>ID-0001</DevID><RemoteIP>127.0.0.1</RemoteIP><MediaPort>%1</MediaPort></response>";
    QTest::newRow("percent-encoded ID") << "ID%2D0001" << "none"
        << "<response><DevID>ID-0001</DevID><RemoteIP>127.0.0.1</RemoteIP><MediaPort>%1</MediaPort></response>";
    QTest::newRow("unknown ID") << "ID-0002" << "none" << "<response><Error>unknown device</Error></response>";
    // 99999 does not fit into 16 bits, whose largest value is 65535, so no client can use it as a
    // port.
    QTest::newRow("bad port") << "ID-0001" << "badPort"
        << "<response><DevID>ID-0001</DevID><RemoteIP>127.0.0.1</RemoteIP><MediaPort>99999</MediaPort></response>";
    QTest::newRow("missing element") << "ID-0001" << "missingElement"
        << "<response><DevID>ID-0001</DevID><RemoteIP>127.0.0.1</RemoteIP></response>";
    // Only the closing response tag is left out; the elements before it are complete.
    QTest::newRow("no end marker") << "ID-0001" << "noEndMarker"
        << "<response><DevID>ID-0001</DevID><RemoteIP>127.0.0.1</RemoteIP><MediaPort>%1</MediaPort>";
    QTest::newRow("in two parts") << "ID-0001" << "split"
        << "<response><DevID>ID-0001</DevID><RemoteIP>127.0.0.1</RemoteIP><MediaPort>%1</MediaPort></response>";
}

void TestDevSimIdServer::http()
{
    QFETCH(QString, id);
    QFETCH(QString, fault);
    QFETCH(QString, body);
    devsim::IdFault f;
    QVERIFY(devsim::ParseIdFault(fault.toStdString(), f));
    m_sim->idServer()->setFault(f);
    const std::string reply = Exchange(m_sim->idServer()->httpPort(), HttpQuery(id.toStdString()));
    // The status is 200 in every row, for an unknown ID as well: errors are reported in the body
    // alone.
    QVERIFY2(reply.rfind("HTTP/1.1 200 OK\r\n", 0) == 0, reply.c_str());
    const std::string got = reply.substr(reply.find("\r\n\r\n") + 4);
    // Rows without %1, such as the bad port, pass through the replacement unchanged.
    const std::string want = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                             + body.replace("%1", QString::fromStdString(m_port)).toStdString();
    QCOMPARE(got, want);
    Json::Value e;
    QVERIFY(m_sim->log().waitFor([](const Json::Value& v) { return v["event"] == "http"; }, 1000, 0, &e));
    // The log holds the decoded ID, so the row "ID%2D0001" must be logged as "ID-0001".
    QCOMPARE(QString::fromStdString(e["id"].asString()), QString(id).replace("%2D", "-"));
}

void TestDevSimIdServer::directory_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reply"); // %1: the device's port
    QTest::newRow("known ID") << "ID-0001" << "none" << "IP: 127.0.0.1\r\nSTREAM_PORT: %1\r\n";
    QTest::newRow("unknown ID") << "ID-0002" << "none" << "ERROR: unknown device\r\n";
    QTest::newRow("bad port") << "ID-0001" << "badPort" << "IP: 127.0.0.1\r\nSTREAM_PORT: 99999\r\n";
    QTest::newRow("missing element") << "ID-0001" << "missingElement" << "IP: 127.0.0.1\r\n";
    QTest::newRow("in two parts") << "ID-0001" << "split" << "IP: 127.0.0.1\r\nSTREAM_PORT: %1\r\n";
}

void TestDevSimIdServer::directory()
{
    QFETCH(QString, id);
    QFETCH(QString, fault);
    QFETCH(QString, reply);
    devsim::IdFault f;
    QVERIFY(devsim::ParseIdFault(fault.toStdString(), f));
    m_sim->idServer()->setFault(f);
    // This reply has no header to cut off, so all that arrives up to the close is compared.
    const std::string got = Exchange(m_sim->idServer()->directoryPort(), DirectoryQuery(id.toStdString()));
    QCOMPARE(got, reply.replace("%1", QString::fromStdString(m_port)).toStdString());
}

void TestDevSimIdServer::silence_holdsUntilCleared()
{
    m_sim->idServer()->setFault(devsim::IdFault::Silence);
    // Exchange() would not return before the server closes or the timeout passes, so the test
    // holds the socket itself and can clear the fault in between.
    const int fd = tqtest::ConnectToLoopback(m_sim->idServer()->directoryPort());
    QVERIFY(fd >= 0);
    const std::string q = DirectoryQuery("ID-0001");
    QVERIFY(tqtest::SendAll(fd, q.data(), q.size()));
    // The request has to be logged before the fault is cleared; cleared earlier, it could still
    // get a normal answer.
    QVERIFY(m_sim->log().waitFor([](const Json::Value& v) { return v["event"] == "directory"; }, 5000));
    // Clearing the fault lets the held connection go, unanswered.
    m_sim->idServer()->setFault(devsim::IdFault::None);
    char c;
    // A result of 0 is an orderly close without a single byte of answer; an error would give -1.
    QCOMPARE(::recv(fd, &c, 1, 0), ssize_t(0));
    ::close(fd);
}

void TestDevSimIdServer::probe()
{
    const uint16_t port = m_sim->device(0).probePort();
    QVERIFY(port != 0);
    QCOMPARE(m_sim->device(1).probePort(), uint16_t(0));
    // The length is given because the request contains zero bytes; without it the string would end
    // after the first byte.
    const std::string good = Exchange(port, std::string("\x01\0\0\0\0\0\0\0", 8));
    QCOMPARE(good.size(), size_t(16));
    QCOMPARE(uint8_t(good[0]), uint8_t(1));
    uint16_t media;
    // The port is two bytes at offset 8, copied out in the byte order of the host.
    memcpy(&media, good.data() + 8, 2);
    QCOMPARE(media, m_sim->device(0).port());
    // A request with another first byte is still answered at full length, but with 16 zero bytes.
    const std::string bad = Exchange(port, std::string("\x02\0\0\0\0\0\0\0", 8));
    QCOMPARE(bad, std::string(16, '\0'));
}

void TestDevSimIdServer::configuration()
{
    devsim::SimFile f;
    std::string error;
    QVERIFY2(devsim::ConfigLoader::loadText(R"({
        "idServer": {"httpPort": 0, "directoryPort": 7026, "fault": "badPort"},
        "devices": [{"accounts": [{"user": "a"}], "probePort": 0,
                     "profile": {"searchAnswerLength": 600}, "faults": {"searchDelayMs": 300}}]
    })", "", f, &error), error.c_str());
    // A port of 0 must survive loading as 0, since it means "any free port" and not "no server".
    QCOMPARE(f.settings.idHttpPort, 0);
    QCOMPARE(f.settings.idDirectoryPort, 7026);
    // The fault stays a name in the settings; ParseIdFault() turns such names into the enum that
    // setFault() takes.
    QCOMPARE(f.settings.idFault, std::string("badPort"));
    QCOMPARE(f.devices[0].probePort, 0);
    QCOMPARE(f.devices[0].profile.searchAnswerLength, size_t(600));
    QCOMPARE(f.devices[0].faults.searchDelayMs, 300);
}

QTEST_GUILESS_MAIN(TestDevSimIdServer)
#include "tst_devsim_idserver.moc"
