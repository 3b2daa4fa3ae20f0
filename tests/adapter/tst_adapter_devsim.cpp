// The adapter's connection against the device simulator: status events on
// the receiver's thread, refusals, the login reply, alarm reports, record
// searches, talk, record downloads, device snapshots and firmware upgrades.
#include "ByteOrder.h"
#include "Connection.h"
#include "DevSimFixture.h"
#include "EventLog.h"
#include "FrameSource.h"
#include "Message.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

namespace {

// The QTRY macros return as soon as their condition holds, so this long limit costs time only when
// a login goes wrong.
const int kLoginMs = 10000;

// Size and content both follow from i, so a report that was cut, swapped or overwritten differs
// from the one expected. Body(7) has 8 + 259 = 267 bytes starting at 217; Body(17) wraps, 629 %
// 600 = 29, and has 37 bytes.
QByteArray Body(int i)
{
    QByteArray b(8 + (i * 37) % 600, Qt::Uninitialized);
    for (int k = 0; k < b.size(); ++k)
        b[k] = char(i * 31 + k);
    return b;
}

} // namespace

// Qt Test runs these slots in the order declared, and a slot ending in _data supplies the rows for
// its namesake. Each test builds its own simulator and connection as locals. Since the class has
// Q_OBJECT in a .cpp file, the .moc include at the end is needed to link.
class TestAdapterDevSim : public QObject {
    Q_OBJECT

private slots:
    void cleanupTestCase();

    void login_eventsOnTheReceiversThread_data();
    void login_eventsOnTheReceiversThread();
    void login_refused_data();
    void login_refused();
    void devInfo_copiesTheLoginReply();
    void params_countedReadFillsSlots_data();
    void params_countedReadFillsSlots();
    void alarms_eachReportKeepsItsBytes();
    void recordSearch_eventsInsideTheCall();
    void talk_deviceEndGivesOneEvent();
    void download_fileOfEachFormat_data();
    void download_fileOfEachFormat();
    void download_exGivesAFilePerRecord();
    void download_stopEndsTheReports();
    void playback_stopReturnsAWaitingReposition();
    void snapshot_savesTheDevicesBytes();
    void upgrade_reportsThroughTheReceiver_data();
    void upgrade_reportsThroughTheReceiver();
};

// Runs once after the last test. The connections are locals of the test functions, so they are
// gone before the adapter is released.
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

// Checks which thread handles the status events by recording it in the log. The log's thread
// affinity decides it: the GUI row relies on QTRY spinning this thread's loop, the worker row on
// the loop QThread runs by default.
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
        // The move has to come before connect(), otherwise the first status events could be
        // handled on this thread and fail the comparison with the expected one.
        log->moveToThread(&worker);
    }
    QThread* expected = onWorker ? &worker : QThread::currentThread();
    QVERIFY(c.connect(log.get()));
    QTRY_VERIFY_WITH_TIMEOUT(log->has(1000, 101), kLoginMs);
    // Taken once, so the loop below walks a fixed list even if the worker's log still grows.
    const QVector<SeenEvent> events = log->events();
    QVERIFY(log->has(1000, 0) && log->has(1000, 100)); // connecting, logging in
    for (const SeenEvent& e : events) {
        QCOMPARE(e.type, 1000);
        QCOMPARE(e.thread, expected);
        QCOMPARE(e.user, static_cast<void*>(&c.user));
    }
    c.stop();
    // The worker's loop must have ended before the locals go: destroying a running QThread aborts
    // the program, and the log, declared later, is deleted first, from this thread.
    if (onWorker) {
        worker.quit();
        worker.wait();
    }
}

