// The display pages' rules as tables, without a window or a device: the
// record parameter page's rows, forms and stream entries, the lens shading
// page's OD rule, the analog channel page's bound and table rows, and the
// cells of the two status tables.
#include <AnalogCh.h>
#include <ChannelInfo.h>
#include <LensShade.h>
#include <PreviewChannelRules.h>
#include <RecParaPage.h>
#include <RecordInfo.h>
#include <StatusTablePage.h>

#include <DeviceTestSupport.h>
#include <TQDeviceKind.h>

#include <QtTest>

namespace {

// The zero fill matters: a test that sets a few fields relies on the rest reading as 0, and a name
// shorter than its field ends at a NUL already there.
QByteArray record(int size)
{
    QByteArray r(size, '\0');
    RecordBytes::write(r, 0, 4, quint32(size));
    return r;
}

// "c" a connected IP channel, "." one that is not.
ChannelRows::Input input(int channels, int analog, int hybrid, const char* states)
{
    ChannelRows::Input in;
    in.channels = channels;
    in.analog = analog;
    in.hybrid = hybrid;
    in.channelWord = QStringLiteral("C");
    in.ipWord = QStringLiteral("IP");
    // One state per character, so the text's length and not `channels` decides how many states
    // there are: "" leaves the list empty, while "c.cc.c" gives 2, 0, 2, 2, 0, 2.
    for (const char* s = states; *s; ++s)
        in.states.append({*s == 'c' ? 2 : 0, 0});
    return in;
}

// "text:channel" per row, "*" after the channels outside the channel set.
QString describe(const QVector<ChannelRow>& rows)
{
    // Text, channel number, set membership and row order all end up in one string, so a single
    // comparison covers them. A row {"C2", 1, false} becomes "C2:1*", and no rows give an empty
    // string.
    QStringList out;
    for (const ChannelRow& r : rows)
        out << QStringLiteral("%1:%2%3").arg(r.text).arg(r.channel).arg(r.inSet ? "" : "*");
    return out.join(QLatin1Char(' '));
}

} // namespace

// Qt Test pairs each `_data` slot with the slot of the same name and runs that slot once per row.
// Column names and types must match the QFETCH lines, or the fetch fails at run time.
class TestDisplayRules : public QObject
{
    Q_OBJECT
private slots:
    void recordParameterRows_data();
    void recordParameterRows();
    void preRecordingForm_data();
    void preRecordingForm();
    void recordStreamEntries_data();
    void recordStreamEntries();
    void lensShadeOptions_data();
    void lensShadeOptions();
    void analogChannelsServed_data();
    void analogChannelsServed();
    void analogChannelTableRow_data();
    void analogChannelTableRow();
    void statusRowsKeepTheirNumbers();
    void channelStatusCells_data();
    void channelStatusCells();
    void recordingStatusCells_data();
    void recordingStatusCells();
    void previewChannelChoice_data();
    void previewChannelChoice();

private:
    // A member, so it is constructed before the first row runs and outlives the last one.
    NumberedTexts m_texts;
};

// The expected rows use the notation of `describe`. Channel numbers are zero-based and run through
// analog and IP channels alike, while the shown text counts from 1.
void TestDisplayRules::recordParameterRows_data()
{
    QTest::addColumn<int>("deviceClass");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("analog");
    QTest::addColumn<int>("hybrid");
    QTest::addColumn<QString>("states");
    QTest::addColumn<QString>("rows");
    QTest::newRow("recorder: every channel") << 0 << 4 << 4 << 0 << "" << "C1:0 C2:1 C3:2 C4:3";
    // Analog channels 0 to 3 carry the "*", and the IP names start again at 1, so channel 4 reads
    // "IP C1". One IP channel of the four is connected, yet all four are listed: on this device
    // the connection state does not filter the rows.
    QTest::newRow("hybrid 8/4: analog channels outside the set, then every IP channel")
        << 0 << 8 << 4 << 1 << ".....c.."
        << "C1:0* C2:1* C3:2* C4:3* IP C1:4 IP C2:5 IP C3:6 IP C4:7";
    // Here the state does filter. Indexes 1 and 4 are "." and lose their rows, but the channels
    // after them are not renumbered: index 2 is still "C3:2".
    QTest::newRow("network recorder, channels 2 and 5 not connected")
        << 3 << 6 << 0 << 0 << "c.cc.c" << "C1:0 C3:2 C4:3 C6:5";
    QTest::newRow("network recorder, nothing connected") << 3 << 3 << 0 << 0 << "..." << "";
    // The IP rows continue the analog count instead of starting again: with two analog channels,
    // index 2 is "C3-IP" and not "IP C1".
    QTest::newRow("another hybrid nibble: -IP after the analog channels")
        << 0 << 4 << 2 << 2 << "" << "C1:0 C2:1 C3-IP:2 C4-IP:3";
    QTest::newRow("camera") << 4 << 1 << 0 << 0 << "" << "C1:0";
}

