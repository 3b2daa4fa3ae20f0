// Intelligent-analysis geometry kept by a device: reports 205 and 206
// turned into drawing-ready records per channel, their replacement and
// removal, and copies handed to readers on other threads.
#include "DeviceTestSupport.h"
#include "LoginRspBuilder.h"

#include <TQDevice.h>
#include <TQInAnalysisRecords.h>

#include <QtEndian>
#include <QtTest>

#include <atomic>
#include <thread>

namespace {

// A block with one line rule. The rule is a bit in an 8-bit mask, so rule 3 sets 0x08 and a rule
// above 7 would be lost. The end points go into the rule's first eight bytes as little-endian
// 16-bit numbers: x1, y1, x2, y2.
SolePEAAlarmRpt lineBlock(int rule, qint16 x1, qint16 y1, qint16 x2, qint16 y2, bool bothWays)
{
    SolePEAAlarmRpt b{};
    b.hasRules = 1;
    b.ruleMask = quint8(1u << rule);
    b.bothWaysMask = bothWays ? quint8(1u << rule) : 0;
    qToLittleEndian<qint16>(x1, b.rules[rule] + 0);
    qToLittleEndian<qint16>(y1, b.rules[rule] + 2);
    qToLittleEndian<qint16>(x2, b.rules[rule] + 4);
    qToLittleEndian<qint16>(y2, b.rules[rule] + 6);
    return b;
}

// A block with one region in one rule. The first four values count up from first, so 100 gives 100
// to 103 and a shifted read would show.
SoleGoodsLostMsg regionBlock(int rule, int region, quint16 first)
{
    SoleGoodsLostMsg b{};
    b.hasRules = 1;
    b.ruleMask = quint8(1u << rule);
    b.regionMask[rule] = quint8(1u << region);
    for (int k = 0; k < 4; ++k)
        qToLittleEndian<quint16>(quint16(first + k), b.regions[rule][region] + 2 * k);
    return b;
}

// Puts the blocks' raw bytes one after the other. A block's position is its channel: the first is
// for channel 0, the second for channel 1.
template <typename Block>
QByteArray report(std::initializer_list<Block> blocks)
{
    QByteArray r;
    for (const Block& b : blocks)
        r.append(reinterpret_cast<const char*>(&b), int(sizeof b));
    return r;
}

} // namespace

class TestDeviceAnalysis : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void lineArrows_data();
    void lineArrows();
    void perimeterKeptAsReported();
    void emptyReportRemovesOrClears();
    void regionsKeepTheLines();
    void shortReportLeavesLaterChannels();
    void readersOutsideTheChannels();
    void logoutDropsEverything();
    void readersOnAnotherThread();
    void verticalLine();

private:
    // The adapter and hub are plain pointers that cleanup() deletes by hand, because they must
    // outlast the device.
    FakeDeviceAdapter* m_adapter = nullptr;
    RecordingHub* m_hub = nullptr;
    std::unique_ptr<TQDevice> m_device;
};

// Runs before each test and each data row, leaving a logged-in device with two channels. The
// adapter has its reply prepared and is registered before the device is created and calls login().
void TestDeviceAnalysis::init()
{
    m_adapter = new FakeDeviceAdapter;
    m_adapter->loginReply = tqtest::LoginRspBuilder().deviceKind(0).channels(2).bytes();
    TQSeam<TQDeviceAdapter>::add(m_adapter);
    m_hub = new RecordingHub;
    m_device = std::make_unique<TQDevice>();
    m_device->ChannelNum = 2;
    m_device->login();
    FakeDeviceAdapter::postStatus(m_device.get(), 101);
}

// Takes things down with the device first, while hub and adapter still exist. The adapter is
// removed from the seam before it is deleted, so no deleted pointer stays registered.
void TestDeviceAnalysis::cleanup()
{
    m_device.reset();
    delete m_hub;
    TQSeam<TQDeviceAdapter>::remove(m_adapter);
    delete m_adapter;
}

// Arrows start at the middle of the line and point off at right angles. For 0,0 to 80,0 the middle
// is 40,0 and the ends lie 10 to either side. A line watched one way has no second arrow, and its
// end reads -1,-1. In the odd row (-3 + 4) / 2 gives 0 and (1 + 6) / 2 gives 3.
void TestDeviceAnalysis::lineArrows_data()
{
    QTest::addColumn<QList<int>>("line");
    QTest::addColumn<bool>("bothWays");
    QTest::addColumn<QList<int>>("drawn"); // mid, first arrow end, second arrow end

    QTest::newRow("one way") << QList<int>{0, 0, 80, 0} << false << QList<int>{40, 0, 40, -10, -1, -1};
    QTest::newRow("both ways") << QList<int>{0, 0, 80, 0} << true << QList<int>{40, 0, 40, -10, 40, 10};
    QTest::newRow("vertical") << QList<int>{10, 0, 10, 80} << true << QList<int>{10, 40, 20, 40, 0, 40};
    // Each value is truncated toward zero before it is combined.
    QTest::newRow("odd sums") << QList<int>{-3, 1, 4, 6} << true << QList<int>{0, 3, 1, 3, -1, 3};
}

