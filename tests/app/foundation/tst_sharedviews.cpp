// The table hover row, the combo box pop-up, the item delegate and the page
// stack.
#include "TqComboBox.h"
#include "TqItemDelegate.h"
#include "TqStackedWidget.h"
#include "TqTableModel.h"
#include "TqTableView.h"

#include <QHeaderView>
#include <QListView>
#include <QStandardItemModel>
#include <QtTest>

namespace {

// Six rows of three cells. The base class holds hoverRow, and data() has to answer the background
// role for that row itself, or the highlight would have no colour.
class GridModel : public TqTableModel
{
public:
    int rowCount(const QModelIndex& = {}) const override { return 6; }
    int columnCount(const QModelIndex& = {}) const override { return 3; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::BackgroundRole && index.row() == hoverRow)
            return hoverColor();
        if (role == Qt::DisplayRole)
            return QString("%1,%2").arg(index.row()).arg(index.column());
        return {};
    }
};

// Makes the protected initStyleOption public, so the test can look at the filled option without
// painting.
class ExposedDelegate : public TqItemDelegate
{
public:
    using TqItemDelegate::initStyleOption;
};

} // namespace

class TestSharedViews : public QObject
{
    Q_OBJECT

private slots:
    void hoverRowFollowsPointer();
    void comboBoxShowsTenEntries();
    void delegateTakesSecondDecoration();
    void escapeOutsideFullScreenDoesNothing();
};

// Sends the move straight to the widget and returns once it is handled; the real pointer stays
// where it is. No button is held, so Qt delivers the move only if the widget has mouse tracking
// on.
static void moveTo(QWidget* w, QPoint pos)
{
    QMouseEvent e(QEvent::MouseMove, QPointF(pos), w->mapToGlobal(QPointF(pos)), Qt::NoButton,
                  Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void TestSharedViews::hoverRowFollowsPointer()
{
    GridModel model;
    TqTableView view;
    view.setModel(&model);
    view.resize(400, 400);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QWidget* vp = view.viewport();
    // The middle of a row in viewport coordinates: with rows 30 high, row 2 starts at 60 and this
    // gives 75.
    auto rowY = [&](int r) { return view.rowViewportPosition(r) + view.rowHeight(r) / 2; };

    moveTo(vp, {10, rowY(2)});
    QCOMPARE(model.hoverRow, 2);
    moveTo(vp, {10, rowY(5)});
    QCOMPARE(model.hoverRow, 5);
    QCOMPARE(view.hoverRow(), 5);
    QCOMPARE(model.data(model.index(5, 1), Qt::BackgroundRole).value<QColor>(), QColor(251, 251, 194));

    // Below the last row the highlight stays.
    moveTo(vp, {10, rowY(5) + 6 * view.rowHeight(5)});
    QCOMPARE(model.hoverRow, 5);

    // Scrolling over the empty area removes it.
    const QPoint below(10, rowY(5) + 6 * view.rowHeight(5));
    QWheelEvent wheel(QPointF(below), vp->mapToGlobal(QPointF(below)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(vp, &wheel);
    QCOMPARE(model.hoverRow, -1);

    // Sets a hover row again first, since the last step left -1 and the header's effect could not
    // be seen otherwise.
    moveTo(vp, {10, rowY(1)});
    QCOMPARE(model.hoverRow, 1);
    QEvent enterHeader(QEvent::Enter);
    QApplication::sendEvent(view.horizontalHeader(), &enterHeader);
    QCOMPARE(model.hoverRow, -1);

    moveTo(vp, {10, rowY(3)});
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&view, &leave);
    QCOMPARE(model.hoverRow, -1);
    QCOMPARE(view.hoverRow(), -1);
}

void TestSharedViews::comboBoxShowsTenEntries()
{
    TqComboBox box;
    for (int i = 0; i < 25; ++i)
        box.addItem(QString::number(i));
    QCOMPARE(box.maxVisibleItems(), 10);
    QVERIFY(qobject_cast<QListView*>(box.view()));
    QVERIFY(qobject_cast<TqItemDelegate*>(box.itemDelegate()));
}

void TestSharedViews::delegateTakesSecondDecoration()
{
    QStandardItemModel model(2, 1);
    // Only the extra role is set, not Qt's own decoration role, so an icon in the option can come
    // from nowhere else.
    model.setData(model.index(0, 0), QColor(Qt::red), TqItemDelegate::ExtraDecorationRole);
    ExposedDelegate delegate;
    QStyleOptionViewItem opt;
    opt.decorationSize = QSize(12, 12);
    delegate.initStyleOption(&opt, model.index(0, 0));
    QVERIFY(opt.features & QStyleOptionViewItem::HasDecoration);
    // Pixel (5, 5) lies well inside the 12 by 12 icon, away from its edges.
    QCOMPARE(opt.icon.pixmap(QSize(12, 12)).toImage().pixelColor(5, 5), QColor(Qt::red));

    // A fresh option, so the decoration flag set for row 0 cannot carry over to row 1.
    QStyleOptionViewItem plain;
    delegate.initStyleOption(&plain, model.index(1, 0));
    QVERIFY(!(plain.features & QStyleOptionViewItem::HasDecoration));
}

void TestSharedViews::escapeOutsideFullScreenDoesNothing()
{
    QWidget window;
    // The window owns the stack and frees it at the end of the function. Unchanged flags and
    // parent after the key show that the stack is still an ordinary child of that window.
    auto* stack = new TqStackedWidget(&window);
    stack->addWidget(new QWidget);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const Qt::WindowFlags before = stack->windowFlags();
    QTest::keyClick(stack, Qt::Key_Escape);
    QCOMPARE(stack->windowFlags(), before);
    QCOMPARE(stack->parentWidget(), &window);
}

// Widgets need a QApplication, so the guiless main used by other tests would not do here.
QTEST_MAIN(TestSharedViews)
#include "tst_sharedviews.moc"
