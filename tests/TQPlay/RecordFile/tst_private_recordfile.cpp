// The private record format: its bytes, round trips, the key-frame index and
// seeking, recovery of unfinished files and refusal of damaged ones.
#include "RecordFile/TQPrivateRecordFile.h"
#include "RecordTestUtil.h"

#include <QtTest>

using namespace rftest;

namespace {

std::vector<Bytes> WithoutPadding(const std::vector<Bytes>& frames)
{
    std::vector<Bytes> out;
    for (const Bytes& f : frames)
        out.emplace_back(f.begin(), f.begin() + 40 + long(Le32(f, 12)));
    return out;
}

void SetU64(Bytes& b, size_t at, uint64_t v)
{
    tqtest::PutU64(b, at, v);
}

} // namespace

class PrivateRecordFileTest : public QObject {
    Q_OBJECT

private slots:
    void headerAndTrailerBytes();
    void roundTrip_data();
    void roundTrip();
    void framesBeforeTheFirstKeyFrameAreDropped();
    void refreshFrameWithoutItsKeyFrameIsDropped();
    void seek_data();
    void seek();
    void hiddenReferenceAtTheStart();
    void unknownTrailerBlockIsSkipped();
    void unfinishedFileIsRecovered_data();
    void unfinishedFileIsRecovered();
    void fileWithoutFramesKeepsDataState();
    void damagedFilesAreRefused_data();
    void damagedFilesAreRefused();
    void fileEndingBeforeItsTrailerIsScanned_data();
    void fileEndingBeforeItsTrailerIsScanned();

private:
    std::string write(const std::vector<Bytes>& frames, const char* name = "f.rf");
    TempDir m_tmp;
};

std::string PrivateRecordFileTest::write(const std::vector<Bytes>& frames, const char* name)
{
    const std::string path = m_tmp.path(name);
    const WriteResult r = WriteAll(path, frames);
    if (r.closeResult != 0)
        qWarning("close failed");
    return path;
}

void PrivateRecordFileTest::headerAndTrailerBytes()
{
    const std::vector<Bytes> frames = Sequence("IPAPVPI");
    const Bytes b = ReadFileBytes(write(frames));
    QCOMPARE(Tag(b, 0) + Tag(b, 4), std::string("ALTQFile"));
    QCOMPARE(Le32(b, 8), 16u);
    QCOMPARE(Tag(b, 12), std::string("Full"));
    QVERIFY(std::all_of(b.begin() + 24, b.begin() + 40, [](uint8_t x) { return x == 0; }));
    QCOMPARE(Le64(b, 40), At(0));        // first frame written
    QCOMPARE(Le64(b, 48), At(6));        // last key frame written

    // Frames from 56, each at a multiple of 8, exactly as given plus padding.
    uint64_t at = 56;
    std::vector<uint64_t> keyOffsets;
    for (const Bytes& f : frames) {
        QCOMPARE(at % 8, 0u);
        QVERIFY(std::equal(f.begin(), f.end(), b.begin() + long(at)));
        if (f[4] == 'I' || f[4] == 'V')
            keyOffsets.push_back(at);
        at += (f.size() + 7) & ~size_t(7);
    }
    QCOMPARE(Le64(b, 16), at); // trailer right after the last frame
    QCOMPARE(Tag(b, at) + Tag(b, at + 4), std::string("ListIdx") + '\0');
    QCOMPARE(b[at + 8] | b[at + 9] << 8, 0);   // A
    QCOMPARE(b[at + 10] | b[at + 11] << 8, 16); // C
    QCOMPARE(Le32(b, at + 12), uint32_t(16 * keyOffsets.size()));
    for (size_t i = 0; i < keyOffsets.size(); ++i) {
        QCOMPARE(Le64(b, at + 16 + 16 * i + 8), keyOffsets[i]);
        QCOMPARE(Le64(b, at + 16 + 16 * i), Le64(b, keyOffsets[i] + 16));
    }
    QCOMPARE(b.size(), size_t(at + 16 + 16 * keyOffsets.size()));
}

