// The older recorders' stream list rules as tables, without a window: which
// resolutions, modes, frame rates and bitrates a device is offered, and how
// list positions and record codes map both ways.
#include <MainStreamChoices.h>
#include <StreamDeviceFacts.h>
#include <SubStreamChoices.h>

#include <QtTest>

// Runs the choice functions of MainStreamChoices and SubStreamChoices over made-up devices and
// compares what they return with literal tables. A row starts from recorder() or oneResolution(),
// is adjusted through with(), and reaches its check as a StreamDeviceFacts column; main-stream
// bitrate rows add a BitrateInput built by input(). Where codes are stored, the checks go in both
// directions: position to code, then code back to position. The device facts are plain values
// copied into the rows, so the tests share no state and can run in any order. Both types are
// declared as metatypes because QTest::addColumn keeps its values in QVariant-style storage.
Q_DECLARE_METATYPE(StreamDeviceFacts)
Q_DECLARE_METATYPE(MainStreamChoices::BitrateInput)

namespace {

using namespace MainStreamChoices;

// A class-0 recorder of another version than the one-resolution kind.
StreamDeviceFacts recorder(int type = 0, quint32 code = 0x54510000, quint32 version = 0x00040100)
{
    // Fields not set here keep the defaults of StreamDeviceFacts, and many rows lean on them: a
    // device whose standard is left alone is expected to act as PAL, and one whose class is left
    // alone as class 0. A changed default would shift expectations across the whole table set.
    StreamDeviceFacts d;
    d.code = code;
    d.version = version;
    d.resolutionType = type;
    d.channels = 4;
    return d;
}

StreamDeviceFacts oneResolution()
{
    // The version alone makes the difference: a type 0 recorder with the default version is
    // offered three resolutions, this one a single entry.
    return recorder(0, 0x54510000, 0x00010300);
}

StreamDeviceFacts with(StreamDeviceFacts d, const std::function<void(StreamDeviceFacts&)>& change)
{
    // The device is taken by value, so the change lands on a copy and the caller's base stays as
    // it was. That lets calls nest, as in with(budgets(recorder(0)), ...), and lets one base serve
    // several rows.
    change(d);
    return d;
}

QStringList list(std::initializer_list<const char*> items)
{
    // Returns a real QStringList because Qt Test checks the type of a streamed value against its
    // column; a bare brace list would not fit. The items are read as Latin-1, so keep them to
    // plain ASCII.
    QStringList l;
    for (const char* i : items)
        l << QString::fromLatin1(i);
    return l;
}

QStringList numbers(int from, int to)
{
    // Both ends are included: numbers(15, 30) gives 16 entries. A start above the end gives an
    // empty list.
    QStringList l;
    for (int i = from; i <= to; ++i)
        l << QString::number(i);
    return l;
}

BitrateInput input(int resolutionPosition, int resolutions, const QString& text, int fps, int modePosition = -1)
{
    // modePosition is a place in the device's mode list, not the mode number. Type 7 offers modes
    // 2 and 3, so position 1 there means mode 3; the default -1 means that no mode is chosen.
    BitrateInput in;
    in.modePosition = modePosition;
    in.resolutionPosition = resolutionPosition;
    in.resolutions = resolutions;
    in.resolutionText = text;
    in.frameRate = fps;
    return in;
}

} // namespace

// Qt Test runs the private slots in the order they are declared and pairs them by name: foo_data()
// fills the table, then foo() runs once per row. Both names must be declared here and match
// exactly, or the test slot runs without its rows and QFETCH finds no data. Slots without a _data
// partner run once.
class TestStreamChoices : public QObject
{
    Q_OBJECT
private slots:
    void resolutionLists_data();
    void resolutionLists();
    void resolutionCodes_data();
    void resolutionCodes();
    void modeLists_data();
    void modeLists();
    void frameRateLists_data();
    void frameRateLists();
    void frameRatesFollowTheResolution_data();
    void frameRatesFollowTheResolution();
    void frameRateStored_data();
    void frameRateStored();
    void bitrateLists_data();
    void bitrateLists();
    void bitrateCodesBothWays_data();
    void bitrateCodesBothWays();
    void emptyListsKeepTheRecord();
    void restoreUnderANewModeIsPure();
    void frameBudget_data();
    void frameBudget();

    void subFrameRateMaximum_data();
    void subFrameRateMaximum();
    void subCodes_data();
    void subCodes();
    void subBitratesByFrameRate_data();
    void subBitratesByFrameRate();
    void fastChannelRule_data();
    void fastChannelRule();
    void subBudget();
    void mobileLists_data();
    void mobileLists();
    void mobileFastChannelsAfterACopy();
};

// ---- main stream: resolution and mode ----------------------------------------------

void TestStreamChoices::resolutionLists_data()
{
    // The expected entries are keys as returned by keys(), compared in order as well as in
    // content. Order matters because a position in this list is what resolutionToStore() later
    // turns into a code.
    QTest::addColumn<StreamDeviceFacts>("device");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("type 12, class 0") << recorder(12) << list({"t278", "t279", "t277", "t271", "1080PCIF"});
    QTest::newRow("type 9, class 0") << recorder(9) << list({"t278", "t279", "t277", "t272", "t271"});
    // The class takes precedence over the type: the same type 9 recorder loses its five entries
    // once its class is 1 and gets the list of type 0.
    QTest::newRow("type 9, class 1: the plain list") << with(recorder(9), [](auto& d) { d.classNibble = 1; })
                                                     << list({"t275", "t276", "t274"});
    // The device code splits type 8: on 0x54510005 the list is t271 then t272, while the ordinary
    // type 8 has four entries with t271 last. A rule that looks at the type alone would fail one
    // of the two rows.
    QTest::newRow("type 8 on 0x54510005") << recorder(8, 0x54510005) << list({"t271", "t272"});
    QTest::newRow("type 8") << recorder(8) << list({"t278", "t279", "t277", "t271"});
    QTest::newRow("one-resolution recorder") << oneResolution() << list({"t274"});
    QTest::newRow("type 2") << recorder(2) << list({"t274"});
    QTest::newRow("type 0 on 0x54510002") << recorder(0, 0x54510002) << list({"t272"});
    // Built on type 8 on purpose: class 4 has to win over the type's own four-entry list.
    QTest::newRow("camera class") << with(recorder(8), [](auto& d) { d.classNibble = 4; }) << list({"t271"});
    QTest::newRow("type 0") << recorder(0) << list({"t275", "t276", "t274"});
}

