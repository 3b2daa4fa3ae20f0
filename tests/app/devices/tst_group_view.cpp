// The group tree over a real database (groups G1 with D1 and D2, G2 with D3,
// from the account tests' fixture): names asked and refused, renames that
// reach the real device, deletions with their questions, the live tile
// closed first and the schedule lock held around the deletion, rights, and
// drag and drop with the fold of the tree and what reaches the database.
#include "DevicePageSupport.h"
#include "UserRightsEnv.h"

#include "ui_Widget_Device_Group_Input.h"

#include <DevLiveViews.h>
#include <GroupDropRule.h>
#include <GroupView.h>
#include <TextResult.h>
#include <TQCurUserRight.h>
#include <TQDevHubServices.h>
#include <TQDeviceSessionHooks.h>
#include <TQGroupTreeHooks.h>
#include <Widget_Device_Group_Input.h>

#include <QMenu>
#include <QMutex>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

namespace {

using Line = GroupDropRule::Line;

// Types the name and presses Yes (or Cancel). A name the dialog refuses
// leaves it open with a tip at the field: the tip goes into refusal and the
// dialog is cancelled.
void answerName(Dialog_Base* frame, const QString& name, bool yes = true, QString* refusal = nullptr)
{
    auto* input = qobject_cast<Widget_Device_Group_Input*>(frame->getMainWidget());
    if (!input) {
        frame->closeDialog();
        return;
    }
    input->form()->InputLineEdit->setText(name);
    // No tip of an earlier row is left to be read.
    QToolTip::hideText();
    QVERIFY(QTest::qWaitFor([] { return QToolTip::text().isEmpty(); }));
    (yes ? input->form()->YesBtn : input->form()->CancelBtn)->click();
    if (!yes || !frame->isVisible())
        return;
    if (refusal)
        *refusal = QToolTip::text().isEmpty() ? QStringLiteral("open without a tip") : QToolTip::text();
    input->form()->CancelBtn->click();
}

bool heldHere(QMutex& m)
{
    if (m.tryLock()) {
        m.unlock();
        return false;
    }
    return true;
}

// Local recording and the live wall as the tree's deletion meets them: the
// order of what happened, and whether the schedule lock was held.
struct Witness : TQDeviceSessionHooks, TQGroupTreeHooks, DevLiveViews
{
    QMutex schedule;
    QStringList events;
    QMutex* recordScheduleMutex() override { return &schedule; }
    void stopRecordForDelChannel(TQGroupChannel* c) override
    {
        events << QStringLiteral("unrecord %1%2").arg(c->Name, heldHere(schedule) ? " locked" : "");
    }
    void stopChannelPreview(TQGroupChannel* c) override
    {
        events << QStringLiteral("close %1%2").arg(c->Name, heldHere(schedule) ? " locked" : "");
    }
};

} // namespace

class TstGroupView : public QObject
{
    Q_OBJECT

    TQDevHubServices m_hub;
    TQSeamPart<LocatorServices> m_hubPart{&m_hub};

    static TQGroupsModel* groups() { return Model_ServiceLocator::getGroups(); }

    static QModelIndex find(const QString& name)
    {
        const QModelIndexList hits = groups()->match(groups()->index(0, 0), Qt::DisplayRole, name, 1,
                                                     Qt::MatchExactly | Qt::MatchRecursive);
        return hits.value(0);
    }
    static QStringList topNames()
    {
        QStringList out;
        for (TQGroup* g : groups()->toList())
            out << g->Name;
        return out;
    }
    static QStringList childNames(const QString& parent)
    {
        const QModelIndex p = find(parent);
        QStringList out;
        for (int r = 0; r < groups()->rowCount(p); ++r)
            out << groups()->index(r, 0, p).data().toString();
        return out;
    }

private slots:
    void init() { qRegisterMetaType<QList<TQDevice*>>(); }

