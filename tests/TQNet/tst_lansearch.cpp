// LAN search and network settings by broadcast against the device
// simulator on the search port (9333), in a network namespace of the test's
// own: one search per local address, each device delivered once, the quiet
// window that ends a search, answers cut or filled to their record, the
// settings request and the bound of its wait.
#include "DevSim.h"
#include "NamespaceNet.h"
#include "TQNet.h"
#include "Threadpool/tq_sync.h"

#include <QtTest>

#include <arpa/inet.h>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// The simulator and BindSearchPort both bind this port, so a test that brings its own responder
// starts no DevSim beside it.
constexpr uint16_t kSearchPort = 9333;

// Collects what one search delivers. Callbacks may arrive on another thread, so records and end
// count share one mutex. Use a fresh object for each search: m_ends is never reset, so a second
// WaitEnd on the same object would return at once.
class Found {
public:
    static void OnFound(const SearchDevRsp* r, void* user)
    {
        auto* self = static_cast<Found*>(user);
        std::lock_guard<std::mutex> lock(self->m_mutex);
        // A null record marks the end of the search. Ends are counted rather than flagged, so a
        // second end would show up in Ends(). A real record is copied here, so the tests don't
        // depend on the pointer after the callback returns.
        if (r)
            self->m_records.push_back(*r);
        else
            ++self->m_ends;
        self->m_cond.notify_all();
    }
    bool WaitEnd(int ms)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The predicate is checked before sleeping, so an end that came before this call is not
        // missed. False means the time ran out first.
        return m_cond.wait_for(lock, std::chrono::milliseconds(ms), [&] { return m_ends > 0; });
    }
    std::vector<SearchDevRsp> Records()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_records;
    }
    int Ends()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_ends;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cond;
    std::vector<SearchDevRsp> m_records;
    int m_ends = 0;
};

// Runs one search and returns true once its end was reported, false when that takes more than ten
// seconds. The records stay in f for the caller to check.
bool Search(Found& f, uint8_t option = 0)
{
    TQNetSearchParam p{};
    p.callback = &Found::OnFound;
    p.userParam = &f;
    p.option = option;
    TQNetSearchDev(&p);
    return f.WaitEnd(10000);
}

// The user name and password here are the ones SettingsFor sends, so a settings request with
// "sim-pass" is accepted. The name tells devices apart in the delivered records, and the MAC is
// what the search uses to recognise a device it already has.
devsim::DeviceConfig Device(const char* name, const char* mac)
{
    devsim::DeviceConfig c = devsim::MakeTestDevice("admin", "sim-pass");
    c.profile.name = name;
    c.profile.mac = mac;
    return c;
}

devsim::SimSettings Broadcast()
{
    devsim::SimSettings s;
    // The wildcard address lets requests sent from each local address arrive, those from the lo:1
    // alias as well as those from 127.0.0.1.
    s.searchHost = "0.0.0.0";
    s.searchPort = kSearchPort;
    return s;
}

devsim::RequestLog::Predicate SearchRequest()
{
    // Picks the search requests out of the simulator's log. Indexing a const Json::Value with an
    // absent key yields null, so entries without "conn" simply don't match.
    return [](const Json::Value& e) { return e["conn"] == "search" && e.isMember("type"); };
}

// Builds the 16-byte message header in host byte order: ack at offset 2, type at 4, body size at
// 8, sequence number at 12. The remaining bytes stay zero. The responder below reads the sequence
// number back from the same offset 12.
std::vector<uint8_t> Header(uint16_t ack, uint16_t type, uint32_t size, uint32_t seq)
{
    std::vector<uint8_t> h(16, 0);
    memcpy(&h[2], &ack, 2);
    memcpy(&h[4], &type, 2);
    memcpy(&h[8], &size, 4);
    memcpy(&h[12], &seq, 4);
    return h;
}

