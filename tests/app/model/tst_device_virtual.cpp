// Virtual devices: member channels imported from real devices, the editor's
// copy merged back, members stored in TVirtualChannel, the channel masks.
#include "DeviceTestSupport.h"
#include "ModelTestDb.h"

#include <TQDevice.h>
#include <TQDeviceTable.h>
#include <TQVirtualChannel.h>
#include <TQVirtualChannelTable.h>

#include <QtTest>

#include <memory>

// Tests TQDevice objects flagged as virtual, whose channels are TQVirtualChannel members that
// point at channels of real devices. One database and one hooks object serve the whole run, so
// rows written by one test are still there for the next; the tests that read member rows select
// them by their own device or row ids. Members refer to real devices by plain pointer, so the
// devices made by real() are kept until the run ends. The tests fill a device by import, then
// change it by merge, deletion, loading or assignment, and check the member list, ChannelNum and,
// where rows matter, the table itself.
class TestDeviceVirtual : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void importChannels_data();
    void importChannels();
    void importStopsAtTheCapacity();
    void positionsOutOfRange();
    void editedCopyMergedBack();
    void deleteMarkedMembers();
    void loadedFromTheTable();
    void memberTable();
    void renameStoredFirst();
    void assignmentCopiesMembers();
    void channelStateRecordsOnAssignment();
    void masks();

private:
    // The returned device belongs to m_reals, so callers must not delete it. Only its id, name and
    // channel count are set; it is neither stored nor logged in.
    TQDevice* real(qint64 id, quint32 channels);
    ModelTestDb* m_db = nullptr;
    RecordingHooks* m_hooks = nullptr;
    QList<TQDevice*> m_reals;
};

void TestDeviceVirtual::initTestCase()
{
    m_db = new ModelTestDb;
    m_hooks = new RecordingHooks;
}

void TestDeviceVirtual::cleanupTestCase()
{
    // The devices go first, while the hooks and the database still exist, then those two in the
    // reverse order of their creation.
    qDeleteAll(m_reals);
    delete m_hooks;
    delete m_db;
}

TQDevice* TestDeviceVirtual::real(qint64 id, quint32 channels)
{
    auto* d = new TQDevice;
    d->ID = id;
    d->Name = QStringLiteral("real %1").arg(id);
    d->ChannelNum = channels;
    m_reals.append(d);
    return d;
}

// Members before, the import, its result and the members after.
void TestDeviceVirtual::importChannels_data()
{
    QTest::addColumn<int>("before");     // members of another device already there
    QTest::addColumn<QList<int>>("own"); // channels of the 16-channel device already members
    // -1 asks for every channel of the device, while 0 or more asks for that single channel.
    QTest::addColumn<int>("channel");
    // A positive result is the number of members added. -2 means the virtual device is full, -3
    // that a whole-device import found nothing new, and -4 that the single channel is already a
    // member.
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("after");

    // Only 64 - 60 = 4 of the sixteen channels fit. A partial import counts as a success and
    // returns 4, not an error.
    QTest::newRow("all into 60") << 60 << QList<int>{} << -1 << 4 << 64;
    // Channels already taken are skipped rather than failing the import: 16 - 2 = 14 are added,
    // which makes 16 members.
    QTest::newRow("all, some taken") << 0 << QList<int>{0, 5} << -1 << 14 << 16;
    QTest::newRow("all taken") << 0 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}
                               << -1 << -3 << 16;
    QTest::newRow("one") << 0 << QList<int>{} << 5 << 1 << 1;
    QTest::newRow("one already a member") << 0 << QList<int>{5} << 5 << -4 << 1;
    // Channel 5 of the 16-channel device is not a member here, so the refusal can only come from
    // the limit of 64.
    QTest::newRow("full") << 64 << QList<int>{} << 5 << -2 << 64;
}

