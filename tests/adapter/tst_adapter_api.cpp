// The adapter functions over a fake SDK: guards, kinds, the lazy start,
// what reaches the SDKs and how their callbacks become events.
#include "SdkSpy.h"

#include "EventLog.h"
#include "QTQAdapter.h"
#include "QTQWin.h"

#include <QApplication>
#include <QWidget>
#include <QtTest>

#include <functional>

namespace {

// Fake SDK: handles are addresses of these, requests are captured.
char g_conn, g_stream, g_instance;
DevConnection* const kConn = reinterpret_cast<DevConnection*>(&g_conn);
// A different address from the play instance, so a check on a handle also shows which kind
// arrived.
void* const kStream = &g_stream;
void* const kInstance = &g_instance;

// What the fakes were last given, together with the switches that decide their answers. init()
// replaces it whole before each test. By default everything succeeds, and the -1 in the cushion
// fields means that entry has not been called.
struct Captured {
    TQNetConnectionParam start{};
    TQNetConnectionParamEx startEx{};
    TQNetPreviewParam preview{};
    DevConnection* previewConn = nullptr;
    signed char cushionOn = -1;
    int cushionMs = -1;
    void* wnd = nullptr;
    void* messageUser = nullptr;
    TQPlayMessageCallback messageCallback = nullptr;
    void* crossDayUser = nullptr;
    TQPlayMessageCallback crossDayCallback = nullptr;
    void* inputHandle = nullptr;
    int inputResult = 0;
    // From here on mostly results and faults: a test changes one of them to make a single entry
    // fail while the others go on working.
    bool netInitOk = true;
    int playInitResult = 0;
    bool refuseConnection = false;
    bool noInstance = false;
    bool refuseStream = false;
    int clearedFlags = 0;
} g;

// Every SDK entry faked; nothing real runs.
void InstallFakes(SdkSpy& spy)
{
    QTQSdkTable& t = spy.next;
    t.TQNetInit = [] { return g.netInitOk; };
    t.TQNetRelease = [] {};
    t.TQNetSetEncription = [](int) {};
    t.TQNetConnectionStart = [](const TQNetConnectionParam* p) {
        // A shallow copy, so the string pointers stay the caller's;
        // connectionStart_copiesTheRecord relies on that when it compares addresses.
        g.start = *p;
        return g.refuseConnection ? nullptr : kConn;
    };
    t.TQNetConnectionStartEx = [](const TQNetConnectionParamEx* p) {
        g.startEx = *p;
        return g.refuseConnection ? nullptr : kConn;
    };
    t.TQNetConnectionStop = [](DevConnection** h) { *h = nullptr; };
    t.TQNetGetDevInfo = [](DevConnection*, LoginRsp*, uint32_t) { return true; };
    // Succeeds only for a non-null connection, so a true answer shows that the adapter passed its
    // connection on.
    t.TQNetAlarmSubscribe = [](DevConnection* c, bool) { return c != nullptr; };
    t.TQNetStartPreview = [](DevConnection* c, const TQNetPreviewParam* p) -> void* {
        g.previewConn = c;
        g.preview = *p;
        return g.refuseStream ? nullptr : kStream;
    };
    // Clears the stream and leaves the record's play instance alone, which the adapter stops and
    // destroys through the play entries.
    t.TQNetStopPreview = [](DevConnection*, _TQ_PREVIEW_* r) { r->stream = nullptr; };
    t.TQPlayInitPlayLib = [](void*, int, const char*) { return g.playInitResult; };
    t.TQPlayDeinitPlayLib = [] { return 0; };
    t.TQPlayClearFlag = [](int flags) { g.clearedFlags = flags; };
    // Refuses other kinds than the live stream, so a preview that asked for the wrong kind would
    // fail to start.
    t.TQPlayCreatePlayInstance = [](unsigned kind) -> void* {
        return g.noInstance || kind != TQPLAY_LIVE_STREAM ? nullptr : kInstance;
    };
    t.TQPlayDestroyPlayInstance = [](void*) { return 0; };
    t.TQPlaySetPlayWnd = [](void*, void* w) {
        g.wnd = w;
        return 0;
    };
    t.TQPlayStartPlay = [](void*) { return 0; };
    t.TQPlayStopPlay = [](void*) { return 0; };
    t.TQPlaySetCushionRange = [](void*, signed char on, int ms) {
        g.cushionOn = on;
        g.cushionMs = ms;
        return 0;
    };
    t.TQPlayInputNetFrame = [](void* h, __TQ_FRAME_S__*, int) {
        g.inputHandle = h;
        return g.inputResult;
    };
    t.TQPlaySetCallbackMessageEx = [](void*, TQPlayMessageCallback cb, void* user) {
        g.messageCallback = cb;
        g.messageUser = user;
        return 0;
    };
    t.TQPlaySetCrossDayCallbackMessageEx = [](void*, TQPlayMessageCallback cb, void* user) {
        g.crossDayCallback = cb;
        g.crossDayUser = user;
        return 0;
    };
    t.TQPlayImageCallback = [](void*, void*, void*) { return 0; };
    t.TQPlayQtViewInstall = [] {};
}

char g_host[] = "192.0.2.7", g_name[] = "admin", g_pass[] = "secret", g_idServer[] = "ids.example";
int g_userTag;

// A complete record in which only the receiver varies. The strings and the user tag are globals,
// so their addresses outlast the call and can be compared with what the SDK received.
QTQNetConnectionParamEx ConnectionParam(QObject* receiver)
{
    QTQNetConnectionParamEx p{};
    p.host = g_host;
    p.port = 6001;
    p.userName = g_name;
    p.password = g_pass;
    p.autoReconnect = 1;
    p.alarmSubscribe = 1;
    p.user = &g_userTag;
    p.receiver = receiver;
    p.loginType = 10;
    p.idServer = g_idServer;
    p.loginOptionA = 0xA1;
    p.loginOptionB = 3;
    return p;
}

// Channel, type, content, timepos and reserved are 5, 1, 2, 3 and 4, all different, so fields
// swapped on the way to the SDK would show. The default mode 3 stands for a cushion of 500 ms.
QTQNetPreviewParam PreviewParam(QObject* receiver, void* user, uint32_t mode = 3)
{
    QTQNetPreviewParam p{};
    p.channel = 5;
    p.type = 1;
    p.content = 2;
    p.timepos = 3;
    p.reserved = 4;
    p.protocol = 1;
    p.autoreconnect = 1;
    p.user = user;
    p.receiver = receiver;
    p.previewMode = mode;
    return p;
}

// Handles for the guard table: one with a connection, one whose start the
// network SDK refused.
struct Handles {
    // The first two are adapter handles and both non-null; they differ in whether the SDK gave a
    // connection behind them.
    void* connected = nullptr;
    void* refused = nullptr;
    // Needed by the row that stops a preview with a null handle but a non-null record.
    _TQ_PREVIEW_* record = nullptr;
    QWidget* widget = nullptr;
};
using GuardCall = std::function<qlonglong(const Handles&)>;

} // namespace

