// The windows the client opens by itself, as the operator meets them: the
// real client started on the demo devices, under a window manager, read from
// the screen.
#include <OperatorClient.h>

#include <Widget_Ftp_Upgrade.h>

#include <QTableWidget>

#include <QtTest>

class TestShellOperatorGl : public QObject
{
    Q_OBJECT
    tqtest::OperatorClient& op = tqtest::OperatorClient::get();

    // The upgrade window, once it is in front; null (and the test failed)
    // when it did not come or lies behind another window.
    QWidget* firmwareWindowInFront(int withinMs)
    {
        QWidget* window = op.windowTitled(QStringLiteral("Firmware Upgrade"), withinMs);
        if (!window) {
            QTest::qFail("no \"Firmware Upgrade\" window", __FILE__, __LINE__);
            return nullptr;
        }
        QString why;
        if (!op.waitUntil([&] { return op.inFront(window, &why); }, 10000)) {
            op.saveScreen(QStringLiteral("firmware-behind"));
            QTest::qFail(qPrintable(QStringLiteral("\"Firmware Upgrade\" is not in front: ") + why), __FILE__, __LINE__);
            return nullptr;
        }
        return window;
    }

private slots:
    void firmwareWindowOpensInFrontOnce();
};

// The demo DVR offers a firmware over FTP at each login. The window that
// lists it opens in front at the start; when the DVR comes back after a
// loss while the operator works in the main window, it is listed again but
// the window, which showed it already, leaves the operator at his work.
void TestShellOperatorGl::firmwareWindowOpensInFrontOnce()
{
    QWidget* window = firmwareWindowInFront(30000);
    QVERIFY(window);
    QVERIFY(op.closeWindow(window));

    // The DVR is lost: the window lists it no more.
    devsim::SimDevice* dvr = op.device(QStringLiteral("Demo DVR"));
    QVERIFY(dvr);
    const auto listed = [] {
        return Widget_Ftp_Upgrade::HaveWidgetFtpUpgrade() ? Widget_Ftp_Upgrade::GetInstance()->table->rowCount() : 0;
    };
    QVERIFY(dvr->setReachable(false));
    dvr->dropConnections();
    QVERIFY(op.waitUntil([&] { return listed() == 0; }, 60000));

    // The operator works in the main window; the DVR comes back and offers
    // its firmware again.
    QVERIFY(op.openPage(QStringLiteral("Playback")));
    QVERIFY(op.expandItem(QStringLiteral("Demo")));
    QVERIFY(dvr->setReachable(true));
    QVERIFY(op.waitUntil([&] { return listed() == 1; }, 60000));
    QVERIFY2(!window->isVisible(), qPrintable(op.saveScreen(QStringLiteral("firmware-again"))));
    // Nothing holds the main window's input.
    QVERIFY(op.openPage(QStringLiteral("Log")));
}

int main(int argc, char** argv)
{
    return tqtest::runOperatorTest<TestShellOperatorGl>(argc, argv, tqtest::OperatorSetup());
}
#include "tst_shell_operator_gl.moc"
