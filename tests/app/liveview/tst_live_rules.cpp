// The live view's pure rules: which stream a tile asks for, the channel
// masks sent to devices, the status marks' geometry and the wall's paging.
#include <DeviceClockSetter.h>
#include <LiveChannelMask.h>
#include <LiveOsdMark.h>
#include <LiveStreamRule.h>
#include <StreamSwitchRule.h>
#include <WallPaging.h>

#include <QDateTime>
#include <QTest>

#include <cstring>

using LiveStreamRule::Inputs;
using LiveStreamRule::Request;

// QtTest keeps table cells as QVariant, so both structs must be known to the meta-type system
// before addColumn and QFETCH name them. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Inputs)
Q_DECLARE_METATYPE(Request)

namespace {

// Sets only what a plain request needs; the other fields keep the defaults of Inputs, so a row
// shows just what differs from them.
Inputs plain(int streamType, int channelNo = 3)
{
    Inputs in;
    in.streamType = streamType;
    in.channelNo = channelNo;
    in.hasDevice = true;
    return in;
}

// Starts from plain, so the channel is 3. The capability bits matter only together with the
// channel record: with record false the rows expect the stream asked for, even when no bit is set.
Inputs nvr(int streamType, uint32_t capability, bool record = true, int deviceClass = 3, int hybrid = 0)
{
    Inputs in = plain(streamType);
    in.deviceClass = deviceClass;
    in.hybridNibble = hybrid;
    in.hasChannelRecord = record;
    in.capability = capability;
    return in;
}

Request req(uint32_t channel, uint8_t stream, uint32_t mode)
{
    Request r;
    r.channel = channel;
    r.stream = stream;
    r.previewMode = mode;
    return r;
}

} // namespace

// QtTest runs these slots in the order declared. A slot ending in _data fills the table for its
// partner, which then runs once per row. The class has no data members, so no row depends on
// another.
class TestLiveRules : public QObject
{
    Q_OBJECT

private slots:
    void clockRecord_data();
    void clockRecord();
    void streamRequest_data();
    void streamRequest();
    void openingStreamType();
    void fallbackStream_data();
    void fallbackStream();
    void colourMask_data();
    void colourMask();
    void reportMask();
    void markSizesByWidth_data();
    void markSizesByWidth();
    void markPlacesAndColours_data();
    void markPlacesAndColours();
    void paging_data();
    void paging();
    void pageNumbers();
    void streamSwitch_data();
    void streamSwitch();
};

// Each row pairs the inputs with the channel, stream and preview mode expected from choose. The
// rows come in two groups: plain devices, then those whose capability bits can replace the stream
// asked for.
void TestLiveRules::streamRequest_data()
{
    QTest::addColumn<Inputs>("in");
    QTest::addColumn<Request>("expected");
    using namespace LiveStreamRule;

    QTest::newRow("recorder, main") << plain(0) << req(3, Main, Plain);
    QTest::newRow("recorder, sub") << plain(1) << req(3, Sub, Plain);
    QTest::newRow("recorder, mobile") << plain(2) << req(3, Mobile, Plain);
    QTest::newRow("recorder, stream type past mobile") << plain(7) << req(3, Mobile, Plain);
    {
        // One Inputs serves three rows. Streaming it into a row stores a copy, so changing it
        // afterwards leaves the earlier rows as they were.
        Inputs in = plain(1, 200);
        in.zeroChannelSupport = true;
        QTest::newRow("zero channel supported") << in << req(0, ZeroChannel, Plain);
        in.zeroChannelSupport = false;
        QTest::newRow("channel 200 without zero channel") << in << req(200, Sub, Plain);
        // Support goes back on so that the lacking device is the only reason left for channel 200
        // to be sent unchanged.
        in.zeroChannelSupport = true;
        in.hasDevice = false;
        QTest::newRow("channel 200 without a device") << in << req(200, Sub, Plain);
    }
    // HasMain, HasSub and HasMobile are bits of one mask. When the bit of the wanted stream is
    // missing, another stream takes its place and the preview mode follows the replacement: sub
    // asked with HasMain alone gives Main with NvrMain.
    QTest::newRow("nvr, sub present") << nvr(1, HasMain | HasSub) << req(3, Sub, NvrSub);
    QTest::newRow("nvr, sub missing: main") << nvr(1, HasMain) << req(3, Main, NvrMain);
    QTest::newRow("nvr, main missing: sub") << nvr(0, HasSub) << req(3, Sub, NvrSub);
    QTest::newRow("nvr, main present") << nvr(0, HasMain) << req(3, Main, NvrMain);
    QTest::newRow("nvr, mobile missing: sub") << nvr(2, HasMain | HasSub) << req(3, Sub, NvrSub);
    // Mobile has no preview mode of its own in these rows; it goes out with NvrSub, as the sub
    // stream does.
    QTest::newRow("nvr, mobile present") << nvr(2, HasMobile) << req(3, Mobile, NvrSub);
    QTest::newRow("nvr, no channel record: as asked") << nvr(1, 0, false) << req(3, Sub, NvrSub);
    // Class 0 with a hybrid nibble of 1 gets the same replacement as class 3. Class 4 in the next
    // row has the same capability bits and keeps its sub stream.
    QTest::newRow("hybrid recorder, sub missing") << nvr(1, HasMain, true, 0, 1) << req(3, Main, NvrMain);
    QTest::newRow("camera class 4 is plain") << nvr(1, HasMain, true, 4) << req(3, Sub, Plain);
    {
        // Channel 200 lies past the device's status records.
        Inputs in = nvr(1, 0, false);
        in.channelNo = 200;
        in.zeroChannelSupport = true;
        QTest::newRow("nvr zero channel keeps stream 4") << in << req(0, ZeroChannel, NvrSub);
    }
}

