// The alarm half of the device message hub: reports become per-channel
// records, cached per device and drained newest first into the alarm sink
// once per subscribed group device; sounds start at once where the channel's
// switch, the edition and the sound switch allow; video loss reaches the
// device and the live tile.
#include "DevHubFixture.h"

#include <SilentSoundPlayer.h>
#include <TQAppSettings.h>

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

// The tests deliver a report to a device, look at what the hub cached, then drain the cache by
// hand and compare what the recording sink received. Sounds are checked separately through the
// silent player, because they start on delivery and not on the drain. Hub, devices, tree and sink
// are made anew for each test function.
class TestDevHubAlarms : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void maskReportGivesOneRecordPerFlaggedChannel();
    void plainReportIsCopiedWhole();
    void drainIsNewestFirstOncePerSubscribedGroupDevice();
    void virtualGroupDeviceTakesItsMembersAlarms();
    void diskReportIsOneRecordWithoutSound();
    void clearAlarmCacheDropsOnlyThatDevice();
    void destroyedDeviceLeavesTheCache();
    void statusFanOutDrainsTheCache();
    void soundDecision_data();
    void soundDecision();
    void soundsRestartAndPlaySideBySide();
    void soundSwitchOffStopsSoundsButNotAlarms();
    void soundSwitchesFollowTheAlarmConfiguration();
    void channelsBeyondTheSwitchTableKeepNoSwitch();
    void videoLossReachesDeviceAndTile();

private:
    std::unique_ptr<HubSetup> m_s;
    std::unique_ptr<RecordingSink> m_sink;
    SilentSoundPlayer m_player;
    // Declared after the player whose address it takes, so it is also destroyed before it.
    TQSeamPart<SoundPlayer> m_playerPart{&m_player};
    // This pointer and the three after it lead into m_s, so they are valid only between init and
    // cleanup.
    DevMsgDistributor* m_hub = nullptr;
    RecordingViews* m_views = nullptr;
    HubDevices* m_devices = nullptr;
    HubTree* m_tree = nullptr;
};

void TestDevHubAlarms::init()
{
    m_s = std::make_unique<HubSetup>();
    m_hub = &m_s->hub;
    m_views = &m_s->views;
    m_devices = &m_s->devices;
    m_tree = &m_s->tree;
    m_hub->cacheTimer()->stop(); // the test drains by hand
    m_sink = std::make_unique<RecordingSink>();
    // The player belongs to the test object and outlives each test function, so what the previous
    // one played has to be cleared here.
    m_player.log.clear();
    m_player.playing.clear();
    // Tests that switch the sounds off do so themselves; the others count on finding them on.
    m_hub->alarmSoundControl(true);
}

void TestDevHubAlarms::cleanup()
{
    // The settings are one shared object, so an edition flag left on would change the sound
    // decisions of the next test.
    TQAppSettings* s = TQAppSettings::instance();
    s->bool_support_company_Qelu = false;
    s->bool_support_company_Brelvane = false;
    s->bool_support_company_WADUMIR = false;
    // The hub goes before the sink, in the reverse order of init, so that the sink still exists
    // while the hub is taken down.
    m_s.reset();
    m_sink.reset();
}

