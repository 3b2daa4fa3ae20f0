// MP4 record files: the atoms we write, sample tables and durations, the
// frame-header table, round trips and seeking, and ffmpeg reading our files.
#include "Audio/G726Decoder.h"
#include "FrameSource.h"
#include "RecordFile/TQMP4RecordFile.h"
#include "RecordTestUtil.h"

#include <QtTest>

using namespace rftest;

namespace {

// A box as FindBox reports it. The size includes the box header, so at + size is the next sibling.
// For a missing box at is npos, and offsets added to it mean nothing.
struct Box {
    size_t at = std::string::npos; // box start
    size_t size = 0;
    bool found() const { return at != std::string::npos; }
};

// The box at a path such as "moov/trak[1]/mdia/hdlr" (index among siblings of
// that type); sample entries are looked through by "stsd/avc1".
Box FindBox(const Bytes& b, const QString& path, size_t from = 0, size_t end = std::string::npos)
{
    // The default end stands for the whole file. Recursive calls pass the parent's end, which
    // keeps the search inside that box.
    if (end == std::string::npos)
        end = b.size();
    QStringList parts = path.split('/');
    QString head = parts.takeFirst();
    int wanted = 0;
    // For trak[1] the part behind the bracket is "1]", which loses its last character and becomes
    // 1, and head becomes trak. Without an index wanted stays 0, the first match.
    if (head.contains('[')) {
        wanted = head.section('[', 1).chopped(1).toInt();
        head = head.section('[', 0, 0);
    }
    size_t at = from;
    while (at + 8 <= end) {
        // Box sizes are big-endian. A size of 1 means that the real one follows the tag as 64
        // bits.
        size_t size = Be32(b, at);
        if (size == 1)
            size = size_t(uint64_t(Be32(b, at + 8)) << 32 | Be32(b, at + 12));
        // A size below 8 can't even hold the box header, and 0 would keep the loop in place for
        // good. A box that runs past its parent ends the search as well.
        if (size < 8 || at + size > end)
            break;
        // The count goes down on boxes of the right type alone, because the tag is compared first.
        // With trak[1] the first trak lowers it from 1 to 0 and the second one matches.
        if (Tag(b, at + 4) == head.toStdString() && wanted-- == 0) {
            if (parts.isEmpty())
                return {at, size};
            // Where the children begin. Plain boxes have them right behind the 8-byte header. stsd
            // has version, flags and an entry count in between (8 + 4 + 4 = 16), and a video
            // sample entry has 78 bytes of fixed fields (8 + 78 = 86).
            size_t child = at + 8;
            if (head == "stsd")
                child = at + 16;
            else if (head == "avc1" || head == "hev1")
                child = at + 86;
            // The search stays with this box: if the rest of the path is missing in it, later
            // siblings are not tried.
            return FindBox(b, parts.join('/'), child, at + size);
        }
        at += size;
    }
    return {};
}

// A GOP pattern as frames with H.264 Annex B payloads, parameter sets before
// each key frame.
std::vector<Bytes> AnnexBSequence(const QString& pattern, uint8_t codec = 1)
{
    std::vector<Bytes> out;
    // Sequence numbers count video frames only, while times follow the position in the pattern. In
    // IAP the P has number 2 and time At(2).
    uint32_t seq = 1, lastI = 0;
    for (int i = 0; i < pattern.size(); ++i) {
        const char t = pattern[i].toLatin1();
        if (t == 'A') {
            out.push_back(AudioFrame(At(i), 320, 1, 164));
            continue;
        }
        if (t == 'I')
            lastI = seq;
        // Annex B with 4-byte start codes keeps its size in the file.
        const Bytes payload = t == 'I' ? AnnexB({{0x67, 0x42, 0x00, 0x1e, 0xab}, {0x68, 0xce, 0x38}, {0x65, uint8_t(i), 1, 2, 3}})
                                       : AnnexB({{0x41, uint8_t(i), 9, 8}});
        Bytes f = VideoFrame(t, seq, At(i), 0, codec, t == 'V' ? uint16_t(seq - lastI) : 0);
        f.insert(f.end(), payload.begin(), payload.end());
        tqtest::PutU32(f, 12, uint32_t(payload.size()));
        out.push_back(f);
        ++seq;
    }
    return out;
}

// The runs of a track's time-to-sample table as pairs of sample count and duration. The track
// index starts at 0, video first. A missing table gives an empty list.
std::vector<std::pair<uint32_t, uint32_t>> Stts(const Bytes& b, int track)
{
    const Box box = FindBox(b, QString("moov/trak[%1]/mdia/minf/stbl/stts").arg(track));
    std::vector<std::pair<uint32_t, uint32_t>> out;
    if (!box.found())
        return out;
    for (uint32_t i = 0; i < Be32(b, box.at + 12); ++i)
        out.emplace_back(Be32(b, box.at + 16 + 8 * i), Be32(b, box.at + 20 + 8 * i));
    return out;
}

// The frames of a fixture clip, with audio mixed in when a file is named. The clip's name decides
// the picture size: names with d1 are 704x576, others 352x288.
std::vector<Bytes> FramesOfClip(const QString& clip, const QString& audio = QString(), uint8_t acodec = 1,
                                uint16_t packet = 164)
{
    const bool d1 = clip.contains("d1");
    tqtest::FrameSource source;
    source.appendClip(tqtest::FixturePath(clip.toStdString()), d1 ? 704 : 352, d1 ? 576 : 288);
    if (!audio.isEmpty())
        source.appendAudio(tqtest::FixturePath(audio.toStdString()), acodec, packet, 2);
    std::vector<Bytes> frames;
    for (const tqtest::SourceFrame& f : source.frames())
        frames.push_back(f.bytes());
    return frames;
}

} // namespace

