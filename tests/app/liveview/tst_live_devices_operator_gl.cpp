// The live view as the operator meets devices that misbehave: a camera
// placed in two groups and open in two tiles whose video is lost, and a
// device that stops reading its socket while the operator opens tiles and
// steers it. The real client on the demo devices, driven by input events,
// read from the screen.
#include "LiveOnScreen.h"

#include <OperatorClient.h>

#include <PreviewVideoFrame.h>
#include <TQVideoScreen.h>
#include <VideoControlBarManager.h>
#include <Widget_MainView_PTZ.h>
#include <Window_Main.h>

#include <Model_ServiceLocator.h>
#include <QTQAdapter.h>
#include <TQDevice.h>
#include <TQDeviceCallGate.h>
#include <TQDeviceTable.h>
#include <TQDevicesModel.h>
#include <TQGroup.h>
#include <TQGroupChannel.h>
#include <TQGroupChannelTable.h>
#include <TQGroupDevice.h>
#include <TQGroupDeviceTable.h>
#include <TQGroupTable.h>

#include <QAbstractItemView>
#include <QCursor>
#include <QDateTime>
#include <QElapsedTimer>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

// The demo recorder placed a second time, in a group of its own, with its
// first channel under a name of its own.
const QString SecondGroup = QStringLiteral("Lobby");
const QString SecondDevice = QStringLiteral("Lobby DVR");
const QString SecondChannel = QStringLiteral("Lobby camera");

void placeRecorderAgain()
{
    qint64 recorder = -1;
    const QList<TQDevice*> devices = TQDeviceTable().getDevices();
    for (TQDevice* d : devices)
        if (d->Name == QStringLiteral("Demo DVR"))
            recorder = d->ID;
    qDeleteAll(devices);
    QVERIFY(recorder != -1);
    TQGroup group(SecondGroup, 0, nullptr);
    QVERIFY(TQGroupTable().addGroup(&group));
    TQGroupDevice placed(nullptr);
    placed.Name = SecondDevice;
    placed.DeviceID = recorder;
    placed.GroupID = group.ID;
    QVERIFY(TQGroupDeviceTable().addGroupDevice(&placed));
    // On the sub stream, as the demo group's channels: the second tile joins
    // the stream the first one opened.
    TQGroupChannel channel(SecondChannel, 0, placed.ID, 0, nullptr);
    channel.StreamType = 1;
    QVERIFY(TQGroupChannelTable().addGroupChannel(&channel));
}


TQDevice* clientDevice(const QString& name)
{
    for (TQDevice* d : Model_ServiceLocator::getDevices()->toDeviceList())
        if (d->Name == name)
            return d;
    return nullptr;
}

// The longest the GUI thread's event loop went without turning while it
// was watched: a timer that should fire every few milliseconds notes each
// gap. A window the operator sees frozen is a gap.
class EventLoopWatch : public QObject
{
public:
    EventLoopWatch()
    {
        connect(&m_tick, &QTimer::timeout, this, [this] {
            m_longest = std::max(m_longest, m_since.restart());
        });
        m_tick.start(10);
        m_since.start();
    }
    qint64 longestMs() const { return std::max(m_longest, m_since.elapsed()); }

private:
    QTimer m_tick;
    QElapsedTimer m_since;
    qint64 m_longest = 0;
};

// Another thread's long message on a device's connection (as a page's save
// of a large record is): sent again and again until the device's socket
// takes no more, after which the send waits for the connection's send
// time-out holding the connection's send lock.
class ConnectionFiller
{
public:
    explicit ConnectionFiller(TQDevice* device) : m_gate(device->callGate())
    {
        m_thread = std::thread([this] { run(); });
    }
    ~ConnectionFiller()
    {
        m_stop = true;
        m_thread.join();
    }
    // A send has waited for a while: the socket's buffers are full.
    bool blocked() const
    {
        const qint64 since = m_sendSince.load();
        return m_failed || (since && QDateTime::currentMSecsSinceEpoch() - since > 100);
    }

private:
    void run()
    {
        TQDeviceCallGate::Call call(m_gate);
        if (!call.handle())
            return;
        std::vector<char> body(65536, 'x');
        QTQNetRemoteTestParam param{};
        // A type the device takes without answering; it reads none of it.
        param.msgType = 402;
        param.data = body.data();
        param.length = uint32_t(body.size());
        while (!m_stop && !m_failed) {
            m_sendSince = QDateTime::currentMSecsSinceEpoch();
            // The send that finds the buffers full returns, failed, after the
            // send time-out; the filler stops there, so that the connection's
            // own heartbeat is not held up for longer.
            m_failed = QTQAdapterRemoteTest(call.handle(), &param) != 0;
            m_sendSince = 0;
        }
    }

    std::shared_ptr<TQDeviceCallGate> m_gate;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_failed{false};
    std::atomic<qint64> m_sendSince{0};
    std::thread m_thread;
};

} // namespace

class TestLiveDevicesOperatorGl : public QObject
{
    Q_OBJECT
    tqtest::OperatorClient& op = tqtest::OperatorClient::get();
    QList<PreviewVideoFrame*> m_cells;