// Lets a data column hold the std::function, which QFETCH then takes out by this type.
Q_DECLARE_METATYPE(GuardCall)

class TestAdapterApi : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around every data row, not once per test function, so each row
    // gets new fakes and unstarted SDKs.
    void init();
    void cleanup();

    void guards_data();
    void guards();
    void kinds_data();
    void kinds();
    void lazyStart_retriesAfterFailure_data();
    void lazyStart_retriesAfterFailure();
    void release_twiceReleasesOnce();
    void setEncription_startsAndSwitches();
    void clearPlayFlag_reachesThePlaySdk();
    void connectionStart_copiesTheRecord();
    void connectionStart_refusedKeepsTheHandle();
    void connectionStop_stopsThenDestroys();
    void previewMode_setsTheCushion_data();
    void previewMode_setsTheCushion();
    void previewStart_withWidget();
    void previewStart_withoutWidget();
    void previewStart_failures_data();
    void previewStart_failures();
    void previewStop();
    void connectionCallback_routes_data();
    void connectionCallback_routes();
    void alarmCallback_routes_data();
    void alarmCallback_routes();
    void liveMessage_isPostedAheadOfOtherEvents();
    void crossDay_carriesTheRecord();
    void leftPreview_reportsToNoOne();
    void liveData_feedsThePlayInstance();

private:
    // Made anew by init, since only one spy may exist at a time.
    std::unique_ptr<SdkSpy> m_spy;
    // Shared by all tests as the usual receiver; init empties it, so events never carry over.
    EventLog m_log;
};

void TestAdapterApi::init()
{
    // Reset before the fakes are installed, so no fault switched on by an earlier test is still
    // active when the adapter calls them.
    g = Captured{};
    m_spy = std::make_unique<SdkSpy>();
    InstallFakes(*m_spy);
    // Every test starts with unstarted SDKs.
    QTQAdapterRelease();
    // Drops whatever the release logged, so the counts in a test start at zero.
    m_spy->clear();
    m_log.clear();
}

void TestAdapterApi::cleanup()
{
    // Must come before the reset: the release calls the SDKs through the spy's table and has to
    // end on the fakes.
    QTQAdapterRelease();
    m_spy.reset();
}

// Each row holds a call and the value it must return. The value is widened to qlonglong so that
// one column serves ints, bools and pointers. It depends on the function: GetDevInfo reports
// failure as 1, while the functions that return a pointer give null, here 0.
void TestAdapterApi::guards_data()
{
    QTest::addColumn<GuardCall>("call");
    QTest::addColumn<qlonglong>("failure");

    // Taking a GuardCall by value turns each lambda into the column's type before it is streamed;
    // a bare lambda would not match the column.
    auto row = [](const char* name, GuardCall c, qlonglong failure) {
        QTest::newRow(name) << c << failure;
    };
    // Reduces a pointer to 1 or 0, so a row that expects null states 0.
    auto ptr = [](const void* p) { return qlonglong(p != nullptr); };
    // Static because the stored lambdas run in guards(), after this function has returned. It also
    // lets them use the three without capturing them.
    static LoginRsp reply;
    static QTQNetPreviewParam preview = PreviewParam(nullptr, nullptr);
    static PlayPreviewParam play{nullptr, nullptr, 0};

    row("GetDevInfo, null handle",
        [](const Handles&) { return qlonglong(QTQAdapterGetDevInfo(nullptr, &reply, 1232)); }, 1);
    row("GetDevInfo, no connection",
        [](const Handles& h) { return qlonglong(QTQAdapterGetDevInfo(h.refused, &reply, 1232)); }, 1);
    row("GetDevInfo, null reply",
        [](const Handles& h) { return qlonglong(QTQAdapterGetDevInfo(h.connected, nullptr, 1232)); },
        1);
    row("AlarmSubscribe, null handle",
        [](const Handles&) { return qlonglong(QTQAdapterAlarmSubscribe(nullptr, 1)); }, 0);
    row("StartPreview, null handle",
        [ptr](const Handles&) { return ptr(QTQAdapterStartPreview(nullptr, &preview, &play)); }, 0);
    row("StartPreview, no connection",
        [ptr](const Handles& h) { return ptr(QTQAdapterStartPreview(h.refused, &preview, &play)); },
        0);
    row("StartPreview, null preview",
        [ptr](const Handles& h) { return ptr(QTQAdapterStartPreview(h.connected, nullptr, &play)); },
        0);
    row("StartPreview, null play",
        [ptr](const Handles& h) {
            return ptr(QTQAdapterStartPreview(h.connected, &preview, nullptr));
        },
        0);
    // The call has no result, so the row returns 0 itself; what it tests is the empty call log in
    // guards().
    row("StopPreview, null handle",
        [](const Handles& h) {
            QTQAdapterStopPreview(nullptr, h.record);
            return 0LL;
        },
        0);
    row("StopPreview, null record",
        [](const Handles& h) {
            QTQAdapterStopPreview(h.connected, nullptr);
            return 0LL;
        },
        0);
    row("ConnectionStop, null handle",
        [](const Handles&) {
            QTQAdapterConnectionStop(nullptr);
            return 0LL;
        },
        0);
    row("ConnectionStartEx, null record",
        [ptr](const Handles&) { return ptr(QTQAdapterConnectionStartEx(0, nullptr)); }, 0);
    row("ConnectionStart, null record",
        [ptr](const Handles&) { return ptr(QTQAdapterConnectionStart(0, nullptr)); }, 0);
    row("SetMicPlayVolume, null handle",
        [](const Handles&) { return qlonglong(QTQAdapterSetMicPlayVolume(nullptr, 50)); }, 0);
    row("GetMicMute, null handle",
        [](const Handles&) { return qlonglong(QTQAdapterGetMicMute(nullptr)); }, 0);
    // This row and the two after it pass a connected handle. The expected 1 comes back although no
    // SDK entry is called.
    row("SetMicMute, with adapter",
        [](const Handles& h) { return qlonglong(QTQAdapterSetMicMute(h.connected, 1)); }, 1);
    row("Play264ToAviStart",
        [](const Handles& h) {
            return qlonglong(QTQAdapterPlay264ToAviStart(h.connected, 1, "a.rf", "a.avi"));
        },
        1);
    row("ShowWaterMark",
        [](const Handles& h) { return qlonglong(QTQAdapterShowWaterMark(h.connected, 1)); }, 1);
}