// Most tests build frames with AnnexBSequence or FramesOfClip, write them with WriteAll, and then
// either look up boxes in the raw bytes with FindBox or read the file back. Numbers in the boxes
// are big-endian, those in the frame headers little-endian.
class Mp4RecordFileTest : public QObject {
    Q_OBJECT

private slots:
    void fileLayout_data();
    void fileLayout();
    void durationsAreTheGapToTheNextFrame_data();
    void durationsAreTheGapToTheNextFrame();
    void singleKeyFrame();
    void noKeyFrameLeavesAnEmptyFileAndFailsTheClose();
    void roundTrip_data();
    void roundTrip();
    void shortStartCodesComeBackLong();
    void audioPacketHeadIsRestored();
    void g726BecomesPcm();
    void largeFramesStartNewChunks();
    void seekAndTimeRange_data();
    void seekAndTimeRange();
    void hiddenReferenceAtTheStart();
    void ffmpegReadsOurFile_data();
    void ffmpegReadsOurFile();
    void configurationRecordsMatchFfmpeg_data();
    void configurationRecordsMatchFfmpeg();
    void filesWeCannotReadAreRefused_data();
    void filesWeCannotReadAreRefused();

private:
    TempDir m_tmp;
};

void Mp4RecordFileTest::fileLayout_data()
{
    QTest::addColumn<uint>("codec");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("H.264 with audio") << 1u << "IAPAPAPVPIPAP";
    QTest::newRow("H.265") << 8u << "IPPPVPPIPP";
}

