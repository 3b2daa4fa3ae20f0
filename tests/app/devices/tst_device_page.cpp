// The device list page over a real database (devices D1, D2, D3 on a fake
// adapter; users super, admin with the configuration right on D1, and oper
// made by admin): its buttons by right, selection and login, adding,
// modifying and deleting through the devices model, devices found on the
// network through a stand-in search, and the page reached from the shell.
#include "DevicePageSupport.h"
#include "UserRightsEnv.h"

#include "ui_Widget_Device_Add.h"
#include "ui_Widget_DeviceManagement.h"

#include <DeviceLanSearch.h>
#include <DevicesPages.h>
#include <PageCatalog.h>
#include <ShellDialogs.h>
#include <TQCurUserRight.h>
#include <TQDevicesModel.h>
#include <TQDevicesModelHooks.h>
#include <TabBar.h>
#include <Widget_DeviceManagement.h>
#include <Widget_Device_Add.h>
#include <WindowStatus.h>
#include <Widget_Status.h>
#include <Window_Main.h>

#include <QItemSelectionModel>
#include <QTemporaryDir>
#include <QToolTip>
#include <QTest>

namespace {

// Answers yes for each device, so a delete goes on to the model's second question without any view
// really using the device.
class InUse : public TQDevicesModelHooks
{
public:
    bool realDevIsInUse(TQDevice*) override { return true; }
};

// Takes the place of the model's question box. It keeps each message in order and returns the
// preset answer, so a test can count the questions and switch between yes and no from one delete
// to the next.
class CountingQuestion : public TQModelQuestion
{
public:
    bool ask(const QString& message) override
    {
        asked.append(message);
        return answer;
    }
    QStringList asked;
    bool answer = true;
};

// Found devices the search page would hand over; the test owns them.
class SearchStandIn : public DeviceLanSearch
{
public:
    bool offered() const override { return true; }
    bool choose(const QString& title, QList<TQDevice*>& selected) override
    {
        // The title is kept for the test to compare later. An empty choice returns false, which is
        // how the page learns that there is nothing to add.
        shownTitle = title;
        selected = chosen;
        return !chosen.isEmpty();
    }
    void stop() override { ++stops; }

    // Builds a device as a search would report it. SearchText gets an "ID-" prefix, so it differs
    // from the address:port name the page is expected to give. The returned pointer stays owned by
    // this object.
    TQDevice* found(const QString& address, int port, int channels)
    {
        auto* d = new TQDevice;
        d->Address = address;
        d->Port = quint16(port);
        d->ChannelNum = quint32(channels);
        d->SearchText = QStringLiteral("ID-") + address;
        m_owned.emplace_back(d);
        return d;
    }

    QList<TQDevice*> chosen;
    QString shownTitle;
    int stops = 0;

private:
    std::vector<std::unique_ptr<TQDevice>> m_owned;
};

// Names in the order of the device list. Comparing the whole list catches a missing, an extra and
// a misplaced device at once.
QStringList names()
{
    QStringList out;
    for (TQDevice* d : devices()->toDeviceList())
        out << d->Name;
    return out;
}

// Posts the status after which the tests expect Remote to become available for the device. The
// name must exist already, so a UserRightsEnv has to be set up first.
void online(const QString& name)
{
    FakeDeviceAdapter::postStatus(deviceNamed(name), 101);
}

} // namespace

// Each slot builds its own UserRightsEnv, so devices added, renamed or deleted in one test are not
// counted on by the next. A slot with a _data partner runs once for each row of that table.
class TestDevicePage : public QObject
{
    Q_OBJECT
private slots:
    void buttons_data();
    void buttons();
    void slotsCheckTheRights();
    void addLogsInAndFollowsTheLogin();
    void modifyLogsInAgainOnlyForNewAccess();
    void deleteAsksTwiceForADeviceInUse();
    void foundDevices_data();
    void foundDevices();
    void pageOpensFromTheShell();
    void savedLayoutRestoresThePage();
};