void PrivateRecordFileTest::roundTrip_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::newRow("one key frame") << "I";
    QTest::newRow("video") << "IPPPPPPPPPIPPPP";
    QTest::newRow("audio interleaved") << "IAPAPAPIAAP";
    QTest::newRow("refresh frames") << "IPPVPPVPPIPV";
    QTest::newRow("odd sizes") << "IPPPPPPPPPPPPPPPPPPP";
}

void PrivateRecordFileTest::roundTrip()
{
    QFETCH(QString, pattern);
    const std::vector<Bytes> frames = Sequence(pattern.toStdString());
    const std::string path = write(frames);
    int rc = -1;
    const std::vector<Bytes> back = ReadAll(path, &rc);
    QCOMPARE(rc, 0);
    QCOMPARE(WithoutPadding(back), frames);
    for (const Bytes& f : back)
        QCOMPARE(f.size() % 8, 0u);
}

void PrivateRecordFileTest::framesBeforeTheFirstKeyFrameAreDropped()
{
    std::vector<Bytes> frames = Sequence("APPVIPA");
    const WriteResult r = WriteAll(m_tmp.path("late.rf"), frames);
    QCOMPARE(r.results, (std::vector<int>{0, 0, 0, 0, 0, 0, 0}));
    const std::vector<Bytes> back = WithoutPadding(ReadAll(m_tmp.path("late.rf")));
    QCOMPARE(back, std::vector<Bytes>(frames.begin() + 4, frames.end()));
}

void PrivateRecordFileTest::refreshFrameWithoutItsKeyFrameIsDropped()
{
    std::vector<Bytes> frames = Sequence("IPPVPPIP");
    // The 'V' points one frame too far back: its key frame is not this file's.
    tqtest::PutU16(frames[3], 38, uint16_t(4 << 2));
    const std::vector<Bytes> back = WithoutPadding(ReadAll(write(frames, "v.rf")));
    std::vector<Bytes> expected = {frames[0], frames[1], frames[2], frames[6], frames[7]};
    QCOMPARE(back, expected);
}

void PrivateRecordFileTest::seek_data()
{
    QTest::addColumn<qulonglong>("time");
    QTest::addColumn<QList<uint>>("seqs"); // the next three frames read
    QTest::addColumn<bool>("firstHidden");
    // I1 P2 P3 V4 P5 P6 I7 P8 V9 P10 at 40 ms steps.
    QTest::newRow("before the first entry") << qulonglong(kT0 - 1) << QList<uint>{1, 2, 3} << false;
    QTest::newRow("at the first I") << qulonglong(At(0)) << QList<uint>{1, 2, 3} << false;
    QTest::newRow("between I and V") << qulonglong(At(2)) << QList<uint>{1, 2, 3} << false;
    QTest::newRow("at a V: its I hidden, then the V") << qulonglong(At(3)) << QList<uint>{1, 4, 5} << true;
    QTest::newRow("after a V") << qulonglong(At(5)) << QList<uint>{1, 4, 5} << true;
    QTest::newRow("at the second I") << qulonglong(At(6)) << QList<uint>{7, 8, 9} << false;
    QTest::newRow("past the last entry") << qulonglong(At(100)) << QList<uint>{7, 9, 10} << true;
}

void PrivateRecordFileTest::seek()
{
    QFETCH(qulonglong, time);
    QFETCH(QList<uint>, seqs);
    QFETCH(bool, firstHidden);
    const std::string path = write(Sequence("IPPVPPIPVP"), "seek.rf");
    CTQPrivateRecordFile f;
    QCOMPARE(f.Open(path.c_str(), true), 0);
    QCOMPARE(f.SeekByTime(time), 0);
    const std::vector<Bytes> back = ReadAll(f, 3);
    QCOMPARE(back.size(), size_t(3));
    QList<uint> got;
    for (const Bytes& b : back)
        got << Le32(b, 8);
    QCOMPARE(got, seqs);
    QCOMPARE(bool(back[0][7] & 1), firstHidden);
    QCOMPARE(back[1][7] & 1, 0);
}

