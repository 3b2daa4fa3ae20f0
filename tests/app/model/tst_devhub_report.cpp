// All-status reports: the status report file's text, byte for byte; the
// collection that waits for every asked device; the export into the report
// folder; the status marks the report puts on live cells.
#include "DevHubFixture.h"

#include <DevAllStatusRpt.h>
#include <DevOsdMarks.h>
#include <DevStatusReportFile.h>
#include <TQClock.h>
#include <TQAppSettings.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

namespace {

// Zero-filled report buffer; tests then set just the bytes they need. A smaller size stands for a
// device that sends a short report, such as the 40 and 100 bytes used further down.
QByteArray statusReport(int size = DevAllStatusRpt::Size)
{
    return QByteArray(size, '\0');
}

// Writes v with its lowest byte first at a byte offset. There is no bounds check, so offset + 4
// must not pass the end of b.
void put32(QByteArray& b, int offset, quint32 v)
{
    qToLittleEndian<quint32>(v, b.data() + offset);
}

// Fills bytes 0 to 6: the year as a 16-bit little-endian number, then one byte each for month,
// day, hour, minute and second. 2024 is 0x07E8, so bytes 0 and 1 become E8 07. Status reports and
// last records both begin with this layout, which is why the two share the helper.
void setClock(QByteArray& b, int year, int month, int day, int hour, int minute, int second)
{
    qToLittleEndian<quint16>(quint16(year), b.data());
    b[2] = char(month);
    b[3] = char(day);
    b[4] = char(hour);
    b[5] = char(minute);
    b[6] = char(second);
}

// One channel's record: the clock in bytes 0 to 6 and the state in byte 9, the rest zero. Callers
// append records in channel order, so the position in the buffer decides the channel.
QByteArray lastRecord(int year, int month, int day, int hour, int minute, int second, int state)
{
    QByteArray e(DevStatusReportFile::LastRecordSize, '\0');
    setClock(e, year, month, day, hour, minute, second);
    e[9] = char(state);
    return e;
}

// Renders calls as "type,on,slot,variant" with blanks between them, so one string comparison
// checks values, number and order together. Turning on mark 191 in slot 3, variant 0, reads
// "191,1,3,0".
QString markText(const QVector<DevOsdMark>& calls)
{
    QStringList out;
    for (const DevOsdMark& m : calls)
        out << QStringLiteral("%1,%2,%3,%4").arg(m.type).arg(int(m.on)).arg(m.slot).arg(int(m.variant));
    return out.join(QLatin1Char(' '));
}

// The clearing calls expected ahead of a channel's own marks, in this exact order: slots 3, 2, 1,
// 0 in variant 1, then slots 4, 5, 6 in variant 0, all with on = 0. Reordering them here breaks
// marks() and the live cell test alike.
const QString kCleared = QStringLiteral("191,0,3,1 192,0,2,1 212,0,1,1 213,0,0,1 194,0,4,0 195,0,5,0 204,0,6,0");

} // namespace

class TestDevHubReport : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void examplePrintsByteForByte();
    void lines_data();
    void lines();
    void namesCannotChangeTheRecords_data();
    void namesCannotChangeTheRecords();
    void marks_data();
    void marks();
    void collectionWaitsForEveryAskedDevice();
    void exportWritesOneFilePerExport();
    void exportInOtherEditionsWritesNothing();
    void reportMarksOnlyTheDevicesCells();
};

// The settings object outlives a single test, and the export tests switch these edition flags on.
// Qt Test calls cleanup() after a failed test too, so a flag cannot leak into the next one.
void TestDevHubReport::cleanup()
{
    TQAppSettings* s = TQAppSettings::instance();
    s->bool_support_company_VUPO = false;
    s->bool_support_company_QJ = false;
}

// Spells the text out in full instead of building it, so line ends, padding and the closing empty
// line are all pinned down.
void TestDevHubReport::examplePrintsByteForByte()
{
    // A device D1 with two channels, one disk and nothing active.
    QByteArray rpt = statusReport();
    setClock(rpt, 2024, 3, 9, 7, 5, 1);
    // Disk states start at byte 36. One non-zero byte followed by a zero means one disk, hence the
    // single value after "D1;01".
    rpt[36] = 1;
    const QByteArray last = lastRecord(2024, 3, 8, 23, 59, 58, 0) + lastRecord(2023, 12, 31, 0, 0, 9, 0);
    const QDateTime exported(QDate(2024, 3, 9), QTime(7, 6, 30));

    const QByteArray expected = "D1;01;1\r\n"
                                "D1;02;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0\r\n"
                                "D1;03;0;0\r\n"
                                "D1;04;2024-03-09;07:05:01;2024-03-09;07:06:30\r\n"
                                "D1;05;0;0\r\n"
                                "D1;06;01;0;2024-03-08;23:59:58;02;0;2023-12-31;00:00:09\r\n"
                                "\r\n";
    QCOMPARE(DevStatusReportFile::deviceLines(QStringLiteral("D1"), 2, DevAllStatusRpt(rpt.constData(), rpt.size()),
                                              last, exported),
             expected);
}

