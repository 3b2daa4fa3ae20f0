// The adapter's record search, device-side tests, LAN search, capture,
// simple commands and ID lookup over a fake SDK.
#include "OpsFakes.h"

#include "EventLog.h"
#include "QTQAdapter.h"
#include "QTQFactory.h"
#include "QTQWin.h"

#include <QtTest>

#include <cstring>

// Each test calls the exported QTQAdapter functions as an application would, while a fake SDK
// keeps the arguments it was given in g. The test then plays the SDK itself, passing the captured
// userParam back into the callbacks, and reads the resulting events from an EventLog by type
// number. Most events are posted, so they show only after the event loop has run. Tests that open
// a connection end it themselves with QTQAdapterConnectionStop.
class TestAdapterDevice : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void recordSearch_deliversInsideTheCall();
    void remoteTest_entries();
    void remoteTest_rebinding();
    void remoteTest_goneReceiverGetsNothing_data();
    void remoteTest_goneReceiverGetsNothing();
    void search_oneAtATime();
    void capture_kinds_data();
    void capture_kinds();
    void simpleCmd_subtypeBeforeType();
    void idLookup_refusesBreakingFields_data();
    void idLookup_refusesBreakingFields();
    void idLookup_readsTheReply();

private:
    // Hides QObject::connect within this class; a signal connection made here would need the
    // QObject:: prefix. It dereferences m_spy, so it works only after init().
    void* connect();

    std::unique_ptr<SdkSpy> m_spy;
    EventLog m_log;
    // Its value is never read: the address serves as the user pointer that events carry back.
    int m_user = 0;
};

void TestAdapterDevice::init()
{
    m_spy = StartFakeSdk();
    m_log.clear();
}

void TestAdapterDevice::cleanup()
{
    StopFakeSdk(m_spy);
}

void* TestAdapterDevice::connect()
{
    return ConnectOnFakeSdk(*m_spy, &m_log, &m_user);
}

void TestAdapterDevice::recordSearch_deliversInsideTheCall()
{
    void* h = connect();
    QTQNetQueryRecordParam p{};
    p.kind = 101;
    p.body[0] = 9;
    p.user = &m_user;
    p.receiver = &m_log;
    p.option = 0x1234;
    QCOMPARE(QTQAdapterQueryRecord(h, &p, 0), 0);
    // Sent, not posted: already there without an event loop.
    QCOMPARE(m_log.count(1003), 2);
    QCOMPARE(m_log.count(1004), 1);
    QCOMPARE(m_log.ofType(1003).first().data.size(), 28);
    QCOMPARE(m_log.ofType(1004).first().data.size(), 12);
    QCOMPARE(g.query.body[0], uint8_t(9));
    QCOMPARE(g.query.option, 0x1234u);
    QCOMPARE(QTQAdapterQueryRecord(h, &p, 0), 0);
    // The context and entry counters are read from the QTQWin behind the handle, hence the cast.
    auto* win = static_cast<QTQWin*>(QTQFactory::FromHandle(h)->adapter());
    // Two queries with the same receiver and user leave two contexts: a finished search does not
    // give its context to the next.
    QCOMPARE(win->recordSearchContexts(), 2);
    QTQAdapterConnectionStop(h);
}

void TestAdapterDevice::remoteTest_entries()
{
    void* h = connect();
    auto* win = static_cast<QTQWin*>(QTQFactory::FromHandle(h)->adapter());
    // The two answers differ only in the third byte: with 1 the entry stays for further parts,
    // with 0 it is consumed, so the count goes from 1 to 0.
    uint8_t more[4] = {0, 0, 1, 0};
    uint8_t last[4] = {0, 0, 0, 0};
    QTQNetRemoteTestParam p{309, more, 4, 0, &m_user, &m_log};
    QCOMPARE(QTQAdapterRemoteTest(h, &p), 0);
    QCOMPARE(g.test.msgType, uint16_t(309));
    QTQWin::OnRemoteTest(309, more, 4, g.test.userParam); // more parts follow
    QCOMPARE(win->remoteTestEntries(), 1);
    QTQWin::OnRemoteTest(309, last, 4, g.test.userParam);
    QCOMPARE(win->remoteTestEntries(), 0);
    // Both parts arrive, though the entry had already gone when the event loop first ran.
    QTRY_COMPARE(m_log.count(1010), 2);

    // A stopped or withdrawn test eats its answer.
    for (bool withdrawn : {false, true}) {
        m_log.clear();
        p.msgType = 313;
        QCOMPARE(QTQAdapterRemoteTest(h, &p), 0);
        if (withdrawn)
            QTQAdapterRemoteTestWithdraw(h, 313, &m_log);
        else
            QTQAdapterRemoteTestStop(h, 313);
        QTQWin::OnRemoteTest(313, last, 4, g.test.userParam);
        // Delivers whatever was posted; without this the zero count below would hold even if an
        // event were on its way.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(m_log.count(1010), 0);
        QCOMPARE(win->remoteTestEntries(), 0);
    }

    // A refused request leaves nothing waiting.
    g.testOk = false;
    QCOMPARE(QTQAdapterRemoteTest(h, &p), 1);
    QCOMPARE(win->remoteTestEntries(), 0);
    QTQWin::OnRemoteTest(313, last, 4, g.test.userParam);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(m_log.count(1010), 0);
    QTQAdapterConnectionStop(h);
}

