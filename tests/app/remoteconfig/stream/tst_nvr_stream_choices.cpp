// The rules of the stream pages of recorders with IP channels, hybrid
// recorders and IP cameras as tables, without a window: bitrates of a mask,
// frame rates of an entry, typed bitrates, edition Tavol's suggestions,
// codec options and camera rows, the channel rows and the copy to other
// channels.
#include <NvrStreamChoices.h>

#include <QtTest>

// Table-driven Qt tests of plain functions that work on masks, settings records and channel lists.
// The helpers build the inputs: a mask from bit numbers, a raw record with entries written at
// their byte offsets, and a device with chosen channels connected. Results of one function feed
// the next, as they would on a page: a bitrate list goes on to the position lookup and to the
// suggestion, and the channel rows go on to the choice of the row shown. The copy test works on
// raw bytes and checks the whole target record. The test class has no data members, so no row
// depends on another.
Q_DECLARE_METATYPE(NvrStreamChoices::Stream)

namespace {

using namespace NvrStreamChoices;
using R = TQNetNew_SoleStreamset_t;

// Each number must lie between 0 and 31, since a shift by 32 or more is undefined. For example,
// 21, 22 and 28 give 0x10600000.
quint32 bits(std::initializer_list<int> b)
{
    quint32 m = 0;
    for (int n : b)
        m |= 1u << n;
    return m;
}

QByteArray record()
{
    return ParamRecords::emptyRecord(R::Size);
}

// Writes one entry of the record's table in place; k counts from 0 and must lie within the table.
// The frame rates take one byte each, so they must not exceed 255.
void setEntry(QByteArray& r, int k, int minFps, int maxFps, int width, int height, quint32 mask = 0)
{
    const int at = R::Entries + R::EntrySize * k;
    RecordBytes::write(r, at, 1, quint32(minFps));
    RecordBytes::write(r, at + 1, 1, quint32(maxFps));
    // The two bytes between the frame rates and the width are left as they were, so in a record
    // with filler they keep the filler.
    RecordBytes::write(r, at + 4, 2, quint32(width));
    RecordBytes::write(r, at + 6, 2, quint32(height));
    // The mask is written even when the caller leaves it out, which clears any filler in these
    // four bytes.
    RecordBytes::write(r, at + 8, 4, mask);
}

// A hybrid recorder of 4 analog and 4 IP channels, or a recorder of IP
// channels: the connected channels by number, each with these ability bits.
ChannelRows::Input device(int hybrid, int analog, int channels, const QVector<int>& connected, quint32 ability = 0x7)
{
    ChannelRows::Input in;
    in.channels = channels;
    in.analog = analog;
    in.hybrid = hybrid;
    // The list must have its full size before the loop, which indexes it by channel number. The
    // numbers count from 0 and must be below channels; those not listed keep a default state.
    in.states.resize(channels);
    for (int n : connected)
        in.states[n] = {2, ability};
    // Fixed words keep the expected row texts independent of any translation.
    in.channelWord = QStringLiteral("CH");
    in.ipWord = QStringLiteral("IP");
    return in;
}

// Folds the inSet flag into the text, so that one comparison of string lists checks the order, the
// wording and the flag of all rows.
QStringList texts(const QVector<ChannelRow>& rows)
{
    QStringList out;
    for (const ChannelRow& r : rows)
        out << r.text + (r.inSet ? QString() : QStringLiteral("(no)"));
    return out;
}

} // namespace

class TestNvrStreamChoices : public QObject
{
    Q_OBJECT
private slots:
    void bitratesOfAMask_data();
    void bitratesOfAMask();
    void frameRatesOfAnEntry_data();
    void frameRatesOfAnEntry();
    void resolutionsOffered();
    void typedBitrate_data();
    void typedBitrate();
    void suggestions_data();
    void suggestions();
    void tavolSuggestionApplied_data();
    void tavolSuggestionApplied();
    void codecOptionsAndCameraRows();
    void channelRowsAndTheRowShown_data();
    void channelRowsAndTheRowShown();
    void copyReachesOnlyTargetsWithTheResolution_data();
    void copyReachesOnlyTargetsWithTheResolution();
};