void TestDevHubAlarms::maskReportGivesOneRecordPerFlaggedChannel()
{
    TQDevice* nvr = m_devices->online(QStringLiteral("nvr"), 64, true);
    TQGroupDevice* gd = m_tree->place(m_tree->addGroup(QStringLiteral("g")), nvr, true);

    // Channel 40 is flagged with its alarm off. It must still give a record, since the end of an
    // alarm is reported like its start.
    deliverReport(nvr, 191, maskReport({{3, true}, {40, false}}));

    // Delivery alone has only filled the cache; the sink gets its alarms from the drain further
    // down.
    QCOMPARE(m_hub->pendingDevices(), QVector<TQDevice*>{nvr});
    const QList<DevMsgDistributor::AlarmCache> cached = m_hub->cachedRecords(nvr);
    QCOMPARE(cached.size(), 2);
    for (const auto& r : cached) {
        QCOMPARE(r.kind, int(ALARM_MOTION));
        QCOMPARE(r.record.size(), TQAlarmReport::MaskRecordSize);
    }

    m_hub->processAlarmCache();
    QCOMPARE(m_sink->alarms.size(), 2);
    // Newest first: channel 40 was split after channel 3.
    QCOMPARE(m_sink->alarms.at(0).channel, 40);
    QCOMPARE(m_sink->alarms.at(0).state, 0);
    QCOMPARE(m_sink->alarms.at(1).channel, 3);
    QCOMPARE(m_sink->alarms.at(1).state, 1);
    QCOMPARE(m_sink->alarms.at(0).groupDevice, gd);
    // The drain must empty both the list of waiting devices and the records kept for them.
    QVERIFY(m_hub->pendingDevices().isEmpty());
    QVERIFY(m_hub->cachedRecords(nvr).isEmpty());
}

void TestDevHubAlarms::plainReportIsCopiedWhole()
{
    TQDevice* dvr = m_devices->online(QStringLiteral("dvr"), 4, false);
    m_tree->place(m_tree->addGroup(QStringLiteral("g")), dvr, true);

    QByteArray report = plainReport(2, 1, 60);
    // A mark in the last of the 60 bytes makes the comparison below fail if the copy stops early
    // or is filled up with zeros.
    report[59] = 'z';
    deliverReport(dvr, 192, report);

    const QList<DevMsgDistributor::AlarmCache> cached = m_hub->cachedRecords(dvr);
    QCOMPARE(cached.size(), 1);
    QCOMPARE(cached.first().kind, int(ALARM_INPUT));
    QCOMPARE(cached.first().record, report);
}

void TestDevHubAlarms::drainIsNewestFirstOncePerSubscribedGroupDevice()
{
    TQDevice* dvr = m_devices->online(QStringLiteral("dvr"), 4, false);
    TQDevice* other = m_devices->online(QStringLiteral("other"), 4, false);
    TQGroupDevice* first = m_tree->place(m_tree->addGroup(QStringLiteral("g1")), dvr, true);
    TQGroup* g2 = m_tree->addGroup(QStringLiteral("g2"));
    m_tree->place(g2, dvr, false); // shows the device, takes no alarms
    TQGroupDevice* otherGd = m_tree->place(g2, other, true);
    TQGroupDevice* second = m_tree->place(m_tree->addGroup(QStringLiteral("g3")), dvr, true);

    deliverReport(dvr, 191, plainReport(1, 1));
    deliverReport(other, 189, plainReport(0, 1));
    deliverReport(dvr, 191, plainReport(2, 1));
    // A device is listed once, at the place of its first report, although dvr reported both before
    // and after other.
    QCOMPARE(m_hub->pendingDevices(), (QVector<TQDevice*>{dvr, other}));
    QVERIFY(m_sink->alarms.isEmpty()); // nothing reaches the list inside the event handler

    m_hub->processAlarmCache();
    QCOMPARE(m_sink->alarms.size(), 5);
    // Devices are drained in their waiting order, so other comes last even though its report
    // arrived before dvr's second. Within dvr the newer channel 2 precedes channel 1, and each
    // record goes to both subscribed placements before the next is taken. That makes 2 records
    // times 2 placements plus 1, or 5; the unsubscribed placement in g2 adds none.
    const QList<QPair<TQGroupDevice*, int>> expected = {
        {first, 2}, {second, 2}, {first, 1}, {second, 1}, {otherGd, 0}};
    for (int i = 0; i < expected.size(); ++i) {
        QCOMPARE(m_sink->alarms.at(i).groupDevice, expected.at(i).first);
        QCOMPARE(m_sink->alarms.at(i).channel, expected.at(i).second);
    }
    QCOMPARE(m_sink->alarms.last().kind, int(ALARM_VIDEOLOSS));

    // A drained cache drains nothing the next time.
    m_hub->processAlarmCache();
    QCOMPARE(m_sink->alarms.size(), 5);
}

