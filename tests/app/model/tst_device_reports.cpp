// The device session's reports against a fake adapter: channel state of all
// channels and of one, video loss, alarms split into per-channel records,
// last records and firmware upgrade progress. Report bodies come from the
// network, so short, cut and hostile ones are among the cases.
#include "DeviceTestSupport.h"
#include "LoginRspBuilder.h"
#include "ModelTestDb.h"

#include <TQAlarmReport.h>
#include <TQDevice.h>

#include <QSignalSpy>
#include <QtEndian>
#include <QtTest>

using tqtest::LoginRspBuilder;

namespace {

// Little-endian whatever the host: the word 2 becomes the bytes 02 00 00 00.
QByteArray u32s(std::initializer_list<quint32> words)
{
    QByteArray b(int(words.size()) * 4, '\0');
    int i = 0;
    for (quint32 w : words)
        qToLittleEndian<quint32>(w, b.data() + 4 * i++);
    return b;
}

// One record of report 611: its size, then the channel's 48 bytes from
// byte 8 (state at record byte 36, video loss at 41).
QByteArray channelRecord(quint32 size, quint8 state, quint8 videoLoss)
{
    // At least 42 bytes, so that the writes at 36 and 41 stay inside the buffer even for a smaller
    // size; the result is cut back at the end.
    QByteArray r(int(std::max<quint32>(size, 42)), '\0');
    qToLittleEndian<quint32>(size, r.data());
    r[36] = char(state);
    r[41] = char(videoLoss);
    // Cuts the record to the size it declares but keeps the four bytes of the size field: 56 gives
    // 56 bytes, 4 gives the field alone.
    return r.left(int(std::max<quint32>(size, 4)));
}

} // namespace

// The hub writes into the fake adapter's log, so commands sent and notices received stand in one
// list and their order can be checked.
class TestDeviceReports : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void allChannelState_data();
    void allChannelState();
    void videoLossEmittedOnce();
    void oneChannelState_data();
    void oneChannelState();
    void alarmRecords_data();
    void alarmRecords();
    void videoLossAlarmAsksForStateFirst();
    void devicesWithoutChannelRecordsIgnoreState();
    void lastRecordsAreBounded();
    void ftpUpgradeProgress();
    void loginReplyReadBack();
    void channelStateRequestByKind_data();
    void channelStateRequestByKind();

private:
    // Returns a device that is already online, with the traffic of its login removed from the log.
    // Tests that look at that traffic log in by themselves.
    std::unique_ptr<TQDevice> onlineDevice(const LoginRspBuilder& reply, quint32 channels);

    ModelTestDb* m_db = nullptr;
    FakeDeviceAdapter* m_adapter = nullptr;
    RecordingHub* m_hub = nullptr;
};

void TestDeviceReports::initTestCase()
{
    m_db = new ModelTestDb;
}

void TestDeviceReports::cleanupTestCase()
{
    delete m_db;
}

void TestDeviceReports::init()
{
    m_adapter = new FakeDeviceAdapter;
    TQSeam<TQDeviceAdapter>::add(m_adapter);
    // Holds a pointer to the adapter's log, so the adapter is created before the hub and deleted
    // after it.
    m_hub = new RecordingHub(&m_adapter->log);
}

void TestDeviceReports::cleanup()
{
    delete m_hub;
    TQSeam<TQDeviceAdapter>::remove(m_adapter);
    delete m_adapter;
}

std::unique_ptr<TQDevice> TestDeviceReports::onlineDevice(const LoginRspBuilder& reply, quint32 channels)
{
    // Has to be in place before 101 is posted, which makes the device read it.
    m_adapter->loginReply = reply.bytes();
    auto d = std::make_unique<TQDevice>();
    d->Name = QStringLiteral("NVR");
    d->ChannelNum = channels;
    d->login();
    FakeDeviceAdapter::postStatus(d.get(), 101);
    // The login may send requests of its own. Cleared here, the log holds only what the test's own
    // reports cause.
    m_adapter->log.clear();
    m_adapter->commands.clear();
    return d;
}