void TestNvrStreamChoices::bitratesOfAMask_data()
{
    QTest::addColumn<Stream>("stream");
    QTest::addColumn<quint32>("mask");
    QTest::addColumn<QVector<int>>("values");
    QTest::addColumn<QVector<int>>("codes");
    QTest::addColumn<int>("lower");
    QTest::addColumn<int>("upper");
    // The codes run parallel to the values, and the list is sorted by value, not by bit: code 28
    // stands for 3072 and so falls between 21 (2048) and 22 (4096). Sorting by bit would put it
    // last and make 3072 the upper bound.
    QTest::newRow("main 21, 22, 28: 3072 in value order")
        << Stream::Main << bits({21, 22, 28}) << QVector<int>{2048, 3072, 4096} << QVector<int>{21, 28, 22} << 2048
        << 4096;
    QTest::newRow("main 22, 28") << Stream::Main << bits({22, 28}) << QVector<int>{3072, 4096} << QVector<int>{28, 22}
                                 << 3072 << 4096;
    // The highest bit is not the highest rate: 28 gives 3072 and 27 gives 12288, so the upper
    // bound must come from the sorted values.
    QTest::newRow("main 27, 28 without 29: upper 12288")
        << Stream::Main << bits({27, 28}) << QVector<int>{3072, 12288} << QVector<int>{28, 27} << 3072 << 12288;
    QTest::newRow("main 21, 28 without 22 keeps 3072")
        << Stream::Main << bits({21, 28}) << QVector<int>{2048, 3072} << QVector<int>{21, 28} << 2048 << 3072;
    QTest::newRow("main 0 and 29") << Stream::Main << bits({0, 29}) << QVector<int>{32, 16384} << QVector<int>{0, 29}
                                   << 32 << 16384;
    // A bit means another rate here than in the main stream: bit 0 is 8 instead of 32, and bit 21
    // is 3072 instead of 2048. Code 23 is the last one.
    QTest::newRow("sub: the 24 codes, 8 to 5120") << Stream::Sub << bits({0, 21, 23}) << QVector<int>{8, 3072, 5120}
                                                  << QVector<int>{0, 21, 23} << 8 << 5120;
    // Bit 28 is set in the mask but must not appear, although the main stream would offer it as
    // 3072.
    QTest::newRow("mobile: bits past the 24 codes offer nothing")
        << Stream::Mobile << bits({3, 24, 28, 31}) << QVector<int>{32} << QVector<int>{3} << 32 << 32;
    QTest::newRow("no bits: empty, no range") << Stream::Main << quint32(0) << QVector<int>{} << QVector<int>{} << 0 << 0;
}

void TestNvrStreamChoices::bitratesOfAMask()
{
    QFETCH(Stream, stream);
    QFETCH(quint32, mask);
    QFETCH(QVector<int>, values);
    QFETCH(QVector<int>, codes);
    QFETCH(int, lower);
    QFETCH(int, upper);
    const Bitrates b = bitrates(stream, mask);
    QCOMPARE(b.values, values);
    QCOMPARE(b.codes, codes);
    QCOMPARE(b.lower, lower);
    QCOMPARE(b.upper, upper);
    // A stored code 28 is found where it is shown, not taken for the first.
    if (codes.contains(28))
        QCOMPARE(b.values[bitratePosition(b, 28)], 3072);
    // None of the masks in the table has bit 30, so the lookup must report it as absent in every
    // row.
    QCOMPARE(bitratePosition(b, 30), -1);
}

// The count is highest minus lowest plus one, so 5 to 15 gives 11 rates, and a stored 6 sits at
// position 1. A stored rate outside the list falls back to position 0, but an empty list has no
// first entry and gives -1.
void TestNvrStreamChoices::frameRatesOfAnEntry_data()
{
    QTest::addColumn<int>("minFps");
    QTest::addColumn<int>("maxFps");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("position");
    QTest::newRow("1-25, stored 30: the first") << 1 << 25 << 30 << 25 << 0;
    QTest::newRow("1-25, stored 25") << 1 << 25 << 25 << 25 << 24;
    QTest::newRow("5-15, stored 6") << 5 << 15 << 6 << 11 << 1;
    QTest::newRow("lowest above highest: empty") << 9 << 3 << 5 << 0 << -1;
}

