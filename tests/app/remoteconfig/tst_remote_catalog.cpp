// Which page buttons a device's configuration dialog shows, in which
// section, and which page class serves an index.
#include "RemoteConfigTestSupport.h"

#include <RemotePageCatalog.h>

#include <QtTest>

using namespace RemotePageCatalog;
using tqtest::LoginRspBuilder;

namespace {

// Indexed by the plan's section number, so the names have to stay in the order of the sections.
const char* const kSectionNames[SectionCount] = {"Display", "Record", "Capture", "Network", "Alarm",
                                                 "Device", "System", "Advanced", "Analysis", "Spare"};

// "Display[0 2] Record[3 4 5] ...": the shown buttons of every shown section.
QString render(const Plan& p)
{
    // Keeps the order in which the plan lists the buttons, so the comparison checks order as well
    // as presence. A shown section without buttons would read "Name[]", while a hidden one leaves
    // no trace.
    QStringList parts;
    for (int s = 0; s < SectionCount; ++s) {
        if (p.sectionHidden[s])
            continue;
        QStringList buttons;
        for (int i : p.visibleButtons(s))
            buttons << QString::number(i);
        parts << QStringLiteral("%1[%2]").arg(kSectionNames[s], buttons.join(' '));
    }
    return parts.join(' ');
}

// The SD value is set here and not through the reply's bytes, so a row states it next to the reply
// it builds.
RemoteDeviceFacts facts(const LoginRspBuilder& b, int sd = -1)
{
    RemoteDeviceFacts f = RemoteDeviceFacts::read(replyOf(b));
    f.sdValue = sd;
    return f;
}

// In these helpers the third byte of the first word tells the device class: 00 for a DVR, 03 for
// an NVR and 04 for a camera.
LoginRspBuilder dvr(int channels) { return deviceReply(0x54510000, 0x00010300, channels); }
LoginRspBuilder nvr(int channels) { return deviceReply(0x54510300, 0x00010300, channels); }
LoginRspBuilder ipc(quint32 high = 0x54510400) { return deviceReply(high, 0x00010300, 1); }
// A DVR reply with 1 in the low nibble of byte 0xF4, which makes it a hybrid, and the number of
// analog channels (A in the row names) in byte 0xF5; channels is the N.
LoginRspBuilder hybrid(int channels, int analog)
{
    return dvr(channels).byteAt(0xF4, 0x01).byteAt(0xF5, uint8_t(analog));
}

} // namespace

class TestRemoteCatalog : public QObject
{
    Q_OBJECT
private slots:
    void visibleButtons_data();
    void visibleButtons();
    void pageClasses_data();
    void pageClasses();
    void firstPage_data();
    void firstPage();
    void brelvaneTexts();
    void replyFacts_data();
    void replyFacts();
};

