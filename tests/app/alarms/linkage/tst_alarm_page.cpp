// The alarm configuration page over a real database and group tree: the
// first opening, the order of the Save checks, the sound switches by channel
// number, New's numbering, Delete, the tree's check boxes and double-clicks,
// and the AlarmConfig right.
#include "AlarmWorld.h"

#include <AlarmSaveCheck.h>
#include <TQChannelAlarmStrategyTable.h>
#include <TQGroupsModel.h>
#include <TQUser.h>
#include <TqFileComboBox.h>
#include <Widget_AlarmConfig.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeView>
#include <QtTest>

// Drives the alarm configuration page through its widgets and slots, then checks the outcome in
// the page, the group tree, the real device's sound switches and the stored strategies. The world
// owns the store and the tree that page and tests share, so a world and a login must exist before
// open() builds the page. Tests assign channels by setting check states in the tree, which apply
// to the strategy currently shown, and press Save where the stored result matters. The Save checks
// are also tested on their own, on plain values without a page.
class TstAlarmPage : public QObject
{
    Q_OBJECT

    std::unique_ptr<AlarmWorld> w;
    // Works on the store owned by w, so it has to be destroyed before w; cleanup() keeps that
    // order.
    std::unique_ptr<Widget_AlarmConfig> page;

    // The models keep the logged-in user: a new one comes with new models.
    void logIn(quint8 type)
    {
        // The user is set inside the callback, while the model services it creates are in place.
        // Call this before open(), so that the page is built under the new user's rights.
        w->restart([type] {
            TQModelServices model;
            TQSeamPart<LocatorServices> part(&model);
            auto* user = new TQUser;
            user->ID = 1;
            user->Type = type;
            Model_ServiceLocator::setCurUser(user);
        });
    }
    void open()
    {
        page = std::make_unique<Widget_AlarmConfig>(nullptr, w->store.get());
        // Replaces the page's question with a fixed answer, so no dialog waits for input. Answer 0
        // lets a deletion go ahead, and -1 refuses it, as deleteAsksFirst() shows.
        page->setQuestion([](const QString&) { return 0; });
    }
    QModelIndex channelIndex(int i) const
    {
        return w->groups()->indexFromObject(w->channel(i));
    }
    Qt::CheckState checkOf(const QModelIndex& index) const
    {
        // The role delivers the check state as an int: 0 unchecked, 1 partially checked, 2
        // checked. The tests pass the same numbers to setData().
        return Qt::CheckState(index.data(TQGroupsModel::AlarmStrategyRole).toInt());
    }
    // Calls the slot directly, without a mouse event, so the list's current row does not move by
    // itself. A test that depends on the current row sets it as well.
    void clickRow(int row) { page->itemClickRes(page->strategyList()->item(row)); }

private slots:
    void init()
    {
        w = std::make_unique<AlarmWorld>(4);
        // Starts each test with a user who may edit; theAlarmConfigRight() logs in again with a
        // lesser one.
        logIn(TQUser::SuperUser);
    }
    void cleanup()
    {
        page.reset();
        w.reset();
    }

