// The adapter's playback, download, talk, local play and control functions
// over a fake SDK, and the guards of every operation: what reaches the SDKs
// in which order, and how the callbacks become events.
#include "OpsFakes.h"

#include "EventLog.h"
#include "QTQAdapter.h"
#include "QTQFactory.h"
#include "QTQWin.h"

#include <QApplication>
#include <QWidget>
#include <QtTest>

#include <cstring>
#include <functional>

namespace {

// File scope, because guards_data() builds its lambdas before any handle exists. They read this
// variable when called, after guards() has set it for the row.
void* g_handle = nullptr; // a connected handle for the guard rows
// Not null, although there is no SDK connection behind it. It gets past a null check and so
// reaches the guard on the connection itself.
void* g_refused = nullptr; // a handle whose connection the SDK refused

using Call = std::function<qlonglong()>;

} // namespace

// Lets a std::function be stored in a QtTest column and fetched again with QFETCH.
Q_DECLARE_METATYPE(Call)

class TestAdapterOps : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this before every test function and, for those with data, before every row, so
    // hooks and counts start afresh each time.
    void init();
    void cleanup();

    void guards_data();
    void guards();
    void viewArea_data();
    void viewArea();
    void imageInfo_andScale();
    void playbackFlags_data();
    void playbackFlags();
    void playbackStop_stopsThePlayBeforeTheSession();
    void playbackMessages_data();
    void playbackMessages();
    void playbackStatuses_data();
    void playbackStatuses();
    void syncPlay_modes();
    void localPlay_data();
    void localPlay();
    void localPlay_stopEndsTheHandle();
    void download_copiesTheNameIntoAZeroedSlot();
    void download_refusesNamesWithoutEnd_data();
    void download_refusesNamesWithoutEnd();
    void downloadEx_oneFilePerRecord();
    void talk_startStopAndEnd();

private:
    // Hides QObject::connect inside this class; a signal connection here would have to be written
    // QObject::connect.
    void* connect();

    std::unique_ptr<SdkSpy> m_spy;
    // The receiver given to the adapter in these tests. Events are posted to it, so a test has to
    // let them be delivered before it counts them.
    EventLog m_log;
    // Its address serves as the user pointer that events must hand back; the value itself is not
    // used.
    int m_user = 0;
};

// One test object serves all rows, so the log is emptied here to keep events of an earlier row out
// of the counts.
void TestAdapterOps::init()
{
    m_spy = StartFakeSdk();
    m_log.clear();
}

void TestAdapterOps::cleanup()
{
    StopFakeSdk(m_spy);
}

// Gives a handle connected on the fake SDK. The calls made on the way are recorded by the spy, so
// a test that compares whole call lists clears it afterwards.
void* TestAdapterOps::connect()
{
    return ConnectOnFakeSdk(*m_spy, &m_log, &m_user);
}