void TestStreamChoices::resolutionLists()
{
    QFETCH(StreamDeviceFacts, device);
    QFETCH(QStringList, entries);
    QCOMPARE(keys(resolutions(device)), entries);
}

void TestStreamChoices::resolutionCodes_data()
{
    // Both ways: the codes positions store, and the positions the stored
    // codes select again (-1: nothing).
    QTest::addColumn<StreamDeviceFacts>("device");
    // Holds the mode number itself, unlike BitrateInput, which holds a position in the mode list.
    // -1 stands for a recorder without a mode.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QVector<int>>("stored");  // by position
    QTest::addColumn<QVector<int>>("shownAt"); // the position each stored code selects
    // Two entries share code 3 here, so the way back cannot be exact: position 4 stores 3, and 3
    // selects position 3 again. The shownAt column exists apart from the loop index for this case.
    QTest::newRow("type 12: the fourth and fifth store 3")
        << recorder(12) << -1 << QVector<int>{10, 9, 7, 3, 3} << QVector<int>{0, 1, 2, 3, 3};
    // The code belongs to the entry, not to its position. Here t272 is fourth and stores 22 and
    // t271 is fifth and stores 3; on a type 8 with code 0x54510005 the same two stand first and
    // second in the other order, and the codes move with them.
    QTest::newRow("type 9") << recorder(9) << -1 << QVector<int>{10, 9, 7, 22, 3} << QVector<int>{0, 1, 2, 3, 4};
    QTest::newRow("type 8 on 0x54510005") << recorder(8, 0x54510005) << -1 << QVector<int>{3, 22}
                                          << QVector<int>{0, 1};
    // The sole entry sits at position 0 but stores 2, the code t274 also has as the third entry of
    // type 0.
    QTest::newRow("one-resolution recorder") << oneResolution() << -1 << QVector<int>{2} << QVector<int>{0};
    QTest::newRow("type 0: the position") << recorder(0) << -1 << QVector<int>{0, 1, 2} << QVector<int>{0, 1, 2};
    // An empty shownAt turns off the way back for this row and the next, which check only what a
    // mode stores.
    QTest::newRow("type 6 in its hidden mode 3: 1080P") << recorder(6) << 3 << QVector<int>{22} << QVector<int>{};
    QTest::newRow("mode 2: 720P") << recorder(7) << 2 << QVector<int>{3} << QVector<int>{};
}

void TestStreamChoices::resolutionCodes()
{
    QFETCH(StreamDeviceFacts, device);
    QFETCH(int, mode);
    QFETCH(QVector<int>, stored);
    QFETCH(QVector<int>, shownAt);
    for (int p = 0; p < stored.size(); ++p) {
        // Offset 12 is the place in the record that these codes go to; the 960H mode is checked
        // separately, where the offset is 15. An offset of 0 means that there is nothing to write,
        // so callers must test it before storing.
        const StoredCode s = resolutionToStore(device, mode, p);
        QCOMPARE(s.offset, 12);
        QCOMPARE(s.code, stored[p]);
        if (!shownAt.isEmpty())
            QCOMPARE(resolutionPosition(device, s.code, stored.size()), shownAt[p]);
    }
    // A code outside the list shows nothing, and nothing chosen stores
    // nothing.
    QCOMPARE(resolutionToStore(device, mode, -1).offset, 0);
}

void TestStreamChoices::modeLists_data()
{
    // values holds mode numbers, and the position in it is what BitrateInput carries. visible is
    // separate from it: type 6 has mode 3 in force although the choice is not shown, while type 8
    // has no modes at all.
    QTest::addColumn<StreamDeviceFacts>("device");
    QTest::addColumn<QVector<int>>("values");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("label960");
    // Code 0x54510005 gives type 1 the modes of type 7, and the 960 label goes away with modes 0
    // and 1.
    QTest::newRow("type 1 on 0x54510005") << recorder(1, 0x54510005) << QVector<int>{2, 3} << true << false;
    QTest::newRow("type 1") << recorder(1) << QVector<int>{0, 1} << true << true;
    QTest::newRow("type 5") << recorder(5) << QVector<int>{1, 2} << true << false;
    QTest::newRow("type 6: hidden") << recorder(6) << QVector<int>{3} << false << false;
    QTest::newRow("type 7") << recorder(7) << QVector<int>{2, 3} << true << false;
    QTest::newRow("type 8: none") << recorder(8) << QVector<int>{} << false << false;
    // Class 3 removes the modes that type 7 would otherwise have, so the class has to be looked at
    // before the type.
    QTest::newRow("class 3: none") << with(recorder(7), [](auto& d) { d.classNibble = 3; }) << QVector<int>{}
                                   << false << false;
}

void TestStreamChoices::modeLists()
{
    QFETCH(StreamDeviceFacts, device);
    QFETCH(QVector<int>, values);
    QFETCH(bool, visible);
    QFETCH(bool, label960);
    const Modes m = modes(device);
    QCOMPARE(m.values, values);
    QCOMPARE(m.visible, visible);
    QCOMPARE(m.label960, label960);
}

