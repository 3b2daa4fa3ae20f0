// The local record tab offscreen over a real database and group tree: the
// schedule half (first opening, the Save checks, the week rows it stores,
// leaving a strategy, Delete, the tree's check boxes and double-click) and
// the management half (loop settings, the save-path flags and chooser).
#include <DeviceTestSupport.h>
#include <GroupTreeFixture.h>
#include <StorageTestSupport.h>

#include <LocalRecordServices.h>
#include <PageCatalog.h>
#include <TQAppSettings.h>
#include <TQGroupsModel.h>
#include <TQLocalRecordStrategy.h>
#include <TQLocalRecordStrategyTime.h>
#include <TQRecordScheModelManager.h>
#include <TQTreeModel.h>
#include <TQUser.h>
#include <TqFileComboBox.h>
#include <Widget_RecordSche_time.h>
#include <Widget_local_record_RunningInfo.h>
#include <Widget_local_record_schedule.h>
#include <Widhet_Local_record_ScheAndMng.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QToolTip>
#include <QtTest>

using namespace treefix;

namespace {

// Reads the table itself instead of asking the manager, so a comparison shows what reached the
// database. Rows for days 5 and 1 give "1 5"; with no rows group_concat yields SQL NULL, whose
// string is empty, so a strategy without rows compares equal to "".
QString weekRows(const ModelTestDb& db, qint64 strategy)
{
    // The sort sits in a subquery because group_concat joins the days in the order they arrive;
    // without it the order of storing could change the result.
    return db.scalar(QStringLiteral("SELECT group_concat(weekDay, ' ') FROM (SELECT weekDay FROM "
                                    "TLocalRecordStrategyTime WHERE StrategyID = %1 ORDER BY weekDay)")
                         .arg(strategy))
        .toString();
}

// Both ends are included: halfHours(0, 3) sets four bits and halfHours(16, 35) twenty. The map has
// its full length whatever the range, which matters because QBitArray's comparison also covers the
// size.
QBitArray halfHours(int from, int to)
{
    QBitArray bits(TQLocalRecordStrategyTime::kHalfHours);
    for (int i = from; i <= to; ++i)
        bits.setBit(i);
    return bits;
}

} // namespace

// Each test, and each data row, gets its own database holding one group with one device of three
// channels. init() only stores those rows; a test calls start() to build the objects over them and
// then open() for the page, so it can choose the user or change settings in between.
class TstRecordPages : public QObject
{
    Q_OBJECT

    std::unique_ptr<TreeTestEnv> env;
    std::unique_ptr<TreeServices> services;
    std::unique_ptr<TQRecordScheModelManager> manager;
    // Built with bare pointers to the manager and the group tree, so it has to be destroyed before
    // either of them.
    std::unique_ptr<Widget_local_record_schedule> page;

    // The user is set before the tree, the manager and the page are built. It has to run after
    // init(), whose stored rows the tree reads, and before open(), which takes pointers from both
    // services and manager.
    void start(quint8 userType = TQUser::SuperUser)
    {
        {
            TQModelServices model;
            // Declared after the services it points to, so that it is destroyed first when the
            // block ends.
            TQSeamPart<LocatorServices> part(&model);
            auto* user = new TQUser;
            user->ID = 1;
            user->Type = userType;
            Model_ServiceLocator::setCurUser(user);
        }
        services = std::make_unique<TreeServices>();
        manager = std::make_unique<TQRecordScheModelManager>();
        manager->init();
    }
    void open()
    {
        // The new page is built before the assignment drops an old one; a test that opens twice
        // resets page first, so that two pages never share the manager.
        page = std::make_unique<Widget_local_record_schedule>(nullptr, manager.get(), services->groups());
        // Answers the delete question without a dialog that would stop the run: 0 stands for yes,
        // 1 for no.
        page->setDeleteQuestion([] { return 0; });
    }
    // Follows the selection in the list, so after a click on New it gives the new strategy. The
    // lookup returns the strategy object, although its name speaks of an ID.
    TQLocalRecordStrategy* current() const
    {
        return manager->SearchStrategyIdByItem(page->strategyList()->currentItem());
    }
    // Relies on the single group and device from init(), so no runs from 0 to 2, and start() must
    // have built the tree.
    TQGroupChannel* channel(int no) const
    {
        return services->groups()->toList().first()->devices().first()->m_channels.at(no);
    }
    QModelIndex channelIndex(int no) const { return services->groups()->indexFromObject(channel(no)); }
    // The number is a Qt::CheckState, 2 for checked and 0 for unchecked, and it is relative to the
    // strategy shown: a channel that belongs to another strategy gives 0.
    int mark(int no) const { return channelIndex(no).data(TQGroupsModel::RecordScheduleRole).toInt(); }

private slots:
    void initTestCase()
    {
        storageTestHome();
        // The tests compare toasts and tips with texts looked up by number. Qt Test runs none of
        // them when this check fails.
        QVERIFY(loadEnglishTexts());
    }
    void init()
    {
        env = std::make_unique<TreeTestEnv>();
        LocalRecordServices::install();
        // The device and the group are stored first because placeDevice() needs both row IDs. The
        // 3 in both calls is the number of channels.
        const qint64 device = storeDevice("NVR", "10.0.0.1", 5000, 3);
        const qint64 group = storeGroup("Lobby", 0);
        placeDevice("NVR-A", device, group, 0, 3);
    }
    // Runs after each test and data row. The page goes first because it points into the two that
    // follow, and the database environment outlasts everything built on it.
    void cleanup()
    {
        page.reset();
        services.reset();
        manager.reset();
        env.reset();
    }