// Builds one connected and one refused handle, runs the row's call on them and checks two things:
// the returned value, and that the call stopped in the adapter without reaching an SDK.
void TestAdapterApi::guards()
{
    QFETCH(GuardCall, call);
    QFETCH(qlonglong, failure);

    QTQNetConnectionParamEx p = ConnectionParam(&m_log);
    Handles h;
    h.connected = QTQAdapterConnectionStartEx(0, &p);
    // Switched on between the two starts, so the first handle has a connection and the second has
    // none.
    g.refuseConnection = true;
    h.refused = QTQAdapterConnectionStartEx(0, &p);
    QVERIFY(h.connected && h.refused);
    _TQ_PREVIEW_ stray{};
    h.record = &stray;
    // The two starts logged calls of their own, which would fail the check for an empty log.
    m_spy->clear();

    QCOMPARE(call(h), failure);
    QCOMPARE(m_spy->calls(), std::vector<std::string>{});

    QTQAdapterConnectionStop(h.connected);
    QTQAdapterConnectionStop(h.refused);
}

// The third column separates two ways of refusing: kind -1 is turned away before the SDKs start,
// while kinds 1 and 7 give no handle although the SDKs were started.
void TestAdapterApi::kinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("handle");
    QTest::addColumn<bool>("sdkStarted");
    QTest::newRow("device protocol") << 0 << true << true;
    QTest::newRow("second family: never connects") << 1 << false << true;
    QTest::newRow("no kind: refused before the start") << -1 << false << false;
    QTest::newRow("unknown kind") << 7 << false << true;
}

void TestAdapterApi::kinds()
{
    QFETCH(int, kind);
    QFETCH(bool, handle);
    QFETCH(bool, sdkStarted);

    QTQNetConnectionParamEx p = ConnectionParam(&m_log);
    void* h = QTQAdapterConnectionStartEx(kind, &p);
    QCOMPARE(h != nullptr, handle);
    QCOMPARE(m_spy->count("TQNetInit"), sdkStarted ? 1 : 0);
    // Only a kind that yields a handle gets as far as the connection entry. Kind 1, for example,
    // expects one TQNetInit and no TQNetConnectionStartEx.
    QCOMPARE(m_spy->count("TQNetConnectionStartEx"), handle ? 1 : 0);
    QCOMPARE(QTQWin::LibStarted(), sdkStarted);
    // h is null in the rows without a handle; guards_data has a row showing that stopping null
    // makes no SDK call.
    QTQAdapterConnectionStop(h);
}

void TestAdapterApi::lazyStart_retriesAfterFailure_data()
{
    QTest::addColumn<bool>("netFails");
    QTest::addColumn<bool>("playFails");
    QTest::addColumn<int>("netReleasesAfterFailure");
    QTest::newRow("network SDK refuses") << true << false << 0;
    // The network SDK that did start is released, so the retry starts it anew.
    QTest::newRow("play SDK refuses") << false << true << 1;
}

