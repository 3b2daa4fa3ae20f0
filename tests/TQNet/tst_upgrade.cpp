// Firmware upgrades: the file check by the CRC the file carries (against
// Python's zlib as the oracle), and whole transfers against the simulator
// for every kind, with the device's refusals, wanted parts outside the
// file, malformed camera reports and a restart while writing flash.
#include "ChildProgram.h"
#include "ConfigLoader.h"
#include "DemoFirmware.h"
#include "DevRemoteUpgrade.h"
#include "DevSim.h"
#include "FirmwareCheck.h"
#include "FirmwareImages.h"
#include "TQFile.h"
#include "TestSession.h"
#include "TQNet.h"

#include <QTemporaryDir>
#include <QtTest>

#include <condition_variable>
#include <mutex>
#include <random>
#include <set>

namespace {

using Bytes = std::vector<uint8_t>;
using namespace firmwareimage;

// Copies instead of casting, because p may be unaligned. The bytes are taken in the host's order.
uint32_t Get32(const uint8_t* p)
{
    uint32_t v;
    memcpy(&v, p, 4);
    return v;
}

// The CRC of data as Python's zlib computes it with the devices' start value
// and without the final inversion.
uint32_t PythonCrc(const Bytes& data)
{
    // zlib inverts the start value on entry and the result on exit. Passing 0xFFFFFFFF therefore
    // starts the register at 0, and the XOR in the script takes the last inversion back.
    const tqtest::ProgramRun py = tqtest::RunProgram(
        "python3",
        {"-c", "import sys, zlib; d = sys.stdin.buffer.read(); print(zlib.crc32(d, 0xFFFFFFFF) ^ 0xFFFFFFFF)"},
        std::string(data.begin(), data.end()));
    // A failed run gives 0, so a missing python3 shows up as a CRC mismatch in the caller and not
    // as a skipped test.
    if (!py.finished || py.exitCode != 0)
        return 0;
    // The script prints a decimal number and a newline. Values go up to 4294967295, more than an
    // int holds, hence the wide conversion before the cast.
    return uint32_t(QByteArray::fromStdString(py.out).trimmed().toULongLong());
}

bool WriteFile(const QString& path, const Bytes& b)
{
    FILE* f = fopen(path.toLocal8Bit().constData(), "wb");
    if (!f)
        return false;
    const bool ok = fwrite(b.data(), 1, b.size(), f) == b.size();
    // fclose stands first so that the file is closed even after a short write. Its result counts
    // because buffered bytes may fail to reach the disk only at this point.
    return fclose(f) == 0 && ok;
}

// Runs the client's check for a kind: module tables (kind 3) have their own function, which also
// fills a table that is dropped here. A file that cannot be opened gives Unreadable, apart from
// Invalid for bad contents.
tqnet::FirmwareCheck Check(const QString& path, uint32_t kind)
{
    CTQFile f;
    if (f.Create(path.toLocal8Bit().constData(), true) != 0)
        return tqnet::FirmwareCheck::Unreadable;
    tqnet::FirmwareModules table;
    return kind == 3 ? tqnet::ValidateFileEx(f, table) : tqnet::ValidateFile(f, kind);
}

// Statuses of one upgrade, with the camera records copied as they come.
struct UpgradeRecorder {
    // One callback. For a camera report value is an address, good for nothing later, so the bytes
    // behind it are kept in record; for other statuses record stays empty.
    struct Entry {
        uint32_t status;
        uintptr_t value;
        uint64_t ms;
        Bytes record;
    };
    std::mutex mutex;
    std::condition_variable cond;
    std::vector<Entry> entries;

    // Gets the recorder back from the user pointer, so the recorder must outlive the upgrade that
    // was started with it.
    static void OnStatus(uint32_t status, uintptr_t value, void* user)
    {
        auto* self = static_cast<UpgradeRecorder*>(user);
        // The time is taken before the lock, so a wait for the mutex does not shift it.
        Entry e{status, value, tq::monotonic_ms(), {}};
        if (status == TQNetMsgRemoteUpgradeIPCPercent) {
            const auto* r = reinterpret_cast<const uint8_t*>(value);
            // A camera record begins with its own size, the size field included; a 16-byte record
            // starts with 16 and is copied whole.
            e.record.assign(r, r + Get32(r));
        }
        std::lock_guard<std::mutex> lock(self->mutex);
        self->entries.push_back(std::move(e));
        self->cond.notify_all();
    }
    // Returns a copy, so a test can walk the entries without holding the lock while callbacks may
    // still add more.
    std::vector<Entry> All()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return entries;
    }
    std::vector<uint32_t> Statuses()
    {
        std::vector<uint32_t> s;
        for (const Entry& e : All())
            s.push_back(e.status);
        return s;
    }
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
};