void TestRemoteCatalog::visibleButtons_data()
{
    QTest::addColumn<RemoteDeviceFacts>("device");
    QTest::addColumn<QString>("shown");

    // The plain DVR is the baseline: many rows below change one thing and differ from this list by
    // a few buttons.
    QTest::newRow("dvr") << facts(dvr(4))
        << "Display[0 2] Record[3 4 5] Network[6 8 10 11 12] Alarm[15] Device[17 18] System[22 23 24]"
           " Advanced[26 27 28 29]";
    // Against the plain DVR this adds 13, 14, 16, 39, 19 and 25, and takes 29 out of Advanced.
    QTest::newRow("dvr with capabilities, alarm inputs and its log")
        << facts(dvr(4).capabilityBit(1).capabilityBit(14).capabilityBit(15).capabilityBit(13).capabilityBit(16)
                     .byteAt(0xA8, 4).byteAt(0x11E, 1))
        << "Display[0 2] Record[3 4 5] Network[6 8 10 11 12 13 14] Alarm[15 16] Device[17 39 18 19]"
           " System[22 23 24 25] Advanced[26 27 28]";
    QTest::newRow("dvr without mobile page") << facts(dvr(4).byteAt(0xDF, 1))
        << "Display[0 2] Record[3 4 5] Network[6 8 10 12] Alarm[15] Device[17 18] System[22 23 24]"
           " Advanced[26 27 28 29]";
    QTest::newRow("class 6 is a dvr") << facts(deviceReply(0x54510600, 0x00010300, 4))
        << "Display[0 2] Record[3 4 5] Network[6 8 10 11 12] Alarm[15] Device[17 18] System[22 23 24]"
           " Advanced[26 27 28 29]";
    // With 4 analog channels of 8, the rest are IP channels: 48, 1, 35 and 9 join the hybrid's own
    // buttons 49, 50, 53 and 52.
    QTest::newRow("hybrid with IP channels (A < N)") << facts(hybrid(8, 4))
        << "Display[48 1 35 0 2] Record[3 4 5 9] Capture[49 50] Network[6 8 10 11 12] Alarm[15] Device[17 18]"
           " System[22 23 24 53 52] Advanced[26 27 28 29]";
    // With no IP channel left, 48, 1, 35 and 9 go, while 49, 50, 53 and 52 stay: those depend on
    // the hybrid mark alone.
    QTest::newRow("hybrid without IP channels (A = N)") << facts(hybrid(4, 4))
        << "Display[0 2] Record[3 4 5] Capture[49 50] Network[6 8 10 11 12] Alarm[15] Device[17 18]"
           " System[22 23 24 53 52] Advanced[26 27 28 29]";
    QTest::newRow("class 1") << facts(deviceReply(0x54510100, 0x00010300, 4))
        << "Display[0 2] Record[3 4 5] Network[6 8 10 11 12 45] Alarm[15] Device[17 18 46] System[22 23 24 47]"
           " Advanced[26 27 28 29]";
    // Button 8 stands in Record here, where the DVR has it in Network; 11 and 18 are gone.
    QTest::newRow("nvr") << facts(nvr(8))
        << "Display[1 35 0 2] Record[3 4 5 8 9] Network[6 10 12] Alarm[15] Device[17] System[22 23 24]"
           " Advanced[26 27 28 29]";
    // Bit 1 of byte 0xE8 brings back button 18 and changes nothing else.
    QTest::newRow("nvr with PTZ") << facts(nvr(8).byteAt(0xE8, 0x02))
        << "Display[1 35 0 2] Record[3 4 5 8 9] Network[6 10 12] Alarm[15] Device[17 18] System[22 23 24]"
           " Advanced[26 27 28 29]";
    QTest::newRow("camera, SD 0") << facts(ipc(), 0)
        << "Display[35 0 2] Record[5 8 9] Network[6 10 12 38 13 14 40 54] Alarm[15 41] Device[39 37]"
           " System[22 23 24] Advanced[26 27 29]";
    // The reply is that of the row above; the SD value alone adds 3, 4, 16 and 17.
    QTest::newRow("camera, SD 1, no alarm inputs") << facts(ipc(), 1)
        << "Display[35 0 2] Record[3 4 5 8 9] Network[6 10 12 38 13 14 40 54] Alarm[15 41 16] Device[17 39 37]"
           " System[22 23 24] Advanced[26 27 29]";
    // Against the camera row with the same SD value, 44 is added, 36 takes the place of 41, and 40
    // and 54 are gone.
    QTest::newRow("camera 0x54510406") << facts(ipc(0x54510406), 1)
        << "Display[35 0 2 44] Record[3 4 5 8 9] Network[6 10 12 38 13 14] Alarm[15 36 16] Device[17 39 37]"
           " System[22 23 24] Advanced[26 27 29]";
    // CHS is set on the facts by hand, and adds only button 42 to the camera with SD 1.
    RemoteDeviceFacts chs = facts(ipc(), 1);
    chs.chs = true;
    QTest::newRow("camera with CHS") << chs
        << "Display[35 0 2] Record[3 4 5 8 9] Network[6 10 12 38 13 14 40 54 42] Alarm[15 41 16] Device[17 39 37]"
           " System[22 23 24] Advanced[26 27 29]";
    // Bit 3 of byte 0x1A0 opens the Analysis section, which the rows without it leave hidden. Its
    // buttons come as 55, 57, 56, not in number order.
    QTest::newRow("analysis bit") << facts(dvr(4).byteAt(0x1A0, 0x08))
        << "Display[0 2] Record[3 4 5] Network[6 8 10 11 12] Alarm[15] Device[17 18] System[22 23 24]"
           " Advanced[26 27 28 29] Analysis[55 57 56]";
    QTest::newRow("analysis bit, variant 2") << facts(dvr(4).byteAt(0x1A0, 0x08).byteAt(0xEA, 2))
        << "Display[0 2] Record[3 4 5] Network[6 8 10 11 12] Alarm[15] Device[17 18] System[22 23 24]"
           " Advanced[26 27 28 29] Analysis[33 55 57 56]";
    // The edition flags and the upgrade flag are set on the facts by hand. Together they add 58,
    // 51 and 34 to the plain DVR.
    RemoteDeviceFacts branded = facts(dvr(4));
    branded.editions.bomrik = branded.editions.vyq = branded.editions.brelvane = branded.upgrade = true;
    QTest::newRow("BOMRIK, VYQ and Brelvane with auto-upgrade") << branded
        << "Display[58 0 2] Record[3 4 5] Network[6 8 10 11 12] Alarm[15] Device[17 18 51] System[22 23 24]"
           " Advanced[26 27 28 29 34]";
    RemoteDeviceFacts brelvaneNvr = facts(nvr(8));
    brelvaneNvr.editions.brelvane = true;
    QTest::newRow("Brelvane nvr has no mobile stream") << brelvaneNvr
        << "Display[1 35 0 2] Record[3 4 5 8] Network[6 10 12] Alarm[15] Device[17] System[22 23 24]"
           " Advanced[26 27 28 29]";
    // The channel split is that of the hybrid row with 8 channels and 4 analog, and the list
    // differs from that row's only by the missing 48.
    QTest::newRow("analog-channel firmware 0x54510605/0x00050303")
        << facts(deviceReply(0x54510605, 0x00050303, 8).byteAt(0xF4, 1).byteAt(0xF5, 4))
        << "Display[1 35 0 2] Record[3 4 5 9] Capture[49 50] Network[6 8 10 11 12] Alarm[15] Device[17 18]"
           " System[22 23 24 53 52] Advanced[26 27 28 29]";
}

