// The two-way talk instance over a fake sound system: which received frames
// it plays, the talk audio frames it makes of recorded PCM whatever pieces
// the sound system delivers, and what a stop and a new start do.
#include "Audio/AudioCaptureFactory.h"
#include "Audio/AudioOutputFactory.h"
#include "Audio/FakePcmDevice.h"
#include "Audio/G711.h"
#include "FrameWriter.h"
#include "TQPlay.h"

#include <QtTest>

#include <cmath>
#include <mutex>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The frames the talk hands over.
struct Sent {
    // Static, so it fits the plain function pointer that TQPlayRegisterSetDualCallback takes; user
    // brings the Sent object back. The bytes are copied, so the checks made after the call do not
    // depend on how long the caller's buffer lives.
    static int OnFrame(int length, const char* frame, void* user)
    {
        auto* self = static_cast<Sent*>(user);
        std::lock_guard<std::mutex> lock(self->m);
        self->frames.emplace_back(reinterpret_cast<const uint8_t*>(frame),
                                  reinterpret_cast<const uint8_t*>(frame) + length);
        return 0;
    }
    size_t Count()
    {
        std::lock_guard<std::mutex> lock(m);
        return frames.size();
    }
    std::mutex m;
    std::vector<Bytes> frames;
};

// n samples of a 1 kHz tone at 8 kHz, from sample first on.
std::vector<int16_t> Tone(size_t first, size_t n)
{
    // At 8 samples a period, first sets the phase: Tone(0, n) begins with 0, Tone(3, n) with 12000
    // * sin(135°), cut to 8485. A test can thus tell from the first sample which recording a frame
    // was made of.
    std::vector<int16_t> s(n);
    for (size_t i = 0; i < n; ++i)
        s[i] = int16_t(12000 * std::sin(2 * M_PI * 1000.0 * double(first + i) / 8000.0));
    return s;
}

// Hands pcm to the source in pieces of the given size.
void DeliverInPieces(fakepcm::Source* src, const std::vector<int16_t>& pcm, size_t piece)
{
    // Sizes are in bytes, two to a sample. The last piece may be shorter: 5280 samples are 10560
    // bytes, so pieces of 1500 end with one of 60. piece must not be 0, or the loop would not
    // advance.
    const auto* b = reinterpret_cast<const uint8_t*>(pcm.data());
    const size_t total = pcm.size() * 2;
    for (size_t at = 0; at < total; at += piece)
        src->Deliver(b + at, std::min(piece, total - at));
}

Bytes AudioFrame(char type = 'A')
{
    tqtest::FrameFields f;
    f.type = type;
    f.codec = 1;
    f.packetLength = 160; // two packets: a piece each, played at once
    return tqtest::MakeFrame(f, Bytes(320, 0x55));
}

AudioTalkConfig_t TalkConfig()
{
    return AudioTalkConfig_t{8000, 16, 3};
}

} // namespace

// Qt Test runs the private slots, and calls a case once for each row of the _data slot of the same
// name. Each case makes its own play instance and picks up the fake devices made with it through
// lastSink and lastSource.
class TestTalkInstance : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void receivedFrames_data();
    void receivedFrames();
    void framesOfRecordedPcm_data();
    void framesOfRecordedPcm();
    void framesBeforeTheCallbackAreNotSent();
    void stopEndsBothWaysAndAStartResumes();
    void startFailsWithoutOutput();
};

void TestTalkInstance::initTestCase()
{
    // Runs once before the first case. The factories must be in place before an instance is
    // created, since the cases read lastSink and lastSource straight after creation.
    TQSetAudioOutputFactory(&fakepcm::MakeOutput);
    TQSetAudioCaptureFactory(&fakepcm::MakeCapture);
}

void TestTalkInstance::cleanupTestCase()
{
    TQSetAudioOutputFactory(nullptr);
    TQSetAudioCaptureFactory(nullptr);
}

void TestTalkInstance::receivedFrames_data()
{
    // QFETCH finds the columns by name and type, and each row must stream its values in this
    // order.
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<int>("length"); // -1: the frame's own
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("played");

    auto qb = [](const Bytes& b) { return QByteArray(reinterpret_cast<const char*>(b.data()), int(b.size())); };
    const QByteArray audio = qb(AudioFrame());
    QByteArray chain = audio;
    chain[0] = 0; // a pack chain is no whole frame
    QTest::newRow("audio frame: played") << audio << -1 << 0 << true;
    QTest::newRow("video frame") << qb(AudioFrame('I')) << -1 << -1 << false;
    QTest::newRow("null frame") << QByteArray() << 0 << -1 << false;
    QTest::newRow("length 0") << audio << 0 << -1 << false;
    // One byte less than the 40 byte header.
    QTest::newRow("shorter than its header") << audio << 39 << -1 << false;
    // The header announces 320 bytes of payload, so 359 is one byte short of the whole frame's
    // 360.
    QTest::newRow("payload beyond the length") << audio << 40 + 319 << -1 << false;
    QTest::newRow("not a frame") << chain << -1 << -1 << false;
}