void TestDevicePage::buttons_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<bool>("online");
    QTest::addColumn<QString>("enabled"); // add, online, modify, delete, remote

    QTest::newRow("super, nothing selected") << "super" << QStringList() << true << "AO---";
    QTest::newRow("super, D1 online") << "super" << QStringList{"D1"} << true << "AOMDR";
    // Modify and Delete work on the stored entry and need no connection; only Remote drops out
    // while the device is not online.
    QTest::newRow("super, D1 connecting") << "super" << QStringList{"D1"} << false << "AOMD-";
    // Delete takes several rows at once, while Modify and Remote need exactly one.
    QTest::newRow("super, two rows") << "super" << QStringList{"D1", "D2"} << true << "AO-D-";
    // admin has no right to change devices, only to configure D1.
    QTest::newRow("admin, D1: config right") << "admin" << QStringList{"D1"} << true << "----R";
    QTest::newRow("admin, D2: no config right") << "admin" << QStringList{"D2"} << true << "-----";
    QTest::newRow("oper, D1") << "oper" << QStringList{"D1"} << true << "-----";
}

void TestDevicePage::buttons()
{
    QFETCH(QString, login);
    QFETCH(QStringList, selected);
    QFETCH(bool, online);
    UserRightsEnv env;
    RemoteConfigStandIn remote;
    TQSeamPart<ShellDialogs> remotePart(&remote);
    SearchStandIn search;
    TQSeamPart<DeviceLanSearch> searchPart(&search);
    // The leading :: is needed because the fetched bool hides the helper function of the same
    // name.
    if (online) {
        ::online(QStringLiteral("D1"));
        ::online(QStringLiteral("D2"));
    }
    QVERIFY(UserRightsEnv::login(login));
    Widget_DeviceManagement page;
    Ui_Widget_DeviceManagement* ui = page.form();
    // isHidden is used and not isVisible because the page is never shown here: isVisible would be
    // false for every button, while isHidden tells only whether one was hidden explicitly.
    QVERIFY(!ui->m_pBtnRemote->isHidden());
    QVERIFY(!ui->m_pBtnOnlineDevice->isHidden());
    QVERIFY(ui->m_pEdtSearch->isHidden());
    select(page, selected);
    // One letter for each enabled button and a dash for each disabled one, in the order of the
    // data column; super with D1 online gives "AOMDR". The first part is wrapped in a QString so
    // that the plus signs join text and do not add character codes.
    const QString got = QString(ui->m_pBtnAdd->isEnabled() ? 'A' : '-')
                        + (ui->m_pBtnOnlineDevice->isEnabled() ? 'O' : '-') + (ui->m_pBtnModify->isEnabled() ? 'M' : '-')
                        + (ui->m_pBtnDelete->isEnabled() ? 'D' : '-') + (ui->m_pBtnRemote->isEnabled() ? 'R' : '-');
    QTEST(got, "enabled");

    // A new login clears the selection and its buttons.
    QVERIFY(UserRightsEnv::login(login));
    QVERIFY(!ui->m_pBtnModify->isEnabled());
    QVERIFY(!ui->m_pBtnDelete->isEnabled());
    QVERIFY(page.form()->m_pDeviceTable->selectionModel()->selectedRows().isEmpty());
}