// Each row is one call with one thing wrong and the answer it must give: 1 for most functions that
// return a result code, 0 or null for others. guards() runs the row and checks that nothing
// reached the SDKs.
void TestAdapterOps::guards_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<qlonglong>("failure");
    auto row = [](const char* name, Call c, qlonglong failure) { QTest::newRow(name) << c << failure; };
    // Turns a returned pointer into 1 or 0, so the failure value 0 in those rows means that null
    // came back.
    auto ptr = [](const void* p) { return qlonglong(p != nullptr); };
    // Wraps a function without a result so that it answers 0. For such rows the real check is that
    // guards() sees no SDK call.
    auto none = [](std::function<void()> f) {
        return [f] {
            f();
            return 0LL;
        };
    };
    // These records are static because the lambdas run long after this function has returned. It
    // also lets the lambdas name them without a capture.
    static TQNetQueryParamParam query{};
    static TQNetQueryParamParamEx queryEx{};
    static TQNetSetParamParam set{};
    static PTZControlReq ptz{};
    static QTQNetRemoteTestParam test{};
    static QTQNetDevCaptureParam capture{};
    static QTQNetQueryLogParam log{};
    static QTQNetRemoteUpgradeParam upgrade{};
    static QTQNetQueryRecordParam records{};
    static QTQNetRecordPlayParam playback{};
    static PlayPreviewParam play{nullptr, nullptr, 64};
    static QTQNetDownloadRecordParam download{};
    static QTQUserParam user{};
    static TQLocalRecordParamEx local{};
    static TQLocalRecordParam localPath{};
    static __osd_info_t osd{};
    static tagMYRECT rect{};
    static uint64_t a, b;
    static int w, h, bits;
    // A zeroed record that belongs to no session or play, passed where a call needs some record
    // but must be refused for another reason.
    static _TQ_PREVIEW_ stray{};

    row("QueryParam, null handle", [] { return qlonglong(QTQAdapterQueryParam(nullptr, &query)); }, 1);
    row("QueryParam, no connection",
        [] { return qlonglong(QTQAdapterQueryParam(g_refused, &query)); }, 1);
    row("QueryParam, null record", [] { return qlonglong(QTQAdapterQueryParam(g_handle, nullptr)); }, 1);
    row("QueryParamEx, no connection",
        [] { return qlonglong(QTQAdapterQueryParamEx(g_refused, &queryEx)); }, 1);
    row("QueryDefaultParam, null handle",
        [] { return qlonglong(QTQAdapterQueryDefaultParam(nullptr, &query)); }, 1);
    row("QueryDefaultParamEx, no connection",
        [] { return qlonglong(QTQAdapterQueryDefaultParamEx(g_refused, &queryEx)); }, 1);
    row("SetParam, no connection", [] { return qlonglong(QTQAdapterSetParam(g_refused, &set)); }, 1);
    row("PTZControl, null request",
        [] { return qlonglong(QTQAdapterPTZControl(g_handle, 1, nullptr)); }, 1);
    row("PTZControl, no connection",
        [] { return qlonglong(QTQAdapterPTZControl(g_refused, 1, &ptz)); }, 1);
    row("RemoteTest, no connection",
        [] { return qlonglong(QTQAdapterRemoteTest(g_refused, &test)); }, 1);
    row("GetRemoteTestNotify, null handle",
        [] { return qlonglong(QTQAdapterGetRemoteTestNotify(nullptr, &w, nullptr, 300)); }, 0);
    row("StartRemoteUpgrade, no connection",
        [ptr] { return ptr(QTQAdapterStartRemoteUpgrade(g_refused, &upgrade)); }, 0);
    row("QueryLog, no connection", [] { return qlonglong(QTQAdapterQueryLog(g_refused, &log)); }, 0);
    row("SetNewDevInfo, null request", [] { return qlonglong(QTQAdapterSetNewDevInfo(nullptr)); }, 0);
    row("SimpleCmd, no connection",
        none([] { QTQAdapterSimpleCmd(g_refused, 610, 890, nullptr, 0); }), 0);
    row("Capture kind 0, no connection",
        [] { return qlonglong(QTQAdapterCapture(g_refused, &capture, 0, 0)); }, 1);
    row("Capture kind 1, play 0",
        [] { return qlonglong(QTQAdapterCapture(g_handle, &capture, 1, 0)); }, 1);
    // Handle, record and play are all good here; the kind alone is refused.
    row("Capture kind 2", [] { return qlonglong(QTQAdapterCapture(g_handle, &capture, 2, kPlay)); }, 1);
    // The connection works and the record is given, so it is the set flag that makes the call
    // fail, with no query sent.
    row("QueryRecord, flag set",
        [] { return qlonglong(QTQAdapterQueryRecord(g_handle, &records, 1)); }, 1);
    row("QueryRecord, no connection",
        [] { return qlonglong(QTQAdapterQueryRecord(g_refused, &records, 0)); }, 1);
    row("StartNetRecordPlay, no connection",
        [ptr] { return ptr(QTQAdapterStartNetRecordPlay(g_refused, &playback, &play)); }, 0);
    row("StartNetRecordPlay, null play",
        [ptr] { return ptr(QTQAdapterStartNetRecordPlay(g_handle, &playback, nullptr)); }, 0);
    row("StopNetRecordPlay, null handle",
        none([] { QTQAdapterStopNetRecordPlay(nullptr, &stray, 0); }), 0);
    row("StartDownloadRecord, null record",
        [ptr] { return ptr(QTQAdapterStartDownloadRecord(g_handle, &download)); }, 0);
    row("StartDualtalk, no connection",
        [ptr] { return ptr(QTQAdapterStartDualtalk(g_refused, &user)); }, 0);
    row("StopDualtalk, null record", none([] { QTQAdapterStopDualtalk(g_handle, nullptr); }), 0);
    row("StartSysRecordPlay, mode 0",
        [] { return qlonglong(QTQAdapterStartSysRecordPlay(g_handle, &stray, 0)); }, 1);
    row("StartlocalrecordEx, play 0",
        [] { return qlonglong(QTQAdapterStartlocalrecordEx(g_handle, 0, &local)); }, 1);
    row("StartlocalrecordEx, null handle",
        [] { return qlonglong(QTQAdapterStartlocalrecordEx(nullptr, kPlay, &local)); }, 1);
    row("Startlocalrecord, null record",
        [] { return qlonglong(QTQAdapterStartlocalrecord(g_handle, kPlay, nullptr)); }, 1);
    row("SwitchRecordFile, play 0",
        [] { return qlonglong(QTQAdapterSwitchRecordFile(g_handle, 0, &localPath)); }, 1);
    row("Stoplocalrecord, play 0",
        [] { return qlonglong(QTQAdapterStoplocalrecord(g_handle, 0, a, b, 0, 0)); }, 1);
    row("CreatePicbylocalFile, null record",
        [] { return qlonglong(QTQAdapterCreatePicbylocalFile(nullptr)); }, 1);
    // Play and file record are given, so the kind is what is refused. The same kind is refused in
    // syncPlay_modes().
    row("StartLocalPlayHandle, kind -1",
        [ptr] {
            static QTQLocalRecordPlayParam p{};
            return ptr(QTQAdapterStartLocalPlayHandle(-1, &play, &p));
        },
        0);
    row("GetPlayTimeRange, play 0",
        [] { return qlonglong(QTQAdapterGetPlayTimeRange(g_handle, 0, a, b)); }, 1);
    row("SetPlayTimePos, null handle",
        [] { return qlonglong(QTQAdapterSetPlayTimePos(nullptr, kPlay, 5)); }, 1);
    row("SetPlayTimePosEx, play 0",
        [] { return qlonglong(QTQAdapterSetPlayTimePosEx(g_handle, 0, 5)); }, 1);
    row("StartConvertFile, null target",
        [] { return qlonglong(QTQAdapterStartConvertFile("a.rf", nullptr, nullptr, nullptr)); }, 0);
    row("GetCurPlayedTime, play 0",
        [] { return qlonglong(QTQAdapterGetCurPlayedTime(g_handle, 0, 0, 0)); }, 0);
    row("SetPlayMode, null handle",
        [] { return qlonglong(QTQAdapterSetPlayMode(nullptr, kPlay, 3, 0, 0, 0)); }, 1);
    // The one function in this table that answers -1 on failure, where its neighbours use 0 or 1.
    row("GetPlayMode, play 0", [] { return qlonglong(QTQAdapterGetPlayMode(g_handle, 0, 0, 0)); }, -1);
    row("PlayRePaint, play 0", [] { return qlonglong(QTQAdapterPlayRePaint(g_handle, 0)); }, 0);
    row("PlayNSynchroRePaint, null handle",
        [] { return qlonglong(QTQAdapterPlayNSynchroRePaint(nullptr, kPlay)); }, 0);
    // Handle and play are valid; the missing widget alone must stop the call.
    row("PlayRegisterDrawFun, no widget",
        [] { return qlonglong(QTQAdapterPlayRegisterDrawFun(g_handle, kPlay, nullptr, nullptr, nullptr)); },
        1);
    row("PlayOpenSound, play 0", [] { return qlonglong(QTQAdapterPlayOpenSound(g_handle, 0, 0, 0)); }, 1);
    row("PlayCloseSound, null handle",
        [] { return qlonglong(QTQAdapterPlayCloseSound(nullptr, kPlay, 0, 0)); }, 1);
    row("SetPlayVolume, play 0",
        [] { return qlonglong(QTQAdapterSetPlayVolume(g_handle, 0, 50, 0, 0)); }, 1);
    row("GetPlayVolume, play 0", [] { return qlonglong(QTQAdapterGetPlayVolume(g_handle, 0, 0, 0)); }, 0);
    row("PlaySetMute, play 0", [] { return qlonglong(QTQAdapterPlaySetMute(g_handle, 0, 1, 0, 0)); }, 1);
    row("PlayGetMute, play 0", [] { return qlonglong(QTQAdapterPlayGetMute(g_handle, 0, 0, 0)); }, 0);
    row("SetOsdString, null item",
        [] { return qlonglong(QTQAdapterSetOsdString(g_handle, kPlay, 0, nullptr)); }, 1);
    row("SetOsdString, play 0", [] { return qlonglong(QTQAdapterSetOsdString(g_handle, 0, 0, &osd)); }, 1);
    row("RemoveOsdstring, null handle",
        [] { return qlonglong(QTQAdapterRemoveOsdstring(nullptr, kPlay, 0)); }, 1);
    row("SetViewArea, play 0",
        [] { return qlonglong(QTQAdapterSetViewArea(g_handle, 0, rect, 400, 300, 0)); }, 1);
    row("VideoDisplayscale, play 0",
        [] { return qlonglong(QTQAdapterVideoDisplayscale(g_handle, 0, 1)); }, 1);
    row("GetImageInfo, play 0",
        [] { return qlonglong(QTQAdapterGetImageInfo(g_handle, 0, w, h, bits, 0)); }, 1);
    row("GetPosImageData, play 0",
        [] { return qlonglong(QTQAdapterGetPosImageData(g_handle, 0, 0, nullptr, nullptr, 0)); }, 1);
}