void TestDeviceReports::allChannelState_data()
{
    QTest::addColumn<QByteArray>("report");
    // Bit i is set when channel i is expected to be connected; 0xF means all four.
    QTest::addColumn<quint32>("connectedMask");

    const QByteArray on = channelRecord(56, 2, 0);
    QTest::newRow("four records") << on + on + on + on << 0xFu;
    // Six records for four channels: the last two must not be stored, nor add bits to the mask.
    QTest::newRow("more records than channels") << on + on + on + on + on + on << 0xFu;
    // The step to the next record is the declared size, here 80, not the 56 bytes that are used.
    QTest::newRow("records longer than kept") << channelRecord(80, 2, 0).repeated(4) << 0xFu;
    // A size of zero would never move the walk forward, so it ends there. The two good records
    // behind it are not read and only bit 0 is set.
    QTest::newRow("zero size ends the walk") << on + u32s({0}) + on + on << 0x1u;
    QTest::newRow("first size zero") << u32s({0, 0, 0}) << 0x0u;
    // A size of 4 does not reach the channel's data at byte 8, so the walk ends at once and the
    // good record behind it does not count.
    QTest::newRow("size below its header") << channelRecord(4, 2, 0) + on << 0x0u;
    QByteArray overlong = on;
    // The second record claims 200 bytes where 56 are left, so it is dropped while the first one
    // stands.
    qToLittleEndian<quint32>(200, overlong.data());
    QTest::newRow("record runs past the end") << on + overlong << 0x1u;
    // 132 bytes hold two whole records of 56 and 20 bytes of the third, which gives bits 0 and 1.
    QTest::newRow("report cut inside a record") << (on + on + on).left(56 * 2 + 20) << 0x3u;
    // Read as a signed number this size would be -16, which would pass a plain check against the
    // end of the report.
    QTest::newRow("huge size") << u32s({0xFFFFFFF0u}) + on << 0x0u;
    // Shorter than the size field itself, so not even that may be read.
    QTest::newRow("two bytes") << QByteArray("\x38\x00", 2) << 0x0u;
    QTest::newRow("empty") << QByteArray() << 0x0u;
}

void TestDeviceReports::allChannelState()
{
    QFETCH(QByteArray, report);
    QFETCH(quint32, connectedMask);
    auto d = onlineDevice(LoginRspBuilder().deviceKind(3).channels(4), 4);
    QVERIFY(d->hasChannelInfo());
    FakeDeviceAdapter::postReport(d.get(), 611, report);
    // The hub is told once per report, even when the report is empty or broken; the mask is then
    // simply 0.
    QCOMPARE(m_hub->maskReports, 1);
    QCOMPARE(m_hub->lastMask.at(0), connectedMask);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(d->channelConnectState(i), (connectedMask >> i) & 1 ? 2 : 0);
}

void TestDeviceReports::videoLossEmittedOnce()
{
    auto d = onlineDevice(LoginRspBuilder().deviceKind(3).channels(4), 4);
    QSignalSpy spy(d.get(), &TQDevice::devVideolossState);
    // Channel 0 is connected without loss, 1 connected with loss, 2 has loss but state 1, and 3 is
    // like 0.
    const QByteArray lost = channelRecord(56, 2, 0) + channelRecord(56, 2, 1) + channelRecord(56, 1, 1)
                            + channelRecord(56, 2, 0);
    FakeDeviceAdapter::postReport(d.get(), 611, lost);
    QCOMPARE(spy.size(), 1); // channel 2 is not connected: its loss is not news
    QCOMPARE(spy.at(0).at(0).toInt(), 1);
    QCOMPARE(spy.at(0).at(1).toBool(), true);
    QVERIFY(d->channelVideoLoss(1));

    // The same report again: only a change is signalled, so the count stays at 1.
    FakeDeviceAdapter::postReport(d.get(), 611, lost);
    QCOMPARE(spy.size(), 1);

    // Channel 2's loss was kept while it was not connected; connected now
    // and without loss, it changes too.
    const QByteArray back = channelRecord(56, 2, 0).repeated(4);
    FakeDeviceAdapter::postReport(d.get(), 611, back);
    // One signal from before and two new ones, for channels 1 and 2 in rising order. Channels 0
    // and 3 never had a loss and stay silent.
    QCOMPARE(spy.size(), 3);
    QCOMPARE(spy.at(1).at(0).toInt(), 1);
    QCOMPARE(spy.at(1).at(1).toBool(), false);
    QCOMPARE(spy.at(2).at(0).toInt(), 2);
    QCOMPARE(spy.at(2).at(1).toBool(), false);
}

