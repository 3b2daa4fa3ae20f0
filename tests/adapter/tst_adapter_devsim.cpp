// The adapter's connection against the device simulator: status events on
// the receiver's thread, refusals, the login reply and alarm reports.
#include "DevSimFixture.h"
#include "EventLog.h"

#include <QtTest>

#include <cstring>
#include <memory>

namespace {

const int kLoginMs = 10000;

QByteArray Body(int i)
{
    QByteArray b(8 + (i * 37) % 600, Qt::Uninitialized);
    for (int k = 0; k < b.size(); ++k)
        b[k] = char(i * 31 + k);
    return b;
}

} // namespace

class TestAdapterDevSim : public QObject {
    Q_OBJECT

private slots:
    void cleanupTestCase();

    void login_eventsOnTheReceiversThread_data();
    void login_eventsOnTheReceiversThread();
    void login_refused_data();
    void login_refused();
    void devInfo_copiesTheLoginReply();
    void alarms_eachReportKeepsItsBytes();
    void recordSearch_eventsInsideTheCall();
    void talk_deviceEndGivesOneEvent();
};

void TestAdapterDevSim::cleanupTestCase()
{
    QTQAdapterRelease();
}

void TestAdapterDevSim::login_eventsOnTheReceiversThread_data()
{
    QTest::addColumn<bool>("onWorker");
    QTest::newRow("receiver on the GUI thread") << false;
    QTest::newRow("receiver on a worker thread") << true;
}

void TestAdapterDevSim::login_eventsOnTheReceiversThread()
{
    QFETCH(bool, onWorker);
    AdapterConnection c;
    std::string error;
    QVERIFY2(c.startSim(&error), error.c_str());

    QThread worker;
    auto log = std::make_unique<EventLog>();
    if (onWorker) {
        worker.start();
        log->moveToThread(&worker);
    }
    QThread* expected = onWorker ? &worker : QThread::currentThread();
    QVERIFY(c.connect(log.get()));
    QTRY_VERIFY_WITH_TIMEOUT(log->has(1000, 101), kLoginMs);
    const QVector<SeenEvent> events = log->events();
    QVERIFY(log->has(1000, 0) && log->has(1000, 100)); // connecting, logging in
    for (const SeenEvent& e : events) {
        QCOMPARE(e.type, 1000);
        QCOMPARE(e.thread, expected);
        QCOMPARE(e.user, static_cast<void*>(&c.user));
    }
    c.stop();
    if (onWorker) {
        worker.quit();
        worker.wait();
    }
}

void TestAdapterDevSim::login_refused_data()
{
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<int>("code");
    QTest::newRow("wrong password") << QByteArray("nope") << true << 104;
    QTest::newRow("device unreachable") << QByteArray("sim-pass") << false << 2;
}

void TestAdapterDevSim::login_refused()
{
    QFETCH(QByteArray, password);
    QFETCH(bool, reachable);
    QFETCH(int, code);

    AdapterConnection c;
    std::string error;
    QVERIFY2(c.startSim(&error), error.c_str());
    if (!reachable)
        QVERIFY(c.sim.device(0).setReachable(false, &error));
    EventLog log;
    QVERIFY(c.connect(&log, password.constData()));
    QTRY_VERIFY_WITH_TIMEOUT(log.has(1000, code), kLoginMs);
    QVERIFY(!log.has(1000, 101));
    LoginRsp reply;
    QCOMPARE(QTQAdapterGetDevInfo(c.handle, &reply, int(sizeof reply)), 1);
}

void TestAdapterDevSim::devInfo_copiesTheLoginReply()
{
    auto config = devsim::MakeTestDevice("admin", "sim-pass", 9);
    config.profile.name = "yard camera";
    AdapterConnection c(config);
    EventLog log;
    std::string error;
    QVERIFY2(c.startLoggedIn(log, &error), error.c_str());

    LoginRsp reply;
    std::memset(&reply, 0xEE, sizeof reply);
    QCOMPARE(int(sizeof reply), 1232);
    QCOMPARE(QTQAdapterGetDevInfo(c.handle, &reply, int(sizeof reply)), 0);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&reply);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(bytes + 80)), QByteArray("yard camera"));
    QCOMPARE(int(bytes[166]), 9);
    QCOMPARE(reply.userKey, c.sim.device(0).lastUserKey());
    QVERIFY(QTQAdapterAlarmSubscribe(c.handle, 1));

    // After a loss the session logs in again and keeps the new reply; the
    // caller's copy is its own.
    const QByteArray copy(reinterpret_cast<const char*>(&reply), sizeof reply);
    log.clear();
    c.sim.device(0).dropConnections();
    QTRY_VERIFY_WITH_TIMEOUT(log.has(1000, 3) && log.has(1000, 101), kLoginMs);
    QVERIFY(c.sim.device(0).lastUserKey() != reply.userKey);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(&reply), sizeof reply), copy);
    LoginRsp again;
    QCOMPARE(QTQAdapterGetDevInfo(c.handle, &again, int(sizeof again)), 0);
    QCOMPARE(again.userKey, c.sim.device(0).lastUserKey());
}

