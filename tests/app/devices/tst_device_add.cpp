// The add and modify dialog over a real database with three stored devices
// (D1, D2, D3 on 127.0.0.1, ports 6001 to 6003): the input check field by
// field, what a passing check stores, and who owns the dialog's device.
#include "DevicePageSupport.h"
#include "UserRightsEnv.h"

#include "ui_Widget_Device_Add.h"

#include <DeviceDialogs.h>
#include <TQAppSettings.h>
#include <TQDevicesModel.h>
#include <Widget_Device_Add.h>

#include <QPointer>
#include <QTest>
#include <QToolTip>

// Some tests drive the dialog directly; those about acceptance and ownership run it in a modal
// frame through DeviceDialogs::run. Each test creates its UserRightsEnv before the dialog, so the
// stored devices and settings are in place when the dialog is built and outlive a dialog on the
// stack.
class TestDeviceAdd : public QObject
{
    Q_OBJECT
private slots:
    void checkInput_data();
    void checkInput();
    void returnRunsTheCheck();
    void modifyShowsTheDevice_data();
    void modifyShowsTheDevice();
    void unusedDeviceIsFreed();
    void editionPrefills();
};

namespace {

// The flags live in the shared settings object, so each switch to on needs its switch to off. An
// empty or unknown name changes nothing, which lets rows without an edition go through the same
// calls.
void setEdition(const QString& edition, bool on)
{
    TQAppSettings* s = Model_ServiceLocator::getSettings();
    if (edition == QLatin1String("pekro"))
        s->bool_support_company_pekro = on;
    else if (edition == QLatin1String("Tavol"))
        s->bool_support_company_Tavol = on;
    else if (edition == QLatin1String("SOVIMEL"))
        s->bool_support_company_SOVIMEL = on;
}

// Turns the field name used in the data rows into the line edit that should have the focus after a
// refusal. An unknown name gives null.
QLineEdit* fieldNamed(Ui_Widget_Device_Add* ui, const QString& name)
{
    if (name == QLatin1String("name"))
        return ui->NknlineEdit;
    if (name == QLatin1String("address"))
        return ui->IpAddresslineEdit;
    if (name == QLatin1String("port"))
        return ui->PortlineEdit;
    if (name == QLatin1String("user"))
        return ui->UserNamelineEdit;
    if (name == QLatin1String("password"))
        return ui->PassWordlineEdit;
    return nullptr;
}

} // namespace