void TestDevHubReport::lines_data()
{
    QTest::addColumn<int>("channels");
    QTest::addColumn<QByteArray>("report");
    QTest::addColumn<QByteArray>("lastRecords");
    QTest::addColumn<QStringList>("expected"); // lines 01, 02, 03, 05, 06 without the name

    QByteArray twoDisks = statusReport();
    // Disk slots are read from byte 36 up to the first zero. Here 36 and 37 are set and 38 is
    // empty, so the 1 in slot 39 is ignored and two values are printed. Codes 1 and 3 both come
    // out as 1.
    twoDisks[36] = 1;
    twoDisks[37] = 3;
    twoDisks[39] = 1; // after an empty slot: not counted
    // With no last records at all, the channel still gets its four fields, with state 0 and a date
    // and time made of zeros.
    QTest::newRow("two disks, third slot empty")
        << 1 << twoDisks << QByteArray() << QStringList{"01;1;1", "02;" + QString("0;").repeated(31) + "0", "03;0", "05;0",
                                                         "06;01;0;0000-00-00;00:00:00"};

    QTest::newRow("no disk, no channels, short report")
        << 0 << statusReport(40) << QByteArray()
        << QStringList{"01;0", "02;" + QString("0;").repeated(31) + "0", "03", "05", "06"};

    // Forty channels: states of channels 32 to 39 from byte 448 on, the
    // bit sets repeat channel n-32's bit.
    QByteArray forty = statusReport();
    forty[36] = 1;
    // Channels 0 to 31 have their state at 300 + channel, so 331 belongs to channel 31, the last
    // one in this block.
    forty[300] = 1;
    forty[331] = 5;
    // From channel 32 on the state is at 416 + channel: 448 for channel 32 and 455 for channel 39.
    forty[416 + 32] = 3;
    forty[416 + 39] = 4;
    put32(forty, 32, 0x00000002u);
    put32(forty, 336, 0x80000001u);
    QStringList states;
    for (int ch = 0; ch < 40; ++ch)
        states << QString::number(ch == 0 ? 1 : ch == 31 ? 5 : ch == 32 ? 3 : ch == 39 ? 4 : 0);
    QStringList third, fifth, last;
    for (int ch = 0; ch < 40; ++ch) {
        third << QString::number(ch % 32 == 1 ? 1 : 0);
        fifth << QString::number(ch % 32 == 0 || ch % 32 == 31 ? 1 : 0);
        // Built with the same formulas as the records below, so the two must change together. The
        // day is ch % 28 + 1 to stay a valid date, and the second equals ch. Channel 39 therefore
        // reads "40;0;2024-01-12;10:00:39".
        last << QStringLiteral("%1;%2;2024-01-%3;10:00:%4").arg(ch + 1, 2, 10, QLatin1Char('0'))
                    .arg(ch % 3).arg(ch % 28 + 1, 2, 10, QLatin1Char('0')).arg(ch, 2, 10, QLatin1Char('0'));
    }
    QByteArray records;
    for (int ch = 0; ch < 40; ++ch)
        records += lastRecord(2024, 1, ch % 28 + 1, 10, 0, ch, ch % 3);
    QTest::newRow("forty channels")
        << 40 << forty << records
        << QStringList{"01;1", "02;" + states.join(';'), "03;" + third.join(';'), "05;" + fifth.join(';'),
                       "06;" + last.join(';')};
}