    void addGroup_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QStringList>("groupsAfter");
        QTest::addColumn<QString>("refusal"); // the tip of a name refused at the field
        QTest::newRow("taken exactly") << "G1" << "t475" << QStringList{"G1", "G2"} << "";
        QTest::newRow("differs in case") << "g1" << "" << QStringList{"G1", "G2", "g1"} << "";
        QTest::newRow("empty") << "" << "" << QStringList{"G1", "G2"} << "t4310";
        QTest::newRow("only blanks") << "   " << "" << QStringList{"G1", "G2"} << "t4310";
        QTest::newRow("blanks kept") << " G1 " << "" << QStringList{"G1", "G2", " G1 "} << "";
    }
    void addGroup()
    {
        QFETCH(QString, name);
        QFETCH(QString, toast);
        QFETCH(QStringList, groupsAfter);
        QFETCH(QString, refusal);
        UserRightsEnv env;
        NumberedTexts texts;
        QVERIFY(UserRightsEnv::login(QStringLiteral("super")));
        GroupView view;
        ToastCounter toasts;
        QString refused;
        NextModal modal([&](Dialog_Base* f) { answerName(f, name, true, &refused); });
        view.addGroup();
        QCOMPARE(modal.title, QStringLiteral("t159"));
        QCOMPARE(refused, refusal);
        QCOMPARE(toasts.texts(), toast.isEmpty() ? QStringList() : QStringList{toast});
        QCOMPARE(topNames(), groupsAfter);
        if (toast.isEmpty() && refusal.isEmpty())
            QCOMPARE(view.currentIndex().data().toString(), name);
    }

    // Return in the line edit is Yes; the text goes on as typed.
    void nameDialogReturn()
    {
        NumberedTexts texts;
        Widget_Device_Group_Input input(QStringLiteral("old"));
        QCOMPARE(input.form()->InputLineEdit->text(), QStringLiteral("old"));
        QCOMPARE(input.form()->InputLineEdit->objectName(), QStringLiteral("lineedit"));
        QCOMPARE(input.form()->Namelabel->text(), QStringLiteral("t976"));
        QSignalSpy done(&input, &Widget_DialogBase::doneRequest);
        input.form()->InputLineEdit->setText(QStringLiteral("  new "));
        QTest::keyClick(input.form()->InputLineEdit, Qt::Key_Return);
        QCOMPARE(done.count(), 1);
        QCOMPARE(done[0][0].toInt(), int(ResultAccepted));
        std::unique_ptr<QObject> result(done[0][1].value<QObject*>());
        QCOMPARE(qobject_cast<TextResult*>(result.get())->text(), QStringLiteral("  new "));
    }

    void renameGroup()
    {
        UserRightsEnv env;
        NumberedTexts texts;
        QVERIFY(UserRightsEnv::login(QStringLiteral("super")));
        GroupView view;
        ToastCounter toasts;
        {
            NextModal modal([&](Dialog_Base* f) { answerName(f, QStringLiteral("G1")); });
            view.modifyItem(find(QStringLiteral("G1")));
            QCOMPARE(modal.title, QStringLiteral("t1628"));
        }
        QCOMPARE(toasts.texts(), QStringList{QStringLiteral("t475")});
        {
            NextModal modal([&](Dialog_Base* f) { answerName(f, QStringLiteral("Yard"), false); });
            view.modifyItem(find(QStringLiteral("G1")));
        }
        QCOMPARE(topNames(), (QStringList{"G1", "G2"}));
        {
            NextModal modal([&](Dialog_Base* f) { answerName(f, QStringLiteral("Yard")); });
            view.modifyItem(find(QStringLiteral("G1")));
        }
        QCOMPARE(topNames(), (QStringList{"Yard", "G2"}));
        QCOMPARE(env.scalar("SELECT Name FROM TGroup WHERE Name = 'Yard'").toString(), QStringLiteral("Yard"));
    }

    // The real device follows a group device's new name; a name another
    // device has keeps the device as it was and says so.
    void renameGroupDevice()
    {
        UserRightsEnv env;
        NumberedTexts texts;
        QVERIFY(UserRightsEnv::login(QStringLiteral("super")));
        GroupView view;
        QSignalSpy refresh(&view, &GroupView::refresh);
        {
            NextModal modal([&](Dialog_Base* f) { answerName(f, QStringLiteral("Gate")); });
            view.modifyItem(find(QStringLiteral("D1")));
        }
        QCOMPARE(refresh.count(), 1);
        QCOMPARE(refresh[0][1].toInt(), -2);
        const auto sent = refresh[0][0].value<QList<TQDevice*>>();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0]->Name, QStringLiteral("Gate"));
        QCOMPARE(env.scalar(QStringLiteral("SELECT Name FROM TDevice WHERE ID = %1").arg(env.deviceIds["D1"])).toString(),
                 QStringLiteral("Gate"));

        // The device's row is refused (here: gone from the file): the tree
        // has the new name, the device keeps the one it is stored with.
        RawSql sql;
        sql.exec(QStringLiteral("DELETE FROM TDevice WHERE ID = ?"), {env.deviceIds["D3"]});
        ToastCounter toasts;
        {
            NextModal modal([&](Dialog_Base* f) { answerName(f, QStringLiteral("Shed")); });
            view.modifyItem(find(QStringLiteral("D3")));
        }
        QCOMPARE(toasts.texts(), QStringList{QStringLiteral("t959")});
        QCOMPARE(refresh.count(), 1);
        QCOMPARE(devices()->getDevice(env.deviceIds["D3"])->Name, QStringLiteral("D3"));
        QCOMPARE(childNames(QStringLiteral("G2")), QStringList{QStringLiteral("Shed")});
    }

    void deleteQuestions_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("question");
        QTest::newRow("group, nothing open") << "G2" << "" << "t158";
        QTest::newRow("group with a live channel") << "G1" << "D2-1" << "t156";
        QTest::newRow("group device with a live channel") << "D2" << "D2-1" << "t156";
        QTest::newRow("live channel itself") << "D2-1" << "D2-1" << "t157";
        QTest::newRow("channel beside a live one") << "D2-2" << "D2-1" << "t158";
    }
    // Declined, nothing goes; confirmed, the live tile closes first and the
    // deletion runs under the schedule lock; the devices stay.
    void deleteQuestions()
    {
        QFETCH(QString, item);
        QFETCH(QString, open);
        QFETCH(QString, question);
        Witness witness;
        TQSeamPart<TQDeviceSessionHooks> p1{&witness};
        TQSeamPart<TQGroupTreeHooks> p2{&witness};
        TQSeamPart<DevLiveViews> p3{&witness};
        UserRightsEnv env;
        NumberedTexts texts;
        QVERIFY(UserRightsEnv::login(QStringLiteral("super")));
        GroupView view;
        if (!open.isEmpty())
            static_cast<TQGroupChannel*>(find(open).internalPointer())->setPreviewStatus(TQGroupChannel::OpenOnline, false);
        view.setCurrentIndex(find(item));
        {
            NextModal modal([](Dialog_Base* f) { answerBox(f, false); });
            view.deleteItem();
            QCOMPARE(modal.title, QStringLiteral("t1630"));
        }
        QVERIFY(find(item).isValid());
        QString asked;
        {
            NextModal modal([&](Dialog_Base* f) {
                asked = qobject_cast<Widget_ConfirmBox*>(f->getMainWidget())->messageLabel()->text();
                answerBox(f, true);
            });
            view.deleteItem();
        }
        QCOMPARE(asked, question);
        QVERIFY(!find(item).isValid());
        QVERIFY(!witness.events.isEmpty());
        // Every view of what goes is closed before the first row goes, and
        // the rows go under the schedule lock.
        const int firstUnrecord = int(witness.events.indexOf(QRegularExpression("unrecord .*")));
        const int lastClose = int(witness.events.lastIndexOf(QRegularExpression("close .*")));
        QVERIFY2(firstUnrecord >= 0, qPrintable(witness.events.join(", ")));
        QVERIFY2(lastClose < firstUnrecord, qPrintable(witness.events.join(", ")));
        if (!open.isEmpty() && question != "t158")
            QVERIFY(witness.events.contains(QStringLiteral("close %1").arg(open)));
        for (const QString& e : std::as_const(witness.events))
            QVERIFY2(e.startsWith("close") != e.endsWith(" locked"), qPrintable(e));
        QCOMPARE(devices()->toDeviceList().size(), 3);
    }

    void deleteWithoutCurrentItem()
    {
        UserRightsEnv env;
        NumberedTexts texts;
        QVERIFY(UserRightsEnv::login(QStringLiteral("super")));
        GroupView view;
        view.setCurrentIndex(QModelIndex());
        ToastCounter toasts;
        NextModal modal([](Dialog_Base* f) { answerBox(f, true); });
        view.deleteItem();
        QCOMPARE(modal.title, QString());
        QCOMPARE(toasts.texts(), QStringList{QStringLiteral("t155")});
    }

    // The row asked about goes while the question waits: the row that takes
    // its place is not deleted instead.
    void rowGoneWhileAsking()
    {
        UserRightsEnv env;
        NumberedTexts texts;
        QVERIFY(UserRightsEnv::login(QStringLiteral("super")));
        GroupView view;
        view.setCurrentIndex(find(QStringLiteral("D1")));
        NextModal modal([&](Dialog_Base* f) {
            groups()->treeItemDelete(find(QStringLiteral("D1")));
            answerBox(f, true);
        });
        view.deleteItem();
        QCOMPARE(childNames(QStringLiteral("G1")), QStringList{QStringLiteral("D2")});
        QCOMPARE(childNames(QStringLiteral("D2")), (QStringList{"D2-1", "D2-2"}));

        NextModal renaming([&](Dialog_Base* f) {
            groups()->treeItemDelete(find(QStringLiteral("D2-1")));
            answerName(f, QStringLiteral("renamed"));
        });
        view.modifyItem(find(QStringLiteral("D2-1")));
        QCOMPARE(childNames(QStringLiteral("D2")), QStringList{QStringLiteral("D2-2")});
    }

    void rights_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<bool>("renames");
        QTest::addColumn<bool>("toggles");
        QTest::newRow("super, left") << "super" << Qt::LeftButton << true << false;
        QTest::newRow("operator, left") << "oper" << Qt::LeftButton << false << true;
        QTest::newRow("super, right") << "super" << Qt::RightButton << false << false;
        QTest::newRow("operator, right") << "oper" << Qt::RightButton << false << false;
    }
    // A double-click renames with the group right and toggles without it;
    // the menu's rename and delete ask for the right themselves.
    void rights()
    {
        QFETCH(QString, user);
        QFETCH(Qt::MouseButton, button);
        QFETCH(bool, renames);
        QFETCH(bool, toggles);
        UserRightsEnv env;
        NumberedTexts texts;
        QVERIFY(UserRightsEnv::login(user));
        const bool right = Model_ServiceLocator::getCurUserRight()->isPermissionGroupOP();
        QCOMPARE(right, user == "super");
        GroupView view;
        view.resize(400, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QModelIndex g1 = find(QStringLiteral("G1"));
        const bool wasOpen = view.isExpanded(g1);
        {
            NextModal modal([](Dialog_Base* f) { f->closeDialog(); });
            QMouseEvent dbl(QEvent::MouseButtonDblClick, view.visualRect(g1).center(),
                            view.viewport()->mapToGlobal(view.visualRect(g1).center()), button, button, Qt::NoModifier);
            QApplication::sendEvent(view.viewport(), &dbl);
            QCOMPARE(!modal.title.isEmpty(), renames);
        }
        QCOMPARE(view.isExpanded(g1) != wasOpen, toggles);

        view.setCurrentIndex(g1);
        NextModal viaMenu([](Dialog_Base* f) { f->closeDialog(); });
        const QList<QAction*> actions = view.contextMenu()->actions();
        QCOMPARE(actions.size(), 5);
        actions[3]->trigger(); // rename
        QCOMPARE(!viaMenu.title.isEmpty(), right);
        if (!right) {
            NextModal deleting([](Dialog_Base* f) { answerBox(f, true); });
            actions[4]->trigger();
            QVERIFY(deleting.title.isEmpty());
            QVERIFY(find(QStringLiteral("G1")).isValid());
            // Expanding needs no right: the group opens down to its channels.
            actions[0]->trigger();
            QVERIFY(view.isExpanded(find(QStringLiteral("G1"))));
            QVERIFY(view.isExpanded(find(QStringLiteral("D1"))));
            QVERIFY(view.isExpanded(find(QStringLiteral("D2"))));
        }
    }

    void sortCollapses()
    {
        UserRightsEnv env;
        QVERIFY(UserRightsEnv::login(QStringLiteral("super")));
        groups()->addGroup(QStringLiteral("A"));
        GroupView view;
        view.expandAll();
        view.setCurrentIndex(find(QStringLiteral("D2")));
        view.SortGroup();
        QCOMPARE(topNames(), (QStringList{"A", "G1", "G2"}));
        QVERIFY(!view.currentIndex().isValid());
        for (const QModelIndex& g : groups()->getAllGroupIndexs())
            QVERIFY(!view.isExpanded(g));
    }

    // --- drag and drop

    void placeLine_data()
    {
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("bottom");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("line");
        QTest::newRow("top pixel") << 10 << 34 << 10 << int(Line::Above);
        QTest::newRow("last of the upper half") << 10 << 34 << 21 << int(Line::Above);
        QTest::newRow("odd height, middle pixel") << 10 << 34 << 22 << int(Line::None);
        QTest::newRow("odd height, below the middle") << 10 << 34 << 23 << int(Line::Below);
        QTest::newRow("even height, first of the lower half") << 10 << 33 << 22 << int(Line::Below);
        QTest::newRow("row above the mouse") << 10 << 34 << 60 << int(Line::Below);
        QTest::newRow("row below the mouse") << 70 << 94 << 60 << int(Line::Above);
    }
    void placeLine()
    {
        QFETCH(int, top);
        QFETCH(int, bottom);
        QFETCH(int, y);
        QFETCH(int, line);
        QCOMPARE(int(GroupDropRule::placeLine(top, bottom, y)), line);
    }

    void dropOutcome_data()
    {
        // Fixture: G1 (D1, D2), G2 (D3), G3 empty. "open" lists the rows the
        // view shows open after the fold (a device drag opens every group
        // holding devices); the row is the line's reference row, "^" on top
        // of it, "v" under it; the outcome is the tree after the drop.
        QTest::addColumn<QString>("dragged");
        QTest::addColumn<QString>("over");
        QTest::addColumn<QString>("half");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("after");
        QTest::newRow("group on a group's upper half") << "G2" << "G1" << "upper" << "^G1" << "G2 G1 G3";
        QTest::newRow("group on a group's lower half") << "G1" << "G2" << "lower" << "vG2" << "G2 G1 G3";
        QTest::newRow("device, upper half of the first group") << "D3" << "G1" << "upper" << "" << "";
        QTest::newRow("device, upper half, group before open") << "D3" << "G3" << "upper" << "vD3" << "";
        QTest::newRow("device, lower half of an empty group") << "D1" << "G3" << "lower" << "vG3" << "G3:D1";
        QTest::newRow("device, lower half of an open group") << "D3" << "G1" << "lower" << "^D1" << "G1:D3,D1,D2";
        QTest::newRow("device, upper half of a device") << "D1" << "D2" << "upper" << "^D2" << "G1:D1,D2";
        QTest::newRow("device, lower half of a device") << "D1" << "D2" << "lower" << "vD2" << "G1:D2,D1";
        QTest::newRow("channel, upper half of a sibling") << "D1-2" << "D1-1" << "upper" << "^D1-1" << "D1:D1-2,D1-1";
        QTest::newRow("channel, lower half of a sibling") << "D1-1" << "D1-2" << "lower" << "vD1-2" << "D1:D1-2,D1-1";
        QTest::newRow("channel over its own device") << "D1-2" << "D1" << "lower" << "^D1-1" << "D1:D1-2,D1-1";
        QTest::newRow("channel over another device's channel") << "D1-1" << "D2-1" << "upper" << "" << "";
    }
    void dropOutcome()
    {
        QFETCH(QString, dragged);
        QFETCH(QString, over);
        QFETCH(QString, half);
        QFETCH(QString, line);
        QFETCH(QString, after);
        UserRightsEnv env;
        QVERIFY(UserRightsEnv::login(QStringLiteral("super")));
        groups()->addGroup(QStringLiteral("G3"));
        GroupView view;
        view.resize(400, 600);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.setCurrentIndex(find(dragged));
        if (dragged.contains('-')) // channels are dragged from an open device
            view.expandAll();
        // The first move folds; the second sees the folded tree.
        view.dragMoveAt(view.visualRect(find(over)).center(), true);
        const QRect r = view.visualRect(find(over));
        const QPoint at(r.center().x(), half == "upper" ? r.top() + 1 : r.bottom() - 1);
        const bool shown = view.dragMoveAt(at, true);
        QCOMPARE(shown, !line.isEmpty());
        if (shown) {
            const QModelIndex row = groups()->m_dragOverIndex;
            QCOMPARE((groups()->m_dropAbove ? "^" : "v") + row.data().toString(), line);
        }
        const QStringList before = topNames();
        QCOMPARE(view.dropAt(at, true), shown);
        QVERIFY(!groups()->m_dragOverIndex.isValid());
        if (after.isEmpty())
            return;
        if (!after.contains(':')) {
            QCOMPARE(topNames().join(' '), after);
            return;
        }
        const QStringList parts = after.split(':');
        QCOMPARE(childNames(parts[0]).join(','), parts[1]);
        Q_UNUSED(before);
    }

    // A group drag closes every group; a device drag opens the groups that
    // hold devices and closes every device; a second drag of the same kind
    // does not fold again, and only a drag of another kind or a refolding
    // drop resets the marker.
    void foldMarker()
    {
        UserRightsEnv env;
        QVERIFY(UserRightsEnv::login(QStringLiteral("super")));
        groups()->addGroup(QStringLiteral("G3"));
        GroupView view;
        view.resize(400, 600);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.dragFoldMarker(), -1);
        view.expandAll();

        view.setCurrentIndex(find(QStringLiteral("G2")));
        view.dragMoveAt(view.visualRect(find(QStringLiteral("G2"))).center(), true);
        QCOMPARE(view.dragFoldMarker(), 2);
        for (const QModelIndex& g : groups()->getAllGroupIndexs())
            QVERIFY(!view.isExpanded(g));
        view.expand(find(QStringLiteral("G1")));
        view.dragMoveAt(view.visualRect(find(QStringLiteral("G2"))).center(), true);
        QVERIFY(view.isExpanded(find(QStringLiteral("G1")))); // no second fold
        view.clearDropLine();

        // Not this view's drag: nothing folds, no line.
        view.setCurrentIndex(find(QStringLiteral("D1")));
        QVERIFY(!view.dragMoveAt(view.visualRect(find(QStringLiteral("D1"))).center(), false));
        QCOMPARE(view.dragFoldMarker(), 2);

        view.expand(find(QStringLiteral("D1")));
        view.dragMoveAt(view.visualRect(find(QStringLiteral("D1"))).center(), true);
        QCOMPARE(view.dragFoldMarker(), 1);
        QVERIFY(view.isExpanded(find(QStringLiteral("G1"))));
        QVERIFY(view.isExpanded(find(QStringLiteral("G2"))));
        QVERIFY(!view.isExpanded(find(QStringLiteral("G3")))); // empty: left as it was
        QVERIFY(!view.isExpanded(find(QStringLiteral("D1"))));

        // A device dropped on the lower half of the collapsed empty group
        // becomes its first, and the tree is folded for devices again.
        const QRect g3 = view.visualRect(find(QStringLiteral("G3")));
        QVERIFY(view.dragMoveAt(QPoint(g3.center().x(), g3.bottom() - 1), true));
        QVERIFY(view.dropAt(QPoint(g3.center().x(), g3.bottom() - 1), true));
        QCOMPARE(childNames(QStringLiteral("G3")), QStringList{QStringLiteral("D1")});
        QCOMPARE(view.dragFoldMarker(), -1);
        QVERIFY(view.isExpanded(find(QStringLiteral("G3"))));

        // Channel drags neither fold nor touch the marker.
        view.expand(find(QStringLiteral("D2")));
        view.setCurrentIndex(find(QStringLiteral("D2-1")));
        view.dragMoveAt(view.visualRect(find(QStringLiteral("D2-2"))).center(), true);
        QCOMPARE(view.dragFoldMarker(), -1);
        QVERIFY(view.isExpanded(find(QStringLiteral("D2"))));
    }

    // What reaches the database: a group device moved into another group
    // is stored at once (it is still there after a kill); a reorder only
    // when the tree is destroyed at an orderly exit.
    void movesStored()
    {
        UserRightsEnv env;
        QVERIFY(UserRightsEnv::login(QStringLiteral("super")));
        const qint64 g2 = env.scalar("SELECT ID FROM TGroup WHERE Name = 'G2'").toLongLong();
        {
            GroupView view;
            view.resize(400, 600);
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            auto dragTo = [&](const QString& dragged, const QString& over, bool upper) {
                view.setCurrentIndex(find(dragged));
                view.dragMoveAt(view.visualRect(find(over)).center(), true);
                const QRect r = view.visualRect(find(over));
                const QPoint at(r.center().x(), upper ? r.top() + 1 : r.bottom() - 1);
                QVERIFY(view.dragMoveAt(at, true));
                QVERIFY(view.dropAt(at, true));
            };
            dragTo(QStringLiteral("D1"), QStringLiteral("D3"), false);
            dragTo(QStringLiteral("G2"), QStringLiteral("G1"), true);
            QCOMPARE(topNames(), (QStringList{"G2", "G1"}));
            QCOMPARE(childNames(QStringLiteral("G2")), (QStringList{"D3", "D1"}));
        }
        // As after a kill: the rows as they are now.
        QCOMPARE(env.scalar("SELECT GroupID FROM TGroupDevice WHERE Name = 'D1'").toLongLong(), g2);
        QCOMPARE(env.scalar("SELECT OrderNum FROM TGroup WHERE Name = 'G2'").toInt(), 1);
    }
};

QTEST_MAIN(TstGroupView)
#include "tst_group_view.moc"