void Mp4RecordFileTest::fileLayout()
{
    QFETCH(uint, codec);
    QFETCH(QString, pattern);
    const std::vector<Bytes> frames = AnnexBSequence(pattern, uint8_t(codec));
    const std::string path = m_tmp.path("layout.mp4");
    QCOMPARE(WriteAll(path, frames).closeResult, 0);
    const Bytes b = ReadFileBytes(path);
    const bool h264 = codec == 1;
    // The H.264 file lists one compatible brand more, avc1, which makes its ftyp 4 bytes longer.
    // The offsets below all follow from this.
    const size_t ftyp = h264 ? 32 : 28;

    QCOMPARE(Be32(b, 0), uint32_t(ftyp));
    QCOMPARE(Tag(b, 4) + Tag(b, 8), std::string("ftypisom"));
    QCOMPARE(Be32(b, 12), 0x200u);
    QCOMPARE(Tag(b, 16) + Tag(b, 20), std::string("isomiso2"));
    QCOMPARE(Tag(b, ftyp - 4), std::string("mp41"));
    QCOMPARE(h264, Tag(b, 24) == "avc1");
    QCOMPARE(Be32(b, ftyp), 8u);
    QCOMPARE(Tag(b, ftyp + 4), std::string("free"));
    QCOMPARE(Tag(b, ftyp + 12), std::string("mdat"));
    const size_t media = ftyp + 16;
    // An empty free box of 8 bytes lies between ftyp and mdat, so mdat starts at ftyp + 8 and its
    // size leads to moov. For H.264 that puts mdat at 40 and the first sample at 48.
    const size_t moov = ftyp + 8 + Be32(b, ftyp + 8);
    QCOMPARE(Tag(b, moov + 4), std::string("moov"));

    // Samples in order, video length-prefixed, audio as it came.
    size_t at = media;
    for (const Bytes& f : frames) {
        const size_t n = Le32(f, 12);
        // The 4-byte length takes the place of the 4-byte start code, so a sample is as long as
        // its Annex B payload. The first NAL unit has 5 bytes in a key frame of AnnexBSequence and
        // 4 in the others.
        if (f[4] != 'A')
            QCOMPARE(Be32(b, at), f[4] == 'I' ? 5u : 4u); // the first NAL unit's length
        at += n;
    }
    // Samples lie back to back: any padding or extra bytes in mdat would leave at short of moov.
    QCOMPARE(at, moov);

    const bool audio = pattern.contains('A');
    const Box mvhd = FindBox(b, "moov/mvhd");
    QVERIFY(mvhd.found());
    QCOMPARE(mvhd.size, size_t(108));
    QCOMPARE(Be32(b, mvhd.at + 20), 1000u);
    // The next free track number: 2 after video alone, 3 with audio.
    QCOMPARE(Be32(b, mvhd.at + 104), audio ? 3u : 2u);

    const Box tkhd = FindBox(b, "moov/trak/tkhd");
    QCOMPARE(tkhd.size, size_t(92));
    QCOMPARE(Be32(b, tkhd.at + 20), 1u);             // video is track 1
    QCOMPARE(Be32(b, tkhd.at + 84), 352u << 16);     // width 16.16
    QCOMPARE(Be32(b, tkhd.at + 88), 288u << 16);
    const Box hdlr = FindBox(b, "moov/trak/mdia/hdlr");
    QCOMPARE(hdlr.size, size_t(45));
    QCOMPARE(Tag(b, hdlr.at + 16), std::string("vide"));
    const Box mdhd = FindBox(b, "moov/trak/mdia/mdhd");
    QCOMPARE(Be32(b, mdhd.at + 20), 90000u);
    QCOMPARE(b[mdhd.at + 28] << 8 | b[mdhd.at + 29], 0x55C4);
    const Box entry = FindBox(b, h264 ? "moov/trak/mdia/minf/stbl/stsd/avc1" : "moov/trak/mdia/minf/stbl/stsd/hev1");
    QVERIFY(entry.found());
    QCOMPARE(b[entry.at + 32] << 8 | b[entry.at + 33], 352);
    QVERIFY(FindBox(b, h264 ? "moov/trak/mdia/minf/stbl/stsd/avc1/avcC" : "moov/trak/mdia/minf/stbl/stsd/hev1/hvcC").found());

    // stss: the 'I' samples only ('V' frames are not sync samples).
    const Box stss = FindBox(b, "moov/trak/mdia/minf/stbl/stss");
    QVERIFY(stss.found());
    std::vector<uint32_t> keys, expectedKeys;
    for (uint32_t i = 0; i < Be32(b, stss.at + 12); ++i)
        keys.push_back(Be32(b, stss.at + 16 + 4 * i));
    uint32_t n = 0;
    // The comma expression counts each video frame before it looks at the type, since sample
    // numbers start at 1 and include P and V. IAPAPAPVPIPAP gives 1 and 7.
    for (const Bytes& f : frames)
        if (f[4] != 'A' && (++n, f[4] == 'I'))
            expectedKeys.push_back(n);
    QCOMPARE(keys, expectedKeys);
    QCOMPARE(FindBox(b, "moov/trak[1]/tkhd").found(), audio);
    if (audio) {
        QCOMPARE(Tag(b, FindBox(b, "moov/trak[1]/mdia/hdlr").at + 16), std::string("soun"));
        const Box alaw = FindBox(b, "moov/trak[1]/mdia/minf/stbl/stsd/alaw");
        QVERIFY(alaw.found());
        QCOMPARE(alaw.size, size_t(36));
        QCOMPARE(Be32(b, alaw.at + 32), 8000u << 16);
        const Box stsz = FindBox(b, "moov/trak[1]/mdia/minf/stbl/stsz");
        QCOMPARE(stsz.size, size_t(20)); // all audio samples of one size: no table
        QCOMPARE(Be32(b, stsz.at + 12), 320u);
    }

    // The frame-header table: one record per track, 48 bytes per sample.
    const size_t table = moov + Be32(b, moov);
    QCOMPARE(Tag(b, table + 4), std::string("free"));
    QCOMPARE(Be32(b, table + 8), audio ? 2u : 1u);
    QCOMPARE(table + Be32(b, table), b.size());
    // Records follow the 16 bytes of box header and track count. Each has 24 bytes of its own,
    // then the stored heads: track number at 0, sample count at 4, byte count at 8, and at 16 its
    // own file offset as 64 bits.
    size_t record = table + 16;
    for (int track = 1; track <= (audio ? 2 : 1); ++track) {
        QCOMPARE(Be32(b, record), uint32_t(track));
        const uint32_t count = Be32(b, record + 4);
        QCOMPARE(Be32(b, record + 8), 48 * count);
        QCOMPARE(uint64_t(Be32(b, record + 16)) << 32 | Be32(b, record + 20), uint64_t(record));
        size_t stored = record + 24;
        for (const Bytes& f : frames) {
            if ((f[4] == 'A') != (track == 2))
                continue;
            // 48 bytes are the 40-byte header and the first 8 payload bytes. The shortest frames
            // here, P and V with 8 bytes of payload, just fill them; shorter test frames would
            // make this read past their end.
            QVERIFY(std::equal(f.begin(), f.begin() + 48, b.begin() + long(stored)));
            stored += 48;
        }
        QCOMPARE(stored, record + 24 + 48 * count);
        record = stored;
    }
}

