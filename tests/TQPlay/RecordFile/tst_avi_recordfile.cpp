// AVI record files: the header block and chunk bytes, round trips with the
// stored headers, seeking, and ffmpeg reading what we wrote.
#include "FrameSource.h"
#include "RecordFile/TQAVIRecordFile.h"
#include "RecordTestUtil.h"

#include <QtTest>

using namespace rftest;

namespace {

// What the reader gives back: video frames as written, each audio packet as
// a frame of its own (header with the packet length, then the packet).
std::vector<Bytes> Expected(const std::vector<Bytes>& frames)
{
    std::vector<Bytes> out;
    bool started = false;
    for (const Bytes& f : frames) {
        started = started || f[4] == 'I';
        if (!started)
            continue;
        if (f[4] != 'A') {
            out.push_back(f);
            continue;
        }
        // Bytes 38 and 39 hold the packet length, low byte first. It must not be zero here, or the
        // loop below would never advance.
        const uint16_t packet = uint16_t(f[38] | f[39] << 8);
        // A payload of 328 bytes with packets of 164 gives two frames, at k = 0 and k = 164. A
        // rest shorter than a packet is left out.
        for (size_t k = 0; k + packet <= Le32(f, 12); k += packet) {
            Bytes p(f.begin(), f.begin() + 40);
            // The copied header still tells the length of the whole audio frame. Each piece needs
            // its own, since the result is compared with the reader's output byte for byte.
            tqtest::PutU32(p, 12, packet);
            p.insert(p.end(), f.begin() + 40 + long(k), f.begin() + 40 + long(k + packet));
            out.push_back(p);
        }
    }
    return out;
}

} // namespace

// Qt Test runs a slot once for each row its _data twin adds, and QFETCH finds the columns by name.
// The tests write a file with WriteAll, then check its raw bytes or read it back through
// CTQAVIRecordFile or ffmpeg. Numbers in the file are little-endian.
class AviRecordFileTest : public QObject {
    Q_OBJECT

private slots:
    void headerBlock_data();
    void headerBlock();
    void chunksIndexAndTimeList();
    void roundTrip_data();
    void roundTrip();
    void frameTooLargeForTheBufferFails();
    void seek_data();
    void seek();
    void hiddenReferenceAtTheStart();
    void unclosedFileStillPlaysAndSeeks();
    void ffmpegReadsOurFile_data();
    void ffmpegReadsOurFile();
    void foreignAviIsRefused();

private:
    // Shared by all tests, which keep apart by file name. Rows of one test write the same name
    // again, so a test must create its file before it reads it.
    TempDir m_tmp;
};

// The frame time is 1000000 / fps cut to whole microseconds: 25 gives 40000 and 30 gives 33333. A
// rate of 0 allows no division and is expected as 0.
void AviRecordFileTest::headerBlock_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("fps");
    QTest::addColumn<uint>("codec");
    QTest::addColumn<uint>("usPerFrame");
    QTest::newRow("video only, 25 fps") << "IPPPIPP" << 25 << 1u << 40000u;
    QTest::newRow("with audio, 30 fps") << "IAPAPAIP" << 30 << 1u << 33333u;
    QTest::newRow("no frame rate, H.265") << "IPPIPP" << 0 << 8u << 0u;
}