void TestDeviceReports::oneChannelState_data()
{
    QTest::addColumn<bool>("longForm");
    QTest::addColumn<QByteArray>("report");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("state");
    QTest::addColumn<quint32>("capability");

    // The words are the channel, the state, three that this test does not check, and the
    // capability at byte 20. With the padding the form has 32 bytes.
    QByteArray shortForm = u32s({2, 2, 0, 0, 0x11, 0x6});
    shortForm += QByteArray(8, '\0');
    QTest::newRow("short form") << false << shortForm << 2 << 2 << 0x6u;
    // Eight bytes are enough for the channel and the state; the capability that is missing reads
    // as 0.
    QTest::newRow("short form cut after the state") << false << u32s({1, 2}) << 1 << 2 << 0u;
    // One word more comes before the capability, which is thus at byte 24, and the whole form has
    // 104 bytes. Read as the short form it would give 0x22 instead of 0x4.
    QByteArray longForm = u32s({3, 2, 0, 0, 0, 0x22, 0x4});
    longForm += QByteArray(104 - longForm.size(), '\0');
    QTest::newRow("long form") << true << longForm << 3 << 2 << 0x4u;
    // With four channels the valid numbers are 0 to 3, so 4 is the first one outside. A channel of
    // -1 in the row means that the report must be dropped.
    QTest::newRow("channel equal to the count") << false << u32s({4, 2, 0, 0, 0, 7}) << -1 << 0 << 0u;
    // All bits set reads as -1 when signed. An upper bound alone would let it through to the
    // channel array.
    QTest::newRow("negative channel") << false << u32s({0xFFFFFFFFu, 2}) << -1 << 0 << 0u;
}

void TestDeviceReports::oneChannelState()
{
    QFETCH(bool, longForm);
    QFETCH(QByteArray, report);
    QFETCH(int, channel);
    QFETCH(int, state);
    QFETCH(quint32, capability);
    LoginRspBuilder reply;
    reply.deviceKind(3).channels(4);
    // The login reply, not the length of the report, decides which of the two forms is read.
    if (longForm)
        reply.maskReports();
    auto d = onlineDevice(reply, 4);
    FakeDeviceAdapter::postReport(d.get(), 190, report);
    if (channel < 0) {
        // A dropped report must leave no trace: no notice in the log and no channel changed.
        QVERIFY(m_hub->log->isEmpty());
        for (int i = 0; i < 4; ++i)
            QCOMPARE(d->channelConnectState(i), 0);
        return;
    }
    QCOMPARE(*m_hub->log, QStringList{QStringLiteral("ch %1 %2").arg(channel).arg(state)});
    QCOMPARE(d->channelConnectState(channel), state);
    QCOMPARE(d->channelCapability(channel), capability);
}