void TestStreamChoices::frameRateLists_data()
{
    // listed marks a list with gaps, where a position does not equal the rate minus a fixed start.
    // In these rows it is true for the PAL JUQ list alone, whose 13 rates jump from 12 to 15 and
    // from 22 to 25.
    QTest::addColumn<StreamDeviceFacts>("device");
    QTest::addColumn<QStringList>("rates");
    QTest::addColumn<bool>("listed");
    const auto ntsc = [](StreamDeviceFacts& d) { d.standard = 1; };
    QTest::newRow("0x00010300, PAL: 25 alone") << oneResolution() << list({"25"}) << false;
    QTest::newRow("0x00010300, NTSC: 30 alone") << with(oneResolution(), ntsc) << list({"30"}) << false;
    // The limit type replaces the PAL rate of 25 by 15 on this version. The next row sets the same
    // limit type on a type 5 recorder and still expects 1 to 25, so the field must not be applied
    // to each device alike.
    QTest::newRow("0x00010300, limit type 2: 15 alone")
        << with(oneResolution(), [](auto& d) { d.fpsLimitType = 2; }) << list({"15"}) << false;
    QTest::newRow("limit type 2 on type 5: no limit")
        << with(recorder(5), [](auto& d) { d.fpsLimitType = 2; }) << numbers(1, 25) << false;
    QTest::newRow("0x00020300: 1 to 25") << recorder(0, 0x54510000, 0x00020300) << numbers(1, 25) << false;
    QTest::newRow("JUQ, PAL") << with(recorder(1), [](auto& d) { d.juq = true; })
                              << list({"1", "2", "4", "6", "8", "10", "12", "15", "16", "18", "20", "22", "25"})
                              << true;
    // JUQ alone does not select the list with gaps: under NTSC the same recorder gets the plain
    // run from 1 to 30.
    QTest::newRow("JUQ, NTSC") << with(recorder(1), [](auto& d) { d.juq = true; d.standard = 1; })
                               << numbers(1, 30) << false;
    QTest::newRow("Tavol, PAL, 0x54510005: none") << with(recorder(1, 0x54510005), [](auto& d) { d.tavol = true; })
                                                  << QStringList() << false;
    QTest::newRow("camera class: 15 to 30") << with(recorder(0), [](auto& d) { d.classNibble = 4; })
                                            << numbers(15, 30) << false;
    QTest::newRow("PAL") << recorder(0) << numbers(1, 25) << false;
}

void TestStreamChoices::frameRateLists()
{
    QFETCH(StreamDeviceFacts, device);
    QFETCH(QStringList, rates);
    QFETCH(bool, listed);
    // An empty result has to come out as an empty list, not as a fallback run; the Tavol row
    // depends on that.
    const FrameRates f = initialFrameRates(device);
    QStringList shown;
    for (int v : f.values)
        shown << QString::number(v);
    QCOMPARE(shown, rates);
    QCOMPARE(f.listed, listed);
}

void TestStreamChoices::frameRatesFollowTheResolution_data()
{
    QTest::addColumn<StreamDeviceFacts>("device");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("listMode");
    QTest::addColumn<int>("top"); // 0: the list stays
    QTest::addColumn<bool>("quiet");
    QTest::addColumn<int>("capRecordAt");
    // marker15 matters together with the type and the entry. Marker 1 on type 8 cuts the fourth
    // entry to 15 frames, marker 2 on type 9 does it for 1080P, and without a marker the current
    // list stays.
    const auto marker = [](int m) { return with(recorder(8), [m](auto& d) { d.marker15 = m; }); };
    QTest::newRow("type 8, fourth entry, marker 1: 15, the record lowered") << marker(1) << 3 << "720P" << false << 15
                                                                            << true << 15;
    QTest::newRow("type 8, fourth entry, no marker: stays") << marker(0) << 3 << "720P" << false << 0 << false << 0;
    QTest::newRow("type 8, fourth entry, edition list: 25") << marker(0) << 3 << "720P" << true << 25 << false << 0;
    // The first entry raises the top to 25 even though the marker is set. This is the way back:
    // after the fourth entry has cut the list to 15, choosing the first one must widen it again.
    QTest::newRow("type 8, first entry") << marker(1) << 0 << "WD1" << false << 25 << false << 0;
    QTest::newRow("type 8, first entry, edition list") << marker(1) << 0 << "WD1" << true << 25 << false << 0;
    // Same top of 15 as on type 8, but neither quiet nor a cap on the record: capRecordAt stays 0,
    // so the stored rate is not lowered here.
    QTest::newRow("type 9, 1080P, marker 2: 15")
        << with(recorder(9), [](auto& d) { d.marker15 = 2; }) << 3 << "1080P" << false << 15 << false << 0;
    QTest::newRow("type 9, 1080P, no marker: stays") << recorder(9) << 3 << "1080P" << false << 0 << false << 0;
    QTest::newRow("type 9, another entry") << recorder(9) << 0 << "WD1" << false << 25 << false << 0;
    QTest::newRow("type 0: stays") << recorder(0) << 0 << "D1" << false << 0 << false << 0;
}

void TestStreamChoices::frameRatesFollowTheResolution()
{
    QFETCH(StreamDeviceFacts, device);
    QFETCH(int, position);
    QFETCH(QString, text);
    QFETCH(bool, listMode);
    QFETCH(int, top);
    QFETCH(bool, quiet);
    QFETCH(int, capRecordAt);
    const auto change = resolutionFrameRates(device, position, text, listMode);
    // This comparison also guards the lines below. QCOMPARE leaves the function when it fails, so
    // a missing change where one was expected ends the test here instead of being dereferenced.
    QCOMPARE(bool(change), top != 0);
    if (!change)
        return;
    QCOMPARE(change->rates.values.last(), top);
    QCOMPARE(change->quiet, quiet);
    QCOMPARE(change->capRecordAt, capRecordAt);
}

void TestStreamChoices::frameRateStored_data()
{
    QTest::addColumn<StreamDeviceFacts>("device");
    // The chosen value is a frame rate, not a list position; 0 stands for no choice, and a stored
    // -1 means that the record keeps its rate.
    QTest::addColumn<int>("chosen");
    QTest::addColumn<int>("stored");
    // The choice is ignored on this version: 15 goes in and the rate of the standard, 25, comes
    // out.
    QTest::newRow("0x00010300, PAL: 25 whatever the list") << oneResolution() << 15 << 25;
    QTest::newRow("0x00010300, NTSC: 30") << with(oneResolution(), [](auto& d) { d.standard = 1; }) << 15 << 30;
    // Index 12 is the thirteenth and last of the listed rates, 25. value() gives 0 for an index
    // past the end, so a shortened list would show up as a failed row rather than as an access out
    // of bounds.
    QTest::newRow("JUQ list: 25, the 13th entry") << with(recorder(1), [](auto& d) { d.juq = true; })
                                                  << listedFrameRates().value(12) << 25;
    QTest::newRow("nothing chosen (28 on a 25-entry list): kept") << recorder(0) << 0 << -1;
}