void PrivateRecordFileTest::hiddenReferenceAtTheStart()
{
    const std::string path = write(Sequence("IVPPVPP"), "hidden.rf");
    CTQPrivateRecordFile f;
    QCOMPARE(f.Open(path.c_str(), true), 0);
    unsigned long long start = 0, end = 0;
    QCOMPARE(f.GetTimeRange(start, end), 0);
    QCOMPARE(start, qulonglong(At(1)));
    QCOMPARE(end, qulonglong(At(4)));
    const std::vector<Bytes> back = ReadAll(f, 2);
    QCOMPARE(back[0][7] & 1, 1); // decoded to prime the decoder, not shown
    QCOMPARE(back[1][7] & 1, 0);
}

void PrivateRecordFileTest::unknownTrailerBlockIsSkipped()
{
    const std::vector<Bytes> frames = Sequence("IPPIPP");
    Bytes b = ReadFileBytes(write(frames, "block.rf"));
    const uint64_t trailer = Le64(b, 16);
    Bytes block(16 + 24, 0xAB);
    std::memcpy(block.data(), "Comment\0", 8);
    block[8] = 8; // extra head 8 bytes
    block[9] = 0;
    block[10] = 4;
    block[11] = 0;
    tqtest::PutU32(block, 12, 24);
    b.insert(b.begin() + long(trailer), block.begin(), block.end());
    WriteFileBytes(m_tmp.path("block.rf"), b);
    int rc = -1;
    QCOMPARE(WithoutPadding(ReadAll(m_tmp.path("block.rf"), &rc)), frames);
    QCOMPARE(rc, 0);
}

void PrivateRecordFileTest::unfinishedFileIsRecovered_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("cutBytes"); // taken off the end of the frames
    QTest::addColumn<bool>("timesWritten");
    QTest::addColumn<int>("frames");   // frames read back
    QTest::addColumn<qulonglong>("end");
    QTest::newRow("stopped between frames") << "IPPAIPPA" << 0 << false << 8 << qulonglong(At(4));
    QTest::newRow("stopped inside the last frame") << "IPPAIPPP" << 5 << false << 7 << qulonglong(At(4));
    QTest::newRow("stopped inside the last key frame") << "IPPAI" << 5 << false << 4 << qulonglong(At(0));
    QTest::newRow("short recording, one key frame") << "IPPPAP" << 0 << false << 6 << qulonglong(At(0));
    QTest::newRow("close failed after the times") << "IPPIPP" << 0 << true << 6 << qulonglong(At(3));
}

void PrivateRecordFileTest::unfinishedFileIsRecovered()
{
    QFETCH(QString, pattern);
    QFETCH(int, cutBytes);
    QFETCH(bool, timesWritten);
    QFETCH(int, frames);
    QFETCH(qulonglong, end);
    const std::vector<Bytes> written = Sequence(pattern.toStdString());
    Bytes b = ReadFileBytes(write(written, "unfinished.rf"));
    // What a writer that never closed leaves: "Data", no trailer offset, no
    // times (unless the close failed after writing them), no trailer.
    const uint64_t trailer = Le64(b, 16);
    b.resize(size_t(trailer) - size_t(cutBytes));
    std::memcpy(&b[12], "Data", 4);
    SetU64(b, 16, 0);
    if (!timesWritten) {
        SetU64(b, 40, 0);
        SetU64(b, 48, 0);
    }
    const std::string path = m_tmp.path("unfinished.rf");
    WriteFileBytes(path, b);

    CTQPrivateRecordFile f;
    QCOMPARE(f.Open(path.c_str(), true), 0);
    unsigned long long s = 0, e = 0;
    QCOMPARE(f.GetTimeRange(s, e), 0);
    QCOMPARE(s, qulonglong(At(0)));
    QCOMPARE(e, end);
    const std::vector<Bytes> back = WithoutPadding(ReadAll(f));
    QCOMPARE(int(back.size()), frames);
    QCOMPARE(back, std::vector<Bytes>(written.begin(), written.begin() + frames));
    // The rebuilt index seeks like a finished file's.
    QCOMPARE(f.SeekByTime(e), 0);
    QCOMPARE(Le64(ReadAll(f, 1).at(0), 16), e);
}

