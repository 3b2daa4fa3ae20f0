// The groups-model check boxes: what a click, a key or a row without a box
// does to the page's own role.
#include "TQCheckRoleDelegate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QStyle>
#include <QTreeView>
#include <QtTest>

namespace {

constexpr int ScheduleRole = Qt::UserRole + 5;

// A model that records what the delegate writes.
class RoleModel : public QStandardItemModel
{
public:
    QList<int> written;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (role == ScheduleRole)
            written << value.toInt();
        return QStandardItemModel::setData(index, value, role);
    }
};

} // namespace

class TstCheckRoleDelegate : public QObject
{
    Q_OBJECT

    RoleModel model;
    QTreeView view;
    TQRecordScheludeDelege delegate;

    QModelIndex row(const QVariant& value)
    {
        model.clear();
        auto* item = new QStandardItem(QStringLiteral("CH1"));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setData(value, ScheduleRole);
        model.appendRow(item);
        model.written.clear();
        return model.index(0, 0);
    }
    QStyleOptionViewItem option() const
    {
        QStyleOptionViewItem opt;
        opt.initFrom(&view);
        opt.widget = &view;
        opt.rect = QRect(0, 0, 200, 24);
        opt.state = QStyle::State_Enabled;
        return opt;
    }
    QPoint boxCentre(const QModelIndex& index)
    {
        QStyleOptionViewItem opt = option();
        opt.index = index;
        opt.features |= QStyleOptionViewItem::HasCheckIndicator;
        return view.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, &view).center();
    }
    bool mouse(QEvent::Type type, const QModelIndex& index, QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QMouseEvent e(type, at, view.mapToGlobal(at), button, button, Qt::NoModifier);
        return delegate.editorEvent(&e, &model, option(), index);
    }

private slots:
    void initTestCase() { view.setModel(&model); }

    void aPressInsideTheBox_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QList<int>>("written");
        QTest::newRow("unchecked becomes checked") << QVariant(0) << QList<int>{2};
        QTest::newRow("partly checked becomes checked") << QVariant(1) << QList<int>{2};
        QTest::newRow("checked becomes unchecked") << QVariant(2) << QList<int>{0};
        QTest::newRow("a state out of range stays") << QVariant(7) << QList<int>{};
    }
    void aPressInsideTheBox()
    {
        QFETCH(QVariant, value);
        QFETCH(QList<int>, written);
        const QModelIndex index = row(value);
        const QPoint at = boxCentre(index);
        QVERIFY(mouse(QEvent::MouseButtonPress, index, at));
        QVERIFY(mouse(QEvent::MouseButtonRelease, index, at)); // taken, changes nothing
        QCOMPARE(model.written, written);
    }

    // Press then double click: toggled twice, back where it was.
    void aQuickDoubleClickTogglesTwice()
    {
        const QModelIndex index = row(0);
        const QPoint at = boxCentre(index);
        mouse(QEvent::MouseButtonPress, index, at);
        mouse(QEvent::MouseButtonRelease, index, at);
        mouse(QEvent::MouseButtonDblClick, index, at);
        QCOMPARE(model.written, (QList<int>{2, 0}));
        QCOMPARE(index.data(ScheduleRole).toInt(), 0);
    }

    // What falls through to the view (false) and what is taken (true).
    void eventsThatChangeNothing()
    {
        QModelIndex index = row(0);
        const QPoint at = boxCentre(index);
        QVERIFY(!mouse(QEvent::MouseButtonPress, index, at, Qt::RightButton));
        QVERIFY(!mouse(QEvent::MouseButtonPress, index, QPoint(190, 12))); // beside the box
        QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QVERIFY(delegate.editorEvent(&space, &model, option(), index)); // swallowed, no toggle
        QVERIFY(model.written.isEmpty());

        index = row(QStringLiteral("UnShowCheckBox"));
        QVERIFY(!mouse(QEvent::MouseButtonPress, index, at));
        QVERIFY(model.written.isEmpty());

        index = row(0);
        model.itemFromIndex(index)->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        QVERIFY(!mouse(QEvent::MouseButtonPress, index, at)); // not user-checkable
        QVERIFY(model.written.isEmpty());
    }
};

QTEST_MAIN(TstCheckRoleDelegate)
#include "tst_check_role_delegate.moc"