void TestDisplayRules::recordParameterRows()
{
    QFETCH(int, deviceClass);
    QFETCH(int, channels);
    QFETCH(int, analog);
    QFETCH(int, hybrid);
    QFETCH(QString, states);
    QFETCH(QString, rows);
    // The counts go to `rows` twice, in the facts and in the input. Both are filled from the same
    // columns, so the two can't contradict each other.
    RemoteDeviceFacts f;
    f.classNibble = deviceClass;
    f.channels = channels;
    f.analog = analog;
    f.hybrid = hybrid;
    // Kept in a named variable so that the pointer from constData() stays valid while `input`
    // walks it.
    const QByteArray s = states.toLatin1();
    QCOMPARE(describe(RecParaPage::rows(f, input(channels, analog, hybrid, s.constData()))), rows);
}

// For classes 0 and 1 the variant decides: 2 and 3 give the per-channel form, 0 and 1 don't. Class
// 3 has that form even with variant 0, and class 4 with variant 0 does not.
void TestDisplayRules::preRecordingForm_data()
{
    QTest::addColumn<int>("deviceClass");
    QTest::addColumn<int>("variant");
    QTest::addColumn<bool>("perChannel");
    QTest::newRow("recorder") << 0 << 0 << false;
    QTest::newRow("recorder, variant 2") << 0 << 2 << true;
    QTest::newRow("recorder, variant 3") << 1 << 3 << true;
    QTest::newRow("recorder, variant 1") << 0 << 1 << false;
    QTest::newRow("network recorder") << 3 << 0 << true;
    QTest::newRow("camera") << 4 << 0 << false;
}

void TestDisplayRules::preRecordingForm()
{
    QFETCH(int, deviceClass);
    QFETCH(int, variant);
    QFETCH(bool, perChannel);
    RemoteDeviceFacts f;
    f.classNibble = deviceClass;
    f.variant = variant;
    QCOMPARE(RecParaPage::perChannelForm(f), perChannel);
}

// `stored` is the value in the record, `entry` the list index shown for it, and `saved` the value
// behind that index. The two values may differ: 2 without the extra entry shows index 1, which
// stands for 1.
void TestDisplayRules::recordStreamEntries_data()
{
    QTest::addColumn<bool>("extraEntry");
    QTest::addColumn<bool>("pekro");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("saved"); // what the shown entry stores
    QTest::newRow("main stream") << false << false << 0 << 0 << 0;
    QTest::newRow("sub stream") << false << false << 1 << 1 << 1;
    QTest::newRow("2 without the extra entry shows the second, stores 1") << false << false << 2 << 1 << 1;
    QTest::newRow("2 with the extra entry") << true << false << 2 << 1 << 2;
    QTest::newRow("1 with the extra entry shows it, stores 2") << true << false << 1 << 1 << 2;
    QTest::newRow("any other non-zero value") << false << false << 200 << 1 << 1;
    // The third entry, index 2, has a value of its own. Stored and saved are equal here, so the
    // choice survives being saved and shown again.
    QTest::newRow("pekro's entry stores a value that shows it again") << false << true
                                                                      << RecParaPage::DoubleStream << 2
                                                                      << RecParaPage::DoubleStream;
}

void TestDisplayRules::recordStreamEntries()
{
    QFETCH(bool, extraEntry);
    QFETCH(bool, pekro);
    QFETCH(int, stored);
    QFETCH(int, entry);
    QFETCH(int, saved);
    const QVector<int> values = RecParaPage::streamValues(extraEntry, pekro);
    // The third value comes with `pekro` alone. The extra entry leaves the count at two and
    // changes what the second one stores, from 1 to 2.
    QCOMPARE(values.size(), pekro ? 3 : 2);
    const int shown = RecParaPage::streamEntry(values, quint32(stored));
    // Compared before `values` is indexed: a failing QCOMPARE leaves the function, so the next
    // line runs with the expected index, which lies inside the list.
    QCOMPARE(shown, entry);
    QCOMPARE(values[shown], saved);
}

// -1 stands for a stored byte that matches no list entry. It must not be taken for "off": of these
// three values, 0 alone withdraws the options.
void TestDisplayRules::lensShadeOptions_data()
{
    QTest::addColumn<int>("od");
    QTest::addColumn<bool>("offered");
    QTest::newRow("off") << 0 << false;
    QTest::newRow("on") << 1 << true;
    QTest::newRow("a byte outside the list counts as on") << -1 << true;
}