void AviRecordFileTest::headerBlock()
{
    QFETCH(QString, pattern);
    QFETCH(int, fps);
    QFETCH(uint, codec);
    QFETCH(uint, usPerFrame);
    std::vector<Bytes> frames = Sequence(pattern.toStdString(), uint8_t(fps));
    // Byte 5 is the codec. Audio frames have their own codec there, so they must keep it.
    for (Bytes& f : frames)
        if (f[4] != 'A')
            f[5] = uint8_t(codec);
    const std::string path = m_tmp.path("h.avi");
    QCOMPARE(WriteAll(path, frames).closeResult, 0);
    const Bytes b = ReadFileBytes(path);
    const bool audio = pattern.contains('A');
    // End of the header list. Its contents start at byte 20, after RIFF, AVI and the LIST tag and
    // size, so the list size checked below gives 20 + 192 = 212, or 20 + 300 = 320 with the audio
    // stream.
    const uint32_t L = audio ? 320 : 212;
    // Audio chunks don't count as frames: IAPAPAIP has eight frames but gives 5, both in the main
    // header and in the video stream's length.
    const uint32_t videoChunks = uint32_t(pattern.count('I') + pattern.count('P') + pattern.count('V'));
    const std::string handler = codec == 8 ? "H265" : "H264";

    QCOMPARE(Tag(b, 0), std::string("RIFF"));
    // A RIFF size leaves out its own tag and size field, hence the 8. It covers what follows the
    // movi list too.
    QCOMPARE(Le32(b, 4), uint32_t(b.size() - 8));
    QCOMPARE(Tag(b, 8), std::string("AVI "));
    QCOMPARE(Le32(b, 16), audio ? 300u : 192u);
    QCOMPARE(Le32(b, 32), usPerFrame);
    QCOMPARE(Le32(b, 36), 10000000u);
    QCOMPARE(Le32(b, 44), 0x10030u);
    QCOMPARE(Le32(b, 48), videoChunks);
    QCOMPARE(Le32(b, 56), audio ? 2u : 1u);
    QCOMPARE(Le32(b, 64), 352u);
    QCOMPARE(Le32(b, 68), 288u);
    QCOMPARE(Tag(b, 108), std::string("vids"));
    QCOMPARE(Tag(b, 112), handler);
    // Scale over rate is the duration of a frame in seconds: 40000 / 1000000 is 1/25.
    QCOMPARE(Le32(b, 128), usPerFrame);
    QCOMPARE(Le32(b, 132), 1000000u);
    QCOMPARE(Le32(b, 140), videoChunks);
    QCOMPARE(Le32(b, 152), 0xFFFFFFFFu);
    QCOMPARE(Le32(b, 176), 352u);
    QCOMPARE(b[186] | b[187] << 8, 12);
    QCOMPARE(Tag(b, 188), handler);
    QCOMPARE(Le32(b, 192), 352u * 288u * 4u);
    if (audio) {
        QCOMPARE(Tag(b, 232), std::string("auds"));
        QCOMPARE(Le32(b, 252), 160u);            // block align: packet - 4
        QCOMPARE(b[304] | b[305] << 8, 6);       // G.711 A-law
        QCOMPARE(b[318] | b[319] << 8, 8);       // 16 / 2
        QCOMPARE(Le32(b, 308), 8000u);
        QCOMPARE(Le32(b, 312), 8000u);           // 8000 * 8 / 8
    }
    QCOMPARE(Tag(b, L), std::string("JUNK"));
    // The filler brings the movi list to the same place whatever the header's length: L + 8 +
    // (2028 - L) = 2036. The other checks can therefore use 2040, 2044 and 2048 as constants.
    QCOMPARE(Le32(b, L + 4), 2028 - L);
    QCOMPARE(Tag(b, 2036), std::string("LIST"));
    QCOMPARE(Tag(b, 2044), std::string("movi"));
    QCOMPARE(Tag(b, 2048), std::string("00db"));
    // The list size at 2040 counts from the movi tag at 2044, so adding the two gives the first
    // byte behind the list.
    const size_t idx1 = size_t(2044 + Le32(b, 2040));
    QCOMPARE(Tag(b, idx1), std::string("idx1"));
}