// Each row breaks one thing. The unreachable device is tried with the password the other tests log
// in with, so its code cannot come from a refused password.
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
    // connect() succeeds in both rows; the refusal arrives later as an event, which is why the
    // code is awaited rather than read from the return value.
    QVERIFY(c.connect(&log, password.constData()));
    QTRY_VERIFY_WITH_TIMEOUT(log.has(1000, code), kLoginMs);
    QVERIFY(!log.has(1000, 101));
    LoginRsp reply;
    // Without a login there is no reply to copy and the call returns 1; after a login it returns
    // 0, as the next test shows.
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
    // The filler makes a field the call fails to write visible, because 0xEE bytes match none of
    // the values compared below.
    std::memset(&reply, 0xEE, sizeof reply);
    // Pins the struct's layout size, since the checks below read by raw offset: the name at byte
    // 80, up to its first zero, and at byte 166 the 9 given to MakeTestDevice.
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
    // Cleared first, or the 101 of the first login would satisfy half of the wait below at once.
    log.clear();
    c.sim.device(0).dropConnections();
    QTRY_VERIFY_WITH_TIMEOUT(log.has(1000, 3) && log.has(1000, 101), kLoginMs);
    // A changed key proves that a second login took place; without that, the unchanged copy on the
    // next line would prove nothing.
    QVERIFY(c.sim.device(0).lastUserKey() != reply.userKey);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(&reply), sizeof reply), copy);
    LoginRsp again;
    QCOMPARE(QTQAdapterGetDevInfo(c.handle, &again, int(sizeof again)), 0);
    QCOMPARE(again.userKey, c.sim.device(0).lastUserKey());
}

// The caller-buffer read that says how many items came: the slots it fills,
// the items it counts (also beyond the capacity), the slots it leaves.
void TestAdapterDevSim::params_countedReadFillsSlots_data()
{
    QTest::addColumn<int>("items");    // the device holds
    QTest::addColumn<int>("capacity"); // the caller's slotBytes
    QTest::addColumn<bool>("defaults");
    QTest::newRow("fewer than the slotBytes") << 2 << 4 << false;
    QTest::newRow("as many as the slotBytes") << 4 << 4 << false;
    QTest::newRow("more than the slotBytes") << 6 << 4 << false;
    QTest::newRow("factory records") << 3 << 4 << true;
    QTest::newRow("no items") << 0 << 4 << false;
}

// Seeds the device with recognisable items, reads them into slots filled with 0x7E and checks from
// the bytes which slots were written. The same body covers the current and the default read,
// chosen by the row.
void TestAdapterDevSim::params_countedReadFillsSlots()
{
    QFETCH(int, items);
    QFETCH(int, capacity);
    QFETCH(bool, defaults);
    constexpr uint32_t kType = 516;
    constexpr int kItem = 40;
    auto config = devsim::MakeTestDevice("admin", "sim-pass", 8);
    devsim::ParamSeed seed;
    seed.paramType = uint16_t(kType);
    seed.block = devsim::Bytes(12, 0x33);
    devsim::PutU32(seed.block.data(), 12);
    // An item starts with its own size in four bytes and is otherwise filled with 0x10 + i, so
    // item 2 reads 0x12 from byte 4 to byte 39.
    for (int i = 0; i < items; ++i) {
        devsim::Bytes item(kItem, uint8_t(0x10 + i));
        devsim::PutU32(item.data(), kItem);
        seed.items.push_back(item);
    }
    config.params.push_back(seed);
    AdapterConnection c(config);
    EventLog log;
    std::string error;
    QVERIFY2(c.startLoggedIn(log, &error), error.c_str());

    QByteArray block(12, '\0');
    QByteArray slotBytes(kItem * capacity, char(0x7E));
    QByteArray request(36, char(0xFF));
    const uint32_t requestSize = 36;
    std::memcpy(request.data(), &requestSize, 4);
    // The struct holds bare pointers into the three arrays, so these must stay alive and keep
    // their size until the second read below.
    TQNetQueryParamParamEx q{kType, request.data(), block.data(), 12, slotBytes.data(), kItem, uint32_t(capacity), 0};
    // 99 matches no row's item count, so a call that leaves the counter untouched fails, also in
    // the row with no items.
    uint32_t received = 99;
    const int result = defaults ? QTQAdapterQueryDefaultParamEx(c.handle, &q, &received)
                                : QTQAdapterQueryParamEx(c.handle, &q, &received);
    QCOMPARE(result, 0);
    // The count is what the device holds, not what was stored: with 6 items and 4 slots it is 6. A
    // caller looping over its slots must therefore bound the loop by the capacity too.
    QCOMPARE(int(received), items);
    QCOMPARE(block.at(4), char(0x33));
    // Looks at the first byte after the size and at the last byte of each slot, so for slot 2 at
    // offsets 84 and 119. A partly copied item or one written at a wrong stride shows up here.
    for (int k = 0; k < capacity; ++k) {
        const char expected = k < items ? char(0x10 + k) : char(0x7E); // an empty slot keeps its bytes
        QCOMPARE(slotBytes.at(k * kItem + 4), expected);
        QCOMPARE(slotBytes.at(k * kItem + kItem - 1), expected);
    }

    // A refused read counts nothing.
    c.sim.device(0).faults().setRefusal(defaults ? 217 : 211, 1);
    // Set again because the refused read has to write a zero; merely leaving the old value would
    // not do.
    received = 99;
    QCOMPARE(defaults ? QTQAdapterQueryDefaultParamEx(c.handle, &q, &received)
                      : QTQAdapterQueryParamEx(c.handle, &q, &received),
             1);
    QCOMPARE(int(received), 0);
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
        // One report in the burst has another kind and comes as event 1015 while the rest come as
        // 1006, so both paths are exercised between the same neighbours.
        const uint16_t kind = i == 7 ? 566 : 191;
        QCOMPARE(c.sim.device(0).sendReport(kind, devsim::Bytes(b.begin(), b.end())), 1);
    }
    QTRY_COMPARE_WITH_TIMEOUT(log.count(1006) + log.count(1015), n, 10000);
    const QVector<SeenEvent> analysis = log.ofType(1015);
    QCOMPARE(analysis.size(), 1);
    QCOMPARE(analysis[0].code, 566);
    QCOMPARE(analysis[0].data, Body(7));
    const QVector<SeenEvent> alarms = log.ofType(1006);
    // The alarm list lacks report 7, so it needs its own index: report 8 is alarms[7]. The
    // comparison also fixes the order, as the reports must arrive as they were sent.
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

