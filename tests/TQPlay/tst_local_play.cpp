// Local file play: files and lists opened, played to their end through a
// recording renderer, seeks in a file and in a list, pictures at a position,
// and the read work item's start, stop and destruction under load.
#include "LiveTestKit.h"
#include "PlayInstance/LocalFilePlay.h"
#include "RecordFile/RecordTestUtil.h"

#include <QtTest>

#include <cstring>

using namespace livetest;

namespace {

constexpr uint64_t kStart = 1700000000000000ull;
char views[4];

__VIDEO_FILEINFO_S__ entry(const std::string& path, uint64_t start, uint64_t end)
{
    __VIDEO_FILEINFO_S__ e{};
    std::strncpy(e.path, path.c_str(), sizeof e.path - 1);
    e.startTime = start;
    e.endTime = end;
    return e;
}

// A local-file instance showing into a recording renderer, not paced.
struct Player {
    void* h = TQPlayCreatePlayInstance(TQPLAY_LOCAL_FILE);
    FakeRender* render = attachFake(h, &views[0]);
    MessageLog log;
    std::vector<size_t> shownAtEnd; // pictures shown when each message 11 came
    Player()
    {
        TQPlaySetCallbackMessageEx(h, &Player::message, this);
        TQPlaySetCushionRange(h, 0, 0);
    }
    static void message(unsigned code, void* user)
    {
        auto* self = static_cast<Player*>(user);
        if (code == 11) {
            const size_t shown = self->render->count();
            std::lock_guard<std::mutex> lock(self->log.m);
            self->shownAtEnd.push_back(shown);
        }
        MessageLog::callback(code, &self->log);
    }
    ~Player() { TQPlayDestroyPlayInstance(h); }
    CLocalFilePlay* local() { return static_cast<CLocalFilePlay*>(h); }
};

// Decoded picture bytes delivered through an IMAGE_INFO.
struct Picture {
    std::vector<uint32_t> pixels;
    ImageHandle handle{nullptr, this};
    int width = 0, height = 0, completions = 0, allocations = 0;

    static ImageHandle* allocate(int w, int h, void* context)
    {
        auto* self = static_cast<Picture*>(context);
        ++self->allocations;
        self->width = w;
        self->height = h;
        self->pixels.assign(size_t(w) * size_t(h), 0);
        self->handle.pixels = self->pixels.data();
        return &self->handle;
    }
    static void complete(void* image, uint32_t value, int, void* user)
    {
        auto* self = static_cast<Picture*>(user);
        QCOMPARE(image, static_cast<void*>(self));
        QCOMPARE(value, 77u);
        ++self->completions;
    }
    IMAGE_INFO info() { return IMAGE_INFO{&allocate, &complete, 77u, this, this}; }
};

} // namespace

class TestLocalPlay : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { FakeRender::hashPictures = true; }
    void init() { TQPlayClearFlag(1); }

    void opensByFormat_data();
    void opensByFormat();
    void listSkipsWhatDoesNotOpen();
    void playsAListThroughABrokenEntry();
    void seekBackAfterTheEndPlaysAgain();
    void seekInTheList_data();
    void seekInTheList();
    void pictureAtAPosition_data();
    void pictureAtAPosition();
    void pictureNeedsAnOpenIdleFile();
    void pictureFileFromARecording();
    void startStopDestroyRepeatedly();

private:
    FakeRenderScope fakes;
    rftest::TempDir dir;
};

void TestLocalPlay::opensByFormat_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("private") << "clip.rf";
    QTest::newRow("AVI") << "clip.avi";
    QTest::newRow("MP4") << "clip.mp4";
}