void PrivateRecordFileTest::fileWithoutFramesKeepsDataState()
{
    const std::string path = write(Sequence("PPA"), "empty.rf");
    const Bytes b = ReadFileBytes(path);
    QCOMPARE(b.size(), size_t(56));
    QCOMPARE(Tag(b, 12), std::string("Data"));
    QCOMPARE(Le64(b, 16), 0u);
    int rc = 0;
    ReadAll(path, &rc);
    QCOMPARE(rc, -1);
}

void PrivateRecordFileTest::damagedFilesAreRefused_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("wrong magic") << "magic";
    QTest::newRow("extension shorter than 16") << "ext";
    QTest::newRow("extension past the end") << "exthuge";
    QTest::newRow("trailer offset 0 in a full file") << "trailer0";
    QTest::newRow("block length below its extra head") << "LA";
    QTest::newRow("item size below 16") << "C";
    QTest::newRow("no items") << "n0";
    QTest::newRow("entry pointing at a P frame") << "entryP";
    QTest::newRow("entry past the end") << "entryfar";
    QTest::newRow("V before its I") << "Vfirst";
    QTest::newRow("header only") << "short";
}

void PrivateRecordFileTest::damagedFilesAreRefused()
{
    QFETCH(QString, damage);
    const std::vector<Bytes> frames = Sequence("IPPVPP");
    Bytes b = ReadFileBytes(write(frames, "damaged.rf"));
    const size_t trailer = size_t(Le64(b, 16));
    const size_t firstItem = trailer + 16;
    if (damage == "magic")
        b[3] = 'X';
    else if (damage == "ext")
        tqtest::PutU32(b, 8, 15);
    else if (damage == "exthuge")
        tqtest::PutU32(b, 8, 0xFFFFFFF0u);
    else if (damage == "trailer0")
        SetU64(b, 16, 0);
    else if (damage == "LA")
        tqtest::PutU16(b, trailer + 8, 40);
    else if (damage == "C")
        tqtest::PutU16(b, trailer + 10, 15);
    else if (damage == "n0")
        tqtest::PutU32(b, trailer + 12, 0);
    else if (damage == "entryP")
        SetU64(b, firstItem + 8, 56 + ((frames[0].size() + 7) & ~size_t(7)));
    else if (damage == "entryfar")
        SetU64(b, firstItem + 16 + 8, 1ull << 40);
    else if (damage == "Vfirst")
        SetU64(b, firstItem + 8, Le64(b, firstItem + 16 + 8));
    else if (damage == "short")
        b.resize(40);
    const std::string path = m_tmp.path("damaged.rf");
    WriteFileBytes(path, b);
    int rc = 0;
    QVERIFY(ReadAll(path, &rc).empty());
    QCOMPARE(rc, -1);
}

void PrivateRecordFileTest::fileEndingBeforeItsTrailerIsScanned_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("trailer offset past the end") << "trailerfar";
    QTest::newRow("block length past the end") << "Lhuge";
}

void PrivateRecordFileTest::fileEndingBeforeItsTrailerIsScanned()
{
    // A finished file whose trailer runs past its end lost that end: its
    // frames are found one after another instead.
    QFETCH(QString, damage);
    const std::vector<Bytes> frames = Sequence("IPPVPP");
    Bytes b = ReadFileBytes(write(frames, "ends-early.rf"));
    const size_t trailer = size_t(Le64(b, 16));
    if (damage == "trailerfar")
        SetU64(b, 16, 1ull << 40);
    else
        tqtest::PutU32(b, trailer + 12, 0x7FFFFFF0u);
    const std::string path = m_tmp.path("ends-early.rf");
    WriteFileBytes(path, b);
    CTQPrivateRecordFile f;
    QCOMPARE(f.Open(path.c_str(), true), 0);
    QCOMPARE(WithoutPadding(ReadAll(f)), frames);
    // Its rebuilt index seeks to the 'V' frame's 'I' frame first.
    QCOMPARE(f.SeekByTime(At(3)), 0);
    QCOMPARE(char(ReadAll(f, 1).at(0)[4]), 'I');
}

QTEST_APPLESS_MAIN(PrivateRecordFileTest)
#include "tst_private_recordfile.moc"