// Statuses without the progress reports of the transfer (before 764).
std::vector<uint32_t> Outcome(const std::vector<uint32_t>& all)
{
    // Progress before flash writing depends on timing, so it is dropped; progress after it is
    // kept. For example percent, percent, flash, percent, OK becomes flash, percent, OK.
    std::vector<uint32_t> out;
    bool flashing = false;
    for (uint32_t s : all) {
        flashing = flashing || s == MsgRemoteUpgradeWriteFlashInProgress;
        if (s != TQNetMsgRemoteUpgradePercent || flashing)
            out.push_back(s);
    }
    return out;
}

// Matches one subtype in both upgrade message types, so the same predicate serves firmware and
// camera transfers. subtype is captured by value because the predicate is used after this function
// has returned.
devsim::RequestLog::Predicate UpgradeMsg(int subtype)
{
    return [subtype](const Json::Value& e) {
        // The log also holds entries that are not messages; the test for "type" keeps those out
        // before the numbers are compared.
        return e["conn"].asString() == "upgrade" && e.isMember("type")
               && (e["type"].asInt() == 5139 || e["type"].asInt() == 5140)
               && e["subtype"].asInt() == subtype;
    };
}

// Owns one running upgrade and stops it on destruction, also when a failed QVERIFY leaves the test
// early. Declare it after the recorder and the session: locals are destroyed in reverse order, so
// the task ends while both still exist.
struct Upgrade {
    void* handle = nullptr;
    ~Upgrade() { TQNetStopRemoteUpgrade(&handle); }
    // Overwrites handle without stopping what it held, so a second Start() on the same object
    // needs TQNetStopRemoteUpgrade() first. Returns false when the SDK gives no handle.
    bool Start(DevConnection* conn, const QString& path, uint32_t kind, UpgradeRecorder& rec,
               uint32_t mask = 0)
    {
        // The parameter points into this buffer, so the path is kept in a member and not in a
        // temporary that would end with the statement.
        m_path = path.toLocal8Bit();
        TQNetRemoteUpgradeParam p{};
        p.path = m_path.data();
        p.callback = &UpgradeRecorder::OnStatus;
        p.userParam = &rec;
        p.kind = kind;
        p.channelMask = mask;
        handle = TQNetStartRemoteUpgrade(conn, &p);
        return handle != nullptr;
    }
    // Waits for the task to end by itself.
    bool Ended(int ms) { return static_cast<DevRemoteUpgrade*>(handle)->WaitEnded(unsigned(ms)); }

private:
    QByteArray m_path;
};

} // namespace

// The transfer tests share one course: set up a device, log in through LoggedIn(), run an Upgrade
// to its end, then compare both sides, the statuses in the recorder and the messages in the
// simulator's log. The file tests need no device and go through Check().
class TestUpgrade : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // The setting holds for the whole process and transfer() turns it on for its scrambled rows,
    // so it is put back before each test.
    void init() { TQNetSetEncription(0); }

    void crcOfCheckString();
    void validFilesAgreeWithZlib_data();
    void validFilesAgreeWithZlib();
    void coveredBytes_data();
    void coveredBytes();
    void malformedFiles_data();
    void malformedFiles();

    void transfer_data();
    void transfer();
    void refusalSendsNothing();
    void moduleOutsideTheFile();
    void badCameraReport_data();
    void badCameraReport();
    void restartWhileWritingFlash();
    void progressSpacedAndChanging();
    void stopDuringTransfer();
    void startArguments();
    void demoDevicesTakeTheirDemoFirmware();

private:
    bool LoggedIn(devsim::DevSim& sim, TestSession& s, devsim::DeviceConfig cfg);
    QString Store(const QString& name, const Bytes& b);
    // Made once in initTestCase() and shared by the tests; the directory and its files go away
    // with the test object.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestUpgrade::initTestCase()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Storing under a name already used replaces the file, so a path returned earlier then leads to
// the new contents. An empty string means the write failed.
QString TestUpgrade::Store(const QString& name, const Bytes& b)
{
    const QString path = m_dir->filePath(name);
    return WriteFile(path, b) ? path : QString();
}

// The order matters: the device is added before the simulator starts, and its port is asked for
// after that. The first step that fails ends the chain. The false passed to Start() turns
// automatic reconnection off, so a lost session is not quietly replaced.
bool TestUpgrade::LoggedIn(devsim::DevSim& sim, TestSession& s, devsim::DeviceConfig cfg)
{
    sim.addDevice(std::move(cfg));
    std::string error;
    return sim.start(&error) && s.Start(sim.device(0).port(), "sim-pass", false)
           && s.rec.WaitFor(TQNetMsgLoginSuccess, 5000);
}

