// The group tree following the devices: a device whose login reports fewer
// channels, devices and member channels that go, items renamed and deleted,
// moved and sorted, and the record-schedule and alarm marks. Everything over
// a real database file, with the parts of local recording and the alarm
// list standing in as fakes that note whether the schedule lock is held
// when they are called.
#include "DeviceTestSupport.h"
#include "GroupTreeFixture.h"
#include "RecordStrategyStandIn.h"

#include <LoginRspBuilder.h>
#include <TQAutoTransaction.h>
#include <TQChannelRight.h>
#include <TQCurUserRight.h>
#include <TQGroupTreeHooks.h>
#include <TQUser.h>
#include <TQVirtualChannel.h>
#include <TQVirtualChannelTable.h>

#include <GlobalArg.h>

#include <QAbstractItemModelTester>
#include <QMutex>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

using namespace treefix;
using tqtest::LoginRspBuilder;

namespace {

// tryLock on a non-recursive QMutex fails even when the calling thread is the owner, so true means
// that some thread holds it, not which one. A lock won by the probe is given back at once, leaving
// the mutex as it was.
bool heldHere(QMutex& m)
{
    if (m.tryLock()) {
        m.unlock();
        return false;
    }
    return true;
}

// Local recording and the alarm list as the tree sees them: which channels
// were stopped, taken off their strategy or forgotten, and whether the
// schedule lock was held at that moment (the worker takes its own lock
// inside each call, so the tree must not hold it).
struct RecordingFake : TQGroupTreeHooks, TQDeviceSessionHooks
{
    // The code under test gets this very mutex through recordScheduleMutex, so heldHere looks at
    // the same lock that the tree and the sessions take.
    QMutex schedule;
    // IDs are kept instead of pointers because the channels may be deleted soon after the call.
    QList<qint64> stopped, forgotten, offStrategy, stoppedOrdinary, newRows;
    // Once set it stays set, so one stop without the lock is enough to fail a test. It also stays
    // false when nothing was stopped, so it says most next to a count of the stopped channels.
    bool stoppedOutsideTheScheduleLock = false;

    QMutex* recordScheduleMutex() override { return &schedule; }
    void stopRecordForDelChannel(TQGroupChannel* c) override
    {
        stopped.append(c->ID);
        if (!heldHere(schedule))
            stoppedOutsideTheScheduleLock = true;
    }
    void removeFromRecordStrategy(TQLocalRecordStrategy*, TQGroupChannel* c) override { offStrategy.append(c->ID); }
    void addToRecordStrategy(TQLocalRecordStrategy*, TQGroupChannel*) override {}
    void stopRecordForChannel(TQGroupChannel* c) override { stoppedOrdinary.append(c->ID); }
    void InsertNewRow(TQGroupChannel* c, int code) override
    {
        // Calls with another code are dropped, so newRows counts the rows of code 2 alone.
        if (code == 2)
            newRows.append(c->ID);
    }
    void forgetAlarmLinkage(TQGroupChannel* c) override { forgotten.append(c->ID); }
};

// Gives the numbers in list order, unsorted, so a moved channel shows up as a different list and
// not just as the same set.
QList<int> numbers(const TQGroupDevice* device)
{
    QList<int> nos;
    for (const TQGroupChannel* c : device->m_channels)
        nos.append(c->NO);
    return nos;
}

// The database side of numbers(): ordering by OrderNum makes both lists directly comparable. A
// separate SQLite connection sees committed rows only, so a match also shows that the change was
// committed. A failed open or query gives an empty list, which no caller expects.
QList<int> storedNumbers(ModelTestDb& db, qint64 placed)
{
    // The connection is registered under its name by the first call and found again by later ones.
    // Passing false keeps the lookup from opening it before the path is set.
    QSqlDatabase file = QSqlDatabase::database(QStringLiteral("tst_groups_edit_reader"), false);
    if (!file.isValid())
        file = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("tst_groups_edit_reader"));
    // The path is asked for on every call, because init makes a new environment for each test.
    file.setDatabaseName(TQDataBase::databasePath());
    file.open();
    QSqlQuery q(file);
    q.exec(QStringLiteral("SELECT NO FROM TGroupChannel WHERE GroupDeviceID = %1 ORDER BY OrderNum").arg(placed));
    QList<int> nos;
    while (q.next())
        nos.append(q.value(0).toInt());
    Q_UNUSED(db);
    return nos;
}

// Turns "0 1 2 200" into the numbers 0, 1, 2 and 200. Repeated spaces are skipped, and an empty
// text gives an empty list.
QList<int> toInts(const QString& text)
{
    QList<int> out;
    for (const QString& s : text.split(' ', Qt::SkipEmptyParts))
        out.append(s.toInt());
    return out;
}

// Call this before TreeServices is made where the models should start with the user's rights. The
// ID 42 has to match the one given to initSuperRight in channelCountFalls. The user is handed to
// the locator and must not be deleted by the test.
TQUser* loggedIn(TQUser::UserType type)
{
    auto* user = new TQUser;
    user->ID = 42;
    user->Type = type;
    Model_ServiceLocator::setCurUser(user);
    return user;
}

} // namespace

// The tests keep one order: store the rows, install the fakes, log a user in, make TreeServices,
// and only then attach spies. The models read the database when they are made, so rows stored
// later would not show. As locals go in reverse order, the fakes declared before the services
// outlive the models that call them.
class TstGroupsEdit : public QObject
{
    Q_OBJECT

