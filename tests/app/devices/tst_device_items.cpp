// The device items of the import page over a real database (devices D1 and
// D2 with two channels, D3 with one, on a fake adapter): rows and icons of
// real and virtual devices, selection by clicks, expanding, sorting, and
// items leaving when their devices are deleted, from the item or elsewhere.
#include "DevicePageSupport.h"
#include "UserRightsEnv.h"

#include "ui_Widget_Device_Item_TitleBar.h"

#include <TQDevicesModel.h>
#include <TQVirtualChannel.h>
#include <Widget_Device_Item.h>
#include <Widget_Device_Item_TitleBar.h>
#include <Widget_Device_Items.h>

#include <QListWidget>
#include <QPointer>
#include <QTest>

namespace {

QStringList rowTexts(const Widget_Device_Item* item)
{
    QStringList out;
    for (int i = 0; i < item->channelList()->count(); ++i)
        out << item->channelList()->item(i)->text();
    return out;
}

// "+" for a connected row, "-" for another.
QString rowStates(const Widget_Device_Item* item)
{
    QString out;
    for (int i = 0; i < item->channelList()->count(); ++i)
        out += item->channelList()->item(i)->data(Qt::UserRole).toBool() ? '+' : '-';
    return out;
}

QString stateIcon(const Widget_Device_Item* item)
{
    return item->titleBar()->form()->m_pInfo->property("stateIcon").toString();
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
    QCOMPARE(item->nameLabel()->text(), QStringLiteral("D1(2)"));
    QCOMPARE(item->channelList()->height(), 40);
    // Logging in: connecting, then online.
    QCOMPARE(rowStates(item), QStringLiteral("--"));
    QCOMPARE(stateIcon(item), QStringLiteral("device-offline"));
    FakeDeviceAdapter::postStatus(d1, 101);
    item->updateItem();
    QCOMPARE(rowStates(item), QStringLiteral("++"));
    QCOMPARE(stateIcon(item), QStringLiteral("device"));
    QCOMPARE(item->titleBar()->toolTip().split('\n'),
             QStringList({LoadStringFromID(969) + ":127.0.0.1", LoadStringFromID(949) + "6001", LoadStringFromID(165)}));
    d1->logout(false);
    item->updateItem();
    QCOMPARE(stateIcon(item), QStringLiteral("device-logout"));
    QCOMPARE(rowStates(item), QStringLiteral("--"));
    // A device that comes back with more channels gets its rows again.
    d1->ChannelNum = 3;
    item->updateItem();
    QCOMPARE(rowTexts(item), QStringList({ch + "1", ch + "2", ch + "3"}));
    QCOMPARE(item->nameLabel()->text(), QStringLiteral("D1(3)"));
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
    QVERIFY(!item->remoteButton()->isEnabled());
    QCOMPARE(item->titleBar()->toolTip().split('\n'),
             QStringList({LoadStringFromID(969) + ":V", LoadStringFromID(165)}));

    // Its real device falls: the virtual device is offline.
    gate->logout(false);
    item->updateVirtualDeviceIcon(gate);
    QCOMPARE(rowStates(item), QStringLiteral("---"));
    QCOMPARE(int(v.devStatus()), 1);
    QCOMPARE(stateIcon(item), QStringLiteral("device-logout"));

    // Rows 0 and 2 chosen for import: the members' channels, each marked.
    item->channelList()->item(0)->setSelected(true);
    item->channelList()->item(2)->setSelected(true);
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
    items.resize(400, 400);
    items.show();
    QVERIFY(QTest::qWaitForWindowExposed(&items));

    QTest::mouseClick(all[0]->titleBar(), Qt::LeftButton, Qt::ControlModifier);
    QTest::mouseClick(all[1]->titleBar(), Qt::LeftButton, Qt::ControlModifier);
    QCOMPARE(checked(items), QStringLiteral("110"));
    QVERIFY(all[0]->titleBar()->isSelected() && all[1]->titleBar()->isSelected());
    QCOMPARE(items.getCurrentItem(), all[1]);
    // Another button does nothing.
    QTest::mouseClick(all[2]->titleBar(), Qt::RightButton);
    QCOMPARE(checked(items), QStringLiteral("110"));

    all[0]->channelList()->item(1)->setSelected(true);
    QTest::mouseClick(all[2]->titleBar(), Qt::LeftButton);
    QCOMPARE(checked(items), QStringLiteral("001"));
    QVERIFY(!all[0]->titleBar()->isSelected());
    QVERIFY(all[0]->channelList()->selectedItems().isEmpty());
    QCOMPARE(items.getCurrentItem(), all[2]);

    // A channel row: its device becomes current; the previous one's choice
    // goes unless Control is held.
    all[2]->titleBar()->itemClickedResponse(nullptr);
    all[0]->titleBar()->itemClickedResponse(all[0]->channelList()->item(0));
    QCOMPARE(checked(items), QStringLiteral("100"));
    QVERIFY(!all[2]->titleBar()->isSelected());
    QCOMPARE(items.getCurrentItem(), all[0]);

    // The group tree points at a device: it alone is chosen.
    items.itemSelectedFromDev(deviceNamed(QStringLiteral("D2")), -1);
    QCOMPARE(checked(items), QStringLiteral("010"));

    // A double click toggles the channel list.
    QTest::mouseDClick(all[1]->titleBar(), Qt::LeftButton);
    QVERIFY(all[1]->isExpanded());
}

void TestDeviceItems::expandAndCollapse()
{
    UserRightsEnv env;
    QVERIFY(UserRightsEnv::login(QStringLiteral("super")));
    Widget_Device_Items items;
    items.addItem(deviceNamed(QStringLiteral("D1")));
    Widget_Device_Item* item = items.items().first();
    const int bar = item->titleBar()->height();
    QCOMPARE(item->height(), bar);
    item->hide();
    QCOMPARE(item->height(), bar);
    item->show();
    QCOMPARE(item->height(), bar + 40);
    QVERIFY(item->isExpanded());
    item->show();
    QCOMPARE(item->height(), bar + 40);
    item->hide();
    QCOMPARE(item->height(), bar);
    QVERIFY(!item->isExpanded());
    item->showDevice();
    QCOMPARE(item->height(), bar + 40);
    item->showDevice();
    QCOMPARE(item->height(), bar);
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
    QPointer<Widget_Device_Item> item = items.items().first();
    items.setCurrentItem(item);

    // Cancel keeps everything.
    NextModal no([](Dialog_Base* frame) { answerBox(frame, false); });
    QTest::mouseClick(item->deleteButton(), Qt::LeftButton);
    QCOMPARE(no.title, LoadStringFromID(979));
    QCOMPARE(items.items().size(), 4);

    NextModal yes([](Dialog_Base* frame) { answerBox(frame, true); });
    QTest::mouseClick(item->deleteButton(), Qt::LeftButton);
    QCOMPARE(yes.title, LoadStringFromID(979));
    QCOMPARE(itemNames(items), QStringList({"D2", "D3", "V"}));
    QVERIFY(!items.getCurrentItem());
    QVERIFY(!deviceNamed(QStringLiteral("D1")));
    // The virtual device keeps its member on D2.
    QCOMPARE(v->ChannelNum, 1u);
    QCOMPARE(rowTexts(items.items()[2]).size(), 1);
    QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM TVirtualChannel")).toInt(), 1);
    // The item goes once its click is over.
    QTRY_VERIFY(item.isNull());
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
    QPointer<Widget_Device_Item> first = items.items().first();

    // The announced devices are freed before the list hears of them.
    devices()->deleteDevices(QList<TQDevice*>{d1}, true);
    QCOMPARE(itemNames(items), QStringList({"D2", "D3", "Both"}));
    TQDevice* both = deviceNamed(QStringLiteral("Both"));
    QVERIFY(both);
    QCOMPARE(both->ChannelNum, 1u);
    QVERIFY(!deviceNamed(QStringLiteral("Only D1")));
    QTRY_VERIFY(first.isNull());

    // A device destroyed without an announcement takes its item along.
    QPointer<Widget_Device_Item> d3 = items.items()[1];
    devices()->deleteDevices(QList<TQDevice*>{deviceNamed(QStringLiteral("D3"))}, false);
    QCOMPARE(itemNames(items), QStringList({"D2", "Both"}));
    QTRY_VERIFY(d3.isNull());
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
    QCOMPARE(items.items()[3]->channelList()->count(), 2);
    qDeleteAll(result);
    QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM TVirtualChannel")).toInt(), 3);
}

QTEST_MAIN(TestDeviceItems)
#include "tst_device_items.moc"