void TestAdapterDevSim::alarms_eachReportKeepsItsBytes()
{
    AdapterConnection c;
    EventLog log;
    std::string error;
    QVERIFY2(c.startLoggedIn(log, &error), error.c_str());

    // A burst: the network SDK receives each report into the buffer the
    // previous one was in, while the events still wait in the queue.
    const int n = 40;
    for (int i = 0; i < n; ++i) {
        const QByteArray b = Body(i);
        const uint16_t kind = i == 7 ? 566 : 191;
        QCOMPARE(c.sim.device(0).sendReport(kind, devsim::Bytes(b.begin(), b.end())), 1);
    }
    QTRY_COMPARE_WITH_TIMEOUT(log.count(1006) + log.count(1015), n, 10000);
    const QVector<SeenEvent> analysis = log.ofType(1015);
    QCOMPARE(analysis.size(), 1);
    QCOMPARE(analysis[0].code, 566);
    QCOMPARE(analysis[0].data, Body(7));
    const QVector<SeenEvent> alarms = log.ofType(1006);
    for (int i = 0, a = 0; i < n; ++i) {
        if (i == 7)
            continue;
        QCOMPARE(alarms[a].code, 191);
        QCOMPARE(alarms[a].user, static_cast<void*>(&c.user));
        QVERIFY2(alarms[a].data == Body(i), qPrintable(QString("report %1").arg(i)));
        ++a;
    }
}

namespace {

void PutTime(uint8_t* at, int year, int month, int day, int hour, int minute, int second)
{
    at[0] = uint8_t(year & 0xFF);
    at[1] = uint8_t(year >> 8);
    at[2] = uint8_t(month);
    at[3] = uint8_t(day);
    at[4] = uint8_t(hour);
    at[5] = uint8_t(minute);
    at[6] = uint8_t(second);
}

} // namespace

void TestAdapterDevSim::recordSearch_eventsInsideTheCall()
{
    auto config = devsim::MakeTestDevice();
    config.recordings = {{1, "2026-03-04 08:00:00", "2026-03-04 09:00:00", 1, 1000},
                         {1, "2026-03-04 10:00:00", "2026-03-04 10:30:00", 1, 2000},
                         {2, "2026-03-04 08:00:00", "2026-03-04 09:00:00", 1, 3000}};
    AdapterConnection c(config);
    EventLog log;
    std::string error;
    QVERIFY2(c.startLoggedIn(log, &error), error.c_str());

    int user;
    QTQNetQueryRecordParam p{};
    p.kind = 101;
    p.body[4] = 1; // channel
    PutTime(p.body + 8, 2026, 3, 4, 0, 0, 0);
    PutTime(p.body + 16, 2026, 3, 4, 23, 59, 59);
    p.body[24] = 0xFF; // every record type
    p.user = &user;
    p.receiver = &log;
    QCOMPARE(QTQAdapterQueryRecord(c.handle, &p, 0), 0);
    // Delivered before the call returned, without an event loop.
    const QVector<SeenEvent> items = log.ofType(1003);
    QCOMPARE(items.size(), 2);
    RecordDetailRsp second;
    QCOMPARE(items[1].data.size(), int(sizeof second));
    std::memcpy(&second, items[1].data.constData(), sizeof second);
    QCOMPARE(second.start.hour, uint8_t(10));
    QCOMPARE(second.end.minute, uint8_t(30));
    QCOMPARE(second.length, 2000u);
    QCOMPARE(items[0].user, static_cast<void*>(&user));
    QCOMPARE(QTQAdapterQueryRecord(c.handle, &p, 1), 1); // a flag is refused
    QCOMPARE(log.ofType(1003).size(), 2);
}

void TestAdapterDevSim::talk_deviceEndGivesOneEvent()
{
    AdapterConnection c;
    EventLog log;
    std::string error;
    QVERIFY2(c.startLoggedIn(log, &error), error.c_str());
    int user;
    QTQUserParam p{&log, &user, 0};
    _TQ_DUALTALk_* talk = QTQAdapterStartDualtalk(c.handle, &p);
    QVERIFY(talk);
    QVERIFY(c.sim.log().waitFor(devsim::RequestLog::ofType(141), 5000));
    c.sim.device(0).endTalk();
    QTRY_COMPARE_WITH_TIMEOUT(log.count(1011), 1, 5000);
    QCOMPARE(log.ofType(1011).first().code, 350);
    QCOMPARE(log.ofType(1011).first().user, static_cast<void*>(&user));
    QTQAdapterStopDualtalk(c.handle, talk);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(log.count(1011), 1);
}

QTEST_GUILESS_MAIN(TestAdapterDevSim)
#include "tst_adapter_devsim.moc"