void TestNvrStreamChoices::frameRatesOfAnEntry()
{
    QFETCH(int, minFps);
    QFETCH(int, maxFps);
    QFETCH(int, stored);
    QFETCH(int, count);
    QFETCH(int, position);
    Entry e;
    e.minFps = minFps;
    e.maxFps = maxFps;
    const QVector<int> rates = frameRates(e);
    QCOMPARE(rates.size(), count);
    // Calling front() on an empty vector is undefined, so the row with no rates must skip this
    // check.
    if (count > 0)
        QCOMPARE(rates.front(), minFps);
    QCOMPARE(frameRatePosition(rates, stored), position);
}

void TestNvrStreamChoices::resolutionsOffered()
{
    // Entries without a width or a height are not offered; the others keep
    // their entry index.
    QByteArray r = record();
    setEntry(r, 0, 1, 25, 1920, 1080);
    // One entry lacks the width and another the height, so testing only one of the two would let
    // an entry through. The entries not set here must stay out as well, or the size below would
    // not be 2.
    setEntry(r, 1, 1, 30, 0, 720);
    setEntry(r, 3, 1, 30, 704, 576);
    setEntry(r, 7, 1, 30, 352, 0);
    const QVector<Resolution> res = resolutions(r);
    QCOMPARE(res.size(), 2);
    QCOMPARE(res[0].text, QStringLiteral("1920x1080"));
    QCOMPARE(res[0].index, 0);
    QCOMPARE(res[1].text, QStringLiteral("704x576"));
    // The second resolution in the list is entry 3 of the record. The index must not be taken for
    // the list position, because the record refers to a resolution by its entry.
    QCOMPARE(res[1].index, 3);
}

// All rows use the bounds 512 and 4096. Text that gives no number falls back to the stored value,
// and that value is clamped too: a stored 9999 comes out as 4096.
void TestNvrStreamChoices::typedBitrate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("expected");
    QTest::newRow("within") << "1000" << 700 << 1000;
    QTest::newRow("above: the upper bound") << "9000" << 700 << 4096;
    QTest::newRow("below: the lower bound") << "10" << 700 << 512;
    QTest::newRow("empty keeps the stored value") << "" << 700 << 700;
    QTest::newRow("empty, stored out of range: clamped") << "" << 9999 << 4096;
    QTest::newRow("no number keeps the stored value") << "abc" << 800 << 800;
}

void TestNvrStreamChoices::typedBitrate()
{
    QFETCH(QString, text);
    QFETCH(int, stored);
    QFETCH(int, expected);
    // The namespace must be spelled out, because inside this class the bare name finds the test
    // method first.
    QCOMPARE(NvrStreamChoices::typedBitrate(text, 512, 4096, stored), expected);
}

// Two different results mean no usable rate: 0 for a known resolution without frames, and -1 for a
// resolution that has no suggestion at all.
void TestNvrStreamChoices::suggestions_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("fps");
    QTest::addColumn<int>("expected");
    QTest::newRow("1920x1080 at 25") << 1920 << 1080 << 25 << 8192;
    QTest::newRow("1920x1080 at 30") << 1920 << 1080 << 30 << 8192;
    QTest::newRow("1280x720 at 2: 767") << 1280 << 720 << 2 << 767;
    QTest::newRow("1280x960 at 14") << 1280 << 960 << 14 << 2048;
    QTest::newRow("720x576 at 1") << 720 << 576 << 1 << 160;
    QTest::newRow("no frames") << 1920 << 1080 << 0 << 0;
    QTest::newRow("704x576: none") << 704 << 576 << 25 << -1;
}

void TestNvrStreamChoices::suggestions()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, fps);
    QFETCH(int, expected);
    QCOMPARE(tavolSuggestion(width, height, fps), expected);
}