void TestTalkInstance::receivedFrames()
{
    QFETCH(QByteArray, frame);
    QFETCH(int, length);
    QFETCH(int, result);
    QFETCH(bool, played);

    void* h = TQPlayCreatePlayInstance(TQPLAY_DUAL_TALK);
    fakepcm::Sink* sink = fakepcm::lastSink;
    AudioTalkConfig_t config = TalkConfig();
    QCOMPARE(TQPlayStartDualTalk(h, &config), 0);
    // The empty array of the "null frame" row stands for a null pointer.
    auto* f = frame.isEmpty() ? nullptr : reinterpret_cast<__TQ_FRAME_S__*>(frame.data());
    QCOMPARE(TQPlayInputNetFrame(h, f, length < 0 ? int(frame.size()) : length), result);
    // Checked without waiting: a frame that is accepted has reached the sink by the time the input
    // call returns.
    QCOMPARE(sink->PieceCount() > 0, played);
    TQPlayDestroyPlayInstance(h);
}

void TestTalkInstance::framesOfRecordedPcm_data()
{
    QTest::addColumn<int>("piece");
    QTest::addColumn<int>("rate");
    // A frame takes 960 samples, or 1920 bytes. Pieces of 100 and 1500 do not divide that, so
    // frame ends fall inside a piece; two pieces of 960 fill a frame exactly.
    QTest::newRow("pieces of 100 bytes") << 100 << 8000;
    QTest::newRow("pieces of 960 bytes") << 960 << 8000;
    QTest::newRow("pieces of 1500 bytes") << 1500 << 8000;
    QTest::newRow("16 kHz talk") << 960 << 16000;
}

void TestTalkInstance::framesOfRecordedPcm()
{
    QFETCH(int, piece);
    QFETCH(int, rate);

    void* h = TQPlayCreatePlayInstance(TQPLAY_DUAL_TALK);
    fakepcm::Source* src = fakepcm::lastSource;
    Sent sent;
    AudioTalkConfig_t config{uint32_t(rate), 16, 3};
    QCOMPARE(TQPlayStartDualTalk(h, &config), 0);
    QCOMPARE(TQPlayRegisterSetDualCallback(h, &Sent::OnFrame, &sent), 0);
    QCOMPARE(src->opens.back().sampleRate, uint32_t(rate));
    QCOMPARE(int(src->opens.back().channels), 1);

    // Five frames of 960 samples and half of a sixth.
    const std::vector<int16_t> pcm = Tone(0, 5 * 960 + 480);
    DeliverInPieces(src, pcm, size_t(piece));
    // The 480 samples left over are too few for a frame and must stay unsent.
    QCOMPARE(sent.Count(), size_t(5));
    for (size_t k = 0; k < sent.frames.size(); ++k) {
        const Bytes& f = sent.frames[k];
        // 40 bytes of header and two packets of 484, each 4 bytes of packet head and 480 codes,
        // one per sample.
        QCOMPARE(f.size(), size_t(1008));
        // Hides the instance handle h inside the loop only; the destroy call below uses the handle
        // again.
        const tqtest::FrameFields h = tqtest::ParseHeader(f.data());
        QCOMPARE(std::string(reinterpret_cast<const char*>(f.data()), 4), std::string("TQFm"));
        QCOMPARE(h.type, 'A');
        QCOMPARE(int(h.codec), 1); // A-law, whatever the configuration named
        QCOMPARE(h.seq, uint32_t(k));
        QCOMPARE(tqtest::GetU32(f.data() + 12), 968u);
        QCOMPARE(h.sampleRate, uint32_t(rate));
        QCOMPARE(int(h.channels), 1);
        QCOMPARE(int(h.bits), 16);
        QCOMPARE(int(h.packetLength), 484);
        QCOMPARE(h.time, h.timestamp);
        for (int p = 0; p < 2; ++p) {
            const uint8_t* packet = f.data() + 40 + p * 484;
            QCOMPARE(Bytes(packet, packet + 4), (Bytes{0x00, 0x01, 0xF0, 0x00}));
            // The codes are this frame's own samples, in order.
            for (int i = 0; i < 480; ++i)
                QCOMPARE(packet[4 + i], linear2alaw(pcm[k * 960 + size_t(p) * 480 + size_t(i)]));
        }
    }
    TQPlayDestroyPlayInstance(h);
}

