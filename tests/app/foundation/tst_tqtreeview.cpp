// The channel tree: which rows start a drag and when, what the drag carries
// and who may read it back, the expand and collapse entries, and which menu
// a right-click opens. Over a plain three-level model: G1 > D1 > C1, C2;
// G1 > D2; G2 (empty).
#include "TqTreeView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QtTest>

namespace {

// Records the drags instead of running them (a drag waits for a drop).
class Tree : public TqTreeView
{
public:
    // What the drop side would have read from each drag, in order.
    QList<QModelIndex> dragged;

protected:
    // Takes over the payload as a real drag would, so it must delete it. The row is read out
    // first, through the same function a drop uses.
    void runDrag(Payload* mime) override
    {
        dragged << droppedChannel(mime);
        delete mime;
    }
};

} // namespace

// All tests share one model and leave it unchanged; the one that removes a row builds its own.
class TstTqTreeView : public QObject
{
    Q_OBJECT

    QStandardItemModel model;

    // Finds the first row with this text at any depth, so the names in the model must be unique.
    // An unknown name gives an invalid index.
    QModelIndex row(const QString& name) const
    {
        return model.match(model.index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly | Qt::MatchRecursive).value(0);
    }

private slots:
    void initTestCase()
    {
        auto* g1 = new QStandardItem("G1");
        auto* d1 = new QStandardItem("D1");
        d1->appendRow(new QStandardItem("C1"));
        d1->appendRow(new QStandardItem("C2"));
        g1->appendRow(d1);
        g1->appendRow(new QStandardItem("D2"));
        model.appendRow(g1);
        model.appendRow(new QStandardItem("G2"));
    }

    // The level of a row is its depth alone: top rows are groups, their children devices, and what
    // lies below is neither.
    void levels()
    {
        QVERIFY(TqTreeView::isGroup(row("G1")));
        QVERIFY(TqTreeView::isDevice(row("D1")));
        QVERIFY(!TqTreeView::isDevice(row("C1")) && !TqTreeView::isGroup(row("C1")));
        QVERIFY(!TqTreeView::isDevice(QModelIndex()));
    }