// Writes seven bytes, the year low byte first: 2026 is 0x07EA and becomes EA 07. Callers place
// times eight bytes apart in a zeroed body, so the eighth byte stays zero.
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
    // Two recordings lie on channel 1 and one on channel 2, which the search must leave out. The
    // lengths differ so that 2000 identifies the second item.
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
    // The size is checked before the copy, which would otherwise read past a shorter item.
    QCOMPARE(items[1].data.size(), int(sizeof second));
    std::memcpy(&second, items[1].data.constData(), sizeof second);
    QCOMPARE(second.start.hour, uint8_t(10));
    QCOMPARE(second.end.minute, uint8_t(30));
    QCOMPARE(second.length, 2000u);
    QCOMPARE(items[0].user, static_cast<void*>(&user));
    QCOMPARE(QTQAdapterQueryRecord(c.handle, &p, 1), 1); // a flag is refused
    // Still the two items of the first search, so the refused call delivered nothing.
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
    // The device must have received the talk request before it can end the talk, so the test waits
    // for it in the simulator's log.
    QVERIFY(c.sim.log().waitFor(devsim::RequestLog::ofType(141), 5000));
    c.sim.device(0).endTalk();
    QTRY_COMPARE_WITH_TIMEOUT(log.count(1011), 1, 5000);
    QCOMPARE(log.ofType(1011).first().code, 350);
    QCOMPARE(log.ofType(1011).first().user, static_cast<void*>(&user));
    QTQAdapterStopDualtalk(c.handle, talk);
    // Delivers whatever the stop may have queued. The count staying at one shows that stopping a
    // talk the device already ended gives no second event.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(log.count(1011), 1);
}

