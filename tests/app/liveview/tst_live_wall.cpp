// The video wall, its cells and tiles against a fake adapter: openings,
// moving channels, paging with its text, enlarging, the channel maps, the
// tile's stream requests, actions and device reactions.
#include "LiveTestSupport.h"

#include <LiveStreamRule.h>
#include <PreviewMap.h>
#include <PreviewVideo.h>
#include <PreviewVideoFrame.h>
#include <TQVideoScreen.h>
#include <WallQuietTurn.h>
#include <TQVideoScreenLayout.h>
#include <TQVideoScreenLayoutManager.h>
#include <LiveWallViews.h>
#include <VideoControlBarManager.h>
#include <Widget_Video_Controlbar.h>
#include <VideoScreen.h>

#include <CXmlLanguage.h>
#include <QPreviewStatus.h>
#include <QTQAdapterEvents.h>
#include <TQLog.h>
#include <TQOperationLog.h>

#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <functional>

namespace {

// The argument is a layout's index, not its number of cells: 0 has 1 cell, 1 has 4, 4 has 9, 10
// has 64 and 17 has 128. The index must exist, since the result is dereferenced at once. The same
// index gives the same object, which lets a test compare addresses.
TQVideoScreenLayout& layout(int index)
{
    return *TQVideoScreenLayoutManager::instance()->getLayout(index);
}

// The wall's cells that were painted, by number.
class CellPaints : public QObject
{
public:
    // Watches the cells that exist now; a cell the wall adds later is not seen. Create it after
    // the channels are opened. It keeps a reference, so the wall has to outlive it.
    explicit CellPaints(const TQVideoScreen& wall)
        : m_wall(wall)
    {
        for (PreviewVideoFrame* cell : wall.cells())
            cell->installEventFilter(this);
    }
    // Returns the cells painted since the last call and starts anew. A cell painted twice is
    // listed once, and the numbers are sorted because a QSet has no fixed order.
    QList<int> take()
    {
        QList<int> cells(m_painted.begin(), m_painted.end());
        std::sort(cells.begin(), cells.end());
        m_painted.clear();
        return cells;
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The cast holds because the filter is installed on the wall's cells alone. The cell is
        // stored by its place in cells(), the number the expectations use.
        if (event->type() == QEvent::Paint)
            m_painted.insert(int(m_wall.cells().indexOf(static_cast<PreviewVideoFrame*>(watched))));
        // False passes the event on, so the cell still paints and the window's image stays true.
        return false;
    }

private:
    const TQVideoScreen& m_wall;
    QSet<int> m_painted;
};

// What the window's image holds (offscreen: its backing store).
QImage windowImage(const QWidget& window)
{
    return window.screen()->grabWindow(window.winId()).toImage();
}

} // namespace

// Qt Test calls init() before and cleanup() after each test and each data row, so the counts of
// starts, stops and reports begin at zero. A test declares its TestDevice before its wall, and the
// wall is therefore destroyed first.
class TestLiveWall : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void seventyChannelsFillSixtyFourCells();
    void eightChannelsAskForNineCells();
    void layoutRequestIsCappedByTheLayoutGiven();
    void openingTwiceDoesNotDuplicate();
    void movingAChannelStopsItInTheFirstCell();
    void sameChannelAgainOnlyClearsMarks();
    void openChannelGoesToSelectedThenFirstEmptyThenLast();
    void openChannelRefusals_data();
    void openChannelRefusals();
    void deviceOpeningReportsRefusedChannels();
    void pagingTurnsAndWrapsWithItsText();
    void stoppingTheLastPageMovesBack();
    void selectingACellOnAnotherPageTurnsThere();
    void pageTurnRepaintsOnlyWhatLooksOtherwise();
    void enlargeAndBack();
    void enlargeRefusals();
    void wallMainStreamEndsWithTheLayout_data();
    void wallMainStreamEndsWithTheLayout();
    void restoreLayoutClampsTheStart();
    void streamRequestOfATile();
    void streamSwitchRestartsAndEndsRecording();
    void videoLossPausesAndResumes();
    void decodeShortageStopsTheLastOpening();
    void captureAndRecordNeedTheRights();
    void recordingWithoutFramesIsDeleted();
    void statusMarksReachThePlayInstance();
    void colourMaskOfHighChannels();
    void previewMapFindsEveryTileOfADeviceChannel();
    void destroyedTileStopsAndLeavesTheMaps();
    void deletedChannelLeavesTheMaps();
    void channelReportGoesToTheDevicesOnThePage();
    void hubFindsCellsAndTiles();
    void videoLossReachesTheCameraInEveryTile();

private:
    // Owns the adapter, the rights and the group. The three plain pointers below point into it and
    // are valid from init() to cleanup().
    std::unique_ptr<LiveFakes> m_fakes;
    FakeLiveAdapter* m_adapter = nullptr;
    FakeLiveRights* m_rights = nullptr;
    TQGroup* m_group = nullptr;
    // Filled by the slot connected in initTestCase(). The records belong to this list and are
    // freed by the next init().
    QList<TQOperationLog*> m_logs;
};

void TestLiveWall::initTestCase()
{
    liveTestHome();
    const QString language = qEnvironmentVariable("TQ_BUILD_DIR") + QStringLiteral("/bin/Language/ENU.xml");
    // The toast and page texts compared in the tests come from this file. A failure here makes Qt
    // Test skip the tests instead of letting them compare empty texts.
    QVERIFY2(QFile::exists(language), qPrintable(language));
    InitXmlLanguage(language);
    // The receiver takes over each record: operation logs are kept for the tests to read, and
    // other kinds, for which the cast gives null, are deleted at once.
    connect(TQLog::instance(), &TQLog::writeLog, this, [this](TQLogStruct* record) {
        if (auto* op = dynamic_cast<TQOperationLog*>(record))
            m_logs.append(op);
        else
            delete record;
    });
}

void TestLiveWall::init()
{
    m_fakes = std::make_unique<LiveFakes>();
    m_adapter = &m_fakes->adapter;
    m_rights = &m_fakes->rights;
    m_group = &m_fakes->group;
    // A recognisable group number; the test that moves a channel looks for 7 in the log record of
    // the stop.
    m_group->ID = 7;
    // The list holds plain pointers, so the records are deleted before it is cleared.
    qDeleteAll(m_logs);
    m_logs.clear();
}

void TestLiveWall::cleanup()
{
    // Walls are deleted by each test before its devices.
    m_fakes.reset();
    // The map is reached through static calls and outlives a test, so a tile or channel left in it
    // would leak into the next one.
    QVERIFY(PreviewMap::channels().isEmpty());
}

void TestLiveWall::seventyChannelsFillSixtyFourCells()
{
    TestDevice dev(m_group, 1, 70);
    {
        // The inner block ends the wall while the device and the adapter still live, so the
        // streams can be checked after its tiles are gone.
        TQVideoScreen wall;
        wall.setLayout(layout(10));
        // The spy is set up after setLayout(), so it counts what the opening alone asks for.
        QSignalSpy ask(&wall, &TQVideoScreen::ChangeScreenLayoutRequest);
        wall.openChannels(dev.channels());
        QCOMPARE(wall.getOpenedVideoCount(), 64);
        QCOMPARE(wall.cells().size(), 64);
        for (int i = 0; i < 64; ++i)
            QCOMPARE(wall.cells().at(i)->getChannel(), dev.channel(i));
        // Channels 64 to 69 find no cell. They must not be started or entered in the map, and the
        // wall asks for a layout once, not once per channel.
        QVERIFY(!PreviewMap::getPreviewVideo(dev.channel(64)));
        QCOMPARE(m_adapter->starts.size(), 64);
        QCOMPARE(ask.size(), 1);
        QCOMPARE(ask.first().at(0).toInt(), 64);
    }
    QVERIFY(m_adapter->live.isEmpty()); // the wall's tiles stopped their streams
}

