// The live-view page over a real database and group tree, with a fake
// adapter: the layout a cell count asks for, the device menu's commands
// with their rights and the password gate, the device time, the wall's
// saved state through the layout file and back, reopening after a device
// logs in again or after a wall-wide stop, drops from the channel tree, the
// commands on every cell, and the date panel.
#include "LivePageFixture.h"

#include <MainViewTree.h>
#include <PreviewMap.h>
#include <PreviewVideo.h>
#include <PreviewVideoFrame.h>
#include <DeviceClockSetter.h>
#include <TQVideoScreen.h>
#include <TQVideoScreenLayout.h>
#include <TQVideoScreenLayoutManager.h>
#include <LiveViewPeers.h>
#include <VideoScreen.h>
#include <Widget_MainView.h>
#include <Widget_MainView_Date.h>
#include <Widget_MainView_LayoutMenu.h>

#include <CXmlLanguage.h>
#include <QConnectEvent.h>
#include <QTQAdapterEvents.h>
#include <GlobalArg.h>
#include <MimeData.h>
#include <Widget_Status.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QElapsedTimer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>

namespace {

// Asks isVisibleTo(wall) and not isVisible(), since most tests here never show the page: a cell
// counts if it would appear once the wall itself is shown.
int shownCells(TQVideoScreen* wall)
{
    int n = 0;
    for (PreviewVideoFrame* cell : wall->cells())
        n += cell->isVisibleTo(wall);
    return n;
}

// Lists the channels in cell order, with null for an empty cell. A gap between channels stays in
// the list, so comparing it checks the cells' places as well as their channels.
QList<TQGroupChannel*> channelsOf(TQVideoScreen* wall)
{
    QList<TQGroupChannel*> channels;
    for (PreviewVideoFrame* cell : wall->cells())
        channels.append(cell->getChannel());
    // Cuts the empty cells at the end, so that the result does not depend on the size of the pool:
    // {a, null, b, null} becomes {a, null, b}.
    while (!channels.isEmpty() && !channels.last())
        channels.removeLast();
    return channels;
}

// Sends a drag of mime over the wall at pos and drops it; whether the wall
// took it.
bool dropOn(TQVideoScreen* wall, const QMimeData* mime, QPoint pos)
{
    // Both events are sent directly and handled before sendEvent() returns, so the outcome can be
    // read from them at once. The mime data stays the caller's.
    QDragEnterEvent enter(pos, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(wall, &enter);
    // A widget that refuses the enter gets no drop in a real drag either, so the drop event is not
    // sent.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(pos), Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(wall, &drop);
    return drop.isAccepted();
}

// Gives the cell's centre in the wall's coordinates, the ones dropOn() needs. It is meaningful
// once the wall has been laid out.
QPoint centreOf(TQVideoScreen* wall, int cell)
{
    PreviewVideoFrame* c = wall->cells().at(cell);
    return c->mapTo(wall, c->rect().center());
}

// The remote configuration's part of the live view's peers: notes each
// device whose dialog would run.
class RemoteConfigPeer : public LiveViewPeers
{
public:
    explicit RemoteConfigPeer(std::function<void(TQDevice*)> ran) : m_ran(std::move(ran)) {}
    bool offersRemoteConfig() const override { return true; }
    // No dialog opens, so no nested event loop holds up the test; the device is handed to the
    // callback and the run is reported as done.
    bool runRemoteConfig(TQDevice* device, QWidget*) override
    {
        m_ran(device);
        return true;
    }

private:
    std::function<void(TQDevice*)> m_ran;
};

} // namespace

// Tests build a LivePageWorld first and the page or wall after it, so that C++ destroys the page
// before the devices, tree data and adapter it uses; keep that order in new tests. The settings,
// the layout file and PreviewMap are shared by the whole run. cleanup() resets the two settings
// and checks the map after every test row, which is why tests stop the previews they started.
class TestLivePage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void layoutForACellCount_data();
    void layoutForACellCount();
    void layoutMenuMarksTheCurrentLayout();
    void openAllChannelsTakesALayoutThatHoldsThem();
    void refusedStreams_data();
    void refusedStreams();
    void passwordGate_data();
    void passwordGate();
    void remoteConfigurationChecksItsRights_data();
    void remoteConfigurationChecksItsRights();
    void deviceTime_data();
    void deviceTime();
    void deviceTime_stalledDeviceKeepsThePageLive();
    void deviceTime_logoutWaitsForTheRoundTrip();
    void savedWallComesBackThroughTheLayoutFile();
    void savedWallRoundTrip_data();
    void savedWallRoundTrip();
    void restoredWallKeepsItsLayoutWhenTheDeviceLogsInLate();
    void restoreIsOffWithoutTheSetting();
    void savedCellsThatNameNothingStayEmpty_data();
    void savedCellsThatNameNothingStayEmpty();
    void offlineChannelOpensWhenItsDeviceLogsIn_data();
    void offlineChannelOpensWhenItsDeviceLogsIn();
    void wallWideStopIsReopenedOnceWithTheRights();
    void stopAfterANewSessionLeavesTheOldOneAlone();
    void drops_data();
    void drops();
    void commandsOnEveryCell();
    void soundButtonFollowsTheSetting();
    void datePanel_data();
    void datePanel();

private:
    // Holds the layout file for the whole run and is removed with the test object. The round-trip
    // tests overwrite the same file, so each of them must save before it reads.
    QTemporaryDir m_layoutDir;
};

void TestLivePage::initTestCase()
{
    liveTestHome();
    // Loaded once, before any page is built: toasts and date texts are compared through
    // LoadStringFromID(), whose texts come from this language file.
    InitXmlLanguage(qEnvironmentVariable("TQ_BUILD_DIR") + QStringLiteral("/bin/Language/ENU.xml"));
    *GlobalArg::statusConfigPath() = m_layoutDir.filePath(QStringLiteral("statusConfig.ini"));
}

// Runs after every data row, also after a failed one, and undoes the settings that single tests
// switch, so that a failure does not carry over into the next row.
void TestLivePage::cleanup()
{
    TQAppSettings::instance()->enableMultiSound.setValue(false);
    TQAppSettings::instance()->liveViewStatus.setValue(true);
    // The test's page and world are gone by now. A channel still registered here means that a tile
    // went away without letting go of it.
    QVERIFY(PreviewMap::channels().isEmpty());
}

// ---- layouts -----------------------------------------------------------------------------

void TestLivePage::layoutForACellCount_data()
{
    QTest::addColumn<int>("cells");
    QTest::addColumn<int>("index");
    QTest::newRow("none: one cell") << 0 << 0;
    QTest::newRow("nine") << 9 << 4;
    // Indexes 5 and 6 both have ten cells; a bare count picks the lower one. The second is reached
    // by its index, as the menu does.
    QTest::newRow("ten: the first ten-cell layout") << 10 << 5;
    QTest::newRow("sixteen") << 16 << 10;
    QTest::newRow("sixty-four") << 64 << 16;
    // 65 cells fit no layout up to index 16, so the next larger one is taken although 63 cells
    // stay free.
    QTest::newRow("above 64: 128 cells") << 65 << 17;
}