void AviRecordFileTest::chunksIndexAndTimeList()
{
    const std::vector<Bytes> frames = Sequence("IPAVP");
    const std::string path = m_tmp.path("c.avi");
    QCOMPARE(WriteAll(path, frames).closeResult, 0);
    const Bytes b = ReadFileBytes(path);
    // Chunk by chunk: tag, size, payload, stored header, pad to even.
    size_t at = 2048;
    std::vector<std::pair<std::string, size_t>> chunks;
    for (const Bytes& f : Expected(frames)) {
        const bool video = f[4] != 'A';
        // The 4-byte packet head of an audio frame is kept with the stored header, so the chunk
        // payload is plain audio samples, as other players need it.
        const uint32_t n = video ? Le32(f, 12) : Le32(f, 12) - 4;
        // A V frame gets the tag of an ordinary P, and its index entry below has no key flag
        // either.
        const std::string tag = f[4] == 'I' ? "00db" : video ? "00dc" : "01wb";
        QCOMPARE(Tag(b, at), tag);
        QCOMPARE(Le32(b, at + 4), n);
        chunks.emplace_back(tag, at);
        if (video) {
            QVERIFY(std::equal(f.begin() + 40, f.end(), b.begin() + long(at + 8)));
            QVERIFY(std::equal(f.begin(), f.begin() + 40, b.begin() + long(at + 8 + n)));
        } else {
            QVERIFY(std::equal(f.begin() + 44, f.end(), b.begin() + long(at + 8)));
            QVERIFY(std::equal(f.begin(), f.begin() + 44, b.begin() + long(at + 8 + n)));
        }
        // An audio chunk has 48 bytes behind its payload: the 40-byte header, the 4-byte packet
        // head and 4 more that are not compared here.
        const size_t stored = video ? 40 : 48;
        // The size field counts neither stored header nor pad. A 1-byte payload takes 8 + 1 + 40 =
        // 49 bytes and one pad byte, so the next chunk starts 50 further on.
        at += 8 + n + stored + ((n + stored) & 1);
    }
    QCOMPARE(Le32(b, 2040), uint32_t(at - 2044));
    QCOMPARE(Tag(b, at), std::string("idx1"));
    QCOMPARE(Le32(b, at + 4), uint32_t(16 * chunks.size()));
    for (size_t i = 0; i < chunks.size(); ++i) {
        const size_t e = at + 8 + 16 * i;
        QCOMPARE(Tag(b, e), chunks[i].first);
        QCOMPARE(Le32(b, e + 4), chunks[i].first == "00db" ? 0x10u : 0u);
        // Offsets count from the start of the file, not from the movi tag, so the first entry
        // holds 2048.
        QCOMPARE(Le32(b, e + 8), uint32_t(chunks[i].second));
    }
    const size_t junk = at + 8 + 16 * chunks.size();
    QCOMPARE(Tag(b, junk), std::string("JUNK"));
    QCOMPARE(Le32(b, junk + 4), 8u * 4u);
    // Positions of the video frames in IPAVP. The time list leaves the audio at position 2 out,
    // which makes four entries of 8 bytes.
    const int videoIndex[] = {0, 1, 3, 4};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(Le64(b, junk + 8 + 8 * size_t(i)), At(videoIndex[i]));
    QCOMPARE(b.size(), junk + 8 + 32);
}

void AviRecordFileTest::roundTrip_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::newRow("one key frame") << "I";
    QTest::newRow("odd sizes") << "IPPPPPPPPPPPPP";
    QTest::newRow("audio packets") << "IAPAAPAPIA";
    QTest::newRow("refresh frames") << "IPPVPPVPIPV";
    QTest::newRow("audio before the key frame") << "APAIPA";
}

void AviRecordFileTest::roundTrip()
{
    QFETCH(QString, pattern);
    const std::vector<Bytes> frames = Sequence(pattern.toStdString());
    const std::string path = m_tmp.path("r.avi");
    const WriteResult w = WriteAll(path, frames);
    QCOMPARE(w.closeResult, 0);
    int rc = -1;
    const std::vector<Bytes> back = ReadAll(path, &rc);
    QCOMPARE(rc, 0);
    // Compared with Expected and not with the input, because leading frames are dropped and audio
    // comes back packet by packet.
    QCOMPARE(back, Expected(frames));
}

void AviRecordFileTest::frameTooLargeForTheBufferFails()
{
    const std::vector<Bytes> frames = Sequence("IPPPPP");
    const std::string path = m_tmp.path("big.avi");
    QCOMPARE(WriteAll(path, frames).closeResult, 0);
    CTQAVIRecordFile f;
    QCOMPARE(f.Open(path.c_str(), true), 0);
    Bytes buf(8192);
    int size = 40 + 1 - 1; // the key frame has 1 payload byte: needs 41 and a pad byte
    QCOMPARE(f.ReadFrame(buf.data(), size), -1);
    // The read goes on with the next chunk.
    size = int(buf.size());
    QCOMPARE(f.ReadFrame(buf.data(), size), 0);
    // Sequence number 2 shows that the failed call used up the key frame's chunk: a caller can't
    // repeat it with a larger buffer and get the same frame.
    QCOMPARE(Le32(Bytes(buf.begin(), buf.begin() + 40), 8), 2u);
}

