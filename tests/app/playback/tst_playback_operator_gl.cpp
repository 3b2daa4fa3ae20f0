// Remote playback as the operator uses it: the real client on the demo
// devices, the page opened from the control panel, channels checked in its
// tree and the Search button pressed; what the search says is read from its
// toasts.
#include <OperatorClient.h>

#include <QtTest>

class TestPlaybackOperatorGl : public QObject
{
    Q_OBJECT
    tqtest::OperatorClient& op = tqtest::OperatorClient::get();

private slots:
    void initTestCase();
    void searchOfAnUnreachableDevice_data();
    void searchOfAnUnreachableDevice();
};

void TestPlaybackOperatorGl::initTestCase()
{
    // The demo DVR's firmware offer opens the upgrade window at the start.
    QVERIFY(op.dismissFirmwareOffer());
    QVERIFY(op.openPage(QStringLiteral("Playback")));
    QVERIFY(op.expandItem(QStringLiteral("Demo")));
}

void TestPlaybackOperatorGl::searchOfAnUnreachableDevice_data()
{
    QTest::addColumn<QString>("device");
    QTest::newRow("recorder") << QStringLiteral("Demo DVR");
    // Still searchable while it holds its IP channels' states: the search
    // asks the recorder, whose session is gone.
    QTest::newRow("recorder of IP channels") << QStringLiteral("Demo NVR");
}

// A device the client cannot reach any more (its port closed and its
// connections dropped) has not been searched: the search says so and never
// that no recordings were found.
void TestPlaybackOperatorGl::searchOfAnUnreachableDevice()
{
    QFETCH(QString, device);
    QVERIFY(op.expandItem(device));
    QVERIFY(op.checkItem(device + QStringLiteral(" 1")));
    devsim::SimDevice* sim = op.device(device);
    QVERIFY(sim);
    QVERIFY(sim->setReachable(false));
    sim->dropConnections();
    op.clearToasts();
    QVERIFY(op.clickText(QStringLiteral("Search")));
    QVERIFY(op.waitUntil([this] { return !op.toasts().isEmpty(); }, 30000));
    const QString said = op.toasts().join(QLatin1Char('|'));
    QVERIFY(sim->setReachable(true));
    QVERIFY2(!said.contains(QStringLiteral("No recordings were found")), qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("could not be reached")) || said.contains(QStringLiteral("offline")),
             qPrintable(said));
}

int main(int argc, char** argv)
{
    return tqtest::runOperatorTest<TestPlaybackOperatorGl>(argc, argv, tqtest::OperatorSetup());
}
#include "tst_playback_operator_gl.moc"
