// Record downloads against the simulator: the request by file and by time
// span, files that end empty, connections lost in the first and second file
// leaving the same files as an unbroken run (read back by tqrecord_tool),
// progress, refusals, storing failures and stops at any point.
#include "ChildProgram.h"
#include "DevDownloadRecord.h"
#include "DevSim.h"
#include "TestSession.h"
#include "TQNet.h"

#include <QTemporaryDir>
#include <QtTest>

#include <condition_variable>
#include <csignal>
#include <mutex>
#include <sys/resource.h>

namespace {

// Every time in these tests lies in June 2024, so a day and a time of day are enough.
TQNetRecordTime At(int day, int h, int m, int s)
{
    return TQNetRecordTime{2024, 6, uint8_t(day), uint8_t(h), uint8_t(m), uint8_t(s), 0};
}

// Builds an item by hand for spans that a search would not return, such as one without recordings.
// The size of 28 agrees with the 28 bytes per item that request() expects in the log.
RecordDetailRsp Item(TQNetRecordTime from, TQNetRecordTime to, uint32_t length)
{
    RecordDetailRsp r{};
    r.size = 28;
    r.start = from;
    r.end = to;
    r.info = 1;
    r.length = length;
    return r;
}

// Statuses of one download with their values, file indexes and times.
struct Reports {
    struct Entry {
        uint32_t status, value, file;
        uint64_t ms;
    };
    std::mutex mutex;
    std::condition_variable cond;
    std::vector<Entry> entries;

    // The test waits and reads while statuses come in, so entries is changed under the mutex and
    // every waiter is woken to check again.
    static void OnStatus(uint32_t status, uint32_t value, uint32_t file, void* user)
    {
        auto* self = static_cast<Reports*>(user);
        std::lock_guard<std::mutex> lock(self->mutex);
        self->entries.push_back({status, value, file, tq::monotonic_ms()});
        self->cond.notify_all();
    }
    // The single-file form has no file index in its callback. Index 0 is filled in, so both forms
    // are recorded alike.
    static void OnSingle(uint32_t status, uint32_t value, void* user)
    {
        OnStatus(status, value, 0, user);
    }
    // Looks through everything recorded so far, so a status that came before the call counts too.
    // Nothing is consumed: a second wait for the same status returns at once.
    bool WaitFor(uint32_t status, int ms)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return cond.wait_for(lock, std::chrono::milliseconds(ms), [&] {
            for (const Entry& e : entries)
                if (e.status == status)
                    return true;
            return false;
        });
    }
    // Returns a copy, so the caller can go through it without the lock while more statuses arrive.
    std::vector<Entry> All()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return entries;
    }
    // Statuses without the progress reports.
    std::vector<uint32_t> Outcome()
    {
        std::vector<uint32_t> out;
        // The lock is taken inside All(). Holding it here as well would deadlock, since std::mutex
        // is not recursive.
        for (const Entry& e : All())
            if (e.status != TQNetMsgDownloadRecordPercent)
                out.push_back(e.status);
        return out;
    }
};

// Two recordings of 10 s and one of 20 s that crosses midnight. Tests rely on this order: the
// first two items of a search are the short ones and the last is the one over midnight. They also
// rely on the lengths, with 500 frames in 10 s and 1000 in 20 s.
devsim::DeviceConfig Device()
{
    devsim::DeviceConfig c = devsim::MakeTestDevice();
    c.streams[0].clip = "h264_cif.264";
    c.streams[0].audio = "sine_alaw.raw";
    c.recordings = {{0, "2024-06-03 08:00:00", "2024-06-03 08:00:10", 1, 0},
                    {0, "2024-06-03 08:30:00", "2024-06-03 08:30:10", 2, 0},
                    {0, "2024-06-03 23:59:50", "2024-06-04 00:00:10", 1, 0}};
    return c;
}