void TestLiveRules::streamRequest()
{
    QFETCH(Inputs, in);
    QFETCH(Request, expected);
    // The result is compared field by field, so a failure names the field that differs and Request
    // needs no comparison operator.
    const Request got = LiveStreamRule::choose(in);
    QCOMPARE(got.channel, expected.channel);
    QCOMPARE(int(got.stream), int(expected.stream));
    QCOMPARE(got.previewMode, expected.previewMode);
}

void TestLiveRules::openingStreamType()
{
    // The rule is no simple threshold: 3 and 4 open with type 2, while 6, which is larger, gives 1
    // again as 0 and 1 do.
    QCOMPARE(LiveStreamRule::openingStreamType(0), 1);
    QCOMPARE(LiveStreamRule::openingStreamType(1), 1);
    QCOMPARE(LiveStreamRule::openingStreamType(3), 2);
    QCOMPARE(LiveStreamRule::openingStreamType(4), 2);
    QCOMPARE(LiveStreamRule::openingStreamType(6), 1);
}

// The refused stream is a number, the earlier refusals are a mask with bit 1 << stream, and -1
// means that no stream is left to try.
void TestLiveRules::fallbackStream_data()
{
    QTest::addColumn<int>("refused");
    QTest::addColumn<uint>("refusedBefore");
    QTest::addColumn<int>("next");
    using namespace LiveStreamRule;
    QTest::newRow("mobile refused: main") << int(Mobile) << 0u << int(Main);
    // The first three rows are one chain. The mask holds earlier refusals only: main is refused
    // here, yet just the mobile bit is set, and main's bit joins in the next row.
    QTest::newRow("then main refused: sub") << int(Main) << (1u << Mobile) << int(Sub);
    QTest::newRow("then sub refused: none") << int(Sub) << ((1u << Mobile) | (1u << Main)) << -1;
    QTest::newRow("main refused first: sub") << int(Main) << 0u << int(Sub);
    QTest::newRow("sub refused first: main") << int(Sub) << 0u << int(Main);
    // Mobile has not been refused here, yet the answer is -1: mobile can be the first choice but
    // is no fallback.
    QTest::newRow("main and sub refused: never mobile") << int(Sub) << (1u << Main) << -1;
    QTest::newRow("zero channel: none") << int(ZeroChannel) << 0u << -1;
}

void TestLiveRules::fallbackStream()
{
    QFETCH(int, refused);
    QFETCH(uint, refusedBefore);
    QFETCH(int, next);
    QCOMPARE(LiveStreamRule::fallbackStream(refused, refusedBefore), next);
}