void TestDeviceReports::alarmRecords_data()
{
    QTest::addColumn<bool>("maskForm");
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("report");
    QTest::addColumn<QList<int>>("channels");
    QTest::addColumn<QList<int>>("states");
    QTest::addColumn<int>("recordSize");

    // A plain report is kept whole as the record, here 12 bytes with the extra word behind channel
    // and state.
    const QByteArray plain = u32s({1, 1, 0xABCD});
    QTest::newRow("plain motion") << false << 191 << plain << QList<int>{1} << QList<int>{1} << 12;
    QTest::newRow("plain, channel beyond the count") << false << 192 << u32s({4, 1}) << QList<int>{}
                                                     << QList<int>{} << 0;
    // Six bytes break off inside the state word, so no record is made.
    QTest::newRow("plain, too short for a channel") << false << 191 << QByteArray(6, '\1')
                                                    << QList<int>{} << QList<int>{} << 0;
    // The first word marks the channels concerned and the second their states. 0x5 selects
    // channels 0 and 2; 0x1 has only bit 0 set, so channel 0 gets state 1 and channel 2 state 0.
    // Each becomes a record of 104 bytes.
    QTest::newRow("mask, two channels") << true << 191 << u32s({0x5, 0x1}) << QList<int>{0, 2}
                                        << QList<int>{1, 0} << 104;
    // 0x30 sets bits 4 and 5, both past the last of four channels, so nothing comes of it.
    QTest::newRow("mask, bit beyond the count") << true << 189 << u32s({0x30, 0x30}) << QList<int>{}
                                                << QList<int>{} << 0;
    QTest::newRow("mask, empty report") << true << 191 << QByteArray() << QList<int>{} << QList<int>{} << 0;
    QTest::newRow("not an alarm") << false << 213 << u32s({0, 1}) << QList<int>{} << QList<int>{} << 0;
}

void TestDeviceReports::alarmRecords()
{
    QFETCH(bool, maskForm);
    QFETCH(int, type);
    QFETCH(QByteArray, report);
    QFETCH(QList<int>, channels);
    QFETCH(QList<int>, states);
    QFETCH(int, recordSize);
    LoginRspBuilder reply;
    reply.deviceKind(0).channels(4);
    if (maskForm)
        reply.maskReports();
    auto d = onlineDevice(reply, 4);
    // The event is handed straight to alarmRecords(), so only the splitting is tested and not the
    // delivery.
    const QAlaramEvent event(1006, uint16_t(type), report.constData(), uint32_t(report.size()), d.get());
    const QList<TQAlarmReport::Record> records = d->alarmRecords(event);
    // Checked before the loop: a failure returns here, so the indexes into the expected lists
    // below stay in range.
    QCOMPARE(records.size(), channels.size());
    for (int i = 0; i < records.size(); ++i) {
        QCOMPARE(records[i].channel, channels[i]);
        QCOMPARE(records[i].state, states[i]);
        QCOMPARE(records[i].kind, TQAlarmReport::kindOf(type));
        QCOMPARE(records[i].record.size(), recordSize);
        // Whichever form arrived, a record begins with its channel and then its state, so
        // receivers can read both alike.
        QCOMPARE(qFromLittleEndian<qint32>(records[i].record.constData()), channels[i]);
        QCOMPARE(qFromLittleEndian<qint32>(records[i].record.constData() + 4), states[i]);
    }
}

void TestDeviceReports::videoLossAlarmAsksForStateFirst()
{
    auto d = onlineDevice(LoginRspBuilder().deviceKind(3).channels(4), 4);
    FakeDeviceAdapter::postReport(d.get(), 189, u32s({1, 1}));
    // The order is the point: the request for fresh channel state goes out before the alarm is
    // passed on.
    QCOMPARE(m_adapter->log, (QStringList{QStringLiteral("cmd 610"), QStringLiteral("alarm 189")}));
    QCOMPARE(m_hub->alarms.size(), 1);
    QCOMPARE(m_hub->alarms.at(0).kind, int(TQAlarmReport::VideoLoss));
}

void TestDeviceReports::devicesWithoutChannelRecordsIgnoreState()
{
    auto d = onlineDevice(LoginRspBuilder().deviceKind(4).channels(4), 4);
    // The reports below are well formed and would change the channels of a kind-3 device. Here
    // there are no channel records to store them in, so they must be ignored without a notice.
    QVERIFY(!d->hasChannelInfo());
    FakeDeviceAdapter::postReport(d.get(), 190, u32s({0, 2, 0, 0, 0, 0, 0, 0}));
    FakeDeviceAdapter::postReport(d.get(), 611, channelRecord(56, 2, 1).repeated(4));
    QVERIFY(m_adapter->log.isEmpty());
    QCOMPARE(m_hub->maskReports, 0);
}

