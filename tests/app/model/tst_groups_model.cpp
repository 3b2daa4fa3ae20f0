// The group tree model over a real database: its structure under Qt's model
// tester, the roles and icons each view reads, the playback check and its
// limit, groups added, lookups, and what it writes back when destroyed.
#include "DeviceTestSupport.h"
#include "GroupTreeFixture.h"
#include "RecordStrategyStandIn.h"

#include <GlobalArg.h>
#include <TQLog.h>
#include <TQOperationLog.h>
#include <TQVirtualChannel.h>
#include <TQVirtualChannelTable.h>
#include <TQAutoTransaction.h>
#include <TQPlaybackSelection.h>
#include <TQGroupTreeHooks.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

using namespace treefix;

namespace {

using S = TQGroupChannel::STATUS;

// Stores a small tree of groups, placed devices and channels, builds the services over it and
// checks what the model shows, signals and writes back. A fresh environment is made and the tree
// stored before each test. A test then builds TreeServices, so whatever it wants loaded has to be
// in the database by that point. Changes go through the model or straight into the objects behind
// its indexes, and are judged by role data, signal spies, toast counters and SQL. One test uses
// the playback selection without a model, and one lets the services go out of scope to read what
// destruction stored.
struct Ids
{
    // Row IDs: d1 and d2 are devices, p1 to p3 the placements that show them in groups. p1 and p3
    // both show d1, so one device has two rows in the tree.
    qint64 d1, d2, south, north, empty, p1, p2, p3;
};

// South (order 0): P1 shows D1 with 4 channels, P2 shows D2 with 2.
// North (order 1, stored first): P3 shows D1 with two channels stored at
// order numbers 5 and 9. Empty (order 2): nothing.
Ids storeTree()
{
    // A local, so it lives until the return and spans all the inserts below.
    TQAutoTransaction transaction;
    Ids ids{};
    ids.d1 = storeDevice(QStringLiteral("D1"), QStringLiteral("10.0.0.1"), 5000, 4);
    ids.d2 = storeDevice(QStringLiteral("D2"), QStringLiteral("10.0.0.2"), 5000, 2);
    // North gets the lower row ID but the higher order number. A model that read groups by ID
    // would put it at row 0, where the tests expect South.
    ids.north = storeGroup(QStringLiteral("North"), 1);
    ids.south = storeGroup(QStringLiteral("South"), 0);
    ids.empty = storeGroup(QStringLiteral("Empty"), 2);
    ids.p1 = placeDevice(QStringLiteral("P1"), ids.d1, ids.south, 0, 4);
    ids.p2 = placeDevice(QStringLiteral("P2"), ids.d2, ids.south, 1, 2);
    // Stored without channels, which the next two lines add by hand. Door goes in first with order
    // 9 and Gate second with order 5, so Gate must come out at row 0 and Door at row 1.
    ids.p3 = storeGroupDevice(QStringLiteral("P3"), ids.d1, ids.north, 0);
    storeChannel(QStringLiteral("Door"), ids.p3, 0, 9);
    storeChannel(QStringLiteral("Gate"), ids.p3, 2, 5);
    return ids;
}

// Every dataChanged range has one parent.
void verifyRangesHaveOneParent(const QSignalSpy& spy)
{
    // Each entry of the spy holds the arguments of one signal: the top left index, then the bottom
    // right one.
    for (const QList<QVariant>& args : spy) {
        const auto tl = args.at(0).value<QModelIndex>();
        const auto br = args.at(1).value<QModelIndex>();
        // A failing check returns from this helper only. The test is marked as failed, but its
        // caller goes on with the next statement.
        QVERIFY(tl.isValid() && br.isValid());
        QCOMPARE(tl.parent(), br.parent());
        QVERIFY(tl.row() <= br.row());
    }
}

// The rows a set of dataChanged signals covers.
QSet<void*> coveredObjects(const QSignalSpy& spy)
{
    // Keyed by the object behind each index, so a row reported by several signals counts once.
    QSet<void*> objects;
    for (const QList<QVariant>& args : spy) {
        const auto tl = args.at(0).value<QModelIndex>();
        // Both ends belong to the range: rows 1 to 3 under one parent add three objects. Siblings
        // are taken from the top left index, which is why the ranges are checked for a common
        // parent first.
        const auto br = args.at(1).value<QModelIndex>();
        for (int r = tl.row(); r <= br.row(); ++r)
            objects.insert(tl.sibling(r, 0).internalPointer());
    }
    return objects;
}

} // namespace

// Qt Test runs init and cleanup around each test function and around each row of a data-driven
// one, so no test sees rows or settings left by the one before. The texts are the exception and
// stay for the whole run.
class TstGroupsModel : public QObject
{
    Q_OBJECT

    std::unique_ptr<TreeTestEnv> m_env;
    std::unique_ptr<NumberedTexts> m_texts;
    // Filled again by init, since the IDs are only good for the database they were stored in.
    Ids m_ids{};

    TQGroupsModel* model() const { return Model_ServiceLocator::getGroups(); }

private slots:
    void initTestCase()
    {
        // QSignalSpy keeps signal arguments as QVariants, which needs their types known to the
        // meta-type system. The helpers above read QModelIndex values back from such variants.
        qRegisterMetaType<QModelIndex>();
        m_texts = std::make_unique<NumberedTexts>();
    }
    void cleanupTestCase() { m_texts.reset(); }
    void init()
    {
        // Has to come first: storeTree below writes to the database this environment holds.
        m_env = std::make_unique<TreeTestEnv>();
        *GlobalArg::supportPlayBackWnd() = 4;
        // Last step of the setup. Tests that need more rows add them before they build
        // TreeServices.
        m_ids = storeTree();
    }
    // Ends the old environment before init makes the next. Assigning in init alone would construct
    // the new one while the old one still lived.
    void cleanup() { m_env.reset(); }