namespace {

const int kDownloadStatus = 1008;
const int kPercent = 295, kAllDone = 290;

// Ten seconds of the CIF clip, looping, with its A-law sound.
devsim::DeviceConfig RecordingDevice(uint32_t downloadSpeed)
{
    devsim::DeviceConfig c = devsim::MakeTestDevice();
    c.streams[0].clip = "h264_cif.264";
    c.streams[0].audio = "sine_alaw.raw";
    c.recordings = {{0, "2024-06-03 08:00:00", "2024-06-03 08:00:10", 1, 0},
                    {0, "2024-06-03 08:30:00", "2024-06-03 08:30:10", 2, 0}};
    c.downloadSpeed = downloadSpeed;
    return c;
}

// The day's records of channel 0 as the adapter's record search gives them.
QVector<RecordDetailRsp> SearchDay(void* handle)
{
    EventLog log;
    QTQNetQueryRecordParam p{};
    p.kind = 101;
    PutTime(p.body + 8, 2024, 6, 3, 0, 0, 0);
    PutTime(p.body + 16, 2024, 6, 3, 23, 59, 59);
    std::memset(p.body + 24, 0xFF, 4);
    int user;
    p.user = &user; // items come only to a search with a user
    p.receiver = &log;
    QVector<RecordDetailRsp> out;
    if (QTQAdapterQueryRecord(handle, &p, 0) != 0)
        return out;
    for (const SeenEvent& e : log.ofType(1003)) {
        RecordDetailRsp r;
        if (e.data.size() != int(sizeof r))
            return {};
        std::memcpy(&r, e.data.constData(), sizeof r);
        out.push_back(r);
    }
    return out;
}

// The download statuses without the progress reports, as "status/file".
QStringList Outcome(const EventLog& log)
{
    QStringList out;
    for (const SeenEvent& e : log.ofType(kDownloadStatus))
        if (e.code != kPercent)
            out << QString::number(e.code) + '/' + QString::fromLatin1(e.data.split(':').value(2));
    return out;
}

// Every progress report comes before the first finished file.
bool ProgressFirst(const EventLog& log)
{
    bool done = false;
    for (const SeenEvent& e : log.ofType(kDownloadStatus)) {
        if (e.code != kPercent)
            done = true;
        else if (done)
            return false;
    }
    return true;
}

// The per-picture MD5s of a file's video as ffmpeg decodes it.
std::vector<std::string> DecodedPictures(const QString& file)
{
    const QString out = file + ".framemd5";
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-nostdin", "-y", "-threads", "1", "-i", file, "-map", "0:v",
                            "-pix_fmt", "yuv420p", "-f", "framemd5", out});
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
        return {};
    return tqtest::ReadFrameMd5(out.toStdString());
}

// Whether the file's pictures are the clip's, looping from its start, for
// the whole ten seconds.
bool HoldsTheRecording(const QString& file, QByteArray* why)
{
    const auto clip = tqtest::ReadFrameMd5(tqtest::FixturePath("h264_cif.264.framemd5"));
    const auto got = DecodedPictures(file);
    if (clip.empty() || got.size() != 250) {
        *why = file.toLocal8Bit() + ": " + QByteArray::number(qulonglong(got.size())) + " pictures";
        return false;
    }
    for (size_t i = 0; i < got.size(); ++i) {
        if (got[i] != clip[i % clip.size()]) {
            *why = file.toLocal8Bit() + ": picture " + QByteArray::number(qulonglong(i)) + " differs";
            return false;
        }
    }
    return true;
}

// The frame count line of the record tool's listing of a private file.
QByteArray PrivateFileFrames(const QString& file)
{
    QProcess tool;
    tool.start(qEnvironmentVariable("TQ_BUILD_DIR") + "/bin/tqrecord_tool", {"read", file});
    if (!tool.waitForFinished(30000) || tool.exitCode() != 0)
        return "tqrecord_tool failed: " + tool.readAllStandardError();
    const QList<QByteArray> lines = tool.readAllStandardOutput().trimmed().split('\n');
    return lines.last();
}

} // namespace

// The rows differ in the file name alone; the download parameters carry no separate format.
void TestAdapterDevSim::download_fileOfEachFormat_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("AVI") << "rec.avi";
    QTest::newRow("MP4") << "rec.mp4";
    QTest::newRow("private") << "rec.rf";
}

