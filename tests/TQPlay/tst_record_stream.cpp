// Recording a live or playback stream: the writer chosen by suffix, file
// switches at key frames, the cover picture, the frames already queued, the
// cross-day notice, and failures reported after the instance's locks are let go.
#include "LiveTestKit.h"
#include "RecordFile/RecordTestUtil.h"

#include <QImage>
#include <QtTest>

#include <filesystem>

using namespace livetest;

namespace {

// The CIF clip as frames: 'I' at 0 and 25 of every 50.
std::vector<tqtest::SourceFrame> clip(int copies = 1, uint64_t start = 1700000000000000ull,
                                      uint8_t codec = 1)
{
    // One source takes all the copies, so the frames run on as a single stream: clip(2) gives 100
    // frames with key frames at 0, 25, 50 and 75.
    tqtest::FrameSource src;
    src.startTime = start;
    for (int i = 0; i < copies; ++i)
        src.appendClip(tqtest::FixturePath("h264_cif.264"), 352, 288, codec);
    return src.frames();
}

// Feeds the half-open range from..to, so feed(h, frames, 0, 23) passes frames 0 to 22. The default
// for `to` is the largest size_t, which leaves the vector's size as the only limit. What input()
// returns is dropped here; a test that cares about it calls input() itself.
void feed(void* h, const std::vector<tqtest::SourceFrame>& frames, size_t from = 0,
          size_t to = size_t(-1))
{
    for (size_t i = from; i < frames.size() && i < to; ++i)
        input(h, frames[i]);
}

int startRecord(void* h, const std::string& path, const char* picture = nullptr)
{
    // The struct only borrows the two strings, which the caller keeps alive for the length of the
    // call.
    TQFILE_INFO info{0, path.c_str(), picture, 0, 0};
    return TQPlayStartlocalrecordFile(h, &info);
}

std::string kindOf(const std::string& path)
{
    // Judges the file by its leading bytes, not by its suffix, so a writer picked wrongly for a
    // name shows up. Each size check comes before the tags it covers: the tag at offset 8 needs 12
    // bytes, the one at 4 needs 8.
    const rftest::Bytes b = rftest::ReadFileBytes(path);
    if (b.size() >= 12 && rftest::Tag(b, 0) == "RIFF" && rftest::Tag(b, 8) == "AVI ")
        return "avi";
    if (b.size() >= 8 && rftest::Tag(b, 4) == "ftyp")
        return "mp4";
    if (b.size() >= 8 && std::string(b.begin(), b.begin() + 8) == "ALTQFile")
        return "private";
    return "none";
}

// Key flags as ffprobe decodes a file of the clip's 'I'-then-'P' groups.
std::string keysOf(const std::string& types)
{
    // One character per frame, so "IPP" becomes "K..".
    std::string out;
    for (char t : types)
        out += t == 'I' ? 'K' : '.';
    return out;
}

std::string groups(int n)
{
    // Each group is 25 frames, so groups(2) is 50 characters with an 'I' at 0 and 25, the same
    // pattern as one clip().
    std::string s;
    for (int i = 0; i < n; ++i)
        s += "I" + std::string(24, 'P');
    return s;
}

bool exists(const std::string& path)
{
    return std::filesystem::exists(path);
}

} // namespace

// QtTest runs the private slots in the order declared, and a slot named with _data supplies the
// rows for its namesake. A failing QCOMPARE or QVERIFY returns from the test function at once, so
// nothing after it in that function runs.
class TestRecordStream : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls init() and cleanup() around every test function and every data row, also when a
    // check made the test return early.
    void init() { TQPlayClearFlag(1); }
    void cleanup() { TQPlayClearFlag(1); }

    void writerBySuffix_data();
    void writerBySuffix();
    void switchTakesEffectAtKeyFrame();
    void failingSwitchKeepsTheOldFile();
    void coverPicture_data();
    void coverPicture();
    void queuedFramesAreWrittenFirst();
    void staleSwitchIsNotApplied();
    void crossDayReportedOnce();
    void failedCloseIsReported();
    void recordsWhileResourcesAreShort();
    void stopWithoutRecordingLeavesTimes();

private:
    // Built with the test object, so it stays in place for the whole run and not just for one
    // test.
    FakeRenderScope fakes;
};