// A mode or position of -1 means that part is left alone. At or beyond a bound only the position
// is set; between the bounds the mode is set too, 0 for a listed value and 1 for a typed one.
void TestNvrStreamChoices::tavolSuggestionApplied_data()
{
    QTest::addColumn<quint32>("mask");
    QTest::addColumn<int>("suggestion");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("typed");
    // 512 to 4096: codes 13, 17, 21, 22.
    const quint32 mid = bits({13, 17, 21, 22});
    QTest::newRow("at the upper bound: the last entry") << bits({21, 25}) << 8192 << -1 << 1 << 0;
    QTest::newRow("above the upper bound: the last entry") << mid << 8192 << -1 << 3 << 0;
    // 767 falls between the listed 512 and 1024, so no position fits and the number itself goes
    // into the typed field.
    QTest::newRow("767 within, not listed: typed") << mid << 767 << 1 << -1 << 767;
    QTest::newRow("1024 listed: chosen") << mid << 1024 << 0 << 1 << 0;
    QTest::newRow("at the lower bound: the first") << mid << 512 << -1 << 0 << 0;
    // The -1 has to be caught before the bounds are compared: being below 512, it would otherwise
    // choose the first entry.
    QTest::newRow("none: nothing changes") << mid << -1 << -1 << -1 << 0;
    // With no bits both bounds are 0, so 767 would count as above the upper one and ask for the
    // last entry of an empty list.
    QTest::newRow("empty list: nothing changes") << quint32(0) << 767 << -1 << -1 << 0;
}

void TestNvrStreamChoices::tavolSuggestionApplied()
{
    QFETCH(quint32, mask);
    QFETCH(int, suggestion);
    QFETCH(int, mode);
    QFETCH(int, position);
    QFETCH(int, typed);
    const Applied a = applySuggestion(bitrates(Stream::Main, mask), suggestion);
    QCOMPARE(a.mode, mode);
    QCOMPARE(a.position, position);
    QCOMPARE(a.typed, typed);
}

void TestNvrStreamChoices::codecOptionsAndCameraRows()
{
    QCOMPARE(codecOptions(1).size(), 1);
    QCOMPARE(codecOptions(1)[0].text, 1966);
    QCOMPARE(codecOptions(1)[0].code, 1);
    const QVector<Option> h264 = codecOptions(0);
    QCOMPARE(h264.size(), 3);
    QCOMPARE(h264[0].text, 1965);
    QCOMPARE(h264[2].code, 2);

    // Camera types: 1 and 2 rate control, 2 and 4 the codec.
    const bool rate[] = {false, true, true, false, false, false};
    const bool codec[] = {false, false, true, false, true, false};
    // Goes through types 0 to 5, so the types that show neither row are checked as well.
    for (int t = 0; t < 6; ++t) {
        QCOMPARE(cameraRows(t).rateControl, rate[t]);
        QCOMPARE(cameraRows(t).videoCodec, codec[t]);
    }
    // The third bitrate mode: edition Tavol, a recorder's channel of kind 5.
    QCOMPARE(bitrateModes(true, false, 5), 3);
    // This line and the next two each change one argument of the call above, and each change alone
    // must bring the count back to 2.
    QCOMPARE(bitrateModes(true, true, 5), 2);
    QCOMPARE(bitrateModes(false, false, 5), 2);
    QCOMPARE(bitrateModes(true, false, 4), 2);
    QCOMPARE(suggestedRange(Stream::Main), qMakePair(32, 6144));
    QCOMPARE(suggestedRange(Stream::Sub), qMakePair(8, 3072));
    QCOMPARE(suggestedRange(Stream::Mobile), qMakePair(8, 768));
    QCOMPARE(suggested(Stream::Sub, 3), 194);
    QCOMPARE(suggested(Stream::Mobile, 40), 512);
    // A negative position gives -1 and must not be used as an index.
    QCOMPARE(suggested(Stream::Main, -1), -1);
}

