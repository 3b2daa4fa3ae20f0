// The device import page over a real database (G1: D1 and D2 with two
// channels each, G2: D3 with one, on a fake adapter; users super, admin and
// oper): the default group, importing checked devices and channels, import
// all, following the devices model, the edition and rights tables, devices
// found on the network, the status-report request, and the device list file
// written from and read into the page.
#include "DevicePageSupport.h"
#include "UserRightsEnv.h"

#include "ui_Widget_Wizard_ImportGroup.h"

#include <DeviceImportProgress.h>
#include <DeviceLanSearch.h>
#include <DeviceListCipher.h>
#include <DeviceListImport.h>
#include <DeviceListNotice.h>
#include <DevicesPages.h>
#include <GroupView.h>
#include <PageCatalog.h>
#include <TQCurUserRight.h>
#include <TQDeviceCallGate.h>
#include <TQGroup.h>
#include <TQGroupDevice.h>
#include <TQGroupsModel.h>
#include <TQUserBaseRight.h>
#include <TQUserBaseRightTable.h>
#include <Widget_Device_Item.h>
#include <Widget_Device_Items.h>
#include <Widget_Wizard_ImportGroup.h>
#include <Window_Main.h>
#include <hub/DevMsgDistributor.h>
#include <hub/TQDevHubServices.h>

#include <QDomDocument>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Asks the locator on each call instead of keeping a pointer, so a test never works with a model
// fetched before its environment was set up.
TQGroupsModel* groups()
{
    return Model_ServiceLocator::getGroups();
}

// Linear search by name, where the first match wins. An unknown name gives an invalid index, which
// setTarget() takes as "no target".
QModelIndex groupIndex(const QString& name)
{
    for (const QModelIndex& i : groups()->getAllGroupIndexs())
        if (static_cast<TQGroup*>(groups()->objectPointFromIndex(i))->Name == name)
            return i;
    return {};
}

// Channel names of the device's placement in the group, in order.
QStringList placed(const QString& group, const QString& device)
{
    // The group has to exist: an invalid index stands for the root in Qt's item models, so the
    // loop would then run over the top-level rows, which are not device placements.
    const QModelIndex g = groupIndex(group);
    for (int row = 0; row < groups()->rowCount(g); ++row) {
        auto* shown = static_cast<TQGroupDevice*>(groups()->objectPointFromIndex(groups()->index(row, 0, g)));
        // A placement is matched through the real device behind it, and one without a real device
        // is skipped. The names are then read from the placement's own channels, so they show what
        // this group holds and not what the device has elsewhere.
        if (shown->getRealDevice() && shown->getRealDevice()->Name == device) {
            QStringList names;
            for (TQGroupChannel* c : *shown->getChannels())
                names << c->Name;
            return names;
        }
    }
    // An empty list means either that the device is not in the group or that it stands there
    // without channels. Tests that expect "not imported" rely on the first meaning.
    return {};
}

// Returns the first item whose device bears the name and nullptr when there is none, so tests can
// use the result as a check for presence. Items without a device are passed over.
Widget_Device_Item* itemOf(Widget_Wizard_ImportGroup& page, const QString& name)
{
    for (Widget_Device_Item* item : page.deviceItems()->items())
        if (item->getDevice() && item->getDevice()->Name == name)
            return item;
    return nullptr;
}

// Makes the index both current and the sole selection. An invalid index clears the selection and
// leaves no current entry, which is how the tests express a missing target. The indexes come
// straight from groups(), so this works while the tree shows that model with no proxy in between.
void setTarget(Widget_Wizard_ImportGroup& page, const QModelIndex& index)
{
    page.groupTree()->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

// Replaces the network search while a TQSeamPart registers it. Devices are seeded with found()
// before the page asks, choose() hands them all over without opening a dialog, and the title and
// the number of stop() calls are kept for the test to compare.
class SearchStandIn : public DeviceLanSearch
{
public:
    bool offered() const override { return true; }
    bool choose(const QString& title, QList<TQDevice*>& selected) override
    {
        shownTitle = title;
        // Hands out the raw pointers, not copies. The devices still belong to this object, so it
        // has to outlive the page's use of them. With nothing seeded the result is false and the
        // list is empty.
        selected = chosen;
        return !chosen.isEmpty();
    }
    void stop() override { ++stops; }
    int loginKind() const override { return kind; }

    // Seeds one search result. Port 6100 is the same for each, which is why the device names
    // expected in foundDevices_data() end in ":6100" when no name is typed in.
    void found(const QString& address, const QString& id)
    {
        auto* d = new TQDevice;
        d->Address = address;
        d->Port = 6100;
        d->ChannelNum = 4;
        d->SearchText = id;
        // The vector owns the device and the list below only points to it, so clearing the list
        // would free nothing.
        m_owned.emplace_back(d);
        chosen << d;
    }

    QList<TQDevice*> chosen;
    QString shownTitle;
    int stops = 0;
    // The value loginKind() reports. In the rows of foundDevices_data(), 0 lets a long enough ID
    // serve as the address, while 1 keeps the network address.
    int kind = 1;

private:
    std::vector<std::unique_ptr<TQDevice>> m_owned;
};

// Keeps what the device list's import and export told the operator.
class NoticeRecorder : public DeviceListNotice
{
public:
    // Title and text are joined with "|" so that one string comparison covers both, and the list
    // keeps the order in which the notices came.
    void tell(const QString& title, const QString& text) override { told << title + "|" + text; }
    QStringList told;
};

// Returns a null element if the file cannot be opened or is not well-formed XML. Its tag name is
// then empty and it has no children, so the callers' comparisons fail instead of crashing.
QDomElement fileRoot(const QString& path)
{
    QFile file(path);
    QDomDocument doc;
    if (!file.open(QIODevice::ReadOnly) || !doc.setContent(&file))
        return {};
    return doc.documentElement();
}

} // namespace

// Each test builds its own UserRightsEnv, logs in and then creates the page. What the tests share
// is the home directory and the notice recorder, which init() resets. Qt Test runs the slots in
// the order they are declared here, and exportFailureIsTold() depends on that order.
class TestImportPage : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void defaultGroup();
    void importChecked_data();
    void importChecked();
    void importAll();
    void followsTheDevicesModel();
    void editionButtons_data();
    void editionButtons();
    void rights_data();
    void rights();
    void foundDevices_data();
    void foundDevices();
    void statusReports();
    void exportFile();
    void exportFailureIsTold();
    void importFile();
    void badFiles_data();
    void badFiles();
    void longFileShowsProgress();
    void importedDevicesLeaveNothingBehind();
    void pageOpensFromTheShell();