// Takes the text apart again and compares it line by line, so that a failure names one line
// instead of the whole text.
void TestDevHubReport::lines()
{
    QFETCH(int, channels);
    QFETCH(QByteArray, report);
    QFETCH(QByteArray, lastRecords);
    QFETCH(QStringList, expected);

    const QDateTime at(QDate(2025, 1, 2), QTime(3, 4, 5));
    // The name has a letter outside ASCII, which makes the comparison below depend on the text
    // being UTF-8.
    const QByteArray text = DevStatusReportFile::deviceLines(QStringLiteral("Ünit"), channels,
                                                             DevAllStatusRpt(report.constData(), report.size()),
                                                             lastRecords, at);
    QVERIFY(text.endsWith("\r\n\r\n"));
    // Dropping the last two bytes removes the empty closing line. Splitting then gives six lines,
    // each still ending in a carriage return, and one empty piece after the last line feed, which
    // takeLast() removes.
    QList<QByteArray> lines = text.chopped(2).split('\n');
    QCOMPARE(lines.takeLast(), QByteArray());
    QCOMPARE(lines.size(), 6);
    const QByteArray name = QStringLiteral("Ünit;").toUtf8();
    const int indexOf[] = {0, 1, 2, 4, 5};
    for (int i = 0; i < 5; ++i) {
        QByteArray line = lines.at(indexOf[i]);
        if (line.endsWith('\r'))
            line.chop(1);
        QCOMPARE(QString::fromUtf8(line), QString::fromUtf8(name) + expected.at(i));
    }
    QVERIFY(lines.at(3).endsWith(";2025-01-02;03:04:05\r"));
}

// A separator or control character turns into exactly one blank. A carriage return plus line feed
// therefore gives two blanks, and a trailing 0x7f leaves a blank at the end of the name.
void TestDevHubReport::namesCannotChangeTheRecords_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("written");
    QTest::newRow("plain") << "Gate 1" << "Gate 1";
    QTest::newRow("separator") << "Gate;02;9" << "Gate 02 9";
    QTest::newRow("line breaks") << "Gate\r\nX;01;1" << "Gate  X 01 1";
    QTest::newRow("other control characters") << QString("a\tb") + QChar(0x7f) << "a b ";
    QTest::newRow("non-ASCII kept") << "Tür;Süd" << "Tür Süd";
}

// Whatever the name holds, each device is six lines of the same fields and
// one empty line.
void TestDevHubReport::namesCannotChangeTheRecords()
{
    QFETCH(QString, name);
    QFETCH(QString, written);
    // The temporary report lives until the end of this statement, which covers the whole
    // deviceLines() call that reads from its pointer.
    const QByteArray text = DevStatusReportFile::deviceLines(name, 2, DevAllStatusRpt(statusReport().constData(), DevAllStatusRpt::Size),
                                                             QByteArray(), QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5)));
    QVERIFY(text.endsWith("\r\n\r\n"));
    QList<QByteArray> lines = text.chopped(2).split('\n');
    QCOMPARE(lines.takeLast(), QByteArray());
    QCOMPARE(lines.size(), 6);
    // Field counts include the name and the line number: 2 + 1 for no disk, 2 + 32 states, 2 + 2
    // channels, 2 + 4 for the two dates and times, 2 + 2 again, and 2 + 4 * 2 for the last
    // records.
    const int fields[] = {3, 34, 4, 6, 4, 10}; // no disk, two channels
    for (int i = 0; i < 6; ++i) {
        QVERIFY(lines.at(i).endsWith('\r'));
        // A second carriage return could only come from the name, so the count has to be exactly
        // one.
        QCOMPARE(lines.at(i).count('\r'), 1);
        const QList<QByteArray> parts = lines.at(i).chopped(1).split(';');
        QCOMPARE(parts.size(), fields[i]);
        QCOMPARE(QString::fromUtf8(parts.at(0)), written);
        QCOMPARE(parts.at(1), QByteArray("0") + QByteArray::number(i + 1));
    }
}