// A responder of the test's own on the search port; -1 when it cannot bind.
// A request that never comes fails the test after 15 s rather than hang it.
int BindSearchPort()
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    // Zeroing leaves the address at INADDR_ANY, which a UDP socket needs here to receive
    // broadcasts.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(kSearchPort);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    // Longer than the ten seconds a settings request waits. When it expires, recvfrom returns -1,
    // the responder thread leaves, and the test's join can return.
    const timeval bound{15, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
    return fd;
}

// The settings request for the named device, as the device pages fill it.
_NewNetMDevInfoReq_ SettingsFor(const char* mac, const char* password)
{
    // The request is filled by byte offset: leading text at 0, user at 16, password at 26, MAC at
    // 80. Zeroing first leaves the texts terminated. A password of more than 54 bytes would run
    // into the MAC, as 26 + 54 = 80.
    _NewNetMDevInfoReq_ r{};
    uint8_t* b = reinterpret_cast<uint8_t*>(&r);
    memcpy(b, "12", 2);
    memcpy(b + 16, "admin", 5);
    memcpy(b + 26, password, strlen(password));
    memcpy(b + 80, mac, strlen(mac));
    return r;
}

} // namespace

// Qt runs the slots in the order declared, and the tests share the namespace's interfaces and
// routes. What one test changes there, such as an alias or the state of loopback, must be undone
// before the next, because several tests count exactly one request for the one address left.
class TestLanSearch : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void everyAddress_oneRecordPerDevice();
    void requestTypeByOption_data();
    void requestTypeByOption();
    void sameMac_deliveredOnce_data();
    void sameMac_deliveredOnce();
    void quietWindow_data();
    void quietWindow();
    void answerLength_data();
    void answerLength();
    void noInterfaceUp_onlyTheEnd();
    void settings_data();
    void settings();
    void settings_otherAnswersFirst();
    void settings_strayDatagramsCannotHold();

private:
    bool RouteForSettings();
    // Set when the default route is the test's own, so that cleanupTestCase doesn't remove a route
    // it found in place.
    bool m_addedRoute = false;
};

void TestLanSearch::initTestCase()
{
    // The tests add addresses and routes and take loopback down, which must not happen to the
    // host's own network. A skip here skips every test function of the class.
    if (!nsnet::OwnNamespace())
        QSKIP("needs a network namespace of its own (unshare -n)");
}

// Called at the start of each settings test rather than once, because noInterfaceUp_onlyTheEnd
// runs before them and its loopback shutdown removes the route. A route that already exists is
// used as it is.
bool TestLanSearch::RouteForSettings()
{
    // The settings request names no interface: it needs a route to go out.
    // (Taking loopback down takes the route with it.)
    if (nsnet::HasDefaultRoute())
        return true;
    m_addedRoute = nsnet::DefaultRouteViaLoopback(true);
    return m_addedRoute;
}

void TestLanSearch::cleanupTestCase()
{
    // The route is looked up again because it may have disappeared with loopback since it was
    // added.
    if (m_addedRoute && nsnet::HasDefaultRoute())
        nsnet::DefaultRouteViaLoopback(false);
}

void TestLanSearch::cleanup()
{
    // Runs after each test, also when a QVERIFY returned early, so a failure with loopback down
    // doesn't spread to the following tests.
    nsnet::SetUp("lo", true);
}