    void loadsInStoredOrderUnderTheModelTester()
    {
        TreeServices services;
        TQGroupsModel* m = services.groups();
        // Checks the model when constructed and again on each change the model signals. In this
        // mode a broken rule is reported as a test failure, so the calls at the end of the test
        // need no checks of their own.
        QAbstractItemModelTester tester(m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(m->rowCount(), 3);
        QCOMPARE(m->columnCount(), 1);
        const QModelIndex south = m->index(0, 0);
        QCOMPARE(south.data().toString(), QString("South"));
        QCOMPARE(m->index(1, 0).data().toString(), QString("North"));
        QCOMPARE(m->rowCount(south), 2);
        const QModelIndex p1 = m->index(0, 0, south);
        QCOMPARE(p1.data().toString(), QString("P1"));
        QCOMPARE(m->rowCount(p1), 4);
        // Channels are leaves, so the tree ends at the third level.
        QCOMPARE(m->rowCount(m->index(0, 0, p1)), 0);
        const QModelIndex p3 = m->index(0, 0, m->index(1, 0));
        // Order numbers 5 and 9 become rows 0 and 1: the model sorts by them and does not use them
        // as positions.
        QCOMPARE(m->index(0, 0, p3).data().toString(), QString("Gate"));
        QCOMPARE(m->index(1, 0, p3).data().toString(), QString("Door"));
        QCOMPARE(m->rowCount(m->index(2, 0)), 0);

        // Placed devices point at the devices model's objects.
        auto* gd = static_cast<TQGroupDevice*>(p1.internalPointer());
        // Pointer comparison: the placement has to share the one object the devices model holds,
        // so that a status set there is the status seen here. A copy with equal values would fail.
        QCOMPARE(gd->getRealDevice(), services.devices()->getDevice(m_ids.d1));
        QCOMPARE(gd->getChannel(2)->m_device, gd->getRealDevice());
        QCOMPARE(m->searchGroupDevById(int(m_ids.p3))->Name, QString("P3"));

        // Structure changes and repaints pass the tester too.
        QVERIFY(m->addGroup(QStringLiteral("West")));
        m->updateAllData();
        m->updateAllChanelsSatte();
        m->updateIndex(m->index(0, 0, p1));
        m->setData(m->index(0, 0, p1), 2, TQGroupsModel::PlaybackCheckRole);
        m->getAllCheckedChannels();
    }

    void emptyDatabaseGivesNoRows()
    {
        // Swaps the database that init filled for one without the stored tree. This must happen
        // before TreeServices is built, or the services would start from the old rows.
        m_env->db = std::make_unique<ModelTestDb>();
        TreeServices services;
        TQGroupsModel* m = services.groups();
        QAbstractItemModelTester tester(m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(m->rowCount(), 0);
        // With no group at row 0 there is nothing to select by default, and the lookups answer
        // with an invalid index, an empty list or null.
        QVERIFY(!m->getDefaultIndex().isValid());
        QVERIFY(m->getAllDeviceIndexs().isEmpty());
        QVERIFY(!m->searchGroupDevById(1));
        QCOMPARE(services.devices()->rowCount(), 0);
    }

    void rolesByLevel()
    {
        TreeServices services;
        TQGroupsModel* m = services.groups();
        const QModelIndex group = m->index(0, 0);
        const QModelIndex device = m->index(0, 0, group);
        const QModelIndex channel = m->index(1, 0, device);
        auto* ch = static_cast<TQGroupChannel*>(channel.internalPointer());
        // Changed in memory only. The tooltip must follow at once, so it is composed from the
        // object on each request. Row 1 is shown as number 2.
        ch->Name = QStringLiteral("Door");
        QCOMPARE(channel.data(Qt::ToolTipRole).toString(), QString("Door(2)"));
        // A name may itself hold a placeholder. Formatting "%1(%2)" with chained arg calls would
        // first give "50%1(%2)" and then put the number into the name, giving "502(%2)".
        ch->Name = QStringLiteral("50%1");
        QCOMPARE(channel.data(Qt::ToolTipRole).toString(), QString("50%1(2)"));
        QCOMPARE(group.data(Qt::ToolTipRole).toString(), QString("South"));
        QCOMPARE(device.data(Qt::ToolTipRole).toString(), QString("P1"));

        // Rows without a check box answer with this text in both playback views, while channels
        // answer with a number. A view can thus tell "no box" from "unchecked", which is 0.
        for (int role : {int(TQGroupsModel::PlaybackCheckRole), int(TQGroupsModel::LocalPlaybackCheckRole)}) {
            QCOMPARE(group.data(role).toString(), QString("UnShowCheckBox"));
            QCOMPARE(device.data(role).toString(), QString("UnShowCheckBox"));
        }
        QCOMPARE(channel.data(TQGroupsModel::PlaybackCheckRole).toInt(), 0);
        QCOMPARE(channel.data(TQGroupsModel::LocalPlaybackCheckRole).toInt(), 0);
        // Supplies the mark for local playback. It answers 1 for the other channels, not 0,
        // because 0 is what the role gave before the part was installed and would not show that
        // the part was asked.
        struct LocalPlaybackPart : TQGroupTreeHooks
        {
            const TQGroupChannel* checked;
            int localPlaybackMark(const TQGroupChannel* c) override { return c == checked ? 2 : 1; }
        } localPlayback;
        // Set before the part is installed, as the pointer has no initial value.
        localPlayback.checked = ch;
        // Declared after the object it points to, so it is destroyed first and the hook is not
        // left pointing at a dead local.
        TQSeamPart<TQGroupTreeHooks> localPlaybackPart(&localPlayback);
        QCOMPARE(channel.data(TQGroupsModel::LocalPlaybackCheckRole).toInt(), 2);
        QCOMPARE(m->index(0, 0, device).data(TQGroupsModel::LocalPlaybackCheckRole).toInt(), 1);

        // The e-map icon exists for groups and channels but not for placed devices; the icon test
        // below covers the other two.
        QVERIFY(!device.data(TQGroupsModel::EmapDecorationRole).isValid());
        QVERIFY(!group.data(TQGroupsModel::DropLineRole).isValid());
        // Sets by hand the two fields that the drop line is read from. Only the row under the drag
        // answers, with the value of m_dropAbove; the channel beneath it stays without one.
        m->m_dragOverIndex = device;
        m->m_dropAbove = true;
        QCOMPARE(device.data(TQGroupsModel::DropLineRole), QVariant(true));
        QVERIFY(!channel.data(TQGroupsModel::DropLineRole).isValid());
        // Roles the model does not serve must give an invalid QVariant on all three levels, so
        // that a view falls back to its defaults. The role is printed on failure because the loop
        // would otherwise hide which one it was.
        for (int role : {2, 4, 10, 32, 33, int(Qt::UserRole), int(Qt::UserRole) + 7, int(Qt::UserRole) + 9})
            for (const QModelIndex& i : {group, device, channel})
                QVERIFY2(!i.data(role).isValid(), qPrintable(QString::number(role)));
        QVERIFY(!m->data(QModelIndex(), Qt::DisplayRole).isValid());

        // Groups and channels have the same flags. The invalid index has none, so nothing can be
        // dropped on the empty area through it.
        QCOMPARE(int(m->flags(channel)), 61);
        QCOMPARE(int(m->flags(group)), 61);
        QCOMPARE(int(m->flags(QModelIndex())), 0);
        QCOMPARE(int(m->supportedDropActions()), int(Qt::MoveAction));
        QVERIFY(!m->headerData(0, Qt::Horizontal).isValid());
        QCOMPARE(m->columnCount(channel), 1);
    }

    // The icon of a row by the status its view shows.
    void iconsByStatus_data()
    {
        QTest::addColumn<int>("level"); // 1 device, 2 channel
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("onEmap");
        QTest::addColumn<QString>("icon");
        const int live = TQGroupsModel::LiveDecorationRole;
        const int emap = TQGroupsModel::EmapDecorationRole;
        QTest::newRow("device online") << 1 << 0 << 1 << false << "device";
        QTest::newRow("device connecting") << 1 << 2 << 1 << false << "device-offline";
        QTest::newRow("device offline") << 1 << 1 << live << false << "device-logout";
        // Indexed by channel status, so the order of the names is the mapping under test. The loop
        // gives four rows for each of four statuses, 16 in all, next to three for devices and one
        // for the group.
        const char* channelIcons[] = {"channel-disconnect", "channel", "channel-preview", "channel-offline-on-preview"};
        for (int s = 0; s < 4; ++s) {
            QTest::addRow("channel %d, playback view", s) << 2 << s << 1 << false << channelIcons[s];
            QTest::addRow("channel %d, live view", s) << 2 << s << live << false << channelIcons[s];
            QTest::addRow("channel %d, e-map", s) << 2 << s << emap << false << channelIcons[s];
            // On the e-map the flag wins over the status: the same icon is expected for all four.
            QTest::addRow("channel %d on the e-map", s) << 2 << s << emap << true << "channle-alarm";
        }
        QTest::newRow("group") << 0 << 0 << emap << false << "addgroup";
    }
    void iconsByStatus()
    {
        QFETCH(int, level);
        QFETCH(int, status);
        QFETCH(int, role);
        QFETCH(bool, onEmap);
        QFETCH(QString, icon);
        TreeServices services;
        TQGroupsModel* m = services.groups();
        // Walks down as far as the level asks: 0 stays on South, 1 reaches P1, and 2 goes on to
        // P1's first channel.
        QModelIndex i = m->index(0, 0);
        if (level >= 1)
            i = m->index(0, 0, i);
        // Set on the real device, not on the placement. D1 is the device P1 shows.
        if (level == 1)
            services.devices()->getDevice(m_ids.d1)->setDevStatus(TQDevice::STATUS(status));
        if (level == 2) {
            i = m->index(0, 0, i);
            auto* c = static_cast<TQGroupChannel*>(i.internalPointer());
            // Playback and live view show their own status: set the other
            // one apart so a mix-up shows.
            const S other = S((status + 1) % 4);
            // Role 1 reads the playback status; the live and e-map roles both read the preview
            // status. For status 3 the field not under test gets (3 + 1) % 4 = 0, whose icon
            // differs, so reading the wrong field cannot pass.
            c->m_playbackStatus = role == 1 ? S(status) : other;
            c->m_previewStatus = role == 1 ? other : S(status);
            c->m_onEmap = onEmap;
        }
        const QImage expected = iconImage(icon);
        // Without this check a missing icon would pass: two null images compare equal.
        QVERIFY(!expected.isNull());
        QCOMPARE(imageOf(i.data(role)), expected);
    }

    // A status change of a device reaches every row that shows it, one
    // parent per signal.
    void deviceStatusRepaintsItsRows()
    {
        TreeServices services;
        TQGroupsModel* m = services.groups();
        TQDevice* d1 = services.devices()->getDevice(m_ids.d1);
        // Connected before the status changes, so the signals from both the device and its
        // placements are counted.
        QSignalSpy changed(m, &QAbstractItemModel::dataChanged);
        d1->setDevStatus(TQDevice::DEV_ONLINE);
        // Looks for placements by the device they share, which finds P1 in South and P3 in North.
        // Each one updates its own channels.
        for (TQGroup* g : m->toList())
            for (TQGroupDevice* gd : g->devices())
                if (gd->getRealDevice() == d1)
                    gd->updateDevStatus();
        verifyRangesHaveOneParent(changed);
        // Taken as a set of objects, so the checks below do not depend on how many signals the
        // rows were split into.
        const QSet<void*> covered = coveredObjects(changed);
        const QModelIndex p1 = m->index(0, 0, m->index(0, 0));
        const QModelIndex p3 = m->index(0, 0, m->index(1, 0));
        for (const QModelIndex& gd : {p1, p3}) {
            QVERIFY(covered.contains(gd.internalPointer()));
            for (int r = 0; r < m->rowCount(gd); ++r) {
                QVERIFY(covered.contains(m->index(r, 0, gd).internalPointer()));
                // With the device online and nothing playing, a channel has the plain icon, the
                // one for status 1.
                QCOMPARE(imageOf(m->index(r, 0, gd).data(Qt::DecorationRole)), iconImage("channel"));
            }
        }
        QVERIFY(!covered.contains(m->index(1, 0, m->index(0, 0)).internalPointer())); // P2 shows D2
        QCOMPARE(imageOf(p1.data(Qt::DecorationRole)), iconImage("device"));

        changed.clear();
        auto* ch = static_cast<TQGroupChannel*>(m->index(2, 0, p1).internalPointer());
        // The flag decides whether the view is told. With true there is exactly one signal, for
        // this one row; the playback change below passes false, and the count stays at 1.
        ch->setPreviewStatus(S::OpenOnline, true);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).value<QModelIndex>(), m->index(2, 0, p1));
        ch->setPlaybackStatus(S::OpenOnline, false);
        QCOMPARE(changed.size(), 1);
        // The channel was open in live view when its device left the online state. It must not
        // fall back to the plain disconnected icon but go to status 3, which keeps visible that a
        // preview is open.
        d1->setDevStatus(TQDevice::DEV_CONNECTING);
        static_cast<TQGroupDevice*>(p1.internalPointer())->updateDevStatus();
        QCOMPARE(int(ch->previewStatus()), 3);
        QCOMPARE(imageOf(m->index(2, 0, p1).data(TQGroupsModel::LiveDecorationRole)),
                 iconImage("channel-offline-on-preview"));

        changed.clear();
        m->update(m->toList().first());
        verifyRangesHaveOneParent(changed);
        // Updating a group repaints its whole subtree: South itself, its two placements, four
        // channels under P1 and two under P2, nine rows in total.
        QCOMPARE(coveredObjects(changed).size(), 1 + 2 + 4 + 2);
    }

