// Placing stored devices and single channels in the group tree over a real
// database file: names and numbers of the new channels, where the rows go,
// the refusals, the in-memory rights of an administrator, and a placement
// whose transaction is rolled back leaving nothing behind.
#include "DeviceTestSupport.h"
#include "GroupTreeFixture.h"
#include "RecordStrategyStandIn.h"

#include <LoginRspBuilder.h>
#include <TQAutoTransaction.h>
#include <TQChannelRight.h>
#include <TQCurUserRight.h>
#include <TQUser.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

using namespace treefix;
using tqtest::LoginRspBuilder;

namespace {

// Renders each channel as name=number in the order of m_channels, so one list comparison checks
// wording, numbering and position together. A channel numbered 0 and named Channel 1 becomes
// "Channel 1=0".
QStringList names(const TQGroupDevice* device)
{
    QStringList out;
    for (const TQGroupChannel* c : device->m_channels)
        out << QStringLiteral("%1=%2").arg(c->Name).arg(c->NO);
    return out;
}

// Every test that logs in does so before it builds TreeServices, so the models start with the user
// already in place. The type decides whether placing a device hands out rights; the ID 42 is
// repeated where a right is built by hand.
void logIn(TQUser::UserType type)
{
    auto* user = new TQUser;
    user->ID = 42;
    user->Type = type;
    Model_ServiceLocator::setCurUser(user);
}

} // namespace

// Each test stores its rows first, optionally logs a user in, and only then builds TreeServices,
// so the models start from a filled database. Results are checked in the tree, in the tables and
// in the current user's rights.
class TstGroupsImport : public QObject
{
    Q_OBJECT

    std::unique_ptr<TreeTestEnv> m_env;
    std::unique_ptr<NumberedTexts> m_texts;
    // The rights of a user logged in before the models are made.
    TQModelServices m_userServices;
    // Holds the address of m_userServices, so it has to be declared after it: members are
    // destroyed in reverse order, and the part goes before the object it points to.
    TQSeamPart<LocatorServices> m_userServicesPart{&m_userServices};

    // The reply is put into the adapter before the device is fetched and the status is posted, so
    // it is there whenever the login reads it. Channel counts and kinds from the reply apply to
    // the device only after this call, so it must come before the import that relies on them.
    TQDevice* loggedInDevice(TreeServices& services, qint64 id, const LoginRspBuilder& reply)
    {
        m_env->adapter.loginReply = reply.bytes();
        TQDevice* d = services.devices()->getDevice(id);
        FakeDeviceAdapter::postStatus(d, 101);
        return d;
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<QModelIndex>();
        // The wording for channel names; the displayed number is one above the stored one, so
        // channel 0 reads Channel 1. Messages that are given no wording here appear in the
        // expectations as t and their number, such as t480.
        m_texts = std::make_unique<NumberedTexts>(
            QMap<int, QString>{{477, QStringLiteral("Channel %1")}, {478, QStringLiteral("%1 ch %2")}});
    }
    void cleanupTestCase() { m_texts.reset(); }
    // Runs before every test function and every data row, which is why the row counts below can be
    // exact totals and device names and addresses can repeat between tests.
    void init() { m_env = std::make_unique<TreeTestEnv>(); }
    void cleanup() { m_env.reset(); }