// Durations are in ticks of 90000 per second, so 40 ms is 3600 and 120 ms is 10800. There is one
// duration more than gaps, as the last frame has no successor; 3600 is expected for it, and also
// where the time steps back.
void Mp4RecordFileTest::durationsAreTheGapToTheNextFrame_data()
{
    QTest::addColumn<QList<int>>("gapsMs");  // between consecutive frames
    QTest::addColumn<QList<uint>>("durations");
    QTest::newRow("steady 25 fps") << QList<int>{40, 40, 40} << QList<uint>{3600, 3600, 3600, 3600};
    QTest::newRow("a late frame") << QList<int>{40, 120, 40} << QList<uint>{3600, 10800, 3600, 3600};
    QTest::newRow("time going backwards") << QList<int>{40, -40, 40} << QList<uint>{3600, 3600, 3600, 3600};
}

void Mp4RecordFileTest::durationsAreTheGapToTheNextFrame()
{
    QFETCH(QList<int>, gapsMs);
    QFETCH(QList<uint>, durations);
    std::vector<Bytes> frames = AnnexBSequence(QString(gapsMs.size() + 1, 'P').replace(0, 1, "I"));
    // Signed, since a gap may be negative. Times are in microseconds, hence the factor of 1000 on
    // the gaps.
    int64_t t = int64_t(kT0);
    for (int i = 0; i < int(frames.size()); ++i) {
        tqtest::PutU64(frames[size_t(i)], 16, uint64_t(t));
        if (i < gapsMs.size())
            t += gapsMs[i] * 1000;
    }
    const std::string path = m_tmp.path("gaps.mp4");
    QCOMPARE(WriteAll(path, frames).closeResult, 0);
    QList<uint> got;
    // Equal neighbours share a run in the table: four steady frames are one run (4, 3600), spread
    // out here to one value per frame.
    for (const auto& run : Stts(ReadFileBytes(path), 0))
        for (uint32_t i = 0; i < run.first; ++i)
            got << run.second;
    QCOMPARE(got, durations);
}

void Mp4RecordFileTest::singleKeyFrame()
{
    const std::vector<Bytes> frames = AnnexBSequence("I");
    const std::string path = m_tmp.path("one.mp4");
    QCOMPARE(WriteAll(path, frames).closeResult, 0);
    const Bytes b = ReadFileBytes(path);
    QVERIFY(!FindBox(b, "moov/trak/mdia/minf/stbl/stss").found()); // every sample is a sync sample
    QCOMPARE(Stts(b, 0).size(), size_t(1));
    int rc = -1;
    QCOMPARE(ReadAll(path, &rc), frames);
    QCOMPARE(rc, 0);
}

void Mp4RecordFileTest::noKeyFrameLeavesAnEmptyFileAndFailsTheClose()
{
    const std::string path = m_tmp.path("nokey.mp4");
    const WriteResult r = WriteAll(path, AnnexBSequence("PPAPA"));
    QCOMPARE(r.closeResult, -1);
    // Frames before the first key frame are dropped without an error, so each write succeeds. A
    // caller learns from the close alone that nothing was recorded.
    QCOMPARE(r.results, (std::vector<int>{0, 0, 0, 0, 0}));
    QCOMPARE(ReadFileBytes(path).size(), size_t(0));
}