    // At most one channel per playback window can be checked; the toast
    // names four whatever the limit.
    void playbackCheckLimit_data()
    {
        QTest::addColumn<unsigned>("windows");
        QTest::newRow("four windows") << 4u;
        QTest::newRow("sixteen windows") << 16u;
    }
    void playbackCheckLimit()
    {
        QFETCH(unsigned, windows);
        *GlobalArg::supportPlayBackWnd() = windows;
        {
            // In a block of its own, so the transaction object is gone before the services read
            // the rows. The device has 20 channels because the larger case ticks 16 and then tries
            // one more.
            TQAutoTransaction transaction;
            const qint64 big = storeDevice(QStringLiteral("Big"), QStringLiteral("10.0.0.3"), 5000, 20);
            placeDevice(QStringLiteral("P4"), big, storeGroup(QStringLiteral("Big group"), 3), 0, 20);
        }
        TreeServices services;
        TQGroupsModel* m = services.groups();
        // The new group has order number 3, after the three of the stored tree, so it is at row 3.
        const QModelIndex p4 = m->index(0, 0, m->index(3, 0));
        QCOMPARE(m->rowCount(p4), 20);
        QSignalSpy selection(m, &TQGroupsModel::modelCheckBoxChange);
        ToastCounter toasts;
        for (unsigned i = 0; i < windows; ++i)
            QVERIFY(m->setData(m->index(int(i), 0, p4), 2, TQGroupsModel::PlaybackCheckRole));
        QCOMPARE(unsigned(m->getCurCheckedChannels().size()), windows);
        QVERIFY(toasts.texts().isEmpty());
        const QModelIndex extra = m->index(int(windows), 0, p4);
        // A refused check still returns true. The refusal shows in the toast, in the channel's
        // state staying 0 and in the selection keeping its size.
        QVERIFY(m->setData(extra, 2, TQGroupsModel::PlaybackCheckRole));
        QCOMPARE(toasts.texts(), QStringList{TQGroupsModel::playbackLimitText()});
        QCOMPARE(TQGroupsModel::playbackLimitText(), QString("Only support 4 channel payback at the same time"));
        QCOMPARE(extra.data(TQGroupsModel::PlaybackCheckRole).toInt(), 0);
        QCOMPARE(unsigned(m->getCurCheckedChannels().size()), windows);
        // The refused attempt signals too, so that a view which already drew the tick can redraw
        // it. With four windows that makes five signals.
        QCOMPARE(unsigned(selection.size()), windows + 1);

        // Order of checking is kept; unchecking frees a place.
        const QModelIndex first = m->index(0, 0, p4);
        QCOMPARE(m->getCurCheckedChannels().first(), first.internalPointer());
        QCOMPARE(first.data(TQGroupsModel::PlaybackCheckRole).toInt(), 2);
        // Some but not all of the 20 channels are ticked, and the device's own state is then 1.
        QCOMPARE(int(static_cast<TQGroupDevice*>(p4.internalPointer())->m_checkState), 1);
        // Frees the first place, so the channel refused above now fits. It joins at the end of the
        // list and does not take over the freed position.
        QVERIFY(m->setData(first, 0, TQGroupsModel::PlaybackCheckRole));
        QVERIFY(m->setData(extra, 2, TQGroupsModel::PlaybackCheckRole));
        QCOMPARE(m->getCurCheckedChannels().last(), extra.internalPointer());

        selection.clear();
        // Unticking a channel that is not in the selection is the one call here that returns
        // false, and it sends no signal.
        QVERIFY(!m->setData(first, 0, TQGroupsModel::PlaybackCheckRole)); // not checked
        QCOMPARE(selection.size(), 0);
        QCOMPARE(unsigned(m->getCurCheckedChannels().size()), windows);
        // Another role, a value other than 0 or 2, and a device row are all accepted without
        // effect: each returns true, and the selection keeps its size.
        QVERIFY(m->setData(first, 2, Qt::CheckStateRole));
        QVERIFY(m->setData(first, 5, TQGroupsModel::PlaybackCheckRole));
        QVERIFY(m->setData(p4, 2, TQGroupsModel::PlaybackCheckRole));
        QCOMPARE(first.data(TQGroupsModel::PlaybackCheckRole).toInt(), 0);
        QCOMPARE(unsigned(m->getCurCheckedChannels().size()), windows);

        // Takes the selection and does not just read it: the channels are handed over, their state
        // goes back to 0, and a second call finds nothing. Use getCurCheckedChannels to look
        // without emptying.
        const QList<TQGroupChannel*> taken = m->getAllCheckedChannels();
        QCOMPARE(unsigned(taken.size()), windows);
        QCOMPARE(int(taken.first()->m_checkState), 0);
        QVERIFY(m->getAllCheckedChannels().isEmpty());
        // All places are free again after the take, so this check succeeds and the selection holds
        // one channel.
        QVERIFY(m->setData(first, 2, TQGroupsModel::PlaybackCheckRole));
        QCOMPARE(m->getCurCheckedChannels().size(), 1);
    }

