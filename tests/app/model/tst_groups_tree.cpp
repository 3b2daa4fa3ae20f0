// The tree objects: channel status following the device, check states
// passing down and up, the remote rights a device grants per channel, the
// channel state of recorder reports, virtual group devices, and destroying
// a placed device's channels.
#include "DeviceTestSupport.h"
#include "GroupTreeFixture.h"
#include "RecordStrategyStandIn.h"
#include "LoginRspBuilder.h"

#include <AlarmRecordSink.h>
#include <TQGroupTreeHooks.h>

#include <QSignalSpy>
#include <QtTest>

using namespace treefix;
using tqtest::LoginRspBuilder;

namespace {

using S = TQGroupChannel::STATUS;

// A channel owned by a group device built in memory.
TQGroupChannel* addChannel(TQGroupDevice& gd, ushort no, qint64 id = -1)
{
    // The position argument is the list size before the append, so channels get positions 0, 1, 2
    // in the order they are added, whatever their number: addChannel(gd, 7) on an empty device
    // gives channel number 7 at position 0.
    auto* c = new TQGroupChannel(QStringLiteral("ch%1").arg(no), no, gd.ID, ushort(gd.m_channels.size()), &gd);
    c->ID = id;
    // Virtual device tests overwrite this afterwards with the member device that the channel is to
    // show.
    c->m_device = gd.getRealDevice();
    gd.m_channels.append(c);
    return c;
}

// A stored group with one placed device per entry, each with that many
// channels, all showing one device; loaded.
std::unique_ptr<TQGroup> storedGroup(const QList<int>& channelsPerDevice)
{
    // An entry of 0 places a device without channels: {3, 3, 3, 0} gives P0 to P2 with three
    // channels each and an empty P3. The loop index is also the stored position, and the tests use
    // it again in getDevice().
    const qint64 g = storeGroup(QStringLiteral("G"), 0);
    const qint64 d = storeDevice(QStringLiteral("D"), QStringLiteral("10.0.0.1"), 5000, 4);
    for (int i = 0; i < channelsPerDevice.size(); ++i)
        placeDevice(QStringLiteral("P%1").arg(i), d, g, ushort(i), channelsPerDevice.at(i));
    return loadGroup(g);
}

} // namespace

// QtTest calls init() and cleanup() around each test function and each data row, so no row sees
// the database or adapter state of the one before.
class TstGroupsTree : public QObject
{
    Q_OBJECT

    std::unique_ptr<TreeTestEnv> m_env;

    // A device logged in through the fake adapter with the given reply.
    std::unique_ptr<TQDevice> onlineDevice(const LoginRspBuilder& reply)
    {
        // The reply has to be in the adapter before login() is called, because the login is
        // answered from it.
        m_env->adapter.loginReply = reply.bytes();
        auto d = std::make_unique<TQDevice>();
        d->Name = QStringLiteral("Dev");
        d->Address = QStringLiteral("127.0.0.1");
        d->Port = 1;
        // The count comes from the same reply bytes that the login receives, so the device and the
        // reply cannot disagree about it.
        d->ChannelNum = reply.bytes()[166];
        d->login();
        // The tests rely on the status posted here after login(): remoteRights() then expects
        // devStatus() to be 0, which is online.
        FakeDeviceAdapter::postStatus(d.get(), 101);
        return d;
    }

private slots:
    void init() { m_env = std::make_unique<TreeTestEnv>(); }
    // This also runs after a failed check, since QCOMPARE only returns from the test function.
    void cleanup() { m_env.reset(); }

