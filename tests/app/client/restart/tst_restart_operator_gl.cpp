// A second day's start, as the operator meets it: the client starts in a
// folder whose layout file holds a working session (a wall of six tiles and
// nine other pages in the main window), the operator logs in, and the
// program goes on: the saved pages are back, the wall plays, and the
// firmware offer the client opens by itself stands in front.
//
// The whole process runs on one core, where the start-up takes longer than
// the wall's wait before it reopens its tiles: the tiles then open while the
// start-up still waits for the main window's first frame. The first tile
// brings the window's video surface; had the window been shown without a
// surface of that kind, Qt would make its native window anew, and whatever
// the start-up had hung on the first one would go with it.
#include <OperatorClient.h>

#include <TQGroupChannel.h>
#include <TQGroupChannelTable.h>
#include <Widget_Status.h>
#include <Window_Base.h>
#include <Window_Main.h>

#include <QApplication>
#include <QPointer>
#include <QtTest>

#include <sched.h>

#include <algorithm>
#include <cstdio>

namespace {

// How often the main window's native window was made or went (Qt tells the
// widget each change of its window id).
struct NativeWindowChanges : QObject
{
    int count = 0;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WinIdChange && qobject_cast<Window_Main*>(watched))
            ++count;
        return false;
    }
};

NativeWindowChanges* g_changes = nullptr;

// The group's first six channels (the Demo group holds every demo channel).
QList<qint64> firstChannels(int count)
{
    QList<qint64> ids;
    const QHash<qint64, QList<TQGroupChannel*>> all = TQGroupChannelTable().getAllGroupChannels();
    for (const QList<TQGroupChannel*>& channels : all)
        for (TQGroupChannel* channel : channels) {
            ids.append(channel->ID);
            delete channel;
        }
    std::sort(ids.begin(), ids.end());
    return ids.mid(0, count);
}

// What the client wrote at the end of the first day: the main window full
// screen, the control panel, a live view on the layout of six cells with a
// channel in each, and the pages the operator had open.
void saveWorkingSession()
{
    const QList<qint64> channels = firstChannels(6);
    MainViewStatus wall;
    wall.screenIndex = 2; // six cells: one large, five around it
    for (int cell = 0; cell < channels.size(); ++cell)
        wall.stream_status.append(StreamStatus{channels.at(cell), cell, cell == 0 ? 1 : 0, 0});

    WindowStatus window;
    window.windowGeometry = QRect(0, 0, 1024, 768);
    window.isFullScreen = true;
    window.isCurWindow = true;
    window.isMainWindow = true;
    // Control panel, live view, playback, log, accounts, e-map, import,
    // alarm configuration, local record, files, local playback.
    const int types[] = {0, 1, 2, 4, 5, 8, 3, 11, 10, 7, 9};
    for (int order = 0; order < int(std::size(types)); ++order) {
        ViewStatus page;
        page.viewType = types[order];
        page.order = order;
        page.isCurView = types[order] == 1;
        if (page.viewType == 1)
            page.mainview_status = {wall};
        if (page.viewType == 8)
            page.Emap_status = {EmapViewStatus{-1}};
        window.view_status.append(page);
    }
    window.maxTabIndex = window.view_status.size() - 1;
    QList<WindowStatus> windows{window};
    Widget_Status().saveWidgetsStatus(windows);

    g_changes = new NativeWindowChanges;
    qApp->installEventFilter(g_changes);
}

} // namespace

class TestRestartOperatorGl : public QObject
{
    Q_OBJECT
    tqtest::OperatorClient& op = tqtest::OperatorClient::get();

private slots:
    void savedSessionComesBack();
};

void TestRestartOperatorGl::savedSessionComesBack()
{
    Window_Main* main = op.mainWindow();
    QVERIFY(main);
    // The saved pages are open again (the control panel among them).
    QVERIFY2(Window_Base::pageRegister().size() >= 10,
             qPrintable(QStringLiteral("%1 pages").arg(Window_Base::pageRegister().size())));

    // The wall reopens its tiles: the window's video surface shows.
    const auto wallPlays = [main] {
        for (QObject* child : main->children())
            if (child->inherits("TQVideoSurface") && static_cast<QWidget*>(child)->isVisible())
                return true;
        return false;
    };
    QVERIFY2(op.waitUntil(wallPlays, 60000), qPrintable(op.saveScreen(QStringLiteral("wall-not-playing"))));

    // The window the operator saw first is the one he sees now: made once,
    // never made anew under the start-up.
    QVERIFY(g_changes);
    QCOMPARE(g_changes->count, 1);

    // What waited for the first frame ran: the firmware offer of the demo
    // recorder comes, in front of the main window.
    QWidget* offer = op.windowTitled(QStringLiteral("Firmware Upgrade"), 60000);
    QVERIFY2(offer, qPrintable(op.saveScreen(QStringLiteral("no-firmware-offer"))));
    QString why;
    QVERIFY2(op.waitUntil([&] { return op.inFront(offer, &why); }, 15000),
             qPrintable(why + " " + op.saveScreen(QStringLiteral("offer-behind"))));
    QVERIFY(op.closeWindow(offer));
    QCOMPARE(g_changes->count, 1);
}

int main(int argc, char** argv)
{
    // One core for the whole process, the simulator's threads included (they
    // inherit it, and so does the program the harness runs in its folder).
    // The core it runs on now, so that tests run side by side spread.
    const int cpu = sched_getcpu();
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu >= 0 ? cpu : 0, &one);
    if (sched_setaffinity(0, sizeof one, &one) != 0) {
        std::perror("sched_setaffinity");
        return 1;
    }
    tqtest::OperatorSetup setup;
    setup.settings = {{QStringLiteral("gen/liveviewstatus"), QStringLiteral("true")}};
    setup.prepare = saveWorkingSession;
    return tqtest::runOperatorTest<TestRestartOperatorGl>(argc, argv, setup);
}
#include "tst_restart_operator_gl.moc"
