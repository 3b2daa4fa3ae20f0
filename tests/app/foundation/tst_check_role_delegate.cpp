// The groups-model check boxes: what a click, a key or a row without a box
// does to the page's own role.
#include "TQCheckRoleDelegate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStandardItemModel>
#include <QStyle>
#include <QTreeView>
#include <QtTest>

namespace {

// The role in which the schedule delegate keeps its check state, in place of Qt::CheckStateRole.
// It has to match the role the delegate writes, or RoleModel records nothing.
constexpr int ScheduleRole = Qt::UserRole + 5;

// A model that records what the delegate writes.
class RoleModel : public QStandardItemModel
{
public:
    // Values in the order they were written, so a test can see repeated writes and not only the
    // final state.
    QList<int> written;
    // Notes the value and then stores it as usual. The storing matters: the next event must find
    // the new state, or a second toggle would write 2 again instead of 0.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (role == ScheduleRole)
            written << value.toInt();
        return QStandardItemModel::setData(index, value, role);
    }
};

// Notes the state each item is drawn with.
class StateStyle : public QProxyStyle
{
public:
    // Mutable because drawControl() is const in QStyle, yet has to record what it was given.
    mutable QList<QStyle::State> drawn;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element == CE_ItemViewItem)
            drawn << option->state;
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

} // namespace

// Events are handed straight to the delegate's editorEvent(), without a visible view. The view
// only lends its style and coordinates. All tests share the one model, and row() refills it for
// each case.
class TstCheckRoleDelegate : public QObject
{
    Q_OBJECT

    RoleModel model;
    QTreeView view;
    TQRecordScheludeDelege delegate;

    // Replaces the model's content by one checkable row holding the given value. Clearing
    // invalidates indexes from earlier calls, so use the returned one. The write log is emptied
    // last, so that a test sees only the delegate's own writes.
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
    // One fixed cell for painting, hit testing and events. The state is assigned after initFrom()
    // and replaces what that took from the view, so focus is off unless a test adds it.
    QStyleOptionViewItem option() const
    {
        QStyleOptionViewItem opt;
        opt.initFrom(&view);
        opt.widget = &view;
        opt.rect = QRect(0, 0, 200, 24);
        opt.state = QStyle::State_Enabled;
        return opt;
    }
    // Asks the style where the box is instead of assuming pixels, so the tests hold for any style.
    // Without the HasCheckIndicator feature the style would reserve no room for a box.
    QPoint boxCentre(const QModelIndex& index)
    {
        QStyleOptionViewItem opt = option();
        opt.index = index;
        opt.features |= QStyleOptionViewItem::HasCheckIndicator;
        return view.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, &view).center();
    }
    // Returns what the delegate answers: true if it took the event, false if the view may go on
    // with it.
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
        // The partial state goes to 2 as well, so only a fully checked box is cleared by a press.
        QTest::newRow("partly checked becomes checked") << QVariant(1) << QList<int>{2};
        QTest::newRow("checked becomes unchecked") << QVariant(2) << QList<int>{0};
        // The press is still taken for 7, but nothing is written: the unknown value is kept rather
        // than forced to a valid one.
        QTest::newRow("a state out of range stays") << QVariant(7) << QList<int>{};
    }
    void aPressInsideTheBox()
    {
        QFETCH(QVariant, value);
        QFETCH(QList<int>, written);
        const QModelIndex index = row(value);
        const QPoint at = boxCentre(index);
        // The toggle happens on the press. Were the release to toggle too, the log would hold two
        // values.
        QVERIFY(mouse(QEvent::MouseButtonPress, index, at));
        QVERIFY(mouse(QEvent::MouseButtonRelease, index, at)); // taken, changes nothing
        QCOMPARE(model.written, written);
    }

    // No focus frame anywhere; the schedule and alarm trees draw the
    // focused row with the enabled flag flipped.
    void focusPainting_data()
    {
        // Index into the array d in focusPainting(). There the fetched value hides the fixture's
        // member of the same name.
        QTest::addColumn<int>("delegate"); // 0 playback, 1 schedule, 2 alarm
        QTest::addColumn<bool>("focus");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("drawnEnabled");
        QTest::newRow("playback, focused") << 0 << true << true << true;
        QTest::newRow("schedule, focused") << 1 << true << true << false;
        // Flipped, not cleared: a disabled row with focus is drawn enabled.
        QTest::newRow("schedule, focused and disabled") << 1 << true << false << true;
        QTest::newRow("schedule, not focused") << 1 << false << true << true;
        QTest::newRow("alarm, focused") << 2 << true << true << false;
    }
    void focusPainting()
    {
        QFETCH(int, delegate);
        QFETCH(bool, focus);
        QFETCH(bool, enabled);
        QFETCH(bool, drawnEnabled);
        TQGroupsModelDelege playback;
        TQRecordScheludeDelege schedule;
        TQAlarmCionfigDelege alarm;
        QStyledItemDelegate* d[] = {&playback, &schedule, &alarm};
        // Declared before host, so it outlives the view even if a check fails and leaves the
        // function early. setStyle() does not take ownership.
        StateStyle style;
        QTreeView host;
        host.setStyle(&style);
        const QModelIndex index = row(0);
        QStyleOptionViewItem opt = option();
        // The delegate draws with the style of the option's widget, so this is what leads the
        // drawing to StateStyle.
        opt.widget = &host;
        opt.state = QStyle::State(enabled ? QStyle::State_Enabled : 0) | (focus ? QStyle::State_HasFocus : QStyle::State(0));
        QImage image(200, 24, QImage::Format_ARGB32);
        QPainter painter(&image);
        d[delegate]->paint(&painter, opt, index);
        // One paint must draw one item; this also guards the two reads of drawn[0] that follow.
        QCOMPARE(style.drawn.size(), 1);
        QVERIFY(!(style.drawn[0] & QStyle::State_HasFocus));
        QCOMPARE(bool(style.drawn[0] & QStyle::State_Enabled), drawnEnabled);
        host.setStyle(nullptr);
    }

    // Press then double click: toggled twice, back where it was.
    void aQuickDoubleClickTogglesTwice()
    {
        const QModelIndex index = row(0);
        const QPoint at = boxCentre(index);
        mouse(QEvent::MouseButtonPress, index, at);
        mouse(QEvent::MouseButtonRelease, index, at);
        // Qt reports the second press of a quick double click as MouseButtonDblClick and not as
        // another press. The delegate has to treat it like a press, or every second quick click
        // would be lost.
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
        // True without a write: the key is kept from the view, so the space bar neither toggles
        // nor reaches the view's own key handling.
        QVERIFY(delegate.editorEvent(&space, &model, option(), index)); // swallowed, no toggle
        QVERIFY(model.written.isEmpty());

        // This text in the role, in place of a number, marks a row without a box. A press where
        // the box would be falls through to the view. The point at can be reused because each row
        // is given the same cell.
        index = row(QStringLiteral("UnShowCheckBox"));
        QVERIFY(!mouse(QEvent::MouseButtonPress, index, at));
        QVERIFY(model.written.isEmpty());

        index = row(0);
        // The value 0 alone would allow a toggle; here it is the missing ItemIsUserCheckable flag
        // that stops it.
        model.itemFromIndex(index)->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        QVERIFY(!mouse(QEvent::MouseButtonPress, index, at)); // not user-checkable
        QVERIFY(model.written.isEmpty());
    }
};

QTEST_MAIN(TstCheckRoleDelegate)
#include "tst_check_role_delegate.moc"
