// The device items of the import page over a real database (devices D1 and
// D2 with two channels, D3 with one, on a fake adapter): rows and icons of
// real and virtual devices, selection by clicks, expanding, sorting, and
// items leaving when their devices are deleted, from the item or elsewhere.
// Clicks go to the list's viewport where it draws a title bar, a button or
// a row.
#include "DevicePageSupport.h"
#include "UserRightsEnv.h"

#include <TQDevicesModel.h>
#include <TQVirtualChannel.h>
#include <Widget_Device_Item.h>
#include <Widget_Device_Items.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

namespace {

QStringList rowTexts(const Widget_Device_Item* item)
{
    QStringList out;
    for (int i = 0; i < item->rowCount(); ++i)
        out << item->rowText(i);
    return out;
}

// "+" for a connected row, "-" for another.
QString rowStates(const Widget_Device_Item* item)
{
    QString out;
    for (int i = 0; i < item->rowCount(); ++i)
        out += item->rowConnected(i) ? '+' : '-';
    return out;
}

QString stateIcon(const Widget_Device_Item* item)
{
    return item->stateIcon();
}

// The list shown on screen at a size that holds every item.
bool shown(Widget_Device_Items& items)
{
    items.resize(400, 400);
    items.show();
    return QTest::qWaitForWindowExposed(&items);
}

void clickTitle(Widget_Device_Items& items, const Widget_Device_Item* item,
                Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {})
{
    QTest::mouseClick(items.viewport(), button, modifiers, items.titleRect(item).center());
}

void clickRow(Widget_Device_Items& items, const Widget_Device_Item* item, int row, Qt::KeyboardModifiers modifiers = {})
{
    QTest::mouseClick(items.viewport(), Qt::LeftButton, modifiers, items.rowRect(item, row).center());
}

// Over the title bar, the buttons show; one of them clicked.
void clickButton(Widget_Device_Items& items, const Widget_Device_Item* item, Widget_Device_Items::Button button)
{
    const QPoint over = items.titleRect(item).center();
    QMouseEvent move(QEvent::MouseMove, over, items.viewport()->mapToGlobal(over), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(items.viewport(), &move);
    QVERIFY(!items.buttonRect(item, button).isEmpty());
    QTest::mouseClick(items.viewport(), Qt::LeftButton, {}, items.buttonRect(item, button).center());
}

QStringList itemNames(const Widget_Device_Items& items)
{
    QStringList out;
    for (const Widget_Device_Item* item : items.items())
        out << (item->getDevice() ? item->getDevice()->Name : QStringLiteral("?"));
    return out;
}

QString checked(const Widget_Device_Items& items)
{
    QString out;
    for (const Widget_Device_Item* item : items.items())
        out += item->isDevChecked() ? '1' : '0';
    return out;
}

} // namespace

class TestDeviceItems : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void realRowsAndState();
    void virtualRows();
    void clicksSelect();
    void expandAndCollapse();
    void sorting();
    void deleteFromTheItem();
    void deletedElsewhere();
    void virtualEditorResult();
};

void TestDeviceItems::init()
{
    qRegisterMetaType<TQDevice*>();
}

void TestDeviceItems::realRowsAndState()
{
    UserRightsEnv env;
    QVERIFY(UserRightsEnv::login(QStringLiteral("super")));
    Widget_Device_Items items;
    TQDevice* d1 = deviceNamed(QStringLiteral("D1"));
    items.addItems({d1, deviceNamed(QStringLiteral("D3"))});
    Widget_Device_Item* item = items.items().first();
    const QString ch = LoadStringFromID(1489);
    QCOMPARE(rowTexts(item), QStringList({ch + "1", ch + "2"}));
    QCOMPARE(item->nameText(), QStringLiteral("D1(2)"));
    // Logging in: connecting, then online.
    QCOMPARE(rowStates(item), QStringLiteral("--"));
    QCOMPARE(stateIcon(item), QStringLiteral("device-offline"));
    FakeDeviceAdapter::postStatus(d1, 101);
    item->updateItem();
    QCOMPARE(rowStates(item), QStringLiteral("++"));
    QCOMPARE(stateIcon(item), QStringLiteral("device"));
    QCOMPARE(item->toolTip().split('\n'),
             QStringList({LoadStringFromID(969) + ":127.0.0.1", LoadStringFromID(949) + "6001", LoadStringFromID(165)}));
    d1->logout(false);
    item->updateItem();
    QCOMPARE(stateIcon(item), QStringLiteral("device-logout"));
    QCOMPARE(rowStates(item), QStringLiteral("--"));
    // A device that comes back with more channels gets its rows again.
    d1->ChannelNum = 3;
    item->updateItem();
    QCOMPARE(rowTexts(item), QStringList({ch + "1", ch + "2", ch + "3"}));
    QCOMPARE(item->nameText(), QStringLiteral("D1(3)"));
    QCOMPARE(items.getDeviceIDs(), QList<qint64>({env.deviceIds["D1"], env.deviceIds["D3"]}));
}