// The length is a column of its own so that the same bytes can be passed as a shorter report; the
// last channel 0 rows depend on that.
void TestDevHubReport::marks_data()
{
    QTest::addColumn<QByteArray>("report");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("edition");
    QTest::addColumn<QString>("expected"); // after the seven clearing calls

    QByteArray plain = statusReport();
    plain[36] = 1;
    QTest::newRow("nothing active") << plain << 896 << 1 << 0 << "" << "";

    QByteArray motion = statusReport();
    // Channel 2 has its state at byte 302 and is bit 2 of the words at 20 and 28. With all three
    // set, marks 191 and 192 are expected in both variants, 191 first.
    motion[300 + 2] = 5;
    put32(motion, 20, 1u << 2);
    put32(motion, 28, 1u << 2);
    QTest::newRow("state 5 and both bits")
        << motion << 896 << 2 << 0 << "" << "191,1,3,1 191,1,3,0 192,1,2,1 192,1,2,0";
    // Same active report as above: this edition still gets the clearing calls, but nothing is
    // switched on after them.
    QTest::newRow("MUDREK clears only") << motion << 896 << 2 << 4 << "MUDREK" << "";
    // Here the 191 calls stay and the 192 calls drop out.
    QTest::newRow("Brelvane keeps motion") << motion << 896 << 2 << 0 << "Brelvane" << "191,1,3,1 191,1,3,0";

    // Channel 35: motion from bit 3 of the word at 384, state code at 451.
    QByteArray ch35 = statusReport();
    // 35 - 32 gives bit 3, and 416 + 35 gives byte 451 for the state, as in the forty channel row.
    // State 1 brings mark 212.
    put32(ch35, 384, 1u << 3);
    ch35[451] = 1;
    QTest::newRow("channel 35") << ch35 << 896 << 35 << 0 << "" << "191,1,3,0 212,1,1,1";
    QByteArray ch35input = statusReport();
    // The word at 416 takes bytes 416 to 419 and does not collide with the states, which begin at
    // 448.
    put32(ch35input, 416, 1u << 3);
    QTest::newRow("channel 35 alarm input") << ch35input << 896 << 35 << 0 << "" << "192,1,2,0";

    QByteArray marked = statusReport();
    // For kind 4 the word at 372 selects the device marks: 7 gives 194, 204 and 195, while 6
    // leaves out 194. The calls come in that order, not in the order of the clearing calls.
    put32(marked, 372, 7);
    QTest::newRow("kind 4, P A O") << marked << 896 << 1 << 4 << "" << "194,1,4,0 204,1,6,0 195,1,5,0";
    // Rows hold their own copy of the byte array. Writing here detaches this one, so the row above
    // keeps its 7.
    put32(marked, 372, 6);
    QTest::newRow("kind 4, A and O") << marked << 896 << 1 << 4 << "" << "204,1,6,0 195,1,5,0";
    QTest::newRow("other kinds carry no device marks") << marked << 896 << 1 << 3 << "" << "";
    put32(marked, 372, 9);
    QTest::newRow("unknown mark code") << marked << 896 << 1 << 4 << "" << "";

    QByteArray badDisk = statusReport();
    // Only channel 0 carries the disk mark 213. Code 3 in the first slot switches it on and code 1
    // sends an explicit off call, which comes in addition to the clearing ones.
    badDisk[36] = 3;
    QTest::newRow("channel 0, bad disk") << badDisk << 896 << 0 << 0 << "" << "213,1,0,1";
    QTest::newRow("channel 0, good disk") << plain << 896 << 0 << 0 << "" << "213,0,0,1";
    // An empty first disk slot counts as bad only when the report has its whole 896 bytes. One
    // byte less and the mark stays off, although the bytes are the same.
    QTest::newRow("channel 0, no disk byte, short report") << statusReport() << 895 << 0 << 0 << "" << "213,0,0,1";
    QTest::newRow("channel 0, no disk byte, full report") << statusReport() << 896 << 0 << 0 << "" << "213,1,0,1";
    // Channel 300 has no place in the record, so the clearing calls are all that may come back.
    QTest::newRow("channel beyond the record") << motion << 896 << 300 << 0 << "" << "";
}

void TestDevHubReport::marks()
{
    QFETCH(QByteArray, report);
    QFETCH(int, length);
    QFETCH(int, channel);
    QFETCH(int, kind);
    QFETCH(QString, edition);
    QFETCH(QString, expected);

    // An empty edition name leaves both flags false, which is the case in most rows.
    DevOsdMarks::Edition e;
    e.brelvane = edition == QLatin1String("Brelvane");
    e.mudrek = edition == QLatin1String("MUDREK");
    const DevAllStatusRpt rpt(report.constData(), length);
    // Expected text always starts with the clearing calls. The joining blank is added only when
    // something follows, as markText() leaves none at the end.
    QCOMPARE(markText(DevOsdMarks::forChannel(rpt, length, channel, kind, e)),
             expected.isEmpty() ? kCleared : kCleared + QLatin1Char(' ') + expected);
}