    // An open view survives a reconnection, a closed channel follows the
    // device, going offline closes everything; the e-map status stays.
    void statusFollowsTheDevice_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("device");
        QTest::addColumn<int>("expected");
        // The index is the channel status itself: 0 closed offline, 1 closed online, 2 open
        // online, 3 open offline.
        const char* names[] = {"closed offline", "closed online", "open online", "open offline"};
        // Read as table[device status][starting channel status]. With the device online, an open
        // offline channel (3) becomes open online (2); while it is connecting, 2 becomes 3, so the
        // view is remembered as open; offline turns all four into 0.
        const int table[3][4] = {{1, 1, 2, 2}, {0, 0, 0, 0}, {0, 0, 3, 3}};
        const char* devices[] = {"online", "offline", "connecting"};
        for (int d = 0; d < 3; ++d)
            for (int from = 0; from < 4; ++from)
                QTest::addRow("%s, device %s", names[from], devices[d]) << from << d << table[d][from];
        // 7 is no device status, so the channel must keep the 2 it started with.
        QTest::newRow("unknown device status") << 2 << 7 << 2;
    }
    void statusFollowsTheDevice()
    {
        QFETCH(int, from);
        QFETCH(int, device);
        QFETCH(int, expected);
        TQDevice real;
        // The unknown value is never stored in the device; it goes straight to
        // syncStatusWithDevice() below.
        if (device <= 2)
            real.setDevStatus(TQDevice::STATUS(device));
        TQGroupDevice gd(&real, 0, nullptr);
        TQGroupChannel* c = addChannel(gd, 0);
        c->m_previewStatus = S(from);
        c->m_playbackStatus = S(from);
        // The e-map status starts at the mirrored value, which can never equal the other two (from
        // 1 gives 2, from 0 gives 3), so the last check shows that it was left alone and not set
        // along with them.
        c->m_emapStatus = S(3 - from);
        // The known statuses take the whole path from the real device through the group device to
        // its channels; the unknown one tests the channel's own rule directly.
        if (device <= 2)
            gd.updateDevStatus();
        else
            c->syncStatusWithDevice(device);
        QCOMPARE(int(c->previewStatus()), expected);
        QCOMPARE(int(c->playbackStatus()), expected);
        QCOMPARE(int(c->eMapStatus()), 3 - from);
    }

    void deviceStatusWithoutDeviceIsConnecting()
    {
        TQGroupDevice gd(nullptr);
        QCOMPARE(gd.devStatus(), 2);
        QVERIFY(!gd.devConnection());
        // This channel has no parent and is not in gd's list. With no device to ask, the right is
        // refused.
        TQGroupChannel c(QStringLiteral("c"), 0, 1, 0, nullptr);
        QVERIFY(!gd.devRemoteRight(0, &c));
    }

    // Checked channels per device (3 channels each) give the device's and
    // the group's states; a device without channels never counts.
    void checkStatesPassUp_data()
    {
        QTest::addColumn<QList<int>>("checked"); // per device: checked channels
        QTest::addColumn<bool>("withEmptyDevice");
        QTest::addColumn<QList<int>>("deviceStates");
        QTest::addColumn<int>("groupState");
        using L = QList<int>;
        // States are 0 for none, 1 for partly and 2 for all. No device here is partly checked, yet
        // the mix of 2 and 0 makes the group 1.
        QTest::newRow("all, all, none") << L{3, 3, 0} << false << L{2, 2, 0} << 1;
        QTest::newRow("all three") << L{3, 3, 3} << false << L{2, 2, 2} << 2;
        QTest::newRow("none") << L{0, 0, 0} << false << L{0, 0, 0} << 0;
        // One partly checked device is enough to hold the group at 1, even though the other two
        // are full.
        QTest::newRow("one partly, others all") << L{1, 3, 3} << false << L{1, 2, 2} << 1;
        QTest::newRow("two of three channels") << L{2, 0, 0} << false << L{1, 0, 0} << 1;
        QTest::newRow("all, with an empty device") << L{3, 3, 3} << true << L{2, 2, 2} << 2;
        // This is the row where ignoring the empty device matters: it reads 2 by itself, and if it
        // counted, the group would see a mix of 2 and 0 and become 1.
        QTest::newRow("none, with an empty device") << L{0, 0, 0} << true << L{0, 0, 0} << 0;
    }
    void checkStatesPassUp()
    {
        QFETCH(QList<int>, checked);
        QFETCH(bool, withEmptyDevice);
        QFETCH(QList<int>, deviceStates);
        QFETCH(int, groupState);
        // The empty device is placed last, so indexes 0 to 2 mean the same devices in both
        // layouts.
        std::unique_ptr<TQGroup> loaded = storedGroup(withEmptyDevice ? QList<int>{3, 3, 3, 0} : QList<int>{3, 3, 3});
        TQGroup& group = *loaded;
        if (withEmptyDevice) {
            // Recomputed from no channels, the empty device reads checked.
            group.getDevice(3)->channelcheckStateChangeresponse();
            QCOMPARE(int(group.getDevice(3)->m_checkState), 2);
        }
        // Only channels are set here. The device and group states checked below must therefore
        // come from the recomputation that each channel change sets off.
        for (int d = 0; d < 3; ++d)
            for (int c = 0; c < checked.at(d); ++c)
                group.getDevice(d)->getChannel(c)->setCheckState(2);
        for (int d = 0; d < 3; ++d)
            QCOMPARE(int(group.getDevice(d)->m_checkState), deviceStates.at(d));
        QCOMPARE(int(group.m_checkState), groupState);
    }

    void checkStatesPassDown()
    {
        std::unique_ptr<TQGroup> loaded = storedGroup({2, 0});
        TQGroup& group = *loaded;
        QSignalSpy groupChanged(&group, &TQGroup::checkStateChange);
        QVERIFY(group.setCheckState(2));
        // The number of signals is left open here, as devices and channels may each cause one; the
        // group without devices below allows exactly one.
        QVERIFY(!groupChanged.isEmpty());
        QCOMPARE(int(group.m_checkState), 2);
        QCOMPARE(int(group.getDevice(0)->getChannel(1)->m_checkState), 2);
        QCOMPARE(int(group.getDevice(1)->m_checkState), 0); // no channels: refused
        QVERIFY(!group.getDevice(1)->setCheckState(2));

        // Fetching the checked channels also unchecks them: the two are returned, and afterwards
        // the channel and its device read 0.
        const QList<TQGroupChannel*> taken = group.getChannelCkecked();
        QCOMPARE(taken.size(), 2);
        QCOMPARE(int(taken.first()->m_checkState), 0);
        QCOMPARE(int(group.getDevice(0)->m_checkState), 0);

        // Unlike a device without channels, a group without devices accepts the check, and
        // recomputing it from no devices keeps the 2 instead of clearing it.
        TQGroup lone(QStringLiteral("lone"), 0, nullptr);
        QSignalSpy loneChanged(&lone, &TQGroup::checkStateChange);
        QVERIFY(lone.setCheckState(2));
        QCOMPARE(loneChanged.size(), 1);
        QCOMPARE(int(lone.m_checkState), 2);
        lone.checkStateChangeResponse();
        QCOMPARE(int(lone.m_checkState), 2);
    }

    // The right block of the login reply: a flag byte and a channel mask per
    // right, and for channel numbers from 32 the extended masks.
    void remoteRights_data()
    {
        // The two numberings differ in their last two places: the builder has fourth as 2 and PTZ
        // as 3, while the question has PTZ as 2 and fourth as 3. The rows "PTZ 40" (3, 2) and
        // "fourth 5" (2, 3) are therefore not mix-ups.
        QTest::addColumn<int>("right"); // builder order: live, playback, fourth, PTZ
        QTest::addColumn<bool>("flag");
        QTest::addColumn<QList<uint>>("words");
        QTest::addColumn<int>("kind"); // asked: 0 live, 1 playback, 2 PTZ, 3 fourth
        QTest::addColumn<int>("no");
        QTest::addColumn<bool>("granted");
        using W = QList<uint>;
        // Channel 40 lies in word 40 / 32 = 1 at bit 40 mod 32 = 8.
        const uint bit5 = 1u << 5, bit8 = 1u << 8;
        QTest::newRow("live 5 granted") << 0 << true << W{bit5} << 0 << 5 << true;
        // All mask bits are set, so the refusal can only come from the flag: it gates the whole
        // mask.
        QTest::newRow("live 5, flag clear") << 0 << false << W{0xffffffffu} << 0 << 5 << false;
        QTest::newRow("live 5, bit clear") << 0 << true << W{~bit5} << 0 << 5 << false;
        QTest::newRow("live 40, word 1 bit 8") << 0 << true << W{0, bit8} << 0 << 40 << true;
        // Bit 8 of word 0 belongs to channel 8. A lookup that took the number mod 32 but always
        // read word 0 would wrongly grant channel 40 here.
        QTest::newRow("live 40, only word 0 bit 8") << 0 << true << W{bit8, 0} << 0 << 40 << false;
        QTest::newRow("live 40, flag clear") << 0 << false << W{0, bit8} << 0 << 40 << false;
        QTest::newRow("playback 5") << 1 << true << W{bit5} << 1 << 5 << true;
        QTest::newRow("playback asked, live granted") << 0 << true << W{bit5} << 1 << 5 << false;
        QTest::newRow("PTZ 40") << 3 << true << W{0, bit8} << 2 << 40 << true;
        QTest::newRow("fourth 5") << 2 << true << W{bit5} << 3 << 5 << true;
        QTest::newRow("unknown kind") << 0 << true << W{bit5} << 4 << 5 << false;
    }
    void remoteRights()
    {
        QFETCH(int, right);
        QFETCH(bool, flag);
        QFETCH(QList<uint>, words);
        QFETCH(int, kind);
        QFETCH(int, no);
        QFETCH(bool, granted);
        LoginRspBuilder reply;
        // 64 channels keep number 40 within the device's count, so the extended masks apply.
        reply.channels(64).rightFlag(LoginRspBuilder::Right(right), flag ? 1 : 0);
        reply.rightMask(LoginRspBuilder::Right(right), std::vector<uint32_t>(words.begin(), words.end()));
        // Declared before the group devices that point to it, so it is destroyed after them.
        auto device = onlineDevice(reply);
        // A device that is not logged in refuses rights, so without this check the rows expecting
        // false could pass for the wrong reason.
        QCOMPARE(int(device->devStatus()), 0);
        TQGroupDevice gd(device.get(), 0, nullptr);
        TQGroupChannel* c = addChannel(gd, ushort(no));
        QCOMPARE(gd.devRemoteRight(kind, c), granted);

        // A virtual group device asks the device behind each channel.
        TQDevice virtualDevice;
        // This is set before vgd is built, because m_isVirtual is expected to be right straight
        // after construction.
        virtualDevice.IsVirtualDevice = true;
        TQGroupDevice vgd(&virtualDevice, 0, nullptr);
        QVERIFY(vgd.m_isVirtual);
        TQGroupChannel* vc = addChannel(vgd, ushort(no));
        // This replaces the device that addChannel() took from vgd, so the rights come from the
        // logged-in member.
        vc->m_device = device.get();
        QCOMPARE(vgd.devRemoteRight(kind, vc), granted);
        vc->m_device = nullptr;
        QVERIFY(!vgd.devRemoteRight(kind, vc));
    }

    void rightsBeforeLoginAreRefused()
    {
        TQDevice device;
        TQGroupDevice gd(&device, 0, nullptr);
        // The same question is granted in the row "live 5 granted"; here there is no login reply
        // to read the right from.
        QVERIFY(!gd.devRemoteRight(0, addChannel(gd, 5)));
    }

    // Single-channel reports find the channel by number in any order; mask
    // reports read bit (no mod 32) of word no / 32.
    void channelStateReports()
    {
        TQDevice device;
        device.setDevStatus(TQDevice::DEV_ONLINE);
        TQGroupDevice gd(&device, 0, nullptr);
        // The order of adding makes list index and channel number disagree: index 2 holds channel
        // 33, so a lookup of 2 by index would change the wrong channel.
        TQGroupChannel* c7 = addChannel(gd, 7);
        TQGroupChannel* c2 = addChannel(gd, 2);
        TQGroupChannel* c33 = addChannel(gd, 33);
        TQGroupChannel* zero = addChannel(gd, TQGroupChannel::ZeroChannelNo);
        // The open view makes the two outcomes distinguishable: an online report takes c2 from 3
        // to 2, but the closed c7 from 0 to 1.
        c2->m_previewStatus = S::OpenOffline;

        // In a report, 2 means online and 1 offline. These are not the channel status values that
        // the checks compare with.
        gd.updateChStatus(2, 2);
        QCOMPARE(int(c2->previewStatus()), 2);
        QCOMPARE(int(c7->previewStatus()), 0);
        gd.updateChStatus(7, 2);
        QCOMPARE(int(c7->previewStatus()), 1);
        gd.updateChStatus(7, 1);
        QCOMPARE(int(c7->previewStatus()), 0);
        gd.updateChStatus(15, 2); // no such channel
        QCOMPARE(int(c7->previewStatus()), 0);

        // Eight words cover channels 0 to 255. Channel 33 is word 1, bit 1; 200 = 6 * 32 + 8 is
        // word 6, bit 8.
        uint masks[8] = {};
        masks[0] = 1u << 7;
        masks[1] = 1u << 1;  // channel 33
        masks[6] = 1u << 8;  // channel 200
        gd.updateDevStatus(masks, 8);
        QCOMPARE(int(c7->previewStatus()), 1);
        // Bit 2 is not set, so the open view on channel 2 is closed, not kept as open offline.
        QCOMPARE(int(c2->previewStatus()), 0);
        QCOMPARE(int(c33->previewStatus()), 1);
        QCOMPARE(int(zero->previewStatus()), 1);
        // A report shorter than the channel numbers leaves those offline.
        gd.updateDevStatus(masks, 2);
        // Two words reach up to channel 63, so 33 is still read as online. Channel 200 would need
        // word 6; its bit is still set in the array, so the 0 below shows that the length given is
        // respected.
        QCOMPARE(int(c33->previewStatus()), 1);
        QCOMPARE(int(zero->previewStatus()), 0);
    }

    // A virtual group device is online while any of its channels is.
    void virtualGroupDeviceStatus_data()
    {
        QTest::addColumn<int>("firstStatus");
        QTest::addColumn<int>("secondStatus");
        QTest::addColumn<int>("expected");
        QTest::newRow("one member offline, the other online") << 1 << 0 << 0;
        QTest::newRow("both offline") << 1 << 1 << 1;
        // Connecting does not count as online, and the virtual device reads offline (1) here, not
        // connecting.
        QTest::newRow("one connecting, one offline") << 2 << 1 << 1;
        QTest::newRow("both online") << 0 << 0 << 0;
    }
    void virtualGroupDeviceStatus()
    {
        QFETCH(int, firstStatus);
        QFETCH(int, secondStatus);
        QFETCH(int, expected);
        TQDevice first, second, virtualDevice;
        virtualDevice.IsVirtualDevice = true;
        first.setDevStatus(TQDevice::STATUS(firstStatus));
        second.setDevStatus(TQDevice::STATUS(secondStatus));
        TQGroupDevice vgd(&virtualDevice, 0, nullptr);
        TQGroupChannel* a = addChannel(vgd, 0);
        a->m_device = &first;
        TQGroupChannel* b = addChannel(vgd, 3);
        b->m_device = &second;
        // Only the first member is reported, but the result depends on both: in the first row it
        // is offline, and the online second member still makes the virtual device online (0).
        vgd.updateVirtualDevStatus(&first);
        QCOMPARE(int(virtualDevice.devStatus()), expected);
        QCOMPARE(int(a->previewStatus()), firstStatus == 0 ? 1 : 0);
        QVERIFY(vgd.DeviceInVirtualDevice(&second));
        // A lookup that finds nothing returns -1.
        QCOMPARE(vgd.getVirtualChannelIndex(12345), -1);

        // One channel of the first member comes online by report.
        vgd.updateVirtualChStatus(&first, 0, 2);
        // This must hold in the row "both offline" too: the member devices keep their status, and
        // the one channel reported online is enough.
        QCOMPARE(int(virtualDevice.devStatus()), 0);
        QCOMPARE(int(a->previewStatus()), 1);

        // The virtual device was just seen online, so the 1 below is the result of this call: with
        // no channels, none is online.
        TQGroupDevice empty(&virtualDevice, 1, nullptr);
        empty.updateVirtualDevStatus(&first);
        QCOMPARE(int(virtualDevice.devStatus()), 1);
    }

    // Channels leave last first, each stopped and taken out of its strategy,
    // then out of the playback selection and the alarm linkage. Local
    // recording and the alarm list each add their own part of the tree's
    // hooks, and both are called.
    void destroyingChannels()
    {
        QStringList calls;
        // Each part overrides just the hooks it logs and inherits the others from
        // TQGroupTreeHooks, so both parts can be called for every hook.
        struct RecordingPart : TQGroupTreeHooks
        {
            QStringList* calls;
            void stopRecordForDelChannel(TQGroupChannel* c) override
            {
                *calls << QStringLiteral("stop %1").arg(c->ID);
            }
            void removeFromRecordStrategy(TQLocalRecordStrategy*, TQGroupChannel* c) override
            {
                *calls << QStringLiteral("strategy %1").arg(c->ID);
            }
        } recordingPart;
        recordingPart.calls = &calls;
        struct AlarmPart : TQGroupTreeHooks
        {
            QStringList* calls;
            void forgetAlarmLinkage(TQGroupChannel* c) override { *calls << QStringLiteral("alarm %1").arg(c->ID); }
        } alarmPart;
        alarmPart.calls = &calls;
        // Declared after the parts they point to, so they are destroyed before them.
        TQSeamPart<TQGroupTreeHooks> addedRecording(&recordingPart);
        TQSeamPart<TQGroupTreeHooks> addedAlarms(&alarmPart);

        TQGroupDevice gd(nullptr);
        // The QPointer turns null when the object is destroyed, which shows that the channel was
        // deleted and not merely taken off the list.
        QPointer<TQGroupChannel> c10 = addChannel(gd, 0, 10);
        TQLocalRecordStrategy strategy;
        // Only channel 11 has a strategy, so exactly one "strategy" entry may appear in the log.
        addChannel(gd, 1, 11)->m_recordStrategy = &strategy;
        addChannel(gd, 2, 12);
        QCOMPARE(gd.deletAllGroupchannels(), (QList<int>{12, 11, 10}));
        QVERIFY(gd.m_channels.isEmpty());
        QVERIFY(c10.isNull());
        // There are two passes: stop and strategy for each channel from last to first, then the
        // alarm linkage for all. The alarm hook reads c->ID, so the channels must still exist
        // during the second pass.
        QCOMPARE(calls, (QStringList{"stop 12", "stop 11", "strategy 11", "stop 10", "alarm 12", "alarm 11",
                                     "alarm 10"}));
    }

    void deletingAPlacedDeviceNeedsItsRow()
    {
        std::unique_ptr<TQGroup> loaded = storedGroup({2, 1});
        TQGroup& group = *loaded;
        QCOMPARE(group.toList()->size(), 2);
        // Valid indexes are 0 and 1; both -1 and the size itself give null.
        QVERIFY(!group.getDevice(-1));
        QVERIFY(!group.getDevice(2));
        QCOMPARE(group.getDevice(0)->nextDevice(), group.getDevice(1));
        QVERIFY(!group.getDevice(0)->previousDevice());

        group.deleteGroupDevice(5);
        QCOMPARE(group.toList()->size(), 2);
        RawSql sql;
        // The trigger makes the database refuse the deletion. The device must then stay in the
        // group, or the tree would no longer match the stored rows.
        QVERIFY(sql.exec(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON TGroupDevice "
                                        "BEGIN SELECT RAISE(ABORT, 'kept'); END")));
        TQGroupDevice* a = group.getDevice(0);
        // The test also fails if the announced warning does not come.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("kept"));
        group.deleteGroupDevice(0);
        QCOMPARE(group.getDevice(0), a);
        QCOMPARE(a->getGroup(), &group);
        QVERIFY(sql.exec(QStringLiteral("DROP TRIGGER keep")));
        // Now the row can go. This time the deletion is by pointer instead of by index.
        QPointer<TQGroupDevice> gone = a;
        group.deleteDevice(a);
        QVERIFY(gone.isNull());
        QCOMPARE(group.toList()->size(), 1);
        // Three channel rows were stored (2 + 1); the two of the deleted device have gone with it.
        QCOMPARE(m_env->db->scalar(QStringLiteral("SELECT COUNT(*) FROM TGroupChannel")).toInt(), 1);
    }

    void duplicateTestsAndSorting()
    {
        // Two separate device objects with the same address and port, so the duplicate is found by
        // value and not by pointer.
        TQDevice d1, d2;
        d1.Address = d2.Address = QStringLiteral("10.0.0.9");
        d1.Port = d2.Port = 6000;
        TQGroup group(QStringLiteral("G"), 0, nullptr);
        auto* a = new TQGroupDevice(&d1, 0, &group);
        group.toList()->append(a);
        // A device is not its own duplicate, so 0 is expected while it is alone in the list.
        QCOMPARE(group.checkDevice(a, CHECK_DEVICE_NAME), 0);
        QCOMPARE(group.checkDevice(a, CHECK_ADDRESS_PORT), 0);
        auto* b = new TQGroupDevice(&d2, 1, &group);
        group.toList()->append(b);
        // The answer names the kind of clash: 1 for address and port, 2 for the name.
        QCOMPARE(group.checkDevice(a, CHECK_ADDRESS_PORT), 1);
        b->Name = QStringLiteral("other");
        a->Name = QStringLiteral("same");
        QCOMPARE(group.checkDevice(a, CHECK_DEVICE_NAME), 0);
        b->Name = QStringLiteral("same");
        QCOMPARE(group.checkDevice(a, CHECK_DEVICE_NAME), 2);
        b->Name = QStringLiteral("Zed");
        a->Name = QStringLiteral("alpha");
        auto* c = new TQGroupDevice(&d2, 2, &group);
        c->Name = QStringLiteral("Beta");
        group.toList()->append(c);
        group.SortDevices();
        QCOMPARE(group.getDevice(0), c); // "Beta" < "Zed" < "alpha": code units
        QCOMPARE(group.getDevice(1), b);
        QCOMPARE(group.getDevice(2), a);

        TQGroupDevice gd(nullptr);
        TQGroupChannel* x = addChannel(gd, 4);
        TQGroupChannel* y = addChannel(gd, 4);
        x->VirtualChID = y->VirtualChID = 9;
        y->Name = x->Name;
        // Number, name and virtual channel ID all clash here, and each call answers for the one it
        // was asked about: 1, 2 or 3.
        QCOMPARE(gd.checkChannel(x, CHECK_CHANNEL_NO), 1);
        QCOMPARE(gd.checkChannel(x, CHECK_CHANNEL_NAME), 2);
        QCOMPARE(gd.checkChannel(x, CHECK_VIRTUAL_CH_ID), 3);
        y->NO = 5;
        // Name and virtual ID still clash, but the number check no longer finds anything.
        QCOMPARE(gd.checkChannel(x, CHECK_CHANNEL_NO), 0);
        // A device check asked of a channel finds nothing, even though clashes exist.
        QCOMPARE(gd.checkChannel(x, CHECK_ADDRESS_PORT), 0);
    }

    void alarmsReachTheListOnlyWhenSubscribed()
    {
        struct CountingSink : AlarmRecordSink
        {
            int added = 0;
            void addAlarm(TQGroupDevice*, char*, ALARM_TYPE) override { ++added; }
        } sink;
        TQSeamPart<AlarmRecordSink> sinkPart(&sink);
        int& added = sink.added;
        TQGroupDevice gd(nullptr);
        char record[8] = {};
        // Before subscribing, the alarm is dropped and does not reach the sink.
        gd.processAlarm(record, 0);
        QCOMPARE(added, 0);
        gd.subScribeAlarm(true);
        gd.processAlarm(record, 0);
        QCOMPARE(added, 1);
    }

    void analysisMarks()
    {
        TQDevice member, other;
        TQGroupDevice gd(nullptr);
        TQGroupChannel* a = addChannel(gd, 0);
        a->m_device = &member;
        TQGroupChannel* b = addChannel(gd, 1);
        b->m_device = &other;
        // This form marks just the channels whose m_device is the given member; UpdateInAnalysis()
        // below marks all channels of the group device.
        gd.UpdateVirtualInAnalysis(&member, 566);
        QVERIFY(a->m_peaUpdated);
        QVERIFY(!b->m_peaUpdated);
        gd.UpdateInAnalysis(568);
        QVERIFY(a->m_oscUpdated && b->m_oscUpdated);
        // An unrelated code must change nothing: b has had no 566, so its mark is still clear.
        gd.UpdateInAnalysis(1);
        QVERIFY(!b->m_peaUpdated);
    }
};

// The .moc include below is needed because a class with Q_OBJECT is defined in a .cpp file;
// without it the meta-object code is missing at link time.
QTEST_MAIN(TstGroupsTree)
#include "tst_groups_tree.moc"