    // With no strategy stored, the page makes one: numbered name, 30
    // minutes, main stream, selected; and from now on it is evaluated.
    void firstOpeningMakesAStrategy()
    {
        start();
        // Checked before the page exists, so the strategy counted below is one the page made and
        // not one from init().
        QVERIFY(manager->getAllStrategyIds().isEmpty());
        open();
        QCOMPARE(page->strategyList()->count(), 1);
        QVERIFY(current());
        QCOMPARE(current()->SwitchFileTime, ushort(30));
        QCOMPARE(page->switchTimeField()->text(), QStringLiteral("30"));
        QVERIFY(page->mainStreamBox()->isChecked() && !page->subStreamBox()->isChecked());
        QCOMPARE(manager->getAllStrategyIds(), QList<TQLocalRecordStrategy*>{current()});
        // Board 0 belongs to "every day" and 1 to 7 to the single days. No day box is checked yet,
        // so all eight boards are disabled.
        for (int d = 0; d < 8; ++d)
            QVERIFY(page->board(d)->getDisabled1());
    }

    // Each refused row has a single cause: the three bad switch times come with a checked day, and
    // the row without a day has a valid time. 4 is refused and 5 accepted, which pins the lower
    // limit from both sides.
    void saveChecks_data()
    {
        QTest::addColumn<QString>("minutes");
        QTest::addColumn<QList<int>>("days"); // checked boxes, 0 every day
        QTest::addColumn<int>("toast");       // 0: none
        QTest::addColumn<int>("tip");         // 0: none
        QTest::addColumn<QString>("rows");    // week rows stored
        QTest::newRow("empty switch time") << "" << QList<int>{1} << 0 << 1285 << "";
        QTest::newRow("switch time 0") << "0" << QList<int>{1} << 0 << 1283 << "";
        QTest::newRow("switch time 4") << "4" << QList<int>{1} << 0 << 1284 << "";
        QTest::newRow("no day checked") << "5" << QList<int>{} << 1286 << 0 << "";
        QTest::newRow("5 minutes, Monday and Friday") << "5" << QList<int>{1, 5} << 1288 << 0 << "1 5";
        // The boxes are checked in list order, so day 3 is on before "every day" takes over. One
        // row for day 0 is stored and none for day 3.
        QTest::newRow("60 minutes, every day over drawn days") << "60" << QList<int>{3, 0} << 1288 << 0 << "0";
    }
    void saveChecks()
    {
        QFETCH(QString, minutes);
        QFETCH(QList<int>, days);
        QFETCH(int, toast);
        QFETCH(int, tip);
        QFETCH(QString, rows);
        start();
        open();
        page->show();
        for (int d : days)
            page->dayBox(d)->setChecked(true);
        page->switchTimeField()->setText(minutes);
        // Created after the fields are filled, so that it counts what the click on Save causes and
        // nothing earlier.
        ToastCounter toasts;
        page->saveButton()->click();
        // A toast of 0 expects an empty list, so the rows that end in a tip also prove that no
        // toast came with it.
        QCOMPARE(toasts.texts(), toast ? QStringList{LoadStringFromID(toast)} : QStringList{});
        if (tip)
            QTRY_COMPARE(QToolTip::text(), LoadStringFromID(tip));
        // For the refused rows this is "", meaning that a failed check stores no day at all.
        QCOMPARE(weekRows(*env->db, current()->ID), rows);
        if (toast == 1288)
            QCOMPARE(current()->SwitchFileTime, ushort(minutes.toInt()));
        // The tooltip is shared by the whole application; left open, its text could be taken for
        // the next row's tip.
        QToolTip::hideText();
    }