    void dragStart_data()
    {
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<int>("distance"); // in start-drag distances
        QTest::addColumn<bool>("switchOn");
        QTest::addColumn<bool>("drags");
        QTest::newRow("channel, long move") << "C1" << 2 << true << true;
        QTest::newRow("channel, exactly the distance") << "C2" << 1 << true << true;
        QTest::newRow("channel, short move") << "C1" << 0 << true << false;
        QTest::newRow("channel, switch off") << "C1" << 2 << false << false;
        QTest::newRow("device row") << "D1" << 2 << true << false;
        QTest::newRow("group row") << "G1" << 2 << true << false;
        // An empty name makes dragStart() press below the rows.
        QTest::newRow("empty space") << "" << 2 << true << false;
    }
    void dragStart()
    {
        QFETCH(QString, pressed);
        QFETCH(int, distance);
        QFETCH(bool, switchOn);
        QFETCH(bool, drags);
        Tree tree;
        tree.setModel(&model);
        tree.setChannelDragEnabled(switchOn);
        tree.resize(300, 400);
        tree.expandAll();
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        // The expanded tree has six rows at the top of a view 400 high, which leaves this point
        // free.
        const QPoint at = pressed.isEmpty() ? QPoint(150, 380) : tree.visualRect(row(pressed)).center();
        QTest::mousePress(tree.viewport(), Qt::LeftButton, Qt::NoModifier, at);
        // Distance 0 means one pixel short of the limit. With a start distance of 10, the values
        // 0, 1 and 2 move by 9, 10 and 20 pixels.
        const int step = distance ? distance * QApplication::startDragDistance() : QApplication::startDragDistance() - 1;
        // In a move no button changes, hence NoButton; the left button being held is given
        // separately.
        QMouseEvent move(QEvent::MouseMove, at + QPoint(0, step), tree.viewport()->mapToGlobal(at + QPoint(0, step)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree.viewport(), &move);
        QTest::mouseRelease(tree.viewport(), Qt::LeftButton, Qt::NoModifier, at + QPoint(0, step));
        QCOMPARE(tree.dragged.size(), drags ? 1 : 0);
        if (drags)
            QCOMPARE(tree.dragged.first(), row(pressed));
    }

    // The drop side reads a row of this process back, and nothing else.
    void payload()
    {
        TqTreeView tree;
        tree.setModel(&model);
        tree.setChannelDragEnabled(true);
        QVERIFY(!tree.dragData(row("D1")));
        // The caller owns what dragData() returns, and for a row that is no channel it returns
        // null.
        std::unique_ptr<QMimeData> mime(tree.dragData(row("C2")));
        QVERIFY(mime);
        QVERIFY(mime->hasFormat(TqTreeView::DragFormat));
        QCOMPARE(TqTreeView::droppedChannel(mime.get()), row("C2"));

        // The same type from elsewhere, even with the bytes our format used
        // once (kind 3 and an address), is refused.
        QMimeData foreign;
        foreign.setData(TqTreeView::DragFormat, QByteArray::fromHex("00000003") + QByteArray(8, '\x01'));
        QVERIFY(!TqTreeView::droppedChannel(&foreign).isValid());
        // The cast picks the overload, since a bare null would fit both the mime data and the drop
        // event.
        QVERIFY(!TqTreeView::droppedChannel(static_cast<const QMimeData*>(nullptr)).isValid());

        // A drop event must come from a tree; a synthesized one has no source.
        QDropEvent drop(QPointF(1, 1), Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QVERIFY(!TqTreeView::droppedChannel(&drop).isValid());

        // A row removed while the drag runs reads as nothing.
        QStandardItemModel other;
        // A separate model, so that removing the channel does not disturb the other tests.
        auto* g = new QStandardItem("G");
        auto* d = new QStandardItem("D");
        d->appendRow(new QStandardItem("C"));
        g->appendRow(d);
        other.appendRow(g);
        tree.setModel(&other);
        // From the inside out: the group, its first device, and that device's first channel.
        std::unique_ptr<QMimeData> gone(tree.dragData(other.index(0, 0, other.index(0, 0, other.index(0, 0)))));
        // The payload has to be readable first; only then does the check after the removal show
        // that the removal made it void.
        QVERIFY(TqTreeView::droppedChannel(gone.get()).isValid());
        d->removeRow(0);
        QVERIFY(!TqTreeView::droppedChannel(gone.get()).isValid());
    }

    void expandAndCollapse()
    {
        TqTreeView tree;
        tree.setModel(&model);
        tree.expandGroup(); // no current row
        QVERIFY(!tree.isExpanded(row("G1")));
        tree.setCurrentIndex(row("G1"));
        // The menu entry opens the current group together with the devices in it.
        tree.expandAction()->trigger();
        QVERIFY(tree.isExpanded(row("G1")));
        QVERIFY(tree.isExpanded(row("D1")));
        tree.setCurrentIndex(row("D1"));
        // On a device row only that device closes, and the group around it stays open.
        tree.collapseGroup();
        QVERIFY(!tree.isExpanded(row("D1")));
        QVERIFY(tree.isExpanded(row("G1")));
        // A group without children opens alone.
        tree.setCurrentIndex(row("G2"));
        tree.expandGroup();
        QVERIFY(tree.isExpanded(row("G2")));
    }

    void contextMenus()
    {
        TqTreeView tree;
        tree.setModel(&model);
        tree.resize(300, 400);
        tree.expandAll();
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        // The menus must open without blocking: with one that ran its own loop, this call would
        // not return and shown() could not look.
        auto rightClick = [&](const QPoint& at) {
            QContextMenuEvent e(QContextMenuEvent::Mouse, at, tree.viewport()->mapToGlobal(at));
            QApplication::sendEvent(tree.viewport(), &e);
        };
        // Tells which menu is open and hides both, so each click starts from a clean state.
        auto shown = [&] {
            QString out = tree.groupMenu()->isVisible() ? "group" : tree.channelMenu()->isVisible() ? "channel" : "";
            tree.groupMenu()->hide();
            tree.channelMenu()->hide();
            return out;
        };
        rightClick(QPoint(150, 380));
        QCOMPARE(shown(), QString());
        rightClick(tree.visualRect(row("G1")).center());
        QCOMPARE(shown(), QStringLiteral("group"));
        // For a group row the mark shows the row's present state: open here, closed after the
        // collapse below.
        QVERIFY(tree.expandAction()->isChecked());
        tree.collapse(row("G1"));
        rightClick(tree.visualRect(row("G1")).center());
        QCOMPARE(shown(), QStringLiteral("group"));
        QVERIFY(tree.collapseAction()->isChecked() && !tree.expandAction()->isChecked());
        // Everything is open again, so a mark still on collapse after the next click can only be
        // left over from the G1 click before.
        tree.expandAll();
        rightClick(tree.visualRect(row("D1")).center());
        QCOMPARE(shown(), QStringLiteral("group"));
        QVERIFY(tree.collapseAction()->isChecked()); // a device row leaves the marks alone
        rightClick(tree.visualRect(row("C1")).center());
        QCOMPARE(shown(), QStringLiteral("channel"));
        // The channel menu opens although the tree itself puts no entries in it.
        QVERIFY(tree.channelMenu()->actions().isEmpty());
    }
};

QTEST_MAIN(TstTqTreeView)
#include "tst_tqtreeview.moc"