void TestLocalPlay::opensByFormat()
{
    QFETCH(QString, name);
    const std::string path = dir.path(name.toStdString());
    const auto frames = rftest::WriteClipFile(path);
    Player p;
    QCOMPARE(TQPlayOpenPlayFile(p.h, "clip"), -1); // no '.' at all
    QCOMPARE(TQPlayOpenPlayFile(p.h, dir.path("missing.rf").c_str()), -1);
    uint64_t start = 0, end = 0;
    QCOMPARE(TQPlayGetPlayFileTimeRange(p.h, &start, &end), -1);
    QCOMPARE(TQPlayOpenPlayFile(p.h, path.c_str()), 0);
    QCOMPARE(TQPlayGetPlayFileTimeRange(p.h, &start, &end), 0);
    QCOMPARE(start, frames.front().fields.time);
    QVERIFY(end >= frames[25].fields.time);

    QCOMPARE(TQPlayStartPlay(p.h), 0);
    QCOMPARE(TQPlayOpenPlayFile(p.h, path.c_str()), -1); // its reader is in use
    QTRY_COMPARE_WITH_TIMEOUT(p.render->count(), frames.size(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(p.log.count(11), 1, 10000);
    QCOMPARE(TQPlayGetCurPlayedTime(p.h), frames.back().fields.time);
    std::lock_guard<std::mutex> lock(p.render->m);
    QCOMPARE(p.render->hashes,
             tqtest::ReadFrameMd5(tqtest::FixturePath("h264_cif.264") + ".framemd5"));
}

void TestLocalPlay::listSkipsWhatDoesNotOpen()
{
    const std::string good = dir.path("good.avi");
    rftest::WriteClipFile(good);
    const __VIDEO_FILEINFO_S__ list[] = {
        entry(dir.path("missing.rf"), kStart, kStart + 1),
        entry("nosuffix", kStart, kStart + 1),
        entry(good, kStart, kStart + 2000000),
    };
    Player p;
    QCOMPARE(TQPlayOpenPlayFileListEx(p.h, reinterpret_cast<const char*>(list), 3), 0);
    QCOMPARE(p.local()->CurrentFileIndex(), size_t(2));
    QCOMPARE(TQPlayOpenPlayFileListEx(p.h, reinterpret_cast<const char*>(list), 2), -1);
    QCOMPARE(TQPlayOpenPlayFileListEx(p.h, nullptr, 2), -1);

    // A path that fills its 260 bytes without a terminating zero is read no
    // further.
    __VIDEO_FILEINFO_S__ full = entry("", kStart, kStart + 1);
    std::memset(full.path, 'a', sizeof full.path);
    std::memset(full.unused, '.', sizeof full.unused);
    QCOMPARE(TQPlayOpenPlayFileListEx(p.h, reinterpret_cast<const char*>(&full), 1), -1);
}

void TestLocalPlay::playsAListThroughABrokenEntry()
{
    const std::string first = dir.path("first.rf"), third = dir.path("third.mp4");
    const std::string broken = dir.path("broken.rf");
    const auto a = rftest::WriteClipFile(first, -1, kStart);
    const auto c = rftest::WriteClipFile(third, -1, kStart + 10000000);
    rftest::WriteFileBytes(broken, rftest::Bytes(4096, 0x5A));
    const __VIDEO_FILEINFO_S__ list[] = {
        entry(first, kStart, kStart + 2000000),
        entry(broken, kStart + 4000000, kStart + 6000000),
        entry(third, kStart + 10000000, kStart + 12000000),
    };
    Player p;
    QCOMPARE(TQPlayOpenPlayFileListEx(p.h, reinterpret_cast<const char*>(list), 3), 0);
    QCOMPARE(TQPlayStartPlay(p.h), 0);
    QTRY_COMPARE_WITH_TIMEOUT(p.log.count(11), 1, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(p.render->count(), a.size() + c.size(), 10000);
    QCOMPARE(p.local()->CurrentFileIndex(), size_t(2));
    QCOMPARE(TQPlayGetCurPlayedTime(p.h), c.back().fields.time);
}

void TestLocalPlay::seekBackAfterTheEndPlaysAgain()
{
    const std::string path = dir.path("again.rf");
    const auto frames = rftest::WriteClipFile(path);
    Player p;
    QCOMPARE(TQPlayOpenPlayFile(p.h, path.c_str()), 0);
    QCOMPARE(TQPlaySetCurPlayedTime(p.h, frames[0].fields.time), 0);
    QTRY_COMPARE_WITH_TIMEOUT(p.log.count(11), 1, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(p.render->count(), frames.size(), 10000);

    // From the second key frame: a new stream that ends only at its own end,
    // when its pictures have been decoded (at most four wait to be shown).
    QCOMPARE(TQPlaySetCurPlayedTime(p.h, frames[30].fields.time), 0);
    QTRY_COMPARE_WITH_TIMEOUT(p.render->count(), frames.size() + 25, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(p.log.count(11), 2, 10000);
    size_t shownAtSecondEnd;
    {
        std::lock_guard<std::mutex> lock(p.log.m);
        shownAtSecondEnd = p.shownAtEnd[1];
    }
    QVERIFY2(shownAtSecondEnd >= frames.size() + 25 - 5, qPrintable(QString::number(shownAtSecondEnd)));
    std::lock_guard<std::mutex> lock(p.render->m);
    QCOMPARE(p.render->hashes[frames.size()], p.render->hashes[25]);
}

void TestLocalPlay::seekInTheList_data()
{
    // Both files hold the same clip, so the entry a seek opens shows in how
    // many pictures play from there to the end of the list.
    QTest::addColumn<qint64>("at");      // µs after the first file's start
    QTest::addColumn<int>("firstShown"); // picture shown first, counted within its file; -1 none
    QTest::addColumn<int>("pictures");   // pictures shown up to the end of the list

    QTest::newRow("inside the first") << 1100000ll << 25 << 75;
    QTest::newRow("in the gap: the next file's start") << 5000000ll << 0 << 50;
    QTest::newRow("inside the second") << 11500000ll << 25 << 25;
    QTest::newRow("past the end: stopped, nothing open") << 20000000ll << -1 << 0;
}

void TestLocalPlay::seekInTheList()
{
    QFETCH(qint64, at);
    QFETCH(int, firstShown);
    QFETCH(int, pictures);
    const std::string one = dir.path("one.avi"), two = dir.path("two.rf");
    const auto frames = rftest::WriteClipFile(one, -1, kStart);
    rftest::WriteClipFile(two, -1, kStart + 10000000);
    const __VIDEO_FILEINFO_S__ list[] = {
        entry(one, kStart, kStart + 2000000),
        entry(two, kStart + 10000000, kStart + 12000000),
    };
    Player p;
    QCOMPARE(TQPlayOpenPlayFileListEx(p.h, reinterpret_cast<const char*>(list), 2), 0);
    QCOMPARE(TQPlaySetCurPlayedTimeEX(p.h, kStart + uint64_t(at)), 0);
    if (firstShown < 0) {
        uint64_t start = 0, end = 0;
        QCOMPARE(TQPlayGetPlayFileTimeRange(p.h, &start, &end), -1);
        QCOMPARE(p.render->count(), size_t(0));
        return;
    }
    // The reader runs ahead of the pictures into the next entry, so where
    // it stands says nothing about where the seek went; what is shown does.
    QTRY_COMPARE_WITH_TIMEOUT(p.log.count(11), 1, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(p.render->count(), size_t(pictures), 10000);
    QCOMPARE(p.local()->CurrentFileIndex(), size_t(1));
    std::lock_guard<std::mutex> lock(p.render->m);
    const auto reference = tqtest::ReadFrameMd5(tqtest::FixturePath("h264_cif.264") + ".framemd5");
    QCOMPARE(reference.size(), frames.size());
    for (size_t i = 0; i < p.render->hashes.size(); ++i)
        QVERIFY2(p.render->hashes[i] == reference[(size_t(firstShown) + i) % reference.size()],
                 qPrintable(QString("picture %1").arg(i)));
}

void TestLocalPlay::pictureAtAPosition_data()
{
    QTest::addColumn<bool>("refresh"); // the second key frame is a 'V' frame
    QTest::addColumn<int>("at");       // frame whose time is asked for
    QTest::addColumn<int>("shows");    // the key frame whose picture comes back
    QTest::newRow("start") << false << 0 << 0;
    QTest::newRow("inside the first group") << false << 20 << 0;
    QTest::newRow("second group: its I") << false << 30 << 25;
    QTest::newRow("'V' group: the I it refers to") << true << 30 << 0;
}

void TestLocalPlay::pictureAtAPosition()
{
    QFETCH(bool, refresh);
    QFETCH(int, at);
    QFETCH(int, shows);
    const std::string path = dir.path(refresh ? "refresh.rf" : "plain.rf");
    const auto frames = rftest::WriteClipFile(path, -1, kStart, refresh);
    Player p;
    QCOMPARE(TQPlayOpenPlayFile(p.h, path.c_str()), 0);
    Picture got;
    IMAGE_INFO info = got.info();
    QCOMPARE(TQPlayGetPosImage(p.h, frames[size_t(at)].fields.time, &info), 0);
    QCOMPARE(got.completions, 1);
    QCOMPARE(got.width, 352);
    QCOMPARE(got.height, 288);

    // The expected picture: the key frame decoded by itself.
    const std::string alone = dir.path("alone.rf");
    tqtest::SourceFrame key = frames[size_t(shows)];
    key.fields.type = 'I';
    rftest::WriteAll(alone, {key.bytes()});
    void* ref = TQPlayCreatePlayInstance(TQPLAY_LOCAL_FILE);
    QCOMPARE(TQPlayOpenPlayFile(ref, alone.c_str()), 0);
    Picture want;
    IMAGE_INFO wantInfo = want.info();
    QCOMPARE(TQPlayGetPosImage(ref, key.fields.time, &wantInfo), 0);
    TQPlayDestroyPlayInstance(ref);
    QVERIFY(got.pixels == want.pixels);
}

void TestLocalPlay::pictureNeedsAnOpenIdleFile()
{
    const std::string path = dir.path("idle.mp4");
    const auto frames = rftest::WriteClipFile(path);
    Player p;
    Picture got;
    IMAGE_INFO info = got.info();
    QCOMPARE(TQPlayGetPosImage(p.h, kStart, &info), -1); // nothing opened yet
    QCOMPARE(TQPlayOpenPlayFile(p.h, path.c_str()), 0);
    QCOMPARE(TQPlayClosePlayFile(p.h), 0);
    QCOMPARE(TQPlayGetPosImage(p.h, kStart, &info), -1); // the buffer outlives the file
    QCOMPARE(TQPlayOpenPlayFile(p.h, path.c_str()), 0);

    // Without a completion the allocator is never asked for memory.
    IMAGE_INFO noCompletion = info;
    noCompletion.completion = nullptr;
    QCOMPARE(TQPlayGetPosImage(p.h, kStart, &noCompletion), -1);
    QCOMPARE(got.allocations, 0);

    // While playing, the read work item owns the reader.
    QCOMPARE(TQPlayStartPlay(p.h), 0);
    QCOMPARE(TQPlayGetPosImage(p.h, kStart, &info), -1);
    QCOMPARE(TQPlayStopPlay(p.h), 0);
    QCOMPARE(TQPlayGetPosImage(p.h, kStart, &info), 0);
    QCOMPARE(got.completions, 1);
}

void TestLocalPlay::pictureFileFromARecording()
{
    const std::string path = dir.path("cover.avi"), png = dir.path("cover.png");
    rftest::WriteClipFile(path);
    void* h = TQPlayCreatePlayInstance(TQPLAY_LOCAL_FILE);
    TQFILE_INFOEx info{path.c_str(), png.c_str()};
    QCOMPARE(TQPlayCreatePicbylocalFile(h, &info), 0);
    QVERIFY(QFile::exists(QString::fromStdString(png)));
    uint64_t start = 0, end = 0;
    QCOMPARE(TQPlayGetPlayFileTimeRange(h, &start, &end), -1); // closed again
    const std::string missingPath = dir.path("missing.avi");
    TQFILE_INFOEx missing{missingPath.c_str(), png.c_str()};
    QCOMPARE(TQPlayCreatePicbylocalFile(h, &missing), -1);
    const std::string nowherePath = dir.path("no/such/dir.png");
    TQFILE_INFOEx nowhere{path.c_str(), nowherePath.c_str()};
    QCOMPARE(TQPlayCreatePicbylocalFile(h, &nowhere), -1);
    TQPlayDestroyPlayInstance(h);
}

void TestLocalPlay::startStopDestroyRepeatedly()
{
    const std::string path = dir.path("short.rf");
    rftest::WriteClipFile(path);
    for (int i = 0; i < 1000; ++i) {
        void* h = TQPlayCreatePlayInstance(TQPLAY_LOCAL_FILE);
        attachFake(h, &views[1]);
        QCOMPARE(TQPlayOpenPlayFile(h, path.c_str()), 0);
        QCOMPARE(TQPlayStartPlay(h), 0);
        if (i % 2)
            QCOMPARE(TQPlayStopPlay(h), 0);
        // Every other instance is destroyed while it reads.
        TQPlayDestroyPlayInstance(h);
    }
}

QTEST_GUILESS_MAIN(TestLocalPlay)
#include "tst_local_play.moc"