// Channels 0 to 31 are a single bit, 1 << channel. From 32 on the value is channel - 0x10000 in 32
// bits: 32 - 65536 is -65504, which reads as 0xFFFF0020 unsigned.
void TestLiveRules::colourMask_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<uint>("mask");
    QTest::newRow("0") << 0 << 0x1u;
    QTest::newRow("31") << 31 << 0x80000000u;
    QTest::newRow("32") << 32 << 0xFFFF0020u;
    QTest::newRow("40") << 40 << uint(40 - 0x10000);
    QTest::newRow("zero channel") << 200 << 0xFFFF00C8u;
}

void TestLiveRules::colourMask()
{
    QFETCH(int, channel);
    QFETCH(uint, mask);
    QCOMPARE(LiveChannelMask::colourMask(channel), mask);
}

void TestLiveRules::reportMask()
{
    QCOMPARE(LiveChannelMask::reportMask({}), 0u);
    // Bits 0, 2 and 31 add up to 0x1 + 0x4 + 0x80000000.
    QCOMPARE(LiveChannelMask::reportMask({0, 2, 31}), 0x80000005u);
    // Channels of 32 and more, the zero channel and nonsense have no bit.
    QCOMPARE(LiveChannelMask::reportMask({32, 63, 200, -1, 1}), 0x2u);
}

void TestLiveRules::markSizesByWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("font");
    QTest::addColumn<int>("spacing");
    // The font steps from 14 to 22 between widths 210 and 211. Below that step the spacing still
    // varies with the width, 18 at 140 and 28 at 210, although the font stays at 14.
    QTest::newRow("210") << 210 << 14 << 28;
    QTest::newRow("211") << 211 << 22 << 30;
    QTest::newRow("140") << 140 << 14 << 18;
    QTest::newRow("1920") << 1920 << 22 << 30;
}

void TestLiveRules::markSizesByWidth()
{
    QFETCH(int, width);
    QFETCH(int, font);
    QFETCH(int, spacing);
    QCOMPARE(LiveOsdMark::fontSize(width), font);
    QCOMPARE(LiveOsdMark::spacing(width), spacing);
    // The item must agree with the separate size functions: it carries the same font, and the H
    // mark is exactly one spacing wide.
    QCOMPARE(LiveOsdMark::item(LiveOsdMark::H, 0, width).fontSize, font);
    const LiveOsdMark::Item h = LiveOsdMark::item(LiveOsdMark::H, 0, width);
    QCOMPARE(h.right - h.left, spacing);
}

void TestLiveRules::markPlacesAndColours_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("flag");
    QTest::addColumn<QString>("letter");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::addColumn<QColor>("colour");
    // Width 400: spacing 30, W/2 - s/2 = 185.
    const QColor red(255, 0, 0), green(0, 255, 0), yellow(255, 255, 0), blue(0, 0, 255);
    QTest::newRow("H") << 213 << 0 << "H" << 185 << 215 << red;
    QTest::newRow("R") << 212 << 1 << "R" << 95 << 219 << red;
    // The flag that means red depends on the type: 1 for I, where 2 is green, but 3 for M, and 1
    // for O.
    QTest::newRow("I alarm") << 192 << 1 << "I" << 155 << 185 << red;
    QTest::newRow("I quiet") << 192 << 2 << "I" << 155 << 185 << green;
    QTest::newRow("M alarm") << 191 << 3 << "M" << 125 << 155 << red;
    QTest::newRow("M quiet") << 191 << 0 << "M" << 125 << 155 << green;
    QTest::newRow("P") << 194 << 0 << "P" << 215 << 245 << yellow;
    QTest::newRow("A") << 195 << 0 << "A" << 245 << 275 << blue;
    QTest::newRow("O") << 204 << 0 << "O" << 275 << 305 << green;
    QTest::newRow("O alarm") << 204 << 1 << "O" << 275 << 305 << red;
    // An unknown type still gives an item: no letter, and a right edge of -1 that lies before the
    // left edge 0. Top, bottom and a red colour are filled in as for the others.
    QTest::newRow("unknown type") << 190 << 0 << "" << 0 << -1 << red;
}

