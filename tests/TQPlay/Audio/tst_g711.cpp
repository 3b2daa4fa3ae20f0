// G.711 coding against ffmpeg's pcm_alaw and pcm_mulaw: every code decodes
// as ffmpeg decodes it (but for µ-law's two zeros), every sample encodes as
// ffmpeg encodes it or, where ffmpeg rounds across a segment border or the
// sample is negative, one step beside it.
#include "Audio/G711.h"

#include <QtTest>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

QByteArray Ffmpeg(const QStringList& args, const QByteArray& input)
{
    QTemporaryDir dir;
    const QString in = dir.filePath("in.raw"), out = dir.filePath("out.raw");
    QFile f(in);
    if (!f.open(QIODevice::WriteOnly) || f.write(input) != input.size())
        return {};
    f.close();
    QStringList all{"-hide_banner", "-loglevel", "error", "-nostdin", "-y"};
    all << args;
    all.replaceInStrings("IN", in);
    all.replaceInStrings("OUT", out);
    if (QProcess::execute("ffmpeg", all) != 0)
        return {};
    QFile o(out);
    return o.open(QIODevice::ReadOnly) ? o.readAll() : QByteArray();
}

// ffmpeg's format name and our coder of one law.
struct Law {
    const char* format;
    uint8_t (*encode)(int16_t);
    int16_t (*decode)(uint8_t);
    uint8_t positiveMask; // what the sign bit and the inverted bits of a positive code hold
};

Law LawOf(const QString& name)
{
    if (name == "alaw")
        return {"alaw", &linear2alaw, &alaw2linear, 0xD5};
    return {"mulaw", &linear2ulaw, &ulaw2linear, 0xFF};
}

// The reconstruction levels of a law, ordered: neighbours are one step apart.
std::vector<int16_t> Levels(const Law& law)
{
    std::vector<int16_t> v;
    for (int c = 0; c < 256; ++c)
        v.push_back(law.decode(uint8_t(c)));
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
}

long StepsBetween(const std::vector<int16_t>& levels, int16_t a, int16_t b)
{
    const auto ia = std::lower_bound(levels.begin(), levels.end(), a) - levels.begin();
    const auto ib = std::lower_bound(levels.begin(), levels.end(), b) - levels.begin();
    return std::labs(long(ia - ib));
}

int SegmentOf(uint8_t code, uint8_t positiveMask)
{
    return ((code ^ positiveMask) >> 4) & 7;
}

} // namespace

class TestG711 : public QObject {
    Q_OBJECT

private slots:
    void decodesAsFfmpeg_data();
    void decodesAsFfmpeg();
    void encodesAsFfmpeg_data();
    void encodesAsFfmpeg();
    void bufferFunctions();
};

void TestG711::decodesAsFfmpeg_data()
{
    QTest::addColumn<QString>("law");
    QTest::newRow("A-law") << "alaw";
    QTest::newRow("µ-law") << "mulaw";
}

void TestG711::decodesAsFfmpeg()
{
    QFETCH(QString, law);
    const Law l = LawOf(law);
    QByteArray codes;
    for (int c = 0; c < 256; ++c)
        codes.append(char(c));
    const QByteArray ref = Ffmpeg({"-f", l.format, "-ar", "8000", "-ac", "1", "-i", "IN", "-f", "s16le", "OUT"}, codes);
    QCOMPARE(ref.size(), 512);
    const auto* expected = reinterpret_cast<const int16_t*>(ref.constData());
    for (int c = 0; c < 256; ++c) {
        int16_t want = expected[c];
        // µ-law's two codes of zero keep their sign.
        if (law == "mulaw" && c == 0xFF)
            want = 2;
        if (law == "mulaw" && c == 0x7F)
            want = -2;
        QVERIFY2(l.decode(uint8_t(c)) == want, qPrintable(QString("code 0x%1").arg(c, 2, 16, QChar('0'))));
    }
}

void TestG711::encodesAsFfmpeg_data()
{
    decodesAsFfmpeg_data();
}

void TestG711::encodesAsFfmpeg()
{
    QFETCH(QString, law);
    const Law l = LawOf(law);
    std::vector<int16_t> all(65536);
    for (int i = 0; i < 65536; ++i)
        all[size_t(i)] = int16_t(i - 32768);
    const QByteArray input(reinterpret_cast<const char*>(all.data()), int(all.size() * 2));
    const QByteArray ref = Ffmpeg({"-f", "s16le", "-ar", "8000", "-ac", "1", "-i", "IN", "-f", l.format, "OUT"}, input);
    QCOMPARE(ref.size(), 65536);
    const std::vector<int16_t> levels = Levels(l);

    int borderCrossings = 0;
    for (int i = 0; i < 65536; ++i) {
        const int16_t s = all[size_t(i)];
        const uint8_t ours = l.encode(s);
        const uint8_t theirs = uint8_t(ref[i]);
        if (ours == theirs)
            continue;
        const QString where = QString("sample %1: 0x%2, ffmpeg 0x%3")
                                  .arg(s)
                                  .arg(ours, 2, 16, QChar('0'))
                                  .arg(theirs, 2, 16, QChar('0'));
        QVERIFY2(StepsBetween(levels, l.decode(ours), l.decode(theirs)) == 1, qPrintable(where));
        if (s >= 0) {
            // ffmpeg puts the decision halfway between two levels; G.711
            // moves it at the borders of the segments, nowhere else.
            QVERIFY2(SegmentOf(ours, l.positiveMask) != SegmentOf(theirs, l.positiveMask), qPrintable(where));
            ++borderCrossings;
        }
    }
    QVERIFY(borderCrossings > 0); // the comparison saw the borders at all

    QCOMPARE(l.encode(0), law == "alaw" ? uint8_t(0xD5) : uint8_t(0xFF));
    QCOMPARE(l.encode(-32768), l.encode(-32767));
    // Every level codes back to its own code.
    for (int c = 0; c < 256; ++c)
        QCOMPARE(l.decode(l.encode(l.decode(uint8_t(c)))), l.decode(uint8_t(c)));
}

void TestG711::bufferFunctions()
{
    const int16_t pcm[4] = {0, 1000, -1000, 32767};
    uint8_t codes[4] = {};
    int count = 0;
    QCOMPARE(g711a_Encode(pcm, codes, 8, &count), 1);
    QCOMPARE(count, 4);
    QCOMPARE(g711u_Encode(pcm, codes, 7, &count), 1); // an odd byte is no sample
    QCOMPARE(count, 3);
    int16_t back[4] = {};
    int bytes = 0;
    QCOMPARE(g711a_Decode(codes, back, 4, &bytes), 1);
    QCOMPARE(bytes, 8);

    QCOMPARE(g711a_Encode(nullptr, codes, 8, &count), -1);
    QCOMPARE(g711a_Decode(nullptr, back, 4, &bytes), -1);
    QCOMPARE(g711u_Encode(pcm, nullptr, 8, &count), -1);
    QCOMPARE(g711u_Decode(codes, nullptr, 4, &bytes), -1);
}

QTEST_GUILESS_MAIN(TestG711)
#include "tst_g711.moc"