// An empty refusedAt means that the check must pass. The last four columns are read only then;
// refused rows fill them with 0 and none as placeholders.
void TestDeviceAdd::checkInput_data()
{
    // 0 is the normal form; 1 is the shared account form, where only the user name is required.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("edition");
    QTest::addColumn<QString>("modify");
    QTest::addColumn<QStringList>("fields"); // name, address, port, user, password
    QTest::addColumn<QString>("refusedAt");
    QTest::addColumn<QString>("message");    // a text number, or the literal
    // What a passing check stores: ID type, port, address, server.
    QTest::addColumn<int>("idType");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("server");

    const QString none;
    const QString def = QStringLiteral("ddns.example.net");
    QTest::newRow("empty name") << 0 << none << none << QStringList{"", "10.0.0.1", "80", "admin", ""}
                                << "name" << "958" << 0 << 0 << none << none;
    QTest::newRow("empty address") << 0 << none << none << QStringList{"New", "", "80", "admin", ""}
                                   << "address" << "962" << 0 << 0 << none << none;
    QTest::newRow("address of blanks") << 0 << none << none << QStringList{"New", "   ", "80", "admin", ""}
                                       << "address" << "962" << 0 << 0 << none << none;
    QTest::newRow("name taken") << 0 << none << none << QStringList{"D1", "10.0.0.1", "80", "admin", ""}
                                << "name" << "959" << 0 << 0 << none << none;
    // Names are compared with case, so "d1" is free although D1 is stored.
    QTest::newRow("name differs in case") << 0 << none << none << QStringList{"d1", "10.0.0.1", "80", "admin", ""}
                                          << "" << "" << 0 << 80 << "10.0.0.1" << def;
    QTest::newRow("address and port taken") << 0 << none << none
                                            << QStringList{"New", "127.0.0.1", "6001", "admin", ""} << "address"
                                            << "960" << 0 << 0 << none << none;
    QTest::newRow("taken, typed with blanks") << 0 << none << none
                                              << QStringList{"New", "127.0. 0.1 ", "6001", "admin", ""}
                                              << "address" << "960" << 0 << 0 << none << none;
    QTest::newRow("IP without port") << 0 << none << none << QStringList{"New", "10.0.0.1", "", "admin", ""}
                                     << "port" << "963" << 0 << 0 << none << none;
    // An ID without a known prefix needs a port just like an IP address, unlike the sn and ai IDs
    // below.
    QTest::newRow("P2P ID without port") << 0 << none << none << QStringList{"New", "ABCDEF123", "", "admin", ""}
                                         << "port" << "963" << 0 << 0 << none << none;
    QTest::newRow("no user name") << 0 << none << none << QStringList{"New", "10.0.0.1", "80", "", ""}
                                  << "user" << "964" << 0 << 0 << none << none;
    QTest::newRow("pekro: empty password") << 0 << "pekro" << none << QStringList{"New", "10.0.0.1", "80", "admin", ""}
                                           << "password" << "Password Can't be Empty!" << 0 << 0 << none << none;
    QTest::newRow("empty password elsewhere") << 0 << none << none
                                              << QStringList{"New", "10.0.0.1", "80", "admin", ""} << "" << ""
                                              << 0 << 80 << "10.0.0.1" << def;
    // Only an empty port field is refused. A typed "0" passes and is stored as 0.
    QTest::newRow("port 0") << 0 << none << none << QStringList{"New", "10.0.0.1", "0", "admin", "x"} << "" << ""
                            << 0 << 0 << "10.0.0.1" << def;
    QTest::newRow("sn ID without port, leading blank") << 0 << none << none
                                                       << QStringList{"New", " sn0012345", "", "admin", ""} << ""
                                                       << "" << 1 << 0 << "sn0012345" << def;
    // For an sn ID the port is not used: 8000 is typed, 0 is stored, and the ID type is 1.
    QTest::newRow("sn ID: a typed port is dropped") << 0 << none << none
                                                    << QStringList{"New", "sn0012345", "8000", "admin", ""} << ""
                                                    << "" << 1 << 0 << "sn0012345" << def;
    QTest::newRow("ai ID") << 0 << none << none << QStringList{"New", "ai77", "", "admin", ""} << "" << "" << 3
                           << 0 << "ai77" << def;
    // In this edition the prefix chooses the server: jq leads to the second one, sn in the next
    // row to the first. Unlike an sn ID, a jq ID keeps its typed port of 7000.
    QTest::newRow("Tavol: jq ID, second server") << 0 << "Tavol" << none
                                                 << QStringList{"New", "jq0012345", "7000", "admin", ""} << "" << ""
                                                 << 1 << 7000 << "jq0012345" << "ddns2.example.org";
    QTest::newRow("Tavol: sn ID") << 0 << "Tavol" << none << QStringList{"New", "sn0012345", "", "admin", ""}
                                  << "" << "" << 1 << 0 << "sn0012345" << "ddns1.example.org";
    QTest::newRow("jq ID elsewhere") << 0 << none << none << QStringList{"New", "jq0012345", "7000", "admin", ""}
                                     << "" << "" << 1 << 7000 << "jq0012345" << def;
    // Name, address, port and password may all be empty here. The result has ID type 2, port 0 and
    // an empty address.
    QTest::newRow("shared account: only the user") << 1 << none << none << QStringList{"", "", "", "admin", ""}
                                                   << "" << "" << 2 << 0 << "" << def;
    QTest::newRow("shared account: no user") << 1 << none << none << QStringList{"", "", "", "", "x"} << "user"
                                             << "964" << 0 << 0 << none << none;
    // The device being modified must not count as its own duplicate, or saving it unchanged would
    // be refused. The next row moves D1 to port 6002, which belongs to D2, and is refused.
    QTest::newRow("modify: own name and address") << 0 << none << "D1"
                                                  << QStringList{"D1", "127.0.0.1", "6001", "admin", "p"} << ""
                                                  << "" << 0 << 6001 << "127.0.0.1" << def;
    QTest::newRow("modify: another's address") << 0 << none << "D1"
                                               << QStringList{"D1", "127.0.0.1", "6002", "admin", "p"} << "address"
                                               << "960" << 0 << 0 << none << none;
}