void TestUpgrade::crcOfCheckString()
{
    const char* check = "123456789";
    // The value returned for one piece is the start value for the next, with 0 for the first. This
    // is what lets a file be checked piece by piece.
    QCOMPARE(tqnet::FirmwareCrc(0, check, 9), 0x2DFD2D88u);
    // Fed in pieces it is the same.
    QCOMPARE(tqnet::FirmwareCrc(tqnet::FirmwareCrc(0, check, 4), check + 4, 5), 0x2DFD2D88u);
    const Bytes b(check, check + 9);
    // The oracle is held to the same constant, so a Python that does not run is noticed here as
    // well as in the comparisons with files.
    QCOMPARE(PythonCrc(b), 0x2DFD2D88u);
}

void TestUpgrade::validFilesAgreeWithZlib_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("dataBytes");
    QTest::newRow("kind 0, one byte after the header") << 0 << 1;
    QTest::newRow("kind 0, pieces and a tail") << 0 << (3 * 4096 + 17);
    QTest::newRow("kind 1") << 1 << 20000;
    QTest::newRow("kind 2") << 2 << 4096;
    QTest::newRow("kind 3, three modules") << 3 << 0;
    // -1 is not a length: a negative value selects the table without modules, while 0 in the row
    // above selects the one with three.
    QTest::newRow("kind 3, no modules") << 3 << -1;
}

void TestUpgrade::validFilesAgreeWithZlib()
{
    QFETCH(int, kind);
    QFETCH(int, dataBytes);
    Bytes f;
    Bytes covered;
    if (kind == 3) {
        f = dataBytes < 0 ? TableFile({}, {}, 7) : TableFile({5000, 1, 9000}, {0, 5, 31}, 7);
        covered = CoveredTableBytes(f);
    } else {
        // The header grows by 24 bytes with each kind: 216, 240 and 264. Kind 0 with one data byte
        // is a file of 217 bytes, kind 2 with 4096 is one of 4360.
        f = Noise(216 + 24 * size_t(kind) + size_t(dataBytes), uint32_t(kind + 1));
        covered = CoveredImageBytes(f, uint32_t(kind));
    }
    const uint32_t crc = PythonCrc(covered);
    // The client's CRC is compared with zlib's over the covered bytes alone, before the file is
    // sealed. A failure here lies in the CRC itself, one further down in the choice of bytes or in
    // the stored value.
    QCOMPARE(tqnet::FirmwareCrc(0, covered.data(), covered.size()), crc);
    Seal(f, uint32_t(kind), crc);
    const QString path = Store("valid.bin", f);
    QCOMPARE(Check(path, uint32_t(kind)), tqnet::FirmwareCheck::Valid);

    // Any covered byte changed breaks it.
    f[f.size() / 2 + 3] ^= 0x40;
    // Same name, so path now leads to the changed file. In the 217-byte file the changed byte is
    // 217 / 2 + 3 = 111, inside the header, so the small case tests the header's cover and not the
    // data's.
    QVERIFY(!Store("valid.bin", f).isEmpty());
    QCOMPARE(Check(path, uint32_t(kind)), tqnet::FirmwareCheck::Invalid);
}

// stillValid true means that the byte is left out of the CRC. Byte 130 shows that the gaps depend
// on the kind: covered in kind 0, left out in kind 1.
void TestUpgrade::coveredBytes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("offset");
    QTest::addColumn<bool>("stillValid");
    QTest::newRow("kind 0, byte 130") << 0 << 130 << false;
    QTest::newRow("kind 1, byte 130") << 1 << 130 << true;
    QTest::newRow("kind 2, byte 191") << 2 << 191 << true;
    // 239 is the last byte of the 240-byte header of kind 1, as 263 is of the 264-byte header of
    // kind 2; both are covered again after the gap.
    QTest::newRow("kind 1, byte 239") << 1 << 239 << false;
    QTest::newRow("kind 2, byte 263") << 2 << 263 << false;
    QTest::newRow("kind 0, byte 3") << 0 << 3 << true;
    QTest::newRow("kind 0, byte 21") << 0 << 21 << true;
    QTest::newRow("kind 0, byte 17") << 0 << 17 << false;
    QTest::newRow("kind 0, stored CRC's upper half") << 0 << 13 << false;
    QTest::newRow("kind 3, byte 5 (stored CRC)") << 3 << 5 << false;
    QTest::newRow("kind 3, byte 2") << 3 << 2 << false;
    // The entries start at 276 and take 92 bytes each, so byte 316 lies in the first of the two.
    QTest::newRow("kind 3, module entry byte") << 3 << (276 + 40) << false;
}