void TestLanSearch::everyAddress_oneRecordPerDevice()
{
    // The alias gives loopback a second address, so the search has two addresses to send from.
    QVERIFY(nsnet::AddAddress("lo:1", "10.77.0.1", "255.255.255.0"));
    devsim::DevSim sim(Broadcast());
    sim.addDevice(Device("first", "02:00:00:00:00:01"));
    sim.addDevice(Device("second", "02:00:00:00:00:02"));
    std::string error;
    const bool started = sim.start(&error);
    Found f;
    const bool ended = started && Search(f);
    // The simulator is stopped and the alias taken down before any check, since a failing QVERIFY
    // returns at once. A leftover alias would make later tests see two requests where they expect
    // one.
    sim.stop();
    nsnet::SetUp("lo:1", false);
    QVERIFY2(started, error.c_str());
    QVERIFY(ended);

    // One request from each address, each with its own sequence number.
    const auto requests = sim.log().find(SearchRequest());
    QCOMPARE(requests.size(), size_t(2));
    QVERIFY(requests[0]["seq"] != requests[1]["seq"]);
    QStringList from;
    // The log holds "address:port". Cutting at the first colon leaves the address, and sorting
    // removes the dependence on which address was served first.
    for (const auto& r : requests)
        from << QString::fromStdString(r["from"].asString()).section(':', 0, 0);
    from.sort();
    QCOMPARE(from, (QStringList{"10.77.0.1", "127.0.0.1"}));

    // Both devices answered both: each is delivered once, then the end.
    const auto records = f.Records();
    // Two devices answering two requests make four answers, of which two are repeats.
    QCOMPARE(records.size(), size_t(2));
    QStringList names;
    for (const auto& r : records)
        names << QString::fromLatin1(r.name);
    names.sort();
    QCOMPARE(names, (QStringList{"first", "second"}));
    QCOMPARE(f.Ends(), 1);
}

void TestLanSearch::requestTypeByOption_data()
{
    // Options 1 and 3 each select a request type of their own, while 0 and 2 both send type 11.
    QTest::addColumn<int>("option");
    QTest::addColumn<int>("type");
    QTest::newRow("0") << 0 << 11;
    QTest::newRow("1") << 1 << 618;
    QTest::newRow("2") << 2 << 11;
    QTest::newRow("3") << 3 << 620;
}

void TestLanSearch::requestTypeByOption()
{
    QFETCH(int, option);
    QFETCH(int, type);
    devsim::DevSim sim(Broadcast());
    sim.addDevice(Device("first", "02:00:00:00:00:01"));
    std::string error;
    QVERIFY2(sim.start(&error), error.c_str());
    Found f;
    QVERIFY(Search(f, uint8_t(option)));
    const auto requests = sim.log().find(SearchRequest());
    QCOMPARE(requests.size(), size_t(1));
    QCOMPARE(requests[0]["type"].asInt(), type);
    QCOMPARE(f.Records().size(), size_t(1));
}

void TestLanSearch::sameMac_deliveredOnce_data()
{
    QTest::addColumn<QString>("mac");
    QTest::newRow("shared MAC") << "02:00:00:00:00:07";
    // An empty MAC counts as a key like another: two devices without one are taken for the same
    // device.
    QTest::newRow("empty MACs") << "";
}

void TestLanSearch::sameMac_deliveredOnce()
{
    QFETCH(QString, mac);
    devsim::DevSim sim(Broadcast());
    sim.addDevice(Device("first", mac.toLatin1().constData()));
    sim.addDevice(Device("second", mac.toLatin1().constData()));
    sim.addDevice(Device("third", "02:00:00:00:00:09"));
    std::string error;
    QVERIFY2(sim.start(&error), error.c_str());
    Found f;
    QVERIFY(Search(f));
    const auto records = f.Records();
    // The second device repeats the first one's MAC and is dropped, so the earlier answer wins.
    // The third has its own MAC and shows that the search carried on after the repeat.
    QCOMPARE(records.size(), size_t(2));
    QCOMPARE(QString::fromLatin1(records[0].name), QString("first"));
    QCOMPARE(QString::fromLatin1(records[1].name), QString("third"));
}

void TestLanSearch::quietWindow_data()
{
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<int>("found");
    // The two rows bracket the quiet window: a gap of 100 ms keeps the search open for the late
    // device, while after 300 ms it has already ended and only the first is found.
    QTest::newRow("100 ms after the previous answer") << 100 << 2;
    QTest::newRow("300 ms after the previous answer") << 300 << 1;
}

void TestLanSearch::quietWindow()
{
    QFETCH(int, delayMs);
    QFETCH(int, found);
    devsim::DevSim sim(Broadcast());
    sim.addDevice(Device("first", "02:00:00:00:00:01"));
    auto late = Device("late", "02:00:00:00:00:02");
    late.faults.searchDelayMs = delayMs;
    sim.addDevice(late);
    std::string error;
    QVERIFY2(sim.start(&error), error.c_str());
    Found f;
    QVERIFY(Search(f));
    const auto records = f.Records();
    QCOMPARE(int(records.size()), found);
    QCOMPARE(QString::fromLatin1(records[0].name), QString("first"));
}