// Completion depends on the number of different devices that answered, not on the number of
// reports.
void TestDevHubReport::collectionWaitsForEveryAskedDevice()
{
    ModelTestDb db;
    DevMsgDistributor hub;
    // Locals are destroyed in reverse order: devices first, then this part, then the hub it points
    // to. Keep the declarations in this order.
    TQSeamPart<TQDeviceHub> hubPart(&hub);
    HubDevices devices;
    TQDevice* a = devices.online(QStringLiteral("a"), 2, false);
    TQDevice* b = devices.online(QStringLiteral("b"), 2, false);
    // A spy records only what is emitted after it is created, so both must exist before the first
    // report arrives.
    QSignalSpy statusAll(&hub, &DevMsgDistributor::StatusReportAllGet);
    QSignalSpy lastAll(&hub, &DevMsgDistributor::LastReportAllGet);
    const QByteArray rpt = statusReport();

    // Three devices are asked but only two answer. The second report from a replaces its first, so
    // two are kept and no signal is sent.
    hub.QueryDeviceCount(3);
    hub.RecordStatusReport(const_cast<char*>(rpt.constData()), rpt.size(), a);
    hub.RecordStatusReport(const_cast<char*>(rpt.constData()), rpt.size(), b);
    hub.RecordStatusReport(const_cast<char*>(rpt.constData()), rpt.size(), a);
    QCOMPARE(hub.keptStatusReports(), 2);
    QCOMPARE(statusAll.size(), 0);
    QVERIFY(!hub.statusReportsComplete());

    // The reports kept so far still count under the new number: one more, from b, is enough for
    // the signal, which comes exactly once.
    hub.QueryDeviceCount(2);
    hub.RecordStatusReport(const_cast<char*>(rpt.constData()), rpt.size(), b);
    QCOMPARE(statusAll.size(), 1);
    QVERIFY(hub.statusReportsComplete());

    // Last-record reports count up to the expected number, then start over.
    hub.LastRecordReport();
    QCOMPARE(lastAll.size(), 0);
    hub.LastRecordReport();
    QCOMPARE(lastAll.size(), 1);
    QVERIFY(hub.lastRecordReportsComplete());
    // Two further calls bring the second signal, which shows that the count went back to zero
    // after the first.
    hub.LastRecordReport();
    hub.LastRecordReport();
    QCOMPARE(lastAll.size(), 2);
}

// Covers the whole export: folder, file name, order of devices, a short report and a device that
// no longer exists.
void TestDevHubReport::exportWritesOneFilePerExport()
{
    ModelTestDb db;
    TQAppSettings* s = TQAppSettings::instance();
    s->bool_support_company_VUPO = true;
    // Nothing in this test creates this nested folder, so opening the file below also shows that
    // the export made it.
    const QString folder = db.dir() + QStringLiteral("/reports/new");
    s->fileReport.setValue(folder);

    DevMsgDistributor hub;
    TQSeamPart<TQDeviceHub> hubPart(&hub);
    struct FixedClock : TQClock
    {
        QDateTime now() const override { return QDateTime(QDate(2024, 2, 29), QTime(23, 58, 7)); }
    } clock;
    TQSeamPart<TQClock> clockPart(&clock);
    const QDateTime now = clock.now();
    HubDevices devices;
    TQDevice* a = devices.online(QStringLiteral("first"), 2, false);
    TQDevice* b = devices.online(QStringLiteral("second"), 1, false);
    TQDevice* gone = devices.online(QStringLiteral("gone"), 1, false);
    // Last-record reports as the device sends them (616).
    deliverReport(a, 616, lastRecord(2024, 2, 28, 1, 2, 3, 1) + lastRecord(2024, 2, 27, 4, 5, 6, 2));

    QByteArray ra = statusReport();
    ra[36] = 1;
    ra[300] = 3;
    QByteArray rb = statusReport(100);
    // Recorded in a different order than the devices were created: the file lists second before
    // first, following the arrival of the reports.
    hub.RecordStatusReport(rb.data(), rb.size(), b);
    hub.RecordStatusReport(ra.data(), ra.size(), gone);
    hub.RecordStatusReport(ra.data(), ra.size(), a);
    // Taken off the fixture's list before the delete, so that the list holds no pointer to a
    // deleted device.
    devices.devices.removeOne(gone);
    delete gone; // a device deleted before the export is left out

    hub.ExportStatusReportToFile();
    const QString path = folder + QStringLiteral("/VUPOREPORT20240229235807.txt");
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    const QByteArray expected =
        DevStatusReportFile::deviceLines(QStringLiteral("second"), 1, DevAllStatusRpt(rb.data(), rb.size()),
                                         b->lastRecords(), now)
        + DevStatusReportFile::deviceLines(QStringLiteral("first"), 2, DevAllStatusRpt(ra.data(), ra.size()),
                                           a->lastRecords(), now);
    QCOMPARE(file.readAll(), expected);
    // The expected text was built from lastRecords() itself, so it would also match if report 616
    // had left nothing there. This line checks the delivered values independently.
    QVERIFY(expected.contains("first;06;01;1;2024-02-28;01:02:03;02;2;2024-02-27;04:05:06\r\n"));
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 1);

    // The collection went with the file: nothing more to write.
    QCOMPARE(hub.keptStatusReports(), 0);
    hub.ExportStatusReportToFile();
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 1);
}