void TestUpgrade::coveredBytes()
{
    QFETCH(int, kind);
    QFETCH(int, offset);
    QFETCH(bool, stillValid);
    Bytes f = kind == 3 ? SealedTable({300, 500}, {1, 2}, 3) : SealedImage(uint32_t(kind), 1000, 9);
    // The file is sealed first and changed afterwards. A CRC notices any single changed bit, so a
    // file that is still valid proves that the byte is not covered.
    f[size_t(offset)] ^= 0x01;
    const QString path = Store("covered.bin", f);
    QCOMPARE(Check(path, uint32_t(kind)) == tqnet::FirmwareCheck::Valid, stillValid);
}

void TestUpgrade::malformedFiles_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("size");
    QTest::addColumn<uint32_t>("modules");
    QTest::addColumn<int>("expected");
    const int invalid = int(tqnet::FirmwareCheck::Invalid);
    // 216 bytes is one less than the smallest file that passes in validFilesAgreeWithZlib(): a
    // header with no data behind it is refused.
    QTest::newRow("kind 0, header only") << 0 << 216 << 0u << invalid;
    QTest::newRow("kind 2, shorter than its header") << 2 << 250 << 0u << invalid;
    QTest::newRow("kind 3, shorter than header and block") << 3 << 275 << 0u << invalid;
    // Two entries would need 276 + 184 = 460 bytes; the file has 459.
    QTest::newRow("kind 3, table past the end") << 3 << (276 + 92 * 2 - 1) << 2u << invalid;
    // 276 + 92 n wraps to a small number in 32 bits.
    QTest::newRow("kind 3, count wrapping 32 bits") << 3 << 4096 << 0xFFFFFFF0u << invalid;
}

void TestUpgrade::malformedFiles()
{
    QFETCH(int, kind);
    QFETCH(int, size);
    QFETCH(uint32_t, modules);
    QFETCH(int, expected);
    Bytes f = Noise(size_t(size), 5);
    // The module count sits in bytes 12 to 15, hence the size condition before it is written.
    if (kind == 3 && size >= 16)
        Put32(f, 12, modules);
    const QString path = Store("short.bin", f);
    QCOMPARE(int(Check(path, uint32_t(kind))), expected);
    QCOMPARE(Check(m_dir->filePath("missing.bin"), uint32_t(kind)), tqnet::FirmwareCheck::Unreadable);
}

void TestUpgrade::transfer_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("scrambled");
    QTest::newRow("kind 0, two modules and one at offset 0") << 0 << false;
    QTest::newRow("kind 2, scrambled session") << 2 << true;
    QTest::newRow("kind 3, two of three modules") << 3 << false;
    QTest::newRow("kind 4, cameras 0 and 2") << 4 << false;
    QTest::newRow("kind 5, scrambled session") << 5 << true;
}