    // Unchecking a day and saving again drops its row; the boards' maps are
    // what was drawn.
    void rowsFollowTheDayBoxes()
    {
        start();
        open();
        page->dayBox(1)->setChecked(true);
        page->dayBox(5)->setChecked(true);
        // The day's box is checked first, since the board of an unchecked day is disabled.
        page->board(1)->initScheTimes(halfHours(16, 35));
        page->saveButton()->click();
        // Nothing was drawn on board 5; the checked box alone is enough for a row.
        QCOMPARE(weekRows(*env->db, current()->ID), QStringLiteral("1 5"));
        page->dayBox(5)->setChecked(false);
        page->saveButton()->click();
        QCOMPARE(weekRows(*env->db, current()->ID), QStringLiteral("1"));
        // Asked of the manager this time, so that its objects have to drop day 5 along with the
        // table.
        const QList<TQLocalRecordStrategyTime*> times = manager->getStrategyTimesFromStrategyId(current()->ID);
        QCOMPARE(times.size(), 1);
        QCOMPARE(times.first()->NomalRecord, halfHours(16, 35));
    }

    // Leaving A stores A's boards without Save; A's unsaved switch time is
    // lost; coming back shows A's rows.
    void leavingAStrategyStoresItsBoards()
    {
        start();
        open();
        TQLocalRecordStrategy* a = current();
        page->newButton()->click();
        TQLocalRecordStrategy* b = current();
        QVERIFY(a != b && b);
        // New left B selected, so the selection goes back to A before anything is edited.
        page->strategyList()->setCurrentItem(manager->SearchStrategyItemById(a));
        page->dayBox(2)->setChecked(true);
        page->board(2)->initScheTimes(halfHours(0, 3));
        page->switchTimeField()->setText(QStringLiteral("45"));
        // The change of selection is what stores A's boards; Save is not clicked anywhere in this
        // test.
        page->strategyList()->setCurrentItem(manager->SearchStrategyItemById(b));
        QCOMPARE(weekRows(*env->db, a->ID), QStringLiteral("2"));
        // B has no days of its own, so A's checked day and drawn board must not stay on the page.
        QVERIFY(!page->dayBox(2)->isChecked());
        QVERIFY(page->board(2)->getDisabled1());
        page->strategyList()->setCurrentItem(manager->SearchStrategyItemById(a));
        QVERIFY(page->dayBox(2)->isChecked());
        QCOMPARE(page->board(2)->getBitArray(), halfHours(0, 3));
        // The object and the field are both checked, because the discarded 45 could survive in
        // either.
        QCOMPARE(a->SwitchFileTime, ushort(30));
        QCOMPARE(page->switchTimeField()->text(), QStringLiteral("30"));
    }

    // Stored rows of every day: all day boxes checked and disabled.
    void everyDayLocksTheDays()
    {
        start();
        open();
        page->dayBox(0)->setChecked(true);
        for (int d = 1; d <= 7; ++d) {
            QVERIFY(page->dayBox(d)->isChecked());
            QVERIFY(!page->dayBox(d)->isEnabled());
            QVERIFY(page->board(d)->getDisabled1());
        }
        // While "every day" is checked, its board is the one left open for drawing.
        QVERIFY(!page->board(0)->getDisabled1());
        page->saveButton()->click();
        // The manager is kept and just the widgets go, so the boxes checked below have to come
        // from what Save stored.
        page.reset();
        open();
        QVERIFY(page->dayBox(0)->isChecked());
        for (int d = 1; d <= 7; ++d)
            QVERIFY(page->dayBox(d)->isChecked() && !page->dayBox(d)->isEnabled());
        // Unchecking "every day" does not bring back single days: the boxes come back unchecked,
        // and with no day checked all eight boards are disabled.
        page->dayBox(0)->setChecked(false);
        for (int d = 0; d <= 7; ++d)
            QVERIFY(page->board(d)->getDisabled1());
        QVERIFY(!page->dayBox(3)->isChecked() && page->dayBox(3)->isEnabled());
    }

