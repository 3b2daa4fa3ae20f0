// Remote playback as the operator uses it: the real client on the demo
// devices, the page opened from the control panel, channels checked in its
// tree and the Search button pressed, a recording downloaded from a window's
// menu, Play pressed by an operator without the right; what the client says
// is read from its toasts.
#include <OperatorClient.h>

#include <Window_Main.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>
#include <QToolButton>
#include <QtTest>

class TestPlaybackOperatorGl : public QObject
{
    Q_OBJECT
    tqtest::OperatorClient& op = tqtest::OperatorClient::get();

    // The page's visible button of that tool tip (the bar below the windows).
    QToolButton* pageButton(const QString& tip) const
    {
        QToolButton* found = nullptr;
        op.waitUntil([&] {
            for (QToolButton* b : op.mainWindow()->findChildren<QToolButton*>())
                if (b->toolTip() == tip && b->isVisible() && !b->visibleRegion().isEmpty())
                    found = b;
            return found != nullptr;
        }, 30000);
        if (!found)
            op.saveScreen(QStringLiteral("no-") + tip);
        return found;
    }

    // Searches the channel's recordings of today, alone.
    bool searchChannel(const QString& device, const QString& channel)
    {
        if (!op.openPage(QStringLiteral("Playback")) || !op.expandItem(QStringLiteral("Demo"))
            || !op.expandItem(device) || !op.checkItem(channel))
            return false;
        return op.clickText(QStringLiteral("Search"));
    }

private slots:
    void initTestCase();
    void searchOfAnUnreachableDevice_data();
    void searchOfAnUnreachableDevice();
    void downloadSaysWhereTheFilesWent();
    void channelWithoutPlaybackRightIsNamed();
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

// A recording downloaded by file from the window's Download: at the end of
// the run a toast names the folder the file went to, and the file is there.
void TestPlaybackOperatorGl::downloadSaysWhereTheFilesWent()
{
    QVERIFY(searchChannel(QStringLiteral("Demo DVR"), QStringLiteral("Demo DVR 4")));
    // The window's menu, from the right button on the first window.
    QWidget* title = op.findText(QStringLiteral("Window01"));
    QVERIFY(title);
    QWidget* window = title->parentWidget();
    QVERIFY(op.click(window, QPoint(window->width() / 2, window->height() / 2), Qt::RightButton));
    QMenu* menu = nullptr;
    QAction* download = op.menuEntry(QStringLiteral("Download"), &menu);
    QVERIFY(download && download->isEnabled());
    QVERIFY(op.click(menu, menu->actionGeometry(download).center()));
    QPointer<QWidget> dialog = op.windowTitled(QStringLiteral("Download"));
    QVERIFY(dialog);
    // Closed however the test ends: the dialog holds the main window's input.
    const auto close = qScopeGuard([&] {
        if (dialog && dialog->isVisible())
            op.closeWindow(dialog);
    });
    // The header's box ticks every recording: the one of 12:00.
    QCheckBox* all = nullptr;
    for (QHeaderView* h : dialog->findChildren<QHeaderView*>())
        if (QCheckBox* box = h->findChild<QCheckBox*>())
            all = box;
    QVERIFY(all);
    QVERIFY(op.click(all));
    op.clearToasts();
    QVERIFY(op.click(op.findText(QStringLiteral("Download"))));
    QVERIFY(op.waitForToast(QStringLiteral("The downloaded files are in "), 60000));
    const QString said = op.toasts().filter(QStringLiteral("The downloaded files are in ")).constFirst();
    QString folder = said.mid(said.indexOf(QLatin1String(" in ")) + 4);
    folder.chop(1); // the full stop
    const QStringList files = QDir(folder).entryList(QDir::Files);
    QVERIFY2(!files.isEmpty(), qPrintable(folder));
}

// An operator without the playback right of a channel presses Play: the
// refusal names the channel as the tree shows it.
void TestPlaybackOperatorGl::channelWithoutPlaybackRightIsNamed()
{
    op.inNextModal([this] {
        QVERIFY(op.typeInto(op.fieldLabelled(QStringLiteral("User name")), QStringLiteral("oper")));
        QVERIFY(op.typeInto(op.fieldLabelled(QStringLiteral("Password")), QStringLiteral("oper1234")));
        QVERIFY(op.clickText(QStringLiteral("Log in")));
    });
    QVERIFY(op.chooseMenu({QStringLiteral("System"), QStringLiteral("Switch User")}));
    QVERIFY(searchChannel(QStringLiteral("Demo DVR"), QStringLiteral("Demo DVR 1")));
    QToolButton* play = pageButton(QStringLiteral("Play"));
    QVERIFY(play);
    op.clearToasts();
    QVERIFY(op.click(play));
    QVERIFY(op.waitForToast(QStringLiteral("Demo DVR 1 has no playback right."), 10000));
}

int main(int argc, char** argv)
{
    tqtest::OperatorSetup setup;
    // The demo with a recording of five seconds on the recorder's fourth
    // channel, sent as fast as the client takes it: a download that ends
    // within the test.
    QFile demo(QStringLiteral(DEVSIM_DEMO_CONF));
    if (!demo.open(QIODevice::ReadOnly))
        return 2;
    QByteArray text = demo.readAll();
    const QByteArray last = R"({ "channel": 0, "start": "today-1 14:00:00", "end": "today-1 15:00:00", "type": 1 })";
    const QByteArray speed = R"("downloadSpeed": 8)";
    if (!text.contains(last) || !text.contains(speed))
        return 2;
    text.replace(last, last + R"(, { "channel": 3, "start": "today 12:00:00", "end": "today 12:00:05", "type": 1 })");
    text.replace(speed, R"("downloadSpeed": 0)");
    const QString config = QStringLiteral(PLAYBACK_DEMO_CONF);
    QFile out(config);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(text) != text.size())
        return 2;
    out.close();
    setup.simulatorConfig = config.toStdString();
    setup.users << tqtest::OperatorSetup::User{QStringLiteral("oper"), QStringLiteral("oper1234"), 2, {}};
    return tqtest::runOperatorTest<TestPlaybackOperatorGl>(argc, argv, setup);
}
#include "tst_playback_operator_gl.moc"
