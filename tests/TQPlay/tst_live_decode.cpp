// A live instance end to end with a recording renderer: every picture of a
// clip shown once, in order and identical to ffmpeg's decode; decode-only
// frames; snapshots of the current picture as PNG.
#include "Audio/AudioOutputFactory.h"
#include "Audio/BaseAudio.h"
#include "LiveTestKit.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

using namespace livetest;

// Drives live play instances through the TQPlay calls, with a FakeRender in place of the view, and
// checks what was shown, captured or sent to audio. The tests share one path: create the instance,
// attach the fake, start play, input frames, wait, then stop and destroy. Decoding runs apart from
// the test's thread, so results are awaited with QTRY macros and shared lists are read under a
// lock or after the stop. Pictures are compared by hash with the reference list, snapshots as PNG.
class TestLiveDecode : public QObject {
    Q_OBJECT

private slots:
    // The flag is static and has to be set before the first picture arrives, since the tests
    // compare the hashes the fake renderer records.
    void initTestCase() { FakeRender::hashPictures = true; }
    void init() { TQPlayClearFlag(1); }

    void picturesMatchReferenceDecode_data();
    void picturesMatchReferenceDecode();
    void decodeOnlyFrameIsNotShown();
    void snapshot();
    void snapshotRefused();
    void captureEveryPicture();
    void snapshotOfTheLastPicture_data();
    void snapshotOfTheLastPicture();
    void soundGetsAudioOnlyWhenOpen();

private:
    FakeRenderScope fakes;
};

// Codec bytes 8 and 7 send the same H.265 clip through the two different decoders, and both have
// to match the one reference list.
void TestLiveDecode::picturesMatchReferenceDecode_data()
{
    QTest::addColumn<QString>("clip");
    QTest::addColumn<int>("codec");
    QTest::newRow("H.264") << "h264_cif.264" << 1;
    QTest::newRow("H.265") << "h265_cif.265" << 8;
    QTest::newRow("H.265 kit") << "h265_cif.265" << 7;
    QTest::newRow("H.264 D1") << "h264_d1.264" << 1;
}

void TestLiveDecode::picturesMatchReferenceDecode()
{
    QFETCH(QString, clip);
    QFETCH(int, codec);
    const std::string path = tqtest::FixturePath(clip.toStdString());
    const auto reference = tqtest::ReadFrameMd5(path + ".framemd5");
    QCOMPARE(reference.size(), size_t(50));
    // The size goes into the frame headers and is compared again with the reported picture size
    // below.
    const int w = clip.contains("d1") ? 704 : 352, hgt = clip.contains("d1") ? 576 : 288;
    tqtest::FrameSource src;
    src.appendClip(path, w, hgt, uint8_t(codec));

    void* h = TQPlayCreatePlayInstance(TQPLAY_LIVE_STREAM);
    FakeRender* r = attachFake(h, this);
    TQPlayStartPlay(h);
    for (const auto& f : src.frames())
        QCOMPARE(input(h, f), 0);
    // Input returns before the pictures are shown, so the count is polled. Only once it has
    // reached 50 is the hash list complete enough to compare.
    QTRY_COMPARE_WITH_TIMEOUT(r->count(), size_t(50), 20000);
    {
        // The list is filled while play runs, so it is read under the renderer's own mutex.
        std::lock_guard<std::mutex> lock(r->m);
        QCOMPARE(r->hashes, reference);
    }
    // Every picture reached the view in the decoder's buffer: none was copied
    // on the way.
    QCOMPARE(r->held.load(), size_t(50));
    int pw = 0, ph = 0;
    QCOMPARE(TQPlayGetPlayPicSize(h, &pw, &ph), 0);
    QCOMPARE(pw, w);
    QCOMPARE(ph, hgt);
    // After the last picture the played time is that of the last frame's header.
    QCOMPARE(TQPlayGetCurPlayedTime(h), src.frames().back().fields.time);
    TQPlayStopPlay(h);
    TQPlayDestroyPlayInstance(h);
}