void TestLiveWall::eightChannelsAskForNineCells()
{
    TestDevice dev(m_group, 1, 8);
    TQVideoScreen wall;
    wall.setLayout(layout(1));
    QSignalSpy ask(&wall, &TQVideoScreen::ChangeScreenLayoutRequest);
    wall.openChannels(dev.channels());
    // The four-cell wall opens all 8 channels and puts the second four on another page. The layout
    // is only requested, by signal; the wall does not change it itself here.
    QCOMPARE(wall.getOpenedVideoCount(), 8);
    QCOMPARE(ask.size(), 1);
    QCOMPARE(ask.first().at(0).toInt(), 9);
}

void TestLiveWall::layoutRequestIsCappedByTheLayoutGiven()
{
    TestDevice dev(m_group, 1, 20);
    TQVideoScreen wall;
    wall.setLayout(layout(1));
    QSignalSpy ask(&wall, &TQVideoScreen::ChangeScreenLayoutRequest);
    // The second argument is a layout index that limits the request, not the opening: 20 channels
    // are all opened, but the wall asks for 9 cells instead of more.
    wall.openChannels(dev.channels(), 4); // layout 4: 9 cells
    QCOMPARE(wall.getOpenedVideoCount(), 20);
    QCOMPARE(ask.first().at(0).toInt(), 9);
}

void TestLiveWall::openingTwiceDoesNotDuplicate()
{
    TestDevice dev(m_group, 1, 4);
    TQVideoScreen wall;
    wall.setLayout(layout(10));
    wall.openDeviceRequest(dev.groupDevice);
    // The repeated request has to find the channels already in their cells: four starts in all
    // means nothing was opened again or restarted.
    wall.openDeviceRequest(dev.groupDevice);
    QCOMPARE(wall.getOpenedVideoCount(), 4);
    QCOMPARE(m_adapter->starts.size(), 4);
}

void TestLiveWall::movingAChannelStopsItInTheFirstCell()
{
    TestDevice dev(m_group, 1, 2);
    TQVideoScreen wall;
    wall.setLayout(layout(1));
    PreviewVideoFrame* a = wall.cells().at(0);
    PreviewVideoFrame* b = wall.cells().at(2);
    TQGroupChannel* ch = dev.channel(1);
    a->setChannel(ch);
    QCOMPARE(m_adapter->live.size(), 1);
    // Kept to recognise the stream in the list of stops. It is compared as a pointer and not
    // followed after the stop.
    _TQ_PREVIEW_* first = m_adapter->live.first();
    QCOMPARE(ch->getPreviewStatus(), TQGroupChannel::OpenOnline);

    QSignalSpy stopped(&wall, &TQVideoScreen::curVideoStatusChanged);
    // A channel lives in one cell at a time. Giving it to b makes a stop its stream and let go of
    // channel, tile and picture before b starts a new one.
    b->setChannel(ch);
    QCOMPARE(m_adapter->stops, QList<_TQ_PREVIEW_*>{first});
    QVERIFY(!a->getChannel());
    QVERIFY(!a->tile()->channel());
    QVERIFY(!a->tile()->surface()->videoAttached());
    QCOMPARE(b->getChannel(), ch);
    QCOMPARE(PreviewMap::getPreviewVideo(ch), b->tile());
    QCOMPARE(m_adapter->live.size(), 1);
    // The status must end as open although the first cell closed the channel on the way, so the
    // stop has to come before the new start.
    QCOMPARE(ch->getPreviewStatus(), TQGroupChannel::OpenOnline);
    // Start, stop (logged by the first cell), start.
    QCOMPARE(m_logs.size(), 3);
    QCOMPARE(int(m_logs.at(1)->contentCode), int(MannerStop));
    QCOMPARE(m_logs.at(1)->groupChannelID, ch->ID);
    // The stop is logged with the group number set in init(), so the first cell still knew the
    // channel and its group when it wrote the record.
    QCOMPARE(m_logs.at(1)->groupID, qint64(7));
}

void TestLiveWall::sameChannelAgainOnlyClearsMarks()
{
    TestDevice dev(m_group, 1, 1);
    TQVideoScreen wall;
    wall.setLayout(layout(0));
    wall.resize(400, 300);
    wall.show(); // cells get their resize events
    PreviewVideoFrame* cell = wall.cells().at(0);
    cell->setChannel(dev.channel(0));
    cell->SetOsdStatus(213, 1, 0, 1);
    // Drops what the first mark sent, so that anything found later comes from the resize.
    m_adapter->osd.clear();
    // Setting the channel a cell already has neither stops nor restarts the stream. It does clear
    // the stored marks, which the resize below proves: a mark still on would be sent again.
    cell->setChannel(dev.channel(0));
    QCOMPARE(m_adapter->starts.size(), 1);
    QVERIFY(m_adapter->stops.isEmpty());
    cell->resize(500, 300); // the marks are re-sent with their stored states: all off now
    QVERIFY(m_adapter->osd.isEmpty());
}

void TestLiveWall::openChannelGoesToSelectedThenFirstEmptyThenLast()
{
    TestDevice dev(m_group, 1, 6);
    TQVideoScreen wall;
    wall.setLayout(layout(1)); // selects cell 0
    QCOMPARE(wall.selectedVideo(), wall.cells().at(0));
    // Cells 0 and 1 are empty too, but the selected cell takes precedence over the first empty
    // one.
    wall.setSelectedVideo(wall.cells().at(2));
    wall.openChannel(dev.channel(0));
    QCOMPARE(wall.cells().at(2)->getChannel(), dev.channel(0));

    // With nothing selected the first empty cell is used, and that cell becomes the selected one.
    wall.setSelectedVideo(nullptr);
    wall.openChannel(dev.channel(1));
    QCOMPARE(wall.cells().at(0)->getChannel(), dev.channel(1));
    QCOMPARE(wall.selectedVideo(), wall.cells().at(0));

    // The last opening selected its cell, so the selection is cleared before each further opening;
    // otherwise the next channel would go to that cell instead of an empty one.
    wall.setSelectedVideo(nullptr);
    wall.openChannel(dev.channel(2));
    wall.setSelectedVideo(nullptr);
    wall.openChannel(dev.channel(3));
    QCOMPARE(wall.getOpenedVideoCount(), 4);
    wall.setSelectedVideo(nullptr);
    // By now cells 0 to 3 hold channels 1, 2, 0 and 3. Channel 4 therefore replaces channel 3,
    // which must also leave the map, and the count stays at 4.
    wall.openChannel(dev.channel(4)); // every cell occupied: the last is replaced
    QCOMPARE(wall.cells().at(3)->getChannel(), dev.channel(4));
    QVERIFY(!PreviewMap::getPreviewVideo(dev.channel(3)));
    QCOMPARE(wall.getOpenedVideoCount(), 4);
    QCOMPARE(dev.channel(0)->StreamType, ushort(LiveStreamRule::Sub));
}