// Lets the start fail twice, through a connection and through the encryption switch, then lifts
// the fault and expects the same call to succeed. The counts show that every attempt began anew
// and that success ends the attempts.
void TestAdapterApi::lazyStart_retriesAfterFailure()
{
    QFETCH(bool, netFails);
    QFETCH(bool, playFails);
    QFETCH(int, netReleasesAfterFailure);

    g.netInitOk = !netFails;
    g.playInitResult = playFails ? -1 : 0;
    QTQNetConnectionParamEx p = ConnectionParam(&m_log);
    QVERIFY(!QTQAdapterConnectionStartEx(0, &p));
    QVERIFY(!QTQWin::LibStarted());
    QCOMPARE(m_spy->count("TQNetConnectionStartEx"), 0);
    // Checked after the first failure only, before the next call makes a second attempt and adds
    // to the count.
    QCOMPARE(m_spy->count("TQNetRelease"), netReleasesAfterFailure);
    // Another function that needs the SDKs tries the start again and reports the failure as 1.
    QCOMPARE(QTQAdapterSetEncription(0, true), 1);

    g.netInitOk = true;
    g.playInitResult = 0;
    void* h = QTQAdapterConnectionStartEx(0, &p);
    QVERIFY(h);
    QVERIFY(QTQWin::LibStarted());
    // Two failed attempts and one that worked: 1 + 1 + 1 = 3.
    QCOMPARE(m_spy->count("TQNetInit"), 3);
    // A started SDK is not started again.
    void* second = QTQAdapterConnectionStartEx(0, &p);
    QCOMPARE(m_spy->count("TQNetInit"), 3);
    // The play SDK comes second, so it is tried only when the network SDK has started. With the
    // network failing, just the last attempt gets there: 1 + 0 = 1. With the play SDK failing, all
    // three do: 1 + 2 = 3.
    QCOMPARE(m_spy->count("TQPlayInitPlayLib"), 1 + (netFails ? 0 : 2));
    QTQAdapterConnectionStop(h);
    QTQAdapterConnectionStop(second);
}

void TestAdapterApi::release_twiceReleasesOnce()
{
    QTQAdapterRelease(); // never started: nothing
    QCOMPARE(m_spy->total(), 0);
    // Used here for its side effect: it starts both SDKs without a connection, so the next release
    // has something to do.
    QCOMPARE(QTQAdapterSetEncription(0, false), 0);
    QTQAdapterRelease();
    QTQAdapterRelease();
    QCOMPARE(m_spy->count("TQNetRelease"), 1);
    QCOMPARE(m_spy->count("TQPlayDeinitPlayLib"), 1);
    const std::vector<std::string> calls = m_spy->calls();
    // The first release ends the log with these two calls, the network SDK before the play SDK.
    // The second release must have added nothing after them.
    QCOMPARE(calls[calls.size() - 2], std::string("TQNetRelease"));
    QCOMPARE(calls.back(), std::string("TQPlayDeinitPlayLib"));
    // Released SDKs start again on demand.
    QCOMPARE(QTQAdapterSetEncription(0, false), 0);
    // One start before the releases and one after them.
    QCOMPARE(m_spy->count("TQNetInit"), 2);
}

void TestAdapterApi::setEncription_startsAndSwitches()
{
    QCOMPARE(QTQAdapterSetEncription(0, true), 0);
    QCOMPARE(QTQAdapterSetEncription(-1, false), 0);
    QCOMPARE(QTQAdapterSetEncription(1, true), 0); // other kinds: nothing to switch
    // All three calls report success, but only kinds 0 and -1 reach the SDK; kind 1 is answered
    // without a switch.
    QCOMPARE(m_spy->count("TQNetSetEncription"), 2);
    // The first call started the SDK and the later ones found it running.
    QCOMPARE(m_spy->count("TQNetInit"), 1);
}

// The live view re-arms the shortage report through the adapter alone.
void TestAdapterApi::clearPlayFlag_reachesThePlaySdk()
{
    // Needs no connection, and the flag value arrives unchanged.
    QTQAdapterClearPlayFlag(1);
    QCOMPARE(m_spy->count("TQPlayClearFlag"), 1);
    QCOMPARE(g.clearedFlags, 1);
}

void TestAdapterApi::connectionStart_copiesTheRecord()
{
    QTQNetConnectionParamEx p = ConnectionParam(&m_log);
    void* h = QTQAdapterConnectionStartEx(0, &p);
    QVERIFY(h);
    const TQNetConnectionParamEx& s = g.startEx;
    // Cast to void pointers so that QCOMPARE compares addresses; it would compare char pointers as
    // text, and a copied string would pass.
    QCOMPARE(static_cast<const void*>(s.host), static_cast<const void*>(g_host));
    QCOMPARE(s.port, 6001u);
    QCOMPARE(static_cast<const void*>(s.user), static_cast<const void*>(g_name));
    QCOMPARE(static_cast<const void*>(s.password), static_cast<const void*>(g_pass));
    QCOMPARE(s.reserved1, 0u);
    QCOMPARE(s.reserved2, 0u);
    // The SDK gets a pointer of the adapter's own, so the callback below must be given
    // s.userParam; p.user would be the wrong object.
    QVERIFY(s.userParam && s.userParam != p.user); // the adapter keeps the caller's user
    QCOMPARE(s.autoReconnect, uint8_t(1));
    QVERIFY(s.alarmCallback);
    QCOMPARE(s.alarmSubscribe, uint8_t(1));
    QVERIFY(s.statusCallback);
    QCOMPARE(s.loginType, 10u);
    QCOMPARE(static_cast<const void*>(s.idServer), static_cast<const void*>(g_idServer));
    QCOMPARE(s.loginFlag, uint8_t(0));
    QCOMPARE(s.loginOptionA, uint8_t(0xA1));
    QCOMPARE(s.loginOptionB, uint8_t(3));
    QCOMPARE(s.credentialFlags, uint8_t(0)); // sent as entered

    // The status callback reports to the caller's receiver with the caller's user.
    s.statusCallback(TQNetMsgLoginSuccess, s.userParam);
    // The report arrives as an event, so the check runs the event loop until it is there.
    QTRY_VERIFY(m_log.has(1000, 101));
    QCOMPARE(m_log.ofType(1000).first().user, static_cast<void*>(&g_userTag));
    QTQAdapterConnectionStop(h);

    // The form without login type fills the shorter record the same way.
    QTQNetConnectionParam shortParam = ConnectionParam(&m_log);
    h = QTQAdapterConnectionStart(0, &shortParam);
    QVERIFY(h);
    // g.start is written by TQNetConnectionStart alone, so these values also prove that the
    // shorter entry was the one called.
    QCOMPARE(static_cast<const void*>(g.start.host), static_cast<const void*>(g_host));
    QCOMPARE(static_cast<const void*>(g.start.password), static_cast<const void*>(g_pass));
    QVERIFY(g.start.statusCallback && g.start.alarmCallback);
    QCOMPARE(g.start.alarmSubscribe, uint8_t(1));
    QTQAdapterConnectionStop(h);
}