    // The selection when devices or member channels go, on the selection
    // alone. Ticked in this order: r1 (device R), s1 (device S), v1 and v2
    // (virtual device V showing R's and S's channels, member ids 10 and 11),
    // r2 (device R).
    void playbackSelectionFollowsGoingDevices_data()
    {
        QTest::addColumn<QString>("goes");
        QTest::addColumn<QString>("left");
        // v1 shows a channel of R as well, but it was ticked as a member of V and therefore stays.
        // Matching on m_device alone would remove it.
        QTest::newRow("a device's own channels go, not those a virtual device shows") << "device R" << "s1 v1 v2";
        QTest::newRow("a virtual device's channels go") << "device V" << "r1 s1 r2";
        QTest::newRow("a device not ticked leaves all") << "device X" << "r1 s1 v1 v2 r2";
        QTest::newRow("a member channel goes by its id") << "member 11" << "r1 s1 v1 r2";
        // Real channels carry member id 0, the value a new channel starts with. A plain comparison
        // of ids would throw out r1, s1 and r2 here.
        QTest::newRow("a real channel's id is no member id") << "member 0" << "r1 s1 v1 v2 r2";
        // The text -1 is cast to quint64 and becomes the largest 64-bit value, which no ticked
        // channel has.
        QTest::newRow("no member id removes nothing") << "member -1" << "r1 s1 v1 v2 r2";
    }
    void playbackSelectionFollowsGoingDevices()
    {
        QFETCH(QString, goes);
        QFETCH(QString, left);
        *GlobalArg::supportPlayBackWnd() = 16;
        TQDevice r, s, v, x;
        r.ID = 1;
        s.ID = 2;
        v.ID = 3;
        x.ID = 4;
        v.IsVirtualDevice = true;
        const QHash<QString, TQDevice*> devices{{"R", &r}, {"S", &s}, {"V", &v}, {"X", &x}};
        auto channel = [](const char* name, TQDevice* device) {
            // Made with number, group device ID and order number all 0 and without a parent, since
            // the selection goes by the device pointers and member fields.
            auto* c = new TQGroupChannel(QString::fromLatin1(name), 0, 0, 0, nullptr);
            c->m_device = device;
            return c;
        };
        auto member = [&](const char* name, TQDevice* device, quint64 id) {
            TQGroupChannel* c = channel(name, device);
            // For a member, m_device is the real device whose channel is shown and m_virtualDevice
            // is the device it was ticked under. Removal has to tell the two apart.
            c->m_inVirtualDevice = true;
            c->m_virtualDevice = &v;
            c->VirtualChID = id;
            return c;
        };
        // Owns the channels, while the selection only holds their addresses. Declared before it,
        // so the channels outlive the selection.
        std::vector<std::unique_ptr<TQGroupChannel>> ticked;
        for (TQGroupChannel* c : {channel("r1", &r), channel("s1", &s), member("v1", &r, 10), member("v2", &s, 11),
                                  channel("r2", &r)})
            ticked.emplace_back(c);
        TQPlaybackSelection selection;
        for (const auto& c : ticked)
            QVERIFY(selection.check(c.get(), 2));

        // Splits a case such as "device R" into what goes and which one.
        const QStringList what = goes.split(QLatin1Char(' '));
        if (what.first() == QLatin1String("device"))
            selection.removeDevice(devices.value(what.last()));
        else
            selection.removeVirtualChannel(quint64(what.last().toLongLong()));
        QStringList names;
        for (const TQGroupChannel* c : selection.channels())
            names << c->Name;
        // Joined in list order, so the comparison also proves that the channels left over keep
        // their order.
        QCOMPARE(names.join(QLatin1Char(' ')), left);
    }