// The steps are chained, so the first that fails ends the rest and gives false. The session
// reconnects by itself, which the tests that drop connections need.
bool LoggedIn(devsim::DevSim& sim, TestSession& s, devsim::DeviceConfig cfg)
{
    sim.addDevice(std::move(cfg));
    std::string error;
    return sim.start(&error) && s.Start(sim.device(0).port(), "sim-pass", true)
           && s.rec.WaitFor(TQNetMsgLoginSuccess, 5000);
}

// The device's own items, as a record search would return them.
std::vector<RecordDetailRsp> Search(DevConnection* conn, int day)
{
    static std::vector<RecordDetailRsp> found;
    // The vector is static and still holds the items of the previous search.
    found.clear();
    TQNetQueryRecordParamEx q{};
    q.kind = 101;
    const uint32_t kind = 101, channel = 0, types = 0xFFFFFFFFu;
    const TQNetRecordTime from = At(day, 0, 0, 0), to = At(day, 23, 59, 59);
    // The body is packed by offset: kind at 0, channel at 4, the two 8-byte times at 8 and 16,
    // types at 24, which makes 28 bytes.
    memcpy(q.body, &kind, 4);
    memcpy(q.body + 4, &channel, 4);
    memcpy(q.body + 8, &from, 8);
    memcpy(q.body + 16, &to, 8);
    memcpy(q.body + 24, &types, 4);
    // Items reach a callback only with a user pointer.
    q.userParam = &found;
    q.detailCallback = [](const RecordDetailRsp* r, void* user) {
        if (r)
            static_cast<std::vector<RecordDetailRsp>*>(user)->push_back(*r);
    };
    // A failed query gives an empty list. Callers that use front() or back() need at least one
    // item, so the searched day must have recordings.
    if (!TQNetQueryRecordEx(conn, &q))
        return {};
    return found;
}

// Owns the download handle and the path buffer given to the SDK. Start must have succeeded before
// Ended is called, since Ended uses the handle as a DevDownloadRecord.
struct Download {
    void* handle = nullptr;
    std::vector<char> paths;
    // Runs also when a failed check returns early from a test, so the download is stopped before
    // the Reports object its callback writes to goes away.
    ~Download() { TQNetStopDownloadRecord(&handle); }

    bool Start(DevConnection* conn, const std::vector<RecordDetailRsp>& items,
               const std::vector<QString>& files, Reports& rep, uint8_t span = 0, uint8_t extended = 0)
    {
        // One flat buffer with a slot of TQNET_PATH_SLOT bytes per item: file 1 starts at 1 *
        // TQNET_PATH_SLOT. The zero fill terminates each path, so a path must be shorter than its
        // slot.
        paths.assign(items.size() * TQNET_PATH_SLOT, 0);
        for (size_t i = 0; i < files.size(); ++i) {
            const QByteArray f = files[i].toLocal8Bit();
            memcpy(paths.data() + i * TQNET_PATH_SLOT, f.constData(), size_t(f.size()));
        }
        TQNetDownloadRecordParamEx p{};
        p.channel = 0;
        p.records = items.data();
        p.paths = paths.data();
        p.count = uint32_t(items.size());
        p.spanOption = span;
        p.extendedPrefix = extended;
        p.callback = &Reports::OnStatus;
        p.userParam = &rep;
        handle = TQNetStartDownloadRecordEx(conn, &p);
        return handle != nullptr;
    }
    bool Ended(int ms) { return static_cast<DevDownloadRecord*>(handle)->WaitEnded(unsigned(ms)); }
};

// A logged-in simulated device, a folder for the files and a download,
// stopped before the rest at the end.
struct Rig {
    // Members are destroyed from last to first: the download, then the reports it writes to, the
    // folder, the session and finally the simulator. Anything the download uses has to stay
    // declared above d.
    devsim::DevSim sim;
    TestSession s;
    QTemporaryDir dir;
    Reports rep;
    Download d;