void TestLivePage::layoutForACellCount()
{
    QFETCH(int, cells);
    QFETCH(int, index);
    LivePageWorld world(1);
    Widget_MainView page;
    page.ChangeScreenLayout(cells);
    QCOMPARE(page.layoutIndex(), index);
    // Compares pointers: the wall must refer to the manager's own layout object, not to an equal
    // copy.
    QCOMPARE(page.videoScreen()->chosenLayout(), TQVideoScreenLayoutManager::instance()->getLayout(index));
}

void TestLivePage::layoutMenuMarksTheCurrentLayout()
{
    LivePageWorld world(1);
    Widget_MainView page;
    // Collects the index of every checked button instead of stopping at the first, so that two
    // marked buttons fail the comparison as much as none.
    auto checked = [&] {
        QList<int> on;
        const QList<QToolButton*> buttons = page.layoutMenu()->buttons();
        for (int i = 0; i < buttons.size(); ++i) {
            if (buttons.at(i)->isChecked())
                on.append(i);
        }
        return on;
    };
    QCOMPARE(checked(), QList<int>{1}); // four cells at the start
    page.layoutMenu()->buttons().at(8)->click(); // the second 13-cell layout
    QCOMPARE(page.layoutIndex(), 8);
    QCOMPARE(checked(), QList<int>{8});
    // A click on a checkable button would normally toggle it off; the mark of the layout in use
    // has to survive that.
    page.layoutMenu()->buttons().at(8)->click(); // the current one again
    QCOMPARE(checked(), QList<int>{8});
    page.ChangeScreenLayout(16);
    QCOMPARE(checked(), QList<int>{10});
    // A status with a layout index but no stream entries: the mark must follow a restored layout
    // just as it follows a click or a cell count.
    MainViewStatus saved;
    saved.screenIndex = 6;
    page.restoreLastStatus(saved);
    QCOMPARE(checked(), QList<int>{6});
}

void TestLivePage::openAllChannelsTakesALayoutThatHoldsThem()
{
    LivePageWorld world(16);
    world.device()->ChannelNum = 16;
    Widget_MainView page;
    // The tree's commands act on its current item, so the device is made current before the action
    // is triggered.
    page.groupTree()->setCurrentIndex(world.indexOf(world.groupDevice()));
    page.groupTree()->openAllAction()->trigger();
    // The page starts with four cells at index 1; sixteen channels need index 10.
    QCOMPARE(page.layoutIndex(), 10);
    QCOMPARE(page.videoScreen()->getOpenedVideoCount(), 16);
    // Sixteen opened channels could also be spread over several pages. This shows that they are
    // visible together.
    QCOMPARE(shownCells(page.videoScreen()), 16);
    page.videoScreen()->stopAllPreview();
}

// The reports of a stream's opening on the tiles of an 8-channel recorder
// opened whole: a stream the device refuses twice is traded for the main,
// then the sub stream; one with no stream left is given up with its reason,
// which frees its channel, and the device menu's "Open all channels" and
// "Close all channels" follow the channels still open.
void TestLivePage::refusedStreams_data()
{
    QTest::addColumn<QList<int>>("reports"); // to each tile concerned, in order
    QTest::addColumn<int>("tiles");           // the first this many tiles
    QTest::addColumn<bool>("stale");          // reports of a stream the tile let go
    QTest::addColumn<int>("text");            // each given-up tile's toast, 0 none
    QTest::addColumn<bool>("openAll");
    QTest::addColumn<bool>("closeAll");
    using L = QList<int>;
    QTest::newRow("all open") << L{} << 0 << false << 0 << false << true;
    QTest::newRow("opened") << L{202} << 8 << false << 0 << false << true;
    // A single failure leaves the tile open on its channel, with no toast.
    QTest::newRow("one failed opening is tried again") << L{203} << 7 << false << 0 << false << true;
    // The 202 between the two failures starts the count again, so this is not a stream refused
    // twice.
    QTest::newRow("opened between two failures") << L{203, 202, 203} << 7 << false << 0 << false << true;
    QTest::newRow("refused twice: another stream is taken") << L{203, 203} << 7 << false << 0 << false << true;
    // Two failures use up the first stream and two more the second, so the tile gives up on the
    // fourth report. Seven tiles do so and one stays open: there is something to open and
    // something to close, and both actions are enabled.
    QTest::newRow("sub and main refused twice, 7 of 8") << L{203, 203, 203, 203} << 7 << false << 4791 << true << true;
    // This code gives up at the first report, without trying another stream. With all eight gone
    // nothing is left to close.
    QTest::newRow("too many streams, all 8") << L{208} << 8 << false << 2184 << true << false;
    QTest::newRow("device plays back") << L{306} << 1 << false << 2183 << true << true;
    QTest::newRow("no bandwidth") << L{308} << 1 << false << 2185 << true << true;
    QTest::newRow("no right to watch") << L{309} << 1 << false << 1482 << true << true;
    // The same code as in the row that frees all eight tiles, but carrying a record that is not
    // the tile's. It must change nothing.
    QTest::newRow("late refusal of a stream let go") << L{208} << 8 << true << 0 << false << true;
}

void TestLivePage::refusedStreams()
{
    QFETCH(QList<int>, reports);
    QFETCH(int, tiles);
    QFETCH(bool, stale);
    QFETCH(int, text);
    QFETCH(bool, openAll);
    QFETCH(bool, closeAll);
    LivePageWorld world(8);
    world.device()->ChannelNum = 8;
    Widget_MainView page;
    MainViewTree* tree = page.groupTree();
    tree->setCurrentIndex(world.indexOf(world.groupDevice()));
    tree->openAllAction()->trigger();
    TQVideoScreen* wall = page.videoScreen();
    QCOMPARE(wall->getOpenedVideoCount(), 8);

    // Serves by its address alone: reports pointing to it belong to no stream that a tile holds.
    _TQ_PREVIEW_ gone{};
    for (int k = 0; k < tiles; ++k) {
        PreviewVideo* tile = wall->cells().at(k)->tile();
        QVERIFY(tile->previewRecord());
        for (int code : reports) {
            // The record is asked for anew for every report, so that each one fits the stream the
            // tile holds at that moment. A record kept from before a change of stream could make
            // the later reports look stale.
            QConnectEvent report(QTQEvent::StreamStatus, code, stale ? &gone : tile->previewRecord());
            // Sent, not posted: the tile has dealt with one report before the next one is built.
            QCoreApplication::sendEvent(tile, &report);
        }
    }
    // A row with a toast text is one in which the tiles concerned give up; the others keep all
    // eight open. Seven given up leave 8 - 7 = 1.
    const int givenUp = text ? tiles : 0;
    QCOMPARE(wall->getOpenedVideoCount(), 8 - givenUp);
    QStringList toasts;
    // One toast for each tile given up, in cell order, made of the channel's name and the reason.
    for (int k = 0; k < givenUp; ++k)
        toasts << QStringLiteral("%1: %2").arg(world.channel(k)->Name, LoadStringFromID(text));
    QCOMPARE(world.toasts.texts, toasts);
    // The channel's status and the entry in PreviewMap have to change together: a given-up channel
    // left in the map would count as still open.
    for (int k = 0; k < 8; ++k) {
        const bool open = k >= givenUp;
        QCOMPARE(world.channel(k)->previewStatus() == TQGroupChannel::OpenOnline, open);
        QCOMPARE(PreviewMap::getPreviewVideo(world.channel(k)) != nullptr, open);
    }

    // Has to come before the two checks below, because preparing the menu for this item is what
    // brings its actions up to date.
    QCOMPARE(tree->prepareMenu(world.indexOf(world.groupDevice())), tree->deviceMenu());
    QCOMPARE(tree->openAllAction()->isEnabled(), openAll);
    QCOMPARE(tree->closeAllAction()->isEnabled(), closeAll);
    wall->stopAllPreview();
}