void TestDeviceVirtual::importChannels()
{
    QFETCH(int, before);
    QFETCH(QList<int>, own);
    QFETCH(int, channel);
    QFETCH(int, result);
    QFETCH(int, after);

    TQDevice v;
    v.IsVirtualDevice = true;
    v.ID = 100;
    TQDevice* other = real(1, 64);
    TQDevice* sixteen = real(2, 16);
    quint64 mask = 0;
    for (int i = 0; i < before; ++i)
        v.ImportVirtualDevice(other, i, 0, mask);
    for (int c : own)
        v.ImportVirtualDevice(sixteen, c, 0, mask);
    // Bits left by the setup imports would spoil the count below, which must cover the tested
    // import alone.
    mask = 0;
    QCOMPARE(v.ImportVirtualDevice(sixteen, channel, 0, mask), result);
    QCOMPARE(v.GetVirtualChsList().size(), after);
    QCOMPARE(v.ChannelNum, quint32(after));
    if (result > 0) {
        QCOMPARE(TQDevice::BitCount(mask), result);
        // New members are appended, so the last position holds one made by the tested import.
        TQVirtualChannel* last = v.GetVirtualChInfo(after - 1);
        QCOMPARE(last->RealDevice, sixteen);
        QCOMPARE(last->RealDeviceID, 2);
        QCOMPARE(last->VirtualDeviceID, 100);
        // An imported member has no row yet, and an ID of -1 marks that until it is stored.
        QCOMPARE(last->ID, -1);
    }
    // This runs for each data row, including the full one, so a null device is reported as -1 even
    // where a real one would get -2.
    QCOMPARE(v.ImportVirtualDevice(nullptr, 0, 0, mask), -1);
}

// The limit of 64 applies to the members of all real devices together: 16 from the first leave
// room for 48 of the second's 64, and the third finds no room at all.
void TestDeviceVirtual::importStopsAtTheCapacity()
{
    TQDevice v;
    v.IsVirtualDevice = true;
    quint64 mask = 0;
    QCOMPARE(v.ImportVirtualDevice(real(3, 16), -1, 0, mask), 16);
    // The assignment clears the mask and yields the variable itself, so it can still be passed
    // where the import writes its bits.
    QCOMPARE(v.ImportVirtualDevice(real(4, 64), -1, 0, mask = 0), 48);
    QCOMPARE(v.ImportVirtualDevice(real(5, 4), -1, 0, mask = 0), -2);
}

void TestDeviceVirtual::positionsOutOfRange()
{
    TQDevice v;
    v.IsVirtualDevice = true;
    quint64 mask = 0;
    v.ImportVirtualDevice(real(6, 2), -1, 0, mask);
    // Two members occupy positions 0 and 1, so -1 and 2 are the nearest positions outside the list
    // on either side.
    QVERIFY(!v.GetVirtualChInfo(-1));
    QVERIFY(!v.GetVirtualChInfo(2));
    QString name = QStringLiteral("unchanged");
    int channel = 42;
    // This overload has no result to report a bad position. It leaves both outputs as they were,
    // which the preset values make visible.
    v.GetVirtualChInfo(2, name, channel);
    QCOMPARE(name, QString("unchanged"));
    QCOMPARE(channel, 42);
    v.GetVirtualChInfo(1, name, channel);
    // The name comes from the real device, and the number is the channel on that device, not the
    // position in the list.
    QCOMPARE(name, QString("real 6"));
    QCOMPARE(channel, 1);
    // A position beyond the end is ignored and the count stays at 2.
    v.DeleteVirtualDevice(5);
    QCOMPARE(v.ChannelNum, 2u);
}