void TestAdapterApi::connectionStart_refusedKeepsTheHandle()
{
    g.refuseConnection = true; // e.g. port above 65535
    QTQNetConnectionParamEx p = ConnectionParam(&m_log);
    void* h = QTQAdapterConnectionStartEx(0, &p);
    // A refused connection still yields a handle, so callers have to stop it like any other. Null
    // comes back only when no handle could be made, as for an unknown kind or SDKs that fail to
    // start.
    QVERIFY(h);
    m_spy->clear();
    LoginRsp reply;
    QCOMPARE(QTQAdapterGetDevInfo(h, &reply, 1232), 1);
    QTQAdapterConnectionStop(h); // only destroys the handle
    // Covers both calls above: without a connection, neither the query nor the stop reaches the
    // SDK.
    QCOMPARE(m_spy->total(), 0);
}

void TestAdapterApi::connectionStop_stopsThenDestroys()
{
    QTQNetConnectionParamEx p = ConnectionParam(&m_log);
    void* h = QTQAdapterConnectionStartEx(0, &p);
    LoginRsp reply;
    QCOMPARE(QTQAdapterGetDevInfo(h, &reply, 1232), 0);
    QCOMPARE(QTQAdapterAlarmSubscribe(h, 1), true);
    m_spy->clear();
    QTQAdapterConnectionStop(h);
    // The info query and the alarm subscription leave nothing to undo, so stopping the connection
    // is the only SDK call.
    QCOMPARE(m_spy->calls(), std::vector<std::string>{"TQNetConnectionStop"});
}

void TestAdapterApi::previewMode_setsTheCushion_data()
{
    QTest::addColumn<uint>("mode");
    QTest::addColumn<int>("on"); // -1: no call
    QTest::addColumn<int>("ms");
    // Off is still a call, with 0 and 0. That differs from mode 9, where the entry is not called
    // at all.
    QTest::newRow("0: off") << 0u << 0 << 0;
    QTest::newRow("1") << 1u << 1 << 300;
    QTest::newRow("2") << 2u << 1 << 400;
    QTest::newRow("3") << 3u << 1 << 500;
    QTest::newRow("4") << 4u << 1 << 1000;
    QTest::newRow("5") << 5u << 1 << 2000;
    QTest::newRow("6") << 6u << 1 << 5000;
    QTest::newRow("7: below the instance's minimum") << 7u << 1 << 100;
    QTest::newRow("8") << 8u << 1 << 200;
    // The -1 values are the defaults of Captured, which stay as they are when the entry is not
    // called.
    QTest::newRow("9: the instance's default") << 9u << -1 << -1;
    QTest::newRow("all bits: the instance's default") << 0xFFFFFFFFu << -1 << -1;
}

void TestAdapterApi::previewMode_setsTheCushion()
{
    QFETCH(uint, mode);
    QFETCH(int, on);
    QFETCH(int, ms);

    QTQNetConnectionParamEx p = ConnectionParam(&m_log);
    void* h = QTQAdapterConnectionStartEx(0, &p);
    QTQNetPreviewParam preview = PreviewParam(&m_log, this, mode);
    PlayPreviewParam play{nullptr, nullptr, 0};
    _TQ_PREVIEW_* record = QTQAdapterStartPreview(h, &preview, &play);
    QVERIFY(record);
    // Mode 0 has on = 0, which is not negative, so one call is expected; mode 9 has on = -1 and
    // expects none.
    QCOMPARE(m_spy->count("TQPlaySetCushionRange"), on < 0 ? 0 : 1);
    QCOMPARE(int(g.cushionOn), on);
    QCOMPARE(g.cushionMs, ms);
    QTQAdapterStopPreview(h, record);
    QTQAdapterConnectionStop(h);
}