// ---- the device menu ----------------------------------------------------------------------

void TestLivePage::passwordGate_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("changed");
    // Four commands, each with a password that gets changed and one that does not, make eight
    // rows.
    for (const char* command : {"double click", "open all", "remote configuration", "alarm subscription"}) {
        QTest::addRow("%s, password changed", command) << QString::fromLatin1(command) << true;
        QTest::addRow("%s, not changed", command) << QString::fromLatin1(command) << false;
    }
}

void TestLivePage::passwordGate()
{
    QFETCH(QString, command);
    QFETCH(bool, changed);
    LivePageWorld world(4);
    world.device()->m_passwordState = 1;
    // Set to unsubscribed at the start, so that a subscription carried out in spite of the gate
    // shows in the last check.
    world.groupDevice()->subScribeAlarm(false);
    QStringList titles;
    // Takes the dialog's place. It answers yes just for the world's own device, so asking about a
    // wrong one leads to the "not changed" toast and fails the row that expects a change.
    LivePasswordGate::setDialog([&](TQDevice* device, const QString& title) {
        titles << title;
        return device == world.device() && changed;
    });
    int configurations = 0;
    RemoteConfigPeer peer([&](TQDevice*) { ++configurations; });
    // Declared after the peer it points to, so it is destroyed before the peer.
    TQSeamPart<LiveViewPeers> peerPart(&peer);
    Widget_MainView page;
    MainViewTree* tree = page.groupTree();
    tree->setCurrentIndex(world.indexOf(world.groupDevice()));

    if (command == "double click")
        page.doTreeItemDoubleClicked(world.indexOf(world.channel(2)));
    else if (command == "open all")
        tree->openAllAction()->trigger();
    else if (command == "remote configuration")
        tree->remoteConfigAction()->trigger();
    else
        tree->subscribeAction()->trigger();

    // One title means that the gate asked once; its text is the same whichever command led to it.
    QCOMPARE(titles, QStringList{LoadStringFromID(1040)});
    QCOMPARE(world.toasts.texts, QStringList{LoadStringFromID(changed ? 1041 : 1042)});
    // The command itself is not carried out: the operator repeats it.
    QCOMPARE(page.videoScreen()->getOpenedVideoCount(), 0);
    // Looks at the adapter as well as the wall: no stream may have been requested, not even one
    // that was closed again.
    QVERIFY(world.adapter.starts.isEmpty());
    QCOMPARE(configurations, 0);
    QCOMPARE(world.groupDevice()->m_alarmSubscribed, false);
}

void TestLivePage::remoteConfigurationChecksItsRights_data()
{
    QTest::addColumn<bool>("configRight");
    QTest::addColumn<bool>("operationRight");
    QTest::addColumn<bool>("online");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<int>("toast");
    QTest::newRow("both rights, online") << true << true << true << true << 0;
    // A missing right is passed over without a toast, while a device that is offline is reported
    // to the operator.
    QTest::newRow("no configuration right") << false << true << true << false << 0;
    QTest::newRow("no device-operation right") << true << false << true << false << 0;
    QTest::newRow("offline") << true << true << false << false << 1043;
}

void TestLivePage::remoteConfigurationChecksItsRights()
{
    QFETCH(bool, configRight);
    QFETCH(bool, operationRight);
    QFETCH(bool, online);
    QFETCH(bool, opened);
    QFETCH(int, toast);
    LivePageWorld world(2);
    world.setOnline(online);
    world.rights.devConfig = configRight;
    world.rights.devOperation = operationRight;
    // A list rather than a flag, so that a second run of the dialog or a wrong device is noticed
    // too.
    QList<TQDevice*> configured;
    RemoteConfigPeer peer([&](TQDevice* device) { configured << device; });
    TQSeamPart<LiveViewPeers> peerPart(&peer);
    Widget_MainView page;
    page.groupTree()->setCurrentIndex(world.indexOf(world.groupDevice()));
    // Called directly: the slot must not rely on the menu entry being
    // disabled.
    page.remoteConfig();
    QCOMPARE(configured, opened ? QList<TQDevice*>{world.device()} : QList<TQDevice*>{});
    QCOMPARE(world.toasts.texts, toast ? QStringList{LoadStringFromID(toast)} : QStringList{});
}

void TestLivePage::deviceTime_data()
{
    QTest::addColumn<int>("replySize");
    QTest::addColumn<int>("queryResult");
    QTest::addColumn<int>("setResult");
    QTest::addColumn<bool>("right");
    QTest::addColumn<int>("sentSize"); // 0: nothing sent
    QTest::addColumn<int>("toast");
    QTest::newRow("current layout") << 160 << 0 << 0 << true << 160 << 649;
    QTest::newRow("older layout") << 72 << 0 << 0 << true << 72 << 649;
    // The choice hangs on the one size 160; a reply of 100 bytes is answered with the 72 bytes of
    // the older layout, not with 100.
    QTest::newRow("any other size is the older layout") << 100 << 0 << 0 << true << 72 << 649;
    // The adapter still receives the full write here; it is the result of that write which leads
    // to the other toast.
    QTest::newRow("refused write") << 160 << 0 << 1 << true << 160 << 1778;
    QTest::newRow("no answer: passed over silently") << 160 << 1 << 0 << true << 0 << 0;
    QTest::newRow("no configuration right") << 160 << 0 << 0 << false << 0 << 0;
}