void TestDisplayRules::lensShadeOptions()
{
    QFETCH(int, od);
    QFETCH(bool, offered);
    QCOMPARE(LensShade::optionsOffered(od), offered);
}

// The count passes unchanged up to 64 and stays at 64 above it. The rows at 64 and 65 pin the
// edge, and 255 is the largest number one byte can report.
void TestDisplayRules::analogChannelsServed_data()
{
    QTest::addColumn<int>("reported");
    QTest::addColumn<int>("served");
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("four") << 4 << 4;
    QTest::newRow("all the slots") << 64 << 64;
    QTest::newRow("more than the slots") << 65 << 64;
    QTest::newRow("a count byte of 255") << 255 << 64;
}

void TestDisplayRules::analogChannelsServed()
{
    QFETCH(int, reported);
    QFETCH(int, served);
    QCOMPARE(AnalogCh::served(reported), served);
}

void TestDisplayRules::analogChannelTableRow_data()
{
    QTest::addColumn<QByteArray>("name");  // the 20 name bytes
    QTest::addColumn<int>("state");
    QTest::addColumn<QStringList>("row");
    // The explicit length of 9 (4 + 1 + 4) keeps the bytes after the NUL. Built from the bare
    // literal, the array would stop at "Gate" and the row would no longer show that "junk" is
    // ignored.
    QTest::newRow("name up to its NUL, on") << QByteArray("Gate\0junk", 9) << 1 << QStringList{"C3", "Gate", "on"};
    QTest::newRow("a state other than 1 is on") << QByteArray("Yard") << 7 << QStringList{"C3", "Yard", "on"};
    QTest::newRow("off") << QByteArray("Yard") << 0 << QStringList{"C3", "Yard", "off"};
    // Twenty letters leave no room for a NUL, so the reader has to stop at the field's width.
    // Reading on to the next NUL could run past the field into other bytes of the record.
    QTest::newRow("a name filling its field ends there") << QByteArray("ABCDEFGHIJKLMNOPQRST") << 0
                                                         << QStringList{"C3", "ABCDEFGHIJKLMNOPQRST", "off"};
    QTest::newRow("markup is plain text") << QByteArray("<b>x</b>") << 0 << QStringList{"C3", "<b>x</b>", "off"};
}

void TestDisplayRules::analogChannelTableRow()
{
    QFETCH(QByteArray, name);
    QFETCH(int, state);
    QFETCH(QStringList, row);
    QByteArray r = record(AnalogCh::RecordSize);
    // As many bytes are replaced as are put in, so the record keeps its size and the fields behind
    // the name keep their offsets.
    r.replace(AnalogCh::NameAt, name.size(), name);
    r[AnalogCh::StateAt] = char(state);
    // The channel passed is zero-based: 2 gives "C3" in the first cell.
    QCOMPARE(AnalogCh::tableRow(2, r, QStringLiteral("C"), QStringLiteral("off"), QStringLiteral("on")), row);
}

void TestDisplayRules::statusRowsKeepTheirNumbers()
{
    // Channel 2 (offset-4 word 0) has no row; the channels after it keep
    // their numbers, the IP channels counted from the analog count.
    QVector<QByteArray> records;
    for (int i = 0; i < 6; ++i) {
        QByteArray r = record(RecordInfo::RecordSize);
        // The top bit alone marks the other channels. The word must be tested for non-zero as an
        // unsigned number; read as signed, 0x80000000 is negative and a "greater than 0" test
        // would drop these rows.
        RecordBytes::write(r, 4, 4, i == 2 ? 0 : 0x80000000u);
        records.append(r);
    }
    // Adds no cells of its own, so each row holds just the name that `rows` puts in front. A
    // further cell would show up behind a "|" in the joined text.
    const auto first = [](int, int, const QByteArray&) { return QStringList(); };
    QStringList names;
    for (const QStringList& row : StatusTablePage::rows(records, 4, first))
        names << row.join(QLatin1Char('|'));
    // With four analog channels, indexes 0, 1 and 3 give the numbers 1, 2 and 4 after text 1487.
    // Indexes 4 and 5 give IP numbers 1 and 2, as 4 - 4 + 1 = 1.
    QCOMPARE(names, (QStringList{"t14871", "t14872", "t14874", "IPt14871", "IPt14872"}));
    QVERIFY(StatusTablePage::rows({}, 4, first).isEmpty());
}