void Mp4RecordFileTest::roundTrip_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::newRow("video") << "IPPPPIPPP";
    QTest::newRow("audio interleaved") << "IAPAPAIPA";
    QTest::newRow("refresh frames") << "IPPVPPVPIPV";
    QTest::newRow("audio and video before the key frame") << "APPIPAP";
}

void Mp4RecordFileTest::roundTrip()
{
    QFETCH(QString, pattern);
    const std::vector<Bytes> frames = AnnexBSequence(pattern);
    const std::string path = m_tmp.path("rt.mp4");
    QCOMPARE(WriteAll(path, frames).closeResult, 0);
    // One pattern letter makes one frame, so the letter's index is the frame's too: APPIPAP loses
    // its first three. Audio frames come back whole, unlike in the AVI reader, which returns
    // single packets.
    std::vector<Bytes> expected(frames.begin() + pattern.indexOf('I'), frames.end());
    int rc = -1;
    QCOMPARE(ReadAll(path, &rc), expected);
    QCOMPARE(rc, 0);
}

void Mp4RecordFileTest::shortStartCodesComeBackLong()
{
    Bytes f = VideoFrame('I', 1, kT0, 0);
    // Two NAL units with 3-byte start codes and one with 4 bytes, 19 bytes in all. The file keeps
    // just the NAL lengths, so the reader can't know which form was used and puts 4 bytes before
    // each: 21 bytes.
    const Bytes payload = {0, 0, 1, 0x67, 1, 2, 3, 0, 0, 1, 0x68, 4, 0, 0, 0, 1, 0x65, 7, 7};
    f.insert(f.end(), payload.begin(), payload.end());
    tqtest::PutU32(f, 12, uint32_t(payload.size()));
    const std::string path = m_tmp.path("short.mp4");
    QCOMPARE(WriteAll(path, {f}).closeResult, 0);
    const std::vector<Bytes> back = ReadAll(path);
    QCOMPARE(back.size(), size_t(1));
    const Bytes expectedPayload = {0, 0, 0, 1, 0x67, 1, 2, 3, 0, 0, 0, 1, 0x68, 4, 0, 0, 0, 1, 0x65, 7, 7};
    QCOMPARE(Bytes(back[0].begin() + 40, back[0].end()), expectedPayload);
    QCOMPARE(Le32(back[0], 12), uint32_t(expectedPayload.size())); // the header tells the new length
}

void Mp4RecordFileTest::audioPacketHeadIsRestored()
{
    std::vector<Bytes> frames = AnnexBSequence("IAPA");
    for (Bytes& f : frames)
        if (f[4] == 'A') {
            // Makes a packet head in front of the samples: 0, 1, then half the length of the rest
            // as 16 bits. For a frame of 320 bytes that is (320 - 4) / 2 = 158.
            f[40] = 0;
            f[41] = 1;
            tqtest::PutU16(f, 42, uint16_t((Le32(f, 12) - 4) / 2));
        }
    const std::string path = m_tmp.path("head.mp4");
    QCOMPARE(WriteAll(path, frames).closeResult, 0);
    const Bytes b = ReadFileBytes(path);
    // The head is not part of the sample, so 316 bytes remain. It still comes back on reading, as
    // the stored 48 bytes of the frame cover it.
    QCOMPARE(Be32(b, FindBox(b, "moov/trak[1]/mdia/minf/stbl/stsz").at + 12), 316u);
    QCOMPARE(ReadAll(path), frames);
}