private:
    // One directory serves the whole run. Files other than Device.xml stay in it from one test to
    // the next.
    QTemporaryDir m_home;
    NoticeRecorder m_notices;
    // Holds a pointer to m_notices, so it has to be declared after it: members are destroyed in
    // reverse order, and the registration must end before the recorder goes.
    TQSeamPart<DeviceListNotice> m_noticePart{&m_notices};
};

// Qt Test calls this before each test function and again before each data row, so no row sees the
// exported file or the notices of the one before.
void TestImportPage::init()
{
    qRegisterMetaType<TQDevice*>();
    // The page's export path lies in the home directory. Pointing HOME at the temporary directory
    // keeps the tests away from the real one and makes the path predictable.
    qputenv("HOME", m_home.path().toLocal8Bit());
    // Two removals are needed because QFile::remove() does not delete a directory, and
    // exportFailureIsTold() leaves a directory under this very name.
    QFile::remove(m_home.filePath(QStringLiteral("Device.xml")));
    QDir(m_home.filePath(QStringLiteral("Device.xml"))).removeRecursively();
    m_notices.told.clear();
}

void TestImportPage::defaultGroup()
{
    UserRightsEnv env;
    // The inner block destroys the first page before the groups are deleted. That page finds G1
    // and G2 in place and must add nothing.
    QVERIFY(UserRightsEnv::login(QStringLiteral("super")));
    {
        Widget_Wizard_ImportGroup page;
        QCOMPARE(groups()->toList().size(), 2);
    }
    // Deletes the default group until none is left. QCOMPARE leaves the test when a deletion does
    // not return 0, so the loop cannot spin forever on a group that stays.
    while (!groups()->toList().isEmpty())
        QCOMPARE(groups()->treeItemDelete(groups()->getDefaultIndex()), 0);
    QVERIFY(groups()->toList().isEmpty());
    // With no group left, constructing the page is itself what creates one, named with string
    // 1215.
    Widget_Wizard_ImportGroup page;
    QCOMPARE(groups()->toList().size(), 1);
    QCOMPARE(groups()->toList().first()->Name, LoadStringFromID(1215));
    // The list shows every device.
    QCOMPARE(page.deviceItems()->items().size(), 3);
}

void TestImportPage::importChecked_data()
{
    QTest::addColumn<QString>("target");     // "", "G1", "G2", "G1/D1/0" (a channel)
    // A device name, optionally followed by a colon and the channel rows to select: "D1" checks
    // the device alone, "D1:0,1" also selects its rows 0 and 1.
    QTest::addColumn<QStringList>("checked"); // device[:row,row]
    QTest::addColumn<QStringList>("toasts");
    QTest::addColumn<QStringList>("inG2");    // D1's channels in G2 afterwards

    // The names the two channels of D1 should bear in G2: string 477 with the numbers 1 and 2
    // filled in.
    const QStringList both{LoadStringFromID(477).arg(1), LoadStringFromID(477).arg(2)};

    const QString t1210 = LoadStringFromID(1210);
    // One device is checked, yet three messages are expected: the missing target is reported for
    // each of the three items in the list, checked or not. A channel as target, in the next row,
    // is reported once for the whole click.
    QTest::newRow("no target: once per item") << "" << QStringList{"D1"} << QStringList{t1210, t1210, t1210}
                                              << QStringList{};
    QTest::newRow("channel target: once") << "G1/D1/0" << QStringList{"D1"} << QStringList{t1210} << QStringList{};
    QTest::newRow("device already shown with all channels: no 1208")
        << "G1" << QStringList{"D1"} << QStringList{LoadStringFromID(480)} << QStringList{};
    QTest::newRow("device new to the group")
        << "G2" << QStringList{"D1"} << QStringList{LoadStringFromID(1208)}
        << both;
    // With channel rows selected, the channels are imported one by one and each gives message
    // 1207. The row before imports the same two channels as a whole device and gets a single 1208.
    QTest::newRow("two channels") << "G2" << QStringList{"D1:0,1"}
                                  << QStringList{LoadStringFromID(1207), LoadStringFromID(1207)}
                                  << both;
    // importChecked() always selects a channel row of the unchecked D2, so this row shows that a
    // selection without the check mark neither imports nor raises a message.
    QTest::newRow("unchecked items import nothing") << "G2" << QStringList{} << QStringList{} << QStringList{};
}

void TestImportPage::importChecked()
{
    QFETCH(QString, target);
    QFETCH(QStringList, checked);
    UserRightsEnv env;
    QVERIFY(UserRightsEnv::login(QStringLiteral("super")));
    Widget_Wizard_ImportGroup page;
    QCOMPARE(page.deviceItems()->items().size(), 3);
    // Channel rows chosen on an unchecked item make no channel objects (the
    // address sanitizer build would report them).
    Widget_Device_Items* items = page.deviceItems();
    // Uses Select without Clear, so each call adds a row to the selection. Rows of D2 and D1 can
    // therefore be selected together.
    auto select = [items](const Widget_Device_Item* item, int row) {
        items->selectionModel()->select(items->rowIndex(item, row), QItemSelectionModel::Select);
    };
    select(itemOf(page, "D2"), 0);
    // For "D1:0,1" the first section is "D1" and the rest "0,1", which splits into rows 0 and 1.
    // For a plain "D1" the rest is empty, and SkipEmptyParts makes sure no row is selected instead
    // of row 0.
    for (const QString& c : checked) {
        Widget_Device_Item* item = itemOf(page, c.section(':', 0, 0));
        item->setDevChecked(true);
        for (const QString& row : c.section(':', 1).split(',', Qt::SkipEmptyParts))
            select(item, row.toInt());
    }
    // The path in the data row is not parsed. Any target with a slash means the first channel of
    // the first device in G1, so a new row with another path needs code here.
    if (target.contains('/'))
        setTarget(page, groups()->index(0, 0, groups()->index(0, 0, groupIndex("G1"))));
    else
        setTarget(page, target.isEmpty() ? QModelIndex() : groupIndex(target));
    // The counter has to exist before the click to catch the messages the click raises.
    ToastCounter toasts;
    page.form()->m_pImportBtn->click();
    QTEST(toasts.texts(), "toasts");
    QTEST(placed("G2", "D1"), "inG2");
    // Whatever the row imports into G2, the placement of D1 in G1 must keep its two channels.
    QCOMPARE(placed("G1", "D1").size(), 2);
}