// `streams` is a bit mask, bit 0 for stream 1: 0x1 fills the first stream cell, 0x6 the second and
// third. Bits 0 and 1 of `flags` set the last two cells in the same way, so 0x2 marks the last one
// alone.
void TestDisplayRules::channelStatusCells_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("streams");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QByteArray>("text"); // bytes 12 to 47
    QTest::addColumn<QStringList>("cells");
    const QString none = QStringLiteral("t2130");
    const QString stream1 = QStringLiteral("1920 x 1080, 25Fps, 4096Kbps");
    QTest::newRow("analog channel on, stream 1 only") << 1 << 1 << 0x1 << 0 << QByteArray("Gate")
                                                      << QStringList{"Gate", "t1494", stream1, none, none, none, none};
    QTest::newRow("analog channel off") << 3 << 0 << 0 << 0 << QByteArray("")
                                        << QStringList{"", "t1493", none, none, none, none, none};
    // Index 4 is the first one past the four analog channels, and there the state texts change: on
    // and off read t179 and t178 instead of t1494 and t1493.
    QTest::newRow("IP channel on (the fifth of 4/8)") << 4 << 1 << 0 << 0x3 << QByteArray("Cam")
                                                      << QStringList{"Cam", "t179", none, none, none, "t2131", "t2131"};
    QTest::newRow("IP channel off") << 5 << 0 << 0 << 0x2 << QByteArray("Cam")
                                    << QStringList{"Cam", "t178", none, none, none, none, "t2131"};
    QTest::newRow("streams 2 and 3, a bit rate above 2^31 unsigned")
        << 0 << 1 << 0x6 << 0 << QByteArray("x")
        << QStringList{"x", "t1494", none, "704 x 576, 15Fps, 0Kbps", "352 x 288, 12Fps, 4294967295Kbps", none, none};
    // 36 letters fill bytes 12 to 47 completely. The width of stream 1 starts at byte 48, so a
    // reader looking for a NUL would run into it.
    QTest::newRow("a text without NUL ends at byte 47")
        << 0 << 0 << 0 << 0 << QByteArray(36, 'A') << QStringList{QString(36, 'A'), "t1493", none, none, none, none, none};
}

void TestDisplayRules::channelStatusCells()
{
    QFETCH(int, channel);
    QFETCH(int, state);
    QFETCH(int, streams);
    QFETCH(int, flags);
    QFETCH(QByteArray, text);
    QFETCH(QStringList, cells);
    QByteArray r = record(ChannelInfo::RecordSize);
    r.fill('B', ChannelInfo::RecordSize); // nothing past the fields may show
    // The fill above also overwrote the length that `record` had stored, so it is written again.
    RecordBytes::write(r, 0, 4, ChannelInfo::RecordSize);
    RecordBytes::write(r, 4, 4, 1);
    r[8] = char(state);
    r[9] = char(flags);
    r[10] = char(streams);
    // Cleared before the text goes in, so that a shorter text ends at a NUL and not at a "B":
    // "Gate" takes bytes 12 to 15 and byte 16 is 0.
    r.replace(12, 36, QByteArray(36, '\0'));
    r.replace(12, text.size(), text);
    const quint16 widths[] = {1920, 704, 352}, heights[] = {1080, 576, 288};
    const quint32 rates[] = {4096, 0, 0xFFFFFFFFu};
    const quint8 fps[] = {25, 15, 12};
    // All three streams get their figures whatever the mask says. A stream whose bit is clear must
    // therefore show t2130 although its numbers are present. Stream 2 has its width at 50, height
    // at 58, rate at 68 and frame rate at 81.
    for (int k = 0; k < 3; ++k) {
        RecordBytes::write(r, 48 + 2 * k, 2, widths[k]);
        RecordBytes::write(r, 56 + 2 * k, 2, heights[k]);
        RecordBytes::write(r, 64 + 4 * k, 4, rates[k]);
        RecordBytes::write(r, 80 + k, 1, fps[k]);
    }
    QCOMPARE(ChannelInfo::cells(channel, 4, r), cells);
}

void TestDisplayRules::recordingStatusCells_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("rate");
    QTest::addColumn<quint32>("number");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QStringList>("cells");
    QTest::newRow("recording the video stream") << 1 << 0 << 25 << 4096u << 1920 << 1080
                                                << QStringList{"t1494", "t623", "25", "4096", "1920 x 1080"};
    QTest::newRow("kind 1 is the compound stream") << 0 << 1 << 0 << 0u << 0 << 0
                                                   << QStringList{"t1493", "Compound Stream", "0", "0", "0 x 0"};
    // State 7 and kind 200 show that both bytes are tested for non-zero, not for 1. The numbers
    // are the largest their fields hold, so a signed read would show -1 in place of 255,
    // 4294967295 or 65535.
    QTest::newRow("any non-zero kind") << 7 << 200 << 255 << 0xFFFFFFFFu << 65535 << 1
                                       << QStringList{"t1494", "Compound Stream", "255", "4294967295", "65535 x 1"};
}