// Calls the slots directly, past the disabled buttons, so each slot has to check the right itself.
void TestDevicePage::slotsCheckTheRights()
{
    UserRightsEnv env;
    RemoteConfigStandIn remote;
    TQSeamPart<ShellDialogs> remotePart(&remote);
    // Both devices are online, so a refusal below can only come from the missing right and not
    // from the connection.
    online(QStringLiteral("D1"));
    online(QStringLiteral("D2"));
    {
        // Without the device right nothing opens, whatever reaches the slots.
        QVERIFY(UserRightsEnv::login(QStringLiteral("oper")));
        Widget_DeviceManagement page;
        select(page, {QStringLiteral("D1")});
        ToastCounter toasts;
        // Expected never to run. If a dialog did open, it would be confirmed and its title
        // recorded, so the empty title, the single toast and the unchanged names together show
        // that nothing got through.
        NextModal none([](Dialog_Base* frame) { answerBox(frame, true); });
        page.addDevice();
        page.modifyDevice();
        page.deleteDevice();
        page.remoteConfiguration();
        QCOMPARE(none.title, QString());
        QCOMPARE(toasts.texts(), QStringList{LoadStringFromID(941)});
        QCOMPARE(names(), QStringList({"D1", "D2", "D3"}));
        QVERIFY(remote.opened.isEmpty());
    }
    {
        // Configuration needs the right on that device, and the device online.
        QVERIFY(UserRightsEnv::login(QStringLiteral("admin")));
        Widget_DeviceManagement page;
        // D2 is online but admin may not configure it, so nothing opens. The same call with D1
        // selected then opens exactly that device.
        select(page, {QStringLiteral("D2")});
        page.remoteConfiguration();
        QVERIFY(remote.opened.isEmpty());
        select(page, {QStringLiteral("D1")});
        page.remoteConfiguration();
        QCOMPARE(remote.opened, QList<TQDevice*>{deviceNamed(QStringLiteral("D1"))});
        // The selection stays on D1 and only its status changes, so the last call is refused for
        // the connection alone: one toast, and still one opened entry.
        deviceNamed(QStringLiteral("D1"))->setDevStatus(TQDevice::DEV_CONNECTING);
        ToastCounter toasts;
        page.remoteConfiguration();
        QCOMPARE(toasts.texts(), QStringList{LoadStringFromID(945)});
        QCOMPARE(remote.opened.size(), 1);
    }
}

void TestDevicePage::addLogsInAndFollowsTheLogin()
{
    UserRightsEnv env;
    RemoteConfigStandIn remote;
    TQSeamPart<ShellDialogs> remotePart(&remote);
    QVERIFY(UserRightsEnv::login(QStringLiteral("super")));
    Widget_DeviceManagement page;
    // Logins are counted from here, so those started during the setup do not matter.
    const int starts = env.adapter().starts;
    NextModal add([](Dialog_Base* frame) {
        fillAndAdd(frame, {"Gate", " 10.0.0.5", "8000", "admin", "gate-pass"});
    });
    QTest::mouseClick(page.form()->m_pBtnAdd, Qt::LeftButton);
    QCOMPARE(add.title, LoadStringFromID(937));
    TQDevice* gate = deviceNamed(QStringLiteral("Gate"));
    QVERIFY(gate);
    QCOMPARE(gate->Address, QStringLiteral("10.0.0.5"));
    QCOMPARE(env.adapter().starts, starts + 1);
    QCOMPARE(env.adapter().host, QByteArray("10.0.0.5"));
    QCOMPARE(env.scalar(QStringLiteral("SELECT Port FROM TDevice WHERE Name = 'Gate'")).toInt(), 8000);
    // The login has been started but not answered, so Remote is still off. The test never selects
    // Gate itself; the check after the status relies on the page having selected the added row.
    QVERIFY(!page.form()->m_pBtnRemote->isEnabled());
    // The new device's login enables Remote for a user who may configure it.
    FakeDeviceAdapter::postStatus(gate, 101);
    QVERIFY(page.form()->m_pBtnRemote->isEnabled());

    // A duplicate the dialog sees is refused in the dialog; Cancel then adds
    // nothing.
    NextModal again([](Dialog_Base* frame) {
        fillAndAdd(frame, {"Gate 2", "10.0.0.5", "8000", "admin", ""});
        auto* dialog = qobject_cast<Widget_Device_Add*>(frame->getMainWidget());
        QCOMPARE(QToolTip::text(), LoadStringFromID(960));
        dialog->form()->m_pBtnCancel->click();
    });
    page.addDevice();
    QCOMPARE(names(), QStringList({"D1", "D2", "D3", "Gate"}));
}