void TestLivePage::deviceTime()
{
    QFETCH(int, replySize);
    QFETCH(int, queryResult);
    QFETCH(int, setResult);
    QFETCH(bool, right);
    QFETCH(int, sentSize);
    QFETCH(int, toast);
    LivePageWorld world(1);
    world.rights.devConfig = right;
    // From byte 4 on every byte holds its own position, so a byte that was changed, shifted or
    // cleared on the way back can be recognised.
    QByteArray reply(160, '\0');
    for (int i = 4; i < 160; ++i)
        reply[i] = char(i);
    const uint32_t size = uint32_t(replySize);
    // The first four bytes carry the size the device claims. The buffer itself stays 160 bytes
    // long in every row, so the layout must be chosen by this field and not by the length of the
    // reply.
    std::memcpy(reply.data(), &size, sizeof size);
    world.adapter.queryExReply = reply;
    world.adapter.queryExResult = queryResult;
    world.adapter.setResult = setResult;
    Widget_MainView page;
    // The group is made current, not the device: the command covers the devices beneath it.
    page.groupTree()->setCurrentIndex(world.indexOf(world.group()));
    // Set up before the command starts, so that a quick answer is not missed.
    QSignalSpy done(page.clockSetter(), &DeviceClockSetter::deviceDone);
    page.setDevTimeAll();
    // Without the right no run takes place, and waiting for its end would only time out.
    if (right)
        QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, 5000);

    QCOMPARE(world.toasts.texts, toast ? QStringList{LoadStringFromID(toast)} : QStringList{});
    if (sentSize == 0) {
        QVERIFY(world.adapter.sets.isEmpty());
        return;
    }
    // One query of this type, and below one write: the device is not asked or set twice.
    QCOMPARE(world.adapter.queryExTypes, QList<uint32_t>{524});
    QCOMPARE(world.adapter.sets.size(), 1);
    const QByteArray sent = world.adapter.sets.first();
    QCOMPARE(sent.size(), sentSize);
    const QDateTime now = QDateTime::currentDateTime();
    uint16_t year = 0;
    // The year is a 16-bit number counted from 2000, so 2026 is stored as 26. Month, day, hour,
    // minute and second follow as single bytes from 10 to 14.
    std::memcpy(&year, sent.constData() + 8, 2);
    const QDateTime written(QDate(2000 + year, uchar(sent[10]), uchar(sent[11])),
                            QTime(uchar(sent[12]), uchar(sent[13]), uchar(sent[14])));
    // The clock runs on between the write and this check, and a second may turn over meanwhile;
    // hence two seconds either way.
    QVERIFY2(qAbs(written.secsTo(now)) <= 2, qPrintable(written.toString()));
    // Everything else goes back as the device sent it.
    QCOMPARE(sent.mid(4, 4), reply.mid(4, 4));
    // In the older layout this compares the last 72 - 15 = 57 bytes, up to the end of what was
    // sent. Together with bytes 4 to 7 it shows that the time fields alone were replaced.
    QCOMPARE(sent.mid(15), reply.mid(15, sentSize - 15));
}

void TestLivePage::deviceTime_stalledDeviceKeepsThePageLive()
{
    LivePageWorld world(1);
    QByteArray reply(160, '\0');
    // The size field again: its lowest byte is 160 and the other three are zero, which reads as
    // 160 on a little-endian machine.
    reply[0] = char(160);
    world.adapter.queryExReply = reply;
    // One semaphore reports that the query has begun, the other keeps it waiting. Together they
    // fix the order of the two threads without any sleep.
    QSemaphore answer, asked;
    // Runs on the thread that makes the query. Were that the page's own thread, acquire() would
    // block the test for good, since the release comes from there.
    world.adapter.onQueryEx = [&] {
        asked.release();
        answer.acquire(); // the device answers when the test says so
    };
    Widget_MainView page;
    page.groupTree()->setCurrentIndex(world.indexOf(world.group()));
    QSignalSpy done(page.clockSetter(), &DeviceClockSetter::deviceDone);
    page.setDevTimeAll();
    QVERIFY(asked.tryAcquire(1, 5000));
    // The thread is recorded by the adapter and read here from another one, hence the load().
    QVERIFY(world.adapter.queryExThread.load() != QThread::currentThread());

    // The page's thread keeps its pace meanwhile: a 10 ms timer ticks on.
    QElapsedTimer clock;
    clock.start();
    QList<qint64> late;
    qint64 last = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        // Lateness is what exceeds the 10 ms between two ticks: 25 ms since the last tick count as
        // 15, and an early tick counts as 0 instead of a negative value.
        late.append(qMax<qint64>(0, now - last - 10));
        last = now;
    });
    tick.start(10);
    // QTRY runs the event loop while it waits, so the ticks arrive the way the page's own events
    // would. Fifty of them take about half a second when nothing blocks.
    QTRY_VERIFY_WITH_TIMEOUT(late.size() >= 50, 10000);
    tick.stop();
    // Proves that the ticks above were counted while the device was still stalled.
    QCOMPARE(done.size(), 0);
    std::sort(late.begin(), late.end());
    // With 50 samples this picks index 47 of the sorted list. The value is logged for reading and
    // no limit is set on it.
    qInfo("timer lateness while the device stalls: p95 %lld ms", late.at(late.size() * 95 / 100));

    answer.release();
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, 5000);
    // The signal's first argument is the outcome of the run.
    QCOMPARE(done.first().first().toInt(), int(DeviceClockSetter::Written));
    QCOMPARE(world.toasts.texts, QStringList{LoadStringFromID(649)});
}

void TestLivePage::deviceTime_logoutWaitsForTheRoundTrip()
{
    // A logout stops the connection handle: never while a worker is inside a
    // call on it.
    LivePageWorld world(1);
    QSemaphore answer, asked;
    // Atomic because the logout thread and the querying thread use them at the same time as the
    // test's own thread.
    std::atomic<bool> closed{false}, closedDuringCall{false};
    // A failed query ends the run without a write, so the outcome depends on the gate alone.
    world.adapter.queryExResult = 1;
    world.adapter.onQueryEx = [&] {
        asked.release();
        answer.acquire();
        // Read as the last thing inside the call, after the stall. It becomes true if the logout
        // got through while the call was still under way.
        closedDuringCall = closed.load();
    };
    Widget_MainView page;
    page.groupTree()->setCurrentIndex(world.indexOf(world.group()));
    QSignalSpy done(page.clockSetter(), &DeviceClockSetter::deviceDone);
    page.setDevTimeAll();
    QVERIFY(asked.tryAcquire(1, 5000));
    // A shared pointer, so the gate stays alive for the logout thread independently of the device.
    const std::shared_ptr<TQDeviceCallGate> gate = world.device()->callGate();
    // Needs a thread of its own: closeAndWait() returns once the running call has ended, and that
    // call ends when this test releases it further down.
    std::thread logout([&] {
        gate->closeAndWait();
        closed = true;
    });
    // The gate refuses new calls once the logout has begun to wait.
    QTRY_VERIFY_WITH_TIMEOUT(!TQDeviceCallGate::Call(gate).handle(), 5000);
    // Released after the gate was seen to refuse new calls. Earlier, the call might have ended
    // before the logout began to wait, and the test would prove nothing.
    answer.release();
    // Joined before the flag is read, so that both threads have passed the point in question.
    logout.join();
    QVERIFY(!closedDuringCall.load());
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, 5000); // the stalled run's answer: not read
    // Closed: the next run makes no call at all.
    world.adapter.onQueryEx = nullptr;
    // The gate stays closed after the logout, so the count taken here has to be unchanged after
    // another run, which still reports its end with NotRead.
    const int queries = world.adapter.queryExTypes.size();
    page.setDevTimeAll();
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 2, 5000);
    QCOMPARE(done.at(1).first().toInt(), int(DeviceClockSetter::NotRead));
    QCOMPARE(world.adapter.queryExTypes.size(), queries);
}

