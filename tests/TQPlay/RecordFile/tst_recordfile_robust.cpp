// Damaged, foreign and random input: refused without a crash. The replay
// runs the same entry points as the fuzz targets over a corpus of our own
// files, their truncations and seeded mutations.
#include "AnnexB.h"
#include "Corpus.h"
#include "FrameSource.h"
#include "RecordFile/RecordFileFactory.h"
#include "RecordFile/BaseRecordFile.h"
#include "RecordTestUtil.h"
#include "fuzz/FuzzTargets.h"

#include <QtTest>

#include <memory>

using namespace rftest;

Q_DECLARE_METATYPE(rffuzz::Target)

namespace {

using Entry = int (*)(const uint8_t*, size_t);

Entry EntryOf(rffuzz::Target t)
{
    switch (t) {
    case rffuzz::Target::Private: return rffuzz::FuzzPrivateReader;
    case rffuzz::Target::Avi: return rffuzz::FuzzAviReader;
    case rffuzz::Target::Mp4: return rffuzz::FuzzMp4Reader;
    case rffuzz::Target::ParameterSets: return rffuzz::FuzzParameterSets;
    }
    return nullptr;
}

} // namespace

class RecordFileRobustTest : public QObject {
    Q_OBJECT

private slots:
    void foreignFilesAreRefused_data();
    void foreignFilesAreRefused();
    void randomBytesAreRefused_data();
    void randomBytesAreRefused();
    void replayCorpus_data();
    void replayCorpus();
    void parameterSetsOfRealStreams();

private:
    TempDir m_tmp;
};

void RecordFileRobustTest::foreignFilesAreRefused_data()
{
    QTest::addColumn<QString>("ffmpegOutput"); // what ffmpeg makes of the fixture
    QTest::addColumn<QString>("readAs");       // the name our reader opens it under
    QTest::newRow("AVI by ffmpeg") << "x.avi" << "x.avi";
    QTest::newRow("MP4 by ffmpeg") << "x.mp4" << "x.mp4";
    QTest::newRow("H.265 MP4 by ffmpeg") << "y.mp4" << "y.mp4";
    QTest::newRow("MP4 read as private") << "z.mp4" << "z.rf";
    QTest::newRow("raw stream read as private") << "w.264" << "w.rf";
}

void RecordFileRobustTest::foreignFilesAreRefused()
{
    QFETCH(QString, ffmpegOutput);
    QFETCH(QString, readAs);
    const std::string clip = tqtest::FixturePath(ffmpegOutput.startsWith('y') ? "h265_cif.265" : "h264_cif.264");
    const std::string made = m_tmp.path(ffmpegOutput.toStdString());
    int status = -1;
    Run("ffmpeg -v error -nostdin -y -i '" + clip + "' -c copy '" + made + "'", &status);
    QCOMPARE(status, 0);
    const std::string path = m_tmp.path(readAs.toStdString());
    if (path != made)
        QCOMPARE(std::rename(made.c_str(), path.c_str()), 0);
    int rc = 0;
    QVERIFY(ReadAll(path, &rc).empty());
    QCOMPARE(rc, -1);
}

void RecordFileRobustTest::randomBytesAreRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("private") << "r.rf";
    QTest::newRow("avi") << "r.avi";
    QTest::newRow("mp4") << "r.mp4";
}

void RecordFileRobustTest::randomBytesAreRefused()
{
    QFETCH(QString, name);
    std::mt19937 rng(17);
    const std::string path = m_tmp.path(name.toStdString());
    for (size_t size : {0, 1, 7, 56, 300, 2048, 70000}) {
        Bytes b(size);
        for (uint8_t& x : b)
            x = uint8_t(rng());
        WriteFileBytes(path, b);
        int rc = 0;
        QVERIFY(ReadAll(path, &rc).empty());
        QCOMPARE(rc, -1);
    }
}

void RecordFileRobustTest::replayCorpus_data()
{
    QTest::addColumn<rffuzz::Target>("target");
    QTest::newRow("private reader") << rffuzz::Target::Private;
    QTest::newRow("avi reader") << rffuzz::Target::Avi;
    QTest::newRow("mp4 reader") << rffuzz::Target::Mp4;
    QTest::newRow("parameter sets") << rffuzz::Target::ParameterSets;
}

void RecordFileRobustTest::replayCorpus()
{
    QFETCH(rffuzz::Target, target);
    const Entry entry = EntryOf(target);
    const std::vector<Bytes> seeds = rffuzz::SeedInputs(target);
    QVERIFY(!seeds.empty());
    std::mt19937 rng(4711);
    int inputs = 0;
    for (const Bytes& seed : seeds) {
        QVERIFY(!seed.empty());
        // Every length the file can have been cut to.
        const size_t step = std::max<size_t>(1, seed.size() / 400);
        for (size_t n = 0; n <= seed.size(); n += step, ++inputs)
            entry(seed.data(), n);
        for (int i = 0; i < 400; ++i, ++inputs) {
            const Bytes m = tqtest::Mutate(seed, rng);
            entry(m.data(), m.size());
        }
    }
    QVERIFY(inputs > 800);
}

void RecordFileRobustTest::parameterSetsOfRealStreams()
{
    for (const char* clip : {"h264_cif.264", "h265_cif.265", "h265_1080p.265"}) {
        const std::string path = tqtest::FixturePath(clip);
        const auto units = tqtest::SplitAccessUnits(tqtest::ReadFile(path), tqtest::CodecOfFile(path));
        QVERIFY(!units.empty() && units[0].key);
        const Bytes& key = units[0].bytes;
        // Cut anywhere inside the parameter sets: parsed as far as they go.
        for (size_t n = 0; n < std::min<size_t>(key.size(), 200); ++n)
            rffuzz::FuzzParameterSets(key.data(), n);
    }
}

QTEST_APPLESS_MAIN(RecordFileRobustTest)
#include "tst_recordfile_robust.moc"