// The last column is the number of the text shown. Either offline state gives 578 even with both
// rights present; a right refused by the user's account or by the device gives 1482.
void TestLiveWall::openChannelRefusals_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("userRight");
    QTest::addColumn<bool>("deviceRight");
    QTest::addColumn<int>("text");
    QTest::newRow("device offline") << int(TQGroupChannel::ClosedOffline) << true << true << 578;
    QTest::newRow("open but device gone") << int(TQGroupChannel::OpenOffline) << true << true << 578;
    QTest::newRow("no user right") << int(TQGroupChannel::ClosedOnline) << false << true << 1482;
    QTest::newRow("device refuses") << int(TQGroupChannel::ClosedOnline) << true << false << 1482;
}

void TestLiveWall::openChannelRefusals()
{
    QFETCH(int, status);
    QFETCH(bool, userRight);
    QFETCH(bool, deviceRight);
    QFETCH(int, text);
    TestDevice dev(m_group, 1, 1);
    TQGroupChannel* ch = dev.channel(0);
    ch->setPreviewStatus(TQGroupChannel::STATUS(status), false);
    m_rights->live = userRight;
    // The user's right is one switch for all channels, the device's refusal is a list of channels.
    if (!deviceRight)
        m_rights->refusedChannels.append(ch);
    ToastLog toasts;
    TQVideoScreen wall;
    wall.setLayout(layout(1));
    wall.openChannel(ch);
    QCOMPARE(wall.getOpenedVideoCount(), 0);
    QVERIFY(m_adapter->starts.isEmpty());
    QCOMPARE(toasts.texts, QStringList{LoadStringFromID(text)});
    // Guards the comparison above: if the text were not found, two empty strings would compare
    // equal.
    QVERIFY(!LoadStringFromID(text).isEmpty());
}

void TestLiveWall::deviceOpeningReportsRefusedChannels()
{
    TestDevice dev(m_group, 1, 3);
    TQVideoScreen wall;
    wall.setLayout(layout(1));
    {
        // Each step has its own log in its own block, so it compares just the messages it caused.
        ToastLog toasts;
        m_rights->refusedChannels = {dev.channel(1)};
        wall.openDeviceRequest(dev.groupDevice);
        // The refused channels go into one message instead of one each. The channel with index 1
        // is named "ch2", and the other two are opened all the same.
        QCOMPARE(toasts.texts, QStringList{LoadStringFromID(576) + "ch2 " + LoadStringFromID(1482)});
        QCOMPARE(wall.getOpenedVideoCount(), 2);
    }
    // Empties the wall so that the count in the next step starts from zero.
    wall.stopAllPreview();
    {
        ToastLog toasts;
        m_rights->refusedChannels.clear();
        // Channels 0 and 2 are offline and channel 1 has its right back, so one channel opens and
        // a single message covers the two others.
        dev.channel(0)->setPreviewStatus(TQGroupChannel::ClosedOffline, false);
        dev.channel(2)->setPreviewStatus(TQGroupChannel::ClosedOffline, false);
        wall.openDeviceRequest(dev.groupDevice);
        QCOMPARE(toasts.texts, QStringList{LoadStringFromID(577) + "Channel offline!"});
        QCOMPARE(wall.getOpenedVideoCount(), 1);
    }
    {
        ToastLog toasts;
        dev.device->setDevStatus(TQDevice::DEV_OFFLINE);
        // With the device itself offline, one message about the device replaces those about its
        // channels.
        wall.openDeviceRequest(dev.groupDevice);
        QCOMPARE(toasts.texts, QStringList{LoadStringFromID(579)});
        dev.device->setDevStatus(TQDevice::DEV_ONLINE);
    }
}

void TestLiveWall::pagingTurnsAndWrapsWithItsText()
{
    TestDevice dev(m_group, 1, 20);
    TQVideoScreen wall;
    wall.setLayout(layout(4)); // 9 cells
    QSignalSpy text(&wall, &TQVideoScreen::updatePageInfoRequest);
    wall.openChannels(dev.channels());
    const QString format = LoadStringFromID(580);
    // Makes sure both numbers have a place in the text; without the placeholders the later
    // comparisons could not tell one page from another.
    QVERIFY(format.contains("%1") && format.contains("%2"));
    QCOMPARE(text.last().at(0).toString(), format.arg(1).arg(3));

    QList<int> starts;
    QStringList texts;
    // Twenty channels at 9 a page make three pages, starting at 0, 9 and 18. The third turn goes
    // past the end and must come back to 0.
    for (int i = 0; i < 3; ++i) {
        wall.nextScreenPage();
        starts.append(wall.pageStart());
        texts.append(text.last().at(0).toString());
    }
    QCOMPARE(starts, (QList<int>{9, 18, 0}));
    QCOMPARE(texts, (QStringList{format.arg(2).arg(3), format.arg(3).arg(3), format.arg(1).arg(3)}));
    // Only the page's cells are shown; the others keep streaming.
    for (int i = 0; i < wall.cells().size(); ++i)
        QCOMPARE(wall.cells().at(i)->isVisibleTo(&wall), i < 9);
    // A page turn hides cells but stops nothing, so all 20 streams are still live.
    QCOMPARE(m_adapter->live.size(), 20);

    // "Last" means the previous page here. From the first page it wraps round to the start at 18,
    // and the selection moves along to a cell that is shown.
    wall.lastScreenPage();
    QCOMPARE(wall.pageStart(), 18);
    QVERIFY(wall.selectedVideo()->isVisibleTo(&wall));
    QCOMPARE(wall.pageText(), format.arg(3).arg(3));
}

void TestLiveWall::stoppingTheLastPageMovesBack()
{
    TestDevice dev(m_group, 1, 11);
    TQVideoScreen wall;
    wall.setLayout(layout(4));
    wall.openChannels(dev.channels());
    wall.nextScreenPage();
    QCOMPARE(wall.pageStart(), 9);
    // The second page holds just cells 9 and 10. Once both are stopped no page starts at 9 any
    // more, so the wall goes back to 0 and selects cell 8, the last one on that page.
    wall.cells().at(9)->stopPreview();
    wall.cells().at(10)->stopPreview();
    QCOMPARE(wall.pageStart(), 0);
    QCOMPARE(wall.selectedVideo(), wall.cells().at(8));
    QCOMPARE(wall.pageText(), LoadStringFromID(580).arg(1).arg(1));
}

