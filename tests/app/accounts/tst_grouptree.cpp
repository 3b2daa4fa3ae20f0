// The channel tree's check boxes, context menu and drag payload.
#include <MimeData.h>
#include <TQGroupChannel.h>
#include <Widget_Playback_GroupTree.h>

#include <QContextMenuEvent>
#include <QDrag>
#include <QMenu>
#include <QPointer>
#include <QTest>

namespace {

// Group "G": device "A" (a1 a2 a3), device "B" (b1 b2), device "C" (no
// channels). Items named in `disabled` lose the enabled flag.
struct Tree
{
    // Builds detached items first and attaches them last. Each name in `disabled` must be one
    // added here, since item() gives null for others and the loop dereferences it.
    explicit Tree(const QStringList& disabled = {})
    {
        auto* g = add(nullptr, "G");
        auto* a = add(g, "A");
        add(a, "a1");
        add(a, "a2");
        add(a, "a3");
        auto* b = add(g, "B");
        add(b, "b1");
        add(b, "b2");
        add(g, "C");
        // Until this line the items belong to no tree, so setting their first check state emits no
        // itemChanged and cannot start any propagation. From here on the tree owns the group and,
        // through it, the whole subtree.
        tree.addTopLevelItem(g);
        // Qt passes a missing enabled flag down to the children, so naming "B" disables b1 and b2
        // as well.
        for (const QString& name : disabled)
            item(name)->setFlags(item(name)->flags() & ~Qt::ItemIsEnabled);
        // The mouse tests take positions from visualItemRect(), which is empty for a row under a
        // collapsed parent.
        tree.expandAll();
    }

    // Without a parent the item stays loose until the constructor attaches it. Names must be
    // unique, because a second item of the same name would replace the first in the map.
    QTreeWidgetItem* add(QTreeWidgetItem* parent, const QString& name)
    {
        auto* i = parent ? new QTreeWidgetItem(parent, QStringList(name)) : new QTreeWidgetItem(QStringList(name));
        i->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        // An item draws a check box only once it has a check state, so the cleared state is stored
        // explicitly.
        i->setCheckState(0, Qt::Unchecked);
        items[name] = i;
        return i;
    }

    QTreeWidgetItem* item(const QString& name) const { return items.value(name); }

    // "G:1 A:2 ..." for every item, 0 cleared, 1 partly ticked, 2 ticked.
    QString states() const
    {
        QStringList out;
        // The names are listed by hand to give tree order; walking the map would sort them as A,
        // B, C, G, a1 and so on.
        for (const char* name : {"G", "A", "a1", "a2", "a3", "B", "b1", "b2", "C"})
            out << QStringLiteral("%1:%2").arg(name).arg(int(item(name)->checkState(0)));
        return out.join(' ');
    }

    Widget_Playback_GroupTree tree;
    QMap<QString, QTreeWidgetItem*> items;
};

} // namespace

class TestGroupTree : public QObject
{
    Q_OBJECT
private slots:
    void propagation_data();
    void propagation();
    void levels();
    void menuOnlyOverGroups();
    void dragCarriesAGuardedChannel();
};

void TestGroupTree::propagation_data()
{
    QTest::addColumn<QStringList>("disabled");
    // Each step "name=state" sets that item's check box as a click would.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("states");

    QTest::newRow("ticking a group ticks the enabled subtree")
        << QStringList() << QStringList{"G=2"} << "G:2 A:2 a1:2 a2:2 a3:2 B:2 b1:2 b2:2 C:2";
    QTest::newRow("a disabled device keeps its state with its channels")
        << QStringList{"B"} << QStringList{"G=2"} << "G:2 A:2 a1:2 a2:2 a3:2 B:0 b1:0 b2:0 C:2";
    // After G=2 everything is ticked. Clearing a2 leaves a1 and a3, so A drops to 1, and G drops
    // to 1 because of A, while B keeps 2.
    QTest::newRow("clearing one channel of a full device")
        << QStringList() << QStringList{"G=2", "a2=0"} << "G:1 A:1 a1:2 a2:0 a3:2 B:2 b1:2 b2:2 C:2";
    QTest::newRow("clearing the last ticked channel")
        << QStringList() << QStringList{"a1=2", "a1=0"} << "G:0 A:0 a1:0 a2:0 a3:0 B:0 b1:0 b2:0 C:0";
    QTest::newRow("a cleared channel keeps a ticked sibling device's group partly ticked")
        << QStringList() << QStringList{"b1=2", "a1=2", "a1=0"} << "G:1 A:0 a1:0 a2:0 a3:0 B:1 b1:2 b2:0 C:0";
    // Only a1 and a2 count for A, so two ticks make it full. G stays at 1 because B and C are
    // still cleared.
    QTest::newRow("disabled unticked channels do not block the tick")
        << QStringList{"a3"} << QStringList{"a1=2", "a2=2"} << "G:1 A:2 a1:2 a2:2 a3:0 B:0 b1:0 b2:0 C:0";
    QTest::newRow("a device without channels counts as a leaf")
        << QStringList() << QStringList{"C=2"} << "G:1 A:0 a1:0 a2:0 a3:0 B:0 b1:0 b2:0 C:2";
    QTest::newRow("the last device without channels ticks the group")
        << QStringList() << QStringList{"A=2", "B=2", "C=2"} << "G:2 A:2 a1:2 a2:2 a3:2 B:2 b1:2 b2:2 C:2";
    // The partial state does not travel upwards either: G keeps its 2 although A now reads 1.
    QTest::newRow("a partly ticked item pushes nothing down")
        << QStringList() << QStringList{"G=2", "A=1"} << "G:2 A:1 a1:2 a2:2 a3:2 B:2 b1:2 b2:2 C:2";
}