void TestAdapterDevice::remoteTest_rebinding()
{
    void* h = connect();
    uint8_t answer[4] = {};
    QTQNetRemoteTestParam p{320, answer, 4, 0, &m_user, &m_log};
    QCOMPARE(QTQAdapterRemoteTest(h, &p), 0);
    EventLog page;
    int pageUser;
    // A test with a living receiver cannot be taken over. Stopping it removes the receiver but
    // keeps the entry waiting, which is why the same call succeeds after the stop.
    QVERIFY(!QTQAdapterGetRemoteTestNotify(h, &pageUser, &page, 320)); // still bound
    QTQAdapterRemoteTestStop(h, 320);
    QVERIFY(QTQAdapterGetRemoteTestNotify(h, &pageUser, &page, 320));
    QVERIFY(!QTQAdapterGetRemoteTestNotify(h, &pageUser, &page, 321)); // no such test
    // The first receiver's withdrawal, late: the page that took over keeps
    // the test; its own withdrawal would end it.
    QTQAdapterRemoteTestWithdraw(h, 320, &m_log);
    // A null receiver does not match the bound page either, so this withdrawal also leaves the
    // test alone.
    QTQAdapterRemoteTestWithdraw(h, 320, nullptr);
    QTQWin::OnRemoteTest(320, answer, 4, g.test.userParam);
    QTRY_COMPARE(page.count(1010), 1);
    // Rebinding replaces the user pointer along with the receiver; the event must not carry the
    // first one, &m_user.
    QCOMPARE(page.ofType(1010).first().user, static_cast<void*>(&pageUser));
    QCOMPARE(m_log.count(1010), 0);
    QTQAdapterConnectionStop(h);
}

// A page that goes without stopping its test, before its answer or while the
// answer travels to it: nothing is delivered to it (ASan reports a use of
// the freed page), the entry is consumed, and a later page can bind a test
// whose receiver went.
void TestAdapterDevice::remoteTest_goneReceiverGetsNothing_data()
{
    QTest::addColumn<bool>("answerFirst");
    QTest::newRow("gone before the answer") << false;
    QTest::newRow("gone while the answer travels") << true;
}

void TestAdapterDevice::remoteTest_goneReceiverGetsNothing()
{
    QFETCH(bool, answerFirst);
    void* h = connect();
    auto* win = static_cast<QTQWin*>(QTQFactory::FromHandle(h)->adapter());
    uint8_t answer[4] = {};
    // On the heap, so that the test chooses the moment at which the receiver dies.
    auto* page = new EventLog;
    int pageUser = 0;
    QTQNetRemoteTestParam p{301, answer, 4, 0, &pageUser, page};
    QCOMPARE(QTQAdapterRemoteTest(h, &p), 0);
    if (answerFirst) {
        // The answer is only posted here, so the page is deleted with its event still undelivered.
        QTQWin::OnRemoteTest(301, answer, 4, g.test.userParam);
        delete page;
    } else {
        delete page;
        int laterUser = 0;
        // No stop is needed this time: the deleted receiver no longer counts as bound, unlike the
        // living one in remoteTest_rebinding.
        QVERIFY(QTQAdapterGetRemoteTestNotify(h, &laterUser, &m_log, 301));
        QTQWin::OnRemoteTest(301, answer, 4, g.test.userParam);
        QTRY_COMPARE(m_log.count(1010), 1);
        QCOMPARE(m_log.ofType(1010).first().user, static_cast<void*>(&laterUser));
    }
    // One call does not deliver events posted while it runs, so a second one follows for anything
    // the first round posted.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(win->remoteTestEntries(), 0);
    QTQAdapterConnectionStop(h);
}