void TestRemoteCatalog::visibleButtons()
{
    QFETCH(RemoteDeviceFacts, device);
    QFETCH(QString, shown);
    Plan p = plan(device);
    // The string covers shown sections only, so the loop after it asks the plan about each such
    // index directly.
    QCOMPARE(render(p), shown);
    // Never shown, whatever the device.
    for (int index : {7, 20, 21, 43, 30, 31, 32})
        QVERIFY2(!p.visible(index), qPrintable(QString::number(index)));
}

// An empty class name means that no page serves the index on that device.
void TestRemoteCatalog::pageClasses_data()
{
    QTest::addColumn<RemoteDeviceFacts>("device");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("pageClass");

    QTest::newRow("dvr live") << facts(dvr(4)) << 0 << "LivePage";
    QTest::newRow("class 6 main stream") << facts(deviceReply(0x54510600, 0, 4)) << 5 << "MainStreamPage";
    QTest::newRow("class 1 sub stream") << facts(deviceReply(0x54510100, 0, 4)) << 8 << "SubStreamPage";
    QTest::newRow("nvr live") << facts(nvr(8)) << 0 << "NewNVRLivePage";
    QTest::newRow("camera main stream") << facts(ipc()) << 5 << "NewNVRMainStreamPage";
    // The first word is a DVR's, but the hybrid mark turns the choice to the NVR's class.
    QTest::newRow("hybrid sub stream") << facts(hybrid(8, 4)) << 8 << "NewNVRSubStreamPage";
    // Nibble 2 is neither the plain DVR's 0 nor the hybrid's 1, and no live class answers to it.
    QTest::newRow("class 0, hybrid nibble 2: no live class") << facts(dvr(4).byteAt(0xF4, 2)) << 0 << "";
    QTest::newRow("class 2: no stream class") << facts(deviceReply(0x54510200, 0, 4)) << 5 << "";
    QTest::newRow("dvr schedule") << facts(dvr(4)) << 4 << "SchedulePage";
    QTest::newRow("nvr schedule") << facts(nvr(8)) << 4 << "NewNVRSchedulePage";
    // Byte 0xEA with 3 is enough to give a DVR the NVR's schedule class.
    QTest::newRow("variant 3 schedule") << facts(dvr(4).byteAt(0xEA, 3)) << 4 << "NewNVRSchedulePage";
    QTest::newRow("0x54510406 schedule") << facts(ipc(0x54510406)) << 4 << "NewNVRSchedulePage";
    QTest::newRow("camera alarm inputs") << facts(ipc()) << 16 << "NewIPCAlarmPage";
    QTest::newRow("nvr alarm inputs") << facts(nvr(8)) << 16 << "AlarmPage";
    // The class names run against the devices: the DVR and the 0x54510406 camera get NewIPCDevLog,
    // the plain camera DevLog.
    QTest::newRow("dvr log") << facts(dvr(4)) << 39 << "NewIPCDevLog";
    QTest::newRow("camera log") << facts(ipc()) << 39 << "DevLog";
    QTest::newRow("0x54510406 log") << facts(ipc(0x54510406)) << 39 << "NewIPCDevLog";
    QTest::newRow("users") << facts(dvr(4)) << 23 << "UsersPage";
    QTest::newRow("IEEE 802.1X") << facts(ipc()) << 54 << "IEEEPage";
    QTest::newRow("no page at 20") << facts(dvr(4)) << 20 << "";
    QTest::newRow("no page at 21") << facts(dvr(4)) << 21 << "";
    // The highest index a plan shows in these tests is 58, so 59 checks that a number past the end
    // gives an empty name.
    QTest::newRow("outside the range") << facts(dvr(4)) << 59 << "";
}