void TestDeviceVirtual::editedCopyMergedBack()
{
    TQDevice v;
    v.IsVirtualDevice = true;
    v.ID = 7;
    quint64 mask = 0;
    TQDevice* r = real(8, 8);
    v.ImportVirtualDevice(r, 0, 0, mask);
    v.ImportVirtualDevice(r, 1, 0, mask);
    v.UpdateVirtualChID();
    TQDevice* self = &v;
    // Storing gives both members their ids. The merge is checked against them, so this has to come
    // before the copy is made.
    TQVirtualChannelTable().addVirtualChannel(self);
    const qint64 firstId = v.GetVirtualChInfo(0)->ID;
    QVERIFY(firstId > 0);

    auto* copy = new TQDevice(v);
    QVERIFY(copy->GetVirtualChInfo(0) != v.GetVirtualChInfo(0)); // separate objects
    // In the editor's copy, member 1 moves to the front and channel 5 follows.
    TQVirtualChannel* dropped = copy->GetVirtualChInfo(0);
    // Removal only takes the member out of the list and does not free it, so the pointer is
    // fetched beforehand and deleted by the test.
    copy->DeleteVirtualDevice(0);
    delete dropped;
    copy->ImportVirtualDevice(r, 5, 0, mask);
    QCOMPARE(copy->GetVirtualChsList().size(), 2);

    // The merge adds and updates but does not remove: channel 0 is gone from the copy, yet it
    // stays in v with its id.
    v.AddVirtualChannels(copy);
    delete copy; // must not take the members that moved to v

    const QList<TQVirtualChannel*> members = v.GetVirtualChsList();
    QCOMPARE(members.size(), 3);
    QCOMPARE(v.ChannelNum, 3u);
    // Channel 0 keeps its place at the front, followed by the new channel 5 and then channel 1.
    QCOMPARE((QList<int>{members[0]->ChannelNo, members[1]->ChannelNo, members[2]->ChannelNo}),
             (QList<int>{0, 5, 1}));
    for (TQVirtualChannel* m : members) {
        QVERIFY(m->ID > 0);
        QCOMPARE(m->RealDeviceID, 8);
        // NewFlag may remain set only on channel 5; members that were stored before must not carry
        // it.
        QVERIFY(!m->NewFlag || m == members[1]);
    }
    // The new member is stored at its position, the moved one's row follows it.
    const auto rowOf = [this](qint64 id) {
        return m_db->scalar(QString("SELECT RowNo FROM TVirtualChannel WHERE ID = %1").arg(id)).toInt();
    };
    // RowNo follows the position in the copy, not in v's merged list. Channel 1 stood first there
    // and gets 0, channel 5 stood second and gets 1. Object and row are both checked because they
    // have to agree.
    QCOMPARE(members[1]->RowNo, 1);
    QCOMPARE(rowOf(members[1]->ID), 1);
    QCOMPARE(members[2]->RowNo, 0);
    QCOMPARE(rowOf(members[2]->ID), 0);
    QCOMPARE(members[0]->ID, firstId);
}

void TestDeviceVirtual::deleteMarkedMembers()
{
    TQDevice v;
    v.IsVirtualDevice = true;
    quint64 mask = 0;
    v.ImportVirtualDevice(real(9, 4), -1, 0, mask);
    v.SetVirtualChDelFlag(1, true);
    v.SetVirtualChDelFlag(3, true);

    // Without a devices model the call does nothing, and the marks survive for the second attempt.
    m_hooks->devicesModel = false;
    v.DelVirtualChannels();
    QCOMPARE(v.ChannelNum, 4u);

    m_hooks->devicesModel = true;
    // The hooks object is shared by the tests, so only the difference in its counter is
    // meaningful.
    const int before = m_hooks->membersDeleted;
    v.DelVirtualChannels();
    QCOMPARE(m_hooks->membersDeleted - before, 2);
    QCOMPARE(v.ChannelNum, 2u);
    // The list closes up after channels 1 and 3 are gone: channels 0 and 2 now stand at positions
    // 0 and 1.
    QCOMPARE(v.GetVirtualChInfo(0)->ChannelNo, 0);
    QCOMPARE(v.GetVirtualChInfo(1)->ChannelNo, 2);
}