    bool Connect(devsim::DeviceConfig cfg = Device()) { return LoggedIn(sim, s, std::move(cfg)); }
    // Names are taken relative to the temporary folder, and a name may contain a subfolder, which
    // is not created here.
    bool Fetch(const std::vector<RecordDetailRsp>& items, const std::vector<QString>& names,
               uint8_t span = 0, uint8_t extended = 0)
    {
        std::vector<QString> files;
        for (const QString& n : names)
            files.push_back(dir.filePath(n));
        return d.Start(s.conn, items, files, rep, span, extended);
    }
};

// tqrecord_tool's listing of a record file.
QByteArray Listing(const QString& file)
{
    // The tool is found through TQ_BUILD_DIR, so the variable must be set when the tests that list
    // files are run.
    const tqtest::ProgramRun tool = tqtest::RunProgram(
        qEnvironmentVariable("TQ_BUILD_DIR").toStdString() + "/bin/tqrecord_tool", {"read", file.toStdString()});
    // A failed run returns its error text in place of a listing, so a comparison shows the reason.
    // Two failed runs could still compare equal, so a caller comparing listings must also check
    // for real content.
    if (!tool.finished || tool.exitCode != 0)
        return QByteArray("tqrecord_tool failed: ") + QByteArray::fromStdString(tool.err);
    return QByteArray::fromStdString(tool.out);
}

// Counts only what came over a download connection. Entries without a type are sorted out before
// the type is read.
devsim::RequestLog::Predicate Request(int type)
{
    return [type](const Json::Value& e) {
        return e["conn"].asString() == "download" && e.isMember("type") && e["type"].asInt() == type;
    };
}

} // namespace

// Each test downloads from a simulated device into a temporary folder, then checks three sides:
// the statuses reported to the callback, the requests in the simulator's log and the files left on
// disk.
class TestDownload : public QObject {
    Q_OBJECT

private slots:
    void init() { TQNetSetEncription(0); }

    void request_data();
    void request();
    void emptyFile_data();
    void emptyFile();
    void lostBeforeAnyFrameLeavesNoFile_data();
    void lostBeforeAnyFrameLeavesNoFile();
    void lostConnectionsLeaveTheSameFiles_data();
    void lostConnectionsLeaveTheSameFiles();
    void resumeAcrossMidnight();
    void progress();
    void singleFileForm();
    void refusal();
    void storingFails_data();
    void storingFails();
    void suffixInCapitalsIsPrivate();
    void pictures();
    void stopDuringReconnect();
    void stopWhileReceiving();
};

void TestDownload::request_data()
{
    // span and extended go into the download parameters; prefix, items and byte1 are what the
    // simulator must have logged. By span, the two recordings are asked for as a single item.
    QTest::addColumn<int>("span");
    QTest::addColumn<int>("extended");
    QTest::addColumn<int>("prefix");
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("byte1");
    QTest::newRow("by file") << 0 << 0 << 12 << 2 << 0;
    QTest::newRow("by span") << 1 << 0 << 12 << 1 << 1;
    QTest::newRow("by file, extended prefix") << 0 << 9 << 24 << 2 << 0;
}

void TestDownload::request()
{
    QFETCH(int, span);
    QFETCH(int, extended);
    QFETCH(int, prefix);
    QFETCH(int, items);
    QFETCH(int, byte1);
    Rig t;
    QVERIFY(t.Connect());
    auto found = Search(t.s.conn, 3);
    // Leaves out the recording over midnight, so the request ends at 08:30:10.
    found.resize(2);
    QVERIFY(t.Fetch(found, {"a.rf", "b.rf"}, uint8_t(span), uint8_t(extended)));
    QVERIFY(t.d.Ended(20000));

    const auto req = t.sim.log().find(Request(131));
    // An unbroken download fetches both files with one request.
    QCOMPARE(req.size(), size_t(1));
    QCOMPARE(req[0]["fields"]["prefix"].asInt(), prefix);
    QCOMPARE(req[0]["fields"]["userKey"].asUInt(), t.sim.device(0).lastUserKey());
    QCOMPARE(req[0]["fields"]["items"].asInt(), items);
    QCOMPARE(req[0]["fields"]["itemBytes"].asInt(), 28 * items);
    QCOMPARE(req[0]["byte1"].asInt(), byte1);
    // The request runs from the start of the first recording to the end of the last, in the rows
    // by file too.
    QCOMPARE(req[0]["fields"]["start"].asString(), std::string("2024-06-03 08:00:00"));
    QCOMPARE(req[0]["fields"]["end"].asString(), std::string("2024-06-03 08:30:10"));
    const std::vector<uint32_t> expected = {TQNetMsgDownloadRecordOK, TQNetMsgDownloadRecordOK,
                                            TQNetMsgDownloadRecordClosed};
    QCOMPARE(t.rep.Outcome(), expected);
    // Checks the second file, which also shows that the change from one file to the next lost
    // nothing: 10 s are 250 video frames, and 500 with the audio.
    QVERIFY(Listing(t.dir.filePath("b.rf")).endsWith("500 frames\n"));
}