// A turn keeps the window's image where a cell takes the place of one that
// looked the same (the frame's style, the tile's, the surface's idle
// picture, the floating bar over the cell under the mouse) and repaints the
// rest; the image ends as a full repaint leaves it.
void TestLiveWall::pageTurnRepaintsOnlyWhatLooksOtherwise()
{
    TestDevice dev(m_group, 1, 18);
    TQVideoScreen wall;
    // Gives a window of 362 by 272 for a grid of three by three. The expectations below rest on a
    // cell taking over the image of the cell that had its place.
    wall.setGeometry(200, 200, 3 * 120 + 2, 3 * 90 + 2);
    // Keeps the mouse off the wall until the test puts it on cell 0, so the floating bar does not
    // turn up somewhere else first.
    QCursor::setPos(wall.screen(), 0, 0);
    wall.setLayout(layout(4)); // 9 cells
    wall.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wall));
    wall.openChannels(dev.channels());
    // Cell 13 takes place 4 on the second page (13 - 9). It is the one idle cell, so place 4 looks
    // different on the two pages.
    wall.cells().at(13)->stopPreview(); // its tile shows the idle ground
    QCOMPARE(wall.pageStart(), 0);
    QCOMPARE(wall.selectedVideo(), wall.cells().at(0));
    // Compares the look each cell of the page last painted with the look it should have now. It is
    // polled, since painting comes later through the event loop.
    auto pagePainted = [&] {
        for (int k = wall.pageStart(); k < wall.pageStart() + 9; ++k)
            if (wall.cells().at(k)->shownLook() != CellLook::of(wall.cells().at(k)))
                return false;
        return true;
    };
    QTRY_VERIFY(pagePainted());
    // The mouse over cell 0: the bar shows there.
    QCursor::setPos(wall.screen(), wall.mapToGlobal(wall.cells().at(0)->geometry().center()));
    Widget_Video_Controlbar* bar = wall.controlBar()->bar();
    QTRY_VERIFY(bar->isVisible() && bar->parentWidget() == wall.cells().at(0));
    QTRY_VERIFY(pagePainted());
    // Created once all 18 cells exist and the page has settled, so that each cell is watched and
    // start-up paints are not counted.
    CellPaints paints(wall);

    // One page turn: what to prepare, how to turn, the page expected after it and the numbers of
    // the cells that have to repaint.
    struct Step
    {
        const char* what;
        std::function<void()> before;
        std::function<void()> turn;
        int start;
        QList<int> repainted;
    };
    // In the first turn cell 13 brings the idle picture to place 4; in the second cell 4 covers it
    // again. In the third, cell 5 was selected and cell 9 is afterwards: place 0 gains the
    // selection (9), place 5 loses it (14), and 13 is idle again.
    const Step steps[] = {
        {"the selection and the bar to the same place", [] {}, [&] { wall.nextScreenPage(); }, 9, {13}},
        {"the idle tile's place to a playing tile", [] {}, [&] { wall.lastScreenPage(); }, 0, {4}},
        {"the selection elsewhere", [&] { wall.setSelectedVideo(wall.cells().at(5)); },
         [&] { wall.nextScreenPage(); }, 9, {9, 13, 14}},
    };
    for (const Step& step : steps) {
        step.before();
        // Delivers the paints the preparation asked for, so that take() can drop them before the
        // turn is measured.
        QCoreApplication::sendPostedEvents();
        paints.take();
        step.turn();
        // The turn is not finished when the call returns: the cells' updates are held back until
        // the posted events are handled.
        QVERIFY2(wall.quietTurn().pending(), step.what);
        // The repaints the shows asked for, then the cells' updates back,
        // then the repaints of what looks otherwise.
        QCoreApplication::sendPostedEvents();
        QVERIFY2(!wall.quietTurn().pending(), step.what);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(wall.pageStart(), step.start);
        QCOMPARE(paints.take(), step.repainted);
        // Kept and repainted cells must add up to the 9 of the page: 8 kept in the first two
        // steps, 6 in the third.
        QCOMPARE(wall.quietTurn().keptCells(), 9 - int(step.repainted.size()));
        // Taken before the forced update, so a kept cell with an outdated picture shows up as a
        // difference between the two images.
        const QImage kept = windowImage(wall);
        wall.update();
        QCoreApplication::sendPostedEvents();
        QVERIFY2(windowImage(wall) == kept, step.what);
        QVERIFY(pagePainted());
        QVERIFY2(bar->isVisible() && bar->parentWidget() == wall.cells().at(step.start), step.what);
    }
    QCOMPARE(wall.selectedVideo(), wall.cells().at(9));
}

void TestLiveWall::selectingACellOnAnotherPageTurnsThere()
{
    TestDevice dev(m_group, 1, 6);
    TQVideoScreen wall;
    wall.setLayout(layout(1));
    wall.openChannels(dev.channels());
    // Cell 5 is on the page that starts at 4, so selecting it turns the four-cell wall there.
    wall.setSelectedVideo(wall.cells().at(5));
    QCOMPARE(wall.pageStart(), 4);
    // A relayed device's cell is marked, and the wall stays where it is.
    dev.device->m_p2pRelay = true;
    wall.setSelectedVideo(wall.cells().at(1));
    QCOMPARE(wall.pageStart(), 4);
    QVERIFY(wall.cells().at(1)->styleSheet().contains("255,0,0"));
    // The flag is taken back before the wall and the device are destroyed, so that they end in the
    // ordinary state.
    dev.device->m_p2pRelay = false;
}

void TestLiveWall::enlargeAndBack()
{
    TestDevice dev(m_group, 1, 6);
    TQVideoScreen wall;
    wall.setLayout(layout(1));
    wall.openChannels(dev.channels());
    wall.setSelectedVideo(wall.cells().at(5));
    const int startsBefore = m_adapter->starts.size();
    // Enlarging shows cell 5 alone in a one-cell layout, so the page start becomes 5. Each cell is
    // now a page of its own, which makes the text read 6 of 6.
    wall.maxmizeOrRestoreVideo();
    QVERIFY(wall.isEnlarged());
    QCOMPARE(wall.pageStart(), 5);
    QCOMPARE(wall.shownLayout()->count(), 1);
    // The enlarged cell switches to the main stream.
    QCOMPARE(m_adapter->starts.size(), startsBefore + 1);
    QCOMPARE(int(m_adapter->starts.last().preview.type), int(LiveStreamRule::Main));
    QCOMPARE(wall.pageText(), LoadStringFromID(580).arg(6).arg(6));

    // The same call undoes it: back to the page starting at 4, where cell 5 belongs, and back to
    // the sub stream.
    wall.maxmizeOrRestoreVideo();
    QVERIFY(!wall.isEnlarged());
    QCOMPARE(wall.pageStart(), 4);
    QCOMPARE(int(m_adapter->starts.last().preview.type), int(LiveStreamRule::Sub));
}

// A tile the wall switched to the main stream because it was shown alone
// asks for the sub stream again when the user picks a grid; a main stream
// the user chose for a tile stays.
void TestLiveWall::wallMainStreamEndsWithTheLayout_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("grid");
    // Indexes 1, 4 and 10 stand for 4, 9 and 64 cells. Each grid is tried with all three ways of
    // reaching the main stream, nine rows in all.
    for (int grid : {1, 4, 10}) {
        const int cells = layout(grid).count();
        QTest::addRow("paged in a one-cell wall, then %d cells", cells) << "paged" << grid;
        QTest::addRow("enlarged, then %d cells", cells) << "enlarged" << grid;
        QTest::addRow("main stream chosen by hand, then %d cells", cells) << "by hand" << grid;
    }
}