void TestLiveRules::markPlacesAndColours()
{
    QFETCH(int, type);
    QFETCH(int, flag);
    QFETCH(QString, letter);
    QFETCH(int, left);
    QFETCH(int, right);
    QFETCH(QColor, colour);
    const LiveOsdMark::Item item = LiveOsdMark::item(type, flag, 400);
    QCOMPARE(item.letter, letter);
    QCOMPARE(item.left, left);
    QCOMPARE(item.right, right);
    QCOMPARE(item.colour, colour);
    QCOMPARE(item.top, 30);
    QCOMPARE(item.bottom, 52);
}

void TestLiveRules::paging_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("last");
    QTest::addColumn<QVector<int>>("forward");  // starts visited by next from 0
    QTest::addColumn<QVector<int>>("backward"); // starts visited by previous from 0
    // The last column is the index of the last occupied cell, so 20 occupied cells give 19.
    // Forward, 18 + 9 = 27 lies past 19 and wraps to 0; backward, 0 wraps to 18, the start of the
    // last page in use.
    QTest::newRow("9 per page, 20 occupied") << 9 << 19 << QVector<int>{9, 18, 0} << QVector<int>{18, 9, 0};
    QTest::newRow("only cell 3") << 9 << 3 << QVector<int>{0, 0} << QVector<int>{0, 0};
    QTest::newRow("empty wall") << 16 << 0 << QVector<int>{0} << QVector<int>{0};
    QTest::newRow("128 cells, 70 occupied") << 128 << 69 << QVector<int>{0} << QVector<int>{0};
    QTest::newRow("enlarged, 3 occupied") << 1 << 2 << QVector<int>{1, 2, 0} << QVector<int>{2, 1, 0};
    // Cell 7 closes the second page of four. The next start would be 8, past the last occupied
    // cell, so paging wraps to 0 and shows no empty third page.
    QTest::newRow("last cell of a full page") << 4 << 7 << QVector<int>{4, 0} << QVector<int>{4, 0};
}

void TestLiveRules::paging()
{
    QFETCH(int, n);
    QFETCH(int, last);
    QFETCH(QVector<int>, forward);
    QFETCH(QVector<int>, backward);
    int s = 0;
    for (int expected : forward) {
        // Each result is the start for the next step, so a row's list is a walk and not a set of
        // separate cases.
        s = WallPaging::next(s, n, last);
        QCOMPARE(s, expected);
    }
    s = 0;
    for (int expected : backward) {
        s = WallPaging::previous(s, n, last);
        QCOMPARE(s, expected);
    }
}

void TestLiveRules::pageNumbers()
{
    // Pages count from 1: start 18 with 9 per page is 18 / 9 + 1 = 3. An empty wall, with last
    // cell 0, still has one page.
    QCOMPARE(WallPaging::currentPage(18, 9), 3);
    QCOMPARE(WallPaging::lastPage(9, 19), 3);
    QCOMPARE(WallPaging::lastPage(9, 0), 1);
    QCOMPARE(WallPaging::lastPage(64, 69), 2);
    // Stopping the channels of the last page brings the start back.
    QCOMPARE(WallPaging::bounded(18, 9, 10), 9);
    // Cell 10 lies on the page that starts at 9, so that start stays. With last cell 0 only the
    // first page remains and the start falls to 0.
    QCOMPARE(WallPaging::bounded(9, 9, 10), 9);
    QCOMPARE(WallPaging::bounded(9, 9, 0), 0);
}

void TestLiveRules::clockRecord_data()
{
    QTest::addColumn<int>("sizeWord");
    QTest::addColumn<int>("replyBytes");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("outSize"); // 0: nothing to write
    QTest::addColumn<QString>("clock"); // bytes 8 to 14 in hex

    const QDateTime eve(QDate(2031, 12, 31), QTime(23, 59, 58));
    // The clock is the year less 2000 in two bytes, low byte first, then month, day, hour, minute
    // and second: 2031 gives 1f 00, followed by 0c 1f 17 3b 3a.
    QTest::newRow("current layout") << 160 << 160 << eve << 160 << "1f000c1f173b3a";
    QTest::newRow("older layout") << 72 << 160 << eve << 72 << "1f000c1f173b3a";
    // A size word of 100 matches neither layout; the record is written as the 72-byte one, and its
    // size word must then say 72.
    QTest::newRow("unknown size word: older layout") << 100 << 160 << eve << 72 << "1f000c1f173b3a";
    QTest::newRow("year 2000, midnight") << 160 << 160 << QDateTime(QDate(2000, 1, 1), QTime(0, 0))
                                         << 160 << "00000101000000";
    // 2300 - 2000 = 300 = 0x012c, so the year needs its second byte: 2c 01.
    QTest::newRow("year 2300") << 160 << 160
                                         << QDateTime(QDate(2300, 6, 15), QTime(12, 30, 45)) << 160
                                         << "2c01060f0c1e2d";
    // The size word promises 160 bytes but only 72 arrived, so nothing may be written to the
    // device.
    QTest::newRow("short reply") << 160 << 72 << eve << 0 << "";
}