void TestUpgrade::transfer()
{
    QFETCH(int, kind);
    QFETCH(bool, scrambled);
    // Set before the login, so that the whole session runs with the row's setting.
    TQNetSetEncription(scrambled ? 1 : 0);
    devsim::DeviceConfig cfg = devsim::MakeTestDevice();
    Bytes file;
    uint64_t wanted = 0;
    if (kind <= 2) {
        file = SealedImage(uint32_t(kind), 20000, 11);
        // Pairs of offset and length, out of file order on purpose. The module at 0 takes in part
        // of the header, and 4097 bytes do not fit one chunk of 4096, so the last module needs a
        // second chunk for a single byte.
        cfg.upgrade.modules = {{300, 9000}, {0, 100}, {9300, 4096 + 1}};
        wanted = 9000 + 100 + 4097;
    } else if (kind == 3) {
        file = SealedTable({5000, 7000, 3000}, {2, 4, 9}, 12);
        // The bits stand for module numbers and not for places in the table: bits 2 and 9 pick the
        // first and third module, 5000 + 3000 bytes, and number 4 with its 7000 is left out.
        cfg.upgrade.moduleMask = (1u << 2) | (1u << 9);
        wanted = 5000 + 3000;
    } else {
        // Camera files are plain noise without a stored CRC and are sent whole, so the wanted
        // amount is the file size.
        file = Noise(10000, 13);
        wanted = file.size();
    }
    devsim::DevSim sim;
    TestSession s;
    QVERIFY(LoggedIn(sim, s, cfg));
    const QString path = Store("fw.sw", file);

    UpgradeRecorder rec;
    Upgrade u;
    // 1 + 4 = 5, which names cameras 0 and 2. The mask is passed for kinds 4 and 5; the others get
    // 0.
    const uint32_t mask = (1u << 0) | (1u << 2);
    QVERIFY(u.Start(s.conn, path, uint32_t(kind), rec, kind >= 4 ? mask : 0));
    QVERIFY(u.Ended(20000));

    const uint16_t type = kind >= 4 ? 5140 : 5139;
    const auto requests = sim.log().find(UpgradeMsg(0));
    QCOMPARE(requests.size(), size_t(1));
    const Json::Value& req = requests[0];
    QCOMPARE(req["seq"].asUInt(), 0u);
    QCOMPARE(req["type"].asInt(), int(type));
    QCOMPARE(req["scrambled"].asBool(), scrambled);
    // The request carries the key that the device gave out at login, which ties the separate
    // upgrade connection to that session.
    QCOMPARE(req["fields"]["userKey"].asUInt(), sim.device(0).lastUserKey());
    if (kind >= 4) {
        QCOMPARE(req["size"].asUInt(), 304u);
        QCOMPARE(req["fields"]["fileSize"].asUInt(), unsigned(file.size()));
        QCOMPARE(req["fields"]["channelMask"].asUInt(), mask);
        // The file lies in the temporary directory, yet the device is told its bare name without
        // the path.
        QCOMPARE(req["fields"]["name"].asString(), std::string("fw.sw"));
    } else if (kind == 3) {
        // The request carries the table for all three modules, 276 + 276 bytes of header and
        // entries within 812, although the device wants two of them: the device chooses after
        // seeing the table.
        QCOMPARE(req["size"].asUInt(), unsigned(536 + 92 * 3));
        QCOMPARE(req["fields"]["name"].asString(), std::string("fw.sw"));
    } else {
        QCOMPARE(req["size"].asUInt(), 5124u);
    }

    // Every message after the request numbered on from 1; chunks of at most
    // 4096 bytes; nothing refused.
    const auto after = sim.log().find([](const Json::Value& e) {
        return e["conn"].asString() == "upgrade" && e.isMember("type") && e["subtype"].asInt() != 0;
    });
    uint64_t sent = 0;
    uint32_t seq = 0;
    for (const Json::Value& m : after) {
        // seq is raised before the comparison, so the first message after the request must be 1,
        // and a gap or a repeat fails at once.
        QCOMPARE(m["seq"].asUInt(), ++seq);
        if (m["subtype"].asInt() == 761) {
            QVERIFY(m["size"].asUInt() <= 4096u);
            sent += m["size"].asUInt();
        }
    }
    QCOMPARE(after.back()["subtype"].asInt(), 762);
    QCOMPARE(sent, wanted);
    QCOMPARE(sim.log().count([](const Json::Value& e) { return e.isMember("problem"); }), size_t(0));
    const size_t moduleEnds = sim.log().count(UpgradeMsg(763));
    // Kinds 0 to 2 send a 763 after each of the three modules. Kind 3 sends a single one although
    // two modules went out, and camera files send none.
    QCOMPARE(moduleEnds, size_t(kind <= 2 ? 3 : kind == 3 ? 1 : 0));
    QCOMPARE(sim.log().count(UpgradeMsg(762)), size_t(1));

    const auto all = rec.All();
    std::vector<uint32_t> outcome = Outcome(rec.Statuses());
    if (kind <= 3) {
        const std::vector<uint32_t> expected = {MsgRemoteUpgradeWriteFlashInProgress, 394, 394, 394, 394, 391};
        QCOMPARE(outcome, expected);
        QCOMPARE(all.back().value, uintptr_t(0));
        // The last progress report before the final status must have reached 100.
        QCOMPARE(all[all.size() - 2].value, uintptr_t(100));
    } else {
        // Four steps, each with a record for both cameras; the last marks
        // both done, and nothing follows it.
        QCOMPARE(outcome.size(), size_t(1 + 8));
        QCOMPARE(outcome[0], uint32_t(MsgRemoteUpgradeWriteFlashInProgress));
        std::set<int> done;
        for (const auto& e : all) {
            if (e.status != TQNetMsgRemoteUpgradeIPCPercent)
                continue;
            // Within a record byte 4 is the camera's channel and byte 8 is set once that camera is
            // done.
            QCOMPARE(e.record.size(), size_t(16));
            QVERIFY(e.record[4] == 0 || e.record[4] == 2);
            if (e.record[8])
                done.insert(e.record[4]);
        }
        QCOMPARE(done, (std::set<int>{0, 2}));
        QCOMPARE(all.back().status, uint32_t(TQNetMsgRemoteUpgradeIPCPercent));
    }
}