void TestStreamChoices::frameRateStored()
{
    QFETCH(StreamDeviceFacts, device);
    QFETCH(int, chosen);
    QFETCH(int, stored);
    QCOMPARE(frameRateToStore(device, chosen), stored);
}

// ---- main stream: bitrates -------------------------------------------------------------

void TestStreamChoices::bitrateLists_data()
{
    // Two results look alike and must be kept apart. stays with no entries tells the caller to
    // leave the list on screen alone; no entries without stays means that the list really becomes
    // empty.
    QTest::addColumn<StreamDeviceFacts>("device");
    QTest::addColumn<BitrateInput>("in");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<bool>("stays");
    QTest::addColumn<bool>("selectLast");
    const auto ntsc = [](StreamDeviceFacts& d) { d.standard = 1; };
    // With PAL the frame rate and the resolution text pick a range of the bitrate table. D1 at 25
    // fps runs from code 15 (768) to code 21 (2048), which bitrateCodesBothWays checks entry by
    // entry.
    QTest::newRow("PAL D1 25 fps: codes 15 to 21") << recorder(0) << input(0, 3, "D1", 25)
                                                   << list({"768", "896", "1024", "1280", "1536", "1792", "2048"})
                                                   << false << false;
    QTest::newRow("NTSC CIF 1 fps") << with(recorder(0), ntsc) << input(2, 3, "CIF", 1) << list({"32"}) << false
                                    << false;
    // The rate of 30 lies beyond PAL's 25. The lookup must end in the table's closing entry, which
    // gives the single 32, and not read further.
    QTest::newRow("PAL CIF past the table's rows: its 0-0 end")
        << recorder(0) << input(2, 3, "CIF", 30) << list({"32"}) << false << false;
    // Tavol keeps the full range on this code and version pair. On the default recorder in the
    // next row the same choice shrinks to 2048, the top entry of that range.
    QTest::newRow("Tavol, PAL D1 25 fps on 0x54510005/0x00050206: the range")
        << with(recorder(10, 0x54510005, 0x00050206), [](auto& d) { d.tavol = true; }) << input(0, 4, "WD1", 25)
        << list({"768", "896", "1024", "1280", "1536", "1792", "2048"}) << false << false;
    QTest::newRow("Tavol, PAL D1 25 fps elsewhere: 2048 alone")
        << with(recorder(0), [](auto& d) { d.tavol = true; }) << input(0, 3, "D1", 25) << list({"2048"}) << false
        << false;
    QTest::newRow("JUQ, PAL HD1 2 fps") << with(recorder(0), [](auto& d) { d.juq = true; }) << input(1, 3, "HD1", 2)
                                        << list({"80"}) << false << false;
    QTest::newRow("JUQ, NTSC D1 2 fps: the row's highest")
        << with(recorder(0), [](auto& d) { d.juq = true; d.standard = 1; }) << input(0, 3, "D1", 2)
        << list({"320"}) << false << false;
    QTest::newRow("one-resolution recorder: 224 to 512") << oneResolution() << input(0, 1, "CIF", 25)
                                                         << list({"224", "256", "320", "384", "448", "512"}) << false
                                                         << false;
    QTest::newRow("0x54510005, type 8, 1080P") << recorder(8, 0x54510005) << input(1, 2, "1080P", 25)
                                               << list({"t268", "t269", "t270"}) << false << false;
    // On this recorder the resolution text decides: 1080P and 720P have lists of their own, and
    // any text such as WD1 that has none leaves the shown list as it is instead of clearing it.
    QTest::newRow("0x54510005, type 8, another text: stays") << recorder(8, 0x54510005) << input(0, 2, "WD1", 25)
                                                             << QStringList() << true << false;
    // Position 2 of 3 is the last resolution, the case in which highBitrates replaces the
    // frame-rate table. A count of 2 gives four entries, whereas a count of 4 in the next row
    // gives none and clears the list.
    QTest::newRow("high count 2, last resolution") << with(recorder(0), [](auto& d) { d.highBitrates = 2; })
                                                   << input(2, 3, "CIF", 25)
                                                   << list({"1024", "t267", "t268", "t269"}) << false << false;
    QTest::newRow("high count 4: empty") << with(recorder(0), [](auto& d) { d.highBitrates = 4; })
                                         << input(2, 3, "CIF", 25) << QStringList() << false << false;
    // Type 5 offers modes 1 and 2, so mode position 0 is mode 1, the 960H mode. The entries equal
    // those of PAL D1 at 25 fps; what differs is that the last one, 2048, is to be selected.
    QTest::newRow("type 5, 960H: the last selected") << recorder(5) << input(0, 3, "WD1", 25, 0)
                                                     << list({"768", "896", "1024", "1280", "1536", "1792", "2048"})
                                                     << false << true;
    // Mode position 1 of type 7 is mode 3 and position 0 in the next row is mode 2. Mixing up
    // positions and mode numbers would swap or lose these two lists.
    QTest::newRow("type 7, mode 3") << recorder(7) << input(0, 1, "1080P", 15, 1) << list({"t268", "t269", "t270"})
                                    << false << false;
    QTest::newRow("type 7, mode 2: the camera list") << recorder(7) << input(0, 1, "720P", 25, 0)
                                                     << list({"t267", "t268", "t269"}) << false << false;
    QTest::newRow("type 10, 720P") << recorder(10) << input(3, 4, "720P", 25) << list({"t267", "t268", "t269"})
                                   << false << false;
    // For Tivok and Jorvek the function offers no entries, since their lists are fixed elsewhere.
    // The code mapping still has to know them, which is why bitrateCodesBothWays passes the
    // entries in.
    QTest::newRow("Tivok table: its own list stays") << with(recorder(0), [](auto& d) { d.tivok = true; })
                                                     << input(0, 3, "D1", 25) << QStringList() << true << false;
    QTest::newRow("Jorvek: its own list stays") << with(recorder(7), [](auto& d) { d.jorvek = true; })
                                                << input(0, 1, "1080P", 15, 1) << QStringList() << true << false;
    // A frame rate of 0 means nothing is chosen. It must clear the list and not be used as a row
    // of the table.
    QTest::newRow("no frame rate chosen: empty") << recorder(0) << input(0, 3, "D1", 0) << QStringList() << false
                                                 << false;
}