void TestAdapterDevice::search_oneAtATime()
{
    QTQUserParam p{&m_log, &m_user, 3};
    QCOMPARE(QTQAdapterSearchDev(0, &p), 0);
    QCOMPARE(g.search.option, uint8_t(3));
    QCOMPARE(QTQAdapterSearchDev(0, &p), 1);
    // Returns success without reaching the SDK. Together with the refused second search, that
    // leaves a single TQNetSearchDev call.
    QCOMPARE(QTQAdapterSearchDev(5, &p), 0); // other kinds search nothing
    QCOMPARE(m_spy->count("TQNetSearchDev"), 1);
    SearchDevRsp found{};
    std::strcpy(found.ip, "192.0.2.9");
    g.search.callback(&found, g.search.userParam);
    QTRY_COMPARE(m_log.count(1001), 1);
    QCOMPARE(m_log.ofType(1001).first().data.size(), 448);

    // Released before the search ends: the end frees the context (ASan
    // reports a second free or a use after it) and posts nothing.
    QCOMPARE(QTQAdapterStopSearch(0), 0);
    g.search.callback(&found, g.search.userParam);
    // A null result is how the SDK reports the end of a search.
    g.search.callback(nullptr, g.search.userParam);
    QCoreApplication::sendPostedEvents();
    // Still the one event from before the release: neither the late device nor the end was passed
    // on.
    QCOMPARE(m_log.count(1001), 1);

    // Ended first, released after.
    QCOMPARE(QTQAdapterSearchDev(-1, &p), 0);
    g.search.callback(nullptr, g.search.userParam);
    QTRY_COMPARE(m_log.count(1001), 2);
    // The end of an unreleased search reaches the receiver as an event without data, which tells
    // it apart from a found device.
    QVERIFY(!m_log.ofType(1001).last().hasData);
    // The end alone does not make room for a new search; the receiver's release is needed too.
    QCOMPARE(QTQAdapterSearchDev(0, &p), 1); // not released yet
    QCOMPARE(QTQAdapterStopSearch(-1), 0);
    QCOMPARE(QTQAdapterSearchDev(0, &p), 0);
    // Released and ended, so that the test leaves no search behind.
    QCOMPARE(QTQAdapterStopSearch(0), 0);
    g.search.callback(nullptr, g.search.userParam);
}

void TestAdapterDevice::capture_kinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("call");
    QTest::newRow("0: the device's snapshot") << 0 << 0 << "TQNetCapture";
    QTest::newRow("1: the instance's picture") << 1 << 0 << "TQPlayCapturePicture";
    QTest::newRow("2: nothing") << 2 << 1 << "";
}

void TestAdapterDevice::capture_kinds()
{
    QFETCH(int, kind);
    QFETCH(int, result);
    QFETCH(QString, call);
    void* h = connect();
    QTQNetDevCaptureParam p{};
    // With every byte filled, the adapter has to stop at the field's size and add the terminator
    // itself. For kind 1 the SDK must see a string exactly as long as the field, which takes a
    // buffer one byte larger.
    std::memset(p.path, 'p', sizeof p.path); // no end inside the field
    QCOMPARE(QTQAdapterCapture(h, &p, kind, kPlay), result);
    QCOMPARE(Calls(*m_spy), call.isEmpty() ? QStringList{} : QStringList{call});
    if (kind == 1)
        QCOMPARE(std::strlen(g.capturePath), sizeof p.path);
    QTQAdapterConnectionStop(h);
}

void TestAdapterDevice::simpleCmd_subtypeBeforeType()
{
    void* h = connect();
    int body[2] = {8, 0};
    // The exported function takes 612 as subtype first and 890 as type second; swapping them would
    // still compile, as both are plain numbers.
    QTQAdapterSimpleCmd(h, 612, 890, body, 8);
    QCOMPARE(g.command.msgType, 890u);
    QCOMPARE(g.command.msgSubType, 612u);
    // The SDK gets the caller's own pointer, not a copy, so the body must stay valid during the
    // call.
    QCOMPARE(g.command.data, static_cast<void*>(body));
    QCOMPARE(g.command.length, 8u);
    QTQAdapterConnectionStop(h);
}