void TestTalkInstance::framesBeforeTheCallbackAreNotSent()
{
    void* h = TQPlayCreatePlayInstance(TQPLAY_DUAL_TALK);
    fakepcm::Source* src = fakepcm::lastSource;
    AudioTalkConfig_t config = TalkConfig();
    QCOMPARE(TQPlayStartDualTalk(h, &config), 0);
    DeliverInPieces(src, Tone(0, 2 * 960), 960); // recorded and coded, but sent nowhere
    Sent sent;
    QCOMPARE(TQPlayRegisterSetDualCallback(h, &Sent::OnFrame, &sent), 0);
    DeliverInPieces(src, Tone(0, 960), 960);
    QCOMPARE(sent.Count(), size_t(1));
    // The two frames made before the callback was set used up numbers 0 and 1.
    QCOMPARE(tqtest::ParseHeader(sent.frames[0].data()).seq, 2u);
    TQPlayDestroyPlayInstance(h);
}

void TestTalkInstance::stopEndsBothWaysAndAStartResumes()
{
    void* h = TQPlayCreatePlayInstance(TQPLAY_DUAL_TALK);
    fakepcm::Source* src = fakepcm::lastSource;
    fakepcm::Sink* sink = fakepcm::lastSink;
    Sent sent;
    AudioTalkConfig_t config = TalkConfig();
    QCOMPARE(TQPlayStartDualTalk(h, &config), 0);
    QCOMPARE(TQPlayRegisterSetDualCallback(h, &Sent::OnFrame, &sent), 0);
    Bytes audio = AudioFrame();
    auto* a = reinterpret_cast<__TQ_FRAME_S__*>(audio.data());
    QCOMPARE(TQPlayInputNetFrame(h, a, int(audio.size())), 0);
    QCOMPARE(sink->PieceCount(), size_t(2));
    DeliverInPieces(src, Tone(0, 960 + 700), 1500); // a frame, and the start of the next
    QCOMPARE(sent.Count(), size_t(1));

    QCOMPARE(TQPlayStopDualTalk(h), 0);
    QVERIFY(!src->Deliver(audio.data(), 960)); // nothing records any more
    QCOMPARE(sent.Count(), size_t(1));
    QCOMPARE(TQPlayInputNetFrame(h, a, int(audio.size())), 0); // dropped, not refused
    QCOMPARE(sink->PieceCount(), size_t(2));

    // A new start records again, from fresh audio only.
    QCOMPARE(TQPlayStartDualTalk(h, &config), 0);
    // Starting at sample 3 makes the first code differ from that of the 700 samples left before
    // the stop, which begin at value 0. The count could not show a leftover: 700 + 960 samples
    // also make just one frame.
    const std::vector<int16_t> fresh = Tone(3, 960);
    DeliverInPieces(src, fresh, 960);
    QCOMPARE(sent.Count(), size_t(2));
    const Bytes& f = sent.frames[1];
    // Numbering goes on across the stop, and the unfinished frame took no number.
    QCOMPARE(tqtest::ParseHeader(f.data()).seq, 1u);
    // Byte 44 is the first code, after the 40 byte header and the 4 byte packet head.
    QCOMPARE(f[44], linear2alaw(fresh[0]));
    QCOMPARE(TQPlayInputNetFrame(h, a, int(audio.size())), 0);
    QCOMPARE(sink->PieceCount(), size_t(4));
    TQPlayDestroyPlayInstance(h);
}

void TestTalkInstance::startFailsWithoutOutput()
{
    void* h = TQPlayCreatePlayInstance(TQPLAY_DUAL_TALK);
    // Set after creation, so it is the start that meets the refusal. The output is opened before
    // the capture, which is why the source sees no open.
    fakepcm::lastSink.load()->refuse = true;
    fakepcm::Source* src = fakepcm::lastSource;
    AudioTalkConfig_t config = TalkConfig();
    QCOMPARE(TQPlayStartDualTalk(h, &config), -1);
    QVERIFY(src->opens.empty()); // the capture was not started
    TQPlayDestroyPlayInstance(h);

    // A new instance brings new fakes, so this time only the capture refuses, and that alone must
    // fail the start.
    h = TQPlayCreatePlayInstance(TQPLAY_DUAL_TALK);
    fakepcm::lastSource.load()->refuse = true;
    QCOMPARE(TQPlayStartDualTalk(h, &config), -1);
    TQPlayDestroyPlayInstance(h);
}

// Runs the cases under a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestTalkInstance)
#include "tst_talk_instance.moc"