// ---- saved state ---------------------------------------------------------------------------

void TestLivePage::savedWallComesBackThroughTheLayoutFile()
{
    // Outlives both pages below: the second one looks up the channels the first one saved.
    LivePageWorld world(4);
    MainViewStatus saved;
    {
        Widget_MainView page;
        page.resize(800, 600);
        page.videoScreen()->openDeviceRequest(world.groupDevice());
        QCOMPARE(page.layoutIndex(), 1); // four cells for four channels
        TQVideoScreen* wall = page.videoScreen();
        // The selection comes first, because enlarging acts on the selected cell.
        wall->setSelectedVideo(wall->cells().at(2));
        wall->maxmizeOrRestoreVideo();
        QVERIFY(wall->isEnlarged());
        page.getLastStatus(saved);
        QCOMPARE(saved.isScreenEnlarge, 1);
        // While a cell is enlarged, the saved start is that cell's index and not the start of the
        // four-cell page, which would be 0.
        QCOMPARE(saved.screenBeginIndex, 2);
        QCOMPARE(saved.screenIndex, 1);
        QCOMPARE(saved.stream_status.size(), 4);

        // A window's record holds its views, and a view holds the records of its live pages. One
        // of each is enough for the file.
        WindowStatus window;
        ViewStatus view;
        view.viewType = 1;
        view.mainview_status = {saved};
        window.view_status = {view};
        QList<WindowStatus> windows{window};
        Widget_Status().saveWidgetsStatus(windows);
        // Frees the channels before the second page opens the same ones.
        wall->stopAllPreview();
    }
    // Read through a new Widget_Status, so that the values come from the file and not from the
    // object that saved them.
    const QList<WindowStatus> read = Widget_Status().readWidgetsStatus();
    QCOMPARE(read.size(), 1);
    const MainViewStatus back = read.first().view_status.first().mainview_status.first();

    Widget_MainView page;
    page.resize(800, 600);
    page.restoreLastStatus(back);
    TQVideoScreen* wall = page.videoScreen();
    // Restoring has two stages: the layout is set at once, while the channels wait for a later
    // turn of the event loop. A check made straight after the call would find an empty wall.
    QVERIFY(wall->isRestorePending());
    QCOMPARE(wall->getOpenedVideoCount(), 0); // the devices get their moment first
    QTRY_VERIFY(!wall->isRestorePending());
    QCOMPARE(page.layoutIndex(), 1);
    QCOMPARE(channelsOf(wall), (QList<TQGroupChannel*>{world.channel(0), world.channel(1), world.channel(2),
                                                       world.channel(3)}));
    QVERIFY(wall->isEnlarged());
    QCOMPARE(wall->selectedVideo(), wall->cells().at(2));
    QCOMPARE(wall->pageStart(), 2);
    // The three cells hidden behind the enlarged one have their streams as well.
    QCOMPARE(world.adapter.live.size(), 4);

    // Saving again gives the same record.
    MainViewStatus again;
    page.getLastStatus(again);
    QCOMPARE(again.isScreenEnlarge, 1);
    QCOMPARE(again.screenBeginIndex, 2);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(again.stream_status.at(i).groupChannelID, world.channel(i)->ID);
        QCOMPARE(again.stream_status.at(i).videoIndex, i);
        // Cell 2 alone is marked as selected, so the flag names one cell and is not set for the
        // whole page.
        QCOMPARE(again.stream_status.at(i).isCurSelected, i == 2 ? 1 : 0);
    }
    wall->stopAllPreview();
}

// The layout, the enlarged cell and the page come back as saved, through
// the layout file, and the device announcing its channels after its login
// (it does so at every login) changes none of them.
void TestLivePage::savedWallRoundTrip_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<bool>("enlarged");
    QTest::addColumn<int>("page");
    // The names tell apart layouts with equal cell counts: "10" is index 5 and "10-1" is index 6.
    const struct
    {
        const char* name;
        int index;
    } layouts[] = {{"1", 0},   {"4", 1},   {"9", 4},   {"10", 5},  {"10-1", 6},
                   {"13", 7},  {"13-1", 8}, {"16", 10}, {"64", 16}, {"128", 17}};
    for (const auto& l : layouts) {
        // Pages are as long as the layout has cells, so page 2 of the 64-cell layout covers cells
        // 64 to 127.
        const int cells = TQVideoScreenLayoutManager::instance()->getLayout(l.index)->count();
        for (int page = 0; page < 2; ++page) {
            // The second page of the largest layout lies past the largest pool.
            if ((page + 1) * cells > TQVideoScreen::MaxCells)
                continue;
            for (bool enlarged : {false, true}) {
                if (enlarged && l.index == 0)
                    continue; // one cell is never enlarged
                // Gives row names such as "9 cells, page 2, enlarged".
                QTest::addRow("%s cells, page %d%s", l.name, page + 1, enlarged ? ", enlarged" : "")
                    << l.index << enlarged << page;
            }
        }
    }
}