void TestLiveDecode::decodeOnlyFrameIsNotShown()
{
    const std::string path = tqtest::FixturePath("h264_cif.264");
    const auto reference = tqtest::ReadFrameMd5(path + ".framemd5");
    tqtest::FrameSource src;
    src.appendClip(path, 352, 288).decodeOnly(3);
    void* h = TQPlayCreatePlayInstance(TQPLAY_LIVE_STREAM);
    FakeRender* r = attachFake(h, this);
    TQPlayStartPlay(h);
    for (const auto& f : src.frames())
        input(h, f);
    // One picture short of the 50 sent. Had the decode-only frame been shown as well, the count
    // could still pass through 49, but the hash comparison below would then fail.
    QTRY_COMPARE_WITH_TIMEOUT(r->count(), size_t(49), 20000);
    std::vector<std::string> expected = reference;
    // decodeOnly counts from 1, so frame 3 is entry 2 of the reference list.
    expected.erase(expected.begin() + 2);
    {
        std::lock_guard<std::mutex> lock(r->m);
        QCOMPARE(r->hashes, expected); // the frames after it still decode
    }
    TQPlayStopPlay(h);
    TQPlayDestroyPlayInstance(h);
}

namespace {
// Receives PNG data from both kinds of callback. buf serves a single request and is read as soon
// as that call returns, so it takes no lock; every is called while play runs and guards its list
// with the mutex.
struct PngSink {
    QByteArray bytes;
    int value = 0;
    int calls = 0;
    static void buf(unsigned char* data, unsigned length, int value, void* user)
    {
        auto* s = static_cast<PngSink*>(user);
        // Makes a copy, so the bytes can be read after the callback has returned.
        s->bytes = QByteArray(reinterpret_cast<const char*>(data), int(length));
        s->value = value;
        ++s->calls;
    }
    std::mutex m;
    std::vector<unsigned long long> times;
    static void every(void* data, int length, unsigned long long time, void* user)
    {
        auto* s = static_cast<PngSink*>(user);
        std::lock_guard<std::mutex> lock(s->m);
        QImage img;
        // A time is noted only if the data really loads as a PNG of the expected width; a bad
        // picture thus shows up as a missing entry in the list.
        if (img.loadFromData(static_cast<const uchar*>(data), length, "PNG") && img.width() == 352)
            s->times.push_back(time);
    }
};
} // namespace