void TestUpgrade::refusalSendsNothing()
{
    devsim::DeviceConfig cfg = devsim::MakeTestDevice();
    // The simulator answers the upgrade request with code 63, which the client must turn into
    // TQNetMsgRemoteUpgradeVerSame as its one status.
    cfg.faults.refuse[5139] = 63;
    devsim::DevSim sim;
    TestSession s;
    QVERIFY(LoggedIn(sim, s, cfg));
    UpgradeRecorder rec;
    Upgrade u;
    QVERIFY(u.Start(s.conn, Store("same.sw", SealedImage(0, 5000, 1)), 0, rec));
    QVERIFY(u.Ended(10000));
    QCOMPARE(rec.Statuses(), std::vector<uint32_t>{TQNetMsgRemoteUpgradeVerSame});
    QCOMPARE(sim.log().count(UpgradeMsg(761)), size_t(0));
    QCOMPARE(sim.log().count(UpgradeMsg(762)), size_t(0));
}

void TestUpgrade::moduleOutsideTheFile()
{
    devsim::DeviceConfig cfg = devsim::MakeTestDevice();
    // The file has 216 + 5000 bytes; the second module runs one byte past.
    cfg.upgrade.modules = {{216, 100}, {5116, 101}};
    devsim::DevSim sim;
    TestSession s;
    QVERIFY(LoggedIn(sim, s, cfg));
    UpgradeRecorder rec;
    Upgrade u;
    QVERIFY(u.Start(s.conn, Store("short.sw", SealedImage(0, 5000, 2)), 0, rec));
    QVERIFY(u.Ended(10000));
    QCOMPARE(rec.Statuses(), std::vector<uint32_t>{TQNetMsgRemoteUpgradeReadFileFail});
    // The first module lies within the file, yet not even its 100 bytes were sent: the wanted
    // parts are checked together before the first chunk. The second ends at 5116 + 101 = 5217,
    // past the 5216 bytes of the file.
    QCOMPARE(sim.log().count(UpgradeMsg(761)), size_t(0));
    QCOMPARE(sim.log().count(UpgradeMsg(762)), size_t(0));
}

void TestUpgrade::badCameraReport_data()
{
    QTest::addColumn<QByteArray>("body");
    auto record = [](uint32_t size, uint8_t channel, uint8_t done) {
        // The buffer has at least 9 bytes because byte 8 is written below; the size field still
        // holds the size asked for. Size 0 thus gives 9 bytes that claim to be none, and the row
        // for size 5 cuts its buffer back to 5.
        QByteArray r(int(size < 9 ? 9 : size), 0);
        memcpy(r.data(), &size, 4);
        r[4] = char(channel);
        r[8] = char(done);
        return r;
    };
    QTest::newRow("empty body") << QByteArray();
    QTest::newRow("record size 0") << record(0, 0, 1);
    QTest::newRow("record size 5") << record(5, 0, 1).left(5);
    // 17 bytes cannot be split into records of 12.
    QTest::newRow("size not dividing the body") << (record(12, 0, 0) + QByteArray(5, 0));
    // Channels are bits of a 32-bit mask, so 31 is the highest and 32 is the first one outside.
    QTest::newRow("channel 32") << record(12, 32, 1);
}

void TestUpgrade::badCameraReport()
{
    QFETCH(QByteArray, body);
    devsim::DevSim sim;
    TestSession s;
    QVERIFY(LoggedIn(sim, s, devsim::MakeTestDevice()));
    const devsim::Bytes report(body.begin(), body.end());
    // Takes the place of the simulator's own handling of 5140: accept the request, read chunks
    // until the end message 762, confirm it, then send the bad report. The report is captured by
    // copy because the handler runs on its own connection, apart from this function's locals.
    sim.device(0).setConnectionHandler(
        5140, [report](devsim::SimDevice& d, devsim::Connection& c, const devsim::Message& m) {
            c.send(devsim::MakeReply(m, 0, {}, false));
            devsim::Message in;
            while (c.read(in, 5000, d.wakeFd()) == devsim::Connection::ReadResult::Message)
                if (in.head.subtype == 762)
                    break;
            c.send(devsim::MakeReply(in, 0, {1}, false));
            // After this message the handler keeps the connection open and goes on reading, so the
            // client's end comes from the report and not from a connection closed by the device.
            c.send(devsim::MakeMessage(5140, 764, 1, report));
            // The client must have given up on its own by now.
            c.read(in, 10000, d.wakeFd());
        });
    UpgradeRecorder rec;
    Upgrade u;
    QVERIFY(u.Start(s.conn, Store("cam.img", Noise(3000, 4)), 4, rec, 1));
    QVERIFY(u.Ended(10000));
    const std::vector<uint32_t> expected = {MsgRemoteUpgradeWriteFlashInProgress,
                                            TQNetMsgRemoteUpgradeClosed};
    QCOMPARE(Outcome(rec.Statuses()), expected);
}