void TestAdapterDevSim::download_fileOfEachFormat()
{
    QFETCH(QString, name);
    // Ten seconds at ten times their rate: progress is reported on the way.
    AdapterConnection c(RecordingDevice(10));
    EventLog log;
    std::string error;
    QVERIFY2(c.startLoggedIn(log, &error), error.c_str());
    const QVector<RecordDetailRsp> found = SearchDay(c.handle);
    QCOMPARE(found.size(), 2);

    QTemporaryDir dir;
    // Kept in a variable because the parameters store just a pointer to its bytes, which a
    // temporary would leave dangling.
    const QByteArray path = dir.filePath(name).toLocal8Bit();
    int user;
    QTQNetDownloadRecordParam p{0, &found[0], path.constData(), &user, &log};
    _TQ_DOWNLOAD_* download = QTQAdapterStartDownloadRecord(c.handle, &p);
    QVERIFY(download);
    QTRY_VERIFY_WITH_TIMEOUT(log.has(kDownloadStatus, kAllDone), 30000);
    QTQAdapterStopDownloadRecord(c.handle, download);

    QCOMPARE(Outcome(log), QStringList({"291/0", "290/0"}));
    QVERIFY(ProgressFirst(log));
    // Two of the three are the statuses compared above, so at least one must be progress. Without
    // this, ProgressFirst would also hold for a download that reported none.
    QVERIFY(log.count(kDownloadStatus) >= 3);
    for (const SeenEvent& e : log.ofType(kDownloadStatus))
        QCOMPARE(e.user, static_cast<void*>(&user));
    QByteArray why;
    if (name.endsWith(".rf"))
        QCOMPARE(PrivateFileFrames(dir.filePath(name)), QByteArray("500 frames"));
    else
        QVERIFY2(HoldsTheRecording(dir.filePath(name), &why), why.constData());
}

void TestAdapterDevSim::download_exGivesAFilePerRecord()
{
    AdapterConnection c(RecordingDevice(0));
    EventLog log;
    std::string error;
    QVERIFY2(c.startLoggedIn(log, &error), error.c_str());
    const QVector<RecordDetailRsp> found = SearchDay(c.handle);
    QCOMPARE(found.size(), 2);

    QTemporaryDir dir;
    const QStringList names = {dir.filePath("first.mp4"), dir.filePath("second.avi")};
    // One fixed-width slot per record, in the order of the records: the second path starts at
    // TQNET_PATH_SLOT. The zero fill ends each path, as the copy below leaves out the terminator.
    QByteArray pathSlots(2 * TQNET_PATH_SLOT, '\0');
    for (int i = 0; i < 2; ++i) {
        const QByteArray f = names[i].toLocal8Bit();
        std::memcpy(pathSlots.data() + i * TQNET_PATH_SLOT, f.constData(), size_t(f.size()));
    }
    int user;
    QTQNetDownloadRecordParamEx p{0, found.constData(), pathSlots.constData(), 2, 0, &user, &log};
    _TQ_DOWNLOAD_* download = QTQAdapterStartDownloadRecordEx(c.handle, &p);
    QVERIFY(download);
    QTRY_VERIFY_WITH_TIMEOUT(log.has(kDownloadStatus, kAllDone), 30000);
    QTQAdapterStopDownloadRecord(c.handle, download);

    // One "done" a file (the index is only given with progress), then the end.
    QCOMPARE(Outcome(log), QStringList({"291/0", "291/0", "290/0"}));
    QByteArray why;
    // Both files must start at the clip's first picture, so a second file that carried on where
    // the first ended would fail.
    for (const QString& f : names)
        QVERIFY2(HoldsTheRecording(f, &why), why.constData());
}

void TestAdapterDevSim::download_stopEndsTheReports()
{
    // At the recording's own rate the transfer takes ten seconds.
    AdapterConnection c(RecordingDevice(1));
    EventLog log;
    std::string error;
    QVERIFY2(c.startLoggedIn(log, &error), error.c_str());
    const QVector<RecordDetailRsp> found = SearchDay(c.handle);
    QCOMPARE(found.size(), 2);

    QTemporaryDir dir;
    const QByteArray path = dir.filePath("cut.mp4").toLocal8Bit();
    // There is no user here, and the progress awaited below must arrive all the same, unlike the
    // items of a record search.
    QTQNetDownloadRecordParam p{0, &found[0], path.constData(), nullptr, &log};
    _TQ_DOWNLOAD_* download = QTQAdapterStartDownloadRecord(c.handle, &p);
    QVERIFY(download);
    // The first progress report shows that the transfer is under way, so the stop falls in the
    // middle of it.
    QTRY_VERIFY_WITH_TIMEOUT(log.has(kDownloadStatus, kPercent), 10000);
    QTQAdapterStopDownloadRecord(c.handle, download);
    // What was queued before the stop still arrives; nothing is sent after it.
    QCoreApplication::sendPostedEvents();
    const int seen = log.count(kDownloadStatus);
    // A stopped download reports neither a finished file nor the end.
    QCOMPARE(Outcome(log), QStringList());
    // The device keeps the connection until it notices: a new request on the
    // connection is answered, and still no report of the stopped one comes.
    QCOMPARE(SearchDay(c.handle).size(), 2);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(log.count(kDownloadStatus), seen);
    // ffmpeg cannot read an MP4 without its index, so pictures here mean that the stop completed
    // the file it cut short.
    QVERIFY(!DecodedPictures(dir.filePath("cut.mp4")).empty());
}

