// The IP channel and firmware pages as the operator uses them: the real
// client on the demo devices, a device's configuration dialog opened from
// its menu in the live view's channel tree, its page buttons, dialogs and answers read where
// the operator reads them (the lists, the boxes, the toasts, the dialog's
// status line and the page's status field).
#include <OperatorClient.h>

#include <QComboBox>
#include <QtTest>

#include <functional>

class TestRemoteIpcOperatorGl : public QObject
{
    Q_OBJECT
    tqtest::OperatorClient& op = tqtest::OperatorClient::get();

    // The first click in a dialog just shown: the window Qt shows reaches
    // the screen a moment later, and the click waits for it.
    bool firstClick(const QString& text)
    {
        return op.waitUntil([&] { return op.clickText(text, 1000); }, 20000);
    }
    // The row of the IP channel table showing the text, within the wait
    // for the device's answer.
    bool rowShown(const QString& text);

private slots:
    void initTestCase();
    void ipChannelAndFirmwarePagesOfTheHybrid();
};

bool TestRemoteIpcOperatorGl::rowShown(const QString& text)
{
    QPoint middle;
    return op.itemView(text, &middle, 30000) != nullptr;
}

void TestRemoteIpcOperatorGl::initTestCase()
{
    // The demo DVR offers a firmware over FTP once it has logged in.
    QVERIFY(op.showDeviceTree());
}

// The hybrid's IP channels 5 to 8 are rows 1 to 4: 1 and 2 connected, 3 in
// use (127.0.0.3), 4 free; the recorder's search finds no camera. First
// its firmware page, in the same dialog.
void TestRemoteIpcOperatorGl::ipChannelAndFirmwarePagesOfTheHybrid()
{
    QVERIFY(op.inConfiguration(QStringLiteral("Demo Hybrid"), [this](QWidget*) {
        // The firmware page (its button in the Advanced section): Start
        // without a file says what is missing, and Stop has nothing to stop.
        QVERIFY(firstClick(QStringLiteral("Advanced")));
        QVERIFY(op.clickText(QStringLiteral("Firmware upgrade")));
        QVERIFY(op.clickText(QStringLiteral("Start")));
        QVERIFY(op.findText(QStringLiteral("File: choose a firmware file first."), 5000));
        QWidget* stop = op.findText(QStringLiteral("Stop"));
        QVERIFY(stop);
        QVERIFY(!stop->isEnabled());

        QVERIFY(op.clickText(QStringLiteral("IP channels")));
        QVERIFY(rowShown(QStringLiteral("Channel4")));

        // Delete: with nothing ticked, then with the third row ticked (a
        // click on a row ticks it); the status line says what came of it,
        // and the row is free again.
        QVERIFY(op.clickText(QStringLiteral("Delete")));
        QVERIFY(op.findText(QStringLiteral("Tick the channels to delete first."), 5000));
        QVERIFY(rowShown(QStringLiteral("127.0.0.3")));
        QVERIFY(op.clickItem(QStringLiteral("Channel3")));
        QVERIFY(op.clickText(QStringLiteral("Delete")));
        QVERIFY(op.findText(QStringLiteral("Delete succeeded."), 30000));
        QPoint at;
        QVERIFY(!op.itemView(QStringLiteral("127.0.0.3"), &at, 500));

        // Quick add: a search that finds nothing says so under its list.
        bool told = false;
        bool searched = false;
        op.inNextModal([&] {
            QWidget* said = op.findText(QStringLiteral("The recorder found no camera on its network."), 30000);
            told = said && said->window() == op.windowTitled(QStringLiteral("Quick Add"), 0);
            searched = true;
            QVERIFY(op.clickText(QStringLiteral("Cancel")));
        });
        // The dialog opens once the recorder's analog channels are read.
        QVERIFY(op.clickText(QStringLiteral("Quick Add")));
        QVERIFY(op.waitUntil([&] { return searched && !op.windowTitled(QStringLiteral("Quick Add"), 0); }, 60000));
        QVERIFY(told);

        // "+" of the free row: the protocols the recorder offers, its own
        // and its custom ones, in the list the protocol field opens; an
        // address that is none is refused by name and the dialog stays.
        QStringList offered;
        QString asked;
        bool stillOpen = false;
        bool added = false;
        op.inNextModal([&] {
            auto* protocol = qobject_cast<QComboBox*>(op.fieldLabelled(QStringLiteral("Protocol")));
            QVERIFY(protocol);
            QVERIFY(op.click(protocol));
            for (const QString& name : {QStringLiteral("Private"), QStringLiteral("Protocol 2"), QStringLiteral("ONVIF"),
                                        QStringLiteral("Vendor A"), QStringLiteral("Lab cam")}) {
                // The page's table behind names protocols too: only the
                // open list counts.
                QPoint shown;
                if (op.itemView(name, &shown, 3000) == protocol->view())
                    offered << name;
            }
            QVERIFY(op.key(Qt::Key_Escape));
            QVERIFY(op.typeInto(op.fieldLabelled(QStringLiteral("IP Address")), QStringLiteral("192.168.1.300")));
            QVERIFY(op.typeInto(op.fieldLabelled(QStringLiteral("User Name")), QStringLiteral("admin")));
            op.inNextModal([&] { QVERIFY(op.answerQuestion(QStringLiteral("OK"), &asked)); });
            QVERIFY(op.clickText(QStringLiteral("OK")));
            stillOpen = op.findText(QStringLiteral("IP Address"), 2000) != nullptr;
            added = true;
            QVERIFY(op.clickText(QStringLiteral("Cancel")));
        });
        // The add icon sits in the column right of the channel's name.
        QVERIFY(op.clickItem(QStringLiteral("Channel4"), QPoint(30 + 40, 0)));
        // It opens once the analog channels and custom protocols are read.
        QVERIFY(op.waitUntil([&] { return added && !op.windowTitled(QStringLiteral("IP Camera"), 0); }, 60000));
        QCOMPARE(offered, (QStringList{QStringLiteral("Private"), QStringLiteral("Protocol 2"), QStringLiteral("ONVIF"),
                                       QStringLiteral("Vendor A"), QStringLiteral("Lab cam")}));
        QVERIFY2(asked.startsWith(QStringLiteral("IP Address: enter four numbers from 0 to 255")), qPrintable(asked));
        QVERIFY(stillOpen);
    }));
}

int main(int argc, char** argv)
{
    tqtest::OperatorSetup setup;
    return tqtest::runOperatorTest<TestRemoteIpcOperatorGl>(argc, argv, setup);
}
#include "tst_remote_ipc_operator_gl.moc"