    // A channel checked for B while it belongs to A moves to B; a
    // double-click on it while A is shown selects B.
    void treeChecksMoveChannels()
    {
        start();
        open();
        TQLocalRecordStrategy* a = current();
        // Setting this role on the model takes the place of a click on the tree's check box. The 2
        // is Qt::Checked, and the channel goes to the strategy selected at that moment.
        QVERIFY(services->groups()->setData(channelIndex(0), 2, TQGroupsModel::RecordScheduleRole));
        QCOMPARE(channel(0)->m_recordStrategy, a);
        page->newButton()->click();
        TQLocalRecordStrategy* b = current();
        // The channel still belongs to A here; it reads as unchecked because B is the one shown.
        QCOMPARE(mark(0), 0);
        QVERIFY(services->groups()->setData(channelIndex(0), 2, TQGroupsModel::RecordScheduleRole));
        QCOMPARE(channel(0)->m_recordStrategy, b);
        // The link has two sides, the channel's pointer and the strategy's list, and a move has to
        // change both.
        QVERIFY(!a->channels.contains(channel(0)));
        page->strategyList()->setCurrentItem(manager->SearchStrategyItemById(a));
        QCOMPARE(mark(0), 0);
        page->clickTreeItemRes(channelIndex(0));
        QCOMPARE(current(), b);
        QCOMPARE(mark(0), 2);

        ToastCounter toasts;
        // The first top-level index is the group and not a channel, so no strategy can be selected
        // from it and a toast answers instead.
        page->clickTreeItemRes(services->groups()->index(0, 0));
        QCOMPARE(toasts.texts(), QStringList{LoadStringFromID(1280)});
    }

    // Deleting the last strategy leaves no channel checked, and Save asks
    // for a strategy.
    void deletingTheLastStrategy()
    {
        start();
        open();
        QVERIFY(services->groups()->setData(channelIndex(1), 2, TQGroupsModel::RecordScheduleRole));
        page->setDeleteQuestion([] { return 1; }); // no
        page->deleteButton()->click();
        QCOMPARE(page->strategyList()->count(), 1);
        page->setDeleteQuestion([] { return 0; });
        page->deleteButton()->click();
        // Deleting the last strategy leaves the list empty; a new one is made when the page opens
        // on none, not here.
        QCOMPARE(page->strategyList()->count(), 0);
        QCOMPARE(mark(1), 0);
        // The pointer is checked as well as the mark, since it would otherwise refer to a deleted
        // strategy.
        QVERIFY(!channel(1)->m_recordStrategy);
        ToastCounter toasts;
        page->saveButton()->click();
        QCOMPARE(toasts.texts(), QStringList{LoadStringFromID(1282)});
    }

    // Without the right the editing controls are off and tree checks refused.
    void withoutTheRight()
    {
        // The user type has to be given here, before the page is built.
        start(TQUser::Operator);
        open();
        for (QWidget* w : QList<QWidget*>{page->newButton(), page->deleteButton(), page->saveButton(),
                                          page->switchTimeField(), page->mainStreamBox(), page->dayBox(0),
                                          page->dayBox(3)})
            QVERIFY(!w->isEnabled());
        ToastCounter toasts;
        // A refusal shows twice, as false from setData() and as a toast.
        QVERIFY(!services->groups()->setData(channelIndex(0), 2, TQGroupsModel::RecordScheduleRole));
        QCOMPARE(toasts.texts(), QStringList{LoadStringFromID(1482)});
    }

    // The management half: loop settings stored at Save, the duration's
    // check, the header box over the path flags.
    void managementSave()
    {
        start();
        TQAppSettings* settings = TQAppSettings::instance();
        // Both values differ from the false and 0 saved at the end, so a Save that stored nothing
        // would fail the last checks.
        settings->localRecordSaveIsCover.setValue(true);
        settings->localRecordDurationDays.setValue(30);
        Widget_local_record_RunningInfo manage;
        QVERIFY(manage.durationField()->isEnabled());
        manage.loopBox()->setChecked(false);
        QVERIFY(!manage.durationField()->isEnabled());
        manage.show();
        manage.durationField()->setText(QString());
        manage.saveButton()->click();
        QTRY_COMPARE(QToolTip::text(), LoadStringFromID(1260));
        // Save is all or nothing: the empty duration, although its field is disabled, also keeps
        // the unchecked loop box from being stored.
        QCOMPARE(settings->localRecordSaveIsCover.value(), true);
        QToolTip::hideText();

        manage.durationField()->setText(QStringLiteral("0"));
        QTableWidget* disk = manage.diskTable();
        // item(0, 0) is null in an empty table, so this has to hold before the checks below use
        // it.
        QVERIFY(disk->rowCount() >= 1);
        manage.diskHeaderBox()->click(); // from checked: every path off
        QCOMPARE(disk->item(0, 0)->checkState(), Qt::Unchecked);
        manage.diskHeaderBox()->click();
        QCOMPARE(disk->item(0, 0)->checkState(), Qt::Checked);
        ToastCounter toasts;
        manage.saveButton()->click();
        QCOMPARE(toasts.texts(), QStringList{LoadStringFromID(844)});
        QCOMPARE(settings->localRecordSaveIsCover.value(), false);
        QCOMPARE(settings->localRecordDurationDays.value(), 0);
    }