void TestStreamChoices::bitrateLists()
{
    QFETCH(StreamDeviceFacts, device);
    QFETCH(BitrateInput, in);
    QFETCH(QStringList, entries);
    QFETCH(bool, stays);
    QFETCH(bool, selectLast);
    const BitrateList l = bitrates(device, in);
    QCOMPARE(keys(l.entries), entries);
    QCOMPARE(l.stays, stays);
    QCOMPARE(l.selectLast, selectLast);
}

void TestStreamChoices::bitrateCodesBothWays_data()
{
    // Every entry's code, and the entry each code shows again.
    QTest::addColumn<StreamDeviceFacts>("device");
    // The entries are given in the row and not taken from bitrates(), because that returns none
    // for editions whose list stays, such as Tivok and Jorvek.
    QTest::addColumn<BitrateInput>("in");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QVector<int>>("codes");
    QTest::newRow("PAL D1 25 fps") << recorder(0) << input(0, 3, "D1", 25)
                                   << list({"768", "896", "1024", "1280", "1536", "1792", "2048"})
                                   << QVector<int>{15, 16, 17, 18, 19, 20, 21};
    QTest::newRow("0x54510005, type 8, 1080P") << recorder(8, 0x54510005) << input(1, 2, "1080P", 25)
                                               << list({"t268", "t269", "t270"}) << QVector<int>{25, 26, 27};
    QTest::newRow("0x54510005, type 8, 720P") << recorder(8, 0x54510005) << input(0, 2, "720P", 25)
                                              << list({"t267", "t268", "t269"}) << QVector<int>{21, 25, 26};
    QTest::newRow("high count 2") << with(recorder(0), [](auto& d) { d.highBitrates = 2; }) << input(2, 3, "CIF", 25)
                                  << list({"1024", "t267", "t268", "t269"}) << QVector<int>{17, 21, 25, 26};
    // The same three keys store 25, 26, 27 on the 0x54510005 recorder of type 8 but 21, 25, 26
    // here. A bitrate key therefore has no fixed code; the device and the mode must always go into
    // the lookup.
    QTest::newRow("type 7, mode 3: 21, 25, 26") << recorder(7) << input(0, 1, "1080P", 15, 1)
                                                << list({"t268", "t269", "t270"}) << QVector<int>{21, 25, 26};
    QTest::newRow("type 9, the fourth resolution, three named")
        << with(recorder(9), [](auto& d) { d.highBitrates = 3; }) << input(3, 5, "1080P", 25)
                                                   << list({"1024", "t267", "t268", "t269", "t270"})
                                                   << QVector<int>{17, 21, 25, 26, 27};
    QTest::newRow("Tivok: its codes") << with(recorder(0), [](auto& d) { d.tivok = true; }) << input(0, 3, "D1", 25)
                                      << list({"t280", "t281", "t282"}) << QVector<int>{22, 23, 24};
    // Shares its keys with the Tivok row, which stores 22 to 24. In the Jorvek row t681 comes
    // first and takes 22, so t280 moves on to 23.
    QTest::newRow("Qelu, one-resolution recorder: 11 to 13")
        << with(oneResolution(), [](auto& d) { d.qelu = true; }) << input(0, 1, "CIF", 25)
        << list({"t280", "t281", "t282"}) << QVector<int>{11, 12, 13};
    QTest::newRow("Jorvek: 22 on") << with(recorder(0), [](auto& d) { d.jorvek = true; }) << input(0, 3, "D1", 25)
                                   << list({"t681", "t280", "t281", "t282"}) << QVector<int>{22, 23, 24, 25};
}

void TestStreamChoices::bitrateCodesBothWays()
{
    QFETCH(StreamDeviceFacts, device);
    QFETCH(BitrateInput, in);
    QFETCH(QStringList, entries);
    QFETCH(QVector<int>, codes);
    const BitrateList l = bitrates(device, in);
    for (int p = 0; p < entries.size(); ++p) {
        // Position and text are both passed because rules differ in which one they use: some count
        // from a base code, others depend on what the entry says.
        QCOMPARE(bitrateToStore(device, in, p, entries[p]), codes[p]);
        // The load rule, or where it leaves the choice the list rule made.
        int shown = bitratePosition(device, in, codes[p], entries);
        // A negative position means the load rule does not decide. The position is then looked up
        // in the codes that bitrates() returned with its entries. If the code is missing there
        // too, indexOf gives -1 and the comparison below fails, so a gap cannot pass unnoticed.
        if (shown < 0)
            shown = int(l.codes.indexOf(codes[p]));
        QCOMPARE(shown, p);
    }
}

void TestStreamChoices::emptyListsKeepTheRecord()
{
    // No entry chosen: a save leaves the record's codes as they were (never
    // a position of -1 written as 0xFF).
    const BitrateInput in = input(0, 3, "D1", 0);
    // Follows on from the empty lists in bitrateLists: with no frame rate, or a high count of 4,
    // there is no entry to choose, and -1 goes in as the position and must come out as "do not
    // write".
    QCOMPARE(bitrateToStore(recorder(0), in, -1, QString()), -1);
    QCOMPARE(bitrateToStore(with(recorder(0), [](auto& d) { d.highBitrates = 4; }), input(2, 3, "CIF", 25), -1,
                            QString()),
             -1);
    QCOMPARE(frameRateToStore(recorder(0), 0), -1);
    QCOMPARE(resolutionToStore(recorder(9), -1, -1).offset, 0);
    // A code beyond the table shows the first entry.
    QCOMPARE(bitratePosition(recorder(0), input(0, 3, "D1", 25), 23, list({"768", "896"})), 0);
}