void TestLanSearch::answerLength_data()
{
    QTest::addColumn<int>("length");
    QTest::newRow("600 bytes, cut to 448") << 600;
    QTest::newRow("300 bytes, the rest zero") << 300;
}

void TestLanSearch::answerLength()
{
    QFETCH(int, length);
    devsim::DevSim sim(Broadcast());
    auto d = Device("first", "02:00:00:00:00:01");
    d.profile.searchAnswerLength = size_t(length);
    sim.addDevice(d);
    std::string error;
    QVERIFY2(sim.start(&error), error.c_str());
    Found f;
    QVERIFY(Search(f));
    const auto records = f.Records();
    QCOMPARE(records.size(), size_t(1));
    devsim::Bytes expected = devsim::SearchResponder::answerFor(sim.device(0));
    // With 600 the answer is padded with 0x5A and then cut to the 448-byte record. With 300 it is
    // brought to 300 bytes and the last 148 become zero. The comparison covers the whole record,
    // so stale bytes in the tail would fail it.
    expected.resize(size_t(length), 0x5A); // as the simulator sends it
    expected.resize(sizeof(SearchDevRsp), 0);
    QVERIFY(memcmp(&records[0], expected.data(), sizeof(SearchDevRsp)) == 0);
}

void TestLanSearch::noInterfaceUp_onlyTheEnd()
{
    devsim::DevSim sim(Broadcast());
    sim.addDevice(Device("first", "02:00:00:00:00:01"));
    std::string error;
    QVERIFY2(sim.start(&error), error.c_str());
    // The simulator is started first, while loopback is still up. Loopback is raised again right
    // after the search, before its result is checked.
    QVERIFY(nsnet::SetUp("lo", false));
    Found f;
    const bool ended = Search(f);
    QVERIFY(nsnet::SetUp("lo", true));
    QVERIFY(ended);
    QCOMPARE(f.Records().size(), size_t(0));
    // With nothing to send from, the caller still gets its one end, so code waiting for the null
    // record doesn't hang.
    QCOMPARE(f.Ends(), 1);
    QCOMPARE(sim.log().count(SearchRequest()), size_t(0));
}

void TestLanSearch::settings_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("right password") << "sim-pass" << true;
    QTest::newRow("wrong password") << "nope" << false;
}

void TestLanSearch::settings()
{
    QVERIFY(RouteForSettings());
    QFETCH(QString, password);
    QFETCH(bool, accepted);
    devsim::DevSim sim(Broadcast());
    sim.addDevice(Device("first", "02:00:00:00:00:01"));
    sim.addDevice(Device("second", "02:00:00:00:00:02"));
    std::string error;
    QVERIFY2(sim.start(&error), error.c_str());
    const _NewNetMDevInfoReq_ r = SettingsFor("02:00:00:00:00:02", password.toLatin1().constData());
    // The call returns true for ack 0 and false for the simulator's ack 12 on a wrong password.
    QCOMPARE(TQNetSetNewDevInfo(&r), accepted);
    const auto answered = sim.log().find([](const Json::Value& e) { return e["event"] == "settings"; });
    QCOMPARE(answered.size(), size_t(1));
    // Devices are numbered from 0 in the order added, so 1 is "second", whose MAC the request
    // names. The first device heard the same broadcast and stayed silent.
    QCOMPARE(answered[0]["device"].asInt(), 1);
    QCOMPARE(answered[0]["ack"].asInt(), accepted ? 0 : 12);
    QVERIFY(!TQNetSetNewDevInfo(nullptr));
    QVERIFY(!TQNetSetDevInfo(nullptr));
}