    // A whole device: one placed device with a channel per device channel;
    // placed again, only what it lacks.
    void wholeDevice()
    {
        const qint64 d = storeDevice(QStringLiteral("D"), QStringLiteral("10.0.0.1"), 5000, 4);
        const qint64 g = storeGroup(QStringLiteral("G"), 0);
        logIn(TQUser::Administrator);
        TreeServices services;
        TQGroupsModel* m = services.groups();
        // Watches the model for the rest of the test and reports a failure when rows are inserted
        // or removed without matching signals or consistent indexes.
        QAbstractItemModelTester tester(m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        TQDevice* device = services.devices()->getDevice(d);
        const QModelIndex group = m->indexFromObject(m->getGroup(g));
        QCOMPARE(m->importDevice(device, group), 1);
        TQGroupDevice* placed = m->getGroup(g)->getDevice(0);
        QCOMPARE(names(placed), (QStringList{"Channel 1=0", "Channel 2=1", "Channel 3=2", "Channel 4=3"}));
        QVERIFY(placed->m_alarmSubscribed);
        // The placed device must also be found by its own ID, which is a separate lookup from
        // walking the group.
        QCOMPARE(m->searchGroupDevById(int(placed->ID)), placed);
        QCOMPARE(m_env->db->scalar(QStringLiteral("SELECT COUNT(*) FROM TGroupChannel")).toInt(), 4);
        // The administrator may use the new channels at once.
        for (const TQGroupChannel* c : placed->m_channels)
            QVERIFY(Model_ServiceLocator::getCurUserRight()->isPermissionChannelLiveview(c));

        // Created after the first import, so it sees only the messages of the repeated one. With
        // all four channels already present nothing is added: the result is 0, one message appears
        // and the table keeps its 4 rows.
        ToastCounter toasts;
        QCOMPARE(m->importDevice(device, group), 0);
        QCOMPARE(toasts.texts(), QStringList{QStringLiteral("t480")});
        QCOMPARE(m_env->db->scalar(QStringLiteral("SELECT COUNT(*) FROM TGroupChannel")).toInt(), 4);

        // Removes the channel numbered 1, leaving 0, 2 and 3. The next import fills just that gap,
        // and the restored channel goes to the end instead of its old place, giving the order 0,
        // 2, 3, 1.
        QCOMPARE(m->treeItemDelete(m->indexFromObject(placed->getChannel(1))), 0);
        QCOMPARE(m->importDevice(device, group), 1);
        QCOMPARE(names(placed).last(), QStringLiteral("Channel 2=1"));
        QCOMPARE(placed->m_channels.size(), 4);

        // The result depends on the target: a channel row gives 2 and an invalid index gives 0,
        // whereas a placement that adds something gives 1.
        QCOMPARE(m->importDevice(device, m->indexFromObject(placed->getChannel(0))), 2);
        QCOMPARE(m->importDevice(device, QModelIndex()), 0);
    }

    // What the login reply says shapes the names: IP channels of a hybrid
    // recorder, the zero channel.
    void namesFromTheLoginReply_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("analog");
        QTest::addColumn<bool>("zero");
        QTest::addColumn<QStringList>("expected");
        // Four channels of which 2 are analog: numbers 0 and 1 keep the plain name, while 2 and 3
        // lie past the analog count and get the IP prefix. Numbering runs on across both sorts.
        QTest::newRow("hybrid recorder, 2 analog and 2 IP")
            << 6 << 2 << false << QStringList{"Channel 1=0", "Channel 2=1", "IP - Channel 3=2", "IP - Channel 4=3"};
        // An analog count of 0 does not turn the channels into IP channels for this kind. The zero
        // channel comes after the ordinary ones, with number 200 and the name Channel 0.
        QTest::newRow("recorder with a zero channel")
            << 0 << 0 << true << QStringList{"Channel 1=0", "Channel 2=1", "Channel 3=2", "Channel 4=3", "Channel 0=200"};
    }
    void namesFromTheLoginReply()
    {
        QFETCH(int, kind);
        QFETCH(int, analog);
        QFETCH(bool, zero);
        QFETCH(QStringList, expected);
        const qint64 d = storeDevice(QStringLiteral("D"), QStringLiteral("10.0.0.1"), 5000, 4);
        const qint64 g = storeGroup(QStringLiteral("G"), 0);
        TreeServices services;
        LoginRspBuilder reply;
        reply.deviceKind(uint8_t(kind)).channels(4).byteAt(245, uint8_t(analog));
        if (zero)
            reply.zeroChannel();
        TQDevice* device = loggedInDevice(services, d, reply);
        TQGroupsModel* m = services.groups();
        QCOMPARE(m->importDevice(device, m->indexFromObject(m->getGroup(g))), 1);
        QCOMPARE(names(m->getGroup(g)->getDevice(0)), expected);
    }