// Makes both kinds of handle for every row, then runs the row's call and demands its failure value
// and an empty list of SDK calls.
void TestAdapterOps::guards()
{
    QFETCH(Call, call);
    QFETCH(qlonglong, failure);
    g_handle = connect();
    // Set after the first connect, so that g_handle has a connection and the next connect is
    // answered with null.
    m_spy->next.TQNetConnectionStartEx = [](const TQNetConnectionParamEx*) -> DevConnection* {
        return nullptr;
    };
    g_refused = connect();
    // A refused connection still yields a handle. If it did not, the "no connection" rows would
    // merely repeat the null handle case.
    QVERIFY(g_handle && g_refused);
    // Drops the calls made by the two connects, so whatever is listed afterwards comes from the
    // guarded call.
    m_spy->clear();
    QCOMPARE(call(), failure);
    QCOMPARE(Calls(*m_spy), QStringList{});
    // Both handles are stopped, the refused one too: it was given out and has to be released in
    // the same way.
    QTQAdapterConnectionStop(g_handle);
    QTQAdapterConnectionStop(g_refused);
}

// The rectangle is left, top, right, bottom in widget pixels. What reaches the play SDK are
// margins in picture pixels, cut off on each side: the distance from the widget's edge times the
// picture size, divided by the widget size.
void TestAdapterOps::viewArea_data()
{
    QTest::addColumn<QList<int>>("rect");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("picWidth");
    QTest::addColumn<int>("picHeight");
    QTest::addColumn<QList<int>>("margins"); // left, right, top, bottom
    // Without a widget size there is nothing to scale by, so the four numbers pass through
    // unscaled, and just their order changes to left, right, top, bottom.
    QTest::newRow("widget size 0: r0, r2, r1, r3 as they are")
        << QList<int>{10, 20, 30, 40} << 0 << 300 << 704 << 576 << QList<int>{10, 30, 20, 40};
    // Left is 100 * 704 / 400 = 176 and right (400 - 300) * 704 / 400 = 176. Top is 75 * 576 / 300
    // = 144, and bottom (300 - 225) * 576 / 300 is the same.
    QTest::newRow("quarter zoom of 704 x 576")
        << QList<int>{100, 75, 300, 225} << 400 << 300 << 704 << 576 << QList<int>{176, 176, 144, 144};
    // With 1 in place of the size, 100 * 1 / 400 truncates to 0 on every side, so the whole
    // picture stays in view.
    QTest::newRow("unknown picture size counts as 1")
        << QList<int>{100, 75, 300, 225} << 400 << 300 << 0 << 0 << QList<int>{0, 0, 0, 0};
    QTest::newRow("whole widget: no margins")
        << QList<int>{0, 0, 400, 300} << 400 << 300 << 1920 << 1080 << QList<int>{0, 0, 0, 0};
    // 1 * 704 / 400 is 1.76 and 1 * 576 / 300 is 1.92; both become 1, where rounding would give 2.
    QTest::newRow("truncated toward zero")
        << QList<int>{1, 1, 399, 299} << 400 << 300 << 704 << 576 << QList<int>{1, 1, 1, 1};
}