void TestRecordStream::writerBySuffix_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("playing"); // a view attached and playing, else recording only
    QTest::newRow(".avi, recording only") << "rec.avi" << "avi" << false;
    QTest::newRow(".mp4 while playing") << "rec.mp4" << "mp4" << true;
    QTest::newRow(".rf, recording only") << "rec.rf" << "private" << false;
    // The suffix is matched with its case: ".AVI" does not select the AVI writer and ends up with
    // the same writer as ".rf".
    QTest::newRow(".AVI is the private format") << "rec.AVI" << "private" << false;
    QTest::newRow("no '.'") << "rec" << "none" << false;
}

void TestRecordStream::writerBySuffix()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(bool, playing);
    rftest::TempDir dir;
    // A name without any '.', folders included, is refused before anything
    // is made; the test folder's own name has one.
    const std::string path = kind == "none" ? name.toStdString() : dir.path(name.toStdString());
    void* h = TQPlayCreatePlayInstance(TQPLAY_LIVE_STREAM);
    if (playing) {
        attachFake(h, this);
        TQPlayStartPlay(h);
    }
    const auto frames = clip();
    if (kind == "none") {
        QCOMPARE(startRecord(h, path), -1);
        // After the refused start, frames must not bring the file into being either.
        feed(h, frames);
        QVERIFY(!exists(path));
        TQPlayDestroyPlayInstance(h);
        return;
    }
    QCOMPARE(startRecord(h, path), 0);
    // A second start keeps the running file.
    QCOMPARE(startRecord(h, dir.path("other.avi")), 0);
    QVERIFY(!exists(dir.path("other.avi")));
    feed(h, frames);
    uint64_t start = 0, end = 0;
    QCOMPARE(TQPlayStoplocalrecord(h, &start, &end), 0);
    TQPlayDestroyPlayInstance(h);

    QCOMPARE(QString::fromStdString(kindOf(path)), kind);
    QCOMPARE(start, frames.front().fields.time);
    // The end may be earlier than the last frame's time, but never later.
    QVERIFY(end > start && end <= frames.back().fields.time);
    // All 50 frames must be in the file, in order, whichever writer was chosen.
    QCOMPARE(rftest::VideoTypes(path), groups(2));
    if (kind != "private")
        QCOMPARE(rftest::ProbeKeyFrames(path), keysOf(groups(2)));
}

void TestRecordStream::switchTakesEffectAtKeyFrame()
{
    rftest::TempDir dir;
    const std::string a = dir.path("a.mp4"), b = dir.path("b.avi");
    void* h = TQPlayCreatePlayInstance(TQPLAY_LIVE_STREAM);
    const auto frames = clip();
    QCOMPARE(startRecord(h, a), 0);
    // Stops at frame 22, so that frames 23 and 24, both 'P', are still to come when the switch is
    // asked for.
    feed(h, frames, 0, 23);
    // A refused name must not count as a waiting switch, or the valid request that follows would
    // be turned down.
    QCOMPARE(TQPlaySwitchRecordFile(h, "noext", 0), -1);
    QCOMPARE(TQPlaySwitchRecordFile(h, b.c_str(), 7), 0);
    QCOMPARE(TQPlaySwitchRecordFile(h, dir.path("c.avi").c_str(), 0), -1); // one at a time
    // P, P, then the key frame that opens the new file.
    feed(h, frames, 23);
    uint64_t start = 0, end = 0;
    QCOMPARE(TQPlayStoplocalrecord(h, &start, &end), 0);
    TQPlayDestroyPlayInstance(h);

    // The clip splits cleanly: frames 0 to 24 in the first file, 25 to 49 in the second. The key
    // frame that triggers the switch goes only to the new file.
    QCOMPARE(rftest::ProbeKeyFrames(a), keysOf(groups(1)));
    QCOMPARE(rftest::ProbeKeyFrames(b), keysOf(groups(1)));
    QCOMPARE(start, frames[25].fields.time); // the range of the file closed last
    QVERIFY(!exists(dir.path("c.avi")));
}

void TestRecordStream::failingSwitchKeepsTheOldFile()
{
    rftest::TempDir dir;
    const std::string a = dir.path("a.rf");
    void* h = TQPlayCreatePlayInstance(TQPLAY_LIVE_STREAM);
    MessageLog log;
    log.reenter = h; // delivered with the instance's locks let go, or this deadlocks
    TQPlaySetCallbackMessageEx(h, &MessageLog::callback, &log);
    const auto frames = clip(2); // key frames at 0, 25, 50, 75
    QCOMPARE(startRecord(h, a), 0);
    // Key frame 0 goes in before the switch is asked for, which leaves 25, 50 and 75 to try it.
    feed(h, frames, 0, 1);
    // Accepted although the folder does not exist, because the new file is opened only when a key
    // frame arrives.
    QCOMPARE(TQPlaySwitchRecordFile(h, dir.path("missing/b.rf").c_str(), 0), 0);
    feed(h, frames, 1);
    QCOMPARE(log.count(31), 3); // tried again at every key frame
    QCOMPARE(TQPlayStoplocalrecord(h, nullptr, nullptr), 0);
    TQPlayDestroyPlayInstance(h);
    // No frame is lost to the failed attempts: the old file holds all 100.
    QCOMPARE(rftest::VideoTypes(a), groups(4));
    QCOMPARE(log.count(32), 0);
}