void TestStreamChoices::restoreUnderANewModeIsPure()
{
    // 960H mode in edition Tivok, PAL: the entries read as pixels, and the
    // second stores 960H code 9 while byte 12 stays.
    const StreamDeviceFacts tivok = with(recorder(1), [](auto& d) { d.tivok = true; });
    // Heights follow the standard while widths do not: 576 and 288 lines for PAL become 480 and
    // 240 for NTSC.
    QCOMPARE(keys(modeResolutions(tivok, 1)), list({"960*576", "960*288", "480*288"}));
    QCOMPARE(keys(modeResolutions(with(tivok, [](auto& d) { d.standard = 1; }), 1)),
             list({"960*480", "960*240", "480*240"}));
    const StoredCode s = resolutionToStore(tivok, 1, 1);
    QCOMPARE(s.offset, 15);
    QCOMPARE(s.code, 9);
    // The second and third arguments are the two stored resolution codes, and the mode says which
    // one counts. Mode 1 reads the third: 9 selects position 1, and the unknown 44 falls back to
    // 0. Mode 0 reads the second, so 2 selects position 2 and the 9 is ignored.
    QCOMPARE(modeResolutionPosition(1, 0, 9), 1);
    QCOMPARE(modeResolutionPosition(1, 0, 44), 0);
    QCOMPARE(modeResolutionPosition(0, 2, 9), 2);
    // Mode 3's frame rates end at 15, and a record above shows 15.
    const auto rates = modeFrameRates(recorder(7), 3);
    // Stops the test before the dereference below if no rates come back. Mode 1 on type 1 returns
    // nothing, which means that the mode leaves the rates alone, so callers must test the result
    // first.
    QVERIFY(rates);
    QCOMPARE(rates->rates.values.last(), 15);
    // The cap of 15 belongs to mode 3: a stored 25 is shown as 15 there and unchanged in mode 2.
    // Without it the record would point at a rate that the list does not hold.
    QCOMPARE(modeFrameRateShown(3, 25), 15);
    QCOMPARE(modeFrameRateShown(2, 25), 25);
    QVERIFY(!modeFrameRates(recorder(1), 1));
}

void TestStreamChoices::frameBudget_data()
{
    QTest::addColumn<StreamDeviceFacts>("device");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("budget");
    // The two budgets differ so that a row shows which of them was used; equal numbers would hide
    // a mix-up. An expected -1 means that no limit is checked, which is not the same as a budget
    // of 0.
    const auto budgets = [](StreamDeviceFacts d) {
        d.totalFps = 100;
        d.totalFps960 = 400;
        return d;
    };
    QTest::newRow("no mode: the main budget") << budgets(recorder(0)) << -1 << 100;
    QTest::newRow("mode 0") << budgets(recorder(1)) << 0 << 100;
    QTest::newRow("960H: its own budget") << budgets(recorder(1)) << 1 << 400;
    QTest::newRow("mode 2: no check") << budgets(recorder(7)) << 2 << -1;
    QTest::newRow("camera class: no check") << with(budgets(recorder(0)), [](auto& d) { d.classNibble = 4; }) << -1
                                            << -1;
    QTest::newRow("another standard: no check") << with(budgets(recorder(0)), [](auto& d) { d.standard = 2; }) << -1
                                                << -1;
}

void TestStreamChoices::frameBudget()
{
    QFETCH(StreamDeviceFacts, device);
    QFETCH(int, mode);
    QFETCH(int, budget);
    // The namespace has to be spelled out: inside this slot the plain name would find the slot
    // itself, which takes no arguments.
    QCOMPARE(MainStreamChoices::frameBudget(device, mode), budget);
    // Four 960H channels at 25 fps of code 10 weigh 400; D1 weighs 4 too,
    // CIF 1; the 960H code counts only in mode 1.
    QCOMPARE(4 * weightedFrames(1, 2, 10, 25), 400);
    // D1 at 25 fps gives 4 * 25 = 100, so one such channel already uses up the main budget of this
    // table. The 7 in the 960H argument has no effect in mode 0.
    QCOMPARE(weightedFrames(0, 0, 7, 25), 100);
    QCOMPARE(weightedFrames(0, 2, 10, 25), 25);
    // The mirror case: in mode 1 the code 0, which weighs 4 in mode 0, is ignored, and the 960H
    // code 7 counts once, giving 1 * 25.
    QCOMPARE(weightedFrames(1, 0, 7, 25), 25);
}

// ---- sub and mobile streams -----------------------------------------------------------

void TestStreamChoices::subFrameRateMaximum_data()
{
    QTest::addColumn<StreamDeviceFacts>("device");
    QTest::addColumn<int>("maximum");
    // The version caps the sub stream far below the 25 or 30 of the standard: 5 for PAL and 6 for
    // NTSC. 0x00070500 is a second version with the low PAL cap.
    QTest::newRow("0x00010300, PAL") << oneResolution() << 5;
    QTest::newRow("0x00010300, NTSC") << with(oneResolution(), [](auto& d) { d.standard = 1; }) << 6;
    QTest::newRow("0x00070500, PAL") << recorder(0, 0x54510000, 0x00070500) << 5;
    // "Mode" in these row names is fpsLimitType, not the stream mode of the main stream. Limit
    // type 2 means 15 frames, with the two exceptions below it that keep PAL's 25.
    QTest::newRow("mode 2") << with(recorder(0), [](auto& d) { d.fpsLimitType = 2; }) << 15;
    QTest::newRow("mode 2 on 0x54510005/0x00070102") << with(recorder(0, 0x54510005, 0x00070102),
                                                             [](auto& d) { d.fpsLimitType = 2; })
                                                     << 25;
    QTest::newRow("mode 2, Brelvane, 0x54510003 type 1")
        << with(recorder(1, 0x54510003), [](auto& d) { d.fpsLimitType = 2; d.brelvane = true; }) << 25;
    QTest::newRow("mode 0, NTSC") << with(recorder(0), [](auto& d) { d.standard = 1; }) << 30;
}

void TestStreamChoices::subFrameRateMaximum()
{
    QFETCH(StreamDeviceFacts, device);
    QFETCH(int, maximum);
    QCOMPARE(SubStreamChoices::maxFrameRate(device), maximum);
}

