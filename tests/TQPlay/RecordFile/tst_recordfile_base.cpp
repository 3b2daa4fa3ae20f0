// The record-file base: the suffix rule, the padded frame storage, the
// dropped truncated frame and the cross-day check.
#include "RecordFile/BaseRecordFile.h"
#include "RecordFile/RecordFileFactory.h"
#include "RecordFile/TQAVIRecordFile.h"
#include "RecordFile/TQMP4RecordFile.h"
#include "RecordFile/TQPrivateRecordFile.h"
#include "FrameSource.h"
#include "RecordTestUtil.h"

#include <QtTest>

#include <memory>

using namespace rftest;

Q_DECLARE_METATYPE(TQRecordFileKind)

namespace {

// Midnight UTC of 2023-11-15, in microseconds.
constexpr uint64_t kMidnight = 1700006400ull * 1000000ull;

class DayCheck : public CBaseRecordFile {
public:
    using CBaseRecordFile::CrossDay;
};

} // namespace

class RecordFileBaseTest : public QObject {
    Q_OBJECT

private slots:
    void suffixChoosesTheClass_data();
    void suffixChoosesTheClass();
    void framesArePaddedToEight_data();
    void framesArePaddedToEight();
    void truncatedLastFrameIsDropped();
    void readAfterLastFrameFails();
    void crossDay_data();
    void crossDay();
    void crossDayStartsAfreshAfterClose();
    void writersReportTheNewDay_data();
    void writersReportTheNewDay();
    void writeErrorsAreReported_data();
    void writeErrorsAreReported();
    void recordingsWithoutAKeyFrame_data();
    void recordingsWithoutAKeyFrame();

private:
    TempDir m_tmp;
};

void RecordFileBaseTest::suffixChoosesTheClass_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<TQRecordFileKind>("kind");
    QTest::newRow("avi") << "ch1.avi" << TQRecordFileKind::Avi;
    QTest::newRow("avix counts as avi") << "ch1.avix" << TQRecordFileKind::Avi;
    QTest::newRow("AVI in capitals is private") << "ch1.AVI" << TQRecordFileKind::Private;
    QTest::newRow("Avi is private") << "ch1.Avi" << TQRecordFileKind::Private;
    QTest::newRow("two dots mp4") << "2023.11.15.mp4" << TQRecordFileKind::Mp4;
    QTest::newRow("rf") << "/rec/ch1.rf" << TQRecordFileKind::Private;
    QTest::newRow("264") << "clip.264" << TQRecordFileKind::Private;
    // The text after the last '.', wherever it is: the creators always name
    // files with a suffix.
    QTest::newRow("last dot in a folder") << "/rec.avi/ch1" << TQRecordFileKind::Avi;
    QTest::newRow("no dot") << "/rec/ch1" << TQRecordFileKind::None;
}

void RecordFileBaseTest::suffixChoosesTheClass()
{
    QFETCH(QString, path);
    QFETCH(TQRecordFileKind, kind);
    const QByteArray p = path.toUtf8();
    QCOMPARE(TQRecordFileKindForPath(p.constData()), kind);
    std::unique_ptr<CBaseRecordFile> file(TQCreateRecordFile(p.constData()));
    switch (kind) {
    case TQRecordFileKind::None: QVERIFY(!file); break;
    case TQRecordFileKind::Avi: QVERIFY(dynamic_cast<CTQAVIRecordFile*>(file.get())); break;
    case TQRecordFileKind::Mp4: QVERIFY(dynamic_cast<CTQMP4RecordFile*>(file.get())); break;
    case TQRecordFileKind::Private: QVERIFY(dynamic_cast<CTQPrivateRecordFile*>(file.get())); break;
    }
}

void RecordFileBaseTest::framesArePaddedToEight_data()
{
    QTest::addColumn<int>("payload");
    QTest::addColumn<int>("stored");
    QTest::newRow("empty") << 0 << 40;
    QTest::newRow("1") << 1 << 48;
    QTest::newRow("8") << 8 << 48;
    QTest::newRow("9") << 9 << 56;
    QTest::newRow("1001") << 1001 << 1048;
}

void RecordFileBaseTest::framesArePaddedToEight()
{
    QFETCH(int, payload);
    QFETCH(int, stored);
    const std::string path = m_tmp.path("pad.bin");
    Bytes frame = VideoFrame('I', 1, 1, size_t(payload));
    {
        CBaseRecordFile f;
        QCOMPARE(f.Open(path.c_str(), false), 0);
        int size = int(frame.size());
        QCOMPARE(f.WriteFrame(frame.data(), size), 0);
        QCOMPARE(size, stored);
        QCOMPARE(f.Close(), 0);
    }
    QCOMPARE(int(ReadFileBytes(path).size()), stored);

    CBaseRecordFile f;
    QCOMPARE(f.Open(path.c_str(), true), 0);
    Bytes buf(static_cast<size_t>(stored));
    int size = stored - 1;
    QCOMPARE(f.ReadFrame(buf.data(), size), -1); // one byte short of the stored size
    QCOMPARE(f.Open(path.c_str(), true), 0);
    size = stored;
    QCOMPARE(f.ReadFrame(buf.data(), size), 0);
    QCOMPARE(size, stored);
    QVERIFY(std::equal(frame.begin(), frame.end(), buf.begin()));
    QVERIFY(std::all_of(buf.begin() + long(frame.size()), buf.end(), [](uint8_t b) { return b == 0; }));
}