    void addingGroups()
    {
        TreeServices services;
        TQGroupsModel* m = services.groups();
        QAbstractItemModelTester tester(m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        ToastCounter duplicate;
        QVERIFY(!m->addGroup(QStringLiteral("North")));
        QCOMPARE(duplicate.texts(), QStringList{"t475"});
        QCOMPARE(m->rowCount(), 3);
        QSignalSpy logged(TQLog::instance(), &TQLog::writeLog);
        // Differs from the existing North in case only, so it counts as a new name.
        TQGroup* added = m->addGroup(QStringLiteral("north"));
        QVERIFY(added);
        // One added group gives one log entry. Its ID is compared with the new group's, so the
        // entry can only be written after the insert has produced that ID.
        QCOMPARE(logged.size(), 1);
        auto* row = qobject_cast<TQOperationLog*>(logged.at(0).at(0).value<TQLogStruct*>());
        QVERIFY(row);
        QCOMPARE(row->groupID, added->ID);
        QCOMPARE(row->subType, OperationGroup);
        QCOMPARE(row->manner, MannerAdd);
        QCOMPARE(m->rowCount(), 4);
        QCOMPARE(m->index(3, 0).internalPointer(), added);
        // Orders 0 to 2 are taken, so the new group gets 3 and lands on the last row.
        QCOMPARE(int(added->OrderNum), 3);
        QCOMPARE(m_env->db->scalar(QStringLiteral("SELECT Name FROM TGroup WHERE ID = %1").arg(added->ID)).toString(),
                 QString("north"));
        QVERIFY(m->exist(QStringLiteral("north")));
        QCOMPARE(m->getGroup(added->ID), added);

        // The trigger makes the next insert into TGroup fail inside SQLite, which tests the
        // failure path without changing the model or the table's layout.
        RawSql sql;
        QVERIFY(sql.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON TGroup "
                                        "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        // Has to be announced before the call. Qt Test also fails the test if the warning does not
        // come.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("refused"));
        ToastCounter failed;
        QVERIFY(!m->addGroup(QStringLiteral("East")));
        QCOMPARE(failed.texts(), QStringList{"t476"});
        // A failed insert leaves the tree as it was, so memory and table still agree on four
        // groups.
        QCOMPARE(m->rowCount(), 4);
        QVERIFY(sql.exec(QStringLiteral("DROP TRIGGER refuse")));
    }

    void lookupsAndIndexOperations()
    {
        TreeServices services;
        TQGroupsModel* m = services.groups();
        const QList<TQGroup*> groups = m->toList();
        TQGroup* south = groups.at(0);
        TQGroup* north = groups.at(1);
        TQGroup* empty = groups.at(2);
        TQGroupDevice* p2 = south->getDevice(1);
        TQGroupChannel* gate = north->getDevice(0)->getChannel(0);

        QCOMPARE(m->indexFromObject(north), m->index(1, 0));
        QCOMPARE(m->indexFromObject(p2), m->index(1, 0, m->index(0, 0)));
        QCOMPARE(m->indexFromObject(gate), m->index(0, 0, m->index(0, 0, m->index(1, 0))));
        // The cast picks the overload; a bare nullptr would fit the versions for devices and
        // channels just as well.
        QVERIFY(!m->indexFromObject(static_cast<TQGroup*>(nullptr)).isValid());
        QCOMPARE(m->indexFromObjectPoint(gate), m->indexFromObject(gate));
        // An address that belongs to no object of the tree. It can only be compared, not followed,
        // as there is no group, device or channel behind it.
        int foreign = 0;
        QVERIFY(!m->indexFromObjectPoint(&foreign).isValid());

        // The levels are numbered 1 for a group, 2 for a device and 3 for a channel; 0 stands for
        // an invalid index.
        QCOMPARE(m->objectTypeFromindex(m->index(0, 0)), 1);
        QCOMPARE(m->objectTypeFromindex(m->indexFromObject(p2)), 2);
        QCOMPARE(m->objectTypeFromindex(m->indexFromObject(gate)), 3);
        QCOMPARE(m->objectTypeFromindex(QModelIndex()), 0);
        QCOMPARE(m->objectPointFromIndex(m->indexFromObject(p2)), p2);
        QVERIFY(!m->objectPointFromIndex(QModelIndex()));

        const QModelIndex southIndex = m->index(0, 0);
        QCOMPARE(m->childIndex(southIndex, 1).internalPointer(), p2);
        // South has two devices, so 1 is the last valid position. Positions outside the range, and
        // children of a channel or of an empty group, give an invalid index.
        QVERIFY(!m->childIndex(southIndex, 2).isValid());
        QVERIFY(!m->childIndex(southIndex, -1).isValid());
        QCOMPARE(m->childIndex(m->indexFromObject(p2), 1).internalPointer(), p2->getChannel(1));
        QVERIFY(!m->childIndex(m->indexFromObject(gate), 0).isValid());
        QVERIFY(!m->childIndex(m->index(2, 0), 0).isValid());

        QCOMPARE(m->getDefaultIndex(), southIndex);
        QCOMPARE(m->getAllGroupIndexs().size(), 3);
        QCOMPARE(m->getAllDeviceIndexs().size(), 3);
        // The argument limits the search: a group gives its own devices, a device gives just
        // itself, and a channel gives nothing.
        QCOMPARE(m->getAllDeviceIndexs(southIndex).size(), 2);
        QCOMPARE(m->getAllDeviceIndexs(m->indexFromObject(p2)), QList<QModelIndex>{m->indexFromObject(p2)});
        QVERIFY(m->getAllDeviceIndexs(m->indexFromObject(gate)).isEmpty());

        QVERIFY(!m->previousGroup(south));
        QCOMPARE(m->nextGroup(south), north);
        QVERIFY(!m->nextGroup(empty));
        QCOMPARE(m->getLastDevice(south), p2);
        QVERIFY(!m->getLastDevice(empty));
        QVERIFY(!m->getLastDevice(nullptr));
        // Climbs from whatever level the index is on to the group that contains it.
        QCOMPARE(m->changeModelIndex(m->indexFromObject(gate)), north);
        QCOMPARE(m->changeModelIndex(southIndex), south);
        QVERIFY(!m->changeModelIndex(QModelIndex()));

        // All three names must match along one path, with case counting: P3 exists, but not under
        // South.
        QCOMPARE(m->searchChannelWithnames("North", "P3", "Gate"), gate);
        QVERIFY(!m->searchChannelWithnames("North", "P3", "gate"));
        QVERIFY(!m->searchChannelWithnames("South", "P3", "Gate"));
        QCOMPARE(m->getChannelById(north->getDevice(0), gate->ID), gate);
        QVERIFY(!m->getChannelById(p2, gate->ID));
        QCOMPARE(m->searchGroupDevById(int(p2->ID)), p2);
        // Returns how many entries were removed. From then on the search by ID no longer finds P2.
        QCOMPARE(m->m_GroupDevsRemoveLtem(p2), 1);
        QVERIFY(!m->searchGroupDevById(int(p2->ID)));

        unsigned char reply[1232] = {};
        reply[245] = 3;
        TQGroupChannel* third = south->getDevice(0)->getChannel(2);
        TQGroupChannel* fourth = south->getDevice(0)->getChannel(3);
        // The reply is zero but for one byte, which acts as an upper bound: with 3 in it, the
        // third channel counts as analog and the fourth does not.
        QVERIFY(TQGroupsModel::IsAnalogChannel(third, *reinterpret_cast<const LoginRsp*>(reply)));
        QVERIFY(!TQGroupsModel::IsAnalogChannel(fourth, *reinterpret_cast<const LoginRsp*>(reply)));
    }

    // A placed virtual device's channels lead to the member channels' real
    // devices and numbers; a channel whose member is gone stays without one.
    void virtualPlacementsLeadToTheMembers()
    {
        // The last argument makes the device virtual. It has no address and no channels of its
        // own; the member row below supplies what it shows.
        const qint64 v = storeDevice(QStringLiteral("V"), QString(), 0, 0, true);
        TQVirtualChannel member;
        member.VirtualDeviceID = v;
        member.RealDeviceID = m_ids.d2;
        member.ChannelNo = 1;
        member.RowNo = 0;
        TQVirtualChannelTable members;
        // Must come before the channels are stored, because they refer to the member by its ID.
        QVERIFY(members.addVirtualChannel(&member));
        const qint64 placed = storeGroupDevice(QStringLiteral("PV"), v, m_ids.empty, 0);
        // Stored with number 0 although the member is channel 1 of D2. The loaded channel must
        // report 1, which shows that the number comes from the member and not from this row.
        storeChannel(QStringLiteral("member"), placed, 0, 0, quint64(member.ID));
        // An ID that no member has, as if the member had been deleted after the placement was
        // made. The row must still load, but without a device.
        storeChannel(QStringLiteral("gone"), placed, 7, 1, quint64(member.ID) + 1000);

        TreeServices services;
        TQGroupsModel* m = services.groups();
        TQGroupDevice* gd = m->searchGroupDevById(int(placed));
        QVERIFY(gd);
        QVERIFY(gd->m_isVirtual);
        QCOMPARE(gd->getRealDevice(), services.devices()->getDevice(v));
        TQGroupChannel* c = gd->getChannel(0);
        QVERIFY(c->m_inVirtualDevice);
        QCOMPARE(c->m_device, services.devices()->getDevice(m_ids.d2));
        QCOMPARE(int(c->NO), 1);
        // Both links are kept: m_device leads to D2, whose channel is shown, and m_virtualDevice
        // to V, through which it is shown.
        QCOMPARE(c->m_virtualDevice, gd->getRealDevice());
        QVERIFY(!gd->getChannel(1)->m_device);
        QCOMPARE(gd->getVirtualChannelIndex(quint64(member.ID)), 0);
        QVERIFY(gd->DeviceInVirtualDevice(services.devices()->getDevice(m_ids.d2)));
        QVERIFY(!gd->DeviceInVirtualDevice(services.devices()->getDevice(m_ids.d1)));
        QCOMPARE(m->index(0, 0, m->index(2, 0)).data(Qt::ToolTipRole).toString(), QString("PV"));

        // Deleting the channels of one member takes their rows too (and the
        // channel object: its id is read before).
        const int channelId = int(c->ID);
        // Returns the IDs of the deleted group channels, not of the member. The channel with the
        // unknown member remains, both in the list and in the table.
        QCOMPARE(gd->deletVirtualChannels(quint64(member.ID)), QList<int>{channelId});
        QCOMPARE(gd->getChannels()->size(), 1);
        QCOMPARE(m_env->db->scalar(QStringLiteral("SELECT COUNT(*) FROM TGroupChannel WHERE GroupDeviceID = %1")
                                       .arg(placed))
                     .toInt(),
                 1);
    }

    // Destroyed, the model stores every channel's schedule and alarm
    // strategy in place of what the tables held, and the tree's order.
    void writeBackAtDestruction()
    {
        RawSql sql;
        // Rows for a channel that is not in the tree. They must be gone afterwards, as the
        // write-back replaces the tables' contents and does not add to them.
        QVERIFY(sql.exec(QStringLiteral("INSERT INTO TLocalRecordSchedule VALUES (999, 1, 1, 1)")));
        QVERIFY(sql.exec(QStringLiteral("INSERT INTO TChannelAlarmStrategy VALUES (999, 1)")));
        // Declared outside the inner block, because the model still reads it through the hook
        // while it is being destroyed.
        TQLocalRecordStrategy strategy;
        strategy.id = 77;
        struct RecordingPart : TQGroupTreeHooks
        {
            int destroyed = 0;
            quint64 recordStrategyId(const TQLocalRecordStrategy* s) override { return s->id; }
            void destroyRecordStrategies() override { ++destroyed; }
        } recording;
        // Installed before the services are built and removed after they are gone, so that the
        // calls made during their destruction reach it.
        TQSeamPart<TQGroupTreeHooks> recordingPart(&recording);
        const int& destroyed = recording.destroyed;
        qint64 scheduled = -1, alarmed = -1;
        {
            // The end of this block triggers the write-back, so nothing may be read from the
            // tables before it.
            TreeServices services;
            TQGroupsModel* m = services.groups();
            TQGroupChannel* a = m->toList().at(0)->getDevice(0)->getChannel(1);
            a->m_recordStrategy = &strategy;
            a->IsChecked = true;
            scheduled = a->ID;
            // Door, the second channel of P3. The two strategies sit on different channels, so a
            // mix-up of the tables would show.
            TQGroupChannel* b = m->toList().at(1)->getDevice(0)->getChannel(1);
            b->m_alarmStrategyID = 5;
            alarmed = b->ID;
            // Moves change memory only; the rows follow at destruction.
            m->toList().at(0)->SortDevices();
            // Swaps the pointers in the group's device list without touching their order numbers.
            // The positions must decide what is stored: P1 at 1 and P2 at 0.
            std::swap((*m->toList().at(0)->toList())[0], (*m->toList().at(0)->toList())[1]);
        }
        QCOMPARE(destroyed, 1);
        // A connection of its own reads what reached the file.
        QSqlDatabase file = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reopened"));
        file.setDatabaseName(TQDataBase::databasePath());
        QVERIFY(file.open());
        {
            // The query lives in its own block because it has to be destroyed before the
            // connection is closed and removed.
            QSqlQuery q(file);
            QVERIFY(q.exec(QStringLiteral("SELECT ChannelID, StrategyID, IsChecked, IsStart FROM TLocalRecordSchedule")));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toLongLong(), scheduled);
            QCOMPARE(q.value(1).toInt(), 77);
            QCOMPARE(q.value(2).toInt(), 1);
            QCOMPARE(q.value(3).toInt(), 0);
            // Only the channel that was given a strategy has a row, and the one for channel 999 is
            // gone.
            QVERIFY(!q.next());
            QVERIFY(q.exec(QStringLiteral("SELECT ChannelID, StrategyID FROM TChannelAlarmStrategy")));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toLongLong(), alarmed);
            QCOMPARE(q.value(1).toInt(), 5);
            QVERIFY(!q.next());
            QVERIFY(q.exec(QStringLiteral("SELECT Name, OrderNum FROM TGroup ORDER BY OrderNum")));
            QStringList groups;
            while (q.next())
                groups << q.value(0).toString() + q.value(1).toString();
            QCOMPARE(groups, (QStringList{"South0", "North1", "Empty2"}));
            QVERIFY(q.exec(QStringLiteral("SELECT Name, OrderNum FROM TGroupDevice ORDER BY ID")));
            QStringList devices;
            while (q.next())
                devices << q.value(0).toString() + q.value(1).toString();
            // Each entry is a name followed by its order number: "P11" is P1 at 1, "P20" is P2 at
            // 0 and "P30" is P3 at 0.
            QCOMPARE(devices, (QStringList{"P11", "P20", "P30"}));
            QVERIFY(q.exec(QStringLiteral("SELECT Name, OrderNum FROM TGroupChannel WHERE Name IN ('Gate', 'Door')")));
            QStringList channels;
            while (q.next())
                channels << q.value(0).toString() + q.value(1).toString();
            // The query sets no order, so the names are sorted before the comparison. The stored
            // orders 9 and 5 have become the positions 1 and 0.
            channels.sort();
            QCOMPARE(channels, (QStringList{"Door1", "Gate0"}));
        }
        file.close();
        // Qt wants no copy of the connection left when it is removed, so the handle is emptied
        // first.
        file = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("reopened"));
    }
};

// The test class is declared in this source, so the moc output included below has to be compiled
// with it.
QTEST_MAIN(TstGroupsModel)
#include "tst_groups_model.moc"