void TestStreamChoices::subCodes_data()
{
    // A list as the device makes it, and per entry the code it stores; each
    // code shows its entry again.
    QTest::addColumn<StreamDeviceFacts>("device");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QVector<int>>("codes");
    // Limits the list to table indexes 3 to 6, which read 32, 48, 64 and 80. The stored code is
    // nevertheless the position, 0 to 3, and not the index.
    const auto range = [](StreamDeviceFacts d) {
        d.lowBitrate = 3;
        d.highBitrate = 6;
        return d;
    };
    QTest::newRow("index range: the position") << range(recorder(0)) << list({"32", "48", "64", "80"})
                                                << QVector<int>{0, 1, 2, 3};
    QTest::newRow("class 4: 16 to 18") << with(recorder(0), [](auto& d) { d.classNibble = 4; })
                                       << list({"512", "768", "1024"}) << QVector<int>{16, 17, 18};
    QTest::newRow("Jorvek: 17 on") << with(range(recorder(0)), [](auto& d) { d.jorvek = true; })
                                   << list({"t681", "t280", "t281", "t282"}) << QVector<int>{17, 18, 19, 20};
    // The codes jump from 13 to 16, so they cannot be worked out as a base plus the position; they
    // have to travel with the entries. The flag is needed as well as the code and version: the
    // next row has the same recorder without Brelvane and gets the ordinary range.
    QTest::newRow("Brelvane's special recorders: the entries' codes")
        << with(recorder(0, 0x54510005, 0x00050206), [](auto& d) { d.brelvane = true; })
        << list({"256", "320", "512", "640", "768", "896"}) << QVector<int>{12, 13, 16, 17, 18, 19};
    QTest::newRow("0x54510005/0x00050206 outside Brelvane: ordinary") << range(recorder(0, 0x54510005, 0x00050206))
                                                                      << list({"32", "48", "64", "80"})
                                                                      << QVector<int>{0, 1, 2, 3};
}

void TestStreamChoices::subCodes()
{
    using namespace SubStreamChoices;
    QFETCH(StreamDeviceFacts, device);
    QFETCH(QStringList, entries);
    QFETCH(QVector<int>, codes);
    // The special recorders must be asked about first, since their list does not come from
    // initialBitrates(). The result is kept and handed to both mapping functions, which need the
    // list that is actually shown.
    const Bitrates shown = special(device) ? specialBitrates() : initialBitrates(device);
    QCOMPARE(shown.texts, entries);
    for (int p = 0; p < entries.size(); ++p) {
        // Both namespaces are visible here and both have a bitrateToStore and a bitratePosition.
        // The Bitrates argument selects the sub-stream versions, where the main-stream ones take a
        // BitrateInput.
        QCOMPARE(bitrateToStore(device, shown, p), codes[p]);
        QCOMPARE(bitratePosition(device, shown, codes[p]), p);
    }
    QCOMPARE(bitrateToStore(device, shown, -1), -1);
}

void TestStreamChoices::subBitratesByFrameRate_data()
{
    QTest::addColumn<bool>("ntsc");
    // One code past the end of a table is enough to change the result: PAL 25 gives 13 entries,
    // PAL 26 just the 8. NTSC still has a full row at 30 and falls back to the 8 at 33.
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("PAL 25: 48 to 512") << false << 25
                                       << list({"48", "64", "80", "96", "128", "160", "192", "224", "256", "320",
                                                "384", "448", "512"});
    QTest::newRow("NTSC 17: 48 to 448") << true << 17
                                        << list({"48", "64", "80", "96", "128", "160", "192", "224", "256", "320",
                                                 "384", "448"});
    QTest::newRow("PAL 26: 8 alone") << false << 26 << list({"8"});
    QTest::newRow("NTSC 30") << true << 30
                             << list({"48", "64", "80", "96", "128", "160", "192", "224", "256", "320", "384",
                                      "448", "512"});
    QTest::newRow("code 44 of a camera class: no further than the end rows") << false << 44 << list({"8"});
    QTest::newRow("NTSC 33: past the tables") << true << 33 << list({"8"});
}

void TestStreamChoices::subBitratesByFrameRate()
{
    using namespace SubStreamChoices;
    QFETCH(bool, ntsc);
    QFETCH(int, code);
    QFETCH(QStringList, entries);
    const Bitrates b = bitratesByFrameRate(ntsc, code);
    QCOMPARE(b.texts, entries);
    // Each entry stores its table index, read back from the entry's data.
    StreamDeviceFacts d = recorder(0);
    // This flag switches the mapping from positions to table indexes. It has to be set on the
    // device by hand, because bitratesByFrameRate() takes just the standard and the code and knows
    // no device.
    d.bitrateByFps = true;
    for (int p = 0; p < b.texts.size(); ++p) {
        // Position 0 is 48 in one list and 8 in another, so a stored position would be ambiguous.
        // Looking the stored number up in the table and comparing it with the entry's text proves
        // that it is an index.
        const int stored = bitrateToStore(d, b, p);
        QCOMPARE(SubStreamChoices::bitrateTable()[stored], b.texts[p].toInt());
        QCOMPARE(bitratePosition(d, b, stored), p);
    }
}

void TestStreamChoices::fastChannelRule_data()
{
    QTest::addColumn<int>("standard");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QVector<int>>("codes");
    // codes holds one frame-rate code per channel. chosen counts from 0, so the 1 in these rows is
    // the channel called 2 in their names, and code is the new value that this channel is about to
    // get.
    QTest::addColumn<int>("chosen");
    QTest::addColumn<int>("code");
    QTest::addColumn<QVector<int>>("lowered");
    QTest::addColumn<int>("to");
    // Channel index 1 goes to 8, above PAL's limit of 5. Indexes 0 and 2 stand at 10 and are
    // brought down to 5, while index 3 is at 5 already and is not reported as lowered.
    QTest::newRow("PAL, channel 2 at 8 lowers 10 to 5 elsewhere")
        << 0 << 0 << QVector<int>{10, 3, 10, 5} << 1 << 8 << QVector<int>{0, 2} << 5;
    QTest::newRow("PAL, channel 2 at 5: no change") << 0 << 0 << QVector<int>{10, 3, 10} << 1 << 5 << QVector<int>{}
                                                    << 0;
    // NTSC's limit is 6, one higher than PAL's. The new 7 is over it, so the 7 and the 9 elsewhere
    // drop to 6. The chosen channel itself is never in the lowered list.
    QTest::newRow("NTSC, mode 2, at 7: 7 and more to 6") << 1 << 2 << QVector<int>{7, 6, 9} << 1 << 7
                                                         << QVector<int>{0, 2} << 6;
    QTest::newRow("mode 1: no rule") << 0 << 1 << QVector<int>{10, 3, 10} << 1 << 8 << QVector<int>{} << 0;
}

