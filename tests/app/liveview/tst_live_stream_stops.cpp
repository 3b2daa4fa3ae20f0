// A wall's page turn restarts two tiles' streams; their stops wait for the
// streams' network and decoding threads and so run on workers: the turn
// returns, and the tiles play their new streams, before any stop has run.
// A stop that blocks holds up neither the page turns nor the tiles, and the
// stream it ends never shows again. What the stops of "Stop all" free goes
// back to the system; what a page turn's stop frees stays for the streams
// that play on.
#include "LiveTestSupport.h"

#include <LiveStreamRule.h>
#include <PreviewVideo.h>
#include <PreviewVideoFrame.h>
#include <TQVideoScreen.h>
#include <TQVideoScreenLayout.h>
#include <TQVideoScreenLayoutManager.h>
#include <VideoScreen.h>

#include <CXmlLanguage.h>
#include <FreedMemory.h>
#include <QTQAdapter.h>

#include <QApplication>
#include <QTest>
#include <QThreadPool>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>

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

// What a stream's threads free as its stop ends them, on the stop's thread:
// 3 MiB in blocks of 10 KiB (heap blocks, below the size that is mapped on
// its own), freed from the last, so that each joins the free top of that
// thread's heap. How much of it is still resident right after, in KiB.
int residentAfterStreamFreedKiB()
{
    constexpr int Blocks = 300;
    constexpr size_t Size = 10 * 1024;
    std::vector<char*> blocks;
    blocks.reserve(Blocks);
    for (int i = 0; i < Blocks; ++i) {
        blocks.push_back(static_cast<char*>(std::malloc(Size)));
        std::memset(blocks.back(), 1, Size);
    }
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t from = uintptr_t(*std::min_element(blocks.begin(), blocks.end())) & ~(page - 1);
    const uintptr_t to = uintptr_t(*std::max_element(blocks.begin(), blocks.end())) + Size;
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it)
        std::free(*it);
    int resident = 0;
    for (uintptr_t p = from; p < to; p += page) {
        unsigned char in = 0;
        // A page no longer mapped (the main heap's end moved down) is gone.
        if (mincore(reinterpret_cast<void*>(p), page, &in) == 0 && (in & 1))
            ++resident;
    }
    return int(resident * page / 1024);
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
    void stopAllHandsBackWhatItsStopsFreed_data();
    void stopAllHandsBackWhatItsStopsFreed();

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

void TestLiveStreamStops::stopAllHandsBackWhatItsStopsFreed_data()
{
    QTest::addColumn<bool>("stopAll");
    QTest::addColumn<bool>("handedBack");
    QTest::newRow("Stop all: handed back") << true << true;
    // After the wall stops before it: the heaps keep their tops again.
    QTest::newRow("a page turn: kept for the streams that play on") << false << false;
}

// One cell, two channels: a turn switches the streams of both tiles, and
// "Stop all" stops them. The stops run one after the other on a thread of
// their own while the GUI thread waits, so that nothing else touches that
// thread's heap meanwhile.
void TestLiveStreamStops::stopAllHandsBackWhatItsStopsFreed()
{
    QFETCH(bool, stopAll);
    QFETCH(bool, handedBack);
    TestDevice dev(m_group, 1, 2);
    TQVideoScreen wall;
    wall.setLayout(*TQVideoScreenLayoutManager::instance()->getLayout(0));
    wall.openChannels(dev.channels(), 0);
    QVERIFY(wall.cells().at(0)->tile()->isPlaying());

    int residentKiB = -1;
    m_adapter->onStop = [&](_TQ_PREVIEW_*) {
        if (residentKiB < 0)
            residentKiB = residentAfterStreamFreedKiB();
    };
    // What earlier walls' stops give back comes after them: done before
    // this count starts.
    LiveAdapter::waitForBlockingJobs();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QThreadPool::globalInstance()->waitForDone();
    m_adapter->holdJobs = true;
    const int givenBack = FreedMemory::givenBack();
    if (stopAll)
        wall.stopAllPreview();
    else
        wall.nextScreenPage();
    QCOMPARE(m_adapter->heldJobs.size(), size_t(2));
    std::thread stops([&] { m_adapter->runHeldJobs(); });
    stops.join();
    QCOMPARE(m_adapter->stoppedStreams().size(), 2);
    if (handedBack) {
        QVERIFY2(residentKiB < 1024, qPrintable(QString::number(residentKiB)));
        QTRY_COMPARE(FreedMemory::givenBack(), givenBack + 1);
    } else {
        QVERIFY2(residentKiB > 2048, qPrintable(QString::number(residentKiB)));
        QCoreApplication::processEvents();
        QCOMPARE(FreedMemory::givenBack(), givenBack);
    }
    m_adapter->onStop = nullptr;
    m_adapter->holdJobs = false;
    wall.stopAllPreview();
}

int main(int argc, char** argv)
{
    // The program's heap policy, which a wall's stops change for a while.
    QTQAdapterPrepareApplication();
    QApplication app(argc, argv);
    TestLiveStreamStops test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_live_stream_stops.moc"