void AviRecordFileTest::seek_data()
{
    QTest::addColumn<qulonglong>("time");
    QTest::addColumn<QList<uint>>("seqs");
    QTest::addColumn<bool>("firstHidden");
    // I1 P2 P3 V4 P5 P6 I7 P8 V9 P10: a seek takes the last key chunk
    // strictly before the time.
    QTest::newRow("at the second chunk's time") << qulonglong(At(1)) << QList<uint>{1, 2, 3} << false;
    // The V lies exactly at the time, not before it, so the seek falls back to I1.
    QTest::newRow("at a V") << qulonglong(At(3)) << QList<uint>{1, 2, 3} << false;
    // One microsecond later V4 qualifies. It can't be decoded without its key frame, so I1 comes
    // first as a hidden frame, and P2 and P3 are skipped.
    QTest::newRow("just after a V") << qulonglong(At(3) + 1) << QList<uint>{1, 4, 5} << true;
    QTest::newRow("just after an I") << qulonglong(At(6) + 1) << QList<uint>{7, 8, 9} << false;
    // The last key chunk is V9, whose reference is I7. P8 between them is left out.
    QTest::newRow("past the end") << qulonglong(At(50)) << QList<uint>{7, 9, 10} << true;
}

void AviRecordFileTest::seek()
{
    QFETCH(qulonglong, time);
    QFETCH(QList<uint>, seqs);
    QFETCH(bool, firstHidden);
    const std::string path = m_tmp.path("s.avi");
    QCOMPARE(WriteAll(path, Sequence("IPPVPPIPVP")).closeResult, 0);
    CTQAVIRecordFile f;
    QCOMPARE(f.Open(path.c_str(), true), 0);
    QCOMPARE(f.SeekByTime(time), 0);
    const std::vector<Bytes> back = ReadAll(f, 3);
    QList<uint> got;
    for (const Bytes& b : back)
        got << Le32(b, 8);
    QCOMPARE(got, seqs);
    // Bit 0 of header byte 7 marks a frame that is there as a reference and not for display. The
    // frame after it must be visible again.
    QCOMPARE(bool(back[0][7] & 1), firstHidden);
    QCOMPARE(back[1][7] & 1, 0);
}

void AviRecordFileTest::hiddenReferenceAtTheStart()
{
    const std::string path = m_tmp.path("hidden.avi");
    QCOMPARE(WriteAll(path, Sequence("IVPPVPP")).closeResult, 0);
    CTQAVIRecordFile f;
    QCOMPARE(f.Open(path.c_str(), true), 0);
    unsigned long long s = 0, e = 0;
    QCOMPARE(f.GetTimeRange(s, e), 0);
    QCOMPARE(s, qulonglong(At(1)));
    QCOMPARE(e, qulonglong(At(6)));
    const std::vector<Bytes> back = ReadAll(f, 2);
    QCOMPARE(back[0][7] & 1, 1);
    QCOMPARE(back[1][7] & 1, 0);
}

void AviRecordFileTest::unclosedFileStillPlaysAndSeeks()
{
    const std::vector<Bytes> frames = Sequence("IPAPIPAPIP");
    const std::string path = m_tmp.path("open.avi");
    QCOMPARE(WriteAll(path, frames).closeResult, 0);
    Bytes b = ReadFileBytes(path);
    // What a writer that died leaves: the early header, no idx1, no times.
    const size_t idx1 = size_t(2044 + Le32(b, 2040));
    // Cuts off the index and the time list behind it, so times can come from nowhere but the
    // stored headers.
    b.resize(idx1);
    // 0x10 is the AVI flag for a file with an index. Closing the file sets it, and here it is
    // taken out again.
    tqtest::PutU32(b, 44, 0x10020);
    tqtest::PutU32(b, 48, 1);
    tqtest::PutU32(b, 140, 1);
    // The list size as it stands after one chunk: movi tag 4, chunk header 8, payload, stored
    // header 40 and pad. A 1-byte payload gives 54. The reader must go on past this size to find
    // the other frames.
    tqtest::PutU32(b, 2040, 4 + 8 + Le32(b, 2052) + 40 + ((Le32(b, 2052) + 40) & 1));
    WriteFileBytes(path, b);

    CTQAVIRecordFile f;
    QCOMPARE(f.Open(path.c_str(), true), 0);
    QCOMPARE(ReadAll(f), Expected(frames));
    unsigned long long s = 0, e = 0;
    QCOMPARE(f.GetTimeRange(s, e), 0);
    QCOMPARE(s, qulonglong(At(0)));
    QCOMPARE(e, qulonglong(At(9)));
    QCOMPARE(f.SeekByTime(At(8) + 1), 0);
    QCOMPARE(Le32(ReadAll(f, 1).at(0), 8), 7u);
}