void TestRemoteCatalog::pageClasses()
{
    QFETCH(RemoteDeviceFacts, device);
    QFETCH(int, index);
    QFETCH(QString, pageClass);
    // Qualified because the fetched column pageClass hides the function of the same name.
    QCOMPARE(RemotePageCatalog::pageClass(index, device), pageClass);
}

void TestRemoteCatalog::firstPage_data()
{
    QTest::addColumn<RemoteDeviceFacts>("device");
    QTest::addColumn<int>("page");
    // The cast matches the int column; the enumerator streamed in as it is would have another
    // type.
    QTest::newRow("dvr") << facts(dvr(4)) << int(LivePage);
    QTest::newRow("nvr") << facts(nvr(8)) << int(IPCameraPage);
    QTest::newRow("camera") << facts(ipc()) << int(LivePage);
    QTest::newRow("hybrid, all IP (A 0)") << facts(hybrid(8, 0)) << int(IPCameraPage);
    // One analog channel is counted but the device has none in all, and it still opens on the IP
    // camera page.
    QTest::newRow("hybrid, A 1 and N 0") << facts(hybrid(0, 1)) << int(IPCameraPage);
    QTest::newRow("hybrid, mixed") << facts(hybrid(8, 4)) << int(LivePage);
}

void TestRemoteCatalog::firstPage()
{
    QFETCH(RemoteDeviceFacts, device);
    QFETCH(int, page);
    // Qualified because inside the class the plain name finds this test slot, not the catalogue's
    // function.
    QCOMPARE(RemotePageCatalog::firstPage(device), page);
}

void TestRemoteCatalog::brelvaneTexts()
{
    // The wording follows the device class: classes 0 and 6 are called DVR, class 3 NVR.
    for (auto [reply, word] : {std::pair{dvr(4), "DVR"}, std::pair{deviceReply(0x54510600, 0, 4), "DVR"},
                               std::pair{nvr(8), "NVR"}}) {
        RemoteDeviceFacts f = facts(reply);
        f.editions.brelvane = true;
        Plan p = plan(f);
        QCOMPARE(p.captions[0], QStringLiteral("Settings"));
        QCOMPARE(p.captions[1], QStringLiteral("Configure"));
        QVERIFY2(p.tooltips[4].contains(QStringLiteral("want your %1 to record").arg(word)), qPrintable(p.tooltips[4]));
        QVERIFY(p.tooltips[2].contains(QStringLiteral("feature of your %1.").arg(word)));
        QVERIFY(p.tooltips[10].contains(QStringLiteral("and your %1 will email").arg(word)));
    }
    // Without the edition flag the same DVR has no tooltip on page 4, so the text comes from the
    // edition.
    RemoteDeviceFacts plain = facts(dvr(4));
    QVERIFY(plan(plain).tooltips[4].isEmpty());
}