void TestDeviceReports::lastRecordsAreBounded()
{
    auto d = onlineDevice(LoginRspBuilder().deviceKind(0).channels(2), 2);
    // The buffer has its full 64 bytes before the first report arrives.
    QCOMPARE(d->lastRecords().size(), 64);
    // 100 bytes arrive and 64 are kept; the rest must not make the buffer grow.
    FakeDeviceAdapter::postReport(d.get(), 616, QByteArray(100, '\x7'));
    QCOMPARE(d->lastRecords(), QByteArray(64, '\x7'));
    FakeDeviceAdapter::postReport(d.get(), 616, QByteArray(3, '\x1'));
    // A short report overwrites only as many bytes as it has: three are new and the fourth is
    // still the 7 of the report before.
    QCOMPARE(d->lastRecords().left(4), QByteArray("\x1\x1\x1\x7"));
    QCOMPARE(m_adapter->log.count(QStringLiteral("last records")), 2);
}

void TestDeviceReports::ftpUpgradeProgress()
{
    // Bit 30 and the administrator flag are both needed; the second device below has only the bit
    // and takes no notice of upgrade reports.
    auto d = onlineDevice(LoginRspBuilder().deviceKind(0).channels(1).capabilityBit(30).administrator(1), 1);
    QVERIFY(d->m_ftpUpgradeCapable);
    // The progress comes first and the state second, the reverse of their order in the log lines.
    const auto post = [&](quint8 progress, quint8 state) {
        FakeDeviceAdapter::postReport(d.get(), 203, QByteArray() + char(progress) + char(state) + '\0' + '\0');
    };
    post(10, 1);
    post(10, 1);
    post(20, 1);
    post(100, 2);
    post(100, 2);
    post(0, 9);
    FakeDeviceAdapter::postReport(d.get(), 203, QByteArray()); // nothing to read: state 0
    // Seven reports leave five lines. The repeated 10 in state 1 is left out, state 2 is passed on
    // both times, state 9 is ignored, and the empty report reads as state 0 with progress 0.
    QCOMPARE(m_adapter->log, (QStringList{"upgrade 1 10", "upgrade 1 20", "upgrade 2 100", "upgrade 2 100",
                                          "upgrade 0 0"}));

    auto plain = onlineDevice(LoginRspBuilder().deviceKind(0).channels(1).capabilityBit(30), 1);
    QVERIFY(!plain->m_ftpUpgradeCapable);
    FakeDeviceAdapter::postReport(plain.get(), 203, QByteArray("\x0a\x01\0\0", 4));
    QVERIFY(m_adapter->log.isEmpty());
}

void TestDeviceReports::loginReplyReadBack()
{
    LoginRspBuilder reply;
    reply.deviceKind(3)
        .name("Hall")
        .channels(8)
        .zeroChannel()
        .rightMask(LoginRspBuilder::Live, {0x1FF})
        .rightMask(LoginRspBuilder::Ptz, {0x3})
        .rightFlag(LoginRspBuilder::Playback, 1)
        .capabilityBit(12)
        .capabilityBit(21)
        .capabilityBit(22);
    // The login writes the new channel count to the device's row, so the row has to exist, and its
    // ID be set on the device, before the login.
    RawSql sql;
    QVERIFY(sql.exec("INSERT INTO TDevice(Name, Address, Port, ChannelNum, IsVirtualDevice, FactoryType) "
                     "VALUES('Hall', '192.0.2.9', 9000, 4, 0, 0)"));
    m_adapter->loginReply = reply.bytes();
    TQDevice d;
    d.ID = sql.scalar("SELECT MAX(ID) FROM TDevice").toLongLong();
    d.Name = "Hall";
    d.Address = "192.0.2.9";
    d.Port = 9000;
    // Differs from the nine channels of the reply, so the login has a change to store and to
    // signal.
    d.ChannelNum = 4;
    QSignalSpy count(&d, &TQDevice::updataChannelNum);
    d.login();
    FakeDeviceAdapter::postStatus(&d, 101);

    QCOMPARE(d.devKind(), 3);
    QCOMPARE(d.loginReply().name(), QString("Hall"));
    QVERIFY(d.hasZeroChannel());
    QCOMPARE(d.ChannelNum, 9u); // eight and the zero channel
    QCOMPARE(int(d.loginReply().channelCount()), 9);
    QCOMPARE(count.size(), 1);
    QCOMPARE(count.at(0).at(0).toInt(), -2);
    QCOMPARE(m_db->scalar(QString("SELECT ChannelNum FROM TDevice WHERE ID = %1").arg(d.ID)).toInt(), 9);
    QCOMPARE(d.channelInfoCount(), 9);
    // The masks and flags of the reply appear at fixed places in the rights block: live at byte 4,
    // PTZ at 16, playback at 21. 0x1FF has nine bits, one for each of the eight channels and one
    // for the zero channel.
    QCOMPARE(qFromLittleEndian<quint32>(d.devRemoteRight() + 4), 0x1FFu);
    QCOMPARE(qFromLittleEndian<quint32>(d.devRemoteRight() + 16), 0x3u);
    QCOMPARE(int(d.devRemoteRight()[21]), 1);
    QVERIFY(d.m_capability12 && d.m_capability21 && d.m_capability22);
    // Neither bit 30 nor the administrator flag is in this reply.
    QVERIFY(!d.m_ftpUpgradeCapable);
    // Bit 22 asks for two more reports after the channel state.
    QCOMPARE(m_adapter->subtypes(), (QList<int>{611, 610, 612, 613}));
}