void TestDevicePage::modifyLogsInAgainOnlyForNewAccess()
{
    UserRightsEnv env;
    RemoteConfigStandIn remote;
    TQSeamPart<ShellDialogs> remotePart(&remote);
    online(QStringLiteral("D1"));
    QVERIFY(UserRightsEnv::login(QStringLiteral("super")));
    Widget_DeviceManagement page;
    select(page, {QStringLiteral("D1")});
    QVERIFY(page.form()->m_pBtnRemote->isEnabled());
    // Baseline for the whole test: the rename must leave it unchanged, the new password adds one,
    // and the cancelled dialog at the end adds nothing more.
    const int starts = env.adapter().starts;

    // A new name alone: stored, no new login, Remote stays.
    NextModal rename([](Dialog_Base* frame) { fillAndAdd(frame, {"Door", QString(), QString(), QString(), QString()}); });
    page.modifyDevice();
    QCOMPARE(rename.title, LoadStringFromID(942));
    QCOMPARE(env.adapter().starts, starts);
    QVERIFY(deviceNamed(QStringLiteral("Door")));
    QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM TDevice WHERE Name = 'Door'")).toInt(), 1);
    QVERIFY(page.form()->m_pBtnRemote->isEnabled());

    // A new password: a new login; Remote waits for it.
    select(page, {QStringLiteral("Door")});
    NextModal password([](Dialog_Base* frame) {
        fillAndAdd(frame, {QString(), QString(), QString(), QString(), "new-pass"});
    });
    page.modifyDevice();
    QCOMPARE(env.adapter().starts, starts + 1);
    QCOMPARE(env.adapter().password, QByteArray("new-pass"));
    // The device was online before the change, so Remote being off shows that the earlier login no
    // longer counts.
    QVERIFY(!page.form()->m_pBtnRemote->isEnabled());
    FakeDeviceAdapter::postStatus(deviceNamed(QStringLiteral("Door")), 101);
    QVERIFY(page.form()->m_pBtnRemote->isEnabled());

    // A double-click on a row opens the same dialog; Cancel changes nothing.
    QTableView* table = page.form()->m_pDeviceTable;
    // The page is shown at a fixed size because the row's rectangle and the mouse events on the
    // viewport need a table that has been laid out.
    page.resize(800, 400);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    NextModal cancel([](Dialog_Base* frame) { frame->closeDialog(); });
    // The index is taken from the table's own model, since visualRect accepts only indexes of the
    // model the view shows.
    const QRect cell = table->visualRect(table->model()->index(0, TQDevicesModel::NameColumn));
    // A double-click is a press and a release, then the double-click.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(cancel.title, LoadStringFromID(942));
    QCOMPARE(env.adapter().starts, starts + 1);
}

// Two questions guard a delete: first the page's box for the whole selection, then the model's
// question for each device in use.
void TestDevicePage::deleteAsksTwiceForADeviceInUse()
{
    UserRightsEnv env;
    InUse inUse;
    TQSeamPart<TQDevicesModelHooks> inUsePart(&inUse);
    CountingQuestion question;
    TQSeamPart<TQModelQuestion> questionPart(&question);
    QVERIFY(UserRightsEnv::login(QStringLiteral("super")));
    Widget_DeviceManagement page;

    // Cancel at the first question: nothing asked further, nothing deleted.
    select(page, {QStringLiteral("D1"), QStringLiteral("D3")});
    NextModal no([](Dialog_Base* frame) { answerBox(frame, false); });
    page.deleteDevice();
    QCOMPARE(no.title, LoadStringFromID(944));
    QVERIFY(question.asked.isEmpty());

    // Yes, then each device in use asks again; D3 is kept.
    question.answer = false;
    NextModal yes([](Dialog_Base* frame) { answerBox(frame, true); });
    page.deleteDevice();
    QCOMPARE(question.asked, QStringList({LoadStringFromID(446), LoadStringFromID(446)}));
    QCOMPARE(names(), QStringList({"D1", "D2", "D3"}));

    // Emptied so that the count below covers only the next delete, which must ask once for D1.
    question.asked.clear();
    question.answer = true;
    select(page, {QStringLiteral("D1")});
    NextModal yes2([](Dialog_Base* frame) { answerBox(frame, true); });
    page.deleteDevice();
    QCOMPARE(question.asked.size(), 1);
    QCOMPARE(names(), QStringList({"D2", "D3"}));
    // The list in memory and the table in the database are checked separately, as a delete has to
    // reach both.
    QCOMPARE(env.scalar(QStringLiteral("SELECT COUNT(*) FROM TDevice WHERE Name = 'D1'")).toInt(), 0);
}