void TestDownload::emptyFile_data()
{
    QTest::addColumn<QString>("suffix");
    // The suffix of the path selects the format, and each format has to clean up a file that got
    // no data.
    QTest::newRow("private format") << "rf";
    QTest::newRow("AVI") << "avi";
    QTest::newRow("MP4") << "mp4";
}

void TestDownload::emptyFile()
{
    QFETCH(QString, suffix);
    Rig t;
    QVERIFY(t.Connect());
    // A span without recordings, then one with: the first file ends before
    // any data and is not left behind; the second is written.
    const std::vector<RecordDetailRsp> items = {Item(At(3, 12, 0, 0), At(3, 12, 10, 0), 5000),
                                                Item(At(3, 8, 0, 0), At(3, 8, 0, 10), 500000)};
    QVERIFY(t.Fetch(items, {"none." + suffix, "some." + suffix}));
    QVERIFY(t.d.Ended(20000));
    // An empty file is reported but does not end the download; the next file follows and Closed
    // comes once, at the end.
    const std::vector<uint32_t> expected = {TQNetMsgDownloadRecordNoFile, TQNetMsgDownloadRecordOK,
                                            TQNetMsgDownloadRecordClosed};
    QCOMPARE(t.rep.Outcome(), expected);
    QVERIFY(!QFile::exists(t.dir.filePath("none." + suffix)));
    QVERIFY(QFileInfo(t.dir.filePath("some." + suffix)).size() > 1000);
}

void TestDownload::lostBeforeAnyFrameLeavesNoFile_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::newRow("private format") << "rf";
    QTest::newRow("AVI") << "avi";
    QTest::newRow("MP4") << "mp4";
}

void TestDownload::lostBeforeAnyFrameLeavesNoFile()
{
    QFETCH(QString, suffix);
    Rig t;
    QVERIFY(t.Connect());
    // Every transfer is reset right after its request was accepted: the
    // download gives up with the target opened and nothing written to it.
    t.sim.device(0).faults().armEnd(devsim::StreamEnd::Reset, 0, 1 << 30, devsim::DownloadConn);
    const std::vector<RecordDetailRsp> items = {Item(At(3, 8, 0, 0), At(3, 8, 0, 10), 500000)};
    QVERIFY(t.Fetch(items, {"cut." + suffix}));
    QVERIFY(t.d.Ended(20000));
    // One failure for each transfer that was reset. After the third without any data the download
    // closes by itself, with no stop from the caller.
    const std::vector<uint32_t> expected = {TQNetMsgDownloadRecordFail, TQNetMsgDownloadRecordFail,
                                            TQNetMsgDownloadRecordFail, TQNetMsgDownloadRecordClosed};
    QCOMPARE(t.rep.Outcome(), expected);
    QVERIFY(!QFile::exists(t.dir.filePath("cut." + suffix)));
}

void TestDownload::lostConnectionsLeaveTheSameFiles_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::newRow("private format") << "rf";
    QTest::newRow("AVI") << "avi";
    QTest::newRow("MP4") << "mp4";
}