void TestAdapterOps::viewArea()
{
    QFETCH(QList<int>, rect);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, picWidth);
    QFETCH(int, picHeight);
    QFETCH(QList<int>, margins);
    void* h = connect();
    // The size the fake play SDK reports for its picture; the adapter needs it to turn widget
    // pixels into picture pixels.
    g.picWidth = picWidth;
    g.picHeight = picHeight;
    tagMYRECT r{rect[0], rect[1], rect[2], rect[3]};
    QCOMPARE(QTQAdapterSetViewArea(h, kPlay, r, width, height, 0), 0);
    // g.adjust holds the margins as the fake received them, in the order left, right, top, bottom.
    QCOMPARE((QList<int>{g.adjust[0], g.adjust[1], g.adjust[2], g.adjust[3]}), margins);
    QTQAdapterConnectionStop(h);
}

void TestAdapterOps::imageInfo_andScale()
{
    void* h = connect();
    int w = 0, ht = 0, bits = 0;
    g.picWidth = 704;
    g.picHeight = 576;
    QCOMPARE(QTQAdapterGetImageInfo(h, kPlay, w, ht, bits, 0), 0);
    QCOMPARE(w, 704);
    QCOMPARE(ht, 576);
    QCOMPARE(bits, 32);
    g.picResult = -1; // no picture yet
    // Set back to 0 so that the check below can tell whether the failed call wrote to it. The
    // adapter must pass on -1 and leave the depth alone.
    bits = 0;
    QCOMPARE(QTQAdapterGetImageInfo(h, kPlay, w, ht, bits, 0), -1);
    QCOMPARE(bits, 0);
    // The play SDK's proportion call answers nothing; the adapter answers 0.
    QCOMPARE(QTQAdapterVideoDisplayscale(h, kPlay, 1), 0);
    QCOMPARE(m_spy->count("TQPlayRenderActualProportion"), 1);
    QTQAdapterConnectionStop(h);
}

// Network playback compares the flags as a whole number: 64 starts, 128 joins the sync group, and
// 192, which has both bits, does neither. Local play tests the bits instead, so 192 does both
// there; see localPlay_data().
void TestAdapterOps::playbackFlags_data()
{
    QTest::addColumn<uint>("flags");
    QTest::addColumn<bool>("started");
    QTest::addColumn<bool>("joined");
    QTest::newRow("64 starts at once") << 64u << true << false;
    QTest::newRow("0 neither") << 0u << false << false;
    QTest::newRow("192 neither: compared whole") << 192u << false << false;
    QTest::newRow("128 joins") << 128u << false << true;
}

