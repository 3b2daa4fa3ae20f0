// Damaged, foreign and random input: refused without a crash. Recordings
// cut short (a copy that stopped, a disk full at the close) play up to their
// last whole frame where the format lets the frames be found, and are
// refused where it does not. The replay runs the same entry points as the
// fuzz targets over a corpus of our own files, their truncations and seeded
// mutations.
#include "AnnexB.h"
#include "Corpus.h"
#include "FrameSource.h"
#include "RecordFile/RecordFileFactory.h"
#include "RecordFile/BaseRecordFile.h"
#include "RecordTestUtil.h"
#include "fuzz/FuzzTargets.h"

#include <QtTest>

#include <algorithm>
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
    void cutRecordings_data();
    void cutRecordings();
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

// The NAL units of a frame's payload: what every format gives back (MP4
// gives 3-byte start codes back as 4-byte ones).
std::vector<Bytes> Nals(const Bytes& frame)
{
    const Bytes payload(frame.begin() + 40, frame.begin() + 40 + Le32(frame, 12));
    std::vector<Bytes> out;
    for (const tqtest::NalUnit& n : tqtest::SplitNalUnits(payload))
        out.emplace_back(payload.begin() + long(n.payload), payload.begin() + long(n.end));
    return out;
}

// Where a recording is cut, and what is left of it to play.
enum class Cut { LastByte, HalfLastVideoFrame, InsideAudioHeaders, InsideFileHeader };
enum class Left { Everything, UpToTheCut, AllVideo, Nothing };

void RecordFileRobustTest::cutRecordings_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("cut");
    QTest::addColumn<int>("left");
    for (const char* suffix : {"rf", "avi", "mp4"}) {
        QTest::addRow("%s, its last byte lost", suffix)
            << suffix << int(Cut::LastByte) << int(Left::Everything);
        // The private format and AVI keep every frame's header beside it;
        // MP4 keeps them, and where its samples lie, only at its end.
        QTest::addRow("%s, cut in half its last video frame", suffix)
            << suffix << int(Cut::HalfLastVideoFrame)
            << int(QString(suffix) == "mp4" ? Left::Nothing : Left::UpToTheCut);
        QTest::addRow("%s, cut inside its file header", suffix)
            << suffix << int(Cut::InsideFileHeader) << int(Left::Nothing);
    }
    QTest::newRow("mp4, cut inside the audio track's stored headers")
        << "mp4" << int(Cut::InsideAudioHeaders) << int(Left::AllVideo);
}

void RecordFileRobustTest::cutRecordings()
{
    QFETCH(QString, suffix);
    QFETCH(int, cut);
    QFETCH(int, left);
    const std::string path = m_tmp.path("cut." + suffix.toStdString());
    tqtest::FrameSource source;
    source.startTime = kT0;
    source.appendClip(tqtest::FixturePath("h264_cif.264"), 352, 288, 1, 40);
    source.appendAudio(tqtest::FixturePath("sine_alaw.raw"), 1, 164, 2);
    // What the writers store: everything from the first I frame on.
    std::vector<Bytes> stored;
    for (const tqtest::SourceFrame& f : source.frames())
        if (!stored.empty() || f.fields.type == 'I')
            stored.push_back(f.bytes());
    QCOMPARE(WriteAll(path, stored).closeResult, 0);
    Bytes file = ReadFileBytes(path);

    size_t lastVideo = stored.size() - 1;
    while (stored[lastVideo][4] == 'A')
        --lastVideo;
    switch (Cut(cut)) {
    case Cut::LastByte: file.pop_back(); break;
    case Cut::InsideFileHeader: file.resize(20); break;
    case Cut::HalfLastVideoFrame: {
        // Bytes from the middle of its payload, which every format stores
        // as they are.
        const Bytes& f = stored[lastVideo];
        const size_t mid = 40 + (f.size() - 40) / 2;
        const auto at = std::search(file.begin(), file.end(), f.begin() + long(mid), f.begin() + long(mid) + 32);
        QVERIFY(at != file.end());
        file.resize(size_t(at - file.begin()));
        break;
    }
    case Cut::InsideAudioHeaders:
        // The table ends with the audio track's 48-byte headers: keep the
        // video's and half the audio's.
        file.resize(file.size() - 48 * std::count_if(stored.begin(), stored.end(),
                                                        [](const Bytes& f) { return f[4] == 'A'; }) / 2);
        break;
    }
    WriteFileBytes(path, file);

    int rc = 0;
    const std::vector<Bytes> got = ReadAll(path, &rc);
    if (Left(left) == Left::Nothing) {
        QCOMPARE(rc, -1);
        QVERIFY(got.empty());
        return;
    }
    QCOMPARE(rc, 0);
    // The video frames come back whole and in order, up to where the file
    // lets them be found: the same header fields and payload (a first frame
    // may carry the decode-only mark).
    std::vector<Bytes> expected;
    for (size_t i = 0; i < stored.size(); ++i)
        if (stored[i][4] != 'A' && (Left(left) != Left::UpToTheCut || i < lastVideo))
            expected.push_back(stored[i]);
    std::vector<Bytes> video;
    size_t audio = 0;
    for (const Bytes& f : got) {
        QVERIFY(f.size() >= 40);
        if (f[4] == 'A')
            ++audio;
        else
            video.push_back(f);
    }
    QCOMPARE(video.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const Bytes& a = video[i];
        const Bytes& b = expected[i];
        QCOMPARE(a[4], b[4]);
        QCOMPARE(Le32(a, 8), Le32(b, 8));
        QCOMPARE(Le64(a, 16), Le64(b, 16));
        QVERIFY2(Nals(a) == Nals(b), qPrintable(QString("frame %1").arg(i)));
    }
    // Audio plays along; of an MP4 whose audio headers were cut, only what
    // kept its headers.
    const size_t allAudio = size_t(std::count_if(stored.begin(), stored.end(), [](const Bytes& f) { return f[4] == 'A'; }));
    QVERIFY(audio > 0);
    if (Left(left) == Left::AllVideo)
        QVERIFY2(audio < allAudio, qPrintable(QString("%1 of %2 audio frames").arg(audio).arg(allAudio)));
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