// shownBefore is a channel number counted from 0, while shownRow is a position in the list of
// rows. copyMask has one bit per channel, again counted from 0.
void TestNvrStreamChoices::channelRowsAndTheRowShown_data()
{
    QTest::addColumn<ChannelRows::Input>("in");
    QTest::addColumn<bool>("camera");
    QTest::addColumn<bool>("ipOnly");
    QTest::addColumn<int>("shownBefore");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("shownRow");
    QTest::addColumn<quint64>("copyMask");
    // Channels 0 and 2 are connected, so channel 2 is shown in row 1 and the copy mask is binary
    // 101, or 0x5.
    QTest::newRow("recorder, channels 1 and 3 connected")
        << device(0, 0, 4, {0, 2}) << false << false << 2 << QStringList{"CH1", "CH3"} << 1 << quint64(0x5);
    // Channel 2 was shown but no longer has the ability asked for, so the choice moves to CH2 in
    // row 1, the first able one. The copy mask still holds all three connected channels, 0x7: it
    // does not depend on the ability.
    QTest::newRow("recorder, the shown channel lost its ability: the first able")
        << [] {
               ChannelRows::Input in = device(0, 0, 4, {0, 1, 2});
               in.states[0].ability = 0;
               in.states[2].ability = 0;
               in.ability = 0x1;
               return in;
           }()
        << false << false << 2 << QStringList{"CH1(no)", "CH2", "CH3(no)"} << 1 << quint64(0x7);
    QTest::newRow("recorder, none able: none shown")
        << [] {
               ChannelRows::Input in = device(0, 0, 2, {0}, 0);
               in.ability = 0x1;
               return in;
           }()
        << false << false << 0 << QStringList{"CH1(no)"} << -1 << quint64(0x1);
    // IP channels are numbered from 1 after the analog ones: channel 5 with 4 analog channels
    // reads IP CH2. The mask 0xAF has bits 0 to 3 for the analog channels plus bits 5 and 7.
    // Analog channel 2 is in the list at row 2, yet row 0 is expected.
    QTest::newRow("hybrid 4+4, IP 2 and 4: analog shown returns to the first")
        << device(1, 4, 8, {5, 7}) << false << false << 2 << QStringList{"CH1", "CH2", "CH3", "CH4", "IP CH2", "IP CH4"}
        << 0 << quint64(0xAF);
    QTest::newRow("hybrid: an IP channel shown stays") << device(1, 4, 8, {5, 7}) << false << false << 7
                                                       << QStringList{"CH1", "CH2", "CH3", "CH4", "IP CH2", "IP CH4"}
                                                       << 5 << quint64(0xAF);
    // Leaving the analog channels out changes the rows but not the mask, since copyTargets is
    // given only the input and not the ipOnly flag.
    QTest::newRow("hybrid, mobile: IP channels only") << device(1, 4, 8, {5, 7}) << false << true << 0
                                                      << QStringList{"IP CH2", "IP CH4"} << 0 << quint64(0xAF);
    QTest::newRow("camera: every channel, the shown one kept")
        << [] {
               ChannelRows::Input in = device(0, 0, 2, {});
               // Without any states the rows and the mask must come from the channel count alone.
               in.states.clear();
               return in;
           }()
        << true << false << 1 << QStringList{"CH1", "CH2"} << 1 << quint64(0x3);
}

void TestNvrStreamChoices::channelRowsAndTheRowShown()
{
    QFETCH(ChannelRows::Input, in);
    QFETCH(bool, camera);
    QFETCH(bool, ipOnly);
    QFETCH(int, shownBefore);
    QFETCH(QStringList, rows);
    QFETCH(int, shownRow);
    QFETCH(quint64, copyMask);
    const QVector<ChannelRow> made = channelRows(in, camera, ipOnly);
    QCOMPARE(texts(made), rows);
    // Takes the rows just made, since the result is a position in exactly that list.
    QCOMPARE(rowAfterQuery(made, shownBefore, camera, in), shownRow);
    QCOMPARE(copyTargets(in), copyMask);
}