void TestImportPage::importAll()
{
    UserRightsEnv env;
    QVERIFY(UserRightsEnv::login(QStringLiteral("super")));
    Widget_Wizard_ImportGroup page;
    {
        // Unlike the import of checked items, import all reports a missing target once and not
        // once per item.
        setTarget(page, QModelIndex());
        ToastCounter toasts;
        page.form()->m_pImporAllBtn->click();
        QCOMPARE(toasts.texts(), QStringList{LoadStringFromID(1210)});
    }
    setTarget(page, groupIndex("G2"));
    {
        ToastCounter toasts;
        page.form()->m_pImporAllBtn->click();
        // Just the last message is compared, since the devices may raise messages of their own
        // before the closing one. D1 and D2 both come from G1 and must arrive in G2 with both
        // channels.
        QCOMPARE(toasts.texts().last(), LoadStringFromID(1211));
        QCOMPARE(placed("G2", "D1").size(), 2);
        QCOMPARE(placed("G2", "D2").size(), 2);
    }
    // With the list emptied and G2 still the target there is nothing to import, but the closing
    // message is expected all the same, this time as the only one.
    page.deviceItems()->clear();
    ToastCounter toasts;
    page.form()->m_pImporAllBtn->click();
    QCOMPARE(toasts.texts(), QStringList{LoadStringFromID(1211)});
}

void TestImportPage::followsTheDevicesModel()
{
    UserRightsEnv env;
    QVERIFY(UserRightsEnv::login(QStringLiteral("super")));
    Widget_Wizard_ImportGroup page;
    TQDevice* d1 = deviceNamed("D1");
    // D1 already has an item, so the refresh must not give it a second one and the count stays at
    // 3.
    page.refresh({d1}, -2);
    QCOMPARE(page.deviceItems()->items().size(), 3);

    // A device the model accepts gets its item from the announcement.
    auto* d4 = new TQDevice;
    d4->Name = "D4";
    d4->Address = "127.0.0.4";
    d4->Port = 6004;
    // A result of 0 means the model took the device. The item is expected as soon as the call
    // returns, without running the event loop, and at the end of the list.
    QCOMPARE(devices()->addDevice(d4, true), 0);
    QCOMPARE(page.deviceItems()->items().size(), 4);
    QCOMPARE(page.deviceItems()->items().last()->getDevice(), d4);

    // A refused one (same address and port) never gets an item.
    NextModal add([](Dialog_Base* frame) {
        // The strings are name, address, port, user and password. The address and port are those
        // of d4, while the name is new, so it is the connection data that makes this a duplicate.
        fillAndAdd(frame, {"D5", "127.0.0.4", "6004", "admin", "pw"});
        // The dialog's own check refuses the duplicate and stays open.
        frame->closeDialog(-1);
    });
    // The click does not return until the modal dialog has closed, so the handler has to be set up
    // before it. Without a handler that closes the dialog the test would hang here.
    page.form()->Add_dev_Btn->click();
    QCOMPARE(add.title, LoadStringFromID(1201));
    QCOMPARE(page.deviceItems()->items().size(), 4);

    NextModal add2([](Dialog_Base* frame) { fillAndAdd(frame, {"D6", "127.0.0.6", "6006", "admin", "pw"}); });
    page.form()->Add_dev_Btn->click();
    QCOMPARE(page.deviceItems()->items().size(), 5);
    QCOMPARE(page.deviceItems()->items().last()->getDevice()->Name, QStringLiteral("D6"));

    // d4 must not be used after this call. QTRY_COMPARE runs the event loop while it waits, so the
    // item may disappear later than the device: the count goes from 5 back to 4.
    devices()->deleteDevices(QList<TQDevice*>{d4}, true);
    QTRY_COMPARE(page.deviceItems()->items().size(), 4);
}

void TestImportPage::editionButtons_data()
{
    QTest::addColumn<QString>("edition");
    // One character for each button in this fixed order, with "-" for a hidden one. "EI--G" means
    // that export, import file and group sort show while report and sort do not.
    QTest::addColumn<QString>("shown"); // export, import file, report, sort, group sort

    QTest::newRow("none") << "" << "-----";
    QTest::newRow("VUPO") << "VUPO" << "EIR--";
    QTest::newRow("KQ") << "KQ" << "EI-SG";
    QTest::newRow("QJ") << "QJ" << "----G";
    // The flags do not simply add up: the first alone gives "EIR--" and the second "----G", but
    // together the report button is gone.
    QTest::newRow("VUPO and QJ: no report") << "VUPO,QJ" << "EI--G";
    QTest::newRow("shared flag") << "neutral" << "EI-SG";
    // The added flag takes away all that the shared flag shows. The next row adds a third flag,
    // which brings back export and import file but neither of the sort buttons.
    QTest::newRow("shared flag and VUPOLM") << "neutral,VUPOLM" << "-----";
    QTest::newRow("VUPOLM and Tavol") << "neutral,VUPOLM,Tavol" << "EI---";
}

void TestImportPage::editionButtons()
{
    QFETCH(QString, edition);
    UserRightsEnv env;
    TQAppSettings* s = Model_ServiceLocator::getSettings();
    const QList<QPair<QString, bool*>> flags{{"VUPO", &s->bool_support_company_VUPO},
                                             {"KQ", &s->bool_support_company_KQ},
                                             {"QJ", &s->bool_support_company_QJ},
                                             {"neutral", &s->bool_support_company_neutral},
                                             {"VUPOLM", &s->bool_support_company_VUPOLM},
                                             {"Tavol", &s->bool_support_company_Tavol}};
    // Writes each flag, true or false, so nothing is left from another row. An empty edition
    // splits into one empty string, which matches no name, and so all are off. This has to happen
    // before the page is built.
    for (const auto& f : flags)
        *f.second = edition.split(',').contains(f.first);
    QVERIFY(UserRightsEnv::login(QStringLiteral("super")));
    Widget_Wizard_ImportGroup page;
    // isVisible() is true only when the widget and all its parents are shown, so without this call
    // each button would count as hidden.
    page.show();
    Ui_Widget_Wizard_ImportGroup* ui = page.form();
    QString shown;
    const QList<QPair<QWidget*, char>> buttons{{ui->m_pExportDevice, 'E'}, {ui->m_pImportDevice, 'I'},
                                               {ui->m_pExportReport, 'R'}, {ui->m_pSort, 'S'},
                                               {ui->SortGroup_Btn, 'G'}};
    for (const auto& b : buttons)
        shown += b.first->isVisible() ? QChar(b.second) : QChar('-');
    // The flags are reset before the comparison because QTEST leaves the function on a mismatch,
    // and the settings would then carry this edition further.
    for (const auto& f : flags)
        *f.second = false;
    QTEST(shown, "shown");
    QVERIFY(!ui->Device_comboBox->isVisible());
}