void TestRecordStream::coverPicture_data()
{
    QTest::addColumn<int>("codec");
    QTest::addColumn<bool>("picture");
    QTest::newRow("H.264: one picture") << 1 << true;
    QTest::newRow("unknown codec: no picture, frames kept") << 9 << false;
}

void TestRecordStream::coverPicture()
{
    QFETCH(int, codec);
    QFETCH(bool, picture);
    rftest::TempDir dir;
    const std::string path = dir.path("rec.rf"), png = dir.path("rec.png");
    void* h = TQPlayCreatePlayInstance(TQPLAY_LIVE_STREAM);
    const auto frames = clip(1, 1700000000000000ull, uint8_t(codec));
    QCOMPARE(startRecord(h, path, png.c_str()), 0);
    feed(h, frames, 0, 1);
    // Checked before the stop, so the picture has to be there as soon as the first key frame has
    // been fed.
    QCOMPARE(exists(png), picture);
    if (picture) {
        const QImage image(QString::fromStdString(png), "PNG");
        QCOMPARE(image.size(), QSize(352, 288));
        // Removed so that the check at the end can tell whether the key frame at 25 made a second
        // one.
        std::filesystem::remove(png);
    }
    feed(h, frames, 1); // a later key frame makes none
    TQPlayStoplocalrecord(h, nullptr, nullptr);
    TQPlayDestroyPlayInstance(h);
    QVERIFY(!exists(png));
    QCOMPARE(rftest::VideoTypes(path), groups(2));
}

void TestRecordStream::queuedFramesAreWrittenFirst()
{
    rftest::TempDir dir;
    const std::string path = dir.path("rec.rf");
    void* h = TQPlayCreatePlayInstance(TQPLAY_LIVE_STREAM);
    attachFake(h, this); // not playing: the frames wait undecoded
    const auto frames = clip();
    feed(h, frames, 0, 20);
    QCOMPARE(static_cast<CNetStreamPlay*>(h)->QueuedHeaders().size(), size_t(20));
    QCOMPARE(startRecord(h, path), 0);
    // Frames 20 to 29 arrive with the recording already running, behind the 20 that were waiting.
    feed(h, frames, 20, 30);
    TQPlayStoplocalrecord(h, nullptr, nullptr);
    TQPlayDestroyPlayInstance(h);
    const auto back = rftest::ReadAll(path);
    QCOMPARE(back.size(), size_t(30));
    // Comparing the sequence number of each stored frame catches a queued frame that was skipped,
    // written twice or placed after a newer one.
    for (size_t i = 0; i < back.size(); ++i)
        QCOMPARE(rftest::Le32(back[i], 8), frames[i].fields.seq);
}

void TestRecordStream::staleSwitchIsNotApplied()
{
    rftest::TempDir dir;
    const std::string a = dir.path("a.rf"), b = dir.path("b.rf"), c = dir.path("c.rf");
    void* h = TQPlayCreatePlayInstance(TQPLAY_LIVE_STREAM);
    const auto frames = clip();
    QCOMPARE(startRecord(h, a), 0);
    feed(h, frames, 0, 5);
    QCOMPARE(TQPlaySwitchRecordFile(h, b.c_str(), 0), 0); // no key frame comes before the stop
    TQPlayStoplocalrecord(h, nullptr, nullptr);
    QCOMPARE(startRecord(h, c), 0);
    // Starts at key frame 25, the very frame that would carry out the switch if it had outlived
    // the stop.
    feed(h, frames, 25);
    TQPlayStoplocalrecord(h, nullptr, nullptr);
    TQPlayDestroyPlayInstance(h);
    QVERIFY(!exists(b));
    QCOMPARE(rftest::VideoTypes(c), groups(1));
}