    // Two paths: unticking one turns the header box partial and Save marks
    // the path not used; the current path refuses the chooser, another
    // opens it showing its folder.
    void savePathFlagsAndChooser()
    {
        start();
        TQTreeModel* tree = TQTreeModel::getInstance();
        const QString second = QDir(storageTestHome().path()).filePath(QStringLiteral("second"));
        QDir().mkpath(second);
        _LocalSavePathInfo_S extra;
        extra.path = second;
        extra.flag = _LocalSavePathInfo_S::Usable;
        // Added before the page is built, so that its table already lists the second path.
        tree->appendSavePath(extra);
        tree->setCurVideoSavePathIndex(0);
        Widget_local_record_RunningInfo manage;
        QTableWidget* disk = manage.diskTable();
        const int last = disk->rowCount() - 1;
        // Row 0 is the current path, so the added one needs a row of its own for the two chooser
        // cases to differ.
        QVERIFY(last >= 1);
        // Puts all rows into a known state first; unchecking one then has to turn the header from
        // checked to partial.
        for (int r = 0; r <= last; ++r)
            disk->item(r, 0)->setCheckState(Qt::Checked);
        QCOMPARE(manage.diskHeaderBox()->checkState(), Qt::Checked);
        disk->item(last, 0)->setCheckState(Qt::Unchecked);
        QCOMPARE(manage.diskHeaderBox()->checkState(), Qt::PartiallyChecked);
        manage.saveButton()->click();
        // Table rows and the tree's save paths share their order, so the same index serves for
        // both.
        QCOMPARE(tree->savePaths().at(last).flag, int(_LocalSavePathInfo_S::NotUsed));

        ToastCounter toasts;
        manage.OnDiskItemDoubleClick(disk->item(0, 1));
        QCOMPARE(toasts.texts(), QStringList{LoadStringFromID(1258)});
        QVERIFY(!disk->cellWidget(0, 1));
        manage.OnDiskItemDoubleClick(disk->item(last, 1));
        // The cast gives null both for an empty cell and for a widget of another type.
        auto* chooser = qobject_cast<TqFileComboBox*>(disk->cellWidget(last, 1));
        QVERIFY(chooser);
        QCOMPARE(chooser->currentText(), second);
    }

    // The tab: registered, management first, the buttons switch halves and
    // each keeps its state.
    void theTab()
    {
        start();
        const PageCatalog::Entry* entry = PageCatalog::find(QStringLiteral("localrecordschedule"));
        QVERIFY(entry);
        QCOMPARE(entry->viewType, 10);
        QCOMPARE(entry->instanceLimit, 1);
        QWidget host;
        std::unique_ptr<QWidget> made(entry->create(&host));
        // isVisible() is false for a child of a window that is not shown, and host never is;
        // without a parent the tab is a window itself.
        made->setParent(nullptr);
        auto* tab = qobject_cast<Widhet_Local_record_ScheAndMng*>(made.get());
        QVERIFY(tab);
        tab->show();
        QVERIFY(tab->managementPage()->isVisible() && !tab->schedulePage()->isVisible());
        // Flips whatever state the box started in, so a half rebuilt with its defaults would not
        // pass the check after switching back.
        tab->managementPage()->loopBox()->setChecked(!tab->managementPage()->loopBox()->isChecked());
        const bool loop = tab->managementPage()->loopBox()->isChecked();
        tab->scheduleButton()->click();
        QVERIFY(!tab->managementPage()->isVisible() && tab->schedulePage()->isVisible());
        tab->managementButton()->click();
        QCOMPARE(tab->managementPage()->loopBox()->isChecked(), loop);
        made.reset();
    }
};

// Supplies main() with the QApplication that widgets need. The moc output is included below
// because the Q_OBJECT class stands in this source file and not in a header.
QTEST_MAIN(TstRecordPages)
#include "tst_record_pages.moc"
