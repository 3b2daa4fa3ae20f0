// Which page buttons a device's configuration dialog shows, in which
// section, and which page class serves an index.
#include "RemoteConfigTestSupport.h"

#include <RemotePageCatalog.h>

#include <QtTest>

using namespace RemotePageCatalog;
using tqtest::LoginRspBuilder;

namespace {

const char* const kSectionNames[SectionCount] = {"Display", "Record", "Capture", "Network", "Alarm",
                                                 "Device", "System", "Advanced", "Analysis", "Spare"};

// "Display[0 2] Record[3 4 5] ...": the shown buttons of every shown section.
QString render(const Plan& p)
{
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

RemoteDeviceFacts facts(const LoginRspBuilder& b, int sd = -1)
{
    RemoteDeviceFacts f = RemoteDeviceFacts::read(replyOf(b));
    f.sdValue = sd;
    return f;
}

LoginRspBuilder dvr(int channels) { return deviceReply(0x54510000, 0x00010300, channels); }
LoginRspBuilder nvr(int channels) { return deviceReply(0x54510300, 0x00010300, channels); }
LoginRspBuilder ipc(quint32 high = 0x54510400) { return deviceReply(high, 0x00010300, 1); }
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
};

void TestRemoteCatalog::visibleButtons_data()
{
    QTest::addColumn<RemoteDeviceFacts>("device");
    QTest::addColumn<QString>("shown");

    QTest::newRow("dvr") << facts(dvr(4))
        << "Display[0 2] Record[3 4 5] Network[6 8 10 11 12] Alarm[15] Device[17 18] System[22 23 24]"
           " Advanced[26 27 28 29]";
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
    QTest::newRow("hybrid with IP channels (A < N)") << facts(hybrid(8, 4))
        << "Display[48 1 35 0 2] Record[3 4 5 9] Capture[49 50] Network[6 8 10 11 12] Alarm[15] Device[17 18]"
           " System[22 23 24 53 52] Advanced[26 27 28 29]";
    QTest::newRow("hybrid without IP channels (A = N)") << facts(hybrid(4, 4))
        << "Display[0 2] Record[3 4 5] Capture[49 50] Network[6 8 10 11 12] Alarm[15] Device[17 18]"
           " System[22 23 24 53 52] Advanced[26 27 28 29]";
    QTest::newRow("class 1") << facts(deviceReply(0x54510100, 0x00010300, 4))
        << "Display[0 2] Record[3 4 5] Network[6 8 10 11 12 45] Alarm[15] Device[17 18 46] System[22 23 24 47]"
           " Advanced[26 27 28 29]";
    QTest::newRow("nvr") << facts(nvr(8))
        << "Display[1 35 0 2] Record[3 4 5 8 9] Network[6 10 12] Alarm[15] Device[17] System[22 23 24]"
           " Advanced[26 27 28 29]";
    QTest::newRow("nvr with PTZ") << facts(nvr(8).byteAt(0xE8, 0x02))
        << "Display[1 35 0 2] Record[3 4 5 8 9] Network[6 10 12] Alarm[15] Device[17 18] System[22 23 24]"
           " Advanced[26 27 28 29]";
    QTest::newRow("camera, SD 0") << facts(ipc(), 0)
        << "Display[35 0 2] Record[5 8 9] Network[6 10 12 38 13 14 40 54] Alarm[15 41] Device[39 37]"
           " System[22 23 24] Advanced[26 27 29]";
    QTest::newRow("camera, SD 1, no alarm inputs") << facts(ipc(), 1)
        << "Display[35 0 2] Record[3 4 5 8 9] Network[6 10 12 38 13 14 40 54] Alarm[15 41 16] Device[17 39 37]"
           " System[22 23 24] Advanced[26 27 29]";
    QTest::newRow("camera 0x54510406") << facts(ipc(0x54510406), 1)
        << "Display[35 0 2 44] Record[3 4 5 8 9] Network[6 10 12 38 13 14] Alarm[15 36 16] Device[17 39 37]"
           " System[22 23 24] Advanced[26 27 29]";
    RemoteDeviceFacts chs = facts(ipc(), 1);
    chs.chs = true;
    QTest::newRow("camera with CHS") << chs
        << "Display[35 0 2] Record[3 4 5 8 9] Network[6 10 12 38 13 14 40 54 42] Alarm[15 41 16] Device[17 39 37]"
           " System[22 23 24] Advanced[26 27 29]";
    QTest::newRow("analysis bit") << facts(dvr(4).byteAt(0x1A0, 0x08))
        << "Display[0 2] Record[3 4 5] Network[6 8 10 11 12] Alarm[15] Device[17 18] System[22 23 24]"
           " Advanced[26 27 28 29] Analysis[55 57 56]";
    QTest::newRow("analysis bit, variant 2") << facts(dvr(4).byteAt(0x1A0, 0x08).byteAt(0xEA, 2))
        << "Display[0 2] Record[3 4 5] Network[6 8 10 11 12] Alarm[15] Device[17 18] System[22 23 24]"
           " Advanced[26 27 28 29] Analysis[33 55 57 56]";
    RemoteDeviceFacts editions = facts(dvr(4));
    editions.bomrik = editions.vyq = editions.brelvane = editions.upgrade = true;
    QTest::newRow("BOMRIK, VYQ and Brelvane with auto-upgrade") << editions
        << "Display[58 0 2] Record[3 4 5] Network[6 8 10 11 12] Alarm[15] Device[17 18 51] System[22 23 24]"
           " Advanced[26 27 28 29 34]";
    RemoteDeviceFacts brelvaneNvr = facts(nvr(8));
    brelvaneNvr.brelvane = true;
    QTest::newRow("Brelvane nvr has no mobile stream") << brelvaneNvr
        << "Display[1 35 0 2] Record[3 4 5 8] Network[6 10 12] Alarm[15] Device[17] System[22 23 24]"
           " Advanced[26 27 28 29]";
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
    QCOMPARE(render(p), shown);
    // Never shown, whatever the device.
    for (int index : {7, 20, 21, 43, 30, 31, 32})
        QVERIFY2(!p.visible(index), qPrintable(QString::number(index)));
}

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
    QTest::newRow("hybrid sub stream") << facts(hybrid(8, 4)) << 8 << "NewNVRSubStreamPage";
    QTest::newRow("class 0, hybrid nibble 2: no live class") << facts(dvr(4).byteAt(0xF4, 2)) << 0 << "";
    QTest::newRow("class 2: no stream class") << facts(deviceReply(0x54510200, 0, 4)) << 5 << "";
    QTest::newRow("dvr schedule") << facts(dvr(4)) << 4 << "SchedulePage";
    QTest::newRow("nvr schedule") << facts(nvr(8)) << 4 << "NewNVRSchedulePage";
    QTest::newRow("variant 3 schedule") << facts(dvr(4).byteAt(0xEA, 3)) << 4 << "NewNVRSchedulePage";
    QTest::newRow("0x54510406 schedule") << facts(ipc(0x54510406)) << 4 << "NewNVRSchedulePage";
    QTest::newRow("camera alarm inputs") << facts(ipc()) << 16 << "NewIPCAlarmPage";
    QTest::newRow("nvr alarm inputs") << facts(nvr(8)) << 16 << "AlarmPage";
    QTest::newRow("dvr log") << facts(dvr(4)) << 39 << "NewIPCDevLog";
    QTest::newRow("camera log") << facts(ipc()) << 39 << "DevLog";
    QTest::newRow("0x54510406 log") << facts(ipc(0x54510406)) << 39 << "NewIPCDevLog";
    QTest::newRow("users") << facts(dvr(4)) << 23 << "UsersPage";
    QTest::newRow("IEEE 802.1X") << facts(ipc()) << 54 << "IEEEPage";
    QTest::newRow("no page at 20") << facts(dvr(4)) << 20 << "";
    QTest::newRow("no page at 21") << facts(dvr(4)) << 21 << "";
    QTest::newRow("outside the range") << facts(dvr(4)) << 59 << "";
}