void TestLiveRules::clockRecord()
{
    QFETCH(int, sizeWord);
    QFETCH(int, replyBytes);
    QFETCH(QDateTime, now);
    QFETCH(int, outSize);
    QFETCH(QString, clock);
    QByteArray reply(replyBytes, '\0');
    // Each byte holds its own index, so a byte moved or overwritten by mistake shows up in the
    // compares below. Filling starts at 4 because the size word takes the first four.
    for (int i = 4; i < replyBytes; ++i)
        reply[i] = char(i);
    const uint32_t size = uint32_t(sizeWord);
    std::memcpy(reply.data(), &size, sizeof size);

    const QByteArray out = DeviceClockSetter::stamped(reply, now);
    QCOMPARE(out.size(), outSize);
    if (!outSize)
        return;
    uint32_t written = 0;
    std::memcpy(&written, out.constData(), sizeof written);
    QCOMPARE(int(written), outSize);
    QCOMPARE(QString::fromLatin1(out.mid(8, 7).toHex()), clock);
    // Everything else as the device sent it.
    QCOMPARE(out.mid(4, 4), reply.mid(4, 4));
    // The older layout keeps only the front of a longer reply: for 72 bytes these are bytes 15 to
    // 71, 57 in all.
    QCOMPARE(out.mid(15), reply.mid(15, outSize - 15));
}