void TestAdapterDevSim::playback_stopReturnsAWaitingReposition()
{
    // A device that plays on but never acknowledges a new position: the
    // reposition, made on a worker, waits while the caller's event loop
    // runs; a stop on the caller's thread returns it at once, and a
    // reposition of the stopped playback does nothing.
    devsim::DeviceConfig config = RecordingDevice(1);
    config.faults.neverAcknowledge = true;
    AdapterConnection c(config);
    EventLog log;
    std::string error;
    QVERIFY2(c.startLoggedIn(log, &error), error.c_str());
    QTQNetRecordPlayParam param{};
    param.start = TQNetRecordTime{2024, 6, 3, 8, 0, 0, 0};
    param.end = TQNetRecordTime{2024, 6, 3, 8, 0, 10, 0};
    param.user = &log;
    param.receiver = &log;
    PlayPreviewParam play{nullptr, nullptr, QTQPlayStartAtOnce};
    _TQ_PREVIEW_* record = QTQAdapterStartNetRecordPlay(c.handle, &param, &play);
    QVERIFY(record);
    // Counts the requests of one type that the simulator logged on the playback connection. The
    // type is tested for first, as an entry may lack it.
    const auto requests = [&c](int type) {
        return c.sim.log().count([type](const Json::Value& e) {
            return e["conn"].asString() == "playback" && e.isMember("type") && e["type"].asInt() == type;
        });
    };
    QTRY_VERIFY_WITH_TIMEOUT(requests(122) > 0, 10000);

    const ReposRecordDataReq to{TQNetRecordTime{2024, 6, 3, 8, 0, 5, 0}, TQNetRecordTime{2024, 6, 3, 8, 0, 10, 0}};
    // Written by the worker and read here while it runs, hence atomic.
    std::atomic<bool> returned{false};
    std::thread worker([&] {
        QTQAdapterReposRecordData(c.handle, record, &to);
        returned = true;
    });
    // The ticks show that this thread's event loop keeps running while the worker is blocked: ten
    // of them take about 100 ms, after which the reposition must still be waiting.
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(10);
    QTRY_VERIFY_WITH_TIMEOUT(requests(123) == 1, 5000);
    QTRY_VERIFY(ticks >= 10);
    QVERIFY(!returned);

    QElapsedTimer stopping;
    stopping.start();
    QTQAdapterStopNetRecordPlay(c.handle, record, 0);
    QVERIFY2(stopping.elapsed() < 5000, qPrintable(QString::number(stopping.elapsed())));
    // Comes back only once the stop has released the reposition. The join is also needed because
    // the worker uses locals by reference and a std::thread must not be destroyed while joinable.
    worker.join();
    QVERIFY(returned);
}