void TestDeviceAdd::checkInput()
{
    QFETCH(int, mode);
    QFETCH(QString, edition);
    QFETCH(QString, modify);
    QFETCH(QStringList, fields);
    QFETCH(QString, refusedAt);
    QFETCH(QString, message);

    UserRightsEnv env;
    // Stays null when modify is empty, since no stored device has an empty name; the dialog then
    // adds instead of modifying.
    TQDevice* stored = nullptr;
    for (TQDevice* d : Model_ServiceLocator::getDevices()->toDeviceList())
        if (d->Name == modify)
            stored = d;
    // Set before the dialog is built, since an edition can pre-fill fields in the constructor, and
    // kept on until the check has run.
    setEdition(edition, true);
    Widget_Device_Add dialog(stored, nullptr, mode);
    Ui_Widget_Device_Add* ui = dialog.form();
    const QList<QLineEdit*> edits{ui->NknlineEdit, ui->IpAddresslineEdit, ui->PortlineEdit, ui->UserNamelineEdit,
                                  ui->PassWordlineEdit};
    // All five fields are overwritten, so nothing that was pre-filled or taken from the stored
    // device affects the result.
    for (int i = 0; i < edits.size(); ++i)
        edits[i]->setText(fields[i]);
    dialog.show();
    dialog.activateWindow();
    // The focus test below works only in an active window: QApplication::focusWidget() is null
    // while the application has no focus.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));

    const bool passed = dialog.checkInput();
    // Switched off before the first comparison, because a failing QCOMPARE returns at once and
    // would leave the edition on for the following rows.
    setEdition(edition, false);
    QCOMPARE(passed, refusedAt.isEmpty());
    TQDevice* d = dialog.device();
    if (!passed) {
        QLineEdit* field = fieldNamed(ui, refusedAt);
        QCOMPARE(QApplication::focusWidget(), field);
        bool numbered = false;
        // A literal message such as the one for the empty password does not convert, so numbered
        // stays false and the text is compared as it is. "958" converts and is looked up first.
        const int number = message.toInt(&numbered);
        QCOMPARE(QToolTip::text(), numbered ? LoadStringFromID(number) : message);
        // Nothing was stored.
        QCOMPARE(d->Name, stored ? stored->Name : QString());
        return;
    }
    QCOMPARE(d->Name, fields[0]);
    QTEST(d->IDType, "idType");
    QTEST(int(d->Port), "port");
    QTEST(d->Address, "address");
    // SearchText follows the cleaned address: " sn0012345" gives "sn0012345" in both.
    QCOMPARE(d->SearchText, d->Address);
    QTEST(d->IDServer, "server");
    QCOMPARE(d->User, fields[3]);
    QCOMPARE(d->Password, fields[4]);
    // An ID typed into the address field is stored as the address, with IDType telling its kind;
    // DeviceID stays empty.
    QCOMPARE(d->DeviceID, QString());
    // The form's check must not lose what the user did not type: a modified device keeps its
    // factory type and channel number, a new one starts with 0 for both.
    QCOMPARE(d->FactoryType, stored ? stored->FactoryType : 0);
    QCOMPARE(d->ChannelNum, stored ? stored->ChannelNum : 0u);
}

void TestDeviceAdd::returnRunsTheCheck()
{
    UserRightsEnv env;
    auto* content = new Widget_Device_Add(nullptr, nullptr, 0);
    Ui_Widget_Device_Add* ui = content->form();
    ui->NknlineEdit->setText(QStringLiteral("Gate"));
    ui->IpAddresslineEdit->setText(QStringLiteral("10.0.0.9"));
    ui->PortlineEdit->setText(QStringLiteral("8000"));
    // Registered before run, which blocks until the frame closes; the steps then happen inside the
    // modal loop. The first key press must be refused for the missing user name, or the second
    // would find no open dialog.
    NextModal first([ui](Dialog_Base*) {
        // No user name yet: Return leaves the dialog open.
        QTest::keyClick(ui->PassWordlineEdit, Qt::Key_Return);
        ui->UserNamelineEdit->setText(QStringLiteral("admin"));
        // The numeric pad's Enter in another field must do the same as Return in the password
        // field.
        QTest::keyClick(ui->PortlineEdit, Qt::Key_Enter);
    });
    QObject* result = nullptr;
    QCOMPARE(DeviceDialogs::run(content, QStringLiteral("t"), &result), int(ResultAccepted));
    auto* device = qobject_cast<TQDevice*>(result);
    QVERIFY(device);
    QCOMPARE(device->Name, QStringLiteral("Gate"));
    QCOMPARE(device->User, QStringLiteral("admin"));
    // After acceptance the device belongs to the caller.
    delete device;
}

