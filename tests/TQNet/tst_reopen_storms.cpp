// Sessions that open their connection again by themselves (live streams,
// remote playback, downloads) against a device that breaks every
// connection: after one frame and an invalid pack, after a few frames, or
// by a reset right after accepting the open. Each pass that ends so waits
// longer before the next open (1 s, 2 s, 4 s, up to 5 s), frames delivered
// or not, and the statuses of the ends come no faster; a download counts
// the broken transfers and gives up after three. Only a pass whose data
// kept coming for a while starts the pauses over.
#include "DevSim.h"
#include "PreviewRecorder.h"
#include "ReopenBackOff.h"
#include "TestSession.h"
#include "TQNet.h"

#include <QtTest>

#include <cstring>
#include <memory>
#include <vector>

struct _TQ_PREVIEW_ {
    void* handle;
};

namespace {

using devsim::StreamEnd;

enum class Kind { Live, Playback, Download };

TQNetRecordTime At(int h, int m, int s)
{
    return TQNetRecordTime{2024, 6, 3, uint8_t(h), uint8_t(m), uint8_t(s), 0};
}

devsim::DeviceConfig Device()
{
    devsim::DeviceConfig c = devsim::MakeTestDevice("admin", "sim-pass");
    c.streams[0].clip = "h264_cif.264";
    c.recordings = {{0, "2024-06-03 08:00:00", "2024-06-03 08:10:00", 1, 0}};
    return c;
}

// Statuses of every session kind, with their arrival times; a download's
// value and file index are dropped.
class Statuses : public PreviewRecorder {
public:
    static void OnDownload(uint32_t status, uint32_t, uint32_t, void* user)
    {
        OnStatus(status, user);
    }
    static bool OnPlaybackData(void*, uint32_t, void*) { return true; }

    // Arrival times of every occurrence of status.
    std::vector<uint64_t> Times(uint32_t status)
    {
        std::vector<uint64_t> t;
        for (int n = 1;; ++n) {
            const uint64_t at = TimeOf(status, n);
            if (!at)
                return t;
            t.push_back(at);
        }
    }
};

// One session of the kind, stopped when it goes.
class Session {
public:
    Session(Kind kind, DevConnection* conn) : m_kind(kind), m_conn(conn) {}
    ~Session()
    {
        switch (m_kind) {
        case Kind::Live: TQNetStopPreview(m_conn, &m_record); break;
        case Kind::Playback: TQNetStopRecordPlay(&m_record); break;
        case Kind::Download: TQNetStopDownloadRecord(&m_record.handle); break;
        }
    }