void TestAdapterOps::playbackFlags()
{
    QFETCH(uint, flags);
    QFETCH(bool, started);
    QFETCH(bool, joined);
    void* h = connect();
    QWidget widget;
    // Only its address matters: it stands for the sync group handle and must arrive at the SDK
    // unchanged.
    int group;
    QTQNetRecordPlayParam p{};
    p.channel = 3;
    p.recordType = 7;
    // One field is set in each time, a year in the start and an hour in the end, so mixing the two
    // up would show below.
    p.start.year = 2026;
    p.end.hour = 23;
    p.user = &m_user;
    p.receiver = &m_log;
    p.option = 5;
    PlayPreviewParam play{&widget, &group, flags};
    _TQ_PREVIEW_* record = QTQAdapterStartNetRecordPlay(h, &p, &play);
    QVERIFY(record);
    QCOMPARE(m_spy->count("TQPlayStartPlay"), started ? 1 : 0);
    QCOMPARE(m_spy->count("TQPlayAddSyncPlayInstance"), joined ? 1 : 0);
    if (joined) {
        QCOMPARE(g.syncGroup, static_cast<void*>(&group));
        QCOMPARE(g.syncMember, kPlay);
    }
    QCOMPARE(record->flags, flags);
    QCOMPARE(g.playback.channel, 3u);
    QCOMPARE(g.playback.recordType, 7u);
    QCOMPARE(g.playback.start.year, uint16_t(2026));
    QCOMPARE(g.playback.end.hour, uint8_t(23));
    QCOMPARE(g.playback.option, uint8_t(5));
    // The SDK's callbacks get the record back as their parameter, and through it the receiver and
    // user. The record must therefore live as long as the session.
    QCOMPARE(g.playback.userParam, static_cast<void*>(record));
    QVERIFY(g.playback.statusCallback);
    QCOMPARE(g.playback.reserved1, nullptr); // statuses also reach the connection
    QTQAdapterStopNetRecordPlay(h, record, 0);
    QTQAdapterConnectionStop(h);
}

// Checks the order of teardown. The instance is destroyed last, once the session that feeds it has
// been stopped.
void TestAdapterOps::playbackStop_stopsThePlayBeforeTheSession()
{
    void* h = connect();
    QTQNetRecordPlayParam p{};
    PlayPreviewParam play{nullptr, nullptr, 64};
    _TQ_PREVIEW_* record = QTQAdapterStartNetRecordPlay(h, &p, &play);
    // Leaves out the calls of connecting and starting, so that the list compared is that of the
    // stop alone.
    m_spy->clear();
    QTQAdapterStopNetRecordPlay(h, record, 0);
    QCOMPARE(Calls(*m_spy), (QStringList{"TQPlayStopPlay", "TQNetStopRecordPlay",
                                         "TQPlayDestroyPlayInstance"}));

    // A refused session leaves nothing behind.
    m_spy->next.TQNetStartRecordPlayEx = [](DevConnection*, const TQNetRecordPlayParamEx*) -> void* {
        return nullptr;
    };
    m_spy->clear();
    // The instance is made before the session is asked for. When the session is refused it has to
    // be stopped and destroyed again, once each, and the caller gets null.
    QVERIFY(!QTQAdapterStartNetRecordPlay(h, &p, &play));
    QCOMPARE(m_spy->count("TQPlayStopPlay"), 1);
    QCOMPARE(m_spy->count("TQPlayDestroyPlayInstance"), 1);
    QTQAdapterConnectionStop(h);
}

// Message 1 is answered to the device with a request for more data and is not shown to the
// receiver. Message 11 goes the other way: an event and no request, with or without a session.
void TestAdapterOps::playbackMessages_data()
{
    QTest::addColumn<bool>("session");
    QTest::addColumn<uint>("code");
    QTest::addColumn<int>("asks");
    QTest::addColumn<int>("events");
    QTest::newRow("1 with a session asks for data") << true << 1u << 1 << 0;
    QTest::newRow("1 without a session: nothing") << false << 1u << 0 << 0;
    QTest::newRow("11 end of data") << true << 11u << 0 << 1;
    QTest::newRow("11 of a local file") << false << 11u << 0 << 1;
}

void TestAdapterOps::playbackMessages()
{
    QFETCH(bool, session);
    QFETCH(uint, code);
    QFETCH(int, asks);
    QFETCH(int, events);
    // Built by hand on the stack, as the handler is called directly and no handle or connection
    // takes part.
    _TQ_PREVIEW_ record{};
    // The session decides what message 1 does: with null, as for a local file, there is nobody to
    // ask for more data.
    record.stream = session ? &g_session : nullptr;
    record.play = kInstance;
    record.receiver = &m_log;
    record.user = &m_user;
    QTQWin::OnPlaybackMessage(code, &record);
    // The handler posts its events. Without this they would still be queued and the count below
    // would be 0.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(m_spy->count("TQNetReqRecordData"), asks);
    QCOMPARE(m_log.count(1005), events);
    if (events)
        QCOMPARE(m_log.ofType(1005).first().code, int(code));
}

// Six statuses are passed on as event 1005 with the status as code. 300 and 309 must not be,
// although 309 lies between codes that are.
void TestAdapterOps::playbackStatuses_data()
{
    QTest::addColumn<uint>("code");
    QTest::addColumn<bool>("posted");
    for (uint code : {303u, 306u, 307u, 308u, 310u, 311u})
        QTest::newRow(qPrintable(QString::number(code))) << code << true;
    QTest::newRow("300 not for the window") << 300u << false;
    QTest::newRow("309 not for the window") << 309u << false;
}

void TestAdapterOps::playbackStatuses()
{
    QFETCH(uint, code);
    QFETCH(bool, posted);
    _TQ_PREVIEW_ record{};
    record.receiver = &m_log;
    record.user = &m_user;
    QTQWin::OnPlaybackStatus(code, &record);
    QCoreApplication::sendPostedEvents();
    // Looks for the type together with the code, so an event with another code would not pass for
    // this one.
    QCOMPARE(m_log.has(1005, int(code)), posted);
}