void TestDisplayRules::recordingStatusCells()
{
    QFETCH(int, state);
    QFETCH(int, kind);
    QFETCH(int, rate);
    QFETCH(quint32, number);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QStringList, cells);
    // Bytes that are not set below stay 0. `number` is a quint32 column because 4294967295 does
    // not fit an int.
    QByteArray r = record(RecordInfo::RecordSize);
    RecordBytes::write(r, 4, 4, 1);
    r[8] = char(state);
    r[9] = char(kind);
    r[10] = char(rate);
    RecordBytes::write(r, 12, 4, number);
    RecordBytes::write(r, 16, 2, quint32(width));
    RecordBytes::write(r, 18, 2, quint32(height));
    QCOMPARE(RecordInfo::cells(0, 4, r), cells);
}

// `refused` is about choosing a channel in the list, `editable` about the page with that channel
// shown. They are separate answers: a channel can be free to choose and still not be editable, as
// when its record has not come.
void TestDisplayRules::previewChannelChoice_data()
{
    // Rows "C1:0 C2:1*": channel 1 outside the channel set.
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("deviceClass");
    QTest::addColumn<int>("channel"); // the channel shown, -1 none
    QTest::addColumn<bool>("held");   // its record came
    QTest::addColumn<bool>("refused"); // choosing the channel
    QTest::addColumn<bool>("editable");
    using P = PreviewChannelRules::Page;
    const int nvr = DeviceKind::IpChannelRecorder, hybrid = DeviceKind::Recorder, camera = DeviceKind::IpCamera;
    // Live display and privacy zones share one set of expectations, so both run through the same
    // four rows. Outside the set, the network recorder refuses the channel and the hybrid one
    // accepts it; image control, below, refuses it on the hybrid too.
    for (P page : {P::LiveDisplay, P::PrivacyZones}) {
        const QString name = page == P::LiveDisplay ? "live display" : "privacy zones";
        QTest::newRow(qPrintable(name + ", network recorder, in the set")) << int(page) << nvr << 0 << true << false << true;
        QTest::newRow(qPrintable(name + ", network recorder, outside the set"))
            << int(page) << nvr << 1 << true << true << false;
        QTest::newRow(qPrintable(name + ", hybrid recorder, outside the set"))
            << int(page) << hybrid << 1 << true << false << true;
        QTest::newRow(qPrintable(name + ", camera")) << int(page) << camera << 0 << true << false << true;
    }
    QTest::newRow("image control, hybrid recorder, outside the set") << int(P::ImageControl) << hybrid << 1 << true << true << false;
    QTest::newRow("image control, network recorder, in the set") << int(P::ImageControl) << nvr << 0 << true << false << true;
    QTest::newRow("no record of the channel") << int(P::LiveDisplay) << nvr << 0 << false << false << false;
    QTest::newRow("no channel shown") << int(P::PrivacyZones) << hybrid << -1 << true << false << false;
    // Channel 7 lies beyond the two rows. `editable` has to answer false for it, as it does for
    // -1, even though a record is held.
    QTest::newRow("a channel without a row") << int(P::LiveDisplay) << hybrid << 7 << true << false << false;
}

void TestDisplayRules::previewChannelChoice()
{
    QFETCH(int, page);
    QFETCH(int, deviceClass);
    QFETCH(int, channel);
    QFETCH(bool, held);
    QFETCH(bool, refused);
    QFETCH(bool, editable);
    // Each row's position equals its channel number, which is what lets the test look a row up by
    // channel.
    const QVector<ChannelRow> rows{{"C1", 0, true}, {"C2", 1, false}};
    const auto p = PreviewChannelRules::Page(page);
    // For -1 and 7 there is no row to ask about, and indexing would run outside the vector. The
    // `refused` column has no effect in those rows.
    if (channel >= 0 && channel < rows.size())
        QCOMPARE(PreviewChannelRules::refused(p, deviceClass, rows[channel]), refused);
    QCOMPARE(PreviewChannelRules::editable(p, deviceClass, rows, channel, held), editable);
}

// Supplies main(). The .moc include after it is needed because the Q_OBJECT class is defined in
// this source file and not in a header.
QTEST_MAIN(TestDisplayRules)
#include "tst_display_rules.moc"