void TestDevHubAlarms::virtualGroupDeviceTakesItsMembersAlarms()
{
    TQDevice* dvr = m_devices->online(QStringLiteral("dvr"), 4, false);
    auto v = virtualDevice(77);
    TQGroup* g = m_tree->addGroup(QStringLiteral("g"));
    // The real device has no placement of its own here. Only its channel 3, as a member of the
    // virtual device, links it to the tree, so the subscription has to be found through that
    // member.
    TQGroupDevice* vgd = m_tree->placeVirtual(g, v.get(), true, {{dvr, 3}});

    QVERIFY(m_hub->IsGroupDeviceSubscribeAlarm(dvr));
    m_player.log.clear();
    // The switch is set on the real device, under the channel number used there.
    dvr->m_alarmSoundSwitch[3] = TQAlarmSoundConfig::MotionSound;
    deliverReport(dvr, 191, plainReport(3, 1));
    QCOMPARE(m_player.log.size(), 1);

    m_hub->processAlarmCache();
    QCOMPARE(m_sink->alarms.size(), 1);
    // The alarm is listed under the virtual placement, although the report came from the real
    // device.
    QCOMPARE(m_sink->alarms.first().groupDevice, vgd);

    // This was the only placement taking the device's alarms, so without it the device no longer
    // counts as subscribed.
    vgd->subScribeAlarm(false);
    QVERIFY(!m_hub->IsGroupDeviceSubscribeAlarm(dvr));
}

void TestDevHubAlarms::diskReportIsOneRecordWithoutSound()
{
    // With this edition on, a channel alarm would sound without any switch, so the silence checked
    // below comes from the kind of report and not from an unset switch.
    TQAppSettings::instance()->bool_support_company_Qelu = true; // sounds every channel alarm
    TQDevice* dvr = m_devices->online(QStringLiteral("dvr"), 4, false);
    TQGroupDevice* gd = m_tree->place(m_tree->addGroup(QStringLiteral("g")), dvr, true);

    QByteArray longReport(60, '\x07');
    longReport[0] = 4; // full
    deliverReport(dvr, 213, longReport);
    deliverReport(dvr, 213, QByteArray("\x02", 1)); // unformatted, short report

    const QList<DevMsgDistributor::AlarmCache> cached = m_hub->cachedRecords(dvr);
    QCOMPARE(cached.size(), 2);
    // A disk record has 44 bytes: the one-byte report is filled up with 43 zeros, and the 60-byte
    // one is cut. The short report came last and therefore stands first in the cache.
    QCOMPARE(cached.at(0).record, QByteArray(1, '\x02') + QByteArray(43, '\0'));
    QCOMPARE(cached.at(1).record, longReport.left(44));
    QCOMPARE(cached.at(1).kind, int(ALARM_DISK));
    QVERIFY(m_player.log.isEmpty());

    m_hub->processAlarmCache();
    QCOMPARE(m_sink->alarms.size(), 2);
    QCOMPARE(m_sink->alarms.at(0).groupDevice, gd);
    // The sink's disk value is the first byte of each report, again with the newest first.
    QCOMPARE(m_sink->alarms.at(0).disk, uchar(2));
    QCOMPARE(m_sink->alarms.at(1).disk, uchar(4));
}

void TestDevHubAlarms::clearAlarmCacheDropsOnlyThatDevice()
{
    TQDevice* a = m_devices->online(QStringLiteral("a"), 4, false);
    TQDevice* b = m_devices->online(QStringLiteral("b"), 4, false);
    TQGroup* g = m_tree->addGroup(QStringLiteral("g"));
    m_tree->place(g, a, true);
    TQGroupDevice* gb = m_tree->place(g, b, true);

    // The records of a lie on both sides of b's, so clearing a has to remove two records that are
    // not neighbours and leave the one between them.
    deliverReport(a, 191, plainReport(0, 1));
    deliverReport(b, 191, plainReport(1, 1));
    deliverReport(a, 191, plainReport(2, 1));
    m_hub->clearAlarmCache(a);
    m_hub->clearAlarmCache(a); // not pending any more: nothing happens

    QCOMPARE(m_hub->pendingDevices(), QVector<TQDevice*>{b});
    m_hub->processAlarmCache();
    QCOMPARE(m_sink->alarms.size(), 1);
    QCOMPARE(m_sink->alarms.first().groupDevice, gb);
}