// With neither edition flag set, an export resets the completion state without writing. The report
// itself stays kept: no other is recorded before the count of 1 is checked further down.
void TestDevHubReport::exportInOtherEditionsWritesNothing()
{
    ModelTestDb db;
    TQAppSettings* s = TQAppSettings::instance();
    const QString folder = db.dir() + QStringLiteral("/reports");
    s->fileReport.setValue(folder);
    DevMsgDistributor hub;
    TQSeamPart<TQDeviceHub> hubPart(&hub);
    HubDevices devices;
    TQDevice* a = devices.online(QStringLiteral("a"), 1, false);
    const QByteArray rpt = statusReport();
    hub.QueryDeviceCount(1);
    hub.RecordStatusReport(const_cast<char*>(rpt.constData()), rpt.size(), a);
    hub.LastRecordReport();
    QVERIFY(hub.statusReportsComplete() && hub.lastRecordReportsComplete());

    hub.ExportStatusReportToFile();
    QVERIFY(!hub.statusReportsComplete());
    QVERIFY(!hub.lastRecordReportsComplete());
    QVERIFY(QDir(folder).entryList(QDir::Files).isEmpty());

    // QJ names its own file; an unwritable folder writes nothing and keeps
    // the collection.
    s->bool_support_company_QJ = true;
    // A plain file stands where the folder should be, so no report can be created below it,
    // whatever rights the test runs with.
    QFile blocker(db.dir() + QStringLiteral("/file"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    s->fileReport.setValue(blocker.fileName());
    hub.ExportStatusReportToFile();
    QCOMPARE(hub.keptStatusReports(), 1);
    // Back to a usable folder: the kept report is written now without the device having to send it
    // again.
    s->fileReport.setValue(folder);
    hub.ExportStatusReportToFile();
    const QStringList files = QDir(folder).entryList(QDir::Files);
    QCOMPARE(files.size(), 1);
    QVERIFY(files.first().startsWith(QLatin1String("QJREPORT")));
    // No fixed clock is set here, so the time is checked by length alone: 8 letters, 14 digits and
    // 4 characters of extension make 26.
    QCOMPARE(files.first().size(), int(strlen("QJREPORTyyyyMMddhhmmss.txt")));
}

// A report from one device must reach only the cells that show that device, even when another cell
// shows the same channel number.
void TestDevHubReport::reportMarksOnlyTheDevicesCells()
{
    HubSetup s;
    TQDevice* a = s.devices.online(QStringLiteral("a"), 2, false);
    TQDevice* b = s.devices.online(QStringLiteral("b"), 2, false);
    TQGroup* g = s.tree.addGroup(QStringLiteral("g"));
    TQGroupDevice* ga = s.tree.place(g, a, true);
    TQGroupDevice* gb = s.tree.place(g, b, true);
    // Cell 0 shows channel 1 of b, cell 1 channel 1 of a, and cell 2 is empty. Matching by channel
    // number alone would also mark cell 0, and the empty cell has to be passed over.
    s.views.cells = {gb->getChannel(1), ga->getChannel(1), nullptr};

    QByteArray rpt = statusReport();
    // 300 + 1 is the state of channel 1; state 1 brings mark 212 after the clearing calls.
    rpt[301] = 1;
    deliverReport(a, 614, rpt);
    QStringList expected;
    for (const QString& call : kCleared.split(QLatin1Char(' ')))
        expected << QStringLiteral("osd 1 ") + call;
    expected << QStringLiteral("osd 1 212,1,1,1");
    QCOMPARE(s.views.log, expected);
}

// The class is declared in this .cpp, so the .moc include after this line is needed to bring in
// the code generated for Q_OBJECT.
QTEST_MAIN(TestDevHubReport)
#include "tst_devhub_report.moc"