void TestAdapterApi::previewStart_withWidget()
{
    QTQNetConnectionParamEx p = ConnectionParam(&m_log);
    void* h = QTQAdapterConnectionStartEx(0, &p);
    QWidget widget;
    QTQNetPreviewParam preview = PreviewParam(&m_log, this, 3);
    // The 64 is a play flag, passed so that the check of record->flags further down can show it is
    // not taken over.
    PlayPreviewParam play{&widget, nullptr, 64};
    m_spy->clear();
    _TQ_PREVIEW_* record = QTQAdapterStartPreview(h, &preview, &play);
    QVERIFY(record);

    // The network stream opens last, when the play instance already runs and its callbacks and
    // view are set, so no frame can arrive before there is something to take it.
    const std::vector<std::string> order = {
        "TQPlayCreatePlayInstance", "TQPlaySetCallbackMessageEx", "TQPlaySetPlayWnd",
        "TQPlayStartPlay", "TQPlaySetCushionRange", "TQPlayImageCallback",
        "TQPlaySetCrossDayCallbackMessageEx", "TQNetStartPreview"};
    QCOMPARE(m_spy->calls(), order);
    QCOMPARE(g.wnd, static_cast<void*>(&widget));
    // The record is the user of the play callbacks, as it is of the stream callbacks below; it
    // leads from an SDK thread's report back to the receiver.
    QCOMPARE(g.messageUser, static_cast<void*>(record));

    QCOMPARE(record->stream, kStream);
    QCOMPARE(record->play, kInstance);
    QCOMPARE(record->flags, 0u); // live streams ignore the play flags
    QCOMPARE(record->receiver, static_cast<QObject*>(&m_log));
    QCOMPARE(record->user, static_cast<void*>(this));
    QVERIFY(record->owner);

    const TQNetPreviewParam& r = g.preview;
    QCOMPARE(g.previewConn, kConn);
    QCOMPARE(r.channel, 5u);
    QCOMPARE(r.type, uint8_t(1));
    QCOMPARE(r.content, uint8_t(2));
    QCOMPARE(r.timepos, uint8_t(3));
    QCOMPARE(r.reserved, uint8_t(4));
    QCOMPARE(r.protocol, 1u);
    QCOMPARE(r.autoreconnect, uint8_t(1));
    QVERIFY(r.dataCallback);
    QCOMPARE(r.userParam, static_cast<void*>(record));
    QCOMPARE(r.reserved1, nullptr); // statuses are wanted
    QCOMPARE(r.reserved2, nullptr);
    QVERIFY(r.statusCallback);
    // The opening's outcome reaches the receiver with the record; the
    // steps on the way there do not.
    r.statusCallback(TQNetMsgPreviewOpenStream, record);
    // The fake never reports by itself, so the test plays the SDK's part and calls the callback
    // with the record.
    r.statusCallback(TQNetMsgPreviewOpenStreamSuccess, record);
    QCoreApplication::processEvents();
    // Two statuses went in and one event came out: the opening step was dropped and the success
    // delivered.
    QCOMPARE(m_log.events().size(), 1);
    QCOMPARE(m_log.events().first().type, 1002);
    QCOMPARE(m_log.events().first().code, int(TQNetMsgPreviewOpenStreamSuccess));
    // Here the event's user is the record itself, not the caller's user stored in it. A status
    // that comes through the connection's callback carries the caller's user instead, as
    // connectionCallback_routes checks.
    QCOMPARE(m_log.events().first().user, static_cast<void*>(record));

    QTQAdapterStopPreview(h, record);
    QTQAdapterConnectionStop(h);
}

void TestAdapterApi::previewStart_withoutWidget()
{
    QTQNetConnectionParamEx p = ConnectionParam(&m_log);
    void* h = QTQAdapterConnectionStartEx(0, &p);
    QTQNetPreviewParam preview = PreviewParam(&m_log, this, 0);
    PlayPreviewParam play{nullptr, nullptr, 0};
    m_spy->clear();
    _TQ_PREVIEW_* record = QTQAdapterStartPreview(h, &preview, &play);
    QVERIFY(record);
    // Neither bound to a view nor started; the stream runs.
    QCOMPARE(m_spy->count("TQPlaySetPlayWnd"), 0);
    QCOMPARE(m_spy->count("TQPlayStartPlay"), 0);
    QCOMPARE(m_spy->count("TQPlayImageCallback"), 0);
    QCOMPARE(m_spy->count("TQNetStartPreview"), 1);
    QTQAdapterStopPreview(h, record);
    QTQAdapterConnectionStop(h);
}

void TestAdapterApi::previewStart_failures_data()
{
    QTest::addColumn<bool>("noInstance");
    QTest::addColumn<QStringList>("calls");
    // Nothing was made, so there is nothing to undo and no later step is tried.
    QTest::newRow("no play instance") << true << QStringList{"TQPlayCreatePlayInstance"};
    // The stream is the last step, so everything before it is logged and then undone: the play
    // stops first and its instance is destroyed after that.
    QTest::newRow("stream refused")
        << false
        << QStringList{"TQPlayCreatePlayInstance", "TQPlaySetCallbackMessageEx",
                       "TQPlaySetPlayWnd", "TQPlayStartPlay", "TQPlaySetCushionRange",
                       "TQPlayImageCallback", "TQPlaySetCrossDayCallbackMessageEx",
                       "TQNetStartPreview", "TQPlayStopPlay", "TQPlayDestroyPlayInstance"};
}

void TestAdapterApi::previewStart_failures()
{
    QFETCH(bool, noInstance);
    QFETCH(QStringList, calls);

    QTQNetConnectionParamEx p = ConnectionParam(&m_log);
    void* h = QTQAdapterConnectionStartEx(0, &p);
    g.noInstance = noInstance;
    // Each row has exactly one of the two faults switched on.
    g.refuseStream = !noInstance;
    QWidget widget;
    QTQNetPreviewParam preview = PreviewParam(&m_log, this, 3);
    PlayPreviewParam play{&widget, nullptr, 0};
    m_spy->clear();
    QVERIFY(!QTQAdapterStartPreview(h, &preview, &play));
    QStringList seen;
    // The spy logs std::string while the data column holds a QStringList, so the log is converted
    // for the comparison.
    for (const std::string& c : m_spy->calls())
        seen << QString::fromStdString(c);
    QCOMPARE(seen, calls);
    QTQAdapterConnectionStop(h);
}

void TestAdapterApi::previewStop()
{
    QTQNetConnectionParamEx p = ConnectionParam(&m_log);
    void* h = QTQAdapterConnectionStartEx(0, &p);
    QTQNetPreviewParam preview = PreviewParam(&m_log, this, 3);
    QWidget widget;
    PlayPreviewParam play{&widget, nullptr, 0};
    _TQ_PREVIEW_* record = QTQAdapterStartPreview(h, &preview, &play);
    m_spy->clear();
    QTQAdapterStopPreview(h, record);
    // The stream stops first, so no more data is fed into an instance that is about to be stopped
    // and destroyed.
    const std::vector<std::string> order = {"TQNetStopPreview", "TQPlayStopPlay",
                                            "TQPlayDestroyPlayInstance"};
    QCOMPARE(m_spy->calls(), order);
    QTQAdapterConnectionStop(h);
}