void TestLiveRules::streamSwitch_data()
{
    // Input: target, stored, device (-1 none, else its class), status bits,
    // Brelvane, tile shown, load. Plan: refusal text (0 none, -1 nothing
    // happens), wall to mobile first, type kept, type written, tile stream
    // (-1 none), load refusal.
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("deviceClass");
    QTest::addColumn<uint>("bits");
    QTest::addColumn<bool>("brelvane");
    QTest::addColumn<bool>("tile");
    QTest::addColumn<int>("load");
    QTest::addColumn<int>("refusal");
    QTest::addColumn<bool>("wallToMobile");
    QTest::addColumn<int>("memory");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("tileStream");
    QTest::addColumn<bool>("loadRefused");
    QTest::newRow("same stream: nothing") << 1 << 1 << 1 << 0u << false << true << 0 << -1 << false << 1 << 1 << -1 << false;
    QTest::newRow("main, no tile: stored only") << 0 << 2 << 1 << 0u << false << false << 0 << 0 << false << 0 << 0 << -1 << false;
    QTest::newRow("main, tile switches") << 0 << 1 << 0 << 0u << false << true << 0 << 0 << false << 0 << 0 << 0 << false;
    // Load holds back the tile only: the chosen type is still kept and written. Main is held at
    // 91, sub passes at 90, and mobile passes even at 100.
    QTest::newRow("main at load 91: tile keeps") << 0 << 1 << 0 << 0u << false << true << 91 << 0 << false << 0 << 0 << -1 << true;
    QTest::newRow("sub at load 90: tile switches") << 1 << 0 << 0 << 0u << false << true << 90 << 0 << false << 1 << 1 << 1 << false;
    QTest::newRow("mobile at load 100: no guard") << 2 << 0 << 0 << 0u << false << true << 100 << 0 << false << 2 << 2 << 2 << false;
    // For class 3, bit 0x2 stands for sub and 0x4 for mobile; a missing bit refuses the change
    // with text 1790 for sub and 1789 for mobile. The type columns of refused rows are not
    // compared.
    QTest::newRow("class 3 without sub bit") << 1 << 0 << 3 << 0x4u << false << true << 0 << 1790 << false << 0 << 0 << -1 << false;
    QTest::newRow("class 3 with sub bit") << 1 << 0 << 3 << 0x2u << false << true << 0 << 0 << false << 1 << 1 << 1 << false;
    QTest::newRow("class 3 without mobile bit") << 2 << 0 << 3 << 0x2u << false << false << 0 << 1789 << false << 0 << 0 << -1 << false;
    QTest::newRow("class 3, no status record (zero channel)") << 2 << 0 << 3 << 0u << false << false << 0 << 1789 << false << 0 << 0 << -1 << false;
    QTest::newRow("class 1 has every stream") << 2 << 0 << 1 << 0u << false << false << 0 << 0 << false << 2 << 2 << -1 << false;
    QTest::newRow("class 4 has every stream") << 1 << 0 << 4 << 0u << false << false << 0 << 0 << false << 1 << 1 << -1 << false;
    QTest::newRow("no device: every stream") << 2 << 0 << -1 << 0u << false << true << 0 << 0 << false << 2 << 2 << 2 << false;
    // In the Brelvane rows the type written can differ from the type kept. Classes 0, 3 and 4
    // write mobile; classes 1 and 6 and no device write sub. Only a switch to main asks for the
    // wall to go to mobile first.
    QTest::newRow("Brelvane main, class 1: row sub") << 0 << 2 << 1 << 0u << true << true << 0 << 0 << true << 0 << 1 << 0 << false;
    QTest::newRow("Brelvane main, class 0: row mobile") << 0 << 1 << 0 << 0u << true << true << 0 << 0 << true << 0 << 2 << 0 << false;
    QTest::newRow("Brelvane main, class 4: row mobile") << 0 << 1 << 4 << 0u << true << false << 0 << 0 << true << 0 << 2 << -1 << false;
    QTest::newRow("Brelvane main, no device: row sub") << 0 << 1 << -1 << 0u << true << false << 0 << 0 << true << 0 << 1 << -1 << false;
    QTest::newRow("Brelvane sub, class 3: row mobile") << 1 << 0 << 3 << 0x2u << true << false << 0 << 0 << false << 1 << 2 << -1 << false;
    QTest::newRow("Brelvane sub, class 6: row sub") << 1 << 0 << 6 << 0u << true << false << 0 << 0 << false << 1 << 1 << -1 << false;
}

void TestLiveRules::streamSwitch()
{
    QFETCH(int, target);
    QFETCH(int, stored);
    QFETCH(int, deviceClass);
    QFETCH(uint, bits);
    QFETCH(bool, brelvane);
    QFETCH(bool, tile);
    QFETCH(int, load);
    QFETCH(int, refusal);
    QFETCH(bool, wallToMobile);
    QFETCH(int, memory);
    QFETCH(int, row);
    QFETCH(int, tileStream);
    QFETCH(bool, loadRefused);
    StreamSwitchRule::Input in;
    in.target = target;
    in.stored = stored;
    in.hasDevice = deviceClass >= 0;
    // Without a device the class becomes 0, the same as a real class 0, so the rule has to look at
    // hasDevice: for Brelvane main, class 0 writes mobile but no device writes sub.
    in.deviceClass = qMax(0, deviceClass);
    in.capability = bits;
    in.brelvane = brelvane;
    in.tileShown = tile;
    in.loadPercent = load;
    const StreamSwitchRule::Plan p = StreamSwitchRule::plan(in);
    QCOMPARE(p.changes, refusal == 0);
    // Both -1 and a text number mean that nothing changes. They differ in the text: 0 when the
    // stream is already the stored one, the number when the device lacks it.
    QCOMPARE(p.refusalText, qMax(0, refusal));
    if (!p.changes)
        return;
    QCOMPARE(p.wallToMobile, wallToMobile);
    QCOMPARE(p.memoryType, memory);
    QCOMPARE(p.rowType, row);
    QCOMPARE(p.tileStream, tileStream);
    QCOMPARE(p.loadRefused, loadRefused);
}

// No application object is created, so tests added here cannot rely on an event loop or widgets.
QTEST_APPLESS_MAIN(TestLiveRules)
#include "tst_live_rules.moc"