void TestDownload::lostConnectionsLeaveTheSameFiles()
{
    QFETCH(QString, suffix);
    devsim::DevSim sim;
    TestSession s;
    QVERIFY(LoggedIn(sim, s, Device()));
    auto found = Search(s.conn, 3);
    found.resize(2);
    QTemporaryDir dir;
    // The run name is part of the file name, for example whole1.rf and broken1.rf, so the files of
    // both runs lie side by side for the comparison.
    auto files = [&](const QString& run) {
        return std::vector<QString>{dir.filePath(run + "1." + suffix), dir.filePath(run + "2." + suffix)};
    };

    Reports whole;
    {
        // The block ends the first download before the faults are armed, so they can only hit the
        // second run.
        Download d;
        QVERIFY(d.Start(s.conn, found, files("whole"), whole));
        QVERIFY(d.Ended(30000));
    }
    // 250 video frames a file: lost after frame 100 of the first, and after
    // frame 100 of the second (the resumed connection repeats 50 of the first).
    sim.device(0).faults().armCloseAfter(100);
    // The resumed connection starts at 08:00:02, which is frame 50 at 25 frames a second. It sends
    // the remaining 200 frames of the first file and then 100 of the second, hence 300.
    sim.device(0).faults().armCloseAfter(300);
    Reports broken;
    {
        Download d;
        QVERIFY(d.Start(s.conn, found, files("broken"), broken));
        QVERIFY(d.Ended(30000));
    }
    const std::vector<uint32_t> ok = {TQNetMsgDownloadRecordOK, TQNetMsgDownloadRecordOK,
                                      TQNetMsgDownloadRecordClosed};
    QCOMPARE(whole.Outcome(), ok);
    // Each lost connection is reported once as a failure, and each file still ends with a single
    // OK.
    const std::vector<uint32_t> resumed = {TQNetMsgDownloadRecordFail, TQNetMsgDownloadRecordOK,
                                           TQNetMsgDownloadRecordFail, TQNetMsgDownloadRecordOK,
                                           TQNetMsgDownloadRecordClosed};
    QCOMPARE(broken.Outcome(), resumed);

    const auto requests = sim.log().find(Request(131));
    // One request for the whole run and three for the broken one: entry 1 is its start, entries 2
    // and 3 are the resumptions.
    QCOMPARE(requests.size(), size_t(4));
    QCOMPARE(requests[2]["byte1"].asInt(), 1);
    // A resumption asks only for files not yet finished: both after the first loss, and the second
    // alone after the other.
    QCOMPARE(requests[2]["fields"]["items"].asInt(), 2);
    QCOMPARE(requests[3]["byte1"].asInt(), 1);
    QCOMPARE(requests[3]["fields"]["items"].asInt(), 1);
    // One second before the last key frame written (at 3 s of each file).
    QCOMPARE(requests[2]["fields"]["start"].asString(), std::string("2024-06-03 08:00:02"));
    // The second file was cut after 100 of its own frames too, so its last key frame is at
    // 08:30:03 and the resumption starts a second earlier.
    QCOMPARE(requests[3]["fields"]["start"].asString(), std::string("2024-06-03 08:30:02"));

    for (int n = 0; n < 2; ++n) {
        // 500 frames at least (an AVI file lists audio in its packets).
        const QByteArray a = Listing(files("whole")[size_t(n)]);
        // Frames are numbered from 0, so a line for 499 means at least 500 of them. It also rules
        // out that both listings are the same error text, which the comparison below would accept.
        QVERIFY2(a.contains("\n499 "), a.right(200).constData());
        // Equal listings show that frames sent again after a resumption were not stored twice and
        // that none is missing at the seam.
        QCOMPARE(Listing(files("broken")[size_t(n)]), a);
    }
}