void TestLiveWall::wallMainStreamEndsWithTheLayout()
{
    QFETCH(QString, how);
    QFETCH(int, grid);
    TestDevice dev(m_group, 1, 3);
    TQVideoScreen wall;
    // The paged case needs a one-cell wall, where each page shows one tile alone; the other two
    // start with four cells.
    wall.setLayout(layout(how == "paged" ? 0 : 1));
    for (TQGroupChannel* ch : dev.channels())
        ch->StreamType = LiveStreamRule::Sub; // as an opening from the tree sets it
    wall.openChannels(dev.channels());
    PreviewVideo* main = wall.cells().at(1)->tile();
    if (how == "paged") {
        // Turning from cell 0 to cell 1 shows the tile alone, and the wall itself switches it to
        // the main stream.
        wall.nextScreenPage();
        QCOMPARE(wall.selectedVideo(), wall.cells().at(1));
    } else if (how == "enlarged") {
        wall.setSelectedVideo(wall.cells().at(1));
        wall.maxmizeOrRestoreVideo();
    } else {
        // The argument is the stream number: 0 is main and 1 is sub. Called on the tile directly,
        // it counts as the user's choice.
        main->setMainStream(0);
    }
    QCOMPARE(main->streamType(), 0);
    QCOMPARE(int(m_adapter->starts.last().preview.type), int(LiveStreamRule::Main));

    wall.setLayout(layout(grid));
    // The wall has to remember who chose the main stream, since the tile's stream number is 0 in
    // all three cases.
    const int expected = how == "by hand" ? LiveStreamRule::Main : LiveStreamRule::Sub;
    QCOMPARE(main->streamType(), expected);
    QCOMPARE(int(m_adapter->starts.last().preview.type), expected);
    // One stream per channel: the main stream was stopped, not left beside.
    QCOMPARE(m_adapter->live.size(), 3);
    // The neighbours must be on the sub stream at the end, so the switch back does not leave
    // another tile on main.
    for (int k = 0; k < 3; ++k) {
        if (k != 1)
            QCOMPARE(wall.cells().at(k)->tile()->streamType(), int(LiveStreamRule::Sub));
    }
}

void TestLiveWall::enlargeRefusals()
{
    TestDevice dev(m_group, 1, 1);
    TQVideoScreen wall;
    wall.setLayout(layout(1));
    // There is nothing to show large in a cell without a channel, so the request is ignored.
    wall.setSelectedVideo(wall.cells().at(1)); // empty
    wall.maxmizeOrRestoreVideo();
    QVERIFY(!wall.isEnlarged());
    wall.setLayout(layout(0));
    wall.openChannel(dev.channel(0));
    // A one-cell wall already shows its tile alone. Its layout has to stay the very object set
    // before, which the comparison by address checks.
    wall.maxmizeOrRestoreVideo();
    QVERIFY(!wall.isEnlarged());
    QCOMPARE(wall.shownLayout(), &layout(0));
}

void TestLiveWall::restoreLayoutClampsTheStart()
{
    TQVideoScreen wall;
    wall.setLayout(layout(17));
    QCOMPARE(wall.cells().size(), 128);
    // A start beyond the end must not make the wall grow past 128 cells, and a negative one must
    // not leave the page before cell 0.
    QCOMPARE(wall.restoreLayout(5000), 128);
    QCOMPARE(wall.cells().size(), 128);
    QCOMPARE(wall.restoreLayout(-7), 128);
    QCOMPARE(wall.pageStart(), 0);
    wall.setLayout(layout(10));
    // The limit holds for a smaller layout as well: 64 cells a page and a huge start still end
    // with 128 cells.
    QCOMPARE(wall.restoreLayout(1 << 30), 128);
    QCOMPARE(wall.cells().size(), 128);
    QCOMPARE(wall.pageStart(), 0); // paging brings an empty wall back to its one page
    // Cell numbers run from 0 to 127, so 128 and -1 are the first values outside on either side.
    QVERIFY(!wall.ensureCell(128));
    QVERIFY(!wall.ensureCell(-1));
}

void TestLiveWall::streamRequestOfATile()
{
    TestDevice dev(m_group, 1, 2);
    TQVideoScreen wall;
    wall.setLayout(layout(1));
    wall.openChannel(dev.channel(1));
    QCOMPARE(m_adapter->starts.size(), 1);
    // A reference into the adapter's list. It is good here because nothing is started after it is
    // taken.
    const FakeLiveAdapter::Start& s = m_adapter->starts.first();
    PreviewVideo* tile = wall.cells().at(0)->tile();
    QCOMPARE(s.preview.channel, 1u);
    QCOMPARE(int(s.preview.type), int(LiveStreamRule::Sub));
    QCOMPARE(s.preview.protocol, 0u);
    QCOMPARE(int(s.preview.autoreconnect), 1);
    // The tile is both the receiver of the stream's events and its user pointer, while the picture
    // goes to the tile's surface. Mixing these up would send the status events to a widget that
    // does not handle them.
    QCOMPARE(s.preview.receiver, static_cast<QObject*>(tile));
    QCOMPARE(s.preview.user, static_cast<void*>(tile));
    QCOMPARE(s.preview.previewMode, uint32_t(LiveStreamRule::Plain));
    QCOMPARE(s.widget, static_cast<QWidget*>(tile->surface()));
    QVERIFY(tile->isPlaying());
    QVERIFY(tile->surface()->videoAttached());
}

void TestLiveWall::streamSwitchRestartsAndEndsRecording()
{
    TestDevice dev(m_group, 1, 1);
    TQVideoScreen wall;
    wall.setLayout(layout(1));
    wall.openChannel(dev.channel(0));
    PreviewVideo* tile = wall.cells().at(0)->tile();
    tile->setMainStream(1); // the current stream: nothing
    QCOMPARE(m_adapter->starts.size(), 1);

    // A played time other than zero means a picture was shown. Without it record() refuses, as the
    // test of recordings without frames shows.
    m_adapter->playedTime = 1700000000000000ull;
    tile->record();
    QVERIFY(tile->isRecording());
    // A recording belongs to the stream it was started on, so the switch ends it, stops the sub
    // stream and starts main. The tile stays in the map as the channel's tile.
    tile->setMainStream(0);
    QVERIFY(!tile->isRecording());
    QCOMPARE(m_adapter->recordStops, 1);
    QCOMPARE(m_adapter->starts.size(), 2);
    QCOMPARE(int(m_adapter->starts.last().preview.type), int(LiveStreamRule::Main));
    QCOMPARE(m_adapter->live.size(), 1);
    QCOMPARE(PreviewMap::getPreviewVideo(dev.channel(0)), tile);

    // After the stop a switch must not start a stream by itself.
    tile->stop();
    tile->setMainStream(1); // not playing: nothing
    QCOMPARE(m_adapter->starts.size(), 2);
}

void TestLiveWall::videoLossPausesAndResumes()
{
    TestDevice dev(m_group, 1, 4);
    TQVideoScreen wall;
    wall.setLayout(layout(1));
    wall.openChannel(dev.channel(2));
    PreviewVideo* tile = wall.cells().at(0)->tile();
    // The tile plays channel 2, so a loss reported for channel 1 of the same device must not touch
    // it.
    emit dev.device->devVideolossState(1, true); // another channel
    QCOMPARE(m_adapter->live.size(), 1);
    // Losing the video stops the stream but leaves the channel in both tile and cell. That is what
    // allows the tile to resume without a new opening.
    emit dev.device->devVideolossState(2, true);
    QVERIFY(m_adapter->live.isEmpty());
    QVERIFY(tile->isPaused());
    QCOMPARE(tile->channel(), dev.channel(2));
    QCOMPARE(wall.cells().at(0)->getChannel(), dev.channel(2));
    emit dev.device->devVideolossState(2, false);
    QCOMPARE(m_adapter->live.size(), 1);
    QVERIFY(!tile->isPaused());
}