void TestDevHubAlarms::destroyedDeviceLeavesTheCache()
{
    TQDevice* a = m_devices->online(QStringLiteral("a"), 4, false);
    TQDevice* b = m_devices->online(QStringLiteral("b"), 4, false);
    TQGroup* g = m_tree->addGroup(QStringLiteral("g"));
    // Only b is placed, so no group device refers to a when it is deleted.
    TQGroupDevice* gb = m_tree->place(g, b, true);

    deliverReport(a, 191, plainReport(0, 1));
    deliverReport(b, 191, plainReport(1, 1));
    // Taken out of the fixture's list first, so that the list does not keep a pointer to a deleted
    // device.
    m_devices->devices.removeOne(a);
    delete a; // without clearAlarmCache first

    // The hub must have let go of the device on its own; a pointer left here would be used by the
    // drain below.
    QCOMPARE(m_hub->pendingDevices(), QVector<TQDevice*>{b});
    m_hub->processAlarmCache();
    QCOMPARE(m_sink->alarms.size(), 1);
    QCOMPARE(m_sink->alarms.first().groupDevice, gb);
}

void TestDevHubAlarms::statusFanOutDrainsTheCache()
{
    TQDevice* dvr = m_devices->online(QStringLiteral("dvr"), 4, false);
    m_tree->place(m_tree->addGroup(QStringLiteral("g")), dvr, true);

    deliverReport(dvr, 191, plainReport(0, 1));
    // The timer has been stopped since init, so only this call can have brought the alarm to the
    // sink.
    m_hub->updateGroupDevStatus(dvr);
    QCOMPARE(m_sink->alarms.size(), 1);

    // The timer drains as well, every 500 ms.
    m_hub->cacheTimer()->start();
    QCOMPARE(m_hub->cacheTimer()->interval(), 500);
    deliverReport(dvr, 191, plainReport(1, 1));
    // The drain now needs the event loop, which this macro runs while it waits. Five seconds is
    // ten timer intervals, enough for a slow machine.
    QTRY_COMPARE_WITH_TIMEOUT(m_sink->alarms.size(), 2, 5000);
}

// The first three rows are the plain cases, one per report type with its own player channel: 100,
// 101 and 102. The others take away or replace one condition at a time, so a failing row points to
// the condition that was misjudged.
void TestDevHubAlarms::soundDecision_data()
{
    QTest::addColumn<int>("reportType");
    QTest::addColumn<quint32>("switchBits");
    QTest::addColumn<bool>("subscribed");
    QTest::addColumn<QString>("edition");
    QTest::addColumn<bool>("soundOn");
    QTest::addColumn<int>("expectedChannel"); // player channel, -1 for silence

    const quint32 motion = TQAlarmSoundConfig::MotionSound;
    const quint32 input = TQAlarmSoundConfig::AlarmInputSound;
    const quint32 loss = TQAlarmSoundConfig::VideoLossSound;
    QTest::newRow("motion with its switch") << 191 << motion << true << "" << true << 100;
    QTest::newRow("alarm input with its switch") << 192 << input << true << "" << true << 101;
    QTest::newRow("video loss with its switch") << 189 << loss << true << "" << true << 102;
    // Every switch but the right one is set, so a test for "any switch" instead of the matching
    // one would fail here.
    QTest::newRow("motion, only other switches") << 191 << (input | loss) << true << "" << true << -1;
    QTest::newRow("alarm input, only other switches") << 192 << (motion | loss) << true << "" << true << -1;
    QTest::newRow("no group device takes alarms") << 191 << motion << false << "" << true << -1;
    QTest::newRow("alarm sounds switched off") << 191 << motion << true << "" << false << -1;
    // The edition takes the place of the channel's switch. It does not take the place of the
    // subscription, as the last row shows.
    QTest::newRow("Qelu sounds without a switch") << 191 << 0u << true << "Qelu" << true << 100;
    QTest::newRow("Brelvane sounds without a switch") << 192 << 0u << true << "Brelvane" << true << 101;
    QTest::newRow("Qelu, unsubscribed") << 191 << 0u << false << "Qelu" << true << -1;
}