void TestDeviceVirtual::loadedFromTheTable()
{
    RawSql sql;
    // The rows are inserted against their RowNo order, so channel 1 coming first proves the
    // sorting. The third row belongs to device 56 and must not be loaded.
    QVERIFY(sql.exec("INSERT INTO TVirtualChannel(VirtualDeviceID, RealDeviceID, ChannelNo, RowNo) "
                     "VALUES(55, 9, 3, 1), (55, 9, 1, 0), (56, 9, 0, 0)"));
    TQDevice v;
    v.ID = 55;
    v.IsVirtualDevice = true;
    v.Init();
    QCOMPARE(v.ChannelNum, 2u);
    QCOMPARE(v.GetVirtualChInfo(0)->ChannelNo, 1);
    QCOMPARE(v.GetVirtualChInfo(1)->ChannelNo, 3);
    // The quint64 argument selects the lookup by member id, whereas a plain int is a position.
    QVERIFY(v.GetVirtualChInfo(quint64(v.GetVirtualChInfo(1)->ID)) == v.GetVirtualChInfo(1));
    QVERIFY(!v.GetVirtualChInfo(quint64(999999)));

    // The id has rows in the table, but without the virtual flag Init() must not load them.
    TQDevice plain;
    plain.ID = 55;
    plain.Init();
    QVERIFY(plain.GetVirtualChsList().isEmpty());
}