void TestDownload::resumeAcrossMidnight()
{
    Rig t;
    QVERIFY(t.Connect());
    // The key frame at 00:00:00 is the last one written; the resumption
    // starts at 23:59:59 of the day before.
    t.sim.device(0).faults().armCloseAfter(10 * 25 + 10);
    // The recording starts at 23:59:50, so 250 of the 260 frames lead up to midnight and the
    // connection is lost ten frames into the new day.
    const std::vector<RecordDetailRsp> items = {Search(t.s.conn, 3).back()};
    QVERIFY(t.Fetch(items, {"night.rf"}));
    QVERIFY(t.d.Ended(30000));
    const auto requests = t.sim.log().find(Request(131));
    QCOMPARE(requests.size(), size_t(2));
    // Going back one second from 00:00:00 on the 4th has to change the date as well as the time.
    QCOMPARE(requests[1]["fields"]["start"].asString(), std::string("2024-06-03 23:59:59"));
    // 20 s at 50 frames a second, video and audio together; the repeated second is not counted
    // twice.
    QVERIFY(Listing(t.dir.filePath("night.rf")).endsWith("1000 frames\n"));
}

void TestDownload::progress()
{
    devsim::DeviceConfig cfg = Device();
    // Ten seconds at ten times their rate: a second of transfer.
    cfg.downloadSpeed = 10;
    Rig t;
    QVERIFY(t.Connect(cfg));
    auto found = Search(t.s.conn, 3);
    found.resize(1);
    QVERIFY(t.Fetch(found, {"p.avi"}));
    QVERIFY(t.d.Ended(30000));
    std::vector<Reports::Entry> progress;
    for (const auto& e : t.rep.All())
        if (e.status == TQNetMsgDownloadRecordPercent)
            progress.push_back(e);
    // With fewer than two reports the loop below would have no pair to compare and would pass
    // without checking anything.
    QVERIFY2(progress.size() >= 2, qPrintable(QString::number(progress.size())));
    for (size_t i = 0; i < progress.size(); ++i) {
        QVERIFY(progress[i].value <= 100);
        QCOMPARE(progress[i].file, 0u);
        if (i == 0)
            continue;
        // Strictly greater: the same percentage is not reported twice.
        QVERIFY(progress[i].value > progress[i - 1].value);
        // Spaced by the SDK's clock; the callbacks run a moment later.
        QVERIFY(progress[i].ms - progress[i - 1].ms >= 290);
    }
    const std::vector<uint32_t> expected = {TQNetMsgDownloadRecordOK, TQNetMsgDownloadRecordClosed};
    QCOMPARE(t.rep.Outcome(), expected);
}

// The older form takes one record and one path instead of arrays. Its handle is held by the test
// itself, so the end is awaited through the Closed status rather than through Download.
void TestDownload::singleFileForm()
{
    devsim::DevSim sim;
    TestSession s;
    QVERIFY(LoggedIn(sim, s, Device()));
    const RecordDetailRsp item = Search(s.conn, 3).front();
    QTemporaryDir dir;
    // A full slot, zero-filled, so the copied path is terminated.
    char path[TQNET_PATH_SLOT] = {};
    const QByteArray f = dir.filePath("one.rf").toLocal8Bit();
    memcpy(path, f.constData(), size_t(f.size()));
    Reports rep;
    TQNetDownloadRecordParam p{};
    p.record = &item;
    p.path = path;
    p.callback = &Reports::OnSingle;
    p.userParam = &rep;
    void* handle = TQNetStartDownloadRecord(s.conn, &p);
    QVERIFY(handle);
    QVERIFY(rep.WaitFor(TQNetMsgDownloadRecordClosed, 20000));
    TQNetStopDownloadRecord(&handle);
    // Stopping also clears the caller's handle.
    QVERIFY(!handle);
    const std::vector<uint32_t> expected = {TQNetMsgDownloadRecordOK, TQNetMsgDownloadRecordClosed};
    QCOMPARE(rep.Outcome(), expected);
}