    bool Start(Statuses& rec)
    {
        switch (m_kind) {
        case Kind::Live: {
            const TQNetPreviewParam p = rec.Param(0, 0, 0, true);
            m_record.handle = TQNetStartPreview(m_conn, &p);
            break;
        }
        case Kind::Playback: {
            TQNetRecordPlayParamEx p{};
            p.channel = 0;
            p.recordType = 0xFF;
            p.start = At(8, 0, 0);
            p.end = At(8, 10, 0);
            p.dataCallback = &Statuses::OnPlaybackData;
            // Statuses reach the recorder through the connection's callback.
            p.userParam = static_cast<StatusRecorder*>(&rec);
            m_record.handle = TQNetStartRecordPlayEx(m_conn, &p);
            break;
        }
        case Kind::Download: {
            m_item.size = 28;
            m_item.start = At(8, 0, 0);
            m_item.end = At(8, 10, 0);
            m_item.length = 1000000;
            m_dir.reset(new QTemporaryDir);
            m_path.assign(TQNET_PATH_SLOT, 0);
            const QByteArray path = m_dir->filePath("cut.rf").toLocal8Bit();
            memcpy(m_path.data(), path.constData(), size_t(path.size()));
            TQNetDownloadRecordParamEx p{};
            p.records = &m_item;
            p.paths = m_path.data();
            p.count = 1;
            p.callback = &Statuses::OnDownload;
            p.userParam = &rec;
            m_record.handle = TQNetStartDownloadRecordEx(m_conn, &p);
            break;
        }
        }
        return m_record.handle != nullptr;
    }

private:
    Kind m_kind;
    DevConnection* m_conn;
    _TQ_PREVIEW_ m_record{nullptr};
    RecordDetailRsp m_item{};
    std::vector<char> m_path;
    std::unique_ptr<QTemporaryDir> m_dir;
};

int OpenType(Kind k)
{
    return k == Kind::Live ? 71 : k == Kind::Playback ? 121 : 131;
}

// The status each ended pass reports.
uint32_t EndStatus(Kind k)
{
    return k == Kind::Live       ? TQNetMsgPreviewStreamClosed
           : k == Kind::Playback ? TQNetMsgRecordPlayClosed
                                 : TQNetMsgDownloadRecordFail;
}

// The simulator with the test device, and a session logged in to it.
bool LoggedIn(devsim::DevSim& sim, TestSession& s)
{
    sim.addDevice(Device());
    std::string error;
    return sim.start(&error) && s.Start(sim.device(0).port(), "sim-pass", true)
           && s.rec.WaitFor(TQNetMsgLoginSuccess, 5000);
}

devsim::MediaConn ConnOf(Kind k)
{
    return k == Kind::Live ? devsim::LiveConn : k == Kind::Playback ? devsim::PlaybackConn : devsim::DownloadConn;
}

// Times of the opens of a kind in the device's log, from index `from`.
std::vector<int64_t> Opens(devsim::DevSim& sim, Kind k, size_t from = 0)
{
    std::vector<int64_t> t;
    for (const Json::Value& e : sim.log().find(devsim::RequestLog::ofType(OpenType(k)), from))
        t.push_back(e["t"].asInt64());
    return t;
}

// Gaps of at least the pauses given, between consecutive times; the
// device's log and the status times may each round by a millisecond or so.
QString TooShort(const std::vector<int64_t>& t, const std::vector<int64_t>& pauses)
{
    for (size_t i = 0; i < pauses.size() && i + 1 < t.size(); ++i)
        if (t[i + 1] - t[i] < pauses[i] - 20)
            return QStringLiteral("gap %1: %2 ms, at least %3 expected").arg(i).arg(t[i + 1] - t[i]).arg(pauses[i]);
    return QString();
}

} // namespace

class TestReopenStorms : public QObject {
    Q_OBJECT

private slots:
    void init() { TQNetSetEncription(0); }

    void pauses_data();
    void pauses();
    void storms_data();
    void storms();
    void healthyPassStartsOver();
};

// Events: 'o' a pass opened, 'd' data came, 'e' the pass ended (the pause is
// taken), '+N' N ms pass.
void TestReopenStorms::pauses_data()
{
    QTest::addColumn<QString>("events");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("failed opens grow to the longest pause")
        << "e e e e e" << QList<int>{1000, 2000, 4000, 5000, 5000};
    QTest::newRow("passes that delivered data grow alike")
        << "o d +100 d e o d e o +9000 d e" << QList<int>{1000, 2000, 4000};
    QTest::newRow("data for 10 s starts over")
        << "e e e o d +10000 d e e" << QList<int>{1000, 2000, 4000, 1000, 2000};
    QTest::newRow("an open pass without data does not start over")
        << "e e o +20000 e" << QList<int>{1000, 2000, 4000};
    QTest::newRow("data that stopped before 10 s does not start over")
        << "e o d +9999 d +30000 e" << QList<int>{1000, 2000};
}

void TestReopenStorms::pauses()
{
    QFETCH(QString, events);
    QFETCH(QList<int>, expected);
    ReopenBackOff b;
    uint64_t now = 5000;
    QList<int> got;
    for (const QString& e : events.split(QLatin1Char(' '))) {
        if (e == QLatin1String("o"))
            b.Opened(now);
        else if (e == QLatin1String("d"))
            b.Data(now);
        else if (e == QLatin1String("e"))
            got << int(b.Ended());
        else
            now += e.mid(1).toULongLong();
    }
    QCOMPARE(got, expected);
}

void TestReopenStorms::storms_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("how");
    QTest::addColumn<int>("frames");
    const std::pair<const char*, Kind> kinds[] = {
        {"live", Kind::Live}, {"playback", Kind::Playback}, {"download", Kind::Download}};
    for (const auto& k : kinds) {
        QTest::addRow("%s: one frame, then an invalid pack", k.first)
            << int(k.second) << int(StreamEnd::InvalidPack) << 1;
        QTest::addRow("%s: closed after four frames", k.first) << int(k.second) << int(StreamEnd::Close) << 4;
        QTest::addRow("%s: accepted, then reset", k.first) << int(k.second) << int(StreamEnd::Reset) << 0;
    }
}