void Mp4RecordFileTest::g726BecomesPcm()
{
    const Bytes g726 = ReadFileBytes(tqtest::FixturePath("g726_32.g726le"));
    // The loop below takes ten frames of 400 bytes.
    QVERIFY(g726.size() >= 4000);
    std::vector<Bytes> frames = AnnexBSequence("I");
    for (int i = 0; i < 10; ++i) {
        Bytes a = AudioFrame(At(i), 0, 6, 0);
        a[37] = 4;
        a.insert(a.end(), g726.begin() + i * 400, g726.begin() + (i + 1) * 400);
        tqtest::PutU32(a, 12, 400);
        frames.push_back(a);
    }
    const std::string path = m_tmp.path("g726.mp4");
    QCOMPARE(WriteAll(path, frames).closeResult, 0);
    const Bytes b = ReadFileBytes(path);
    const Box entry = FindBox(b, "moov/trak[1]/mdia/minf/stbl/stsd");
    QVERIFY(entry.found());
    QCOMPARE(Be32(b, entry.at + 20), 0x6D730001u); // linear PCM
    // The first sample entry starts 16 bytes into stsd, and its sample size field is 26 bytes into
    // the entry.
    QCOMPARE(b[entry.at + 16 + 26] << 8 | b[entry.at + 16 + 27], 16); // bits per sample

    // One decoder for all ten frames, as its state carries over from frame to frame. The expected
    // samples match only if the frames are decoded in file order, without a restart.
    g726_state_s* dec = g726_init(nullptr, 32000, G726_ENCODING_LINEAR, G726_PACKING_RIGHT);
    std::vector<int16_t> pcm(800);
    const std::vector<Bytes> back = ReadAll(path);
    QCOMPARE(back.size(), size_t(11));
    for (size_t i = 1; i < back.size(); ++i) {
        QCOMPARE(back[i][5], uint8_t(0));
        // At 32 kbit/s a sample takes 4 bits: 400 bytes make 800 samples, or 1600 bytes of PCM,
        // and 1640 with the frame header.
        QCOMPARE(g726_decode(dec, pcm.data(), &g726[(i - 1) * 400], 400), 800);
        QCOMPARE(Le32(back[i], 12), 1600u); // the PCM length, not the G.726 one
        QCOMPARE(back[i].size(), size_t(1640));
        QVERIFY(std::memcmp(&back[i][40], pcm.data(), 1600) == 0);
    }
    g726_release(dec);
}

void Mp4RecordFileTest::largeFramesStartNewChunks()
{
    std::vector<Bytes> frames;
    for (int i = 0; i < 4; ++i) {
        Bytes f = VideoFrame(i == 0 ? 'I' : 'P', uint32_t(i + 1), At(i), 0);
        // With its start code each payload is 614404 bytes. Two of them exceed the chunk limit of
        // 1048575, so each of the four needs a chunk of its own.
        Bytes payload = AnnexB({Bytes(600 * 1024, uint8_t(0x41 + i))});
        f.insert(f.end(), payload.begin(), payload.end());
        tqtest::PutU32(f, 12, uint32_t(payload.size()));
        frames.push_back(f);
    }
    frames.push_back(AnnexBSequence("IP")[1]); // small enough to join the last chunk
    // The borrowed P frame has a time from its own short pattern. It needs the fifth slot here so
    // that times keep rising.
    tqtest::PutU64(frames.back(), 16, At(4));
    const std::string path = m_tmp.path("large.mp4");
    QCOMPARE(WriteAll(path, frames).closeResult, 0);
    const Bytes b = ReadFileBytes(path);
    const Box stco = FindBox(b, "moov/trak/mdia/minf/stbl/stco");
    QCOMPARE(Be32(b, stco.at + 12), 4u); // no chunk above 1048575 bytes
    QCOMPARE(ReadAll(path).size(), size_t(5));
}

void Mp4RecordFileTest::seekAndTimeRange_data()
{
    QTest::addColumn<qulonglong>("time");
    QTest::addColumn<int>("result");
    QTest::addColumn<QList<uint>>("seqs");
    QTest::addColumn<bool>("firstHidden");
    // I1 P2 P3 V4 P5 P6 I7 P8 V9 P10: the first key frame at or after the time.
    QTest::newRow("at the first I") << qulonglong(At(0)) << 0 << QList<uint>{1, 2, 3} << false;
    // The next key frame from At(1) is V4. Its reference I1 is returned first and hidden, and P2
    // and P3 are skipped. The AVI reader looks the other way, to the last key frame before the
    // time.
    QTest::newRow("between I and V: the V") << qulonglong(At(1)) << 0 << QList<uint>{1, 4, 5} << true;
    QTest::newRow("between V and I: the I") << qulonglong(At(4)) << 0 << QList<uint>{7, 8, 9} << false;
    QTest::newRow("at the last key frame") << qulonglong(At(8)) << 0 << QList<uint>{7, 9, 10} << true;
    // No key frame follows, so the seek fails and leaves the position alone: reading still starts
    // at frame 1.
    QTest::newRow("past the last key frame") << qulonglong(At(8) + 1) << -1 << QList<uint>{1, 2, 3} << false;
}