void TestStreamChoices::fastChannelRule()
{
    QFETCH(int, standard);
    QFETCH(int, mode);
    QFETCH(QVector<int>, codes);
    QFETCH(int, chosen);
    QFETCH(int, code);
    QFETCH(QVector<int>, lowered);
    QFETCH(int, to);
    // Qualified because the slot of the same name would hide the function. The target rate in the
    // result is compared only when something is lowered, since it carries no meaning otherwise.
    const SubStreamChoices::Lowered l = SubStreamChoices::fastChannelRule(standard, mode, codes, chosen, code);
    QCOMPARE(l.channels, lowered);
    if (!lowered.isEmpty())
        QCOMPARE(l.to, to);
}

void TestStreamChoices::subBudget()
{
    using namespace SubStreamChoices;
    // Eight channels share 80 frames, so 10 each just fits and 12 each makes 96 and goes over.
    // Unlike the main stream's weightedFrames(), the sum takes no account of the resolution.
    QCOMPARE(budget(8), 80);
    QCOMPARE(frameSum(QVector<int>(8, 12)), 96);
    QCOMPARE(frameSum(QVector<int>(8, 10)), 80);
    // Camera classes count from 15: position 0 stores 15.
    const StreamDeviceFacts camera = with(recorder(0), [](auto& d) { d.classNibble = 4; });
    QCOMPARE(frameRateCode(camera, 0), 15);
    // The way back has to subtract the same start of 15, or a camera's stored rate would select an
    // entry 14 places too far. Ordinary recorders start at 1.
    QCOMPARE(frameRatePosition(camera, 15), 0);
    QCOMPARE(frameRateCode(recorder(0), 0), 1);
}

void TestStreamChoices::mobileLists_data()
{
    QTest::addColumn<StreamDeviceFacts>("device");
    QTest::addColumn<QStringList>("rates");
    QTest::addColumn<QStringList>("bitrates");
    QTest::addColumn<QVector<int>>("codes");
    // Table indexes 2 to 4 read 24, 32 and 48, stored as positions 0 to 2. Class 3 gets the same
    // range but ignores it and has its own three entries.
    const auto range = [](StreamDeviceFacts d) {
        d.lowBitrate = 2;
        d.highBitrate = 4;
        return d;
    };
    QTest::newRow("class 4: 3 to 6") << with(range(recorder(0)), [](auto& d) { d.classNibble = 4; })
                                     << list({"3", "4", "5", "6"}) << list({"24", "32", "48"}) << QVector<int>{0, 1, 2};
    // The codes 5, 7, 8 leave out 6, so this class needs a fixed mapping in both directions; a
    // base plus the position would store 6 for the entry 96.
    QTest::newRow("class 3: 64, 96, 128 store 5, 7, 8")
        << with(range(recorder(0)), [](auto& d) { d.classNibble = 3; }) << list({"3", "4", "5", "6"})
        << list({"64", "96", "128"}) << QVector<int>{5, 7, 8};
    QTest::newRow("0x00010300, mode 0, NTSC: 1 to 6")
        << with(range(oneResolution()), [](auto& d) { d.standard = 1; }) << numbers(1, 6) << list({"24", "32", "48"})
        << QVector<int>{0, 1, 2};
    // Limit type 2 opens the full PAL run here, whereas with limit type 0 the same version stops
    // at 6 under NTSC. On the main stream the same setting has the opposite effect and cuts this
    // version to 15.
    QTest::newRow("0x00010300, mode 2: 1 to 25")
        << with(range(oneResolution()), [](auto& d) { d.fpsLimitType = 2; }) << numbers(1, 25)
        << list({"24", "32", "48"}) << QVector<int>{0, 1, 2};
}

void TestStreamChoices::mobileLists()
{
    using namespace SubStreamChoices;
    QFETCH(StreamDeviceFacts, device);
    QFETCH(QStringList, rates);
    QFETCH(QStringList, bitrates);
    QFETCH(QVector<int>, codes);
    QStringList shown;
    for (int v : mobileFrameRates(device))
        shown << QString::number(v);
    QCOMPARE(shown, rates);
    QCOMPARE(mobileBitrates(device).texts, bitrates);
    for (int p = 0; p < codes.size(); ++p) {
        QCOMPARE(mobileBitrateToStore(device, p), codes[p]);
        QCOMPARE(mobileBitratePosition(device, codes[p]), p);
    }
    // The first frame-rate entry stores its own number.
    QCOMPARE(mobileFrameRateCode(device, 0), rates.first().toInt());
}

void TestStreamChoices::mobileFastChannelsAfterACopy()
{
    using namespace SubStreamChoices;
    // Counts the channels over the limit, which lies higher than in fastChannelRule(): 6 is not
    // counted with 0 as the first argument, nor 7 with 1, although the sub-stream rule lowers a 7
    // under NTSC. With 2 nothing is counted, not even a rate of 30.
    QCOMPARE(fastMobileChannels(0, {10, 10, 3}), 2);
    QCOMPARE(fastMobileChannels(0, {10, 6, 3}), 1);
    QCOMPARE(fastMobileChannels(1, {7, 7, 8}), 1);
    QCOMPARE(fastMobileChannels(2, {30, 30}), 0);
}

// Starts a QCoreApplication without GUI support, so the tests also run where there is no display.
// The moc file is included after it because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_GUILESS_MAIN(TestStreamChoices)
#include "tst_stream_choices.moc"