void TestDevHubAlarms::soundDecision()
{
    QFETCH(int, reportType);
    QFETCH(quint32, switchBits);
    QFETCH(bool, subscribed);
    QFETCH(QString, edition);
    QFETCH(bool, soundOn);
    QFETCH(int, expectedChannel);

    TQAppSettings* s = TQAppSettings::instance();
    // Both flags are assigned in every row, so a row with an empty edition also turns them off.
    s->bool_support_company_Qelu = edition == QLatin1String("Qelu");
    s->bool_support_company_Brelvane = edition == QLatin1String("Brelvane");
    m_hub->alarmSoundControl(soundOn);
    TQDevice* dvr = m_devices->online(QStringLiteral("dvr"), 4, false);
    m_tree->place(m_tree->addGroup(QStringLiteral("g")), dvr, subscribed);
    // Index 2 is the channel that the report below names.
    dvr->m_alarmSoundSwitch[2] = switchBits;

    deliverReport(dvr, quint16(reportType), plainReport(2, 1));

    // Silence has to mean that nothing was ever started, so the log is checked and not just what
    // is playing now.
    if (expectedChannel < 0) {
        QVERIFY2(m_player.log.isEmpty(), qPrintable(m_player.log.join(',')));
    } else {
        QCOMPARE(m_player.log.size(), 1);
        QVERIFY(m_player.playing.contains(expectedChannel));
        // Which file is played does not matter here, only that one was given.
        QVERIFY(!m_player.playing.value(expectedChannel).isEmpty());
    }
    // The sound does not decide whether the alarm is listed.
    m_hub->processAlarmCache();
    // The count follows the subscription alone: a row that stays silent for want of a switch still
    // lists its alarm.
    QCOMPARE(m_sink->alarms.size(), subscribed ? 1 : 0);
}

void TestDevHubAlarms::soundsRestartAndPlaySideBySide()
{
    TQAppSettings* s = TQAppSettings::instance();
    // Known paths let the log be compared as player channel and file.
    s->soundMotionDetection.setValue(QStringLiteral("/sounds/motion.wav"));
    s->soundVideoException.setValue(QStringLiteral("/sounds/loss.wav"));
    TQDevice* nvr = m_devices->online(QStringLiteral("nvr"), 64, true);
    m_tree->place(m_tree->addGroup(QStringLiteral("g")), nvr, true);
    for (int ch = 0; ch < 64; ++ch)
        nvr->m_alarmSoundSwitch[ch] = TQAlarmSoundConfig::MotionSound | TQAlarmSoundConfig::VideoLossSound;

    // Forty channels in one report start the sound once.
    QList<QPair<int, bool>> forty;
    for (int ch = 0; ch < 40; ++ch)
        forty.append({ch, true});
    deliverReport(nvr, 191, maskReport(forty));
    deliverReport(nvr, 189, maskReport({{5, true}}));
    deliverReport(nvr, 191, maskReport({{6, true}}));

    // The forty channels leave one entry, not forty. The video loss plays on a channel of its own,
    // and the later motion report starts channel 100 a second time.
    QCOMPARE(m_player.log, (QStringList{QStringLiteral("100:/sounds/motion.wav"),
                                        QStringLiteral("102:/sounds/loss.wav"),
                                        QStringLiteral("100:/sounds/motion.wav")}));
    // Both sounds are still on, so starting the loss sound did not end the motion sound.
    QCOMPARE(m_player.playing.keys(), (QList<int>{100, 102}));
}