void RecordFileBaseTest::truncatedLastFrameIsDropped()
{
    const std::string path = m_tmp.path("cut.bin");
    {
        CBaseRecordFile f;
        QCOMPARE(f.Open(path.c_str(), false), 0);
        for (uint32_t seq = 1; seq <= 2; ++seq) {
            Bytes frame = VideoFrame('P', seq, seq, 100, 1, 0, 7);
            int size = int(frame.size());
            QCOMPARE(f.WriteFrame(frame.data(), size), 0);
        }
        QCOMPARE(f.Close(), 0);
    }
    Bytes bytes = ReadFileBytes(path);
    bytes.resize(bytes.size() - 20); // the recording stopped inside the second frame
    WriteFileBytes(path, bytes);

    CBaseRecordFile f;
    QCOMPARE(f.Open(path.c_str(), true), 0);
    // A buffer full of stale bytes must not come back as a frame.
    Bytes buf(4096, 0xEE);
    int size = int(buf.size());
    QCOMPARE(f.ReadFrame(buf.data(), size), 0);
    size = int(buf.size());
    QCOMPARE(f.ReadFrame(buf.data(), size), -1);
}

void RecordFileBaseTest::readAfterLastFrameFails()
{
    const std::string path = m_tmp.path("one.bin");
    {
        CBaseRecordFile f;
        QCOMPARE(f.Open(path.c_str(), false), 0);
        Bytes frame = VideoFrame('I', 1, 1, 10);
        int size = int(frame.size());
        QCOMPARE(f.WriteFrame(frame.data(), size), 0);
    }
    CBaseRecordFile f;
    QCOMPARE(f.Open(path.c_str(), true), 0);
    Bytes buf(4096);
    int size = int(buf.size());
    QCOMPARE(f.ReadFrame(buf.data(), size), 0);
    size = int(buf.size());
    QCOMPARE(f.ReadFrame(buf.data(), size), -1);
    QCOMPARE(f.SeekByTime(0), -1);
    unsigned long long s, e;
    QCOMPARE(f.GetTimeRange(s, e), -1);
}

void RecordFileBaseTest::crossDay_data()
{
    QTest::addColumn<qulonglong>("first");
    QTest::addColumn<qulonglong>("step");
    QTest::addColumn<int>("calls");
    QTest::addColumn<QList<int>>("reports"); // call numbers (from 1) that report a new day
    const qulonglong frame = 40000;
    QTest::newRow("within one afternoon") << qulonglong(kMidnight + 12ull * 3600000000ull) << frame << 500
                                          << QList<int>{};
    // From 0.5 s before midnight: the fifth call after midnight checks.
    QTest::newRow("every frame across midnight") << qulonglong(kMidnight - 500000) << frame << 40
                                                 << QList<int>{15};
    QTest::newRow("one call an hour across midnight")
        << qulonglong(kMidnight - 10ull * 3600000000ull) << qulonglong(3600000000ull) << 30
        << QList<int>{15};
    QTest::newRow("the first check takes the day as given")
        << qulonglong(kMidnight - 4ull * 1000000ull) << qulonglong(1000000ull) << 10 << QList<int>{};
}

void RecordFileBaseTest::crossDay()
{
    QFETCH(qulonglong, first);
    QFETCH(qulonglong, step);
    QFETCH(int, calls);
    QFETCH(QList<int>, reports);
    DayCheck d;
    QList<int> got;
    for (int i = 1; i <= calls; ++i)
        if (d.CrossDay(first + step * qulonglong(i - 1)))
            got << i;
    QCOMPARE(got, reports);
}

void RecordFileBaseTest::crossDayStartsAfreshAfterClose()
{
    DayCheck d;
    for (int i = 0; i < 5; ++i)
        QVERIFY(!d.CrossDay(kMidnight - 3600000000ull));
    d.Close();
    // The first check after a Close takes the day as given.
    for (int i = 0; i < 4; ++i)
        QVERIFY(!d.CrossDay(kMidnight + 3600000000ull));
    QVERIFY(!d.CrossDay(kMidnight + 3600000000ull));
}

void RecordFileBaseTest::writersReportTheNewDay_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("checked"); // frame types that run the check
    QTest::newRow("private") << "day.rf" << "IV";
    QTest::newRow("avi") << "day.avi" << "I";
    QTest::newRow("mp4") << "day.mp4" << "IPVA";
}