void TestDeviceItems::virtualRows()
{
    UserRightsEnv env;
    QVERIFY(UserRightsEnv::login(QStringLiteral("super")));
    TQDevice* gate = deviceNamed(QStringLiteral("D1"));
    TQDevice* yard = deviceNamed(QStringLiteral("D2"));
    gate->Name = QStringLiteral("Gate");
    yard->Name = QStringLiteral("Yard");
    TQDevice v;
    v.Name = QStringLiteral("V");
    v.IsVirtualDevice = true;
    quint64 mask = 0;
    QCOMPARE(v.ImportVirtualDevice(gate, 1, 0, mask), 1);
    mask = 0;
    QCOMPARE(v.ImportVirtualDevice(yard, 0, 0, mask), 1);
    mask = 0;
    QCOMPARE(v.ImportVirtualDevice(yard, 1, 0, mask), 1);
    // A member whose real device is gone (no foreign key keeps it).
    v.GetVirtualChInfo(2)->RealDevice = nullptr;
    FakeDeviceAdapter::postStatus(gate, 101);

    Widget_Device_Items items;
    items.addItem(&v);
    Widget_Device_Item* item = items.items().first();
    const QString ch = LoadStringFromID(1489);
    QCOMPARE(rowTexts(item), QStringList({ch + "(Gate_2)", ch + "(Yard_1)", ch + "(_2)"}));
    QCOMPARE(rowStates(item), QStringLiteral("+--"));
    // One member connected: the virtual device counts as online.
    QCOMPARE(int(v.devStatus()), 0);
    QVERIFY(!item->remoteEnabled());
    QCOMPARE(item->toolTip().split('\n'),
             QStringList({LoadStringFromID(969) + ":V", LoadStringFromID(165)}));

    // Its real device falls: the virtual device is offline.
    gate->logout(false);
    item->updateVirtualDeviceIcon(gate);
    QCOMPARE(rowStates(item), QStringLiteral("---"));
    QCOMPARE(int(v.devStatus()), 1);
    QCOMPARE(stateIcon(item), QStringLiteral("device-logout"));

    // Rows 0 and 2 chosen for import: the members' channels, each marked.
    QVERIFY(shown(items));
    item->show();
    clickRow(items, item, 0);
    clickRow(items, item, 2, Qt::ControlModifier);
    QList<TQGroupChannel*> chosen = item->getCurrentGroupChannel();
    QCOMPARE(chosen.size(), 2);
    QCOMPARE(int(chosen[0]->NO), 1);
    QCOMPARE(chosen[0]->m_device, gate);
    QCOMPARE(chosen[0]->m_virtualDevice, &v);
    QVERIFY(chosen[0]->m_inVirtualDevice);
    QCOMPARE(int(chosen[1]->NO), 1);
    QCOMPARE(chosen[1]->m_device, static_cast<TQDevice*>(nullptr));
    qDeleteAll(chosen);
    items.clear();
}