void TestLivePage::savedWallRoundTrip()
{
    QFETCH(int, layout);
    QFETCH(bool, enlarged);
    QFETCH(int, page);
    LivePageWorld world(3);
    const int n = TQVideoScreenLayoutManager::instance()->getLayout(layout)->count();
    // The page's first cell, its second (or the next page's first), and its
    // last: channel 1 is selected.
    const QList<int> cellsOfChannels{page * n, page * n + 1, page * n + n - 1};
    // For nine cells on page 2 the channels go to cells 9, 10 and 17, and cell 10 is selected.
    // Where a page has a single cell, that one is selected.
    const int selectedCell = n > 1 ? cellsOfChannels.at(1) : cellsOfChannels.at(0);
    MainViewStatus saved;
    QString savedText;
    {
        Widget_MainView mainView;
        mainView.resize(800, 600);
        mainView.switchScreenLayout(layout);
        TQVideoScreen* wall = mainView.videoScreen();
        for (int k = 0; k < 3; ++k) {
            if (n == 1 && k > 0)
                break; // one cell a page: the next page holds nothing
            // Cells of a later page may not exist yet; ensureCell() makes them, which reading
            // cells().at() would not do.
            wall->ensureCell(cellsOfChannels.at(k))->setChannel(world.channel(k));
        }
        wall->setSelectedVideo(wall->cells().at(selectedCell));
        if (enlarged)
            wall->maxmizeOrRestoreVideo();
        QCOMPARE(wall->isEnlarged(), enlarged);
        mainView.getLastStatus(saved);
        // The page text is kept from the first wall, so the restored label is compared with what
        // the operator saw and not with a text composed here.
        savedText = wall->pageText();

        WindowStatus window;
        ViewStatus view;
        view.viewType = 1;
        view.mainview_status = {saved};
        window.view_status = {view};
        QList<WindowStatus> windows{window};
        Widget_Status().saveWidgetsStatus(windows);
        wall->stopAllPreview();
    }
    QCOMPARE(saved.screenIndex, layout);
    QCOMPARE(saved.isScreenEnlarge, enlarged ? 1 : 0);
    // With nine cells on page 2 and cell 10 selected, the saved start is 10 when that cell is
    // enlarged and 9 otherwise.
    QCOMPARE(saved.screenBeginIndex, enlarged ? selectedCell : page * n);
    const MainViewStatus back = Widget_Status().readWidgetsStatus().first().view_status.first().mainview_status.first();

    Widget_MainView mainView;
    mainView.resize(800, 600);
    TQVideoScreen* wall = mainView.videoScreen();
    auto* pageLabel = mainView.findChild<QLabel*>(QStringLiteral("mInfoLabel"));
    QVERIFY(pageLabel);
    mainView.restoreLastStatus(back);
    // The remaining checks need the channels in their cells, which happens when the pending
    // restore has run.
    QTRY_VERIFY(!wall->isRestorePending());

    // Takes the wall's state again and compares it with the first record. It is called twice, and
    // its argument is put into the failure text to tell the two moments apart.
    auto sameAsSaved = [&](const char* when) {
        MainViewStatus again;
        mainView.getLastStatus(again);
        const QString at = QString::fromLatin1(when);
        QVERIFY2(mainView.layoutIndex() == layout, qPrintable(at));
        QVERIFY2(wall->chosenLayout() == TQVideoScreenLayoutManager::instance()->getLayout(layout), qPrintable(at));
        QVERIFY2(wall->isEnlarged() == enlarged, qPrintable(at));
        QVERIFY2(wall->selectedVideo() == wall->cells().at(selectedCell), qPrintable(at));
        // A selected cell lying on another page would pass the check before this one; here it must
        // be among the cells shown.
        QVERIFY2(wall->selectedVideo()->isVisibleTo(wall), qPrintable(at));
        QVERIFY2(pageLabel->text() == savedText, qPrintable(at + QStringLiteral(": ") + pageLabel->text()));
        QVERIFY2(again.screenIndex == saved.screenIndex && again.screenBeginIndex == saved.screenBeginIndex
                     && again.isScreenEnlarge == saved.isScreenEnlarge,
                 qPrintable(at));
        QVERIFY2(again.stream_status.size() == saved.stream_status.size(), qPrintable(at));
        for (int i = 0; i < saved.stream_status.size(); ++i) {
            QVERIFY2(again.stream_status.at(i).groupChannelID == saved.stream_status.at(i).groupChannelID,
                     qPrintable(at));
            QVERIFY2(again.stream_status.at(i).videoIndex == saved.stream_status.at(i).videoIndex, qPrintable(at));
            QVERIFY2(again.stream_status.at(i).isCurSelected == saved.stream_status.at(i).isCurSelected,
                     qPrintable(at));
        }
    };
    sameAsSaved("restored");
    // A failed QVERIFY2 inside the lambda returns from the lambda alone, so the test has to ask
    // for the failure and leave by itself.
    if (QTest::currentTestFailed())
        return;
    // These channels are open already. Their announcement must not open them again, pick another
    // layout or turn the page.
    for (TQGroupChannel* channel : *world.groupDevice()->getChannels())
        channel->emitLoginSuccessSignal();
    sameAsSaved("after the login's channel announcements");
    wall->stopAllPreview();
}

// A device that logs in only after the restore ran: its channels open one
// by one in free cells, and the saved layout stays.
void TestLivePage::restoredWallKeepsItsLayoutWhenTheDeviceLogsInLate()
{
    LivePageWorld world(4);
    world.setOnline(false);
    MainViewStatus saved;
    saved.screenIndex = 4; // nine cells
    // Channels 0 to 2 are saved in the cells of the same number and channel 3 in the last of the
    // nine, which leaves gaps between them.
    for (int k = 0; k < 4; ++k)
        saved.stream_status.append(StreamStatus{world.channel(k)->ID, k == 3 ? 8 : k, 0, 0});
    Widget_MainView mainView;
    mainView.resize(800, 600);
    TQVideoScreen* wall = mainView.videoScreen();
    mainView.restoreLastStatus(saved);
    QTRY_VERIFY(!wall->isRestorePending());
    // With the device offline the restore ends without an open channel, but the channels have to
    // be remembered for the login below.
    QCOMPARE(wall->getOpenedVideoCount(), 0);

    world.setOnline(true);
    for (TQGroupChannel* channel : *world.groupDevice()->getChannels())
        channel->emitLoginSuccessSignal();
    QCOMPARE(wall->getOpenedVideoCount(), 4);
    // Four channels would fit the four-cell layout as well; the wall must not shrink to it.
    QCOMPARE(mainView.layoutIndex(), 4);
    QCOMPARE(shownCells(wall), 9);
    wall->stopAllPreview();
}

void TestLivePage::restoreIsOffWithoutTheSetting()
{
    LivePageWorld world(2);
    // cleanup() switches this setting on again for the tests that follow.
    TQAppSettings::instance()->liveViewStatus.setValue(false);
    MainViewStatus saved;
    saved.screenIndex = 4;
    saved.stream_status = {StreamStatus{world.channel(0)->ID, 0, 1, 0}};
    Widget_MainView page;
    page.restoreLastStatus(saved);
    QVERIFY(!page.videoScreen()->isRestorePending()); // nothing is scheduled to open later
    QCOMPARE(page.videoScreen()->getOpenedVideoCount(), 0);
    QCOMPARE(page.layoutIndex(), 4); // the page's own layout still comes back
}

void TestLivePage::savedCellsThatNameNothingStayEmpty_data()
{
    QTest::addColumn<int>("cell");
    QTest::addColumn<bool>("knownChannel");
    QTest::addColumn<int>("cellsAfter");
    QTest::addColumn<bool>("opened");
    // The wall starts with the four cells of layout 1 and grows just as far as needed: index 20
    // makes 21 cells.
    QTest::newRow("a cell beyond the pool is made") << 20 << true << 21 << true;
    QTest::newRow("the last cell of the largest layout") << 127 << true << 128 << true;
    // Index 128 is one past the last cell of the largest layout. It is dropped without enlarging
    // the pool, which stays at 4.
    QTest::newRow("past the largest layout") << 128 << true << 4 << false;
    QTest::newRow("negative") << -1 << true << 4 << false;
    QTest::newRow("a channel deleted since") << 2 << false << 4 << false;
}

void TestLivePage::savedCellsThatNameNothingStayEmpty()
{
    QFETCH(int, cell);
    QFETCH(bool, knownChannel);
    QFETCH(int, cellsAfter);
    QFETCH(bool, opened);
    LivePageWorld world(2);
    TQVideoScreen wall;
    wall.setLayout(*TQVideoScreenLayoutManager::instance()->getLayout(1));
    // 99999 stands for an ID that none of the world's channels has.
    wall.restoreChannelStatus(StreamStatus{knownChannel ? world.channel(1)->ID : 99999, cell, 0, 0});
    QCOMPARE(wall.cells().size(), cellsAfter);
    QCOMPARE(wall.getOpenedVideoCount(), opened ? 1 : 0);
    // The channel must sit in exactly the saved cell, not in the first free one; with an online
    // device the place is kept.
    if (opened)
        QCOMPARE(wall.cells().at(cell)->getChannel(), world.channel(1));
    wall.stopAllPreview();
}