// The port is shown empty for 0 and for ID types 1 and 3, even when a port such as 6001 is stored.
// Types 0 and 2 show it.
void TestDeviceAdd::modifyShowsTheDevice_data()
{
    QTest::addColumn<int>("idType");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("shown");

    QTest::newRow("address") << 0 << 6001 << "6001";
    QTest::newRow("port 0") << 0 << 0 << "";
    QTest::newRow("sn ID") << 1 << 6001 << "";
    QTest::newRow("ai ID") << 3 << 6001 << "";
    QTest::newRow("P2P ID") << 2 << 6001 << "6001";
}

void TestDeviceAdd::modifyShowsTheDevice()
{
    QFETCH(int, idType);
    QFETCH(int, port);
    UserRightsEnv env;
    // A device on the stack that is not in the model: the dialog must take its values from the
    // pointer alone and must not delete it.
    TQDevice device;
    device.Name = QStringLiteral("Yard");
    device.Address = QStringLiteral("10.1.1.1");
    device.IDType = idType;
    device.Port = quint16(port);
    device.User = QStringLiteral("u");
    device.Password = QStringLiteral("p");
    device.ChannelNum = 8;
    device.FactoryType = 1;
    Widget_Device_Add dialog(&device, nullptr, 0);
    Ui_Widget_Device_Add* ui = dialog.form();
    QTEST(ui->PortlineEdit->text(), "shown");
    QCOMPARE(ui->NknlineEdit->text(), QStringLiteral("Yard"));
    QCOMPARE(ui->ChanelsEdit->text(), QStringLiteral("8"));
    // The channel number is shown but cannot be edited.
    QVERIFY(!ui->ChanelsEdit->isEnabled());
    // The index in the list is the FactoryType value itself, so the order of the entries matters.
    QCOMPARE(ui->cmbFactory->currentIndex(), 1);
    QCOMPARE(ui->m_pBtnAdd->text(), LoadStringFromID(1628));
    // The dialog edits a copy.
    QVERIFY(dialog.device() != &device);
}

void TestDeviceAdd::unusedDeviceIsFreed()
{
    UserRightsEnv env;
    auto* content = new Widget_Device_Add(nullptr, nullptr, 0);
    // QPointer becomes null when its object is destroyed, so it can be asked after the dialog has
    // gone.
    QPointer<TQDevice> own(content->device());
    NextModal cancel([content](Dialog_Base*) { content->form()->m_pBtnCancel->click(); });
    QObject* result = nullptr;
    QCOMPARE(DeviceDialogs::run(content, QStringLiteral("t"), &result), int(ResultCancel));
    // On cancel nothing is handed over, so the device has to go with the dialog. This is the
    // counterpart of returnRunsTheCheck, where the caller deletes it.
    QVERIFY(!result);
    QVERIFY(own.isNull());
}

void TestDeviceAdd::editionPrefills()
{
    UserRightsEnv env;
    TQAppSettings* s = Model_ServiceLocator::getSettings();
    s->bool_support_company_SOVIMEL = true;
    {
        Widget_Device_Add dialog(nullptr, nullptr, 0);
        QCOMPARE(dialog.form()->UserNamelineEdit->text(), QStringLiteral("admin"));
        QCOMPARE(dialog.form()->PassWordlineEdit->text(), QStringLiteral("admin"));
    }
    // The pre-filled password is a setting, not a constant of the program.
    TQAppSettingItem<QString> item(QStringLiteral("function-customize/sovimel_device_password"), QString());
    // The value is changed between two dialogs, and the second must show it, so the setting is
    // read anew for each dialog.
    item.setValue(QStringLiteral("fresh"));
    {
        Widget_Device_Add dialog(nullptr, nullptr, 0);
        QCOMPARE(dialog.form()->PassWordlineEdit->text(), QStringLiteral("fresh"));
    }
    // The password setting still holds "fresh", yet the last dialog must come up empty: the flag
    // decides whether anything is pre-filled. Clearing it also keeps the edition from reaching
    // other tests.
    s->bool_support_company_SOVIMEL = false;
    {
        Widget_Device_Add dialog(nullptr, nullptr, 0);
        QCOMPARE(dialog.form()->UserNamelineEdit->text(), QString());
        QCOMPARE(dialog.form()->PassWordlineEdit->text(), QString());
    }
}

// Widgets, focus and tooltips need a full QApplication, which this macro creates.
QTEST_MAIN(TestDeviceAdd)
#include "tst_device_add.moc"