// The user column chooses what the SDK passes to the callback; type and receiver say which event
// must come out and where. The rows include codes that are dropped, next to ones that are passed
// on.
void TestAdapterApi::connectionCallback_routes_data()
{
    QTest::addColumn<uint>("code");
    QTest::addColumn<int>("user"); // 0 the adapter, 1 a stream record, 2 a record without user
    QTest::addColumn<int>("type"); // 0: no event
    QTest::addColumn<int>("receiver"); // 0 the connection's, 1 the record's

    QTest::newRow("0 connecting") << 0u << 0 << 1000 << 0;
    QTest::newRow("101 logged in") << 101u << 0 << 1000 << 0;
    QTest::newRow("104 wrong password") << 104u << 0 << 1000 << 0;
    QTest::newRow("122 relayed") << 122u << 0 << 1000 << 0;
    QTest::newRow("123 push accepted: ignored") << 123u << 0 << 0 << 0;
    QTest::newRow("200 stream without callback") << 200u << 1 << 1002 << 1;
    QTest::newRow("207") << 207u << 1 << 1002 << 1;
    // The same kind of code as 200 and 207, but the record's null user keeps it from being posted.
    QTest::newRow("202 record without user") << 202u << 2 << 0 << 0;
    QTest::newRow("208: ignored") << 208u << 1 << 0 << 0;
    // A stream record is passed here as well, yet the event goes to the connection's receiver and
    // carries the connection's user.
    QTest::newRow("303 playback") << 303u << 1 << 1016 << 0;
    QTest::newRow("306 playback") << 306u << 1 << 1016 << 0;
    QTest::newRow("307 playback") << 307u << 1 << 1016 << 0;
    QTest::newRow("304: ignored") << 304u << 1 << 0 << 0;
}

void TestAdapterApi::connectionCallback_routes()
{
    QFETCH(uint, code);
    QFETCH(int, user);
    QFETCH(int, type);
    QFETCH(int, receiver);

    QTQNetConnectionParamEx p = ConnectionParam(&m_log);
    void* h = QTQAdapterConnectionStartEx(0, &p);
    // A log of its own for the stream, so an event sent to the wrong receiver turns up in the
    // wrong log.
    EventLog streamLog;
    // Never read or written; only its address is compared.
    int streamUser;
    QTQNetPreviewParam preview = PreviewParam(&streamLog, user == 2 ? nullptr : &streamUser, 3);
    PlayPreviewParam play{nullptr, nullptr, 0};
    _TQ_PREVIEW_* record = QTQAdapterStartPreview(h, &preview, &play);

    // One SDK callback serves both sources. User 0 passes the adapter's own pointer from the
    // connection start, the others pass the stream's record.
    void* sdkUser = user == 0 ? g.startEx.userParam : static_cast<void*>(record);
    g.startEx.statusCallback(code, sdkUser);
    // The queue is emptied here, so in a row of type 0 an empty log means that nothing was posted,
    // not that it is still waiting.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();

    const QVector<SeenEvent> mine = m_log.events();
    const QVector<SeenEvent> streams = streamLog.events();
    if (type == 0) {
        QVERIFY(mine.isEmpty() && streams.isEmpty());
    } else {
        const QVector<SeenEvent>& got = receiver == 0 ? mine : streams;
        QCOMPARE(got.size(), 1);
        // The other receiver must not get a second copy.
        QCOMPARE((receiver == 0 ? streams : mine).size(), 0);
        QCOMPARE(got[0].type, type);
        QCOMPARE(got[0].code, int(code));
        QCOMPARE(got[0].user, receiver == 0 ? static_cast<void*>(&g_userTag)
                                            : static_cast<void*>(&streamUser));
    }
    QTQAdapterStopPreview(h, record);
    QTQAdapterConnectionStop(h);
}

void TestAdapterApi::alarmCallback_routes_data()
{
    QTest::addColumn<int>("report");
    QTest::addColumn<int>("type");
    // 566 and 568 become 1015 while 567 between them becomes 1006, so the analysis reports cannot
    // be tested for as a range.
    QTest::newRow("566 analysis") << 566 << 1015;
    QTest::newRow("568 analysis") << 568 << 1015;
    QTest::newRow("567 alarm") << 567 << 1006;
    QTest::newRow("191 motion") << 191 << 1006;
    QTest::newRow("611 channel states") << 611 << 1006;
}

void TestAdapterApi::alarmCallback_routes()
{
    QFETCH(int, report);
    QFETCH(int, type);

    QTQNetConnectionParamEx p = ConnectionParam(&m_log);
    void* h = QTQAdapterConnectionStartEx(0, &p);
    // Four binary bytes and the eleven of "report body" make 15. The length is given because the
    // body is binary data, not a terminated string.
    QByteArray body("\x01\x02\x03\x04report body", 15);
    // Shares the bytes at first, but writing to body detaches it, so the fill below leaves sent
    // unchanged.
    const QByteArray sent = body;
    g.startEx.alarmCallback(uint16_t(report), body.data(), uint32_t(body.size()),
                            g.startEx.userParam);
    body.fill('\0'); // the SDK's buffer takes the next message at once
    QTRY_COMPARE(m_log.events().size(), 1);
    const SeenEvent e = m_log.events().first();
    QCOMPARE(e.type, type);
    QCOMPARE(e.code, report);
    QCOMPARE(e.user, static_cast<void*>(&g_userTag));
    // Holds only if the adapter copied the bytes during the callback, since the buffer was zeroed
    // before the event was delivered.
    QCOMPARE(e.data, sent);
    QTQAdapterConnectionStop(h);
}