// Members are stored numbered by their place in the list, whatever RowNo
// they held; a refused row leaves its member unstored without failing the
// others; deleting by device touches that device's rows only.
void TestDeviceVirtual::memberTable()
{
    RawSql sql;
    QVERIFY(sql.exec("CREATE TRIGGER refuse_seven BEFORE INSERT ON TVirtualChannel WHEN NEW.ChannelNo = 7 "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    TQDevice* v = new TQDevice;
    // A failing QVERIFY or QCOMPARE returns from the function at once, and the owner frees the
    // device on that path too.
    std::unique_ptr<TQDevice> owner(v);
    v->ID = 77;
    v->IsVirtualDevice = true;
    TQDevice* r = real(78, 16);
    // These numbers are neither in order nor starting at 0, so the 0, 1, 2 found later can only
    // come from the list positions.
    const int rowNos[] = {5, 2, 9};
    const int channels[] = {4, 7, 9};
    for (int i = 0; i < 3; ++i) {
        quint64 mask = 0;
        QCOMPARE(v->ImportVirtualDevice(r, channels[i], 0, mask), 1);
        v->GetVirtualChInfo(i)->RowNo = rowNos[i];
    }
    TQVirtualChannelTable table;
    QVERIFY(table.addVirtualChannel(v));
    QCOMPARE(v->GetVirtualChInfo(0)->RowNo, 0);
    QCOMPARE(v->GetVirtualChInfo(1)->RowNo, 1);
    QCOMPARE(v->GetVirtualChInfo(2)->RowNo, 2);
    QVERIFY(v->GetVirtualChInfo(0)->ID > 0);
    // The refused member keeps its ID of -1 but is still numbered 1, so the table has a gap:
    // channel 4 at row 0 and channel 9 at row 2.
    QCOMPARE(v->GetVirtualChInfo(1)->ID, qint64(-1));
    QVERIFY(v->GetVirtualChInfo(2)->ID > 0);
    QCOMPARE(m_db->scalar("SELECT group_concat(ChannelNo || ':' || RowNo, ' ') FROM "
                          "(SELECT ChannelNo, RowNo FROM TVirtualChannel WHERE VirtualDeviceID = 77 ORDER BY RowNo)")
                 .toString(),
             QStringLiteral("4:0 9:2"));
    // The trigger sits in the shared database and would also refuse channel 7 in later tests.
    QVERIFY(sql.exec("DROP TRIGGER refuse_seven"));

    // This row refers to the same real device 78, so its survival shows that deletion goes by the
    // virtual device's id.
    QVERIFY(sql.exec("INSERT INTO TVirtualChannel(VirtualDeviceID, RealDeviceID, ChannelNo, RowNo) VALUES(79, 78, 1, 0)"));
    QVERIFY(table.deleteVirtualChannel(static_cast<const TQDevice*>(v)));
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM TVirtualChannel WHERE VirtualDeviceID = 77").toInt(), 0);
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM TVirtualChannel WHERE VirtualDeviceID = 79").toInt(), 1);

    // A virtual device without rows loads with no members.
    TQDevice empty;
    empty.ID = 77;
    empty.IsVirtualDevice = true;
    // A stale count must be replaced by the number of members loaded, here 0.
    empty.ChannelNum = 5;
    empty.Init();
    QVERIFY(empty.GetVirtualChsList().isEmpty());
    QCOMPARE(empty.ChannelNum, 0u);
}

void TestDeviceVirtual::renameStoredFirst()
{
    TQDevice v;
    v.IsVirtualDevice = true;
    v.Name = QStringLiteral("Wall A");
    // The device needs a row before it can be renamed; 0 reports success, and v.ID then finds the
    // row in the last check.
    QCOMPARE(TQDeviceTable().addDevice(&v), 0);
    v.VirtualPendingName = QStringLiteral("Wall C");
    v.ModifyVirtualDevName();
    QCOMPARE(v.Name, QString("Wall C"));
    QCOMPARE(m_hooks->renamedTo, QString("Wall C"));

    // Unchanged: nothing is written.
    m_hooks->renamedTo.clear();
    v.ModifyVirtualDevName();
    QVERIFY(m_hooks->renamedTo.isEmpty());
    QCOMPARE(m_db->scalar(QString("SELECT Name FROM TDevice WHERE ID = %1").arg(v.ID)).toString(),
             QString("Wall C"));
}

void TestDeviceVirtual::assignmentCopiesMembers()
{
    TQDevice a;
    a.IsVirtualDevice = true;
    quint64 mask = 0;
    a.ImportVirtualDevice(real(10, 3), -1, 0, mask);
    TQDevice b;
    // The target starts with five members of its own, so a result of 3 rather than 8 shows that
    // assignment replaces the list.
    b.ImportVirtualDevice(real(11, 5), -1, 0, mask = 0);
    b = a;
    QCOMPARE(b.GetVirtualChsList().size(), 3);
    for (int i = 0; i < 3; ++i) {
        QVERIFY(b.GetVirtualChInfo(i) != a.GetVirtualChInfo(i));
        QCOMPARE(b.GetVirtualChInfo(i)->ChannelNo, a.GetVirtualChInfo(i)->ChannelNo);
    }
}

void TestDeviceVirtual::channelStateRecordsOnAssignment()
{
    FakeDeviceAdapter adapter;
    TQSeamPart<TQDeviceAdapter> adapterPart(&adapter);
    RecordingHub hub;
    // Brings a device online through the fake adapter. The reply has to be filled in before
    // login(), and the status is posted after it.
    const auto online = [&](TQDevice& d, quint8 channels) {
        adapter.loginReply = std::vector<unsigned char>(1232, 0);
        adapter.loginReply[5] = 0x03; // kind 3
        adapter.loginReply[166] = channels;
        d.ChannelNum = channels;
        d.login();
        FakeDeviceAdapter::postStatus(&d, 101);
    };
    TQDevice four;
    online(four, 4);
    TQDevice sixteen;
    online(sixteen, 16);
    QCOMPARE(sixteen.channelInfoCount(), 16);
    // Going from 16 channels to 4 checks that the surplus channel records are dropped together
    // with the count.
    sixteen = four;
    QCOMPARE(sixteen.channelInfoCount(), 4);
    QCOMPARE(sixteen.ChannelNum, 4u);
}

void TestDeviceVirtual::masks()
{
    quint64 m = ~quint64(0);
    TQDevice::ClrBit(m, 40);
    QCOMPARE(m, ~(quint64(1) << 40));
    QVERIFY(!TQDevice::GetBit(m, 40));
    QVERIFY(TQDevice::GetBit(m, 41));
    // All 64 bits were set and bit 40 was cleared, which leaves 63.
    QCOMPARE(TQDevice::BitCount(m), 63);
    quint64 n = 0;
    // 65 modulo 64 is 1, so bit 1 is set and the value becomes 2.
    TQDevice::SetBit(n, 65); // modulo 64
    QCOMPARE(n, quint64(2));
}

QTEST_MAIN(TestDeviceVirtual)
#include "tst_device_virtual.moc"