void TestDeviceAnalysis::lineArrows()
{
    QFETCH(QList<int>, line);
    QFETCH(bool, bothWays);
    QFETCH(QList<int>, drawn);
    // The line sits in rule 3 of channel 0, not in rule 0, so the rule's offset is tested as well.
    // The empty block belongs to channel 1.
    const QByteArray r = report({lineBlock(3, qint16(line[0]), qint16(line[1]), qint16(line[2]),
                                           qint16(line[3]), bothWays),
                                 SolePEAAlarmRpt{}});
    FakeDeviceAdapter::postReport(m_device.get(), 205, r);
    // One report leads to one notice, however many channels it covers.
    QCOMPARE(*m_hub->log, QStringList{"analysis 566"});

    QVector<_LINE_INFO_> lines;
    QVector<_PERIMETER_INFO_> perimeters;
    QVERIFY(m_device->GetPEAInfo(0, lines, perimeters));
    QCOMPARE(lines.size(), 1);
    QVERIFY(perimeters.isEmpty());
    const _LINE_INFO_& l = lines[0];
    // The extra parentheses keep the commas in the braces from splitting the macro's arguments.
    QCOMPARE((QList<int>{l.startX, l.startY, l.endX, l.endY}), line);
    QCOMPARE((QList<int>{l.midX, l.midY, l.arrow1X, l.arrow1Y, l.arrow2X, l.arrow2Y}), drawn);
    // Channel 1 had no rules, so it has no record and the call returns false.
    QVERIFY(!m_device->GetPEAInfo(1, lines, perimeters));
}

void TestDeviceAnalysis::perimeterKeptAsReported()
{
    SolePEAAlarmRpt b = lineBlock(0, 1, 2, 3, 4, false);
    // Rule 2 is set in both masks, which makes it a perimeter; rule 0 is set only in ruleMask and
    // stays a line. One block thus yields one of each.
    b.ruleMask |= 0x4;
    b.perimeterMask = 0x4;
    // 32 different values, so a shifted or shortened copy cannot pass the byte comparison below.
    for (int i = 0; i < 32; ++i)
        b.rules[2][i] = quint8(i + 1);
    FakeDeviceAdapter::postReport(m_device.get(), 205, report({b, b}));
    QVector<_LINE_INFO_> lines;
    QVector<_PERIMETER_INFO_> perimeters;
    QVERIFY(m_device->GetPEAInfo(1, lines, perimeters));
    QCOMPARE(lines.size(), 1);
    QCOMPARE(perimeters.size(), 1);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(perimeters[0].bytes), 32),
             QByteArray(reinterpret_cast<const char*>(b.rules[2]), 32));
}

void TestDeviceAnalysis::emptyReportRemovesOrClears()
{
    // Both channels get lines, but only channel 1 gets a region from report 206. The empty report
    // 205 that follows must therefore treat them differently.
    FakeDeviceAdapter::postReport(m_device.get(), 205,
                                  report({lineBlock(0, 0, 0, 8, 8, false), lineBlock(1, 0, 0, 8, 8, false)}));
    FakeDeviceAdapter::postReport(m_device.get(), 206, report({SoleGoodsLostMsg{}, regionBlock(0, 0, 5)}));
    FakeDeviceAdapter::postReport(m_device.get(), 205, report({SolePEAAlarmRpt{}, SolePEAAlarmRpt{}}));

    QVector<_LINE_INFO_> lines;
    QVector<_PERIMETER_INFO_> perimeters;
    QVector<_GOODSLOST_INFO_> regions;
    // Channel 0 had lines only: its record is gone.
    QVERIFY(!m_device->GetPEAInfo(0, lines, perimeters));
    QVERIFY(!m_device->GetOSCInfo(0, regions));
    // Channel 1 keeps its record for the regions, without lines.
    QVERIFY(m_device->GetPEAInfo(1, lines, perimeters));
    QVERIFY(lines.isEmpty());
    QVERIFY(m_device->GetOSCInfo(1, regions));
    QCOMPARE(regions.size(), 1);
}

// Lines and regions share one record per channel, yet each report replaces only its own part: 206
// must leave the lines from 205 in place.
void TestDeviceAnalysis::regionsKeepTheLines()
{
    FakeDeviceAdapter::postReport(m_device.get(), 205, report({lineBlock(0, 0, 0, 8, 8, false)}));
    FakeDeviceAdapter::postReport(m_device.get(), 206, report({regionBlock(7, 3, 100)}));
    QVector<_LINE_INFO_> lines;
    QVector<_PERIMETER_INFO_> perimeters;
    QVector<_GOODSLOST_INFO_> regions;
    QVERIFY(m_device->GetPEAInfo(0, lines, perimeters));
    QCOMPARE(lines.size(), 1);
    QVERIFY(m_device->GetOSCInfo(0, regions));
    QCOMPARE(regions.size(), 1);
    QCOMPARE((QList<int>{regions[0].values[0], regions[0].values[3]}), (QList<int>{100, 103}));
}