// The channel-state request a login sends, by device kind and reply bytes.
void TestDeviceReports::channelStateRequestByKind_data()
{
    QTest::addColumn<int>("kind");
    // The columns named after bytes are offsets into the login reply, written there directly; the
    // analog count goes to byte 245.
    QTest::addColumn<int>("byte240");
    QTest::addColumn<int>("byte244");
    QTest::addColumn<int>("byte418");
    QTest::addColumn<int>("analog");
    QTest::addColumn<QList<int>>("sent");

    QTest::newRow("kind 0, nothing wanted") << 0 << 0 << 0 << 0 << 4 << QList<int>{};
    QTest::newRow("kind 3") << 3 << 0 << 0 << 0 << 0 << QList<int>{611, 610};
    // 0x10 in byte 418 changes the second request from 610 to 611, so 611 is sent twice.
    QTest::newRow("kind 3, forced 611") << 3 << 0 << 0 << 0x10 << 0 << QList<int>{611, 611};
    QTest::newRow("kind 4") << 4 << 0 << 0 << 0 << 0 << QList<int>{610};
    // With 2 in byte 240 the request is 614 in place of 610, not in addition to it.
    QTest::newRow("kind 4, variant 614") << 4 << 2 << 0 << 0 << 0 << QList<int>{614};
    // All four channels are analog here, and only 610 is sent. In the next row the analog count is
    // 0 and bit 0 of byte 244 is set, and 611 goes out first.
    QTest::newRow("kind 6, analog equals all") << 6 << 0 << 0 << 0 << 4 << QList<int>{610};
    QTest::newRow("kind 6, low bits of 244") << 6 << 0 << 1 << 0 << 0 << QList<int>{611, 610};
}

void TestDeviceReports::channelStateRequestByKind()
{
    QFETCH(int, kind);
    QFETCH(int, byte240);
    QFETCH(int, byte244);
    QFETCH(int, byte418);
    QFETCH(int, analog);
    QFETCH(QList<int>, sent);
    LoginRspBuilder reply;
    reply.deviceKind(quint8(kind)).channels(4).byteAt(240, quint8(byte240)).byteAt(244, quint8(byte244))
        .byteAt(418, quint8(byte418)).byteAt(245, quint8(analog));
    m_adapter->loginReply = reply.bytes();
    // Logged in here and not through onlineDevice(), which would clear the very commands that are
    // compared below.
    TQDevice d;
    d.ChannelNum = 4;
    d.login();
    FakeDeviceAdapter::postStatus(&d, 101);
    // Compares the complete list in order, so a request too many fails as well as a missing one.
    QCOMPARE(m_adapter->subtypes(), sent);
}

QTEST_MAIN(TestDeviceReports)
#include "tst_device_reports.moc"