    void firstOpeningOnAnEmptyDatabase()
    {
        open();
        QListWidget* list = page->strategyList();
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->currentRow(), 0);
        // With no strategy stored, opening the page creates one itself, numbered 0, and selects
        // it.
        QCOMPARE(list->item(0)->text(), LoadStringFromID(862).arg(0));
        QCOMPARE(page->shownConfigs().size(), 3);
        for (const Widget_AlarmConfig::Panel* p : {&page->motionPanel(), &page->inputPanel()}) {
            QVERIFY(!p->capture->isChecked() && !p->record->isChecked() && !p->popup->isChecked());
            for (QLineEdit* f : {p->recordMinutes, p->popupMinutes}) {
                QCOMPARE(f->text(), QStringLiteral("1"));
                // The minutes are filled in but locked, because the record and pop-up boxes that
                // unlock them start unchecked.
                QVERIFY(!f->isEnabled());
            }
        }
        QVERIFY(!page->videoLossPanel().sound->isChecked());
        for (int i = 0; i < 4; ++i)
            QCOMPARE(checkOf(channelIndex(i)), Qt::Unchecked);
    }

    // New names its strategy one above the highest number in use, whatever
    // the order; a name without a number counts as 0.
    void newNumbersUpwards_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("next");
        const QString s = LoadStringFromID(862);
        // The highest number is neither the last one nor the count: 0, 3 and 1 give 4, where
        // counting the entries would give 3 and following the last would give 2.
        QTest::newRow("0, 3, 1") << QStringList{s.arg(0), s.arg(3), s.arg(1)} << s.arg(4);
        QTest::newRow("not a number") << QStringList{QStringLiteral("mine")} << s.arg(1);
    }
    void newNumbersUpwards()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, next);
        // The prefix New strips is the text before the number.
        QCOMPARE(LoadStringFromID(863), LoadStringFromID(862).section(QStringLiteral("%1"), 0, 0));
        // Stored before the page opens, so the page finds strategies and adds none of its own; the
        // list then grows by exactly one when New is clicked.
        for (const QString& name : names)
            w->store->addAlarmConfigStrategy(name);
        open();
        page->newButton()->click();
        QCOMPARE(page->strategyList()->count(), names.size() + 1);
        QCOMPARE(page->strategyList()->currentItem()->text(), next);
        // New also makes its strategy the tree's current one, so channels checked from now on are
        // assigned to it.
        QCOMPARE(qint64(w->groups()->m_curAlarmStrategyID), w->store->strategies().last()->ID);
    }

    void saveChecksInOrder_data()
    {
        QTest::addColumn<QStringList>("texts"); // input popup, motion popup, motion record, count, input record
        QTest::addColumn<QString>("checked");   // boxes: input popup, motion popup, motion record, input record
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("tooltip");
        const QStringList ok{"1", "1", "1", "0", "1"};
        QTest::newRow("all fine") << ok << "1111" << int(AlarmSaveCheck::None) << 0;
        QTest::newRow("input pop-up 0 while checked") << QStringList{"0", "1", "1", "0", "1"} << "1000"
                                                      << int(AlarmSaveCheck::InputPopupMinutes) << 850;
        QTest::newRow("input pop-up 0 unchecked is saved") << QStringList{"0", "1", "1", "0", "1"} << "0000"
                                                           << int(AlarmSaveCheck::None) << 0;
        // An empty field is refused even when its box is unchecked, whereas a 0 is refused only
        // when the box is checked. With both motion fields bad, the pop-up field is reported
        // because it is checked first.
        QTest::newRow("both motion fields empty: pop-up first") << QStringList{"1", "", "", "0", "1"} << "0000"
                                                                << int(AlarmSaveCheck::MotionPopupMinutes) << 849;
        QTest::newRow("motion record 11") << QStringList{"1", "1", "11", "0", "1"} << "0010"
                                          << int(AlarmSaveCheck::MotionRecordMinutes) << 847;
        QTest::newRow("snapshot count empty") << QStringList{"1", "1", "1", "", "1"} << "0000"
                                              << int(AlarmSaveCheck::SnapshotCount) << 859;
        // The four fields before it pass, including a snapshot count of 0, so the check gets as
        // far as the input record field.
        QTest::newRow("input record empty last") << QStringList{"1", "1", "1", "0", ""} << "1111"
                                                 << int(AlarmSaveCheck::InputRecordMinutes) << 846;
        QTest::newRow("input pop-up before everything") << QStringList{"x", "", "", "", ""} << "0000"
                                                        << int(AlarmSaveCheck::InputPopupMinutes) << 849;
    }
    void saveChecksInOrder()
    {
        QFETCH(QStringList, texts);
        QFETCH(QString, checked);
        QFETCH(int, field);
        QFETCH(int, tooltip);
        AlarmSaveCheck::Inputs in;
        in.inputPopupMinutes = texts.at(0);
        in.motionPopupMinutes = texts.at(1);
        in.motionRecordMinutes = texts.at(2);
        in.snapshotCount = texts.at(3);
        in.inputRecordMinutes = texts.at(4);
        // The box string has no place for the snapshot count, so its positions differ from those
        // of the texts: the input record box is character 3, but its minutes are text 4.
        in.inputPopup = checked.at(0) == '1';
        in.motionPopup = checked.at(1) == '1';
        in.motionRecord = checked.at(2) == '1';
        in.inputRecord = checked.at(3) == '1';
        const AlarmSaveCheck::Failure f = AlarmSaveCheck::firstFailure(in);
        QCOMPARE(int(f.field), field);
        QCOMPARE(f.tooltip, tooltip);
    }

    // A refused Save writes nothing; a good one writes the panels.
    void saveWritesThePanels()
    {
        open();
        const Widget_AlarmConfig::Panel& motion = page->motionPanel();
        motion.record->setChecked(true);
        QVERIFY(motion.recordMinutes->isEnabled());
        // With the record box checked, 0 minutes fails the check, so Save must leave even the
        // config in memory unchanged.
        motion.recordMinutes->setText(QStringLiteral("0"));
        page->saveButton()->click();
        QVERIFY(!page->shownConfigs().at(0)->TriggerRecord);
        motion.recordMinutes->setText(QStringLiteral("7"));
        motion.capture->setChecked(true);
        page->saveButton()->click();
        // Reads the configs through a manager of its own, not through the objects the page is
        // editing.
        TQAlarmConfigModelMng reloaded(w->groups());
        const TQAlarmConfig* c = reloaded.getAlarmConfig(0).at(0);
        QVERIFY(c->TriggerRecord && c->TriggerCapture);
        QCOMPARE(c->TriggerRecordTime, 7);
    }

    // The sound switch goes to the channel's number in its device, not its
    // place in the placed device's list.
    void soundSwitchByChannelNumber()
    {
        // A second placement whose channels are listed 3, 0, 2.
        const qint64 gd = treefix::storeGroupDevice(QStringLiteral("odd"), w->deviceId, w->groupId, 1);
        // The third argument is the channel's number in the device and the fourth its place in the
        // list: number 3 stands at place 0, and number 0 at place 1.
        treefix::storeChannel(QStringLiteral("n3"), gd, 3, 0);
        treefix::storeChannel(QStringLiteral("n0"), gd, 0, 1);
        treefix::storeChannel(QStringLiteral("n2"), gd, 2, 2);
        // The rows were stored behind the models' back, so the models are restarted before the
        // page and the tree use the second placement.
        w->restart([] {});
        open();
        TQGroupDevice* odd = w->group()->toList()->at(1);
        QCOMPARE(odd->getChannel(0)->NO, ushort(3));
        TQDevice* device = odd->getRealDevice();
        QVERIFY(device);
        QVERIFY(w->groups()->setData(w->groups()->indexFromObject(odd->getChannel(0)), 2, TQGroupsModel::AlarmStrategyRole));
        page->motionPanel().sound->setChecked(true);
        page->inputPanel().sound->setChecked(true);
        page->saveButton()->click();
        // Motion sound sets bit 0x01 and input sound bit 0x04, giving 5 for channel number 3.
        // Entry 0 must stay 0: it would be set if the place in the list were used as the index.
        QCOMPARE(device->m_alarmSoundSwitch[3], quint32(0x01 | 0x04));
        QCOMPARE(device->m_alarmSoundSwitch[0], quint32(0));
        page->motionPanel().sound->setChecked(false);
        page->saveButton()->click();
        // Switching off motion sound clears its own bit and leaves the input bit, so 5 becomes 4.
        QCOMPARE(device->m_alarmSoundSwitch[3], quint32(0x04));
        QCOMPARE(TQChannelAlarmStrategyTable().getChannelAlarmStrategyByChannelID(quint64(odd->getChannel(0)->ID)),
                 w->store->strategies().first()->ID);
    }

    void treeChecksAssignChannels()
    {
        open();
        const qint64 id = w->store->strategies().first()->ID;
        TQGroupsModel* tree = w->groups();
        QVERIFY(tree->setData(channelIndex(1), 2, TQGroupsModel::AlarmStrategyRole));
        QCOMPARE(w->channel(1)->m_alarmStrategyID, id);
        // The change mark is 1 after a channel is checked and -1 after it is unchecked.
        QCOMPARE(w->channel(1)->m_alarmStrategyChange, 1);
        const QModelIndex device = channelIndex(1).parent();
        QCOMPARE(checkOf(device), Qt::PartiallyChecked);
        // Checking the device checks all its channels, and the group above follows. Unchecking one
        // channel below turns the device back to partially checked.
        QVERIFY(tree->setData(device, 2, TQGroupsModel::AlarmStrategyRole));
        QCOMPARE(checkOf(device), Qt::Checked);
        QCOMPARE(checkOf(device.parent()), Qt::Checked);
        QVERIFY(tree->setData(channelIndex(2), 0, TQGroupsModel::AlarmStrategyRole));
        QCOMPARE(w->channel(2)->m_alarmStrategyID, qint64(-1));
        QCOMPARE(w->channel(2)->m_alarmStrategyChange, -1);
        QCOMPARE(checkOf(device), Qt::PartiallyChecked);
    }

    // A double-click on a channel of another strategy shows that strategy;
    // on a channel of the shown one, an unassigned one or a device, nothing.
    void doubleClickShowsTheChannelsStrategy()
    {
        open();
        page->newButton()->click();
        const qint64 second = w->store->strategies().at(1)->ID;
        // The new strategy is the current one, so channel 3 goes to it. The next two lines return
        // to the first strategy, which makes the later jump to row 1 visible.
        w->groups()->setData(channelIndex(3), 2, TQGroupsModel::AlarmStrategyRole);
        clickRow(0);
        page->strategyList()->setCurrentRow(0);
        page->clickTreeItemRes(channelIndex(0));
        QCOMPARE(page->strategyList()->currentRow(), 0);
        page->clickTreeItemRes(channelIndex(3));
        QCOMPARE(page->strategyList()->currentRow(), 1);
        QCOMPARE(qint64(w->groups()->m_curAlarmStrategyID), second);
        // The tree draws its checks for the current strategy, so the channel appears checked once
        // its own strategy is shown.
        QCOMPARE(checkOf(channelIndex(3)), Qt::Checked);
        page->clickTreeItemRes(channelIndex(3).parent());
        QCOMPARE(page->strategyList()->currentRow(), 1);
    }

    void deleteAsksFirst()
    {
        open();
        page->newButton()->click();
        w->groups()->setData(channelIndex(0), 2, TQGroupsModel::AlarmStrategyRole);
        // Saving first puts the assignment into the database, so the final count of 0 proves that
        // deleting removed a row.
        page->saveButton()->click();
        page->setQuestion([](const QString&) { return -1; });
        page->deleteButton()->click();
        QCOMPARE(page->strategyList()->count(), 2);
        QVERIFY(w->channel(0)->m_alarmStrategyID != -1);

        page->setQuestion([](const QString&) { return 0; });
        page->deleteButton()->click();
        QCOMPARE(page->strategyList()->count(), 1);
        QCOMPARE(w->channel(0)->m_alarmStrategyID, qint64(-1));
        // One strategy is still listed, but none is shown after the deletion, so the page holds no
        // configs.
        QVERIFY(page->shownConfigs().isEmpty());
        QCOMPARE(checkOf(channelIndex(0)), Qt::Unchecked);
        RawSql raw;
        QCOMPARE(raw.scalar("SELECT count(*) FROM TChannelAlarmStrategy").toInt(), 0);
    }

    // Without the AlarmConfig right the settings are disabled and the tree
    // refuses; the strategies can still be looked at.
    void theAlarmConfigRight()
    {
        logIn(TQUser::Operator);
        open();
        QVERIFY(!page->saveButton()->isEnabled());
        QVERIFY(!page->newButton()->isEnabled());
        QVERIFY(!page->motionPanel().capture->isEnabled());
        // A disabled box can still be checked from code. Checking it normally unlocks the minutes,
        // but without the right they must stay locked.
        page->motionPanel().record->setChecked(true);
        QVERIFY(!page->motionPanel().recordMinutes->isEnabled());
        QVERIFY(!w->groups()->setData(channelIndex(0), 2, TQGroupsModel::AlarmStrategyRole));
        QCOMPARE(w->channel(0)->m_alarmStrategyID, qint64(-1));
        QVERIFY(page->strategyList()->isEnabled());
        QVERIFY(page->treeView()->isEnabled());
    }
};

QTEST_MAIN(TstAlarmPage)
#include "tst_alarm_page.moc"