void TestDeviceAnalysis::shortReportLeavesLaterChannels()
{
    FakeDeviceAdapter::postReport(m_device.get(), 205,
                                  report({lineBlock(0, 0, 0, 8, 8, false), lineBlock(0, 0, 0, 8, 8, false)}));
    // One whole block and part of the second: the second is never read.
    QByteArray cut = report({SolePEAAlarmRpt{}, lineBlock(0, 1, 1, 2, 2, false)});
    // The first block stays whole and empty, so channel 0 loses its record. The second is
    // incomplete, so channel 1 keeps the old line ending at 8, not the one ending at 2.
    cut.chop(100);
    FakeDeviceAdapter::postReport(m_device.get(), 205, cut);
    QVector<_LINE_INFO_> lines;
    QVector<_PERIMETER_INFO_> perimeters;
    QVERIFY(!m_device->GetPEAInfo(0, lines, perimeters));
    QVERIFY(m_device->GetPEAInfo(1, lines, perimeters));
    QCOMPARE(int(lines[0].endX), 8);
    // Two bytes are less than one block, so nothing changes even for channel 0.
    FakeDeviceAdapter::postReport(m_device.get(), 205, QByteArray("\x01\x01", 2));
    QVERIFY(m_device->GetPEAInfo(1, lines, perimeters));
}

// Two kinds of false result. Channel 2 is outside the two channels and leaves the caller's lists
// alone; channel 0 is valid but has no record, and the list of lines is emptied.
void TestDeviceAnalysis::readersOutsideTheChannels()
{
    QVector<_LINE_INFO_> lines(3);
    QVector<_PERIMETER_INFO_> perimeters(2);
    QVERIFY(!m_device->GetPEAInfo(2, lines, perimeters));
    QCOMPARE(lines.size(), 3); // left as they were
    QCOMPARE(perimeters.size(), 2);
    QVERIFY(!m_device->GetPEAInfo(0, lines, perimeters));
    QVERIFY(lines.isEmpty());
}

void TestDeviceAnalysis::logoutDropsEverything()
{
    // Both channels get a region, so logout has to drop more than the first record.
    FakeDeviceAdapter::postReport(m_device.get(), 206, report({regionBlock(0, 0, 1), regionBlock(0, 0, 1)}));
    m_device->logout(false);
    QVector<_GOODSLOST_INFO_> regions;
    QVERIFY(!m_device->GetOSCInfo(0, regions));
    QVERIFY(!m_device->GetOSCInfo(1, regions));
}

// Live view copies while reports replace: every copy is one whole report.
void TestDeviceAnalysis::readersOnAnotherThread()
{
    // The reader only counts mismatches. The Qt Test macros stay on the test's own thread, where
    // the count is compared after join().
    std::atomic<bool> stop{false};
    std::atomic<int> torn{0};
    std::thread reader([&] {
        QVector<_LINE_INFO_> lines;
        QVector<_PERIMETER_INFO_> perimeters;
        while (!stop) {
            // The writer gives endX and endY the same value in each report, so a difference means
            // the copy mixed two reports.
            if (m_device->GetPEAInfo(0, lines, perimeters) && !lines.isEmpty()
                && lines[0].endX != lines[0].endY)
                ++torn;
        }
    });
    // Calls SetPeaInfo() directly, so replacements follow each other closely. The temporary array
    // lives until the call returns.
    for (int i = 1; i <= 300; ++i)
        m_device->SetPeaInfo(std::array<SolePEAAlarmRpt, 1>{lineBlock(0, 0, 0, qint16(i), qint16(i), false)}.data(), 1);
    // Must be set before join(), or the reader's loop would never end.
    stop = true;
    reader.join();
    QCOMPARE(torn.load(), 0);
}

// Turns b around a and writes the result back into b. From 10,10 to 20,10 the offset is 10,0; true
// turns it into 0,10, giving 10,20. The second call starts from that result, and false turns it
// back to 20,10.
void TestDeviceAnalysis::verticalLine()
{
    _POINT_INFO_ a{10, 10};
    _POINT_INFO_ b{20, 10};
    TQDevice::GetVerticalLine(a, b, true);
    QCOMPARE((QList<int>{b.x, b.y}), (QList<int>{10, 20}));
    TQDevice::GetVerticalLine(a, b, false);
    QCOMPARE((QList<int>{b.x, b.y}), (QList<int>{20, 10}));
}

QTEST_MAIN(TestDeviceAnalysis)
#include "tst_device_analysis.moc"