void TestImportPage::rights_data()
{
    QTest::addColumn<bool>("deviceOp");
    QTest::addColumn<bool>("groupOp");
    QTest::addColumn<QString>("enabled"); // add, found, export, import file, import, import all

    QTest::newRow("neither") << false << false << "------";
    QTest::newRow("devices only") << true << false << "AFEX--";
    QTest::newRow("groups only") << false << true << "----Ii";
    QTest::newRow("both") << true << true << "AFEXIi";
}

void TestImportPage::rights()
{
    QFETCH(bool, deviceOp);
    QFETCH(bool, groupOp);
    UserRightsEnv env;
    SearchStandIn search;
    TQSeamPart<DeviceLanSearch> searchPart(&search);
    {
        TQUser admin;
        admin.ID = env.adminId;
        admin.Type = TQUser::Administrator;
        TQUserBaseRight r(nullptr);
        r.DeviceOP = deviceOp;
        r.GroupOP = groupOp;
        // The rights are written straight to the database table, so they have to be stored before
        // the admin logs in and reads them.
        QVERIFY(TQUserBaseRightTable().setUserBaseRight(&admin, &r));
    }
    // Logging in again as the same user keeps the rights read before.
    QVERIFY(UserRightsEnv::login(QStringLiteral("super")));
    // The switch from super to admin makes this login read the stored rights anew. The next line
    // confirms that they arrived before the page is judged by them.
    QVERIFY(UserRightsEnv::login(QStringLiteral("admin")));
    QCOMPARE(Model_ServiceLocator::getCurUserRight()->isPermissionDevOP(), deviceOp);
    Widget_Wizard_ImportGroup page;
    Ui_Widget_Wizard_ImportGroup* ui = page.form();
    QString enabled;
    const QList<QPair<QPushButton*, char>> buttons{{ui->Add_dev_Btn, 'A'},      {ui->m_pShowOnlineDev, 'F'},
                                                   {ui->m_pExportDevice, 'E'},  {ui->m_pImportDevice, 'X'},
                                                   {ui->m_pImportBtn, 'I'},     {ui->m_pImporAllBtn, 'i'}};
    for (const auto& b : buttons)
        enabled += b.first->isEnabled() ? QChar(b.second) : QChar('-');
    QTEST(enabled, "enabled");

    // The slots check the right themselves.
    QMetaObject::invokeMethod(&page, "exportDevice");
    // init() removed the file before this row, so if it exists now, the slot wrote it. Invoking
    // the slot by name goes around the button, which is disabled without the right and would
    // swallow a click.
    QCOMPARE(QFile::exists(Widget_Wizard_ImportGroup::exportPath()), deviceOp);
    setTarget(page, groupIndex("G2"));
    QMetaObject::invokeMethod(&page, "importAll");
    QCOMPARE(placed("G2", "D1").size(), groupOp ? 2 : 0);
    // choose() returns false without a seeded device, so one is needed for the slot to get as far
    // as the account dialog.
    search.found("10.1.1.1", "");
    // Closes the account dialog as cancelled. Without the device right no dialog is expected and
    // the handler goes unused.
    NextModal cancel([](Dialog_Base* frame) { frame->closeDialog(-1); });
    QMetaObject::invokeMethod(&page, "showOnlineDev");
    // The search has to be stopped once even though the dialog was cancelled. Without the right it
    // is never started, so there is nothing to stop.
    QCOMPARE(search.stops, deviceOp ? 1 : 0);
}

void TestImportPage::foundDevices_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("found"); // address/ID
    // ID type 2 goes with a device whose address field holds the ID, type 0 with one that keeps
    // its network address.
    QTest::addColumn<QStringList>("added"); // name|address|ID type

    const QString id10 = "AB12345678";
    const QString id11 = "AB123456789";
    QTest::newRow("one, by ID of 10") << 0 << QStringList{"10.0.0.1/" + id10} << QStringList{"Cam|" + id10 + "|2"};
    QTest::newRow("one, by ID of 9: address")
        << 0 << QStringList{"10.0.0.1/AB1234567"} << QStringList{"Cam|10.0.0.1|0"};
    QTest::newRow("one, by address") << 1 << QStringList{"10.0.0.1/" + id10} << QStringList{"Cam|10.0.0.1|0"};
    QTest::newRow("two, by ID of 10 and 11")
        << 0 << QStringList{"10.0.0.1/" + id10, "10.0.0.2/" + id11}
        << QStringList{"10.0.0.1:6100|10.0.0.1|0", "10.0.0.2:6100|" + id11 + "|2"};
    QTest::newRow("two, by address") << 1 << QStringList{"10.0.0.1/" + id10, "10.0.0.2/" + id11}
                                     << QStringList{"10.0.0.1:6100|10.0.0.1|0", "10.0.0.2:6100|10.0.0.2|0"};
}

void TestImportPage::foundDevices()
{
    QFETCH(int, kind);
    QFETCH(QStringList, found);
    UserRightsEnv env;
    SearchStandIn search;
    search.kind = kind;
    TQSeamPart<DeviceLanSearch> searchPart(&search);
    for (const QString& f : found)
        search.found(f.section('/', 0, 0), f.section('/', 1));
    QVERIFY(UserRightsEnv::login(QStringLiteral("super")));
    Widget_Wizard_ImportGroup page;
    NextModal account([&](Dialog_Base* frame) {
        // A name is typed in for a single device alone. Address and port stay empty here, because
        // they come from the search result, and the same user and password go to all devices
        // found.
        fillAndAdd(frame, {found.size() == 1 ? QStringLiteral("Cam") : QString(), QString(), QString(), "admin", "pw"});
    });
    page.form()->m_pShowOnlineDev->click();
    QCOMPARE(search.shownTitle, LoadStringFromID(1212));
    QCOMPARE(account.title, LoadStringFromID(1201));
    QCOMPARE(search.stops, 1);
    QStringList added;
    // Skips the three devices of the environment. This relies on the model adding new devices at
    // the end, in the order they were found.
    for (TQDevice* d : devices()->toDeviceList().mid(3)) {
        added << QStringLiteral("%1|%2|%3").arg(d->Name, d->Address).arg(d->IDType);
        QCOMPARE(d->User, QStringLiteral("admin"));
        QCOMPARE(d->Password, QStringLiteral("pw"));
    }
    QTEST(added, "added");
    QCOMPARE(page.deviceItems()->items().size(), 3 + found.size());
}