void TestUpgrade::restartWhileWritingFlash()
{
    devsim::DeviceConfig cfg = devsim::MakeTestDevice();
    cfg.faults.dropWhileFlashing = true;
    devsim::DevSim sim;
    TestSession s;
    QVERIFY(LoggedIn(sim, s, cfg));
    UpgradeRecorder rec;
    Upgrade u;
    QVERIFY(u.Start(s.conn, Store("fw.sw", SealedImage(1, 8000, 3)), 1, rec));
    QVERIFY(u.Ended(10000));
    const std::vector<uint32_t> expected = {MsgRemoteUpgradeWriteFlashInProgress, 394, 391};
    // A single 394 came before the connection broke, and the run still ends with 391 as a whole
    // transfer does: a device lost while it writes flash is taken to be restarting.
    // badCameraReport() shows the other side, where a malformed report in the same phase ends in
    // TQNetMsgRemoteUpgradeClosed.
    QCOMPARE(Outcome(rec.Statuses()), expected);
}

void TestUpgrade::progressSpacedAndChanging()
{
    devsim::DeviceConfig cfg = devsim::MakeTestDevice();
    // 12 MiB taken at 4 MiB/s: seconds of transfer even after the socket
    // buffers took their share at once.
    const uint32_t size = 12u << 20;
    // One module that starts right behind the 216-byte header and covers all the data, so at the
    // set pace the transfer lasts about 3 seconds.
    cfg.upgrade.modules = {{216, size}};
    cfg.upgrade.bytesPerSecond = 4u << 20;
    devsim::DevSim sim;
    TestSession s;
    QVERIFY(LoggedIn(sim, s, cfg));
    UpgradeRecorder rec;
    Upgrade u;
    QVERIFY(u.Start(s.conn, Store("big.sw", SealedImage(0, size, 5)), 0, rec));
    QVERIFY(u.Ended(60000));
    std::vector<UpgradeRecorder::Entry> progress;
    for (const auto& e : rec.All()) {
        // Percent reports that follow this status belong to the flash writing, which has a pace of
        // its own, so collecting ends here.
        if (e.status == MsgRemoteUpgradeWriteFlashInProgress)
            break;
        if (e.status == TQNetMsgRemoteUpgradePercent)
            progress.push_back(e);
    }
    // With fewer than two reports the loop below would compare nothing and pass.
    QVERIFY2(progress.size() >= 2, qPrintable(QString::number(progress.size())));
    for (size_t i = 1; i < progress.size(); ++i) {
        QVERIFY(progress[i].value != progress[i - 1].value);
        QVERIFY(progress[i].value <= 100);
        // The SDK spaces them by its own clock; the callbacks run a moment later.
        QVERIFY(progress[i].ms - progress[i - 1].ms >= 290);
    }
    QCOMPARE(rec.Statuses().back(), uint32_t(TQNetMsgRemoteUpgradeOK));
}

void TestUpgrade::stopDuringTransfer()
{
    devsim::DeviceConfig cfg = devsim::MakeTestDevice();
    cfg.upgrade.modules = {{216, 400 * 1024}};
    // 400 KiB at 64 KiB/s takes over 6 seconds, so a stop right after the first chunk falls well
    // inside the transfer.
    cfg.upgrade.bytesPerSecond = 64 * 1024;
    devsim::DevSim sim;
    TestSession s;
    QVERIFY(LoggedIn(sim, s, cfg));
    UpgradeRecorder rec;
    Upgrade u;
    QVERIFY(u.Start(s.conn, Store("big.sw", SealedImage(0, 400 * 1024, 6)), 0, rec));
    QVERIFY(sim.log().waitFor(UpgradeMsg(761), 5000));
    TQNetStopRemoteUpgrade(&u.handle);
    // The stop clears the handle, so the second stop in the destructor of Upgrade finds nothing
    // left to end.
    QVERIFY(!u.handle);
    // A stopped upgrade reports neither success nor failure; progress is the one status that may
    // have come before the stop.
    for (uint32_t st : rec.Statuses())
        QCOMPARE(st, uint32_t(TQNetMsgRemoteUpgradePercent));
}