void TestLivePage::offlineChannelOpensWhenItsDeviceLogsIn_data()
{
    QTest::addColumn<bool>("allowedAtLogin");
    QTest::newRow("the user may watch it") << true;
    QTest::newRow("another user without the right") << false;
}

void TestLivePage::offlineChannelOpensWhenItsDeviceLogsIn()
{
    QFETCH(bool, allowedAtLogin);
    LivePageWorld world(4);
    world.setOnline(false);
    // A wall without its page: requests for another layout go to the spy and nothing answers them.
    TQVideoScreen wall;
    wall.setLayout(*TQVideoScreenLayoutManager::instance()->getLayout(1));
    QSignalSpy layoutRequests(&wall, &TQVideoScreen::ChangeScreenLayoutRequest);
    // Restored twice (two restores of the same saved state): still one
    // opening per login.
    for (int i = 0; i < 2; ++i)
        wall.restoreChannelStatus(StreamStatus{world.channel(3)->ID, 2, 0, 0});
    QCOMPARE(wall.getOpenedVideoCount(), 0);

    world.setOnline(true);
    // Changed between the restore and the login, so the result shows that the right is checked
    // when the channel opens and not when it was remembered.
    world.rights.live = allowedAtLogin;
    world.channel(3)->emitLoginSuccessSignal();
    QCOMPARE(layoutRequests.size(), 0); // one channel fits the four cells
    // One opening, although the channel was remembered twice above.
    QCOMPARE(wall.getOpenedVideoCount(), allowedAtLogin ? 1 : 0);
    if (allowedAtLogin)
        QCOMPARE(wall.cells().first()->getChannel(), world.channel(3)); // the first free cell
    wall.stopAllPreview();
}

void TestLivePage::wallWideStopIsReopenedOnceWithTheRights()
{
    LivePageWorld world(4);
    Widget_MainView page;
    TQVideoScreen* wall = page.videoScreen();
    wall->openDeviceRequest(world.groupDevice());
    QCOMPARE(wall->getOpenedVideoCount(), 4);
    QVERIFY(page.isPreviewing());
    page.stopAllPreview();
    QVERIFY(!page.isPreviewing());
    // A wall-wide stop remembers what was open, unlike stopping a single cell, which is tested
    // further down.
    QCOMPARE(wall->reopenList().size(), 4);

    // A channel deleted meanwhile drops out of the list.
    TQGroupChannel* gone = world.groupDevice()->getChannels()->takeAt(1);
    delete gone;
    // The deleted channel must leave the list by itself; reopening through a pointer to it would
    // touch freed memory.
    QCOMPARE(wall->reopenList().size(), 3);
    page.restorePreview();
    // Three channels in the first three cells: the deleted one leaves no gap behind.
    QCOMPARE(channelsOf(wall), (QList<TQGroupChannel*>{world.channel(0), world.channel(1), world.channel(2)}));

    // The list is used once: a channel closed since stays closed.
    wall->cells().at(0)->stopPreview();
    // Would bring the count back to 3 if the list had survived its first use.
    page.restorePreview();
    QCOMPARE(wall->getOpenedVideoCount(), 2);

    // After a user switch the new user's rights decide.
    page.stopAllPreview();
    // The list was filled under the old rights and is used under the new ones.
    world.rights.live = false;
    page.restorePreview();
    QCOMPARE(wall->getOpenedVideoCount(), 0);
    // The list is used up even when not a single channel was allowed to open.
    QVERIFY(wall->reopenList().isEmpty());
}

// The device logged out and in again while the tiles still held their
// streams (nothing told them): the old session stopped those streams and
// freed their records with its connection. Stopping a tile then must not
// hand the old handle and record to the adapter, and the tile still lets go
// of its view and its channel.
void TestLivePage::stopAfterANewSessionLeavesTheOldOneAlone()
{
    LivePageWorld world(2);
    // The adapter then makes a view widget for each stream, whose fate is checked at the end.
    world.adapter.makeViews = true;
    TQVideoScreen wall;
    wall.setLayout(*TQVideoScreenLayoutManager::instance()->getLayout(1));
    wall.openChannels({world.channel(0), world.channel(1)});
    // Kept for comparison alone; after the logout this handle must not be used.
    void* oldSession = world.device()->devConnection();
    QVERIFY(oldSession);
    QCOMPARE(world.adapter.starts.size(), 2);
    QCOMPARE(world.adapter.starts.first().handle, oldSession);
    PreviewVideo* tile = wall.cells().at(0)->tile();
    QVERIFY(tile->previewRecord());

    // On the old session a stop goes out as ever.
    wall.cells().at(1)->stopPreview();
    // Shows that stops do reach the adapter, so that the unchanged count later on has a meaning.
    QCOMPARE(world.adapter.stops.size(), 1);

    world.device()->logout(false);
    world.device()->login();
    QVERIFY(world.device()->devConnection());
    // The tile's stream was started on the old handle. This difference is what the tile has to
    // notice when it stops.
    QVERIFY(world.device()->devConnection() != oldSession);
    QCOMPARE(int(world.device()->devStatus()), int(TQDevice::DEV_CONNECTING));

    wall.cells().at(0)->stopPreview();
    // Still the one stop from before: nothing was sent for the old handle. The tile's own state
    // must be cleared all the same.
    QCOMPARE(world.adapter.stops.size(), 1);
    QVERIFY(!tile->previewRecord());
    QVERIFY(!tile->channel());
    QVERIFY(!tile->surface()->videoAttached());
    const QList<QWidget*> views = tile->surface()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    // The view widget is still a child of the surface, but hidden, so no last picture of the old
    // stream stays on the wall.
    QCOMPARE(views.size(), 1);
    QVERIFY(views.first()->isHidden());
}

// ---- drops ----------------------------------------------------------------------------------

void TestLivePage::drops_data()
{
    QTest::addColumn<QString>("payload");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("opened");
    QTest::addColumn<int>("selectedCell"); // -1: no selection
    QTest::newRow("a channel onto cell 3") << "channel" << true << 1 << 3;
    // Dropped over cell 3 like the channel, but a device or group fills the wall, and no single
    // cell is selected for it.
    QTest::newRow("a device: every channel, no selection") << "device" << true << 4 << -1;
    QTest::newRow("a group") << "group" << true << 4 << -1;
    // For a refused drop the selection stays at cell 0, where it was before.
    QTest::newRow("the tree's format from another program") << "foreign" << false << 0 << 0;
    QTest::newRow("this process's payload of another kind") << "other kind" << false << 0 << 0;
}

