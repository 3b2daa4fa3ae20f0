// The G.726 decoder against ffmpeg's decode of ffmpeg-encoded fixtures.
//
// ffmpeg's decoder differs from the recommendation in two adaptation details:
// its scale-factor mix keeps the slow factor's six fraction bits, and it
// leaks the zero coefficients by 2^-8 at 40 kbit/s too (the recommendation:
// 2^-9). With those two set as ffmpeg has them the output must match it
// sample for sample at every rate, which checks the tables, the unpacking,
// the predictor and the rest of the adaptation. As the system runs it (the
// recommendation's way) the output stays close to ffmpeg's at 16 to 32 kbit/s.
#include "Audio/G726Decoder.h"
#include "FrameSource.h"

#include <QtTest>

#include <cmath>

namespace {

struct Fixture {
    std::vector<uint8_t> coded;
    std::vector<int16_t> reference;
};

Fixture Load(int kbit)
{
    Fixture f;
    const std::string name = "g726_" + std::to_string(kbit) + ".g726le";
    f.coded = tqtest::ReadFile(tqtest::FixturePath(name));
    const std::vector<uint8_t> pcm = tqtest::ReadFile(tqtest::FixturePath(name + ".s16"));
    f.reference.resize(pcm.size() / 2);
    std::memcpy(f.reference.data(), pcm.data(), f.reference.size() * 2);
    return f;
}

std::vector<int16_t> Decode(g726_state_s* s, const std::vector<uint8_t>& coded, size_t chunk)
{
    std::vector<int16_t> out;
    std::vector<int16_t> buf(2 * (chunk * 8 / size_t(s->bits_per_sample)) + 2);
    for (size_t at = 0; at < coded.size(); at += chunk) {
        const size_t n = std::min(chunk, coded.size() - at);
        const int got = g726_decode(s, buf.data(), &coded[at], int(n));
        out.insert(out.end(), buf.begin(), buf.begin() + got);
    }
    return out;
}

} // namespace

class G726Test : public QObject {
    Q_OBJECT

private slots:
    void matchesFfmpegWithItsVariants_data();
    void matchesFfmpegWithItsVariants();
    void recommendationStaysCloseToFfmpeg_data();
    void recommendationStaysCloseToFfmpeg();
    void stateCarriesAcrossFrames_data();
    void stateCarriesAcrossFrames();
    void unsupportedRateIsRefused();
};

void G726Test::matchesFfmpegWithItsVariants_data()
{
    QTest::addColumn<int>("kbit");
    for (int k : {16, 24, 32, 40})
        QTest::newRow(qPrintable(QString("%1 kbit/s").arg(k))) << k;
}

void G726Test::matchesFfmpegWithItsVariants()
{
    QFETCH(int, kbit);
    const Fixture f = Load(kbit);
    QVERIFY(!f.coded.empty() && !f.reference.empty());
    g726_state_s* s = g726_init(nullptr, kbit * 1000, G726_ENCODING_LINEAR, G726_PACKING_RIGHT);
    QVERIFY(s);
    s->mix_keeps_fraction = true;
    s->b_leak_shift = 8;
    const std::vector<int16_t> out = Decode(s, f.coded, f.coded.size());
    g726_release(s);
    QCOMPARE(out.size(), f.reference.size());
    for (size_t i = 0; i < out.size(); ++i)
        if (out[i] != f.reference[i])
            QFAIL(qPrintable(QString("sample %1: %2, ffmpeg %3").arg(i).arg(out[i]).arg(f.reference[i])));
}

void G726Test::recommendationStaysCloseToFfmpeg_data()
{
    QTest::addColumn<int>("kbit");
    for (int k : {16, 24, 32})
        QTest::newRow(qPrintable(QString("%1 kbit/s").arg(k))) << k;
}

void G726Test::recommendationStaysCloseToFfmpeg()
{
    QFETCH(int, kbit);
    const Fixture f = Load(kbit);
    g726_state_s* s = g726_init(nullptr, kbit * 1000, G726_ENCODING_LINEAR, G726_PACKING_RIGHT);
    const std::vector<int16_t> out = Decode(s, f.coded, f.coded.size());
    g726_release(s);
    QCOMPARE(out.size(), f.reference.size());
    double signal = 0, noise = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        signal += double(f.reference[i]) * f.reference[i];
        noise += double(out[i] - f.reference[i]) * (out[i] - f.reference[i]);
    }
    // One step of the scale factor apart now and then: far below the
    // coding noise itself (a wrong table or predictor falls under 10 dB).
    const double snr = 10 * std::log10(signal / std::max(noise, 1.0));
    QVERIFY2(snr > 28, qPrintable(QString("%1 dB").arg(snr)));
}

void G726Test::stateCarriesAcrossFrames_data()
{
    QTest::addColumn<int>("kbit");
    QTest::addColumn<int>("chunk"); // bytes per call
    QTest::newRow("24 kbit/s, 7-byte frames") << 24 << 7;
    QTest::newRow("32 kbit/s, 160-byte frames") << 32 << 160;
    QTest::newRow("40 kbit/s, 3-byte frames") << 40 << 3;
    QTest::newRow("40 kbit/s, 1-byte frames") << 40 << 1;
}

void G726Test::stateCarriesAcrossFrames()
{
    QFETCH(int, kbit);
    QFETCH(int, chunk);
    const Fixture f = Load(kbit);
    g726_state_s* whole = g726_init(nullptr, kbit * 1000, G726_ENCODING_LINEAR, G726_PACKING_RIGHT);
    g726_state_s* split = g726_init(nullptr, kbit * 1000, G726_ENCODING_LINEAR, G726_PACKING_RIGHT);
    const std::vector<int16_t> a = Decode(whole, f.coded, f.coded.size());
    const std::vector<int16_t> b = Decode(split, f.coded, size_t(chunk));
    QCOMPARE(b, a);
    QCOMPARE(a.size(), f.coded.size() * 8 / size_t(kbit / 8));
    // A 3-byte frame at 40 kbit/s holds 4.8 code words: the rest waits.
    g726_state_s* s = g726_init(nullptr, 40000, G726_ENCODING_LINEAR, G726_PACKING_RIGHT);
    int16_t out[16];
    const uint8_t three[3] = {1, 2, 3};
    QCOMPARE(g726_decode(s, out, three, 3), 4);
    QCOMPARE(g726_decode(s, out, three, 3), 5);
    g726_release(s);
    g726_release(whole);
    g726_release(split);
}

void G726Test::unsupportedRateIsRefused()
{
    QVERIFY(!g726_init(nullptr, 48000, G726_ENCODING_LINEAR, G726_PACKING_RIGHT));
    QVERIFY(!g726_init(nullptr, 0, G726_ENCODING_LINEAR, G726_PACKING_RIGHT));
    g726_state_s* s = g726_init(nullptr, 16000, G726_ENCODING_LINEAR, G726_PACKING_RIGHT);
    QVERIFY(s);
    QCOMPARE(s->bits_per_sample, 2);
    g726_release(s);
}

QTEST_APPLESS_MAIN(G726Test)
#include "tst_g726.moc"