void TestDevHubAlarms::soundSwitchOffStopsSoundsButNotAlarms()
{
    TQDevice* dvr = m_devices->online(QStringLiteral("dvr"), 4, false);
    m_tree->place(m_tree->addGroup(QStringLiteral("g")), dvr, true);
    dvr->m_alarmSoundSwitch[1] = TQAlarmSoundConfig::MotionSound | TQAlarmSoundConfig::AlarmInputSound;
    deliverReport(dvr, 191, plainReport(1, 1));
    deliverReport(dvr, 192, plainReport(1, 1));
    // Motion and alarm input use different player channels, so switching off has two sounds to
    // stop.
    QCOMPARE(m_player.playing.size(), 2);

    m_hub->alarmSoundControl(false);
    QVERIFY(m_player.playing.isEmpty());
    deliverReport(dvr, 191, plainReport(1, 0));
    QVERIFY(m_player.playing.isEmpty());
    m_hub->processAlarmCache();
    // Two alarms came before the switch was turned off and one after it; all three are listed.
    QCOMPARE(m_sink->alarms.size(), 3);

    // Switching on again plays nothing until the next alarm.
    m_hub->alarmSoundControl(true);
    QVERIFY(m_player.playing.isEmpty());
}

void TestDevHubAlarms::soundSwitchesFollowTheAlarmConfiguration()
{
    RawSql sql;
    QVERIFY(sql.exec(QStringLiteral("INSERT INTO TAlarmConfigStrategy (ID, Name) VALUES (5, 's')")));
    // Strategy 5 sounds for alarm types 0 and 2 but not for 1. On the device these become the
    // motion and video-loss bits, and the alarm-input bit stays clear.
    QVERIFY(sql.exec(QStringLiteral("INSERT INTO TAlarmConfig (StrategyID, AlarmType, TriggerSound) VALUES "
                                    "(5, 0, 1), (5, 1, 0), (5, 2, 1)")));
    TQDevice* dvr = m_devices->online(QStringLiteral("dvr"), 4, false);
    TQGroupDevice* gd = m_tree->place(m_tree->addGroup(QStringLiteral("g")), dvr, true);
    TQGroupChannel* ch2 = gd->getChannel(2);
    // Only channel 2 is given the strategy. Channel 1 has none and must end up with strategy -1
    // and no switch.
    QVERIFY(sql.exec(QStringLiteral("INSERT INTO TChannelAlarmStrategy (ChannelID, StrategyID) VALUES (?, 5)"),
                     {ch2->ID}));

    // This update carries the stored configuration to the channels and the device's switch table,
    // so the rows must be in the database before it.
    m_hub->updataDevModelDevState(dvr, true);
    QCOMPARE(ch2->m_alarmStrategyID, qint64(5));
    QCOMPARE(gd->getChannel(1)->m_alarmStrategyID, qint64(-1));
    QCOMPARE(dvr->m_alarmSoundSwitch[2], quint32(TQAlarmSoundConfig::MotionSound | TQAlarmSoundConfig::VideoLossSound));
    QCOMPARE(dvr->m_alarmSoundSwitch[1], 0u);

    // Kept, not read again for every report...
    QVERIFY(sql.exec(QStringLiteral("UPDATE TAlarmConfig SET TriggerSound = 1 WHERE AlarmType = 1")));
    m_hub->updataDevModelDevState(dvr, true);
    QCOMPARE(dvr->m_alarmSoundSwitch[2] & TQAlarmSoundConfig::AlarmInputSound, 0u);
    // ...until the configuration is saved.
    m_hub->alarmSoundConfig().invalidate();
    m_hub->updataDevModelDevState(dvr, true);
    // 7 is all three sound bits, now that alarm type 1 sounds as well.
    QCOMPARE(dvr->m_alarmSoundSwitch[2], quint32(7));

    // Without a groups model only the devices model would be refreshed.
    m_hub->setGroupsSource([](QList<TQGroup*>&) { return false; });
    // Cleared by hand, so that a switch set again by the next update would show.
    dvr->m_alarmSoundSwitch[2] = 0;
    m_hub->updataDevModelDevState(dvr, true);
    QCOMPARE(dvr->m_alarmSoundSwitch[2], 0u);
}