// Walks one synchronised play through create, start, stop and destroy. The last argument is the
// mode: with 1 the call also makes or ends the handle, which is passed by reference so that it can
// be set or cleared.
void TestAdapterOps::syncPlay_modes()
{
    QTQUserParam user{&m_log, &m_user, 0};
    // A made-up value that is not null, so the check after the refused call shows that the handle
    // was really cleared.
    void* handle = reinterpret_cast<void*>(1);
    // Mode 1 makes a handle of its own; kind -1 is refused and clears the handle.
    QVERIFY(!QTQAdapterCreateSysRecordPlay(-1, handle, &user, 1));
    QCOMPARE(handle, nullptr);
    _TQ_PREVIEW_* record = QTQAdapterCreateSysRecordPlay(0, handle, &user, 1);
    QVERIFY(record && handle);
    // 128 is the flag for joining a sync group, and a null stream below marks a play without a
    // network session.
    QCOMPARE(record->flags, 128u);
    QCOMPARE(record->stream, nullptr);
    // The refused start must not reach the play SDK: the count of TQPlayStartPlay further down is
    // 1, from the second call.
    QCOMPARE(QTQAdapterStartSysRecordPlay(handle, record, 0), 1); // only mode 1 starts
    QCOMPARE(QTQAdapterStartSysRecordPlay(handle, record, 1), 0);
    QTQAdapterStopSysRecordPlay(handle, record, 1);
    QCOMPARE(m_spy->count("TQPlayStartPlay"), 1);
    QCOMPARE(m_spy->count("TQPlayStopPlay"), 1);
    // A refused destroy keeps the record; the handle goes with mode 1 all the same.
    m_spy->next.TQPlayDestroyPlayInstance = [](void*) { return -1; };
    void* second = nullptr;
    _TQ_PREVIEW_* kept = QTQAdapterCreateSysRecordPlay(0, second, &user, 1);
    // Answers 1 because the SDK refused, yet the handle is ended and set to null, so a caller
    // can't try again with it.
    QCOMPARE(QTQAdapterDestroySysRecordPlay(second, kept, 1), 1);
    QCOMPARE(second, nullptr);
    // The adapter did not free this record when the destroy failed, so it falls to the test. After
    // a destroy that worked, the same line would free it twice.
    delete kept;
    // Lets destroys succeed again, so that the first record is given back by the adapter and needs
    // no delete here.
    m_spy->next.TQPlayDestroyPlayInstance = [](void*) { return 0; };
    QCOMPARE(QTQAdapterDestroySysRecordPlay(handle, record, 1), 0);
    QCOMPARE(handle, nullptr);
    // Any other mode makes nothing.
    QVERIFY(!QTQAdapterCreateSysRecordPlay(0, handle, &user, 2));
}

// Lists the exact SDK calls, in order, for each mix of widget, flags and source. Without a widget
// the file is opened and nothing more: no window, no callbacks, no start, no join, whatever the
// flags say.
void TestAdapterOps::localPlay_data()
{
    QTest::addColumn<bool>("widget");
    QTest::addColumn<uint>("flags");
    QTest::addColumn<bool>("list");
    QTest::addColumn<QStringList>("calls");
    // The calls common to the rows with a widget and a single file: the callbacks are in place
    // before the play starts, so its first messages are not missed.
    const QStringList shown{"TQPlayCreatePlayInstance", "TQPlayOpenPlayFile", "TQPlaySetPlayWnd",
                            "TQPlaySetCallbackMessageEx", "TQPlayImageCallback"};
    // 192 is 64 + 128, and each bit is acted on by itself: start first, then join.
    QTest::newRow("192 with a widget: started and joined (bits)")
        << true << 192u << false
        << (shown + QStringList{"TQPlayStartPlay", "TQPlayAddSyncPlayInstance"});
    QTest::newRow("64 with a widget: started") << true << 64u << false
                                               << (shown + QStringList{"TQPlayStartPlay"});
    QTest::newRow("192 without a widget: only opened")
        << false << 192u << false
        << QStringList{"TQPlayCreatePlayInstance", "TQPlayOpenPlayFile"};
    // A list differs from a single file in the call that opens it; the steps after that are the
    // same.
    QTest::newRow("list, 64") << true << 64u << true
                              << QStringList{"TQPlayCreatePlayInstance", "TQPlayOpenPlayFileListEx",
                                             "TQPlaySetPlayWnd", "TQPlaySetCallbackMessageEx",
                                             "TQPlayImageCallback", "TQPlayStartPlay"};
}