void Mp4RecordFileTest::seekAndTimeRange()
{
    QFETCH(qulonglong, time);
    QFETCH(int, result);
    QFETCH(QList<uint>, seqs);
    QFETCH(bool, firstHidden);
    const std::string path = m_tmp.path("seek.mp4");
    QCOMPARE(WriteAll(path, AnnexBSequence("IPPVPPIPVP")).closeResult, 0);
    CTQMP4RecordFile f;
    QCOMPARE(f.Open(path.c_str(), true), 0);
    unsigned long long s = 0, e = 0;
    QCOMPARE(f.GetTimeRange(s, e), 0);
    QCOMPARE(s, qulonglong(At(0)));
    QCOMPARE(e, qulonglong(At(9)));
    QCOMPARE(f.SeekByTime(time), result);
    const std::vector<Bytes> back = ReadAll(f, 3);
    QList<uint> got;
    for (const Bytes& x : back)
        got << Le32(x, 8);
    QCOMPARE(got, seqs);
    QCOMPARE(bool(back[0][7] & 1), firstHidden);
    QCOMPARE(back[1][7] & 1, 0);
}

void Mp4RecordFileTest::hiddenReferenceAtTheStart()
{
    const std::string path = m_tmp.path("hidden.mp4");
    QCOMPARE(WriteAll(path, AnnexBSequence("IVPPVPP")).closeResult, 0);
    CTQMP4RecordFile f;
    QCOMPARE(f.Open(path.c_str(), true), 0);
    unsigned long long s = 0, e = 0;
    QCOMPARE(f.GetTimeRange(s, e), 0);
    QCOMPARE(s, qulonglong(At(1)));
    const std::vector<Bytes> back = ReadAll(f, 2);
    QCOMPARE(back[0][7] & 1, 1);
    QCOMPARE(back[1][7] & 1, 0);
    // The hidden key frame is never a seek target.
    QVERIFY(f.Open(path.c_str(), true) == 0 && f.SeekByTime(At(0)) == 0);
    const std::vector<Bytes> again = ReadAll(f, 2);
    QCOMPARE(Le32(again[0], 8), 1u);
    QCOMPARE(again[0][7] & 1, 1);
    QCOMPARE(Le32(again[1], 8), 2u);
}

void Mp4RecordFileTest::ffmpegReadsOurFile_data()
{
    QTest::addColumn<QString>("clip");
    QTest::addColumn<QString>("audio");
    QTest::newRow("H.264 CIF with A-law") << "h264_cif.264" << "sine_alaw.raw";
    QTest::newRow("H.264 D1") << "h264_d1.264" << "";
    QTest::newRow("H.265 CIF with mu-law") << "h265_cif.265" << "sine_mulaw.raw";
    QTest::newRow("H.265 D1") << "h265_d1.265" << "";
}

void Mp4RecordFileTest::ffmpegReadsOurFile()
{
    QFETCH(QString, clip);
    QFETCH(QString, audio);
    const std::vector<Bytes> frames = FramesOfClip(clip, audio, audio.contains("alaw") ? 1 : 2);
    const std::string path = m_tmp.path("ff.mp4");
    QCOMPARE(WriteAll(path, frames).closeResult, 0);
    const std::vector<Bytes> back = ReadAll(path);
    QCOMPARE(back.size(), frames.size());

    const std::vector<ProbePacket> got = ProbePackets(path);
    for (int stream = 0; stream < 2; ++stream) {
        std::vector<ProbePacket> g;
        std::copy_if(got.begin(), got.end(), std::back_inserter(g), [&](const ProbePacket& p) { return p.stream == stream; });
        // Points into back, which must stay unchanged while e is in use. The sizes are compared
        // with the frames read back and not with the input, since the reader's 4-byte start codes
        // match the file's length prefixes, while the input may have had shorter ones.
        std::vector<const Bytes*> e;
        for (const Bytes& f : back)
            if ((f[4] == 'A') == (stream == 1))
                e.push_back(&f);
        QCOMPARE(g.size(), e.size());
        for (size_t i = 0; i < g.size(); ++i) {
            QCOMPARE(g[i].size, int(Le32(*e[i], 12)));
            // Audio packets all count as key packets. For video this also checks that ffmpeg
            // doesn't see a V as one.
            QCOMPARE(g[i].key, stream == 1 || (*e[i])[4] == 'I');
        }
    }
    const auto reference = tqtest::ReadFrameMd5(tqtest::FixturePath(clip.toStdString() + ".framemd5"));
    // Without this a missing reference file could pass as equal to an empty decode.
    QVERIFY(!reference.empty());
    QCOMPARE(DecodeMd5(path), reference);
}