void TestImportPage::statusReports()
{
    TQDevHubServices hubServices;
    // The hub services are registered before the environment is built and, since locals are
    // destroyed in reverse order, are still there when it is taken down.
    TQSeamPart<LocatorServices> hubPart(&hubServices);
    UserRightsEnv env(UserRightsEdition{false, true});
    QVERIFY(Model_ServiceLocator::msgDistributor());
    QTemporaryDir reports;
    Model_ServiceLocator::getSettings()->fileReport.setValue(reports.path());
    QVERIFY(UserRightsEnv::login(QStringLiteral("super")));
    Widget_Wizard_ImportGroup page;
    // The list is cut down to D1 and D2, so the number of requests is known: two commands for each
    // of two devices make four.
    page.deviceItems()->clear();
    TQDevice* d1 = deviceNamed("D1");
    TQDevice* d2 = deviceNamed("D2");
    page.deviceItems()->addItems({d1, d2});
    // Drops whatever the login and the page have sent so far, so that what is counted below comes
    // from the click.
    env.adapter().commands.clear();
    page.form()->m_pExportReport->click();
    QCOMPARE(env.adapter().commands.size(), size_t(4));
    // Pairs of subtype and type. The first two belong to one device and the last two repeat them
    // for the other.
    const int expected[][2] = {{614, 890}, {616, 890}, {614, 890}, {616, 890}};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(env.adapter().commands[size_t(i)].subtype, expected[i][0]);
        QCOMPARE(env.adapter().commands[size_t(i)].type, expected[i][1]);
    }
    QVERIFY(page.reportTimer()->isActive());
    QCOMPARE(page.reportTimer()->interval(), 5000);

    DevMsgDistributor* hub = Model_ServiceLocator::msgDistributor();
    // An all-zero report is enough, because the test looks at when the file is written and not at
    // what it says.
    QByteArray report(896, '\0');
    hub->RecordStatusReport(report.data(), int(report.size()), d1);
    // Ends the report of D1. D2 has not answered yet, so the timer must go on running. The second
    // call, after the report of D2, completes the set: the timer stops and one file holds both.
    hub->LastRecordReport();
    hub->RecordStatusReport(report.data(), int(report.size()), d2);
    QVERIFY(page.reportTimer()->isActive());
    hub->LastRecordReport();
    QVERIFY(!page.reportTimer()->isActive());
    QCOMPARE(QDir(reports.path()).entryList(QDir::Files).size(), 1);
    // The flags were cleared by the write: a late tick writes nothing more.
    page.OnTimeOut();
    QCOMPARE(QDir(reports.path()).entryList(QDir::Files).size(), 1);

    // Without the report right: nothing is sent.
    QVERIFY(UserRightsEnv::login(QStringLiteral("oper")));
    env.adapter().commands.clear();
    ToastCounter toasts;
    // Called directly, so the right has to be checked inside the method and not just by the state
    // of the button.
    page.ExportReport();
    QCOMPARE(toasts.texts(), QStringList{QStringLiteral("You have no permition!")});
    QVERIFY(env.adapter().commands.empty());
}

void TestImportPage::exportFile()
{
    UserRightsEnv env;
    QVERIFY(UserRightsEnv::login(QStringLiteral("super")));
    // The umlaut takes two bytes in UTF-8, so the password is longer in bytes than in characters.
    // It has to survive enciphering and deciphering unchanged.
    deviceNamed("D1")->Password = QStringLiteral("pässwort");
    Widget_Wizard_ImportGroup page;
    // A device in no group is not written.
    auto* d4 = new TQDevice;
    d4->Name = "D4";
    d4->Address = "127.0.0.4";
    d4->Port = 6004;
    QCOMPARE(devices()->addDevice(d4, true), 0);
    ToastCounter toasts;
    page.form()->m_pExportDevice->click();
    const QString path = Widget_Wizard_ImportGroup::exportPath();
    QCOMPARE(path, m_home.filePath("Device.xml"));
    QCOMPARE(toasts.texts().size(), 1);
    // Qt reports the rights of the current user next to those of the owner, so the user bits are
    // masked out. What remains must be read and write for the owner, with nothing for group or
    // others.
    QCOMPARE(QFile(path).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
             QFile::ReadOwner | QFile::WriteOwner);

    const QDomElement root = fileRoot(path);
    QCOMPARE(root.tagName(), QStringLiteral("tree"));
    QStringList names;
    // Puts tag, name and number of attributes into one string. Six attributes describe the
    // connection and each channel adds one: D1 and D2 with two channels have 8, D3 with one has 7.
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        names << e.tagName() + ":" + e.attribute("DeviceName") + ":" + QString::number(e.attributes().size());
    QCOMPARE(names, QStringList({"NO:D1:8", "NO:D2:8", "NO:D3:7"}));
    const QDomElement d1 = root.firstChildElement();
    QCOMPARE(d1.attribute("IP"), QStringLiteral("127.0.0.1"));
    QCOMPARE(d1.attribute("MediaPort"), QStringLiteral("6001"));
    QCOMPARE(d1.attribute("encode"), QStringLiteral("1"));
    QCOMPARE(d1.attribute("channel1"), QStringLiteral("D1-1"));
    QCOMPARE(d1.attribute("channel2"), QStringLiteral("D1-2"));
    // 44 characters is the Base64 length of 32 bytes: 11 groups of 4. The short password here
    // gives the full length, so the size of the text does not show how long the password is.
    QCOMPARE(d1.attribute("Password").size(), 44);
    QCOMPARE(DeviceListCipher::decipherPassword(d1.attribute("Password")), QStringLiteral("pässwort"));
    // The operator learns what the file holds and what it left out.
    QCOMPARE(m_notices.told,
             QStringList{LoadStringFromID(2090) + "|" + LoadStringFromID(4425).arg(path).arg(3).arg(3) + "\n"
                         + LoadStringFromID(4426).arg("\"D4\" (127.0.0.4)")});
}