void TestDevicePage::foundDevices_data()
{
    QTest::addColumn<QStringList>("found");  // address:port of each found device
    QTest::addColumn<QStringList>("fields"); // what is typed: name, user, password; empty: Cancel
    QTest::addColumn<QStringList>("added");  // names of the new devices

    // With the name left empty, each device is named after its address and port, and all three
    // share the typed user and password. The repeated port 5000 is no clash, because the addresses
    // differ.
    QTest::newRow("three at once") << QStringList{"10.0.0.1:5000", "10.0.0.2:5000", "10.0.0.3:6000"}
                                   << QStringList{"", "shared", "pw"}
                                   << QStringList{"10.0.0.1:5000", "10.0.0.2:5000", "10.0.0.3:6000"};
    // The first device is already stored under its address and port, so it is skipped and the
    // other one is still added.
    QTest::newRow("one stored, one new") << QStringList{"127.0.0.1:6002", "10.0.0.7:5000"}
                                         << QStringList{"", "shared", "pw"} << QStringList{"10.0.0.7:5000"};
    // A single device takes the typed name instead of address:port.
    QTest::newRow("one, named") << QStringList{"10.0.0.9:5000"} << QStringList{"Porch", "u", "p"}
                                << QStringList{"Porch"};
    QTest::newRow("cancel the account") << QStringList{"10.0.0.1:5000", "10.0.0.2:5000"} << QStringList()
                                        << QStringList();
    // The search returns false, so the account dialog must not appear at all.
    QTest::newRow("nothing chosen") << QStringList() << QStringList() << QStringList();
}

void TestDevicePage::foundDevices()
{
    QFETCH(QStringList, found);
    QFETCH(QStringList, fields);
    QFETCH(QStringList, added);
    UserRightsEnv env;
    SearchStandIn search;
    TQSeamPart<DeviceLanSearch> searchPart(&search);
    for (const QString& f : found)
        search.chosen << search.found(f.section(':', 0, 0), f.section(':', 1).toInt(), 4);
    QVERIFY(UserRightsEnv::login(QStringLiteral("super")));
    Widget_DeviceManagement page;
    // Set from inside the dialog callback. It stays false when no dialog opens, which is what the
    // row with nothing chosen expects.
    bool addressLocked = false;
    NextModal account([&](Dialog_Base* frame) {
        auto* dialog = qobject_cast<Widget_Device_Add*>(frame->getMainWidget());
        QVERIFY(dialog);
        // Address and port come from the search, so the account dialog must not let them be
        // edited; only name, user and password are filled in below.
        addressLocked = !dialog->form()->IpAddresslineEdit->isEnabled() && !dialog->form()->PortlineEdit->isEnabled();
        if (fields.isEmpty()) {
            dialog->form()->m_pBtnCancel->click();
            return;
        }
        fillAndAdd(frame, {fields[0], QString(), QString(), fields[1], fields[2]});
    });
    QTest::mouseClick(page.form()->m_pBtnOnlineDevice, Qt::LeftButton);
    QCOMPARE(search.shownTitle, LoadStringFromID(944));
    // The search is stopped once in every row, also when nothing was chosen or the account dialog
    // was cancelled.
    QCOMPARE(search.stops, 1);
    QCOMPARE(account.title, found.isEmpty() ? QString() : LoadStringFromID(937));
    QCOMPARE(addressLocked, !found.isEmpty());

    const QStringList all = names();
    // The first three names are D1, D2 and D3, so everything from index 3 on was added by this
    // run, in the order found.
    QCOMPARE(all.mid(3), added);
    for (const QString& name : added) {
        TQDevice* d = deviceNamed(name);
        QCOMPARE(d->User, fields[1]);
        QCOMPARE(d->Password, fields[2]);
        QCOMPARE(d->IDType, 0);
        // The channel count is not typed anywhere, so 4 can only have been carried over from the
        // found device.
        QCOMPARE(d->ChannelNum, 4u);
        QVERIFY(d->ID > 0);
    }
}