void TestDownload::refusal()
{
    devsim::DeviceConfig cfg = Device();
    // The device answers download requests, type 131, with code 407, which the SDK reports as
    // TQNetMsgNoPlaybackAuth.
    cfg.faults.refuse[131] = 407;
    Rig t;
    QVERIFY(t.Connect(cfg));
    auto found = Search(t.s.conn, 3);
    QVERIFY(t.Fetch({found.front()}, {"r.rf"}));
    QVERIFY(t.d.Ended(10000));
    const std::vector<uint32_t> expected = {TQNetMsgNoPlaybackAuth, TQNetMsgDownloadRecordClosed};
    QCOMPARE(t.rep.Outcome(), expected);
    // A refusal is final: unlike a lost connection, it leads to no second request.
    QCOMPARE(t.sim.log().count(Request(131)), size_t(1));
    QVERIFY(!QFile::exists(t.dir.filePath("r.rf")));
}

void TestDownload::storingFails_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("limitFileSize");
    // The first two rows fail when the file is to be opened, the third only after part of the data
    // has been written.
    QTest::newRow("a name without a suffix") << "plain" << false;
    QTest::newRow("a folder that does not exist") << "missing/x.rf" << false;
    QTest::newRow("the file size limit") << "big.rf" << true;
}

void TestDownload::storingFails()
{
    QFETCH(QString, name);
    QFETCH(bool, limitFileSize);
    Rig t;
    QVERIFY(t.Connect());
    auto found = Search(t.s.conn, 3);
    found.resize(2);
    rlimit before{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &before), 0);
    void (*oldHandler)(int) = SIG_DFL;
    if (limitFileSize) {
        // A write past the limit then fails with EFBIG instead of a signal.
        oldHandler = signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered. The hard limit stays as it was, so the process can raise
        // the soft one again afterwards.
        rlimit limited = before;
        limited.rlim_cur = 100000;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
    }
    // The result is kept and checked later. A failing check here would return from the test with
    // the limit still in force for the whole process.
    const bool ended = t.Fetch(found, {name, "second.rf"}) && t.d.Ended(20000);
    if (limitFileSize) {
        // The limit is lifted before the signal handler comes back. In the reverse order, a write
        // in between could raise SIGXFSZ with its old handling.
        setrlimit(RLIMIT_FSIZE, &before);
        signal(SIGXFSZ, oldHandler);
    }
    QVERIFY(ended);
    // No retry, and the second file is not begun.
    const std::vector<uint32_t> expected = {TQNetMsgDownloadRecordStoreFail, TQNetMsgDownloadRecordFail,
                                            TQNetMsgDownloadRecordClosed};
    QCOMPARE(t.rep.Outcome(), expected);
    QCOMPARE(t.sim.log().count(Request(131)), size_t(1));
    QVERIFY(!QFile::exists(t.dir.filePath("second.rf")));
}