void TestDevHubAlarms::channelsBeyondTheSwitchTableKeepNoSwitch()
{
    RawSql sql;
    QVERIFY(sql.exec(QStringLiteral("INSERT INTO TAlarmConfigStrategy (ID, Name) VALUES (1, 's')")));
    QVERIFY(sql.exec(QStringLiteral("INSERT INTO TAlarmConfig (StrategyID, AlarmType, TriggerSound) VALUES (1, 0, 1)")));
    TQDevice* nvr = m_devices->online(QStringLiteral("nvr"), 255, true);
    // Placed with no channels; the loop below adds just the four numbers of interest.
    TQGroupDevice* gd = m_tree->place(m_tree->addGroup(QStringLiteral("g")), nvr, true, 0);
    // The channels a switch table of 64 entries cannot hold: 64, the zero
    // channel (200) and the last one.
    for (int no : {63, 64, 200, 254}) {
        TQGroupChannel* c = m_tree->newChannel(gd, nvr, no);
        QVERIFY(sql.exec(QStringLiteral("INSERT INTO TChannelAlarmStrategy (ChannelID, StrategyID) VALUES (?, 1)"),
                         {c->ID}));
    }
    // The length is taken from the array itself, so the expectations hold for a table of 64
    // entries as well as for a longer one.
    const size_t entries = std::size(nvr->m_alarmSoundSwitch);
    m_hub->updataDevModelDevState(nvr, true);
    for (size_t i = 0; i < entries; ++i) {
        // With 64 entries the loop ends at 63, the only configured number it then meets. A longer
        // table shows the others too, and each entry between them must stay 0.
        const bool configured = i == 63 || i == 64 || i == 200 || i == 254;
        QCOMPARE(nvr->m_alarmSoundSwitch[i], configured ? quint32(TQAlarmSoundConfig::MotionSound) : 0u);
    }

    // Reports for those channels are still listed; they sound where a
    // switch exists.
    deliverReport(nvr, 191, maskReport({{200, true}, {254, true}}));
    // 254 is the highest channel reported, so a table holding it holds 200 as well. Both are in
    // one report and so start the sound once.
    const bool tableHoldsThem = entries > 254;
    QCOMPARE(m_player.log.size(), tableHoldsThem ? 1 : 0);
    m_hub->processAlarmCache();
    QCOMPARE(m_sink->alarms.size(), 2);
    QCOMPARE(m_sink->alarms.at(0).channel, 254);
    QCOMPARE(m_sink->alarms.at(1).channel, 200);
}

void TestDevHubAlarms::videoLossReachesDeviceAndTile()
{
    TQAppSettings::instance()->bool_support_company_WADUMIR = true;
    TQDevice* dvr = m_devices->online(QStringLiteral("dvr"), 4, false);
    m_tree->place(m_tree->addGroup(QStringLiteral("g")), dvr, true);
    // Only channel 1 has a live tile.
    m_views->tileChannels = {1};

    deliverReport(dvr, 189, plainReport(1, 1));
    deliverReport(dvr, 189, plainReport(2, 1)); // no tile
    deliverReport(dvr, 189, plainReport(1, 0));
    deliverReport(dvr, 191, plainReport(1, 1)); // motion: no video-loss reaction

    // The loss on channel 2 reaches no tile and the motion report changes none, so two entries
    // remain from four reports.
    QCOMPARE(m_views->log, (QStringList{QStringLiteral("tile 1 lost"), QStringLiteral("tile 1 back")}));
    QVERIFY(dvr->hasChannelInfo());
    // The device keeps the loss of channel 2 although no tile shows it, while channel 1 was
    // cleared by its second report.
    QVERIFY(dvr->channelVideoLoss(2));
    QVERIFY(!dvr->channelVideoLoss(1));
}

QTEST_MAIN(TestDevHubAlarms)
#include "tst_devhub_alarms.moc"