void TestDeviceItems::clicksSelect()
{
    UserRightsEnv env;
    QVERIFY(UserRightsEnv::login(QStringLiteral("super")));
    Widget_Device_Items items;
    items.addItems(devices()->toDeviceList());
    const QList<Widget_Device_Item*> all = items.items();
    QVERIFY(shown(items));

    clickTitle(items, all[0], Qt::LeftButton, Qt::ControlModifier);
    clickTitle(items, all[1], Qt::LeftButton, Qt::ControlModifier);
    QCOMPARE(checked(items), QStringLiteral("110"));
    QVERIFY(all[0]->isSelected() && all[1]->isSelected());
    QCOMPARE(items.getCurrentItem(), all[1]);
    // Another button does nothing.
    clickTitle(items, all[2], Qt::RightButton);
    QCOMPARE(checked(items), QStringLiteral("110"));

    // A plain click on a third: it alone, every other device's rows
    // unselected.
    all[0]->show();
    clickRow(items, all[0], 1, Qt::ControlModifier);
    QCOMPARE(items.selectedRows(all[0]), QList<int>({1}));
    clickTitle(items, all[2]);
    QCOMPARE(checked(items), QStringLiteral("001"));
    QVERIFY(!all[0]->isSelected());
    QVERIFY(items.selectedRows(all[0]).isEmpty());
    QCOMPARE(items.getCurrentItem(), all[2]);

    // A channel row: its device becomes current; the previous one's choice
    // goes unless Control is held.
    clickRow(items, all[0], 0);
    QCOMPARE(checked(items), QStringLiteral("100"));
    QVERIFY(!all[2]->isSelected());
    QCOMPARE(items.getCurrentItem(), all[0]);
    all[1]->show();
    clickRow(items, all[1], 1, Qt::ControlModifier);
    QCOMPARE(checked(items), QStringLiteral("110"));
    QCOMPARE(items.selectedRows(all[0]), QList<int>({0}));
    QCOMPARE(items.getCurrentItem(), all[1]);
    // Shift reaches within one device only: from another device's row it
    // takes the row alone.
    clickRow(items, all[0], 1, Qt::ShiftModifier);
    QCOMPARE(items.selectedRows(all[0]), QList<int>({1}));
    QVERIFY(items.selectedRows(all[1]).isEmpty());

    // The group tree points at a device: it alone is chosen.
    items.itemSelectedFromDev(deviceNamed(QStringLiteral("D2")), -1);
    QCOMPARE(checked(items), QStringLiteral("010"));

    // A double click toggles the channel rows.
    all[2]->hide();
    QTest::mouseDClick(items.viewport(), Qt::LeftButton, {}, items.titleRect(all[2]).center());
    QVERIFY(all[2]->isExpanded());
    QTest::mouseDClick(items.viewport(), Qt::LeftButton, {}, items.titleRect(all[2]).center());
    QVERIFY(!all[2]->isExpanded());
}

void TestDeviceItems::expandAndCollapse()
{
    UserRightsEnv env;
    QVERIFY(UserRightsEnv::login(QStringLiteral("super")));
    Widget_Device_Items items;
    items.addItem(deviceNamed(QStringLiteral("D1")));
    Widget_Device_Item* item = items.items().first();
    QVERIFY(shown(items));
    // The title bar, and the rows below it only while expanded.
    QCOMPARE(items.titleRect(item).height(), Widget_Device_Items::TitleHeight);
    auto rowsShown = [&] {
        return items.rowRect(item, 0).height() == 20 && items.rowRect(item, 1).top() == items.rowRect(item, 0).bottom() + 1
               && items.rowRect(item, 0).top() > items.titleRect(item).bottom();
    };
    QVERIFY(!rowsShown());
    item->hide();
    QVERIFY(!rowsShown());
    item->show();
    QVERIFY(rowsShown());
    QVERIFY(item->isExpanded());
    item->show();
    QVERIFY(rowsShown());
    item->hide();
    QVERIFY(!rowsShown());
    QVERIFY(!item->isExpanded());
    item->showDevice();
    QVERIFY(rowsShown());
    item->showDevice();
    QVERIFY(!rowsShown());
    items.showAllDevice();
    QVERIFY(item->isExpanded());
    items.hideAllDevice();
    QVERIFY(!item->isExpanded());
}

void TestDeviceItems::sorting()
{
    UserRightsEnv env;
    QVERIFY(UserRightsEnv::login(QStringLiteral("super")));
    Widget_Device_Items items;
    items.Sorting();
    QVERIFY(items.items().isEmpty());
    QVERIFY(items.getDeviceIDs().isEmpty());

    deviceNamed(QStringLiteral("D1"))->Name = QStringLiteral("b");
    deviceNamed(QStringLiteral("D2"))->Name = QStringLiteral("B");
    deviceNamed(QStringLiteral("D3"))->Name = QStringLiteral("a");
    items.addItems(devices()->toDeviceList());
    items.items()[0]->setCurrentItemSelect(-1);
    items.items()[0]->show();
    items.Sorting();
    QCOMPARE(itemNames(items), QStringList({"B", "a", "b"}));
    QCOMPARE(checked(items), QStringLiteral("000"));
    QVERIFY(!items.getCurrentItem());
    for (const Widget_Device_Item* item : items.items())
        QVERIFY(!item->isExpanded());
}