    bool plays(int cell) { return showsPicture(op.screenOf(m_cells.at(cell))); }
    bool dropOnCell(const QString& channel, int cell)
    {
        return op.dragItem(channel, m_cells.at(cell))
               && op.waitUntil([this, cell] { return plays(cell); }, 30000);
    }
    bool closeDevice(const QString& device)
    {
        QPoint middle;
        QAbstractItemView* tree = op.itemView(device, &middle);
        QMenu* menu = nullptr;
        QAction* close = nullptr;
        return tree && op.click(tree->viewport(), middle, Qt::RightButton)
               && (close = op.menuEntry(QStringLiteral("Close all channels"), &menu)) && close->isEnabled()
               && op.click(menu, menu->actionGeometry(close).center());
    }

private slots:
    void initTestCase();
    void cameraInTwoTilesKeepsItsVideoLossMark();
    void deviceThatStopsReadingNeverFreezesTheWindow();
};

void TestLiveDevicesOperatorGl::initTestCase()
{
    QVERIFY(op.showDeviceTree());
    QVERIFY(op.expandItem(QStringLiteral("Demo DVR")));
    QVERIFY(op.expandItem(SecondGroup));
    QVERIFY(op.expandItem(SecondDevice));
    m_cells = cellsOnScreen(op.mainWindow());
    QVERIFY(m_cells.size() >= 4);
}

// The recorder's first camera is open twice, once through each group it is
// placed in; the operator closes the first tile; the camera loses its video:
// the tile left stops and shows it.
void TestLiveDevicesOperatorGl::cameraInTwoTilesKeepsItsVideoLossMark()
{
    QVERIFY(dropOnCell(QStringLiteral("Demo DVR 1"), 0));
    QVERIFY(dropOnCell(SecondChannel, 1));
    QVERIFY(closeDevice(QStringLiteral("Demo DVR")));
    QVERIFY(op.waitUntil([this] { return !plays(0); }));
    QVERIFY(plays(1));

    devsim::SimDevice* recorder = op.device(QStringLiteral("Demo DVR"));
    QVERIFY(recorder);
    std::vector<uint8_t> lost(8, 0);
    lost[4] = 1; // channel 0, state 1
    QVERIFY(recorder->sendReport(189, lost) > 0);
    const bool marked = op.waitUntil([this] { return !plays(1); }, 10000);
    if (!marked)
        op.saveScreen(QStringLiteral("video-loss-not-shown"));
    QVERIFY2(marked, "the tile left open still plays the lost camera");

    // The loss ends: the tile plays again.
    lost[4] = 0;
    QVERIFY(recorder->sendReport(189, lost) > 0);
    QVERIFY(op.waitUntil([this] { return plays(1); }, 30000));
    QVERIFY(closeDevice(SecondDevice));
    QVERIFY(op.waitUntil([this] { return !plays(1); }));
}

// The recorder stops reading its socket while another thread's message fills
// it; meanwhile the operator opens a second tile of a playing camera (its
// key-frame request goes to the device) and presses the PTZ keys: the window
// keeps turning. A send the GUI thread made itself would hold it for the
// connection's five-second send time-out.
void TestLiveDevicesOperatorGl::deviceThatStopsReadingNeverFreezesTheWindow()
{
    QVERIFY(dropOnCell(QStringLiteral("Demo DVR 1"), 0));
    TQVideoScreen* wall = nullptr;
    for (QObject* o = m_cells.at(0); o && !wall; o = o->parent())
        wall = qobject_cast<TQVideoScreen*>(o);
    QVERIFY(wall);
    VideoControlBarManager* bar = wall->controlBar();
    // The floating bar follows the pointer itself (where the X server has
    // it), not the events: the hand moves there, then clicks.
    QCursor::setPos(m_cells.at(0)->mapToGlobal(m_cells.at(0)->rect().center()));
    QVERIFY(op.click(m_cells.at(0)));
    QVERIFY(op.waitUntil([bar] { return bar->button(VideoControlBarManager::Ptz)->isVisible(); }));
    QVERIFY(op.click(bar->button(VideoControlBarManager::Ptz)));
    QWidget* dialog = op.windowTitled(QStringLiteral("PTZ"));
    QVERIFY(dialog);
    auto* panel = dialog->findChild<Widget_MainView_PTZ*>();
    QVERIFY(panel);

    TQDevice* device = clientDevice(QStringLiteral("Demo DVR"));
    QVERIFY(device);
    devsim::SimDevice* recorder = op.device(QStringLiteral("Demo DVR"));
    recorder->faults().setDeaf(true);
    {
        ConnectionFiller filler(device);
        QVERIFY(op.waitUntil([&filler] { return filler.blocked(); }, 30000));

        EventLoopWatch watch;
        for (QPushButton* key : {panel->form().left_top_above, panel->form().left_middle_left,
                                 panel->form().right_top_plus, panel->form().left_bottom_below})
            QVERIFY(op.click(key));
        // The dialog lies over the channel tree.
        QVERIFY(op.closeWindow(dialog));
        QVERIFY(op.dragItem(SecondChannel, m_cells.at(1)));
        // Each verb returns once the events it made were handled, a send the
        // GUI thread made in them included.
        const qint64 longest = watch.longestMs();
        if (longest >= 2000)
            op.saveScreen(QStringLiteral("window-stood-still"));
        QVERIFY2(longest < 2000, qPrintable(QStringLiteral("the window stood still for %1 ms").arg(longest)));
    }
    recorder->faults().setDeaf(false);
}

int main(int argc, char** argv)
{
    tqtest::OperatorSetup setup;
    setup.prepare = [] { placeRecorderAgain(); };
    return tqtest::runOperatorTest<TestLiveDevicesOperatorGl>(argc, argv, setup);
}
#include "tst_live_devices_operator_gl.moc"