void TestAdapterApi::liveMessage_isPostedAheadOfOtherEvents()
{
    QTQNetConnectionParamEx p = ConnectionParam(&m_log);
    void* h = QTQAdapterConnectionStartEx(0, &p);
    QTQNetPreviewParam preview = PreviewParam(&m_log, this, 3);
    PlayPreviewParam play{nullptr, nullptr, 0};
    _TQ_PREVIEW_* record = QTQAdapterStartPreview(h, &preview, &play);
    QVERIFY(g.messageCallback);

    g.startEx.statusCallback(TQNetMsgConnectClosed, g.startEx.userParam); // queued first
    g.messageCallback(21, g.messageUser);
    QTRY_COMPARE(m_log.events().size(), 2);
    // Posted second and delivered first: the live message is posted with a higher priority than
    // the connection's status.
    QCOMPARE(m_log.events()[0].type, 1020);
    QCOMPARE(m_log.events()[0].code, 21);
    QCOMPARE(m_log.events()[1].type, 1000);

    // Without a user the tile cannot be named: nothing is posted.
    m_log.clear();
    // Cleared on the running record: the callback looks at the user when it is called, not when
    // the preview started.
    record->user = nullptr;
    g.messageCallback(21, g.messageUser);
    QCoreApplication::sendPostedEvents();
    QVERIFY(m_log.events().isEmpty());
    QTQAdapterStopPreview(h, record);
    QTQAdapterConnectionStop(h);
}

void TestAdapterApi::crossDay_carriesTheRecord()
{
    // The callback needs nothing but a record, so it is called directly, without a connection or
    // started SDKs.
    _TQ_PREVIEW_ record{};
    record.receiver = &m_log;
    QTQWin::OnCrossDay(0, &record);
    QTRY_COMPARE(m_log.count(1012), 1);
    // The event names the record itself; record.user is null here and does not prevent the post.
    QCOMPARE(m_log.ofType(1012).first().user, static_cast<void*>(&record));
    record.receiver = nullptr;
    QTQWin::OnCrossDay(0, &record);
    QCoreApplication::sendPostedEvents();
    // Still the single event of the first call, as a record without a receiver posts nothing.
    QCOMPARE(m_log.events().size(), 1);
}

// A tile hands its stream's stop to a worker and may be deleted at once,
// while the stream's threads still report until that stop returns.
void TestAdapterApi::leftPreview_reportsToNoOne()
{
    QTQNetConnectionParamEx p = ConnectionParam(&m_log);
    void* h = QTQAdapterConnectionStartEx(0, &p);
    // On the heap, so the test can delete the receiver while the stream is still open.
    auto* tile = new EventLog;
    int tileUser;
    QTQNetPreviewParam preview = PreviewParam(tile, &tileUser, 3);
    PlayPreviewParam play{nullptr, nullptr, 0};
    _TQ_PREVIEW_* record = QTQAdapterStartPreview(h, &preview, &play);
    // All three callbacks have to be set, or reportAll would call through a null pointer.
    QVERIFY(record && g.preview.statusCallback && g.messageCallback && g.crossDayCallback);
    // Sends one report over each of the four routes used here and delivers whatever was posted, so
    // the log can be checked right after it.
    const auto reportAll = [&] {
        g.preview.statusCallback(TQNetMsgPreviewOpenStreamSuccess, g.preview.userParam);
        g.messageCallback(21, g.messageUser);
        g.crossDayCallback(0, g.crossDayUser);
        g.startEx.statusCallback(200, record); // a stream reporting through its connection
        QCoreApplication::sendPostedEvents();
    };

    reportAll();
    // One event per route, 1 + 1 + 1 + 1 = 4. This shows that the routes work, without which the
    // zeros below would mean nothing.
    QCOMPARE(tile->events().size(), 4);

    tile->clear();
    // Leaving cuts off the receiver without stopping the stream. The record stays in use by the
    // callbacks until QTQAdapterStopPreview, so both calls are needed, in this order.
    QTQAdapterLeavePreview(h, record);
    reportAll();
    QCOMPARE(tile->events().size(), 0);

    // Deleted after leaving: without the leave these posts would reach freed
    // memory.
    delete tile;
    reportAll();
    // The connection's own receiver stays empty too: reports of a left preview are dropped, not
    // redirected.
    QCOMPARE(m_log.events().size(), 0);

    QTQAdapterStopPreview(h, record);
    QTQAdapterConnectionStop(h);
}

void TestAdapterApi::liveData_feedsThePlayInstance()
{
    // Only play is filled in, which is all the data callback needs from the record.
    _TQ_PREVIEW_ record{};
    record.play = kInstance;
    char frame[64] = {};
    g.inputResult = 0;
    // The play SDK answers 0 for success and the callback turns that into true; the -1 below
    // becomes false, so the caller learns that the frame was not taken.
    QVERIFY(QTQWin::OnLiveData(frame, sizeof frame, &record));
    QCOMPARE(g.inputHandle, kInstance);
    g.inputResult = -1; // queue full or resources short
    QVERIFY(!QTQWin::OnLiveData(frame, sizeof frame, &record));
    m_spy->clear();
    QVERIFY(!QTQWin::OnLiveData(frame, sizeof frame, nullptr));
    record.play = nullptr;
    QVERIFY(!QTQWin::OnLiveData(frame, sizeof frame, &record));
    // A null record and a record without a play instance are both refused before the SDK is
    // called.
    QCOMPARE(m_spy->total(), 0);
}

QTEST_MAIN(TestAdapterApi)
#include "tst_adapter_api.moc"