void TestLiveWall::decodeShortageStopsTheLastOpening()
{
    TestDevice dev(m_group, 1, 3);
    TQVideoScreen wall;
    wall.setLayout(layout(1));
    wall.openChannels(dev.channels());
    ToastLog toasts;
    PreviewVideo* tile = wall.cells().at(1)->tile();
    QPreviewStatus other(QTQEvent::PreviewStatus, 5);
    // sendEvent() runs the handler before it returns, so the results can be checked on the next
    // line. Status 5 only shows a message: no tile stops and the shortage is not cleared.
    QApplication::sendEvent(tile, &other);
    QCOMPARE(wall.getOpenedVideoCount(), 3);
    QCOMPARE(toasts.texts, QStringList{"Computer resources shortage"});
    QCOMPARE(m_adapter->shortageClears, 0);

    // The kind of the last opening decides how much a shortage stops. For a single channel it is
    // the tile that got the event, which leaves 2 of 3 open.
    wall.setLastOpening(TQVideoScreen::OpenedChannel, nullptr);
    QPreviewStatus shortage(QTQEvent::PreviewStatus, QPreviewStatus::DecodeResourcesShort);
    QApplication::sendEvent(tile, &shortage);
    QCOMPARE(wall.getOpenedVideoCount(), 2);
    QVERIFY(!wall.cells().at(1)->getChannel());
    QCOMPARE(m_adapter->shortageClears, 1);

    // For a device the shortage stops the device's tiles together: the event goes to cell 0, but
    // cell 2 closes as well.
    wall.setLastOpening(TQVideoScreen::OpenedDevice, dev.groupDevice);
    QApplication::sendEvent(wall.cells().at(0)->tile(), &shortage);
    QCOMPARE(wall.getOpenedVideoCount(), 0);
}

void TestLiveWall::captureAndRecordNeedTheRights()
{
    TestDevice dev(m_group, 1, 1);
    TQVideoScreen wall;
    wall.setLayout(layout(1));
    wall.openChannel(dev.channel(0));
    PreviewVideoFrame* cell = wall.cells().at(0);
    m_adapter->playedTime = 1700000000000000ull;
    {
        ToastLog toasts;
        // Each refused request shows one message, and neither may reach the adapter, so the lists
        // of paths stay empty.
        m_rights->capture = false;
        m_rights->record = false;
        cell->startCapture();
        cell->startOrStopRecord();
        QCOMPARE(toasts.texts, (QStringList{LoadStringFromID(1482), LoadStringFromID(1482)}));
        QVERIFY(m_adapter->capturePaths.isEmpty());
        QVERIFY(m_adapter->recordPaths.isEmpty());
    }
    m_rights->capture = m_rights->record = true;
    ToastLog toasts;
    cell->startCapture();
    QCOMPARE(m_adapter->capturePaths.size(), 1);
    const QString path = m_adapter->capturePaths.first();
    // The channel with index 0 appears as CH1: file names count channels from one. The message for
    // a successful capture is the path itself, with kind 1.
    QVERIFY2(path.endsWith(".png") && path.contains("dev1_CH1_2_10_1000_"), qPrintable(path));
    QCOMPARE(toasts.texts.last(), path);
    QCOMPARE(toasts.kinds.last(), 1);

    // Lets the adapter report a failed capture. The request still reaches it, but the message is
    // now text 417 instead of a path.
    m_adapter->captureResult = 1;
    cell->startCapture();
    QCOMPARE(toasts.texts.last(), LoadStringFromID(417));

    // One call serves both ways: it starts a recording when none runs and ends it otherwise, with
    // a message of kind 2 at the end.
    cell->startOrStopRecord();
    QVERIFY(cell->tile()->isRecording());
    QCOMPARE(m_adapter->recordKinds.last(), 1u); // the private format by default
    QVERIFY(m_adapter->recordPaths.last().contains("_CH1_5_"));
    cell->startOrStopRecord();
    QVERIFY(!cell->tile()->isRecording());
    QCOMPARE(toasts.kinds.last(), 2);
}