void TestAdapterDevSim::snapshot_savesTheDevicesBytes()
{
    AdapterConnection c;
    EventLog log;
    std::string error;
    QVERIFY2(c.startLoggedIn(log, &error), error.c_str());
    devsim::Bytes picture(70000);
    // The multiple of 7 alone repeats after 256 bytes; adding i / 251 shifts it, so byte 0 is 0
    // and byte 256 is 1. A block lost or stored twice therefore shows. At 70000 bytes the
    // picture's length also exceeds 16 bits.
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = uint8_t(i * 7 + i / 251);
    c.sim.device(0).setConnectionHandler(
        306, [=](devsim::SimDevice&, devsim::Connection& conn, const devsim::Message& m) {
            devsim::Bytes body(20, 0);
            devsim::PutU32(body.data(), uint32_t(picture.size()));
            conn.send(devsim::MakeReply(m, 0, body, m.head.scrambled()));
            conn.sendBytes(picture);
        });

    QTemporaryDir dir;
    const QByteArray path = dir.filePath("ch2.jpg").toUtf8();
    QTQNetDevCaptureParam p{};
    p.channel = 2;
    // Copied without a terminator; the zeroed struct supplies it.
    std::memcpy(p.path, path.constData(), size_t(path.size()));
    // The capture is complete when the call returns, so the file can be read without waiting for
    // an event.
    QCOMPARE(QTQAdapterCapture(c.handle, &p, 0, 0), 0);
    Json::Value request;
    QVERIFY(c.sim.log().waitFor(devsim::RequestLog::ofType(306), 3000, 0, &request));
    QCOMPARE(request["fields"]["channel"].asUInt(), 2u);
    QFile file(dir.filePath("ch2.jpg"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    QCOMPARE(saved, QByteArray(reinterpret_cast<const char*>(picture.data()), int(picture.size())));
}

void TestAdapterDevSim::upgrade_reportsThroughTheReceiver_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("outcome"); // without the transfer's progress
    // A camera upgrade: each flash step reports cameras 0 and 2; the last
    // step marks both done.
    QTest::newRow("cameras 0 and 2") << 4 << QStringList();
    // A device image whose check sum does not hold is refused before
    // anything is sent.
    QTest::newRow("image that fails its check") << 0 << QStringList({"393"});
}

void TestAdapterDevSim::upgrade_reportsThroughTheReceiver()
{
    QFETCH(int, kind);
    QFETCH(QStringList, outcome);
    AdapterConnection c;
    EventLog log;
    std::string error;
    QVERIFY2(c.startLoggedIn(log, &error), error.c_str());
    QTemporaryDir dir;
    QFile file(dir.filePath("fw.sw"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QByteArray content(10000, Qt::Uninitialized);
    for (int i = 0; i < content.size(); ++i)
        content[i] = char(i * 13 + i / 7);
    file.write(content);
    file.close();

    const QByteArray path = file.fileName().toLocal8Bit();
    int user;
    // 0x5 has bits 0 and 2 set, which selects cameras 0 and 2.
    QTQNetRemoteUpgradeParam p{path.constData(), uint32_t(kind), 0x5, &user, &log};
    void* upgrade = QTQAdapterStartRemoteUpgrade(c.handle, &p);
    QVERIFY(upgrade);
    const int kUpgradeStatus = 1007;
    // A camera report carries the record's done byte as its status (the
    // upgrade's own statuses are 390 and up) and the channel as its second
    // value.
    auto camerasDone = [&] {
        QSet<QByteArray> done;
        for (const SeenEvent& e : log.ofType(kUpgradeStatus))
            if (e.code > 0 && e.code < 390)
                done.insert(e.data.split(':').value(1));
        return done;
    };
    if (kind == 4)
        QTRY_COMPARE_WITH_TIMEOUT(camerasDone(), (QSet<QByteArray>{"0", "2"}), 20000);
    else
        QTRY_VERIFY_WITH_TIMEOUT(!log.ofType(kUpgradeStatus).isEmpty(), 20000);
    // Takes the handle's address and clears it, so the caller is not left with a stale pointer.
    QTQAdapterStopRemoteUpgrade(c.handle, &upgrade);
    QVERIFY(!upgrade);
    // Delivers what is still queued before the list of events is taken.
    QCoreApplication::sendPostedEvents();

    const QVector<SeenEvent> events = log.ofType(kUpgradeStatus);
    for (const SeenEvent& e : events)
        QCOMPARE(e.user, static_cast<void*>(&user));
    if (kind == 4) {
        QCOMPARE(events.first().code, 764); // writing flash
        QSet<QByteArray> channels;
        // Unlike camerasDone, this includes reports with a done byte of 0, so no report at any
        // step may name another camera.
        for (const SeenEvent& e : events)
            if (e.code < 390)
                channels.insert(e.data.split(':').value(1));
        QCOMPARE(channels, (QSet<QByteArray>{"0", "2"}));
    } else {
        QStringList got;
        for (const SeenEvent& e : events)
            got << QString::number(e.code);
        QCOMPARE(got, outcome);
        // No request of this type reached the device, which shows that the image was refused on
        // the caller's side.
        QCOMPARE(c.sim.log().count(devsim::RequestLog::ofType(5139)), size_t(0));
    }
}

// Runs on a QCoreApplication, so no display is needed, while timers and queued events still work
// on this thread.
QTEST_GUILESS_MAIN(TestAdapterDevSim)
#include "tst_adapter_devsim.moc"
