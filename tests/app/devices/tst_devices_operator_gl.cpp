// Adding a device by hand as the operator does it, in the real client on the
// demo devices: the Device Import page from the control panel, "Add Device", the
// fields typed, Add pressed; what the client then says is read from its
// toasts.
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
};

void TestDevicesOperatorGl::initTestCase()
{
    QVERIFY(op.dismissFirmwareOffer());
    QVERIFY(op.openPage(QStringLiteral("Device Import")));
}

void TestDevicesOperatorGl::addedDeviceThatCannotLogIn_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("closedPort");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("told");
    QTest::newRow("wrong password") << QStringLiteral("WrongPW") << false << QStringLiteral("wrong-pass")
                                    << QStringLiteral("WrongPW could not log in: wrong password");
    QTest::newRow("closed port") << QStringLiteral("Unreach") << true << QStringLiteral("demo1234")
                                 << QStringLiteral("Unreach could not log in: the device could not be reached");
}

// The device is stored as the operator typed it (the dialog asks no device),
// and its first login says why it failed.
void TestDevicesOperatorGl::addedDeviceThatCannotLogIn()
{
    QFETCH(QString, name);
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
    op.inNextModal([&] {
        QVERIFY(op.typeInto(op.fieldLabelled(QStringLiteral("Device name")), name));
        QVERIFY(op.typeInto(op.fieldLabelled(QStringLiteral("Address / ID")), QStringLiteral("127.0.0.1")));
        QVERIFY(op.typeInto(op.fieldLabelled(QStringLiteral("Port")), QString::number(port)));
        QVERIFY(op.typeInto(op.fieldLabelled(QStringLiteral("User name")), QStringLiteral("admin")));
        QVERIFY(op.typeInto(op.fieldLabelled(QStringLiteral("Password")), password));
        QVERIFY(op.clickText(QStringLiteral("Add")));
    });
    QVERIFY(op.clickText(QStringLiteral("Add Device")));
    QVERIFY(op.waitForToast(told, 30000));
}

int main(int argc, char** argv)
{
    tqtest::OperatorSetup setup;
    // The camera the operator adds by hand.
    setup.unstored << QStringLiteral("Demo IPC");
    return tqtest::runOperatorTest<TestDevicesOperatorGl>(argc, argv, setup);
}
#include "tst_devices_operator_gl.moc"