// Each fact the pages' rules read comes from its own byte and bit of the
// reply, and no neighbouring bit sets it.
void TestRemoteCatalog::replyFacts_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("fact");
    QTest::addColumn<qlonglong>("expected");
    // Expected values carry LL because the column is qlonglong, the one type that holds both the
    // flags and the numbers.
    QTest::newRow("167 NTSC") << 167 << 2 << "ntsc" << 1LL;
    QTest::newRow("167 PAL") << 167 << 0 << "ntsc" << 0LL;
    QTest::newRow("169 alarm outputs") << 169 << 3 << "alarmOutputs" << 3LL;
    QTest::newRow("177 privacy zones") << 177 << 4 << "privacyZones" << 4LL;
    QTest::newRow("221 motion grid") << 221 << 2 << "motionGrid" << 2LL;
    QTest::newRow("222 resolution type") << 222 << 5 << "resolutionType" << 5LL;
    QTest::newRow("233 PoE channels") << 233 << 8 << "poeChannels" << 8LL;
    QTest::newRow("235 analysis divisor") << 235 << 4 << "analysisDivisor" << 4LL;
    QTest::newRow("236 camera protocols") << 236 << 0x82 << "cameraProtocols" << 0x82LL;
    // Fills the byte before the protocols' own, 236, and expects nothing to leak over.
    QTest::newRow("235 is not a protocol byte") << 235 << 0xFF << "cameraProtocols" << 0LL;
    QTest::newRow("240 bit 6 long names") << 240 << 0x40 << "longChannelNames" << 1LL;
    // 0xBF is every bit but bit 6, the complement of the row above.
    QTest::newRow("240 other bits no long names") << 240 << 0xBF << "longChannelNames" << 0LL;
    QTest::newRow("240 bit 7 no PPPoE") << 240 << 0x80 << "noPppoe" << 1LL;
    QTest::newRow("244 bit 5 custom protocols") << 244 << 0x20 << "customProtocols" << 1LL;
    QTest::newRow("244 bit 7 push") << 244 << 0x80 << "pushEnabled" << 1LL;
    QTest::newRow("244 bit 7 is no hybrid") << 244 << 0x80 << "hybrid" << 0LL;
    // 0xA1 sets bits 7 and 5 as well; only the low nibble, 1, makes the hybrid.
    QTest::newRow("244 low nibble hybrid") << 244 << 0xA1 << "hybrid" << 1LL;
    QTest::newRow("247 bit 3 coaxial PTZ") << 247 << 0x08 << "coaxialPtz" << 1LL;
    QTest::newRow("247 other bits no coaxial PTZ") << 247 << 0xF7 << "coaxialPtz" << 0LL;
    QTest::newRow("416 bit 7 two coaxial protocols") << 416 << 0x80 << "twoCoaxialProtocols" << 1LL;
    QTest::newRow("416 bit 3 analysis") << 416 << 0x08 << "analysis" << 1LL;
    QTest::newRow("416 bit 1 ext ability") << 416 << 0x02 << "extAbility" << 2LL;
    QTest::newRow("417 bit 3 record entry") << 417 << 0x08 << "recordTypeEntry" << 1LL;
    // Byte 417 is the second byte of the ability value that starts at 416, low byte first: 0x08
    // shifted by 8 is 0x800. The same bit also feeds recordTypeEntry.
    QTest::newRow("417 bit 3 is ext ability bit 11") << 417 << 0x08 << "extAbility" << 0x800LL;
    QTest::newRow("417 other bits no record entry") << 417 << 0xF7 << "recordTypeEntry" << 0LL;
    QTest::newRow("232 bit 0 result codes") << 232 << 0x01 << "resultCodes" << 1LL;
    QTest::newRow("232 bit 1 is PTZ, no result codes") << 232 << 0x02 << "resultCodes" << 0LL;
}

void TestRemoteCatalog::replyFacts()
{
    QFETCH(int, offset);
    QFETCH(int, value);
    QFETCH(QString, fact);
    QFETCH(qlonglong, expected);
    // The value replaces the whole byte of a plain DVR's reply, so every other bit of that byte is
    // as the row gives it.
    const RemoteDeviceFacts f = facts(dvr(4).byteAt(size_t(offset), uint8_t(value)));
    // Maps the names used in the rows to the facts read; a new fact needs an entry here as well as
    // its rows.
    const QHash<QString, qlonglong> read{
        {"ntsc", f.ntsc},
        {"alarmOutputs", f.alarmOutputs},
        {"privacyZones", f.privacyZones},
        {"motionGrid", f.motionGrid},
        {"resolutionType", f.resolutionType},
        {"poeChannels", f.poeChannels},
        {"analysisDivisor", f.analysisDivisor},
        {"cameraProtocols", f.cameraProtocols},
        {"longChannelNames", f.longChannelNames},
        {"noPppoe", f.noPppoe},
        {"customProtocols", f.customProtocols},
        {"pushEnabled", f.pushEnabled},
        {"hybrid", f.hybrid},
        {"coaxialPtz", f.coaxialPtz},
        {"twoCoaxialProtocols", f.twoCoaxialProtocols},
        {"analysis", f.analysis},
        {"extAbility", f.extAbility},
        {"recordTypeEntry", f.recordTypeEntry},
        {"resultCodes", f.resultCodes},
    };
    // value() gives 0 for a name it doesn't hold, so without this check a misspelt fact would pass
    // in a row that expects 0.
    QVERIFY2(read.contains(fact), qPrintable(fact));
    QCOMPARE(read.value(fact), expected);
}

// Runs without an application object: the tests handle reply bytes, facts and plans, and make no
// widget.
QTEST_APPLESS_MAIN(TestRemoteCatalog)
#include "tst_remote_catalog.moc"