void TestNvrStreamChoices::copyReachesOnlyTargetsWithTheResolution_data()
{
    QTest::addColumn<Stream>("stream");
    QTest::addColumn<int>("targetEntry");  // where the target has 1280x720; -1: nowhere
    QTest::addColumn<int>("targetAudioPresent");
    // Entry 1 is also where the source has the size, so this row alone could not tell a copied
    // index from a looked-up one; the next row can, because there the target has it at entry 5.
    QTest::newRow("main, the same entry") << Stream::Main << 1 << 1;
    QTest::newRow("main, the resolution elsewhere: the target's index") << Stream::Main << 5 << 1;
    QTest::newRow("main, audio present differs: the target keeps its audio") << Stream::Main << 1 << 0;
    QTest::newRow("main, no such resolution: untouched") << Stream::Main << -1 << 1;
    QTest::newRow("sub: no AMR") << Stream::Sub << 2 << 1;
}

void TestNvrStreamChoices::copyReachesOnlyTargetsWithTheResolution()
{
    QFETCH(Stream, stream);
    QFETCH(int, targetEntry);
    QFETCH(int, targetAudioPresent);
    QByteArray source = record();
    // The source filler runs from 0x40 to 0x71 and the target filler below from 0x90 to 0xAD. The
    // ranges do not overlap, so a filler byte shows which record it came from. The first four
    // bytes stay as emptyRecord made them.
    for (int i = 4; i < R::Size; ++i)
        source[i] = char(0x40 + i % 50);
    // Entries and flags are written after the filler, which would otherwise overwrite them.
    setEntry(source, 1, 1, 30, 1280, 720, bits({13, 17}));
    source[R::Resolution] = 1;
    source[R::AudioPresent] = 1;
    QByteArray target = record();
    for (int i = 4; i < R::Size; ++i)
        target[i] = char(0x90 + i % 30);
    // With the size at another entry, entry 1 of the target stays 1920x1080, so copying the
    // source's index 1 would choose the wrong size. Filler cannot pass for a match: 1280 is
    // 0x0500, and the target's filler bytes are 0x90 or more.
    setEntry(target, 1, 1, 30, 1920, 1080);
    if (targetEntry >= 0)
        setEntry(target, targetEntry, 1, 30, 1280, 720);
    target[R::AudioPresent] = char(targetAudioPresent);
    // QByteArray shares its data until one copy is written to, so this keeps the old bytes while
    // copyRecord changes the target.
    const QByteArray before = target;

    const bool copied = copyRecord(stream, source, 1280, 720, target);
    QCOMPARE(copied, targetEntry >= 0);
    if (!copied) {
        // A refused copy must leave the whole record as it was, so the search for the size has to
        // come before any write.
        QCOMPARE(target, before);
        return;
    }
    QCOMPARE(int(target[R::Resolution]), targetEntry);
    // The byte offsets that must come from the source. The bitrate takes two bytes, so both are
    // listed. AudioPresent is missing on purpose: the target keeps its own flag.
    QVector<int> travelled = {R::Quality, R::BitrateMode, R::Bitrate, R::Bitrate + 1, R::FrameRate, R::BitrateCode};
    if (stream == Stream::Main)
        travelled << R::Amr;
    // The source always has the flag set to 1 here, so the audio byte travels only when both flags
    // agree.
    if (targetAudioPresent == 1)
        travelled << R::Audio;
    for (int i = 0; i < R::Size; ++i) {
        // This byte holds the target's own entry index, which need not match either record, and it
        // was checked above.
        if (i == R::Resolution)
            continue;
        // Every byte outside the list must be unchanged, so a write that strays into the entries
        // or a neighbouring field fails with its offset in the message.
        const QByteArray expected = travelled.contains(i) ? source : before;
        QVERIFY2(target[i] == expected[i], qPrintable(QStringLiteral("byte %1").arg(i)));
    }
}

// Runs the tests without creating an application object, so a test added here must not need one,
// for example for an event loop or widgets.
QTEST_APPLESS_MAIN(TestNvrStreamChoices)
#include "tst_nvr_stream_choices.moc"