    std::unique_ptr<TreeTestEnv> m_env;
    // Texts come out as "t" and their number, so a toast reading "t486" tells which text was asked
    // for, independent of any language.
    std::unique_ptr<NumberedTexts> m_texts;
    // The rights of a user logged in before the models are made.
    TQModelServices m_userServices;
    // Has to stand after m_userServices, whose address it takes: members are made in this order
    // and destroyed in reverse, so the part is withdrawn before the services behind it go.
    TQSeamPart<LocatorServices> m_userServicesPart{&m_userServices};

private slots:
    void initTestCase()
    {
        // QSignalSpy can only record argument types known to the meta-type system. The spies here
        // carry model indexes and lists of channel IDs.
        qRegisterMetaType<QModelIndex>();
        qRegisterMetaType<QList<int>>();
        // Text 1489 gets a fixed wording because renames() checks the channel name built from it.
        m_texts = std::make_unique<NumberedTexts>(QMap<int, QString>{{1489, QStringLiteral("Ch")}});
        *GlobalArg::supportPlayBackWnd() = 4;
    }
    void cleanupTestCase() { m_texts.reset(); }
    // Qt Test calls init and cleanup around every data row, so each row starts with its own
    // database and adapter and leaves nothing to the next.
    void init() { m_env = std::make_unique<TreeTestEnv>(); }
    void cleanup() { m_env.reset(); }