void TestRecordStream::crossDayReportedOnce()
{
    rftest::TempDir dir;
    void* h = TQPlayCreatePlayInstance(TQPLAY_LIVE_STREAM);
    MessageLog crossDay;
    crossDay.reenter = h;
    TQPlaySetCrossDayCallbackMessageEx(h, &MessageLog::callback, &crossDay);
    // A message window silences the messages, never the cross-day notice.
    TQPlaySetCallbackMessage(h, this, 1, nullptr);
    // One second before midnight UTC, two seconds long.
    const uint64_t midnight = 1700006400ull * 1000000ull;
    const auto frames = clip(1, midnight - 1000000ull);
    QCOMPARE(startRecord(h, dir.path("rec.mp4")), 0);
    feed(h, frames);
    TQPlayStoplocalrecord(h, nullptr, nullptr);
    TQPlayDestroyPlayInstance(h);
    // One entry in all, though about a second of frames follows midnight.
    QCOMPARE(crossDay.codes, std::vector<unsigned>{0});
}

void TestRecordStream::failedCloseIsReported()
{
    rftest::TempDir dir;
    void* h = TQPlayCreatePlayInstance(TQPLAY_LIVE_STREAM);
    MessageLog log;
    log.reenter = h;
    TQPlaySetCallbackMessageEx(h, &MessageLog::callback, &log);
    const auto frames = clip();
    {
        // The frames fit the writer's buffer; the disk fills when it flushes
        // them with the index at the close.
        rftest::FileSizeLimit full(1000);
        QCOMPARE(startRecord(h, dir.path("rec.rf")), 0);
        feed(h, frames, 0, 5);
        QCOMPARE(log.count(32), 0);
        // The stop still returns 0; the failed close is told only through message 32.
        QCOMPARE(TQPlayStoplocalrecord(h, nullptr, nullptr), 0);
    }
    QCOMPARE(log.count(32), 1);

    // The same for the file a switch leaves.
    {
        rftest::FileSizeLimit full(1000);
        QCOMPARE(startRecord(h, dir.path("a.rf")), 0);
        feed(h, frames, 0, 5);
        QCOMPARE(TQPlaySwitchRecordFile(h, dir.path("b.rf").c_str(), 0), 0);
        // Frame 25 is a key frame, so it carries out the switch and closes a.rf under the size
        // limit. The log runs on from the first half, hence a count of 2.
        feed(h, frames, 25, 26);
        QCOMPARE(log.count(32), 2);
    }
    // Outside the block the limit is lifted, so b.rf can be flushed and its one frame read back.
    TQPlayStoplocalrecord(h, nullptr, nullptr);
    TQPlayDestroyPlayInstance(h);
    QCOMPARE(rftest::VideoTypes(dir.path("b.rf")), "I");
}

void TestRecordStream::recordsWhileResourcesAreShort()
{
    rftest::TempDir dir;
    const std::string path = dir.path("rec.avi");
    void* h = TQPlayCreatePlayInstance(TQPLAY_LIVE_STREAM);
    MessageLog log;
    TQPlaySetCallbackMessageEx(h, &MessageLog::callback, &log);
    attachFake(h, this);
    TQPlayStartPlay(h);
    QCOMPARE(startRecord(h, path), 0);
    // A static member, so it holds for every instance; it is set only once playing and recording
    // have both started.
    CNetStreamPlay::s_lack_resource = 1;
    const auto frames = clip();
    for (const auto& f : frames)
        QCOMPARE(input(h, f), 0);
    QVERIFY(static_cast<CNetStreamPlay*>(h)->QueuedHeaders().empty()); // shown nothing
    // Fifty frames arrive during the shortage, but it is reported once.
    QCOMPARE(log.count(21), 1);
    TQPlayStoplocalrecord(h, nullptr, nullptr);
    TQPlayDestroyPlayInstance(h);
    QCOMPARE(rftest::ProbeKeyFrames(path), keysOf(groups(2)));
}

void TestRecordStream::stopWithoutRecordingLeavesTimes()
{
    void* h = TQPlayCreatePlayInstance(TQPLAY_REMOTE_PLAYBACK);
    // Values other than zero, so that a stop which cleared the outputs would be noticed.
    uint64_t start = 123, end = 456;
    QCOMPARE(TQPlayStoplocalrecord(h, &start, &end), 0);
    QCOMPARE(start, uint64_t(123));
    QCOMPARE(end, uint64_t(456));
    TQPlayDestroyPlayInstance(h);
}

// The guiless main creates a QCoreApplication, so no display is needed. The .moc include after it
// is required because a Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestRecordStream)
#include "tst_record_stream.moc"