void AviRecordFileTest::ffmpegReadsOurFile_data()
{
    QTest::addColumn<QString>("clip");
    QTest::addColumn<QString>("audio");
    QTest::newRow("H.264 CIF") << "h264_cif.264" << "";
    QTest::newRow("H.264 D1 with A-law") << "h264_d1.264" << "sine_alaw.raw";
    QTest::newRow("H.265 CIF") << "h265_cif.265" << "";
    QTest::newRow("H.265 D1 with mu-law") << "h265_d1.265" << "sine_mulaw.raw";
}

void AviRecordFileTest::ffmpegReadsOurFile()
{
    QFETCH(QString, clip);
    QFETCH(QString, audio);
    const bool d1 = clip.contains("d1");
    tqtest::FrameSource source;
    source.appendClip(tqtest::FixturePath(clip.toStdString()), d1 ? 704 : 352, d1 ? 576 : 288);
    if (!audio.isEmpty())
        source.appendAudio(tqtest::FixturePath(audio.toStdString()), audio.contains("alaw") ? 1 : 2, 164, 2);
    std::vector<Bytes> frames;
    for (const tqtest::SourceFrame& f : source.frames())
        frames.push_back(f.bytes());
    const std::string path = m_tmp.path("ff.avi");
    QCOMPARE(WriteAll(path, frames).closeResult, 0);

    // What ffmpeg should see as packets. Audio is 4 bytes shorter than the frame, since the packet
    // head is outside the chunk payload: 164 becomes 160.
    std::vector<ProbePacket> expected;
    for (const Bytes& f : Expected(frames)) {
        if (f[4] == 'A')
            expected.push_back({1, int(Le32(f, 12)) - 4, true});
        else
            expected.push_back({0, int(Le32(f, 12)), f[4] == 'I'});
    }
    // Per stream: ffmpeg interleaves the streams its own way.
    const std::vector<ProbePacket> got = ProbePackets(path);
    const bool h265 = clip.startsWith("h265");
    for (int stream = 0; stream < 2; ++stream) {
        std::vector<ProbePacket> g, e;
        std::copy_if(got.begin(), got.end(), std::back_inserter(g), [&](const ProbePacket& p) { return p.stream == stream; });
        std::copy_if(expected.begin(), expected.end(), std::back_inserter(e), [&](const ProbePacket& p) { return p.stream == stream; });
        QCOMPARE(g.size(), e.size());
        long sumGot = 0, sumExpected = 0;
        for (size_t i = 0; i < g.size(); ++i) {
            QCOMPARE(g[i].key, e[i].key);
            sumGot += g[i].size;
            sumExpected += e[i].size;
            // ffmpeg's H.265 parser re-frames AVI packets, moving the leading
            // zero of a 4-byte start code into the packet before it.
            if (h265 && stream == 0)
                QVERIFY(std::abs(g[i].size - e[i].size) <= 1);
            else
                QCOMPARE(g[i].size, e[i].size);
        }
        // The tolerance of one byte above lets bytes move between packets. The equal sums show
        // that none were lost or added.
        QCOMPARE(sumGot, sumExpected);
    }
    const auto reference = tqtest::ReadFrameMd5(tqtest::FixturePath(clip.toStdString() + ".framemd5"));
    // A missing reference would be an empty list, which could equal the result of a failed decode.
    QVERIFY(!reference.empty());
    QCOMPARE(DecodeMd5(path), reference);
}

void AviRecordFileTest::foreignAviIsRefused()
{
    const std::string path = m_tmp.path("ffmpeg.avi");
    int status = -1;
    Run("ffmpeg -v error -nostdin -y -i '" + tqtest::FixturePath("h264_cif.264") + "' -c copy '" + path + "'",
        &status);
    QCOMPARE(status, 0);
    // Shows that the file is a readable AVI, so the refusal below is not down to a broken file. rc
    // starts at 0 so that the -1 must come from the reader.
    QVERIFY(!ProbePackets(path).empty());
    int rc = 0;
    QVERIFY(ReadAll(path, &rc).empty());
    QCOMPARE(rc, -1);
}

QTEST_APPLESS_MAIN(AviRecordFileTest)
#include "tst_avi_recordfile.moc"