void RecordFileBaseTest::writersReportTheNewDay()
{
    QFETCH(QString, name);
    QFETCH(QString, checked);
    // One frame a second from 23:59:00: I, P, A, V, P, A, ...
    std::vector<Bytes> frames;
    const char pattern[] = {'I', 'P', 'A', 'V', 'P', 'A'};
    uint32_t seq = 1, lastI = 1;
    for (int i = 0; i < 120; ++i) {
        const char type = pattern[i % 6];
        const uint64_t t = kMidnight - 60000000ull + uint64_t(i) * 1000000ull;
        if (type == 'A') {
            frames.push_back(AudioFrame(t, 164));
            continue;
        }
        if (type == 'I')
            lastI = seq;
        frames.push_back(VideoFrame(type, seq, t, 50, 1, type == 'V' ? uint16_t(seq - lastI) : 0));
        ++seq;
    }
    const std::string path = m_tmp.path(name.toStdString());
    const WriteResult r = WriteAll(path, frames);
    QCOMPARE(r.closeResult, 0);
    int checks = 0, newDays = 0, newDayAt = -1;
    for (size_t i = 0; i < frames.size(); ++i) {
        const char type = char(frames[i][4]);
        QVERIFY2(r.results[i] == 0 || r.results[i] == 2, qPrintable(QString::number(r.results[i])));
        if (checked.contains(QChar(type))) {
            ++checks;
            if (r.results[i] == 2) {
                ++newDays;
                newDayAt = int(i);
                // The fifth check at or after midnight.
                QVERIFY(checks % 5 == 0);
            }
        } else {
            QCOMPARE(r.results[i], 0);
        }
    }
    QCOMPARE(newDays, 1);
    QVERIFY(Le64(frames[size_t(newDayAt)], 16) >= kMidnight);
}

void RecordFileBaseTest::writeErrorsAreReported_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("private") << "full.rf";
    QTest::newRow("avi") << "full.avi";
    QTest::newRow("mp4") << "full.mp4";
}

void RecordFileBaseTest::writeErrorsAreReported()
{
    QFETCH(QString, name);
    const std::string path = m_tmp.path(name.toStdString());
    Bytes frame = VideoFrame('I', 1, kMidnight, 0);
    const Bytes payload = AnnexB({Bytes(100 * 1024, 0x41)});
    frame.insert(frame.end(), payload.begin(), payload.end());
    tqtest::PutU32(frame, 12, uint32_t(payload.size()));
    std::unique_ptr<CBaseRecordFile> f(TQCreateRecordFile(path.c_str()));
    int failedAt = -1;
    {
        const FileSizeLimit disk(1024 * 1024); // the disk fills up after 1 MiB
        QCOMPARE(f->Open(path.c_str(), false), 0);
        for (int i = 0; i < 60 && failedAt < 0; ++i) {
            tqtest::PutU32(frame, 8, uint32_t(i + 1));
            tqtest::PutU64(frame, 16, kMidnight + uint64_t(i) * 40000);
            int size = int(frame.size());
            if (f->WriteFrame(frame.data(), size) == -1)
                failedAt = i;
        }
        QCOMPARE(f->Close(), -1);
    }
    // Buffered writes fail once the buffer's turn to reach the disk comes.
    QVERIFY2(failedAt >= 8 && failedAt <= 25, qPrintable(QString::number(failedAt)));
}

void RecordFileBaseTest::recordingsWithoutAKeyFrame_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("closeResult");
    // An H.265 clip taken for H.264 has no H.264 key frame: the MP4 writer,
    // which writes nothing before the first key frame, has no file to show
    // and says so; the other formats keep a file that reads as empty.
    QTest::newRow("private") << "h265_as_h264.rf" << 0;
    QTest::newRow("avi") << "h265_as_h264.avi" << 0;
    QTest::newRow("mp4") << "h265_as_h264.mp4" << -1;
}

void RecordFileBaseTest::recordingsWithoutAKeyFrame()
{
    QFETCH(QString, name);
    QFETCH(int, closeResult);
    const std::string clip = m_tmp.path("h265_352x288.264");
    WriteFileBytes(clip, ReadFileBytes(tqtest::FixturePath("h265_cif.265")));
    tqtest::FrameSource source;
    source.appendClip(clip, 352, 288);
    std::vector<Bytes> frames;
    for (const tqtest::SourceFrame& f : source.frames())
        frames.push_back(f.bytes());
    QVERIFY(!frames.empty());
    for (const Bytes& f : frames)
        QCOMPARE(f[4], uint8_t('P'));

    const std::string path = m_tmp.path(name.toStdString());
    const WriteResult r = WriteAll(path, frames);
    QCOMPARE(r.closeResult, closeResult);
    if (closeResult != 0) {
        QCOMPARE(ReadFileBytes(path).size(), size_t(0));
        return;
    }
    int openResult = -1;
    QVERIFY(ReadAll(path, &openResult).empty());
}

QTEST_APPLESS_MAIN(RecordFileBaseTest)
#include "tst_recordfile_base.moc"