void TestUpgrade::demoDevicesTakeTheirDemoFirmware()
{
    // The files scripts/run leaves for the demo devices: each passes the
    // client's check for the kind its device takes, and the device takes it
    // to the end.
    devsim::SimFile demo;
    std::string error;
    QVERIFY2(devsim::ConfigLoader::loadFile(DEVSIM_DEMO_CONF, demo, &error), error.c_str());
    QVERIFY(!demo.devices.empty());
    // And a device that takes module tables, which no demo device is yet.
    std::vector<devsim::DeviceConfig> devices = demo.devices;
    devsim::DeviceConfig modules = devsim::MakeTestDevice();
    modules.profile.name = "modules";
    modules.profile.capability |= 0x800000;
    // Bits 1 and 3, so the device asks for modules 1 and 3.
    modules.upgrade.moduleMask = 0x0A;
    devices.push_back(modules);
    std::set<uint32_t> kinds;
    for (const devsim::DeviceConfig& d : devices) {
        const uint32_t kind = devsim::FirmwareKind(d.profile);
        kinds.insert(kind);
        const QString path = Store(QString::fromStdString(d.profile.name) + ".sw", devsim::DemoFirmware(d));
        QVERIFY(!path.isEmpty());
        QCOMPARE(Check(path, kind), tqnet::FirmwareCheck::Valid);

        // Built from the test device so that the login of LoggedIn() works. From the demo device
        // come just the class and the capability, which decide the kind, and the upgrade settings,
        // without their pace.
        devsim::DeviceConfig cfg = devsim::MakeTestDevice();
        cfg.profile.deviceClass = d.profile.deviceClass;
        cfg.profile.capability = d.profile.capability;
        cfg.upgrade = d.upgrade;
        cfg.upgrade.bytesPerSecond = 0;
        devsim::DevSim sim;
        TestSession s;
        QVERIFY(LoggedIn(sim, s, cfg));
        UpgradeRecorder rec;
        Upgrade u;
        QVERIFY2(u.Start(s.conn, path, kind, rec), d.profile.name.c_str());
        QVERIFY(u.Ended(20000));
        QCOMPARE(sim.log().count([](const Json::Value& e) { return e.isMember("problem"); }), size_t(0));
        QVERIFY2(!rec.Statuses().empty() && rec.Statuses().back() == 391, d.profile.name.c_str());
    }
    // Keeps the loop honest: if the demo settings lost a kind, the test would otherwise pass with
    // less covered. Kind 3 comes from the device added above.
    QCOMPARE(kinds, (std::set<uint32_t>{0, 1, 3}));
}

void TestUpgrade::startArguments()
{
    devsim::DevSim sim;
    TestSession s;
    QVERIFY(LoggedIn(sim, s, devsim::MakeTestDevice()));
    UpgradeRecorder rec;
    Upgrade u;
    // Kinds run from 0 to 5. Kind 6 is refused by the call itself, with no handle and no status.
    QVERIFY(!u.Start(s.conn, Store("x.sw", Bytes(10)), 6, rec));
    TQNetRemoteUpgradeParam p{};
    QVERIFY(!TQNetStartRemoteUpgrade(s.conn, &p));
    QVERIFY(!TQNetStartRemoteUpgrade(nullptr, &p));
    QVERIFY(!TQNetStartRemoteUpgrade(s.conn, nullptr));
    void* none = nullptr;
    // Stopping takes both an empty handle and no handle address at all; the destructor of Upgrade
    // relies on the first.
    TQNetStopRemoteUpgrade(&none);
    TQNetStopRemoteUpgrade(nullptr);

    // A file that cannot be opened, and one that fails its check.
    QVERIFY(u.Start(s.conn, m_dir->filePath("missing.sw"), 0, rec));
    // A file problem does not make the start fail. It is found by the task and reported through
    // the callback, after which the task ends by itself.
    QVERIFY(u.Ended(5000));
    TQNetStopRemoteUpgrade(&u.handle);
    // 1000 bytes are more than the 264-byte header of kind 2, so the size is in order and it is
    // the CRC that fails.
    QVERIFY(u.Start(s.conn, Store("bad.sw", Noise(1000, 8)), 2, rec));
    QVERIFY(u.Ended(5000));
    const std::vector<uint32_t> expected = {TQNetMsgRemoteUpgradeReadFileFail,
                                            TQNetMsgRemoteUpgradeInvalidFile};
    // The recorder is shared by the whole test, so this also shows that the refused starts
    // reported nothing.
    QCOMPARE(rec.Statuses(), expected);
    // The file is checked before the device is asked, so neither run sent a request.
    QCOMPARE(sim.log().count(UpgradeMsg(0)), size_t(0));
}

QTEST_GUILESS_MAIN(TestUpgrade)
#include "tst_upgrade.moc"