void TestLivePage::drops()
{
    QFETCH(QString, payload);
    QFETCH(bool, accepted);
    QFETCH(int, opened);
    QFETCH(int, selectedCell);
    LivePageWorld world(4);
    Widget_MainView page;
    page.resize(800, 600);
    // The drop point and the tree's row rectangles come from the real geometry, so the page has to
    // be shown and laid out first.
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    TQVideoScreen* wall = page.videoScreen();
    MainViewTree* tree = page.groupTree();
    // Rows inside folded parents have an empty rectangle, and no drag could be started from them.
    tree->expandAll();

    const QString type = QString::fromLatin1(TQVideoScreen::TreeDragMimeType);
    std::unique_ptr<QMimeData> mime;
    void* object = nullptr;
    if (payload == "channel")
        object = world.channel(1);
    else if (payload == "device")
        object = world.groupDevice();
    else if (payload == "group")
        object = world.group();
    if (object) {
        const QRect row = tree->visualRect(world.indexOf(object));
        // Takes the payload from the tree itself, so the tree's side and the wall's side of the
        // drag are tested against each other.
        mime.reset(tree->dragData(row.center()));
        QVERIFY(mime);
    } else if (payload == "foreign") {
        mime = std::make_unique<QMimeData>();
        // Raw bytes that would be an index's image in this process.
        QModelIndex index = world.indexOf(world.channel(1));
        // The format name is right, but this is a plain QMimeData holding bytes. The wall must go
        // by the kind of object and not read a pointer out of such data.
        mime->setData(type, QByteArray(reinterpret_cast<const char*>(&index), sizeof index));
    } else {
        // Has the in-process type with a valid index in it, but another name. The type alone must
        // not be enough to be accepted.
        auto other = std::make_unique<MimeData<QPersistentModelIndex>>();
        other->setData(QStringLiteral("another-drag"), QPersistentModelIndex(world.indexOf(world.channel(1))));
        mime = std::move(other);
    }

    QCOMPARE(dropOn(wall, mime.get(), centreOf(wall, 3)), accepted);
    QCOMPARE(wall->getOpenedVideoCount(), opened);
    if (payload == "channel")
        QCOMPARE(wall->cells().at(3)->getChannel(), world.channel(1));
    if (selectedCell < 0)
        QVERIFY(!wall->selectedVideo());
    else
        QCOMPARE(wall->selectedVideo(), wall->cells().at(selectedCell));
    wall->stopAllPreview();
}

// ---- commands on every cell --------------------------------------------------------------------

void TestLivePage::commandsOnEveryCell()
{
    LivePageWorld world(3);
    world.adapter.playedTime = 1'700'000'000'000'000ull;
    Widget_MainView page;
    TQVideoScreen* wall = page.videoScreen();
    wall->openDeviceRequest(world.groupDevice());
    QCOMPARE(wall->getOpenedVideoCount(), 3);

    // Sound on every cell only where several may sound at once.
    wall->openAllVideosSound();
    // Several sounds at once are switched off by default in these tests, see cleanup(), so the
    // command must not reach the adapter.
    QVERIFY(world.adapter.soundOpens.isEmpty());
    TQAppSettings::instance()->enableMultiSound.setValue(true);
    // The argument is the present state and not the wanted one: false opens the sound and true,
    // below, closes it. StartOrStopAllRecord() works the same way.
    wall->OpenOrCloseAllSound(false);
    QCOMPARE(world.adapter.soundOpens.size(), 3);
    wall->OpenOrCloseAllSound(true);
    QCOMPARE(world.adapter.soundCloses.size(), 3);

    wall->StartOrStopAllRecord(false);
    // The wall has four cells and three channels; the empty cell must not add a path.
    QCOMPARE(world.adapter.recordPaths.size(), 3);
    for (PreviewVideoFrame* cell : wall->cells())
        if (cell->getChannel())
            QVERIFY(cell->tile()->isRecording());
    // The record volume ran full: every recording stops.
    wall->onStopRecord(QStringLiteral("/media/full"));
    // Counts the stops at the adapter: one for each of the three recordings.
    QCOMPARE(world.adapter.recordStops, 3);
    wall->StartAllVideoCapture();
    QCOMPARE(world.adapter.capturePaths.size(), 3);
    QVERIFY(!wall->isAllPreviewStop());
    wall->stopAllPreview();
    QVERIFY(wall->isAllPreviewStop());
}

void TestLivePage::soundButtonFollowsTheSetting()
{
    LivePageWorld world(2);
    Widget_MainView page;
    TQVideoScreen* wall = page.videoScreen();
    wall->openDeviceRequest(world.groupDevice());
    // The sound button acts on the selected cell, so cell 1 is chosen to tell it apart from simply
    // taking the first.
    wall->setSelectedVideo(wall->cells().at(1));
    // One cell at a time: the selected one.
    page.doSoundButtonClicked();
    QVERIFY(wall->cells().at(1)->tile()->isSoundOn());
    QVERIFY(!wall->cells().at(0)->tile()->isSoundOn());
    // The second click on the same cell switches its sound off again.
    page.doSoundButtonClicked();
    QVERIFY(!wall->cells().at(1)->tile()->isSoundOn());
    // With nothing selected it does nothing.
    wall->setSelectedVideo(nullptr);
    // Both cells are still open, so the one thing that keeps them silent is the missing selection.
    page.doSoundButtonClicked();
    QVERIFY(!wall->cells().at(0)->tile()->isSoundOn());
    QVERIFY(!wall->cells().at(1)->tile()->isSoundOn());
    wall->stopAllPreview();
}

// ---- the date panel -----------------------------------------------------------------------------

void TestLivePage::datePanel_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("day");
    QTest::addColumn<int>("weekday");
    QTest::addColumn<QString>("year");
    // The text numbers follow the calendar: January is 1553 and December 1553 + 11 = 1564.
    // Weekdays start with Sunday at 1532, so Thursday is 1532 + 4 = 1536.
    QTest::newRow("new year's day 2026, a Thursday") << QDate(2026, 1, 1) << 1553 << "1" << 1536 << "2026";
    // Qt numbers Sunday as 7, while its text comes first, ahead of Monday at 1533. This row guards
    // that turn of the week.
    QTest::newRow("a Sunday in December") << QDate(2026, 12, 13) << 1564 << "13" << 1532 << "2026";
    // The day is written without a leading zero.
    QTest::newRow("a Monday") << QDate(2027, 3, 8) << 1555 << "8" << 1533 << "2027";
}

void TestLivePage::datePanel()
{
    QFETCH(QDate, date);
    QFETCH(int, month);
    QFETCH(QString, day);
    QFETCH(int, weekday);
    QFETCH(QString, year);
    // A static function of the date, so no widget has to be built and today's date plays no part.
    const Widget_MainView_Date::Texts t = Widget_MainView_Date::textsFor(date);
    QCOMPARE(t.month, LoadStringFromID(month));
    QCOMPARE(t.day, day);
    QCOMPARE(t.weekday, LoadStringFromID(weekday));
    QCOMPARE(t.year, year);
}

// Provides main() with the application object the widgets need. The moc output is included after
// it because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(TestLivePage)
#include "tst_live_page.moc"