void TestAdapterOps::localPlay()
{
    QFETCH(bool, widget);
    QFETCH(uint, flags);
    QFETCH(bool, list);
    QFETCH(QStringList, calls);
    QWidget view;
    int group;
    PlayPreviewParam play{widget ? &view : nullptr, &group, flags};
    void* h = nullptr;
    __VIDEO_FILEINFO_S__ files[2] = {};
    if (list) {
        QTQLocalRecordPlayFileListParam p{};
        p.receiver = &m_log;
        p.files = files;
        p.count = 2;
        h = QTQAdapterStartLocalFileListPlay(0, &play, &p);
        // The play instance comes back through the parameter record, while the function itself
        // returns the handle.
        QCOMPARE(p.play, kPlay);
    } else {
        QTQLocalRecordPlayParam p{};
        p.receiver = &m_log;
        std::strcpy(p.path, "/tmp/a.rf");
        h = QTQAdapterStartLocalPlayHandle(0, &play, &p);
        QCOMPARE(p.play, kPlay);
    }
    QVERIFY(h);
    QStringList seen = Calls(*m_spy);
    // The calls that start the two libraries are not part of the sequence under test, so they are
    // taken out whether or not they occurred.
    seen.removeAll("TQNetInit");
    seen.removeAll("TQPlayInitPlayLib");
    QCOMPARE(seen, calls);
    QTQAdapterStopLocalPlayHandle(h);
}

void TestAdapterOps::localPlay_stopEndsTheHandle()
{
    QWidget view;
    PlayPreviewParam play{&view, nullptr, 64};
    QTQLocalRecordPlayParam p{};
    std::strcpy(p.path, "/tmp/a.rf");
    void* h = QTQAdapterStartLocalPlayHandle(0, &play, &p);
    m_spy->clear();
    // Frees the record and the handle once (ASan reports a second free).
    QTQAdapterStopLocalPlayHandle(h);
    // The play is stopped before its file is closed, and the instance goes last, as both earlier
    // calls still need it.
    QCOMPARE(Calls(*m_spy), (QStringList{"TQPlayStopPlay", "TQPlayClosePlayFile",
                                         "TQPlayDestroyPlayInstance"}));

    // A file that does not open: no handle, the instance destroyed.
    g.openResult = -1;
    m_spy->clear();
    // The instance is created before the file is opened, so a failed open has to destroy it;
    // otherwise every bad file would leave one behind.
    QVERIFY(!QTQAdapterStartLocalPlayHandle(0, &play, &p));
    QCOMPARE(m_spy->count("TQPlayDestroyPlayInstance"), 1);
    // A path that does not end in its field is not read past it.
    g.openResult = 0;
    // Fills the whole field and leaves no terminating zero, so the path has no end within its
    // bounds.
    std::memset(p.path, 'a', sizeof p.path);
    m_spy->clear();
    QVERIFY(!QTQAdapterStartLocalPlayHandle(0, &play, &p));
    // Refused before the SDK is asked to open anything: it would read the path as a string and run
    // past the field.
    QCOMPARE(m_spy->count("TQPlayOpenPlayFile"), 0);
}

void TestAdapterOps::download_copiesTheNameIntoAZeroedSlot()
{
    void* h = connect();
    RecordDetailRsp item{};
    const char* name = "/tmp/x.avi"; // shorter than the 264 bytes the SDK reads
    QTQNetDownloadRecordParam p{7, &item, name, &m_user, &m_log};
    _TQ_DOWNLOAD_* record = QTQAdapterStartDownloadRecord(h, &p);
    QVERIFY(record);
    QCOMPARE(g.download.channel, 7u);
    QCOMPARE(g.download.record, &item);
    // The adapter must hand over a buffer of its own. The caller's string is shorter than the
    // block the SDK reads, so passing it on would mean reading beyond its end.
    QVERIFY(g.download.path != name);
    QCOMPARE(QByteArray(g.downloadSlot), QByteArray(name));
    // The name has 10 characters, so the other TQNET_PATH_SLOT - 10 bytes of the slot must all be
    // zero, not leftovers from memory.
    QCOMPARE(QByteArray(g.downloadSlot + std::strlen(name), TQNET_PATH_SLOT - int(std::strlen(name))),
             QByteArray(TQNET_PATH_SLOT - int(std::strlen(name)), '\0'));

    // Plays the SDK's part: each call of the callback, with the parameter the adapter registered,
    // must become one event 1008, in the same order.
    g.download.callback(295, 40, g.download.userParam);
    g.download.callback(290, 0, g.download.userParam);
    QTRY_COMPARE(m_log.count(1008), 2);
    QCOMPARE(m_log.ofType(1008)[0].code, 295);
    QCOMPARE(m_log.ofType(1008)[0].user, static_cast<void*>(&m_user));
    QTQAdapterStopDownloadRecord(h, record);
    QCOMPARE(m_spy->count("TQNetStopDownloadRecord"), 1);
    QTQAdapterConnectionStop(h);
}

// The name and its terminating zero must fit in 260 bytes: 259 + 1 does, 260 + 1 does not.
void TestAdapterOps::download_refusesNamesWithoutEnd_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("259 characters") << 259 << true;
    QTest::newRow("260 characters: no end in 260 bytes") << 260 << false;
    QTest::newRow("300 characters") << 300 << false;
}

