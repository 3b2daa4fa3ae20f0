// A wall's page turn restarts two tiles' streams; their stops wait for the
// streams' network and decoding threads and so run on workers: the turn
// returns, and the tiles play their new streams, before any stop has run.
// A stop that blocks holds up neither the page turns nor the tiles, and the
// stream it ends never shows again.
#include "LiveTestSupport.h"

#include <LiveStreamRule.h>
#include <PreviewVideo.h>
#include <PreviewVideoFrame.h>
#include <TQVideoScreen.h>
#include <TQVideoScreenLayout.h>
#include <TQVideoScreenLayoutManager.h>
#include <VideoScreen.h>

#include <CXmlLanguage.h>

#include <QApplication>
#include <QTest>

#include <atomic>
#include <condition_variable>

namespace {

TQVideoScreenLayout& fourCells()
{
    return *TQVideoScreenLayoutManager::instance()->getLayout(1);
}

// The views in a tile's surface that are shown.
QStringList shownViews(PreviewVideo* tile)
{
    QStringList names;
    for (QWidget* view : tile->surface()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (view->isVisibleTo(tile->surface()))
            names.append(view->objectName());
    return names;
}

} // namespace

class TestLiveStreamStops : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pageTurnsLeaveTheStopsToWorkers();
    void aBlockedStopHoldsUpNoPageTurn();

private:
    std::unique_ptr<LiveFakes> m_fakes;
    FakeLiveAdapter* m_adapter = nullptr;
    FakeLiveRights* m_rights = nullptr;
    TQGroup* m_group = nullptr;
};

void TestLiveStreamStops::initTestCase()
{
    liveTestHome();
    InitXmlLanguage(qEnvironmentVariable("TQ_BUILD_DIR") + QStringLiteral("/bin/Language/ENU.xml"));
}

void TestLiveStreamStops::init()
{
    m_fakes = std::make_unique<LiveFakes>();
    m_adapter = &m_fakes->adapter;
    m_rights = &m_fakes->rights;
    m_group = &m_fakes->group;
    m_adapter->makeViews = true;
}

void TestLiveStreamStops::cleanup()
{
    m_fakes.reset();
}

void TestLiveStreamStops::pageTurnsLeaveTheStopsToWorkers()
{
    TestDevice dev(m_group, 1, 8);
    for (TQGroupChannel* ch : dev.channels())
        ch->StreamType = LiveStreamRule::Sub;
    TQVideoScreen wall;
    wall.setLayout(fourCells());
    wall.openChannels(dev.channels(), 1);
    auto tile = [&](int k) { return wall.cells().at(k)->tile(); };
    _TQ_PREVIEW_* sub0 = tile(0)->previewRecord();
    _TQ_PREVIEW_* sub4 = tile(4)->previewRecord();
    m_adapter->holdJobs = true;

    // Page 2: its first tile goes to the main stream at once; the sub
    // stream it left is still to be stopped.
    wall.nextScreenPage();
    QCOMPARE(wall.pageStart(), 4);
    QCOMPARE(tile(4)->streamType(), 0);
    QCOMPARE(int(m_adapter->starts.last().preview.type), int(LiveStreamRule::Main));
    _TQ_PREVIEW_* main4 = tile(4)->previewRecord();
    QVERIFY(main4 && main4 != sub4);
    QVERIFY(tile(4)->isPlaying());
    QVERIFY(tile(4)->surface()->videoAttached());
    QVERIFY(m_adapter->stops.isEmpty());
    QCOMPARE(m_adapter->heldJobs.size(), size_t(1));
    // Only the new stream's view shows; the old one's never comes back.
    QCOMPARE(shownViews(tile(4)), QStringList{QStringLiteral("view%1").arg(m_adapter->starts.size())});

    // Back to page 1: tile 4 back to the sub stream, tile 0 to the main.
    wall.nextScreenPage();
    QCOMPARE(wall.pageStart(), 0);
    QCOMPARE(tile(4)->streamType(), 1);
    QCOMPARE(tile(0)->streamType(), 0);
    QVERIFY(m_adapter->stops.isEmpty());
    QCOMPARE(m_adapter->heldJobs.size(), size_t(3));
    QCOMPARE(shownViews(tile(4)).size(), 1);
    QCOMPARE(shownViews(tile(0)).size(), 1);

    // The stops come late: each ends the stream it was given, and the
    // tiles keep the streams they play now.
    _TQ_PREVIEW_* now0 = tile(0)->previewRecord();
    _TQ_PREVIEW_* now4 = tile(4)->previewRecord();
    m_adapter->runHeldJobs();
    QCOMPARE(m_adapter->stops, (QList<_TQ_PREVIEW_*>{sub4, main4, sub0}));
    QCOMPARE(tile(0)->previewRecord(), now0);
    QCOMPARE(tile(4)->previewRecord(), now4);
    QVERIFY(tile(0)->isPlaying() && tile(4)->isPlaying());
    QCOMPARE(m_adapter->live.size(), 8); // one stream per channel

    // Stopping the wall hands over every stream at once, too.
    m_adapter->holdJobs = false;
    wall.stopAllPreview();
    QVERIFY(m_adapter->live.isEmpty());
}

void TestLiveStreamStops::aBlockedStopHoldsUpNoPageTurn()
{
    TestDevice dev(m_group, 1, 8);
    for (TQGroupChannel* ch : dev.channels())
        ch->StreamType = LiveStreamRule::Sub;
    TQVideoScreen wall;
    wall.setLayout(fourCells());
    wall.openChannels(dev.channels(), 1);

    // A device that does not let go: every stop blocks until released.
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    std::atomic<int> stopsOnGuiThread{0};
    QThread* gui = QThread::currentThread();
    m_adapter->realWorkers = true;
    m_adapter->onStop = [&](_TQ_PREVIEW_*) {
        if (QThread::currentThread() == gui) {
            ++stopsOnGuiThread; // blocking here would hang the test
            return;
        }
        std::unique_lock<std::mutex> lock(mutex);
        released.wait(lock, [&] { return release; });
    };

    for (int turn = 0; turn < 4; ++turn)
        wall.nextScreenPage();
    QCOMPARE(wall.pageStart(), 0);
    QCOMPARE(stopsOnGuiThread.load(), 0);
    QVERIFY(m_adapter->stoppedStreams().isEmpty()); // every stop still waits
    for (int k : {0, 4}) {
        QVERIFY(wall.cells().at(k)->tile()->isPlaying());
        QVERIFY(wall.cells().at(k)->tile()->previewRecord());
    }

    {
        std::lock_guard<std::mutex> lock(mutex);
        release = true;
    }
    released.notify_all();
    // Four turns, two stream switches each after the first.
    QTRY_COMPARE(m_adapter->stoppedStreams().size(), 7);
    QCOMPARE(stopsOnGuiThread.load(), 0);

    m_adapter->realWorkers = false;
    m_adapter->onStop = nullptr;
    wall.stopAllPreview();
    QCOMPARE(m_adapter->stoppedStreams().size(), 15);
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestLiveStreamStops test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_live_stream_stops.moc"