void TestDeviceItems::deleteFromTheItem()
{
    UserRightsEnv env;
    QVERIFY(UserRightsEnv::login(QStringLiteral("super")));
    TQDevice* d1 = deviceNamed(QStringLiteral("D1"));
    TQDevice* d2 = deviceNamed(QStringLiteral("D2"));
    TQDevice* v = storeVirtual(QStringLiteral("V"), {{d1, 0}, {d2, 1}});
    QVERIFY(v);
    Widget_Device_Items items;
    items.addItems(devices()->toDeviceList());
    QCOMPARE(itemNames(items), QStringList({"D1", "D2", "D3", "V"}));
    Widget_Device_Item* item = items.items().first();
    items.setCurrentItem(item);
    QVERIFY(shown(items));

    // Cancel keeps everything.
    NextModal no([](Dialog_Base* frame) { answerBox(frame, false); });
    clickButton(items, item, Widget_Device_Items::Button::Delete);
    QCOMPARE(no.title, LoadStringFromID(979));
    QCOMPARE(items.items().size(), 4);

    NextModal yes([](Dialog_Base* frame) { answerBox(frame, true); });
    clickButton(items, item, Widget_Device_Items::Button::Delete);
    QCOMPARE(yes.title, LoadStringFromID(979));
    QCOMPARE(itemNames(items), QStringList({"D2", "D3", "V"}));
    QVERIFY(!items.getCurrentItem());
    QVERIFY(!deviceNamed(QStringLiteral("D1")));
    // The virtual device keeps its member on D2.
    QCOMPARE(v->ChannelNum, 1u);
    QCOMPARE(rowTexts(items.items()[2]).size(), 1);
    QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM TVirtualChannel")).toInt(), 1);
    QVERIFY(!items.holds(item));
}

void TestDeviceItems::deletedElsewhere()
{
    UserRightsEnv env;
    QVERIFY(UserRightsEnv::login(QStringLiteral("super")));
    TQDevice* d1 = deviceNamed(QStringLiteral("D1"));
    TQDevice* d2 = deviceNamed(QStringLiteral("D2"));
    QVERIFY(storeVirtual(QStringLiteral("Only D1"), {{d1, 0}, {d1, 1}}));
    QVERIFY(storeVirtual(QStringLiteral("Both"), {{d1, 1}, {d2, 0}}));
    Widget_Device_Items items;
    // As the import page does: the model's deletion announcement.
    connect(devices(), &TQDevicesModel::refresh, &items, [&items](QList<TQDevice*> list, int flag) {
        if (flag == TQDevicesModel::DevicesDeleted)
            items.deleteItems(list);
    });
    items.addItems(devices()->toDeviceList());
    const Widget_Device_Item* first = items.items().first();

    // The announced devices are freed before the list hears of them.
    devices()->deleteDevices(QList<TQDevice*>{d1}, true);
    QCOMPARE(itemNames(items), QStringList({"D2", "D3", "Both"}));
    TQDevice* both = deviceNamed(QStringLiteral("Both"));
    QVERIFY(both);
    QCOMPARE(both->ChannelNum, 1u);
    QVERIFY(!deviceNamed(QStringLiteral("Only D1")));
    QVERIFY(!items.holds(first));

    // A device destroyed without an announcement takes its item along.
    const Widget_Device_Item* d3 = items.items()[1];
    devices()->deleteDevices(QList<TQDevice*>{deviceNamed(QStringLiteral("D3"))}, false);
    QCOMPARE(itemNames(items), QStringList({"D2", "Both"}));
    QVERIFY(!items.holds(d3));
}

void TestDeviceItems::virtualEditorResult()
{
    UserRightsEnv env;
    QVERIFY(UserRightsEnv::login(QStringLiteral("super")));
    TQDevice* d1 = deviceNamed(QStringLiteral("D1"));
    TQDevice* d2 = deviceNamed(QStringLiteral("D2"));
    TQDevice* stored = storeVirtual(QStringLiteral("V1"), {{d1, 0}});
    QVERIFY(stored);
    Widget_Device_Items items;
    items.addItems(devices()->toDeviceList());

    auto* fresh = new TQDevice;
    fresh->Name = QStringLiteral("V2");
    fresh->IsVirtualDevice = true;
    quint64 mask = 0;
    fresh->ImportVirtualDevice(d2, 0, 0, mask);
    auto* refused = new TQDevice;
    refused->Name = QStringLiteral("V1"); // a name another device has
    refused->IsVirtualDevice = true;
    auto* edited = new TQDevice;
    *edited = *stored;
    mask = 0;
    edited->ImportVirtualDevice(d2, 1, 0, mask);

    QList<TQDevice*> result{fresh, refused, edited};
    items.UpdateVirtualDevices(result);
    // The new one is the model's now and shown last; the rest stay ours.
    QCOMPARE(result, QList<TQDevice*>({refused, edited}));
    QCOMPARE(itemNames(items), QStringList({"D1", "D2", "D3", "V1", "V2"}));
    QCOMPARE(stored->ChannelNum, 2u);
    QCOMPARE(items.items()[3]->rowCount(), 2);
    qDeleteAll(result);
    QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM TVirtualChannel")).toInt(), 3);
}

QTEST_MAIN(TestDeviceItems)
#include "tst_device_items.moc"