void TestAdapterDevice::idLookup_refusesBreakingFields_data()
{
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<QByteArray>("host");
    QTest::addColumn<QByteArray>("sentId"); // empty: refused
    QTest::newRow("plain") << QByteArray("AB12CD") << QByteArray("ids.example") << QByteArray("AB12CD");
    // & becomes %26 and = becomes %3D, so the ID stays one value and cannot add a query parameter.
    QTest::newRow("query characters encoded") << QByteArray("AB&x=1") << QByteArray("h") << QByteArray("AB%26x%3D1");
    // Sent as it is, the CR LF would end the request line and turn the rest into a header.
    QTest::newRow("CR LF in the ID") << QByteArray("AB\r\nX-Evil: 1") << QByteArray("h") << QByteArray();
    QTest::newRow("space in the ID") << QByteArray("AB 12") << QByteArray("h") << QByteArray();
    QTest::newRow("LF in the host") << QByteArray("AB") << QByteArray("h\nX: 1") << QByteArray();
    QTest::newRow("path in the host") << QByteArray("AB") << QByteArray("h/x") << QByteArray();
    QTest::newRow("tab") << QByteArray("A\tB") << QByteArray("h") << QByteArray();
    QTest::newRow("DEL") << QByteArray("A\x7f") << QByteArray("h") << QByteArray();
    QTest::newRow("empty ID") << QByteArray("") << QByteArray("h") << QByteArray();
}

void TestAdapterDevice::idLookup_refusesBreakingFields()
{
    QFETCH(QByteArray, id);
    QFETCH(QByteArray, host);
    QFETCH(QByteArray, sentId);
    const bool accepted = !sentId.isEmpty();
    void* h = connect();
    QTQIDConnectionParam p{id.constData(), host.constData(), 0, 0, 0, &m_log};
    void* lookup = QTQAdapterStartGetIpAndPortFromID(h, &p);
    QCOMPARE(lookup != nullptr, accepted);
    // A refusal has to come before the SDK is called, not only show in the null result.
    QCOMPARE(m_spy->count("TQNetHttpReqDevStart"), accepted ? 1 : 0);
    if (accepted) {
        // The whole request is compared, so an additional or missing header line fails too.
        QCOMPARE(QByteArray(g.lookupText),
                 "GET /queryinfo.php?DevID=" + sentId +
                     "? HTTP/1.1\r\nAccept: */*\r\nAccept-Language: zh-cn\r\nHost: " + host +
                     "\r\n\r\n");
        QCOMPARE(g.lookup.port, 80u);
        QCOMPARE(QByteArray(g.lookup.endMarker), QByteArray("</response>"));
        QTQAdapterStoptGetIpAndPortFromID(h, lookup);
        QCOMPARE(m_spy->count("TQNetHttpReqDevStop"), 1);
    }
    QTQAdapterConnectionStop(h);
}

void TestAdapterDevice::idLookup_readsTheReply()
{
    const QByteArray reply = "HTTP/1.1 200 OK\r\n\r\n<?xml version=\"1.0\"?><response><RemoteIP>"
                             "198.51.100.4</RemoteIP><MediaPort>6001</MediaPort><HttpPort>80"
                             "</HttpPort></response>";
    // The receiver itself is the callback's user parameter, so no connection is needed here.
    QTQWin::OnIdLookup(reply.constData(), reply.size(), &m_log);
    QTQWin::OnIdLookup(nullptr, 0, &m_log); // a failed attempt
    // The semicolon makes the address unusable, so it is dropped while the media port is kept; the
    // absent HttpPort reads as 0. The result is ":6001:0".
    const QByteArray shaped = "<response><RemoteIP>h;x</RemoteIP><MediaPort>6001</MediaPort></response>";
    QTQWin::OnIdLookup(shaped.constData(), shaped.size(), &m_log);
    // Waits for all three before indexing; the indices below rely on events arriving in the order
    // of the calls.
    QTRY_COMPARE(m_log.count(1013), 3);
    QCOMPARE(m_log.ofType(1013)[0].data, QByteArray("198.51.100.4:6001:80"));
    QCOMPARE(m_log.ofType(1013)[1].data, QByteArray(":0:0"));
    QCOMPARE(m_log.ofType(1013)[2].data, QByteArray(":6001:0"));
}

QTEST_MAIN(TestAdapterDevice)
#include "tst_adapter_device.moc"