void TestReopenStorms::storms()
{
    QFETCH(int, kind);
    QFETCH(int, how);
    QFETCH(int, frames);
    const Kind k = Kind(kind);
    devsim::DevSim sim;
    TestSession s;
    QVERIFY(LoggedIn(sim, s));
    // Every connection of the kind breaks.
    sim.device(0).faults().armEnd(StreamEnd(how), frames, 1 << 30, ConnOf(k));

    Statuses rec;
    Session session(k, s.conn);
    QVERIFY(session.Start(rec));
    if (k == Kind::Download) {
        // Three broken transfers, each counted: the download gives up after
        // the third, which it opened 1 s and 2 s after the ends before.
        QVERIFY(rec.WaitFor(TQNetMsgDownloadRecordClosed, 20000));
        const std::vector<int64_t> t = Opens(sim, k);
        QCOMPARE(t.size(), size_t(3));
        const QString shortGap = TooShort(t, {1000, 2000});
        QVERIFY2(shortGap.isEmpty(), qPrintable(shortGap));
        QCOMPARE(rec.Count(TQNetMsgDownloadRecordFail), 3);
    } else {
        // Opens at 0, 1, 3 and 7 s: four in the first 10 s, not hundreds.
        QVERIFY(sim.log().waitForCount(devsim::RequestLog::ofType(OpenType(k)), 4, 20000));
        const std::vector<int64_t> t = Opens(sim, k);
        const QString shortGap = TooShort(t, {1000, 2000, 4000});
        QVERIFY2(shortGap.isEmpty(), qPrintable(shortGap));
        QVERIFY2(t.size() == 4, qPrintable(QStringLiteral("%1 opens").arg(t.size())));
    }
    // The ends reach the application no faster than the opens go out.
    QVERIFY(rec.WaitFor(EndStatus(k), 5000, 2));
    std::vector<int64_t> ends;
    for (uint64_t at : rec.Times(EndStatus(k)))
        ends.push_back(int64_t(at));
    const QString shortGap = TooShort(ends, {1000, 2000, 4000});
    QVERIFY2(shortGap.isEmpty(), qPrintable(shortGap));
}

void TestReopenStorms::healthyPassStartsOver()
{
    devsim::DevSim sim;
    TestSession s;
    QVERIFY(LoggedIn(sim, s));
    auto& faults = sim.device(0).faults();
    // Three streams closed after two frames each: the pause grows to 4 s.
    faults.armEnd(StreamEnd::Close, 2, 3, devsim::LiveConn);
    Statuses rec;
    Session live(Kind::Live, s.conn);
    QVERIFY(live.Start(rec));
    QVERIFY(sim.log().waitForCount(devsim::RequestLog::ofType(71), 4, 20000));

    // The fourth plays on: frames keep coming for more than 10 s.
    const size_t before = rec.Frames().size();
    QVERIFY(rec.WaitFrames(before + 11 * 25, 30000));
    // Then it breaks, and the next one after two frames again.
    const size_t from = sim.log().size();
    faults.armEnd(StreamEnd::Close, 2, 1, devsim::LiveConn);
    faults.arm(devsim::PackFault::InvalidPack);
    QVERIFY(sim.log().waitForCount(devsim::RequestLog::ofType(71), 2, 20000, from));
    const std::vector<int64_t> t = Opens(sim, Kind::Live, from);
    Json::Value broken;
    QVERIFY(sim.log().waitFor(
        [](const Json::Value& e) { return e["conn"].asString() == "stream" && e["event"].asString() == "closed"; },
        1000, from, &broken));
    // 1 s after the healthy pass (not the 5 s the broken ones had reached),
    // 2 s after the next.
    const int64_t first = t[0] - broken["t"].asInt64();
    QVERIFY2(first >= 980 && first < 4000, qPrintable(QString::number(first)));
    const QString shortGap = TooShort(t, {2000});
    QVERIFY2(shortGap.isEmpty(), qPrintable(shortGap));
}

QTEST_GUILESS_MAIN(TestReopenStorms)
#include "tst_reopen_storms.moc"