void TestLiveWall::recordingWithoutFramesIsDeleted()
{
    TestDevice dev(m_group, 1, 1);
    TQVideoScreen wall;
    wall.setLayout(layout(1));
    wall.openChannel(dev.channel(0));
    PreviewVideo* tile = wall.cells().at(0)->tile();
    ToastLog toasts;
    tile->record(); // no picture shown yet
    QCOMPARE(toasts.texts.last(), LoadStringFromID(418));
    QVERIFY(!tile->isRecording());

    m_adapter->playedTime = 1700000000000000ull;
    tile->record();
    QVERIFY(tile->isRecording());
    // The test creates the file at the recording's path itself, so that there is something to
    // delete. It is closed before the stop, as an open file could block the deletion on some
    // systems.
    QFile file(tile->recordPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // Zero for the first frame means that nothing was recorded. The tile then deletes the file and
    // shows text 421; the path can still be read afterwards.
    m_adapter->stopFirst = 0;
    tile->record();
    QVERIFY(!QFile::exists(tile->recordPath()));
    QCOMPARE(toasts.texts.last(), LoadStringFromID(421));
}

void TestLiveWall::statusMarksReachThePlayInstance()
{
    TestDevice dev(m_group, 1, 1);
    TQVideoScreen wall;
    wall.setLayout(layout(0));
    wall.show(); // cells get their resize events
    QVERIFY(QTest::qWaitForWindowExposed(&wall));
    PreviewVideoFrame* cell = wall.cells().at(0);
    cell->resize(210, 160);
    cell->SetOsdStatus(213, 1, 0, 1); // no channel: stored nowhere
    QVERIFY(m_adapter->osd.isEmpty());
    cell->setChannel(dev.channel(0));
    // The third argument is the slot. Slot 3 is switched on and sent, slot 6 is switched off and
    // reaches the adapter as a removal, and slot 9 is dropped.
    cell->SetOsdStatus(191, 1, 3, 1);
    cell->SetOsdStatus(204, 0, 6, 0);
    cell->SetOsdStatus(191, 1, 9, 1); // no such slot
    QCOMPARE(m_adapter->osd.size(), 1);
    QCOMPARE(m_adapter->osd.first().first, 3);
    const __osd_info_t& m = m_adapter->osd.first().second;
    QCOMPARE(QByteArray(m.text), QByteArray("M"));
    QCOMPARE(QByteArray(m.fontName), QByteArray("Arial"));
    QCOMPARE(m.fontSize, 14);
    QCOMPARE(int(m.red), 255);
    // The position follows from the middle of the cell: 210 / 2 - 14 - 2 * 28 = 35.
    QCOMPARE(m.left, 210 / 2 - 14 - 2 * 28);
    QCOMPARE(m_adapter->osdRemoved, QList<int>{6});

    m_adapter->osd.clear();
    cell->resize(400, 300); // re-sent at the new width
    // Just the mark that is on is sent again, so slot 6 does not appear. The new width gives 200 -
    // 15 - 60 = 125 and a font size of 22.
    QCOMPARE(m_adapter->osd.size(), 1);
    QCOMPARE(m_adapter->osd.first().second.fontSize, 22);
    QCOMPARE(m_adapter->osd.first().second.left, 200 - 15 - 60);
}

void TestLiveWall::colourMaskOfHighChannels()
{
    TestDevice dev(m_group, 1, 41);
    TQVideoScreen wall;
    wall.setLayout(layout(1));
    // Number 31 is the last with a bit of its own in a 32-bit mask, 40 lies beyond it. The device
    // needs 41 channels for number 40 to exist.
    for (int no : {31, 40}) {
        wall.cells().at(0)->setChannel(dev.channel(no));
        PreviewVideo* tile = wall.cells().at(0)->tile();
        uchar c, b, k, s, h, r;
        tile->getRgbInfo(c, b, k, s, h, r);
        const QByteArray request = m_adapter->queryRequests.last();
        // Below 32 the field is a bit mask: 31 gives 0x80000000. From 32 on it carries the number
        // minus 0x10000: 40 gives -65496, which is 0xFFFF0028 as an unsigned value.
        const quint32 expected = no < 32 ? 1u << no : quint32(no - 0x10000);
        QCOMPARE(qFromLittleEndian<quint32>(request.constData() + 4), expected);
        QCOMPARE(m_adapter->queries.last().paramType, 508u);
        QCOMPARE(int(c), 10);
        QCOMPARE(int(h), 50);
        QCOMPARE(int(r), 3);
        tile->setRgbInfo(1, 2, 3, 4, 120, true);
        const QByteArray set = m_adapter->sets.last();
        // Writing must name the channel in the same form and at the same offset as the query,
        // otherwise it would change another channel than the one read.
        QCOMPARE(qFromLittleEndian<quint32>(set.constData() + 4), expected);
        QCOMPARE(int(uchar(set.at(12))), 1);
        QCOMPARE(int(uchar(set.at(13))), 120);
    }
}

void TestLiveWall::previewMapFindsEveryTileOfADeviceChannel()
{
    TestDevice dev(m_group, 1, 2);
    TQGroup other(QStringLiteral("h"), 1, nullptr);
    TestDevice again(&other, 2, 2);
    // The same device placed in a second group.
    for (TQGroupChannel* ch : again.channels())
        ch->m_device = dev.device;
    PreviewVideo a(nullptr);
    PreviewVideo b(nullptr);
    PreviewMap::mapChToVideo(dev.channel(0), &a);
    // The channel already has a tile, so this second mapping changes nothing and the first tile is
    // still found.
    PreviewMap::mapChToVideo(dev.channel(0), &b);
    QCOMPARE(PreviewMap::getPreviewVideo(dev.channel(0)), &a);
    PreviewMap::mapChToVideo(again.channel(0), &b);
    QList<PreviewVideo*> both = PreviewMap::tilesOf(devch_index{1, 0});
    // The order in which the tiles come is not part of the rule, so both lists are sorted before
    // they are compared.
    std::sort(both.begin(), both.end());
    QList<PreviewVideo*> expected{&a, &b};
    std::sort(expected.begin(), expected.end());
    QCOMPARE(both, expected);
    // Counts device channels, not tiles: two tiles on channel 0 of device 1 make one entry.
    QCOMPARE(PreviewMap::deviceChannelCount(), 1);
    // Closing one tile leaves the other found by its device channel, so the
    // hub's video loss still reaches it.
    PreviewMap::breakChToVideoMap(dev.channel(0));
    QCOMPARE(PreviewMap::tilesOf(devch_index{1, 0}), QList<PreviewVideo*>{&b});
    QCOMPARE(PreviewMap::getPreviewVideo(again.channel(0)), &b);
    // The same check the other way round: this time the second group's channel is closed, and the
    // tile of the first must stay.
    PreviewMap::mapChToVideo(dev.channel(0), &a);
    PreviewMap::breakChToVideoMap(again.channel(0));
    QCOMPARE(PreviewMap::tilesOf(devch_index{1, 0}), QList<PreviewVideo*>{&a});
    PreviewMap::breakChToVideoMap(dev.channel(0));
    QVERIFY(PreviewMap::tilesOf(devch_index{1, 0}).isEmpty());
    // A device not yet stored is not found by device channel.
    dev.device->ID = -1;
    PreviewMap::mapChToVideo(dev.channel(1), &a);
    QCOMPARE(PreviewMap::deviceChannelCount(), 0);
    QVERIFY(PreviewMap::tilesOf(devch_index{-1, 1}).isEmpty());
    // The ID is put back before the channel is taken out. The removal also keeps the map empty for
    // the check in cleanup().
    dev.device->ID = 1;
    PreviewMap::breakChToVideoMap(dev.channel(1));
    // Gives the channels their own device back, so each TestDevice is destroyed with the objects
    // it was made with.
    for (TQGroupChannel* ch : again.channels())
        ch->m_device = again.device;
}

void TestLiveWall::destroyedTileStopsAndLeavesTheMaps()
{
    TestDevice dev(m_group, 1, 3);
    // Made on the heap so that the test can delete it while the device is alive and look at what
    // is left.
    auto* wall = new TQVideoScreen;
    wall->setLayout(layout(1));
    wall->openChannels(dev.channels());
    m_adapter->playedTime = 1700000000000000ull;
    // One tile is recording when the wall goes, so its destruction has to end the recording as
    // well as the three streams, and clear both maps.
    wall->cells().at(0)->tile()->record();
    QCOMPARE(m_adapter->live.size(), 3);
    QCOMPARE(PreviewMap::channels().size(), 3);
    delete wall;
    QVERIFY(m_adapter->live.isEmpty());
    QCOMPARE(m_adapter->recordStops, 1);
    QVERIFY(PreviewMap::channels().isEmpty());
    QCOMPARE(PreviewMap::deviceChannelCount(), 0);
}

void TestLiveWall::deletedChannelLeavesTheMaps()
{
    TestDevice dev(m_group, 1, 2);
    TQVideoScreen wall;
    wall.setLayout(layout(1));
    wall.openChannels(dev.channels());
    TQGroupChannel* gone = dev.channel(1);
    // Taken out of the device's list first, so that the list holds no pointer to a deleted channel
    // when the channels are opened again.
    dev.groupDevice->getChannels()->removeAll(gone);
    delete gone;
    QCOMPARE(m_adapter->live.size(), 1);
    QCOMPARE(PreviewMap::channels().size(), 1);
    // The cell must forget a channel that is deleted under it, since its pointer is no longer
    // valid.
    QVERIFY(!wall.cells().at(1)->getChannel());
    wall.openChannels(dev.channels());
    QCOMPARE(wall.getOpenedVideoCount(), 1);
}

void TestLiveWall::channelReportGoesToTheDevicesOnThePage()
{
    TestDevice a(m_group, 1, 3);
    TestDevice b(m_group, 2, 3);
    TestDevice quiet(m_group, 3, 1);
    // Byte 220 of the login reply: the device takes the live-channel report.
    const_cast<TQLoginReply&>(a.device->loginReply()).bytes()[220] = 1;
    const_cast<TQLoginReply&>(b.device->loginReply()).bytes()[220] = 1;
    openSession(a.device, reinterpret_cast<void*>(0xa));
    openSession(b.device, reinterpret_cast<void*>(0xb));
    openSession(quiet.device, reinterpret_cast<void*>(0xc));
    TQVideoScreen wall;
    wall.setLayout(layout(1));
    // The null entry takes up no cell. The first page holds channel 2 of a, 0 of b, 0 of quiet and
    // 1 of a; channel 1 of b is alone on the second.
    wall.openChannels({a.channel(2), b.channel(0), quiet.channel(0), nullptr, a.channel(1), b.channel(1)});
    QCOMPARE(wall.cells().at(4)->getChannel(), b.channel(1));

    // Each device's reports in the order it got them, the device named by
    // its session's handle.
    auto masks = [&] {
        // Reports go out through each device's sender, so the queue has to be empty before they
        // are read. The value 0xdead matches no expectation and makes a failed wait visible.
        for (TestDevice* d : {&a, &b, &quiet})
            if (!sentAll(d->device))
                return QList<quint32>{0xdead};
        QList<quint32> out;
        for (void* handle : {reinterpret_cast<void*>(0xa), reinterpret_cast<void*>(0xb),
                             reinterpret_cast<void*>(0xc)})
            for (const FakeLiveAdapter::Report& r : m_adapter->reports) {
                // Picks the reports of type 402 that are 36 bytes long and state that length in
                // their first four bytes. The channel mask follows at offset 4, in little-endian
                // order.
                if (r.handle == handle && r.type == 402 && r.body.size() == 36
                    && qFromLittleEndian<quint32>(r.body.constData()) == 36)
                    out.append(qFromLittleEndian<quint32>(r.body.constData() + 4));
            }
        return out;
    };
    // Waits for the reports of the opening before the list is cleared; a late one would be counted
    // with those of the next page.
    QVERIFY(sentAll(a.device) && sentAll(b.device));
    m_adapter->reports.clear();
    wall.restoreLayout(0);
    // Channels 2 and 1 of a give 0x4 | 0x2 = 0x6, and channel 0 of b gives 0x1. The quiet device
    // did not set the byte and gets no report.
    QCOMPARE(masks(), (QList<quint32>{0x6, 0x1}));
    m_adapter->reports.clear();
    wall.nextScreenPage();
    QCOMPARE(wall.pageStart(), 4);
    // The second page shows only channel 1 of b, so the mask is 0x2. Device a has nothing on this
    // page and is sent no report.
    QCOMPARE(masks(), QList<quint32>{0x2});
}

void TestLiveWall::hubFindsCellsAndTiles()
{
    TestDevice dev(m_group, 1, 3);
    TQVideoScreen first;
    first.setLayout(layout(0));
    TQVideoScreen second;
    second.setLayout(layout(1));
    first.cells().at(0)->setChannel(dev.channel(0));
    second.cells().at(2)->setChannel(dev.channel(2));
    LiveWallViews views;
    const QList<TQGroupChannel*> cells = views.liveCells();
    // The hub numbers the cells of all walls in one row: one cell of the first wall, then four of
    // the second. Cell 2 of the second wall is therefore number 1 + 2 = 3.
    QCOMPARE(cells.size(), 5);
    QCOMPARE(cells.at(0), dev.channel(0));
    QCOMPARE(cells.at(3), dev.channel(2));

    // Looks a tile up by device and channel number. Channel 1 is open nowhere, so nothing is found
    // for it.
    QVERIFY(views.videoLossTile(dev.device, 2));
    QVERIFY(!views.videoLossTile(dev.device, 1));
    // Pauses the tile of that one channel: one of the two live streams stops and starts again when
    // the loss ends.
    views.setTileVideoLoss(dev.device, 2, true);
    QVERIFY(second.cells().at(2)->tile()->isPaused());
    QCOMPARE(m_adapter->live.size(), 1);
    views.setTileVideoLoss(dev.device, 2, false);
    QCOMPARE(m_adapter->live.size(), 2);

    views.setCellOsd(3, DevOsdMark{213, 1, 0, 1});
    QCOMPARE(m_adapter->osd.size(), 1);
    // The same number that set the mark finds the cell to stop. The next call reaches its tile by
    // the channel instead.
    views.stopCellPreview(3);
    QVERIFY(!second.cells().at(2)->getChannel());
    views.stopChannelPreview(dev.channel(0));
    QVERIFY(!first.cells().at(0)->getChannel());
    // A number beyond the five cells must be ignored.
    views.stopCellPreview(99); // no such cell
    QVERIFY(m_adapter->live.isEmpty());
}

// One camera placed in two groups and open in two cells: closing either cell
// leaves the other marked and stopped by the camera's video loss, and
// playing again when it ends.
void TestLiveWall::videoLossReachesTheCameraInEveryTile()
{
    // Each of the two tiles is closed once, so the result cannot depend on which of them was
    // opened first.
    for (int closed : {0, 1}) {
        TestDevice dev(m_group, 1, 2);
        TQGroup other(QStringLiteral("second"), 1, nullptr);
        TestDevice again(&other, 2, 2);
        for (TQGroupChannel* ch : again.channels())
            ch->m_device = dev.device;
        // The group's device entry is pointed at the shared camera too, so that channels and entry
        // agree on the device.
        again.groupDevice->setRealDevice(dev.device);
        openSession(dev.device);
        // Drops earlier requests, so that the one counted below comes from opening the two cells.
        m_adapter->keyFrames.clear();
        TQVideoScreen wall;
        wall.setLayout(layout(1));
        wall.cells().at(0)->setChannel(dev.channel(0));
        wall.cells().at(1)->setChannel(again.channel(0));
        QCOMPARE(m_adapter->live.size(), 2);
        // The second tile joined the stream the first opened: it asked the
        // device for a key frame, through the device's sender.
        QVERIFY(sentAll(dev.device));
        QCOMPARE(m_adapter->keyFrames.size(), 1);
        QCOMPARE(m_adapter->keyFrames.at(0).preview.channel, 0u);
        // The stand-in session ends: stops go to the device's own (null)
        // connection again.
        dev.device->callGate()->closeAndWait();
        wall.cells().at(closed)->stopPreview();
        PreviewVideoFrame* open = wall.cells().at(1 - closed);
        QVERIFY(open->getChannel());


        LiveWallViews views;
        QVERIFY(views.videoLossTile(dev.device, 0));
        views.setTileVideoLoss(dev.device, 0, true);
        QVERIFY2(open->tile()->isPaused(), closed ? "first group's tile" : "second group's tile");
        // The other tile was closed before, so pausing the remaining one leaves no live stream.
        QVERIFY(m_adapter->live.isEmpty());
        views.setTileVideoLoss(dev.device, 0, false);
        QCOMPARE(m_adapter->live.size(), 1);
        // The tile is stopped while its channel still leads to the camera it was opened on; only
        // then are the pointers put back.
        open->stopPreview();
        for (TQGroupChannel* ch : again.channels())
            ch->m_device = again.device;
        again.groupDevice->setRealDevice(again.device);
    }
}

QTEST_MAIN(TestLiveWall)
#include "tst_live_wall.moc"