void TestAdapterOps::download_refusesNamesWithoutEnd()
{
    QFETCH(int, length);
    QFETCH(bool, accepted);
    void* h = connect();
    RecordDetailRsp item{};
    // QByteArray keeps a zero after its last byte, so even the refused names are proper strings;
    // they just end too late.
    const QByteArray name(length, 'n');
    QTQNetDownloadRecordParam p{1, &item, name.constData(), &m_user, &m_log};
    _TQ_DOWNLOAD_* record = QTQAdapterStartDownloadRecord(h, &p);
    QCOMPARE(record != nullptr, accepted);
    // A name that is refused must not reach the SDK at all, so no download is started that would
    // then have to be stopped.
    QCOMPARE(m_spy->count("TQNetStartDownloadRecord"), accepted ? 1 : 0);
    if (record)
        QTQAdapterStopDownloadRecord(h, record);
    QTQAdapterConnectionStop(h);
}

void TestAdapterOps::downloadEx_oneFilePerRecord()
{
    void* h = connect();
    RecordDetailRsp items[2] = {};
    // The names lie one after another in slots of fixed size. The adapter gets a pointer to the
    // first and finds the second TQNET_PATH_SLOT bytes on.
    char names[2][TQNET_PATH_SLOT] = {};
    std::strcpy(names[0], "/tmp/a.mp4");
    std::strcpy(names[1], "/tmp/b.mp4");
    QTQNetDownloadRecordParamEx p{2, items, names[0], 2, 1, &m_user, &m_log};
    _TQ_DOWNLOAD_* record = QTQAdapterStartDownloadRecordEx(h, &p);
    QVERIFY(record);
    QCOMPARE(g.downloadEx.count, 2u);
    QCOMPARE(g.downloadEx.spanOption, uint8_t(1));
    QCOMPARE(g.downloadEx.extendedPrefix, uint8_t(0));
    // The caller's array is passed on as it is, unlike the single name, which is copied. The slots
    // are already full size, so there is nothing to pad.
    QCOMPARE(g.downloadEx.paths, names[0]);
    // This callback has one argument more than that of the single download, but still ends in one
    // event 1008.
    g.downloadEx.callback(291, 0, 1, g.downloadEx.userParam);
    QTRY_COMPARE(m_log.count(1008), 1);
    QTQAdapterStopDownloadRecord(h, record);

    p.count = 0; // nothing to fetch
    QVERIFY(!QTQAdapterStartDownloadRecordEx(h, &p));
    // Back to two records, so that the next refusal can come from the name and not from the count.
    p.count = 2;
    // The second slot now has no terminating zero. The first name is still good, but one bad name
    // refuses the whole request.
    std::memset(names[1], 'x', sizeof names[1]);
    QVERIFY(!QTQAdapterStartDownloadRecordEx(h, &p));
    // The 1 is from the start that worked; neither refused request reached the SDK.
    QCOMPARE(m_spy->count("TQNetStartDownloadRecordEx"), 1);
    QTQAdapterConnectionStop(h);
}

// Follows a talk in both directions: microphone frames from the play SDK to the network session,
// and device audio from the session to the play instance, then its end and the teardown.
void TestAdapterOps::talk_startStopAndEnd()
{
    void* h = connect();
    QTQUserParam user{&m_log, &m_user, 0x55};
    _TQ_DUALTALk_* record = QTQAdapterStartDualtalk(h, &user);
    QVERIFY(record);
    QCOMPARE(record->extra, 0x55u);
    // The talk format the adapter asks for is fixed: 8000 samples a second of 16 bits.
    QCOMPARE(g.talkConfig.sampleRate, 8000u);
    QCOMPARE(g.talkConfig.bitsPerSample, uint16_t(16));
    QCOMPARE(g.talkConfig.codec, uint16_t(3));
    QVERIFY(g.microphone);

    // Microphone frames go out through the talk session.
    char mic[8] = {};
    // Called as the play SDK would call it, with the talk record as the last argument; through the
    // record the adapter finds the session to send on.
    g.microphone(int(sizeof mic), mic, record);
    QCOMPARE(m_spy->count("TQNetSendDualtalkData"), 1);
    // Device audio goes to the instance; an empty packet ends the talk once.
    char packet[16] = {};
    QVERIFY(g.talk.dataCallback(packet, sizeof packet, g.talk.userParam));
    QCOMPARE(m_spy->count("TQPlayInputNetFrame"), 1);
    // Null data of length 0 is how the session reports its end. The receiver gets event 1011 with
    // code 350.
    g.talk.dataCallback(nullptr, 0, g.talk.userParam);
    QTRY_COMPARE(m_log.count(1011), 1);
    QCOMPARE(m_log.ofType(1011).first().code, 350);
    // Delivers anything still queued, so that a second end event would be counted by the next
    // line.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(m_log.count(1011), 1);

    m_spy->clear();
    QTQAdapterStopDualtalk(h, record);
    // The microphone is stopped first, so no frame is sent on a session that has ended, and the
    // instance is destroyed when neither side uses it any more.
    QCOMPARE(Calls(*m_spy), (QStringList{"TQPlayStopDualTalk", "TQNetStopDualtalk",
                                         "TQPlayDestroyPlayInstance"}));
    QTQAdapterConnectionStop(h);
}

// Creates a QApplication, which these tests need because several of them make a QWidget.
QTEST_MAIN(TestAdapterOps)
#include "tst_adapter_ops.moc"