    // A device that logs in with fewer channels loses the channels past the
    // new count in every placed device, wherever they stand in the list;
    // its zero channel stays while the device still offers one. What goes
    // leaves the selection, the recording (under the schedule lock), the
    // alarm linkage, the rights and the e-map, and its object is deleted,
    // which is what a live tile holding it waits for.
    void channelCountFalls_data()
    {
        QTest::addColumn<QString>("stored");  // channel numbers placed, in list order
        QTest::addColumn<int>("reply");        // channels in the login reply
        QTest::addColumn<bool>("zero");        // zero channel in the login reply
        QTest::addColumn<QString>("kept");
        // Channel 3 stands last, at position 15, while numbers 8 to 15 stand at positions 7 to 14.
        // Cutting the list after eight entries would lose channel 3 and keep channel 8, so the
        // choice must go by number.
        QTest::newRow("16 to 8, a moved channel 3 kept")
            << "0 1 2 4 5 6 7 8 9 10 11 12 13 14 15 3" << 8 << false << "0 1 2 4 5 6 7 3";
        // The zero channel carries number 200. That is far past the new count of 4, yet it stays
        // because the reply still offers it; only 4 to 7 go.
        QTest::newRow("8 and zero to 4 and zero") << "0 1 2 3 4 5 6 7 200" << 4 << true << "0 1 2 3 200";
        // The ordinary count is unchanged at 8, so 200 is the only channel to go. It is also the
        // last one, which makes this the row where the selection and the right have to disappear.
        QTest::newRow("zero channel switched off") << "0 1 2 3 4 5 6 7 200" << 8 << false << "0 1 2 3 4 5 6 7";
        // A higher count must not create channels: the tree shows what the operator placed, not
        // what the device has.
        QTest::newRow("more channels: nothing added") << "0 1 2 3" << 8 << false << "0 1 2 3";
    }
    void channelCountFalls()
    {
        QFETCH(QString, stored);
        QFETCH(int, reply);
        QFETCH(bool, zero);
        QFETCH(QString, kept);
        const QList<int> nos = toInts(stored);
        qint64 placed[2] = {};
        {
            TQAutoTransaction transaction;
            const qint64 d = storeDevice(QStringLiteral("D"), QStringLiteral("10.0.0.1"), 5000, quint32(nos.size()));
            for (int g = 0; g < 2; ++g) {
                const qint64 group = storeGroup(QStringLiteral("G%1").arg(g), ushort(g));
                // Both groups place the same device with the same channels, so one login has to
                // shrink two placements.
                placed[g] = storeGroupDevice(QStringLiteral("P%1").arg(g), d, group, 0);
                for (int i = 0; i < nos.size(); ++i)
                    storeChannel(QString::number(nos.at(i)), placed[g], ushort(nos.at(i)), ushort(i));
            }
        }
        RecordingFake fake;
        TQSeamPart<TQGroupTreeHooks> treePart(&fake);
        TQSeamPart<TQDeviceSessionHooks> sessionPart(&fake);
        // An operator is needed because the test looks at a single channel right, which is added
        // by hand below.
        loggedIn(TQUser::Operator);
        TreeServices services;
        TQGroupsModel* m = services.groups();
        QAbstractItemModelTester tester(m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        TQGroupDevice* first = m->toList().at(0)->getDevice(0);
        TQGroupDevice* second = m->toList().at(1)->getDevice(0);

        // The operator holds a right on the last channel, which is selected
        // for playback: both must go with it when it goes.
        TQGroupChannel* last = first->m_channels.last();
        // The ID is copied now, since the channel may be deleted by the login and must not be read
        // afterwards.
        const qint64 lastId = last->ID;
        auto* right = new TQChannelRight;
        right->initSuperRight(42, lastId);
        // The list takes the right over. If the channel goes, the right leaves the list with it,
        // so the test keeps no use of the pointer.
        Model_ServiceLocator::getCurUserRight()->getchannlesRight().append(right);
        // The value 2 is Qt::Checked. The tick puts the channel into getCurCheckedChannels, which
        // is compared at the end.
        QVERIFY(m->setData(m->indexFromObject(last), 2, TQGroupsModel::PlaybackCheckRole));
        QPointer<TQGroupChannel> watched(last);

        QSignalSpy hotspots(m, &TQGroupsModel::deleteItemForhotSpotDeleted);
        QSignalSpy removed(m, &QAbstractItemModel::rowsRemoved);
        LoginRspBuilder builder;
        builder.channels(uint8_t(reply));
        if (zero)
            builder.zeroChannel();
        // The reply has to be in the adapter before the status is posted, as handling the status
        // is what reads the new channel count.
        m_env->adapter.loginReply = builder.bytes();
        TQDevice* device = services.devices()->getDevice(0);
        // The checks follow without waiting, so the tree, the database and the hooks must all be
        // finished when this call returns.
        FakeDeviceAdapter::postStatus(device, 101);

        const QList<int> expected = toInts(kept);
        QCOMPARE(numbers(first), expected);
        QCOMPARE(numbers(second), expected);
        QCOMPARE(storedNumbers(*m_env->db, placed[0]), expected);
        QCOMPARE(storedNumbers(*m_env->db, placed[1]), expected);
        const int gone = int(nos.size() - expected.size());
        // Each channel is announced by its own rowsRemoved, in both groups. Going from 16 to 8
        // gives gone = 8 and 16 signals; a single signal for a range would fail here.
        QCOMPARE(removed.size(), 2 * gone);
        QCOMPARE(fake.stopped.size(), 2 * gone);
        QCOMPARE(fake.forgotten.size(), 2 * gone);
        QVERIFY(!fake.stoppedOutsideTheScheduleLock);
        int reported = 0;
        // One signal may carry several IDs, so the IDs are added up instead of counting signals.
        for (const QList<QVariant>& args : hotspots)
            reported += int(args.at(0).value<QList<int>>().size());
        QCOMPARE(reported, 2 * gone);
        // Decided by the number of the last stored channel: 3 and 200 stay in the first two rows,
        // 200 goes in the third, and 3 stays in the fourth.
        const bool lastGoes = !expected.contains(nos.last());
        QCOMPARE(watched.isNull(), lastGoes);
        QCOMPARE(m->getCurCheckedChannels().size(), lastGoes ? 0 : 1);
        // The channel itself may be gone, so a bare item with the same type and ID stands in for
        // it in the search.
        TQModel_Base probe(TQModel_Base::ChannelType, nullptr);
        probe.ID = lastId;
        QCOMPARE(Model_ServiceLocator::getCurUserRight()->searchChannleRight(&probe) == nullptr, lastGoes);
    }

    // One channel that cannot be deleted rolls every deletion back: the tree
    // keeps showing what the database holds.
    void refusedDeletionKeepsTreeAndDatabaseEqual()
    {
        qint64 placed = -1;
        {
            // The transaction lives in its own block so that it has ended before the trigger is
            // created and the models read the rows.
            TQAutoTransaction transaction;
            const qint64 d = storeDevice(QStringLiteral("D"), QStringLiteral("10.0.0.1"), 5000, 16);
            placed = placeDevice(QStringLiteral("P"), d, storeGroup(QStringLiteral("G"), 0), 0, 16);
        }
        RawSql sql;
        // Only the deletion of channel 12 fails. Channels 8 to 11 could be deleted before it, so
        // finding all 16 rows afterwards shows that the earlier deletions were undone too.
        QVERIFY(sql.exec(QStringLiteral("CREATE TRIGGER keep12 BEFORE DELETE ON TGroupChannel WHEN OLD.NO = 12 "
                                        "BEGIN SELECT RAISE(ABORT, 'kept'); END")));
        TreeServices services;
        QSignalSpy removed(services.groups(), &QAbstractItemModel::rowsRemoved);
        m_env->adapter.loginReply = LoginRspBuilder().channels(8).bytes();
        FakeDeviceAdapter::postStatus(services.devices()->getDevice(0), 101);
        // Not even a passing removal may be announced: a view told of removed rows would drop
        // items that the database still holds.
        QCOMPARE(removed.size(), 0);
        QCOMPARE(numbers(services.groups()->toList().at(0)->getDevice(0)).size(), 16);
        QCOMPARE(storedNumbers(*m_env->db, placed).size(), 16);
    }

    // A deleted device leaves every group that shows it; each placed device
    // tells the e-map its channels, an empty one tells nothing.
    void deletedDeviceLeavesEveryGroup()
    {
        qint64 d = -1, other = -1;
        {
            TQAutoTransaction transaction;
            d = storeDevice(QStringLiteral("D"), QStringLiteral("10.0.0.1"), 5000, 3);
            other = storeDevice(QStringLiteral("O"), QStringLiteral("10.0.0.2"), 5000, 1);
            const qint64 g1 = storeGroup(QStringLiteral("G1"), 0);
            const qint64 g2 = storeGroup(QStringLiteral("G2"), 1);
            placeDevice(QStringLiteral("P1"), d, g1, 0, 3);
            // P2 has no channels. It must leave the group like the others but send no list to the
            // e-map.
            placeDevice(QStringLiteral("P2"), d, g1, 1, 0);
            placeDevice(QStringLiteral("Q"), other, g1, 2, 1);
            placeDevice(QStringLiteral("P3"), d, g2, 0, 2);
            // A virtual device showing one of its channels.
            const qint64 v = storeDevice(QStringLiteral("V"), QString(), 0, 1, true);
            TQVirtualChannel member;
            member.VirtualDeviceID = v;
            member.RealDeviceID = d;
            // The member shows channel 1 of device D, so deleting D touches a placement that does
            // not belong to D.
            member.ChannelNo = 1;
            TQVirtualChannelTable members;
            QVERIFY(members.addVirtualChannel(&member));
            // The member's ID ties this channel row to the member row, which is why the member had
            // to be added first.
            storeChannel(QStringLiteral("member"), storeGroupDevice(QStringLiteral("PV"), v, g2, 1), 1, 0,
                         quint64(member.ID));
        }
        RecordingFake fake;
        TQSeamPart<TQGroupTreeHooks> treePart(&fake);
        TQSeamPart<TQDeviceSessionHooks> sessionPart(&fake);
        TreeServices services;
        TQGroupsModel* m = services.groups();
        QAbstractItemModelTester tester(m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy hotspots(m, &TQGroupsModel::deleteItemForhotSpotDeleted);
        // Kept as a number because the placed device is destroyed by the call below.
        const int p1 = int(m->toList().at(0)->getDevice(0)->ID);
        // This calls the tree's part of a device deletion directly. The devices model is not
        // involved, so the device object is still there while the tree lets go of it.
        m->deleteTreeItemByDelRealDev(services.devices()->getDevice(d));
        QCOMPARE(m->toList().at(0)->devices().size(), 1);
        // P1 and P2 stood next to each other before Q. Both have to go, so removing the first must
        // not make the walk skip the second.
        QCOMPARE(m->toList().at(0)->getDevice(0)->Name, QStringLiteral("Q"));
        QCOMPARE(m->toList().at(1)->devices().size(), 1);
        // The virtual device keeps its channel, no longer pointing at the
        // device that goes.
        const TQGroupDevice* pv = m->toList().at(1)->getDevice(0);
        QCOMPARE(pv->m_channels.size(), 1);
        QVERIFY(!pv->getChannel(0)->m_device);
        // Three placements of D go but only two have channels: P1 reports 3 IDs and P3 reports 2,
        // in group order.
        QCOMPARE(hotspots.size(), 2);
        QCOMPARE(hotspots.at(0).at(0).value<QList<int>>().size(), 3);
        QCOMPARE(hotspots.at(1).at(0).value<QList<int>>().size(), 2);
        QVERIFY(!m->searchGroupDevById(p1));
        QVERIFY(!fake.stoppedOutsideTheScheduleLock);
        // The lock must be free again afterwards, or the next session to take it would wait
        // forever.
        QVERIFY(!heldHere(fake.schedule));
        // Q and the virtual device's placement PV are the two rows left.
        QCOMPARE(m_env->db->scalar(QStringLiteral("SELECT COUNT(*) FROM TGroupDevice")).toInt(), 2);
    }

    // Deleting an item: its row first (a refused row leaves the item), then
    // the tree; the e-map hears of every channel once.
    void treeItemDelete_data()
    {
        QTest::addColumn<int>("level"); // 1 group, 2 placed device, 3 channel
        QTest::addColumn<bool>("refused");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("hotspotIds");
        QTest::addColumn<int>("channelsLeft");
        // Two devices with three channels each: all 6 IDs are reported and nothing is left. The
        // other accepted rows split the same 6, as 3 and 3 or as 1 and 5.
        QTest::newRow("group with two devices") << 1 << false << 0 << 6 << 0;
        QTest::newRow("placed device") << 2 << false << 0 << 3 << 3;
        QTest::newRow("checked channel") << 3 << false << 0 << 1 << 5;
        // The refusal codes differ by level: a channel and a group give -1, a placed device gives
        // -2. In each refused row all 6 channels stay and no ID is reported.
        QTest::newRow("refused channel") << 3 << true << -1 << 0 << 6;
        QTest::newRow("refused placed device") << 2 << true << -2 << 0 << 6;
        QTest::newRow("refused group") << 1 << true << -1 << 0 << 6;
    }
    void treeItemDelete()
    {
        QFETCH(int, level);
        QFETCH(bool, refused);
        QFETCH(int, result);
        QFETCH(int, hotspotIds);
        QFETCH(int, channelsLeft);
        {
            TQAutoTransaction transaction;
            const qint64 d1 = storeDevice(QStringLiteral("A"), QStringLiteral("10.0.0.1"), 5000, 3);
            const qint64 d2 = storeDevice(QStringLiteral("B"), QStringLiteral("10.0.0.2"), 5000, 3);
            const qint64 g = storeGroup(QStringLiteral("G"), 0);
            placeDevice(QStringLiteral("PA"), d1, g, 0, 3);
            placeDevice(QStringLiteral("PB"), d2, g, 1, 3);
        }
        // The triggers are created after the rows are stored and make every deletion in the three
        // tables fail, so each level meets its refusal whichever table it deletes from first.
        if (refused) {
            RawSql sql;
            for (const char* table : {"TGroup", "TGroupDevice", "TGroupChannel"})
                QVERIFY(sql.exec(QStringLiteral("CREATE TRIGGER no%1 BEFORE DELETE ON %1 BEGIN SELECT RAISE(ABORT, 'no'); END")
                                     .arg(QLatin1String(table))));
        }
        RecordingFake fake;
        TQSeamPart<TQGroupTreeHooks> treePart(&fake);
        TQSeamPart<TQDeviceSessionHooks> sessionPart(&fake);
        loggedIn(TQUser::Operator);
        TreeServices services;
        TQGroupsModel* m = services.groups();
        QAbstractItemModelTester tester(m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        TQGroup* group = m->toList().at(0);
        // Channel 2 of the first device lies inside the group, inside the placed device and is the
        // channel target itself, so one tick covers the selection check at all three levels.
        TQGroupChannel* checked = group->getDevice(0)->getChannel(2);
        QVERIFY(m->setData(m->indexFromObject(checked), 2, TQGroupsModel::PlaybackCheckRole));
        const QModelIndex target = level == 1   ? m->indexFromObject(group)
                                   : level == 2 ? m->indexFromObject(group->getDevice(0))
                                                : m->indexFromObject(checked);
        QSignalSpy hotspots(m, &TQGroupsModel::deleteItemForhotSpotDeleted);
        {
            // The caller holds the lock here, unlike in the login and device deletion tests, where
            // the tree has to take it. The mutex is not recursive, so treeItemDelete would block
            // forever if it locked it again. The fake still has to find it held at every stop.
            QMutexLocker lock(&fake.schedule); // as the group view holds it
            QCOMPARE(m->treeItemDelete(target), result);
        }
        int reported = 0;
        for (const QList<QVariant>& args : hotspots)
            reported += int(args.at(0).value<QList<int>>().size());
        QCOMPARE(reported, hotspotIds);
        int left = 0;
        for (const TQGroup* g : m->toList())
            for (const TQGroupDevice* p : g->devices())
                left += int(p->m_channels.size());
        // Tree and database are counted separately against the same number, so neither may run
        // ahead of the other.
        QCOMPARE(left, channelsLeft);
        QCOMPARE(m_env->db->scalar(QStringLiteral("SELECT COUNT(*) FROM TGroupChannel")).toInt(), channelsLeft);
        // An accepted deletion takes the tick with it; a refused one has to leave the channel
        // ticked.
        QCOMPARE(m->getCurCheckedChannels().isEmpty(), !refused);
        QVERIFY(!fake.stoppedOutsideTheScheduleLock);

        // Created only now, so toasts from a refused deletion above are not counted.
        ToastCounter toasts;
        // An invalid index is answered with -2 and a message of its own, before anything is
        // deleted.
        QCOMPARE(m->treeItemDelete(QModelIndex()), -2);
        QCOMPARE(toasts.texts(), QStringList{QStringLiteral("t486")});
    }

    // A rename walks every group: every placed device of the device takes
    // the name, the channels virtual devices show of it say where they come
    // from; refusals change nothing.
    void renames()
    {
        qint64 d = -1;
        {
            TQAutoTransaction transaction;
            d = storeDevice(QStringLiteral("D"), QStringLiteral("10.0.0.1"), 5000, 4);
            const qint64 v = storeDevice(QStringLiteral("V"), QString(), 0, 1, true);
            TQVirtualChannel member;
            member.VirtualDeviceID = v;
            member.RealDeviceID = d;
            member.ChannelNo = 2;
            member.RowNo = 0;
            TQVirtualChannelTable members;
            QVERIFY(members.addVirtualChannel(&member));
            const qint64 g1 = storeGroup(QStringLiteral("G1"), 0);
            const qint64 g2 = storeGroup(QStringLiteral("G2"), 1);
            const qint64 g3 = storeGroup(QStringLiteral("G3"), 2);
            placeDevice(QStringLiteral("P1"), d, g1, 0, 2);
            placeDevice(QStringLiteral("P2"), d, g2, 0, 1);
            // G3 holds only the virtual device, whose one channel shows channel number 2 of D. The
            // rename has to reach it although D itself is not placed there.
            const qint64 pv = storeGroupDevice(QStringLiteral("PV"), v, g3, 0);
            storeChannel(QStringLiteral("member"), pv, 2, 0, quint64(member.ID));
        }
        TreeServices services;
        TQGroupsModel* m = services.groups();
        QSignalSpy renamed(m, &TQGroupsModel::modifyItemRequest);
        TQGroup* g1 = m->toList().at(0);
        TQGroupDevice* p1 = g1->getDevice(0);
        QString name = QStringLiteral("Gate");
        // Only P1 is named in the call, yet P2 in another group shows the same device and must
        // follow.
        QCOMPARE(m->treeItemmodify(m->indexFromObject(p1), name), 0);
        QCOMPARE(m->toList().at(1)->getDevice(0)->Name, name);
        // The virtual device keeps its own name; only the channel it borrows from D changes.
        QCOMPARE(m->toList().at(2)->getDevice(0)->Name, QStringLiteral("PV"));
        // Built from text 1489, the new device name and the channel number counted from 1: "Ch",
        // "Gate" and 2 + 1 = 3.
        QCOMPARE(m->toList().at(2)->getDevice(0)->getChannel(0)->Name, QStringLiteral("Ch(Gate_3)"));
        // Three items change: P1, P2 and the member channel.
        QCOMPARE(renamed.size(), 3);
        QCOMPARE(m_env->db->scalar(QStringLiteral("SELECT COUNT(*) FROM TGroupDevice WHERE Name = 'Gate'")).toInt(), 2);

        ToastCounter toasts;
        QString sibling = p1->getChannel(1)->Name;
        // A name already used by another channel of the same placed device is refused.
        QCOMPARE(m->treeItemmodify(m->indexFromObject(p1->getChannel(0)), sibling), -1);
        QString elsewhere = m->toList().at(1)->getDevice(0)->getChannel(0)->Name;
        // The same name under another placed device is no duplicate, so this rename goes through.
        QCOMPARE(m->treeItemmodify(m->indexFromObject(p1->getChannel(0)), elsewhere), 0);
        QString own = g1->Name;
        // Giving a group the name it already has counts as a duplicate and is refused, not
        // accepted as a change without effect.
        QCOMPARE(m->treeItemmodify(m->indexFromObject(g1), own), -1);
        QCOMPARE(m->ModifyDeviceName(0, QStringLiteral("X")), -1);
        QStringList shown = toasts.texts();
        // Sorted so that the comparison does not depend on the order of the messages. Three calls
        // were refused but only two texts are expected, so one refusal is silent.
        shown.sort();
        QCOMPARE(shown, (QStringList{QStringLiteral("Channel Name already exists"), QStringLiteral("t475")}));
    }

    // A deleted member channel leaves every row that shows it, each row
    // announced; a renamed virtual device renames its first placement only.
    void memberChannelGoes()
    {
        qint64 v = -1;
        quint64 member = 0;
        {
            TQAutoTransaction transaction;
            const qint64 d = storeDevice(QStringLiteral("D"), QStringLiteral("10.0.0.1"), 5000, 4);
            v = storeDevice(QStringLiteral("V"), QString(), 0, 2, true);
            TQVirtualChannelTable members;
            TQVirtualChannel a, b;
            // Both members belong to the same virtual and the same real device and differ in
            // channel and row number, so only the member ID tells them apart.
            a.VirtualDeviceID = b.VirtualDeviceID = v;
            a.RealDeviceID = b.RealDeviceID = d;
            a.ChannelNo = 0;
            b.ChannelNo = 1;
            b.RowNo = 1;
            QVERIFY(members.addVirtualChannel(&a));
            QVERIFY(members.addVirtualChannel(&b));
            // Read after addVirtualChannel, as the ID belongs to the stored row.
            member = quint64(a.ID);
            for (int g = 0; g < 2; ++g) {
                const qint64 pv = storeGroupDevice(QStringLiteral("PV"), v, storeGroup(QStringLiteral("G%1").arg(g), ushort(g)), 0);
                storeChannel(QStringLiteral("a"), pv, 0, 0, quint64(a.ID));
                storeChannel(QStringLiteral("b"), pv, 1, 1, quint64(b.ID));
                // The same member is placed twice with "b" in between. The matches at positions 0
                // and 2 are not adjacent, so removing the first shifts the second to position 1
                // and the walk must still find it.
                storeChannel(QStringLiteral("a again"), pv, 0, 2, quint64(a.ID));
            }
        }
        RecordingFake fake;
        TQSeamPart<TQGroupTreeHooks> treePart(&fake);
        TQSeamPart<TQDeviceSessionHooks> sessionPart(&fake);
        TreeServices services;
        TQGroupsModel* m = services.groups();
        QAbstractItemModelTester tester(m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy removed(m, &QAbstractItemModel::rowsRemoved);
        m->deltreeItemByVirtualChannel(quint64(v), member);
        // Two rows in each of two groups make 4 signals, one for every row.
        QCOMPARE(removed.size(), 4);
        // What remains in each group is "b", and the database count below agrees with two rows.
        for (const TQGroup* g : m->toList())
            QCOMPARE(g->getDevice(0)->m_channels.size(), 1);
        QCOMPARE(m_env->db->scalar(QStringLiteral("SELECT COUNT(*) FROM TGroupChannel")).toInt(), 2);
        QVERIFY(!fake.stoppedOutsideTheScheduleLock);

        QCOMPARE(m->ModifyVirtualDevName(services.devices()->getDevice(v), QStringLiteral("New")), 0);
        // The rename is stored under the first group alone; the placement in the second group
        // keeps "PV" although it shows the same virtual device.
        QCOMPARE(m->toList().at(0)->getDevice(0)->Name, QStringLiteral("New"));
        QCOMPARE(m->toList().at(1)->getDevice(0)->Name, QStringLiteral("PV"));
    }

    // Drops: where a placed device or a channel lands, and what is stored.
    void moves_data()
    {
        // The letter is for the reader. The rows that follow lead down the tree, so "c0.0.2" is
        // the third channel of the first device in the first group.
        QTest::addColumn<QString>("source"); // "g0", "d0.1", "c0.0.2": group, device, channel by rows
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("above");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("tree"); // group: devices(channels) after the drop
        const QString start = "G0:A(0 1 2) B(0) | G1:C(0) | G2:";
        QTest::newRow("group on itself") << "g0" << "g0" << true << -1 << start;
        // A channel as target stands for the group around it. G0 moves down and lands behind G1,
        // even though the drop was on the upper half.
        QTest::newRow("group on a channel of the last group") << "g0" << "c1.0.0" << true << -1
                                                            << "G1:C(0) | G0:A(0 1 2) B(0) | G2:";
        // The lower half of a group means its inside, at the front: A comes before C.
        QTest::newRow("device on the lower half of a group") << "d0.0" << "g1" << false << 1
                                                             << "G0:B(0) | G1:A(0 1 2) C(0) | G2:";
        // The upper half of a group means the gap above it, which is the end of the group before:
        // aimed at G2, A ends up last in G1.
        QTest::newRow("device on the upper half of a group") << "d0.0" << "g2" << true << 1
                                                             << "G0:B(0) | G1:C(0) A(0 1 2) | G2:";
        // Nothing lies above the first group, so there is no group to append to and the drop is
        // refused.
        QTest::newRow("device on the upper half of the first group") << "d0.0" << "g0" << true << -1 << start;
        // The target channel belongs to C, so the device lands directly behind C.
        QTest::newRow("device on another group's channel") << "d0.0" << "c1.0.0" << true << 1
                                                           << "G0:B(0) | G1:C(0) A(0 1 2) | G2:";
        QTest::newRow("device within its group") << "d0.1" << "d0.0" << true << 1 << "G0:B(0) A(0 1 2) | G1:C(0) | G2:";
        // C shows the same device as B, which G0 already holds. A drop must not make a group show
        // a device twice.
        QTest::newRow("device into a group showing the same device") << "d1.0" << "g0" << false << -1 << start;
        // As with groups, the lower half means the front of the inside: channel 2 moves before 0
        // and 1.
        QTest::newRow("channel on its own device's lower half") << "c0.0.2" << "d0.0" << false << 1
                                                                << "G0:A(2 0 1) B(0) | G1:C(0) | G2:";
        // A channel cannot leave its placed device, so a target inside another device is refused.
        QTest::newRow("channel on another device's channel") << "c0.0.0" << "c0.1.0" << true << -1 << start;
        // The gap above B is the end of A, so the channel stays in its own device and moves last:
        // 1 2 0.
        QTest::newRow("channel on the next device's upper half") << "c0.0.0" << "d0.1" << true << 1
                                                                 << "G0:A(1 2 0) B(0) | G1:C(0) | G2:";
        // Here the target is a group, not the device that follows in the same group, so the drop
        // is refused although G1 comes right after B.
        QTest::newRow("channel of a last device on the next group") << "c0.1.0" << "g1" << true << -1 << start;
    }
    void moves()
    {
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(bool, above);
        QFETCH(int, result);
        QFETCH(QString, tree);
        qint64 a = -1;
        {
            TQAutoTransaction transaction;
            const qint64 da = storeDevice(QStringLiteral("A"), QStringLiteral("10.0.0.1"), 5000, 3);
            // db is the ID of device B here, not a database.
            const qint64 db = storeDevice(QStringLiteral("B"), QStringLiteral("10.0.0.2"), 5000, 1);
            const qint64 g0 = storeGroup(QStringLiteral("G0"), 0);
            const qint64 g1 = storeGroup(QStringLiteral("G1"), 1);
            storeGroup(QStringLiteral("G2"), 2);
            a = placeDevice(QStringLiteral("A"), da, g0, 0, 3);
            placeDevice(QStringLiteral("B"), db, g0, 1, 1);
            placeDevice(QStringLiteral("C"), db, g1, 0, 1); // B's device again
        }
        TreeServices services;
        TQGroupsModel* m = services.groups();
        QAbstractItemModelTester tester(m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Drops the letter and follows the rows from the root: "c0.1.0" becomes group 0, its
        // device 1, then that device's channel 0. The number of parts alone decides the depth.
        auto indexOf = [m](const QString& path) {
            const QStringList p = path.mid(1).split('.');
            QModelIndex i = m->index(p.at(0).toInt(), 0);
            for (int k = 1; k < p.size(); ++k)
                i = m->index(p.at(k).toInt(), 0, i);
            return i;
        };
        ToastCounter toasts;
        QCOMPARE(m->moveItemToNewLocation(indexOf(source), indexOf(target), above), result);
        // The whole tree is written as one text, so a single comparison covers the order at all
        // three levels and shows both sides of a move. A group without devices ends after its
        // colon.
        QStringList groups;
        for (const TQGroup* g : m->toList()) {
            QStringList devices;
            for (const TQGroupDevice* p : g->devices()) {
                QStringList nos;
                for (const TQGroupChannel* c : p->m_channels)
                    nos << QString::number(c->NO);
                devices << QStringLiteral("%1(%2)").arg(p->Name, nos.join(' '));
            }
            groups << QStringLiteral("%1:%2").arg(g->Name, devices.join(' '));
        }
        QCOMPARE(groups.join(QStringLiteral(" | ")), tree);
        // A placed device that changed group is stored there at once.
        const TQGroupDevice* moved = m->searchGroupDevById(int(a));
        // Holds for every row: where A was not moved, its stored group must still be the one the
        // tree shows.
        QCOMPARE(m_env->db->scalar(QStringLiteral("SELECT GroupID FROM TGroupDevice WHERE ID = %1").arg(a)).toLongLong(),
                 moved->getGroup()->ID);
        // The message is checked for this refusal only; the other rows say nothing about toasts.
        if (QByteArray(QTest::currentDataTag()) == "device into a group showing the same device")
            QCOMPARE(toasts.texts(), QStringList{QStringLiteral("t492")});
    }

    // Sorting keeps what another view holds on to.
    void sortKeepsPersistentIndexes()
    {
        {
            TQAutoTransaction transaction;
            const qint64 d = storeDevice(QStringLiteral("D"), QStringLiteral("10.0.0.1"), 5000, 1);
            // Upper and lower case are mixed on purpose at both levels, so that a sort ignoring
            // case would give another order than the one expected.
            const qint64 b = storeGroup(QStringLiteral("b"), 0);
            storeGroup(QStringLiteral("B"), 1);
            storeGroup(QStringLiteral("a"), 2);
            placeDevice(QStringLiteral("z"), d, b, 0, 1);
            placeDevice(QStringLiteral("Y"), d, b, 1, 1);
        }
        TreeServices services;
        TQGroupsModel* m = services.groups();
        QAbstractItemModelTester tester(m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // A persistent index is what a view keeps across layout changes. It starts at group row 0,
        // device row 0.
        const QPersistentModelIndex held(m->index(0, 0, m->index(0, 0))); // z in b
        QSignalSpy layout(m, &QAbstractItemModel::layoutChanged);
        m->SortGroups();
        // Groups and devices are sorted in one layout change, not in one for each group, so views
        // rebuild once.
        QCOMPARE(layout.size(), 1);
        QStringList names;
        for (const TQGroup* g : m->toList())
            names << g->Name;
        // Compared by character code: "B" is 66, "a" is 97 and "b" is 98. For the same reason "Y"
        // comes before "z" inside the group.
        QCOMPARE(names, (QStringList{"B", "a", "b"}));
        QCOMPARE(m->toList().at(2)->getDevice(0)->Name, QStringLiteral("Y"));
        // The index has to follow its item instead of its position: z is now device row 1 in group
        // row 2. Without an update during the sort it would point at another device.
        QVERIFY(held.isValid());
        QCOMPARE(held.data().toString(), QStringLiteral("z"));
        QCOMPARE(held.row(), 1);
        QCOMPARE(held.parent().row(), 2);
    }

    // Without the right, a tick changes nothing.
    void marksNeedTheRight()
    {
        const qint64 d = storeDevice(QStringLiteral("D"), QStringLiteral("10.0.0.1"), 5000, 1);
        placeDevice(QStringLiteral("P"), d, storeGroup(QStringLiteral("G"), 0), 0, 1);
        // An operator without any stored right, so both ticks below have to be refused.
        loggedIn(TQUser::Operator);
        TreeServices services;
        TQGroupsModel* m = services.groups();
        TQLocalRecordStrategy strategy;
        // A strategy is selected first, so that the refusal of the record tick comes from the
        // missing right and not from a missing strategy.
        m->updateTreeForRecordStategyID(&strategy);
        const QModelIndex channel = m->indexFromObject(m->toList().at(0)->getDevice(0)->getChannel(0));
        ToastCounter toasts;
        QVERIFY(!m->setData(channel, 2, TQGroupsModel::RecordScheduleRole));
        QVERIFY(!m->setData(channel, 2, TQGroupsModel::AlarmStrategyRole));
        // Each refused tick shows one message; the values read back below confirm that both marks
        // stayed at 0.
        QCOMPARE(toasts.texts(), (QStringList{QStringLiteral("t1482"), QStringLiteral("t1482")}));
        QCOMPARE(m->data(channel, TQGroupsModel::RecordScheduleRole).toInt(), 0);
        QCOMPARE(m->data(channel, TQGroupsModel::AlarmStrategyRole).toInt(), 0);
        // The strategy is a local made after the services and is destroyed before them, so the
        // model has to let go of it here.
        m->updateTreeForRecordStategyID(nullptr);
    }

    // The record-schedule and alarm marks: what a tick does to the
    // channels, and the marks of devices and groups.
    void marks()
    {
        {
            TQAutoTransaction transaction;
            const qint64 d = storeDevice(QStringLiteral("D"), QStringLiteral("10.0.0.1"), 5000, 3);
            const qint64 g = storeGroup(QStringLiteral("G"), 0);
            placeDevice(QStringLiteral("P"), d, g, 0, 3);
            // A second placement of the same device without channels shows how an empty device
            // counts in its own mark and in its group's.
            storeGroupDevice(QStringLiteral("Empty"), d, g, 1);
        }
        RecordingFake fake;
        TQSeamPart<TQGroupTreeHooks> treePart(&fake);
        TQSeamPart<TQDeviceSessionHooks> sessionPart(&fake);
        // The super user needs no stored channel rights, so the ticks here are not refused for
        // lack of one.
        loggedIn(TQUser::SuperUser);
        TreeServices services;
        TQGroupsModel* m = services.groups();
        QAbstractItemModelTester tester(m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        TQGroup* group = m->toList().at(0);
        TQGroupDevice* p = group->getDevice(0);
        const QModelIndex gi = m->indexFromObject(group), pi = m->indexFromObject(p);
        const int record = TQGroupsModel::RecordScheduleRole, alarm = TQGroupsModel::AlarmStrategyRole;

        // No strategy selected: refused.
        TQLocalRecordStrategy strategy;
        QVERIFY(!m->setData(pi, 2, record));
        m->updateTreeForRecordStategyID(&strategy);
        QCOMPARE(m->data(m->indexFromObject(group->getDevice(1)), record).toInt(), 2); // no channels: all

        // One channel on the strategy: some; its device's group: some.
        QVERIFY(m->setData(m->indexFromObject(p->getChannel(1)), 2, record));
        // The marks follow Qt::CheckState: 0 for none, 1 for some, 2 for all. One of three
        // channels gives 1, and a device at 1 makes its group 1.
        QCOMPARE(m->data(pi, record).toInt(), 1);
        QCOMPARE(m->data(gi, record).toInt(), 1);
        QCOMPARE(fake.newRows, QList<qint64>{p->getChannel(1)->ID});
        // The whole device: every channel stops and joins again.
        QVERIFY(m->setData(pi, 2, record));
        QCOMPARE(m->data(pi, record).toInt(), 2);
        // The list covers both ticks so far and holds channel 1 alone: it was already on the
        // strategy when the device was ticked. Channels 0 and 2 joined without being stopped.
        QCOMPARE(fake.stoppedOrdinary, QList<qint64>{p->getChannel(1)->ID});
        QCOMPARE(m->data(m->indexFromObject(p->getChannel(0)), record).toInt(), 2);
        // Cleared: the channels stop under the schedule lock and leave.
        QVERIFY(m->setData(pi, 0, record));
        // Clearing goes through the other stop hook, once for each of the three channels. The test
        // does not hold the lock, so the tree has to take it around these calls.
        QCOMPARE(fake.stopped.size(), 3);
        QVERIFY(!fake.stoppedOutsideTheScheduleLock);
        QVERIFY(!p->getChannel(0)->m_recordStrategy);

        // Alarms: a channel that lost its device is cleared without a
        // sound switch to reset; the others reset their own number's.
        m->updateTreeForAlarmStategyID(9);
        QVERIFY(m->setData(pi, 2, alarm));
        QCOMPARE(m->data(gi, alarm).toInt(), 2); // a device without channels counts as all
        // Kept so that the switches can be read, and the pointer put back, after channel 0 has
        // lost its device.
        TQDevice* device = p->getChannel(0)->m_device;
        // The switches are indexed by channel number. Channels 0 and 2 get different values so
        // that a reset of the wrong entry would show.
        device->m_alarmSoundSwitch[0] = 5;
        device->m_alarmSoundSwitch[2] = 7;
        p->getChannel(0)->m_device = nullptr;
        // Clearing the group reaches every channel below it. Channel 0 has no device, so its
        // switch keeps 5, while channel 2 resets its own from 7 to 0.
        QVERIFY(m->setData(gi, 0, alarm));
        QCOMPARE(device->m_alarmSoundSwitch[0], 5u);
        QCOMPARE(device->m_alarmSoundSwitch[2], 0u);
        // The channel without a device is still taken off the strategy; -1 stands for none in both
        // fields.
        QCOMPARE(p->getChannel(0)->m_alarmStrategyID, -1);
        QCOMPARE(p->getChannel(0)->m_alarmStrategyChange, -1);
        // The device is put back before the next tick, so the rest of the test works on the tree
        // as it was loaded.
        p->getChannel(0)->m_device = device;
        // The local strategy is destroyed before the services, so the model must not keep it
        // selected.
        m->updateTreeForRecordStategyID(nullptr);

        m->setData(pi, 2, alarm);
        // Ticks are written to the database by this call: three ticked channels give three rows
        // for strategy 9.
        m->saveAlarmconfig();
        QCOMPARE(m_env->db->scalar(QStringLiteral("SELECT COUNT(*) FROM TChannelAlarmStrategy WHERE StrategyID = 9")).toInt(), 3);
        m->delTreeForAlarmStategyID(9);
        // Taking strategy 9 off the tree is followed by a second save, after which no row may be
        // left in the table.
        m->saveAlarmconfig();
        QCOMPARE(m_env->db->scalar(QStringLiteral("SELECT COUNT(*) FROM TChannelAlarmStrategy")).toInt(), 0);
    }
};

// Provides main with an application object and runs the private slots. The moc output is included
// below because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(TstGroupsEdit)
#include "tst_groups_edit.moc"