void TestRemoteCatalog::pageClasses()
{
    QFETCH(RemoteDeviceFacts, device);
    QFETCH(int, index);
    QFETCH(QString, pageClass);
    QCOMPARE(RemotePageCatalog::pageClass(index, device), pageClass);
}

void TestRemoteCatalog::firstPage_data()
{
    QTest::addColumn<RemoteDeviceFacts>("device");
    QTest::addColumn<int>("page");
    QTest::newRow("dvr") << facts(dvr(4)) << int(LivePage);
    QTest::newRow("nvr") << facts(nvr(8)) << int(IPCameraPage);
    QTest::newRow("camera") << facts(ipc()) << int(LivePage);
    QTest::newRow("hybrid, all IP (A 0)") << facts(hybrid(8, 0)) << int(IPCameraPage);
    QTest::newRow("hybrid, A 1 and N 0") << facts(hybrid(0, 1)) << int(IPCameraPage);
    QTest::newRow("hybrid, mixed") << facts(hybrid(8, 4)) << int(LivePage);
}

void TestRemoteCatalog::firstPage()
{
    QFETCH(RemoteDeviceFacts, device);
    QFETCH(int, page);
    QCOMPARE(RemotePageCatalog::firstPage(device), page);
}

void TestRemoteCatalog::brelvaneTexts()
{
    for (auto [reply, word] : {std::pair{dvr(4), "DVR"}, std::pair{deviceReply(0x54510600, 0, 4), "DVR"},
                               std::pair{nvr(8), "NVR"}}) {
        RemoteDeviceFacts f = facts(reply);
        f.brelvane = true;
        Plan p = plan(f);
        QCOMPARE(p.captions[0], QStringLiteral("Settings"));
        QCOMPARE(p.captions[1], QStringLiteral("Configure"));
        QVERIFY2(p.tooltips[4].contains(QStringLiteral("want your %1 to record").arg(word)), qPrintable(p.tooltips[4]));
        QVERIFY(p.tooltips[2].contains(QStringLiteral("feature of your %1.").arg(word)));
        QVERIFY(p.tooltips[10].contains(QStringLiteral("and your %1 will email").arg(word)));
    }
    RemoteDeviceFacts plain = facts(dvr(4));
    QVERIFY(plan(plain).tooltips[4].isEmpty());
}

QTEST_APPLESS_MAIN(TestRemoteCatalog)
#include "tst_remote_catalog.moc"