void TestDevicePage::pageOpensFromTheShell()
{
    UserRightsEnv env;
    // The catalog outlives a single test, so the pages are installed only if an earlier test has
    // not done it. This lets either shell test run alone or in any order.
    if (!PageCatalog::find(QStringLiteral("device")))
        DevicesPages::install();
    QVERIFY(UserRightsEnv::login(QStringLiteral("super")));
    Window_Main main;
    auto* page = qobject_cast<Widget_DeviceManagement*>(main.openPage(QStringLiteral("device")));
    QVERIFY(page);
    QCOMPARE(page->objectName(), QStringLiteral("device"));
    TabBar* bar = main.tabBar();
    QCOMPARE(bar->tabText(bar->currentIndex()), LoadStringFromID(1311));
    QCOMPARE(PageCatalog::host(page), &main);
    QCOMPARE(page->getParent1(), &main);
    // One page: opening it again shows the same one.
    QCOMPARE(main.openPage(QStringLiteral("device")), page);
    // The saved layout names the page by this number; savedLayoutRestoresThePage writes the same 6
    // to bring it back.
    QCOMPARE(PageCatalog::find(QStringLiteral("device"))->viewType, 6);
}

void TestDevicePage::savedLayoutRestoresThePage()
{
    UserRightsEnv env;
    if (!PageCatalog::find(QStringLiteral("device")))
        DevicesPages::install();
    // The status file is placed in a temporary folder, so the test neither reads nor overwrites a
    // real layout. The folder must outlive the window, which is why it is declared first.
    QTemporaryDir dir;
    *GlobalArg::statusConfigPath() = dir.filePath(QStringLiteral("statusConfig.ini"));
    WindowStatus window;
    window.isMainWindow = true;
    window.windowGeometry = QRect(0, 0, 1024, 768);
    window.maxTabIndex = 2;
    ViewStatus panel;
    // Type 0 is expected back as the first tab, and type 6 with order 1 as the device page in the
    // second.
    panel.viewType = 0;
    ViewStatus device;
    device.viewType = 6;
    device.order = 1;
    window.view_status = {panel, device};
    QList<WindowStatus> windows{window};
    Widget_Status().saveWidgetsStatus(windows);

    QVERIFY(UserRightsEnv::login(QStringLiteral("super")));
    // The layout has to be saved before this line: no page is opened by hand, so both tabs must
    // come from the constructor reading the file.
    Window_Main main;
    TabBar* bar = main.tabBar();
    QStringList titles;
    for (int i = 0; i < bar->count(); ++i)
        titles << bar->tabText(i);
    QCOMPARE(titles, QStringList({LoadStringFromID(1319), LoadStringFromID(1311)}));
    // The title alone would not prove that the right widget was built, so the page at index 1 is
    // checked by its class too.
    QVERIFY(qobject_cast<Widget_DeviceManagement*>(bar->pageAt(1)));
}

QTEST_MAIN(TestDevicePage)
#include "tst_device_page.moc"
