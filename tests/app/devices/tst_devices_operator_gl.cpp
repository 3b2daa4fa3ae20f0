// Adding a device by hand as the operator does it, in the real client on the
// demo devices: the Device Import page from the control panel, or the wizard
// of the Help menu, "Add Device", the fields typed, Add pressed; what the
// client then says is read from its toasts and the wizard's closing page.
#include <OperatorClient.h>

#include <QTcpServer>
#include <QtTest>

class TestDevicesOperatorGl : public QObject
{
    Q_OBJECT
    tqtest::OperatorClient& op = tqtest::OperatorClient::get();

private slots:
    void initTestCase();
    void addedDeviceThatCannotLogIn_data();
    void addedDeviceThatCannotLogIn();
    void wizardNamesTheDevicesThatCannotLogIn();
    void operationLogNamesTheAddedDevice();

private:
    // Fills the add dialog that shows next and presses its Add.
    void fillNextAddDialog(const QString& name, const QString& address, int port, const QString& password);
};

void TestDevicesOperatorGl::initTestCase()
{
    QVERIFY(op.dismissFirmwareOffer());
    QVERIFY(op.openPage(QStringLiteral("Device Import")));
}

void TestDevicesOperatorGl::addedDeviceThatCannotLogIn_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("closedPort");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("told");
    QTest::newRow("wrong password") << QStringLiteral("WrongPW") << QStringLiteral("127.0.0.1") << false
                                    << QStringLiteral("wrong-pass")
                                    << QStringLiteral("WrongPW could not log in: wrong password");
    QTest::newRow("closed port") << QStringLiteral("Unreach") << QStringLiteral("127.0.0.1") << true
                                 << QStringLiteral("demo1234")
                                 << QStringLiteral("Unreach could not log in: the device could not be reached");
    // The name is looked up and the device reached: its answer is the
    // password's refusal, not that it could not be reached.
    QTest::newRow("localhost") << QStringLiteral("LocalPW") << QStringLiteral("localhost") << false
                               << QStringLiteral("wrong-pass")
                               << QStringLiteral("LocalPW could not log in: wrong password");
}

// The device is stored as the operator typed it (the dialog asks no device),
// and its first login says why it failed.
void TestDevicesOperatorGl::addedDeviceThatCannotLogIn()
{
    QFETCH(QString, name);
    QFETCH(QString, address);
    QFETCH(bool, closedPort);
    QFETCH(QString, password);
    QFETCH(QString, told);
    int port = op.device(QStringLiteral("Demo IPC"))->port();
    if (closedPort) {
        // A port nobody listens on: taken and given back.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    }
    op.clearToasts();
    fillNextAddDialog(name, address, port, password);
    QVERIFY(op.clickText(QStringLiteral("Add Device")));
    QVERIFY(op.waitForToast(told, 30000));
}

void TestDevicesOperatorGl::fillNextAddDialog(const QString& name, const QString& address, int port,
                                              const QString& password)
{
    op.inNextModal([=] {
        QVERIFY(op.typeInto(op.fieldLabelled(QStringLiteral("Device name")), name));
        QVERIFY(op.typeInto(op.fieldLabelled(QStringLiteral("Address / ID")), address));
        QVERIFY(op.typeInto(op.fieldLabelled(QStringLiteral("Port")), QString::number(port)));
        QVERIFY(op.typeInto(op.fieldLabelled(QStringLiteral("User name")), QStringLiteral("admin")));
        QVERIFY(op.typeInto(op.fieldLabelled(QStringLiteral("Password")), password));
        QVERIFY(op.clickText(QStringLiteral("Add")));
    });
}

// The wizard of Help: a device added on its import page with a wrong
// password is named with its reason at once, and the closing page names it
// again instead of saying that the devices are set up.
void TestDevicesOperatorGl::wizardNamesTheDevicesThatCannotLogIn()
{
    const int port = op.device(QStringLiteral("Demo Mobile DVR"))->port();
    op.clearToasts();
    QStringList closing;
    op.inNextModal([&] {
        QVERIFY(op.clickText(QStringLiteral("Next")));
        fillNextAddDialog(QStringLiteral("WizardPW"), QStringLiteral("127.0.0.1"), port, QStringLiteral("wrong-pass"));
        QVERIFY(op.clickText(QStringLiteral("Add Device")));
        QVERIFY(op.waitForToast(QStringLiteral("WizardPW could not log in: wrong password"), 30000));
        QVERIFY(op.clickText(QStringLiteral("Next")));
        QVERIFY(op.findText(QStringLiteral("Finish")));
        // What the wizard's own window says, not a toast.
        QWidget* wizard = op.activeWindow();
        QVERIFY(wizard);
        for (const QString& words : {QStringLiteral("WizardPW"), QStringLiteral("set up")})
            for (QWidget* w : op.widgetsWithText(words, true))
                if (w->window() == wizard)
                    closing << w->property("text").toString();
        op.saveScreen(QStringLiteral("wizard-closing"));
        QVERIFY(op.clickText(QStringLiteral("Finish")));
    });
    QVERIFY(op.chooseMenu({QStringLiteral("Help"), QStringLiteral("Wizard")}));
    const QString said = closing.join(QLatin1Char('|'));
    QVERIFY2(!said.contains(QStringLiteral("The devices are set up")), qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("WizardPW")) && said.contains(QStringLiteral("wrong password")), qPrintable(said));
}

// The operation log's rows of devices added by hand name the device; the
// log page's search shows them.
void TestDevicesOperatorGl::operationLogNamesTheAddedDevice()
{
    QVERIFY(op.openPage(QStringLiteral("Log")));
    QVERIFY(op.clickText(QStringLiteral("Alarm Log")));
    QVERIFY(op.clickItem(QStringLiteral("Operation Log")));
    QVERIFY(op.clickText(QStringLiteral("Search")));
    QPoint row;
    QVERIFY(op.itemView(QStringLiteral("Added a device: WrongPW"), &row, 15000));
    QVERIFY(op.itemView(QStringLiteral("Added a device: WizardPW"), &row, 1000));
}

int main(int argc, char** argv)
{
    tqtest::OperatorSetup setup;
    // The devices the operator adds by hand.
    setup.unstored << QStringLiteral("Demo IPC") << QStringLiteral("Demo Mobile DVR");
    return tqtest::runOperatorTest<TestDevicesOperatorGl>(argc, argv, setup);
}
#include "tst_devices_operator_gl.moc"