void TestLiveDecode::snapshot()
{
    tqtest::FrameSource src;
    src.appendClip(tqtest::FixturePath("h264_cif.264"), 352, 288, 1, 10);
    void* h = TQPlayCreatePlayInstance(TQPLAY_LIVE_STREAM);
    FakeRender* r = attachFake(h, this);
    TQPlayStartPlay(h);
    for (const auto& f : src.frames())
        input(h, f);
    // Once all ten are shown, the current picture is settled and the two snapshots below must be
    // of the same one.
    QTRY_COMPARE_WITH_TIMEOUT(r->count(), size_t(10), 10000);

    QTemporaryDir dir;
    // The file is PNG whatever its name says.
    const QString path = dir.filePath("snap.jpg");
    QCOMPARE(TQPlayCapturePicture(h, path.toUtf8().constData()), 0);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.read(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
    // Naming the format keeps the .jpg suffix from having a say in how the file is read.
    QImage img(path, "PNG");
    QCOMPARE(img.size(), QSize(352, 288));

    PngSink sink;
    QCOMPARE(TQPlayCapturePictureToBuf(h, &PngSink::buf, &sink, 77), 0);
    QCOMPARE(sink.calls, 1);
    // The caller's number has to come back unchanged, so that a callback can tell requests apart.
    QCOMPARE(sink.value, 77);
    QImage fromBuf;
    QVERIFY(fromBuf.loadFromData(sink.bytes, "PNG"));
    // The file and the buffer have to hold the same pixels.
    QCOMPARE(fromBuf, img);

    // A file that cannot be written is a failure, not a success.
    QCOMPARE(TQPlayCapturePicture(h, dir.filePath("missing/snap.png").toUtf8().constData()), -1);
    TQPlayStopPlay(h);
    TQPlayDestroyPlayInstance(h);
}

void TestLiveDecode::snapshotRefused()
{
    void* h = TQPlayCreatePlayInstance(TQPLAY_LIVE_STREAM);
    attachFake(h, this);
    QTemporaryDir dir;
    const QByteArray path = dir.filePath("x.png").toUtf8();
    QCOMPARE(TQPlayCapturePicture(h, path.constData()), -1); // not playing
    TQPlayStartPlay(h);
    QCOMPARE(TQPlayCapturePicture(h, path.constData()), -1); // no picture yet
    PngSink sink;
    QCOMPARE(TQPlayCapturePictureToBuf(h, &PngSink::buf, &sink, 0), -1);
    // A refused request must not reach the callback at all, not even with an empty buffer.
    QCOMPARE(sink.calls, 0);
    QVERIFY(!QFile::exists(dir.filePath("x.png")));
    TQPlayStopPlay(h);
    TQPlayDestroyPlayInstance(h);
}

void TestLiveDecode::captureEveryPicture()
{
    tqtest::FrameSource src;
    src.appendClip(tqtest::FixturePath("h264_cif.264"), 352, 288, 1, 5);
    void* h = TQPlayCreatePlayInstance(TQPLAY_LIVE_STREAM);
    FakeRender* r = attachFake(h, this);
    PngSink sink;
    // Set before play starts so that the first picture is captured too.
    QCOMPARE(TQPlaySetCapturePictureCallback(h, 3, &PngSink::every, &sink), 0);
    TQPlayStartPlay(h);
    for (const auto& f : src.frames())
        input(h, f);
    // The renderer's count cannot be awaited here because it stays at 0. An empty queue only means
    // that the last frame was taken, not that it is decoded, which is why the stop has to come
    // before the results are read.
    QTRY_COMPARE_WITH_TIMEOUT(static_cast<CNetStreamPlay*>(h)->QueuedHeaders().size(), size_t(0),
                              10000);
    TQPlayStopPlay(h); // waits for the last decode
    std::vector<unsigned long long> expected;
    for (const auto& f : src.frames())
        expected.push_back(f.fields.time);
    // Equal lists mean that each of the five frames was captured once, in order, with its own
    // header time.
    QCOMPARE(sink.times, expected);
    QCOMPARE(r->count(), size_t(0)); // captured pictures are not shown
    TQPlayDestroyPlayInstance(h);
}

namespace {
// Each call overwrites the one before, so after the last decode the bytes are those of the last
// picture.
struct LastPng {
    std::mutex m;
    QByteArray bytes;
    static void keep(void* data, int length, unsigned long long, void* user)
    {
        auto* s = static_cast<LastPng*>(user);
        std::lock_guard<std::mutex> lock(s->m);
        s->bytes = QByteArray(static_cast<const char*>(data), length);
    }
};
} // namespace

// With 0 the cushion range is left unset; with 200 pictures wait before they are shown, which
// tests the buffers while several may be pending.
void TestLiveDecode::snapshotOfTheLastPicture_data()
{
    QTest::addColumn<int>("cushion");
    QTest::newRow("shown as decoded") << 0;
    QTest::newRow("paced by a cushion") << 200;
}

// Pictures wait and show in the decoder's own buffers, never copied into the
// instance's pool, and a snapshot is still the picture shown last, byte for
// byte what the capture callback makes of the same picture.
void TestLiveDecode::snapshotOfTheLastPicture()
{
    QFETCH(int, cushion);
    tqtest::FrameSource src;
    src.appendClip(tqtest::FixturePath("h264_cif.264"), 352, 288, 1, 20);

    // This first instance supplies the expected PNG by way of the capture callback; the second one
    // below shows the same 20 frames and takes the snapshot.
    void* ref = TQPlayCreatePlayInstance(TQPLAY_LIVE_STREAM);
    attachFake(ref, this);
    LastPng last;
    TQPlaySetCapturePictureCallback(ref, 0, &LastPng::keep, &last);
    TQPlayStartPlay(ref);
    for (const auto& f : src.frames())
        input(ref, f);
    QTRY_COMPARE_WITH_TIMEOUT(static_cast<CNetStreamPlay*>(ref)->QueuedHeaders().size(), size_t(0),
                              10000);
    TQPlayStopPlay(ref); // waits for the last decode
    TQPlayDestroyPlayInstance(ref);
    QVERIFY(!last.bytes.isEmpty());

    void* h = TQPlayCreatePlayInstance(TQPLAY_LIVE_STREAM);
    FakeRender* r = attachFake(h, this);
    if (cushion)
        TQPlaySetCushionRange(h, 1, cushion);
    TQPlayStartPlay(h);
    for (const auto& f : src.frames())
        input(h, f);
    QTRY_COMPARE_WITH_TIMEOUT(r->count(), size_t(20), 10000);
    PngSink sink;
    QCOMPARE(TQPlayCapturePictureToBuf(h, &PngSink::buf, &sink, 0), 0);
    QVERIFY(sink.bytes == last.bytes);
    // 352 * 288 * 3 / 2 is 152064 bytes, one 4:2:0 picture. A pool smaller than that cannot have
    // held a copy of a whole picture.
    QVERIFY(static_cast<CNetStreamPlay*>(h)->PicturePoolBytes() < 352 * 288 * 3 / 2);
    TQPlayStopPlay(h);
    TQPlayDestroyPlayInstance(h);
}

namespace {
// The counters are static because the object is made inside the instance and the test has no
// pointer to it, and atomic because the test polls them while play runs. They are not reset, so
// the numbers expected below assume a single test that uses them.
struct FakeAudio : CBaseAudio {
    static inline std::atomic<int> updates{0};
    static inline std::atomic<int> starts{0};
    int Start() override { return ++starts, 0; }
    int Stop() override { return 0; }
    int Update(__TQ_FRAME_S__*) override { return ++updates, 0; }
};
CBaseAudio* makeAudio()
{
    return new FakeAudio;
}
} // namespace

void TestLiveDecode::soundGetsAudioOnlyWhenOpen()
{
    // Set just around the creation and cleared again, so that instances created later do not get
    // the fake.
    TQSetAudioOutputFactory(&makeAudio);
    void* h = TQPlayCreatePlayInstance(TQPLAY_LIVE_STREAM);
    TQSetAudioOutputFactory(nullptr);
    attachFake(h, this);
    TQPlayStartPlay(h);
    auto a = frame('A', 0, 160);
    input(h, a);
    // The first audio frame has to be gone from the queue before the sound is opened; otherwise it
    // might be played too and the count below would be 3.
    QTRY_VERIFY_WITH_TIMEOUT(static_cast<CNetStreamPlay*>(h)->QueuedHeaders().empty(), 5000);
    QCOMPARE(TQPlayOpenSound(h), 0);
    QCOMPARE(FakeAudio::starts.load(), 1);
    QCOMPARE(TQPlayOpenSound(h), 0); // already open: not started twice
    QCOMPARE(FakeAudio::starts.load(), 1);
    input(h, a);
    input(h, a);
    // Three frames were sent and two came after the opening, so 2 shows that the earlier one was
    // not passed on.
    QTRY_COMPARE_WITH_TIMEOUT(FakeAudio::updates.load(), 2, 5000);
    TQPlayStopPlay(h); // closes the sound
    TQPlayDestroyPlayInstance(h);
    // Checked once more after the end, in case stopping or destroying had sent a further update.
    QCOMPARE(FakeAudio::updates.load(), 2);
}

QTEST_MAIN(TestLiveDecode)
#include "tst_live_decode.moc"
