// The audio output's rules over a fake sink: gathering small frames into
// pieces, packets of any size, codec and format changes, the bound of ten
// queued pieces, volume and mute; and an output without a server.
#include "Audio/AudioOutputFactory.h"
#include "Audio/G711.h"
#include "FakePcmDevice.h"
#include "FrameWriter.h"
#include "TQPlay.h"

#include <QtTest>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Every code of a frame is one byte per codec, so a piece shows which codec
// its samples came from.
constexpr uint8_t kAlawCode = 0x11;
constexpr uint8_t kUlawCode = 0x2A;
constexpr uint8_t kOtherCode = 0x33;

// "a3x164@16000/2-": codec a (A-law), u (µ-law) or g (G.726); optionally
// N packets ("3x"); the packet length; optionally a rate and a channel
// count; "-" for packets without the audio packet head. "split" is a payload
// that does not divide into its packets, "plen0" one without a packet length.
std::vector<uint8_t> FrameOf(const std::string& token)
{
    tqtest::FrameFields f;
    f.type = 'A';
    std::vector<uint8_t> payload;
    if (token == "split" || token == "plen0") {
        f.codec = 1;
        f.packetLength = token == "split" ? 64 : 0;
        payload.assign(164, kAlawCode);
        return tqtest::MakeFrame(f, payload);
    }
    size_t at = 1;
    f.codec = token[0] == 'a' ? 1 : token[0] == 'u' ? 2 : 6;
    const uint8_t code = token[0] == 'a' ? kAlawCode : token[0] == 'u' ? kUlawCode : kOtherCode;
    int packets = 1;
    const size_t x = token.find('x');
    if (x != std::string::npos) {
        packets = std::stoi(token.substr(at, x - at));
        at = x + 1;
    }
    size_t used = 0;
    const int length = std::stoi(token.substr(at), &used);
    at += used;
    bool head = true;
    while (at < token.size()) {
        if (token[at] == '@') {
            f.sampleRate = uint32_t(std::stoul(token.substr(at + 1), &used));
            at += 1 + used;
        } else if (token[at] == '/') {
            f.channels = uint8_t(std::stoi(token.substr(at + 1), &used));
            at += 1 + used;
        } else {
            head = token[at] != '-';
            ++at;
        }
    }
    f.packetLength = uint16_t(length);
    for (int p = 0; p < packets; ++p) {
        std::vector<uint8_t> packet(size_t(length), code);
        if (head) {
            const int words = (length - 4) / 2;
            packet[0] = 0x00;
            packet[1] = 0x01;
            packet[2] = uint8_t(words);
            packet[3] = uint8_t(words >> 8);
        }
        payload.insert(payload.end(), packet.begin(), packet.end());
    }
    return tqtest::MakeFrame(f, payload);
}

// "960a": a piece's bytes and the codec of its samples (a or u; ? for a mix
// or anything else), repeats folded into "960a×4".
std::string PiecesText(const std::vector<std::vector<int16_t>>& pieces)
{
    std::vector<std::string> words;
    for (const auto& p : pieces) {
        char kind = '?';
        if (!p.empty() && std::all_of(p.begin(), p.end(), [](int16_t s) { return s == alaw2linear(kAlawCode); }))
            kind = 'a';
        else if (!p.empty() && std::all_of(p.begin(), p.end(), [](int16_t s) { return s == ulaw2linear(kUlawCode); }))
            kind = 'u';
        words.push_back(std::to_string(p.size() * 2) + kind);
    }
    std::string out;
    for (size_t i = 0; i < words.size();) {
        size_t n = 1;
        while (i + n < words.size() && words[i + n] == words[i])
            ++n;
        if (!out.empty())
            out += ' ';
        out += words[i];
        if (n > 1)
            out += "×" + std::to_string(n);
        i += n;
    }
    return out;
}

// "16000m": each stream opened, its rate, "/2" for two channels, "m" when
// it opened silent.
std::string OpensText(const std::vector<fakepcm::Sink::Opened>& opens)
{
    std::string out;
    for (const auto& o : opens) {
        if (!out.empty())
            out += ' ';
        out += std::to_string(o.format.sampleRate);
        if (o.format.channels != 1)
            out += "/" + std::to_string(o.format.channels);
        if (o.level == 0.0)
            out += 'm';
    }
    return out;
}

} // namespace

class TestAudioPlay : public QObject {
    Q_OBJECT

private slots:
    void frames_data();
    void frames();
    void volumeAndMute();
    void withoutServerStartFails();
};