    // Dropped on a placed device, a device goes just before it.
    void dropOnAPlacedDeviceInsertsBefore()
    {
        const qint64 a = storeDevice(QStringLiteral("A"), QStringLiteral("10.0.0.1"), 5000, 1);
        const qint64 b = storeDevice(QStringLiteral("B"), QStringLiteral("10.0.0.2"), 5000, 1);
        const qint64 g = storeGroup(QStringLiteral("G"), 0);
        placeDevice(QStringLiteral("A"), a, g, 0, 1);
        logIn(TQUser::Operator);
        TreeServices services;
        TQGroupsModel* m = services.groups();
        QAbstractItemModelTester tester(m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // A sits at row 0 and is the drop target, so B takes row 0 and A moves to row 1.
        QCOMPARE(m->importDevice(services.devices()->getDevice(b), m->indexFromObject(m->getGroup(g)->getDevice(0))), 1);
        QCOMPARE(m->getGroup(g)->getDevice(0)->Name, QStringLiteral("B"));
        QCOMPARE(m->getGroup(g)->getDevice(1)->Name, QStringLiteral("A"));
        // An operator gets no rights from the model.
        QVERIFY(Model_ServiceLocator::getCurUserRight()->getchannlesRight().isEmpty());
    }

    // A statement that fails inside the placement rolls the transaction
    // back: the tree, the index of placed devices and the rights follow.
    void rolledBackPlacementLeavesNothing()
    {
        const qint64 d = storeDevice(QStringLiteral("D"), QStringLiteral("10.0.0.1"), 5000, 4);
        const qint64 g = storeGroup(QStringLiteral("G"), 0);
        RawSql sql;
        // Only the row numbered 2 is refused, and a device with channels 0 to 3 is sure to reach
        // it. In SQLite, ABORT undoes just the failing statement and keeps the transaction open,
        // so rows written earlier in the placement disappear only if the whole transaction is
        // rolled back.
        QVERIFY(sql.exec(QStringLiteral("CREATE TRIGGER no2 BEFORE INSERT ON TGroupChannel WHEN NEW.NO = 2 "
                                        "BEGIN SELECT RAISE(ABORT, 'no'); END")));
        logIn(TQUser::Administrator);
        TreeServices services;
        TQGroupsModel* m = services.groups();
        QAbstractItemModelTester tester(m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        ToastCounter toasts;
        QCOMPARE(m->importDevice(services.devices()->getDevice(d), m->indexFromObject(m->getGroup(g))), 0);
        QCOMPARE(toasts.texts(), QStringList{QStringLiteral("t484")});
        QCOMPARE(m->getGroup(g)->devices().size(), 0);
        QCOMPARE(m_env->db->scalar(QStringLiteral("SELECT COUNT(*) FROM TGroupDevice")).toInt(), 0);
        QCOMPARE(m_env->db->scalar(QStringLiteral("SELECT COUNT(*) FROM TGroupChannel")).toInt(), 0);
        // An administrator is used because a successful placement would have given this user
        // rights to the new channels; an empty list shows that none outlived the rollback.
        QVERIFY(Model_ServiceLocator::getCurUserRight()->getchannlesRight().isEmpty());
    }

    // The channel a deleted one leaves behind is not a right: the next
    // channel stored takes the same id.
    void deletedChannelsRightDoesNotPassOn()
    {
        const qint64 d = storeDevice(QStringLiteral("D"), QStringLiteral("10.0.0.1"), 5000, 2);
        const qint64 e = storeDevice(QStringLiteral("E"), QStringLiteral("10.0.0.2"), 5000, 1);
        const qint64 g = storeGroup(QStringLiteral("G"), 0);
        placeDevice(QStringLiteral("D"), d, g, 0, 2);
        logIn(TQUser::Operator);
        TreeServices services;
        TQGroupsModel* m = services.groups();
        TQGroupChannel* highest = m->getGroup(g)->getDevice(0)->getChannel(1);
        // Copied now because the login below removes this channel, after which the pointer must
        // not be used.
        const qint64 id = highest->ID;
        // An operator gets no rights from the model, so one is added by hand for user 42 and the
        // channel about to vanish.
        auto* right = new TQChannelRight;
        right->initSuperRight(42, id);
        Model_ServiceLocator::getCurUserRight()->getchannlesRight().append(right);
        // The device comes back with one channel.
        loggedInDevice(services, d, LoginRspBuilder().channels(1));
        QCOMPARE(m->getGroup(g)->getDevice(0)->m_channels.size(), 1);
        QCOMPARE(m->importDevice(services.devices()->getDevice(e), m->indexFromObject(m->getGroup(g))), 1);
        const TQGroupChannel* newcomer = m->getGroup(g)->getDevice(1)->getChannel(0);
        // Proves that the ID really was reused; without this the check on the right below would
        // pass for an unrelated ID and show nothing.
        QCOMPARE(newcomer->ID, id);
        QVERIFY(!Model_ServiceLocator::getCurUserRight()->isPermissionChannelLiveview(newcomer));
    }

    // Single channels: where they may go and what they become.
    void singleChannels()
    {
        const qint64 d = storeDevice(QStringLiteral("D"), QStringLiteral("10.0.0.1"), 5000, 4);
        const qint64 o = storeDevice(QStringLiteral("O"), QStringLiteral("10.0.0.2"), 5000, 1);
        const qint64 g = storeGroup(QStringLiteral("G"), 0);
        const qint64 h = storeGroup(QStringLiteral("H"), 1);
        placeDevice(QStringLiteral("O"), o, g, 0, 1);
        TreeServices services;
        TQGroupsModel* m = services.groups();
        QAbstractItemModelTester tester(m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        TQDevice* device = services.devices()->getDevice(d);
        // Builds a new channel for each call, with an empty name, so any name seen after the
        // import was made by the import itself. The source device must be set, since it decides
        // which placed device the channel may join.
        auto channel = [device](ushort no) {
            auto* c = new TQGroupChannel(QString(), no, -1, 7, nullptr);
            c->m_device = device;
            return c;
        };
        TQGroupDevice* other = m->getGroup(g)->getDevice(0);
        ToastCounter toasts;
        // A channel of D may not go under the placed device O. The device row gives -2 and a
        // channel row beneath it gives -3, both with the same message.
        QCOMPARE(m->importChannel(channel(1), m->indexFromObject(other)), -2);
        QCOMPARE(m->importChannel(channel(1), m->indexFromObject(other->getChannel(0))), -3);
        QCOMPARE(toasts.texts(), (QStringList{QStringLiteral("t485"), QStringLiteral("t485")}));

        // Group H has no placed D yet, so dropping a single channel on it creates one at position
        // 0 holding only that channel.
        QCOMPARE(m->importChannel(channel(2), m->indexFromObject(m->getGroup(h))), 0);
        TQGroupDevice* placed = m->getGroup(h)->getDevice(0);
        QCOMPARE(placed->OrderNum, 0);
        QCOMPARE(placed->DeviceID, d);
        QCOMPARE(names(placed), QStringList{"Channel 3=2"});
        const TQGroupChannel* c = placed->getChannel(0);
        QCOMPARE(c->StreamType + c->StreamContent + c->StreamProtocol, 0);
        // Channel 2 is already under this placed device, so a second copy is refused with -4.
        QCOMPARE(m->importChannel(channel(2), m->indexFromObject(placed)), -4);
        // Dropped on a channel of the same device, the new one goes just before it: 0 lands ahead
        // of 2.
        QCOMPARE(m->importChannel(channel(0), m->indexFromObject(placed->getChannel(0))), 0);
        QCOMPARE(names(placed), (QStringList{"Channel 1=0", "Channel 3=2"}));
        // One channel came with O and two were placed under D, so the refused drops stored
        // nothing.
        QCOMPARE(m_env->db->scalar(QStringLiteral("SELECT COUNT(*) FROM TGroupChannel")).toInt(), 3);
    }

    // The partial marks of the record-schedule tree.
    void partialMarks()
    {
        const qint64 d = storeDevice(QStringLiteral("D"), QStringLiteral("10.0.0.1"), 5000, 3);
        const qint64 g = storeGroup(QStringLiteral("G"), 0);
        placeDevice(QStringLiteral("P"), d, g, 0, 3);
        TreeServices services;
        TQGroupsModel* m = services.groups();
        TQLocalRecordStrategy strategy;
        m->m_curRecordStrategy = &strategy;
        TQGroupDevice* p = m->getGroup(g)->getDevice(0);
        p->getChannel(0)->m_recordStrategy = &strategy;
        p->getChannel(2)->m_recordStrategy = &strategy;
        // Two of three channels carry the current strategy, which gives the device mark 1 for
        // partial. The group takes the same mark, as P is its only device. Once the third channel
        // has it too, both become 2.
        m->updateChannelState(p, true);
        QCOMPARE(p->m_recordCheckState, 1);
        QCOMPARE(m->getGroup(g)->m_recordCheckState, 1);
        p->getChannel(1)->m_recordStrategy = &strategy;
        m->updateChannelState(p, true);
        QCOMPARE(p->m_recordCheckState, 2);
        QCOMPARE(m->getGroup(g)->m_recordCheckState, 2);
        // The strategy is a local declared after the services, so it is destroyed before them;
        // clearing the pointer keeps the model from holding a dead address while it is torn down.
        m->m_curRecordStrategy = nullptr;
    }
};

QTEST_MAIN(TstGroupsImport)
#include "tst_groups_import.moc"