// Runs the steps in order on one tree and compares only the final states, so a row with several
// steps says nothing about the states in between.
void TestGroupTree::propagation()
{
    QFETCH(QStringList, disabled);
    QFETCH(QStringList, steps);
    Tree t(disabled);
    for (const QString& step : steps) {
        const QStringList parts = step.split('=');
        t.item(parts[0])->setCheckState(0, Qt::CheckState(parts[1].toInt()));
    }
    QTEST(t.states(), "states");
}

void TestGroupTree::levels()
{
    Tree t;
    QVERIFY(Widget_Playback_GroupTree::isGroup(t.item("G")));
    // C has no children and is still a device, so the level cannot be judged by whether an item
    // has channels below it.
    QVERIFY(Widget_Playback_GroupTree::isDevice(t.item("C")));
    QVERIFY(Widget_Playback_GroupTree::isChannel(t.item("b2")));
    QVERIFY(!Widget_Playback_GroupTree::isChannel(t.item("B")));
    QVERIFY(!Widget_Playback_GroupTree::isGroup(t.item("a1")));
}

void TestGroupTree::menuOnlyOverGroups()
{
    Tree t;
    t.tree.resize(300, 400);
    t.tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t.tree));
    // Every item becomes the context item, but the menu opens for the group alone. G comes last,
    // so the two rows before it also show that no menu was opened earlier.
    for (const char* name : {"a1", "B", "G"}) {
        QTreeWidgetItem* item = t.item(name);
        const QPoint at = t.tree.visualItemRect(item).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, t.tree.viewport()->mapToGlobal(at));
        QApplication::sendEvent(t.tree.viewport(), &event);
        QCOMPARE(t.tree.contextItem(), item);
        QCOMPARE(t.tree.contextMenu()->isVisible(), QLatin1String(name) == QLatin1String("G"));
        // An open menu would carry over into the next visibility check.
        t.tree.contextMenu()->hide();
    }
    // Empty space: no item, no menu.
    const QPoint below(10, t.tree.viewport()->height() - 2);
    // The point lies two pixels above the viewport's lower edge, so the nine rows must end above
    // it in the 400 pixel high widget.
    QContextMenuEvent empty(QContextMenuEvent::Mouse, below, t.tree.viewport()->mapToGlobal(below));
    QApplication::sendEvent(t.tree.viewport(), &empty);
    QVERIFY(!t.tree.contextItem());
    QVERIFY(!t.tree.contextMenu()->isVisible());

    // Expand opens the group and its devices, not deeper.
    t.tree.collapseAll();
    const QPoint at = t.tree.visualItemRect(t.item("G")).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, t.tree.viewport()->mapToGlobal(at));
    // The click on empty space left no context item, so G has to be made the context item again
    // before the actions are triggered.
    QApplication::sendEvent(t.tree.viewport(), &event);
    t.tree.contextMenu()->actions().at(0)->trigger();
    QVERIFY(t.item("G")->isExpanded() && t.item("A")->isExpanded() && t.item("B")->isExpanded());
    // The actions are addressed by position: 0 expands and 1 collapses. Reordering the menu breaks
    // this test.
    t.tree.contextMenu()->actions().at(1)->trigger();
    QVERIFY(!t.item("G")->isExpanded() && !t.item("A")->isExpanded());
}

void TestGroupTree::dragCarriesAGuardedChannel()
{
    Tree t;
    auto* channel = new TQGroupChannel(QStringLiteral("a1"), 0, 1, 0, nullptr);
    // The channel is stored as a plain QObject pointer under Qt::UserRole, which is where the drag
    // payload gets it from.
    t.item("a1")->setData(0, Qt::UserRole, QVariant::fromValue<QObject*>(channel));
    std::unique_ptr<QMimeData> mime(Widget_Playback_GroupTree::channelDragData(t.item("a1")));
    const auto* payload = MimeData<QPointer<TQGroupChannel>>::from(mime.get());
    QVERIFY(payload);
    QVERIFY(mime->hasFormat(Widget_Playback_GroupTree::kDragFormat));
    // The outer data() yields a pointer to the stored QPointer, the inner one the channel it
    // guards.
    QCOMPARE(payload->data(Widget_Playback_GroupTree::kDragFormat)->data(), channel);
    // A channel deleted while the drag runs arrives as null.
    delete channel;
    QVERIFY(payload->data(Widget_Playback_GroupTree::kDragFormat)->isNull());

    // With dragging off no drag starts, whatever the mouse does.
    t.tree.setDragEnabled(false);
    t.tree.resize(300, 400);
    t.tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t.tree));
    const QPoint from = t.tree.visualItemRect(t.item("a1")).center();
    QTest::mousePress(t.tree.viewport(), Qt::LeftButton, {}, from);
    // A move has no triggering button, so the left one is passed only as held down. The 40 by 40
    // pixel step is well beyond Qt's default drag distance.
    QMouseEvent move(QEvent::MouseMove, from + QPoint(40, 40), t.tree.viewport()->mapToGlobal(from + QPoint(40, 40)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(t.tree.viewport(), &move);
    // A QDrag is a child of its source, so one started by the tree or its viewport would be found
    // here.
    QVERIFY(t.tree.findChildren<QDrag*>().isEmpty());
    QTest::mouseRelease(t.tree.viewport(), Qt::LeftButton, {}, from + QPoint(40, 40));
}

QTEST_MAIN(TestGroupTree)
#include "tst_grouptree.moc"