void TestAudioPlay::frames_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("results");
    QTest::addColumn<QString>("pieces");
    QTest::addColumn<QString>("opens");

    QTest::newRow("164-byte single-packet frames: two gathered, the third plays")
        << "a164 a164 a164" << "-1 -1 0+1" << "960a" << "8000";
    QTest::newRow("644-byte frames: one piece each, two every third")
        << "a644 a644 a644 a644 a644 a644" << "0+1 0+1 0+2 0+1 0+1 0+2" << "960a×8" << "8000";
    QTest::newRow("packets without the head are codes throughout")
        << "a160- a160- a160-" << "-1 -1 0+1" << "960a" << "8000";
    QTest::newRow("three 164-byte packets: a piece each")
        << "a3x164" << "0+3" << "320a×3" << "8000";
    QTest::newRow("two 964-byte packets: split into pieces of 480 codes")
        << "a2x964" << "0+4" << "960a×4" << "8000";
    QTest::newRow("A-law, then µ-law: the gathered codes are dropped")
        << "a164 u164 u164 u164" << "-1 -1 -1 0+1" << "960u" << "8000";
    QTest::newRow("another codec is refused and drops the gathered codes")
        << "a164 g164 a164 a164 a164" << "-1 -1 -1 -1 0+1" << "960a" << "8000";
    QTest::newRow("payload not in whole packets, or no packet length: refused")
        << "a164 split plen0 a164 a164" << "-1 -1 -1 -1 0+1" << "960a" << "8000";
    QTest::newRow("all 10 pieces queued: dropped until played out")
        << "a964 a964 a964 a964 a964 a964 out a964" << "0+2 0+2 0+2 0+2 0+2 -1 0+2" << "960a×12"
        << "8000";
    QTest::newRow("8 kHz, muted, then 16 kHz: a new stream at 16 kHz, still muted")
        << "a964 mute a964@16000" << "0+2 0+2" << "960a×4" << "8000 16000m";
    QTest::newRow("two channels: a stream of two channels")
        << "a964 a964/2" << "0+2 0+2" << "960a×4" << "8000 8000/2";
    QTest::newRow("rate 0, no channels or an absurd rate: refused, the sound plays on")
        << "a964 a964@0 a964/0 a964@5000000 a964" << "0+2 -1 -1 -1 0+2" << "960a×4" << "8000";
    QTest::newRow("stopped: frames refused and the gathered codes dropped; a start plays again")
        << "a164 stop a164 start a164 a164 a164" << "-1 -1 -1 -1 0+1" << "960a" << "8000 8000";
}

void TestAudioPlay::frames()
{
    QFETCH(QString, script);
    QFETCH(QString, results);
    QFETCH(QString, pieces);
    QFETCH(QString, opens);

    auto* sink = new fakepcm::Sink;
    CPulseAudioPlay out(sink);
    QCOMPARE(out.Start(), 0);
    QStringList got;
    for (const QString& word : script.split(' ')) {
        const std::string token = word.toStdString();
        if (token == "out") {
            sink->PlayOut();
        } else if (token == "mute") {
            QCOMPARE(out.SetMute_s(true), 0);
        } else if (token == "stop") {
            QCOMPARE(out.Stop(), 0);
        } else if (token == "start") {
            QCOMPARE(out.Start(), 0);
        } else {
            std::vector<uint8_t> bytes = FrameOf(token);
            const size_t before = sink->PieceCount();
            const int rc = out.Update(reinterpret_cast<__TQ_FRAME_S__*>(bytes.data()));
            const size_t played = sink->PieceCount() - before;
            got << QString::number(rc) + (played ? "+" + QString::number(played) : QString());
        }
    }
    QCOMPARE(got.join(' '), results);
    QCOMPARE(QString::fromStdString(PiecesText(sink->pieces)), pieces);
    QCOMPARE(QString::fromStdString(OpensText(sink->opens)), opens);
}

void TestAudioPlay::volumeAndMute()
{
    auto* sink = new fakepcm::Sink;
    CPulseAudioPlay out(sink);
    // Nothing to act on before the start.
    QCOMPARE(out.SetVolume_s(80), -1);
    QCOMPARE(out.SetMute_s(true), -1);
    QCOMPARE(out.GetVolume_s(), 50);
    QCOMPARE(out.GetMute_s(), 0);

    QCOMPARE(out.Start(), 0);
    QCOMPARE(sink->opens.back().level, 1.0); // a new output plays at full level
    QCOMPARE(out.SetVolume_s(150), 0);
    QCOMPARE(out.GetVolume_s(), 150);
    QCOMPARE(sink->Level(), 1.0);
    QCOMPARE(out.SetVolume_s(-20), 0);
    QCOMPARE(sink->Level(), 0.0);
    QCOMPARE(out.SetVolume_s(40), 0);
    QCOMPARE(sink->Level(), 0.4);

    QCOMPARE(out.SetMute_s(true), 0);
    QCOMPARE(out.GetMute_s(), 1);
    QCOMPARE(sink->Level(), 0.0);
    QCOMPARE(out.SetMute_s(false), 0);
    QCOMPARE(sink->Level(), 0.4);
    // A volume set while muted is heard at once; the mute flag stays.
    QCOMPARE(out.SetMute_s(true), 0);
    QCOMPARE(out.SetVolume_s(70), 0);
    QCOMPARE(sink->Level(), 0.7);
    QCOMPARE(out.GetMute_s(), 1);

    // A stream made later keeps the level.
    QCOMPARE(out.Stop(), 0);
    QVERIFY(!sink->IsOpen());
    QCOMPARE(out.Start(), 0);
    QCOMPARE(sink->opens.back().level, 0.7);
}

void TestAudioPlay::withoutServerStartFails()
{
    // PULSE_SERVER names a socket nobody listens on (set for this test).
    std::unique_ptr<CBaseAudio> out(TQCreateAudioOutput());
    QCOMPARE(out->Start(), -1);
    std::vector<uint8_t> frame = FrameOf("a964");
    QCOMPARE(out->Update(reinterpret_cast<__TQ_FRAME_S__*>(frame.data())), -1);
    QCOMPARE(out->SetVolume_s(60), -1);
    QCOMPARE(out->Start(), -1); // tried again, failed again

    void* h = TQPlayCreatePlayInstance(TQPLAY_LIVE_STREAM);
    QCOMPARE(TQPlayOpenSound(h), -1);
    QCOMPARE(TQPlayCloseSound(h), 0);
    TQPlayDestroyPlayInstance(h);
}

QTEST_GUILESS_MAIN(TestAudioPlay)
#include "tst_audio_play.moc"