void TestImportPage::exportFailureIsTold()
{
    UserRightsEnv env;
    QVERIFY(UserRightsEnv::login(QStringLiteral("super")));
    Widget_Wizard_ImportGroup page;
    // A directory under the name of the export file makes the write fail whatever rights the test
    // runs with, which a read-only file would not do for a superuser.
    QVERIFY(QDir(m_home.path()).mkdir("Device.xml"));
    ToastCounter toasts;
    page.form()->m_pExportDevice->click();
    // No toast with a path that holds no list, no file, and the reason.
    QVERIFY(toasts.texts().isEmpty());
    QVERIFY(QFileInfo(Widget_Wizard_ImportGroup::exportPath()).isDir());
    // No file may remain, not even a partly written one. This looks at the whole home directory,
    // so tests that leave other files there, such as bad.xml or list.xml, have to be declared
    // after this one.
    QCOMPARE(QDir(m_home.path()).entryList(QDir::Files), QStringList());
    QCOMPARE(m_notices.told.size(), 1);
    const QString told = m_notices.told.first();
    // The reason in the brackets comes from the system and can differ, so just the text before the
    // first bracket is compared. The check below then makes sure that the brackets are not empty.
    QVERIFY2(told.startsWith(LoadStringFromID(2090) + "|" + LoadStringFromID(4428).arg(page.exportPath(), "")
                                                                 .section('(', 0, 0)),
             qPrintable(told));
    QVERIFY2(!told.endsWith("()."), qPrintable(told));
}