void Mp4RecordFileTest::configurationRecordsMatchFfmpeg_data()
{
    QTest::addColumn<QString>("clip");
    QTest::addColumn<int>("extraBytes");
    // Known difference: for High profile streams ffmpeg appends the
    // chroma-format and bit-depth extension (4 bytes) to avcC; we write the
    // basic record. hvcC is the same byte for byte.
    QTest::newRow("H.264 1080p") << "h264_1080p.264" << 4;
    QTest::newRow("H.264 CIF") << "h264_cif.264" << 4;
    QTest::newRow("H.265 1080p") << "h265_1080p.265" << 0;
    QTest::newRow("H.265 D1") << "h265_d1.265" << 0;
}

void Mp4RecordFileTest::configurationRecordsMatchFfmpeg()
{
    QFETCH(QString, clip);
    QFETCH(int, extraBytes);
    const bool h264 = clip.startsWith("h264");
    const std::string ours = m_tmp.path("ours.mp4");
    const std::string theirs = m_tmp.path("theirs.mp4");
    std::vector<Bytes> frames = FramesOfClip(clip);
    QCOMPARE(WriteAll(ours, frames).closeResult, 0);
    int status = -1;
    // Copies the stream without encoding it again, so both files describe the same parameter sets
    // and the records can be compared.
    Run("ffmpeg -v error -nostdin -y -i '" + tqtest::FixturePath(clip.toStdString()) + "' -c copy '" + theirs + "'",
        &status);
    QCOMPARE(status, 0);
    const QString path = h264 ? "moov/trak/mdia/minf/stbl/stsd/avc1/avcC" : "moov/trak/mdia/minf/stbl/stsd/hev1/hvcC";
    const Bytes a = ReadFileBytes(ours);
    const Bytes b = ReadFileBytes(theirs);
    const Box mine = FindBox(a, path);
    const Box ref = FindBox(b, path);
    QVERIFY(mine.found() && ref.found());
    QCOMPARE(ref.size, mine.size + size_t(extraBytes));
    // Starts behind the 8-byte box headers, whose sizes may differ. It covers the length of our
    // record, so ffmpeg's extra 4 bytes at the end are accounted for by the size check alone.
    QVERIFY(std::equal(a.begin() + long(mine.at + 8), a.begin() + long(mine.at + mine.size), b.begin() + long(ref.at + 8)));
}

void Mp4RecordFileTest::filesWeCannotReadAreRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("written by ffmpeg") << "ffmpeg";
    QTest::newRow("writer never closed") << "unclosed";
    QTest::newRow("sample table past the end") << "stco";
    QTest::newRow("empty") << "empty";
}

void Mp4RecordFileTest::filesWeCannotReadAreRefused()
{
    QFETCH(QString, kind);
    const std::string path = m_tmp.path("refused.mp4");
    if (kind == "ffmpeg") {
        Run("ffmpeg -v error -nostdin -y -i '" + tqtest::FixturePath("h264_cif.264") + "' -c copy '" + path + "'");
    } else {
        QCOMPARE(WriteAll(path, AnnexBSequence("IPPAPIPP")).closeResult, 0);
        Bytes b = ReadFileBytes(path);
        const size_t moov = FindBox(b, "moov").at;
        if (kind == "unclosed") {
            // moov and the frame-header table come last in the file. Cutting there leaves the
            // media bytes but nothing that tells where a sample starts.
            b.resize(moov);
            tqtest::PutU32(b, 36, 0); // mdat size never patched (big-endian 0)
        } else if (kind == "stco") {
            const Box stco = FindBox(b, "moov/trak/mdia/minf/stbl/stco");
            // The highest byte of the first chunk offset. The offset was 48, so it becomes
            // 0x7F000030, about 2 GB and far behind the end of this small file.
            b[stco.at + 16] = 0x7F;
        } else if (kind == "empty") {
            b.clear();
        }
        WriteFileBytes(path, b);
    }
    // Starts at 0 so that the -1 expected below must come from the reader.
    int rc = 0;
    QVERIFY(ReadAll(path, &rc).empty());
    QCOMPARE(rc, -1);
}

QTEST_APPLESS_MAIN(Mp4RecordFileTest)
#include "tst_mp4_recordfile.moc"