void TestLanSearch::settings_otherAnswersFirst()
{
    QVERIFY(RouteForSettings());
    // A responder of our own: before the named device's answer come a
    // datagram whose length disagrees with its header, an answer to another
    // request, and another device's answer (another leading text).
    const int fd = BindSearchPort();
    QVERIFY(fd >= 0);
    std::thread responder([fd] {
        uint8_t in[1024];
        sockaddr_in from{};
        socklen_t len = sizeof from;
        const ssize_t n = ::recvfrom(fd, in, sizeof in, 0, reinterpret_cast<sockaddr*>(&from), &len);
        // A full request is 132 bytes, 16 of header and 116 of body. The test also catches the -1
        // of a receive that timed out.
        if (n < 16 + 116)
            return;
        uint32_t seq;
        memcpy(&seq, in + 12, 4);
        const std::vector<uint8_t> body(in + 16, in + 16 + 116);
        auto send = [&](std::vector<uint8_t> d) {
            ::sendto(fd, d.data(), d.size(), 0, reinterpret_cast<sockaddr*>(&from), len);
        };
        // Echoes the request's body with its first 16 bytes replaced by the tag. Tag "12" equals
        // the leading text SettingsFor wrote.
        auto answer = [&](uint16_t ack, uint32_t s, const char* tag) {
            std::vector<uint8_t> d = Header(ack, 12, 116, s);
            std::vector<uint8_t> b = body;
            memset(b.data(), 0, 16);
            memcpy(b.data(), tag, strlen(tag));
            d.insert(d.end(), b.begin(), b.end());
            return d;
        };
        std::vector<uint8_t> shortOne = answer(0, seq, "12");
        // Only 40 bytes are sent although the header still announces a body of 116.
        shortOne.resize(40);
        send(shortOne);
        send(answer(0, seq + 1, "12"));
        send(answer(0, seq, "13"));
        send(answer(0, seq, "12"));
    });
    const _NewNetMDevInfoReq_ r = SettingsFor("02:00:00:00:00:01", "sim-pass");
    // A request that gave up at the first datagram that doesn't fit would return false here.
    const bool ok = TQNetSetNewDevInfo(&r);
    responder.join();
    ::close(fd);
    QVERIFY(ok);
}

void TestLanSearch::settings_strayDatagramsCannotHold()
{
    QVERIFY(RouteForSettings());
    // Datagrams that are never the answer keep coming; the request still
    // gives up ten seconds after it went out.
    const int fd = BindSearchPort();
    QVERIFY(fd >= 0);
    std::atomic<bool> done{false};
    std::thread responder([fd, &done] {
        uint8_t in[1024];
        sockaddr_in from{};
        socklen_t len = sizeof from;
        if (::recvfrom(fd, in, sizeof in, 0, reinterpret_cast<sockaddr*>(&from), &len) < 16)
            return;
        // A bare header, repeated about every 100 ms. A wait that started afresh with each
        // datagram received would never expire under this stream, so the limit has to cover the
        // request as a whole.
        const std::vector<uint8_t> stray = Header(0, 11, 0, 1);
        while (!done.load()) {
            ::sendto(fd, stray.data(), stray.size(), 0, reinterpret_cast<sockaddr*>(&from), len);
            pollfd p{fd, POLLIN, 0};
            ::poll(&p, 1, 100); // a chatty neighbour's pace, not a wait for a condition
        }
    });
    const _NewNetMDevInfoReq_ r = SettingsFor("02:00:00:00:00:01", "sim-pass");
    const uint64_t t0 = tq::monotonic_ms();
    const bool ok = TQNetSetNewDevInfo(&r);
    const uint64_t took = tq::monotonic_ms() - t0;
    // Must come before the join, as the responder loops until it sees the flag. Its poll lasts at
    // most 100 ms, so it notices soon.
    done = true;
    responder.join();
    ::close(fd);
    QVERIFY(!ok);
    // Allows 100 ms below the ten seconds for timer granularity and two seconds above for a busy
    // machine.
    QVERIFY2(took >= 9900 && took < 12000, qPrintable(QString::number(took)));
}

QTEST_GUILESS_MAIN(TestLanSearch)
#include "tst_lansearch.moc"