void TestImportPage::importFile()
{
    UserRightsEnv env;
    QVERIFY(UserRightsEnv::login(QStringLiteral("super")));
    Widget_Wizard_ImportGroup page;
    // Stands in for the file dialog, which would block the test. The function is called at each
    // import, so it can be exchanged later on the same page.
    page.setImportFileChooser([] { return Widget_Wizard_ImportGroup::exportPath(); });
    TQDevice* d1 = deviceNamed("D1");
    d1->Password = QStringLiteral("pw1");
    // D1 placed twice: written twice.
    QCOMPARE(groups()->importDevice(d1, groupIndex("G2")), 1);
    page.form()->m_pExportDevice->click();
    // Three devices, with D1 written once for each of its two placements, give four elements.
    QCOMPARE(fileRoot(Widget_Wizard_ImportGroup::exportPath()).childNodes().size(), 4);

    // Into the installation that wrote it: every element is a duplicate,
    // and the operator is told so.
    const QString path = Widget_Wizard_ImportGroup::exportPath();
    page.form()->m_pImportDevice->click();
    QCOMPARE(devices()->toDeviceList().size(), 3);
    // The list holds the import's notice alone: an export that leaves nothing out adds none.
    // Strings 4417 and 4418 carry the numbers of added and duplicate devices, here 0 and 4.
    QCOMPARE(m_notices.told, QStringList{LoadStringFromID(2091) + "|" + LoadStringFromID(4416).arg(path) + "\n"
                                         + LoadStringFromID(4417).arg(0) + "\n" + LoadStringFromID(4418).arg(4)});

    // Without D1: it comes back once, with its connection data only.
    devices()->deleteDevices(QList<TQDevice*>{d1}, true);
    QCOMPARE(devices()->toDeviceList().size(), 2);
    // The file still names D1 twice. The first element adds it, and the second is then a duplicate
    // like D2 and D3, so the count is 3 and not 4.
    page.form()->m_pImportDevice->click();
    QCOMPARE(devices()->toDeviceList().size(), 3);
    TQDevice* back = deviceNamed("D1");
    QVERIFY(back);
    QCOMPARE(back->Address, QStringLiteral("127.0.0.1"));
    QCOMPARE(back->Port, quint16(6001));
    QCOMPARE(back->Password, QStringLiteral("pw1"));
    QCOMPARE(back->IDType, 0);
    // The import restores the device but not its placement, so D1 has an item in the list and
    // stands in no group.
    QVERIFY(placed("G1", "D1").isEmpty());
    QVERIFY(itemOf(page, "D1"));

    // A file that is not XML changes nothing.
    QFile bad(m_home.filePath("bad.xml"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("<tree><NO DeviceName='X'>");
    bad.close();
    page.setImportFileChooser([&] { return bad.fileName(); });
    page.form()->m_pImportDevice->click();
    QCOMPARE(devices()->toDeviceList().size(), 3);
    QCOMPARE(m_notices.told.last(), LoadStringFromID(2091) + "|" + LoadStringFromID(4412).arg(bad.fileName()).arg(1));
}

// Bad device list files, each with what the import adds and what the
// operator is told ("%f" stands for the file). The last row exports first.
void TestImportPage::badFiles_data()
{
    QTest::addColumn<QByteArray>("xml"); // empty: the page's own export
    QTest::addColumn<QStringList>("added"); // name|address|port|password
    QTest::addColumn<QStringList>("told");

    const QString header = LoadStringFromID(4416).arg("%f");
    const QString one = LoadStringFromID(4417).arg(1);
    // A complete and valid element, used to show whether good entries survive next to bad ones.
    // With encode='0' the password is taken as it stands, whereas exported files have "1" and an
    // enciphered password.
    const QByteArray n1 = "<NO DeviceName='N1' IP='10.0.0.1' MediaPort='6001' UserName='u' Password='p' encode='0'/>";
    QTest::newRow("comment, instruction and text")
        << "<!-- exported -->\n<tree>\n<!-- hall -->\n<?tq x?>\nloose text\n" + n1 + "\n</tree>\n"
        << QStringList{"N1|10.0.0.1|6001|p"} << QStringList{header + "\n" + one};
    QTest::newRow("text alone") << QByteArray("<tree>devices: none</tree>") << QStringList{}
                                << QStringList{LoadStringFromID(4424).arg("%f")};
    // The element inside is valid, but under a root other than "tree" nothing is read, and the
    // message names the root that was found.
    QTest::newRow("foreign root") << "<Logs>\n" + n1 + "\n</Logs>" << QStringList{}
                                  << QStringList{LoadStringFromID(4414).arg("%f", "Logs")};
    QTest::newRow("truncated") << "<tree>\n" + n1 + "\n" + n1.left(40) << QStringList{}
                               << QStringList{LoadStringFromID(4412).arg("%f").arg(3)};
    // The expected text includes the XML parser's own wording, so this row depends on how the Qt
    // in use phrases that error.
    QTest::newRow("garbage") << QByteArray::fromHex("1f8b0800000000000003") << QStringList{}
                             << QStringList{LoadStringFromID(4413).arg("%f").arg(1).arg(1).arg(
                                    "Encountered incorrectly encoded content.")};
    // Built from "" and so empty but not null. badFiles() tests isNull(), so this really writes an
    // empty file, while a default QByteArray() selects the export.
    QTest::newRow("empty") << QByteArray("") << QStringList{} << QStringList{LoadStringFromID(4411).arg("%f")};
    QTest::newRow("bad ports")
        << "<tree>\n<NO DeviceName='Far' IP='10.0.0.2' MediaPort='99999'/>\n"
           "<NO DeviceName='Minus' IP='10.0.0.3' MediaPort='-1'/>\n"
           "<NO DeviceName='Word' IP='10.0.0.4' MediaPort='abc'/>\n"
           "<NO DeviceName='Nowhere' MediaPort='6005'/>\n" + n1 + "\n</tree>"
        << QStringList{"N1|10.0.0.1|6001|p"}
        << QStringList{header + "\n" + one + "\n"
                       + LoadStringFromID(4420).arg(2).arg("Far", "10.0.0.2", "99999") + "\n"
                       + LoadStringFromID(4420).arg(3).arg("Minus", "10.0.0.3", "-1") + "\n"
                       + LoadStringFromID(4420).arg(4).arg("Word", "10.0.0.4", "abc") + "\n"
                       + LoadStringFromID(4421).arg(5).arg("Nowhere")};
    // D1 is known already and the second N1 repeats the first, so one device is added and two are
    // counted as duplicates.
    QTest::newRow("re-import: devices listed already")
        << "<tree><NO DeviceName='D1' IP='127.0.0.1' MediaPort='6001'/>" + n1 + n1 + "</tree>"
        << QStringList{"N1|10.0.0.1|6001|p"}
        << QStringList{header + "\n" + one + "\n" + LoadStringFromID(4418).arg(2)};
    // The export leaves out the password that is too long, and D1 comes back with an empty one. D2
    // and D3 are the two duplicates. The first text belongs to the export and the second to the
    // import.
    QTest::newRow("a long password on export")
        << QByteArray() << QStringList{"D1|127.0.0.1|6001|"}
        << QStringList{LoadStringFromID(4425).arg("%e").arg(3).arg(3) + "\n"
                           + LoadStringFromID(4426).arg("\"D4\" (127.0.0.4)") + "\n"
                           + LoadStringFromID(4427).arg("\"D1\" (127.0.0.1)"),
                       LoadStringFromID(4416).arg("%e") + "\n" + one + "\n" + LoadStringFromID(4418).arg(2)};
}

void TestImportPage::badFiles()
{
    QFETCH(QByteArray, xml);
    QFETCH(QStringList, added);
    QFETCH(QStringList, told);
    UserRightsEnv env;
    QVERIFY(UserRightsEnv::login(QStringLiteral("super")));
    Widget_Wizard_ImportGroup page;
    const QString exported = Widget_Wizard_ImportGroup::exportPath();
    QString file = m_home.filePath("list.xml");
    if (xml.isNull()) {
        // 33 bytes do not fit the password block; D4 stands in no group.
        deviceNamed("D1")->Password = QString(33, 'x');
        auto* d4 = new TQDevice;
        d4->Name = "D4";
        d4->Address = "127.0.0.4";
        d4->Port = 6004;
        QCOMPARE(devices()->addDevice(d4, true), 0);
        page.form()->m_pExportDevice->click();
        // D1 is deleted after the export, so the import has a device to bring back and its
        // password can be compared.
        devices()->deleteDevices(QList<TQDevice*>{deviceNamed("D1")}, true);
        file = exported;
    } else {
        QFile f(file);
        // The file object lives in this block, so it is closed and its data written out before the
        // page reads it.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(xml);
    }
    const QList<TQDevice*> before = devices()->toDeviceList();
    page.setImportFileChooser([&] { return file; });
    page.form()->m_pImportDevice->click();

    QStringList got;
    // New devices are told apart by pointer and not by name, so an existing device changed by an
    // import would not show up here.
    for (TQDevice* d : devices()->toDeviceList())
        if (!before.contains(d))
            got << QStringList{d->Name, d->Address, QString::number(d->Port), d->Password}.join('|');
    QCOMPARE(got, added);
    QStringList expected;
    for (int i = 0; i < told.size(); ++i) {
        // In the row that exports, the first notice comes from the export and has title 2090. All
        // others come from the import and have 2091.
        const bool exporting = xml.isNull() && i == 0;
        expected << LoadStringFromID(exporting ? 2090 : 2091) + "|"
                        + QString(told[i]).replace("%f", file).replace("%e", exported);
    }
    QCOMPARE(m_notices.told, expected);
    // Every new device has its item.
    for (TQDevice* d : devices()->toDeviceList())
        QVERIFY(itemOf(page, d->Name));
}

// A file long enough to take a while shows how far the import is, in a
// frame that closes by itself; Cancel stops it after the slice under way.
void TestImportPage::longFileShowsProgress()
{
    UserRightsEnv env;
    QVERIFY(UserRightsEnv::login(QStringLiteral("super")));
    Widget_Wizard_ImportGroup page;
    QList<DeviceListEntry> entries;
    constexpr int Entries = 50;
    constexpr int Slice = 20;
    for (int i = 0; i < Entries; ++i) {
        DeviceListEntry e;
        e.name = QStringLiteral("Cam %1").arg(i);
        e.address = QStringLiteral("10.1.%1.%2").arg(i / 250).arg(i % 250);
        e.port = 6000;
        e.password = QStringLiteral("pw");
        entries << e;
    }
    const QString file = m_home.filePath("long.xml");
    QVERIFY(DeviceListFile::write(file, entries));
    page.setImportFileChooser([&] { return file; });
    // Both values are static and apply to every import in the process, so they are saved here and
    // put back at the end.
    const qint64 previous = DeviceListImport::progressFrom();
    const int previousSlice = DeviceListImport::sliceSize();
    // With the limit set to the exact size of this file, the import has to show its progress
    // although the file is small.
    DeviceListImport::setProgressFrom(QFileInfo(file).size());
    DeviceListImport::setSliceSize(Slice);

    // The order matters. The cancelled pass leaves 20 devices behind, and the second pass counts
    // on them: 50 entries give 30 new devices and 20 duplicates.
    for (const bool cancel : {true, false}) {
        QStringList seen;
        int shownMax = -1;
        NextModal watch([&](Dialog_Base* frame) {
            auto* progress = qobject_cast<DeviceImportProgress*>(frame->getMainWidget());
            QVERIFY(progress);
            // The progress widget is the context of the connection, which therefore ends with it.
            // Its pointer is captured by value because it is a local of the outer lambda, while
            // the test's own variables are captured by reference.
            QObject::connect(progress->progressBar(), &QProgressBar::valueChanged, progress, [&, progress](int v) {
                // The text before the first colon names the phase and the rest changes with the
                // count. Repeats of the same phase are dropped, so seen ends up as the order of
                // phases: reading, then adding.
                const QString text = progress->messageLabel()->text();
                if (seen.isEmpty() || seen.last() != text.section(':', 0, 0))
                    seen << text.section(':', 0, 0);
                shownMax = v == progress->progressBar()->maximum() ? v : shownMax;
                // Cancels in the adding phase and not while reading, so that there are added
                // devices to keep. The check for an enabled button stops a second click on later
                // values.
                if (cancel && text.startsWith(LoadStringFromID(4430).section(':', 0, 0))
                    && progress->cancelButton()->isEnabled())
                    progress->cancelButton()->click();
            });
        });
        // Returns when the import has ended and the frame has closed itself, so the results can be
        // checked right away.
        page.form()->m_pImportDevice->click();
        QCOMPARE(watch.title, LoadStringFromID(2091));
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        const QString reading = LoadStringFromID(4429).arg(file);
        QCOMPARE(seen.first(), reading.section(':', 0, 0));
        QCOMPARE(seen.last(), LoadStringFromID(4430).section(':', 0, 0));
        if (cancel) {
            // Stopped after the first slice: those devices stay.
            QCOMPARE(devices()->toDeviceList().size(), 3 + Slice);
            QCOMPARE(m_notices.told.last(),
                     LoadStringFromID(2091) + "|" + LoadStringFromID(4416).arg(file) + "\n"
                         + LoadStringFromID(4423).arg(Slice).arg(Entries) + "\n" + LoadStringFromID(4417).arg(Slice));
        } else {
            // The bar must have reached its maximum, which equals the number of entries.
            // Duplicates count as handled too.
            QCOMPARE(shownMax, Entries);
            QCOMPARE(devices()->toDeviceList().size(), 3 + Entries);
            QCOMPARE(page.deviceItems()->items().size(), 3 + Entries);
            QCOMPARE(m_notices.told.last(),
                     LoadStringFromID(2091) + "|" + LoadStringFromID(4416).arg(file) + "\n"
                         + LoadStringFromID(4417).arg(Entries - Slice) + "\n" + LoadStringFromID(4418).arg(Slice));
        }
    }
    DeviceListImport::setProgressFrom(previous);
    DeviceListImport::setSliceSize(previousSlice);
}

// Devices an import made and the operator deleted take their call gates
// with them once the event loop has run (an address sanitizer build also
// reports any object left).
void TestImportPage::importedDevicesLeaveNothingBehind()
{
    UserRightsEnv env;
    QVERIFY(UserRightsEnv::login(QStringLiteral("super")));
    Widget_Wizard_ImportGroup page;
    QList<DeviceListEntry> entries;
    for (int i = 0; i < 5; ++i) {
        DeviceListEntry e;
        e.name = QStringLiteral("Cam %1").arg(i);
        e.address = QStringLiteral("10.2.0.%1").arg(i + 1);
        e.port = 6000;
        entries << e;
    }
    const QString file = m_home.filePath("five.xml");
    QVERIFY(DeviceListFile::write(file, entries));
    page.setImportFileChooser([&] { return file; });
    const QList<TQDevice*> before = devices()->toDeviceList();
    page.form()->m_pImportDevice->click();
    QList<TQDevice*> imported;
    // Weak pointers watch the gates without keeping them alive; a shared pointer here would itself
    // stop them from going away.
    std::vector<std::weak_ptr<TQDeviceCallGate>> gates;
    for (TQDevice* d : devices()->toDeviceList()) {
        if (before.contains(d))
            continue;
        imported << d;
        gates.push_back(d->callGate());
        QVERIFY(itemOf(page, d->Name));
    }
    // Also makes sure that the check of the gates below does not pass on an empty list.
    QCOMPARE(imported.size(), 5);
    // The pointers in the list must not be used from here on. What follows looks at the number of
    // items and the weak pointers.
    devices()->deleteDevices(imported, true);
    QTRY_COMPARE(page.deviceItems()->items().size(), 3);
    // The gates may be released later than the devices, so this runs the event loop until all five
    // have expired or the wait times out.
    QTRY_VERIFY(std::all_of(gates.begin(), gates.end(), [](const auto& g) { return g.expired(); }));
}

void TestImportPage::pageOpensFromTheShell()
{
    UserRightsEnv env;
    // The catalog is shared by the whole process, so the pages are installed just when the entry
    // is not there yet.
    if (!PageCatalog::find(QStringLiteral("import")))
        DevicesPages::install();
    QVERIFY(UserRightsEnv::login(QStringLiteral("super")));
    Window_Main main;
    auto* page = qobject_cast<Widget_Wizard_ImportGroup*>(main.openPage(QStringLiteral("import")));
    QVERIFY(page);
    // The page has to know the window that opened it, since it was created through the catalog and
    // not by the test.
    QCOMPARE(page->getParent1(), &main);
    const PageCatalog::Entry* entry = PageCatalog::find(QStringLiteral("import"));
    QCOMPARE(entry->viewType, 3);
    QCOMPARE(entry->icon, QStringLiteral("importgroup"));
    QCOMPARE(entry->title(), LoadStringFromID(1308));
    // Opening the page a second time must return the same object and not build another.
    QCOMPARE(main.openPage(QStringLiteral("import")), page);
}

// Supplies main() with a QApplication, which widgets need. The moc output is included below
// because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestImportPage)
#include "tst_import_page.moc"