void TestDownload::suffixInCapitalsIsPrivate()
{
    Rig t;
    QVERIFY(t.Connect());
    // The suffix is matched by case: "AVI" is not taken as "avi", and the file gets the private
    // format, recognised below by its first 8 bytes.
    QVERIFY(t.Fetch({Search(t.s.conn, 3).front()}, {"rec.AVI"}));
    QVERIFY(t.d.Ended(20000));
    QFile f(t.dir.filePath("rec.AVI"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.read(8), QByteArray("ALTQFile"));
}

// Pictures are asked for with request type 406 instead of 131, and all frames go into one file
// whose name needs no suffix.
void TestDownload::pictures()
{
    devsim::DevSim sim;
    TestSession s;
    QVERIFY(LoggedIn(sim, s, Device()));
    QTemporaryDir dir;
    Reports rep;
    std::vector<RecordDetailRsp> items = {Search(s.conn, 3).front()};
    std::vector<char> paths(TQNET_PATH_SLOT, 0);
    const QByteArray f = dir.filePath("pictures").toLocal8Bit();
    memcpy(paths.data(), f.constData(), size_t(f.size()));
    TQNetDownloadRecordParamEx p{};
    p.records = items.data();
    p.paths = paths.data();
    p.count = 1;
    p.callback = &Reports::OnStatus;
    p.userParam = &rep;
    void* handle = TQNetStartDownloadPictureEx(s.conn, &p);
    QVERIFY(handle);
    QVERIFY(rep.WaitFor(TQNetMsgDownloadRecordClosed, 20000));
    TQNetStopDownloadPicture(&handle);
    const std::vector<uint32_t> expected = {TQNetMsgDownloadRecordOK, TQNetMsgDownloadRecordClosed};
    QCOMPARE(rep.Outcome(), expected);
    QCOMPARE(sim.log().count(Request(406)), size_t(1));
    // Every frame whole, padded to 8 bytes, one after another.
    QFile file(dir.filePath("pictures"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray all = file.readAll();
    int frames = 0;
    int at = 0;
    // Reads on while a whole 40-byte frame header is left. The payload size is at offset 12 of the
    // header.
    while (at + 40 <= all.size()) {
        QCOMPARE(all.mid(at, 4), QByteArray("TQFm"));
        uint32_t payload;
        memcpy(&payload, all.constData() + at + 12, 4);
        // Header and payload are rounded up to a multiple of 8: a payload of 100 gives 140, so the
        // next frame starts 144 bytes on.
        at += int((40 + payload + 7) & ~7u);
        ++frames;
    }
    // The walk must land exactly on the end of the file. A cut last frame would carry it past the
    // end, and leftover bytes would stop it short.
    QCOMPARE(at, int(all.size()));
    QCOMPARE(frames, 500);
}

void TestDownload::stopDuringReconnect()
{
    devsim::DeviceConfig cfg = Device();
    // At normal speed the 10 s recording takes about 10 s to send, so the transfer is still
    // running when the device goes away.
    cfg.downloadSpeed = 1;
    Rig t;
    QVERIFY(t.Connect(cfg));
    QVERIFY(t.Fetch({Search(t.s.conn, 3).front()}, {"cut.rf"}));
    // The transfer is under way (the request alone may still wait for its
    // answer, and a request that fails reports nothing).
    QVERIFY(t.rep.WaitFor(TQNetMsgDownloadRecordPercent, 10000));
    // The device goes away: the download and the connection both reconnect.
    QVERIFY(t.sim.device(0).setReachable(false));
    // Dropped only after the device became unreachable, so that no reconnect can succeed before
    // the stop.
    t.sim.device(0).dropConnections();
    QVERIFY(t.rep.WaitFor(TQNetMsgDownloadRecordFail, 10000));
    QVERIFY(t.s.conn);
    TQNetStopDownloadRecord(&t.d.handle);
    QVERIFY(!t.d.handle);
    // Nothing is reported after the stop.
    const auto all = t.rep.All();
    // The failure is still the last entry, so the stop added no Closed status.
    QCOMPARE(all.back().status, uint32_t(TQNetMsgDownloadRecordFail));
}

void TestDownload::stopWhileReceiving()
{
    devsim::DeviceConfig cfg = Device();
    // Slow enough that the stop below arrives in the middle of the transfer.
    cfg.downloadSpeed = 1;
    Rig t;
    QVERIFY(t.Connect(cfg));
    QVERIFY(t.Fetch({Search(t.s.conn, 3).front()}, {"stop.mp4"}));
    QVERIFY(t.rep.WaitFor(TQNetMsgDownloadRecordPercent, 5000));
    TQNetStopDownloadRecord(&t.d.handle);
    QVERIFY(!t.d.handle);
    // Stopped by the caller, the download reports neither OK nor a failure nor Closed; only
    // progress was seen.
    QCOMPARE(t.rep.Outcome(), std::vector<uint32_t>{});
    // What was written is a file that can be read.
    QVERIFY(!Listing(t.dir.filePath("stop.mp4")).startsWith("0 frames"));
    QVERIFY(Listing(t.dir.filePath("stop.mp4")).contains(" frames\n"));
}

QTEST_GUILESS_MAIN(TestDownload)
#include "tst_download.moc"
