// The local playback page with a fake play library: Search binds the ticked
// channels to windows and each window plays its own channel's files, alone
// or in one synchronised group; bars seek; deleted channels and stale end
// notices leave no window playing the wrong thing.
#include "StorageTestSupport.h"

#include <GroupTreeFixture.h>

#include <LocalPlaybackAdapter.h>
#include <LocalStorageServices.h>
#include <QTQCodeEvent.h>
#include <TQLocalRecordFileInfo.h>
#include <TQSeam.h>
#include <TQPlaybackVideoScreenLayoutManager.h>
#include <TQTreeModel.h>
#include <TQVideoScreenLayout.h>
#include <TQUser.h>
#include <TqCalendar.h>
#include <Widget_Playback_TimeCtrl.h>
#include <Widget_local_Playback_Video.h>
#include <Widget_local_playback_layoutMenu.h>
#include <widget_local_playback.h>

#include <QCheckBox>
#include <QFileInfo>
#include <QSignalSpy>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

using namespace treefix;

namespace {

// Every play the page starts, by the surface it draws in.
class FakePlayLibrary : public LocalPlaybackAdapter
{
public:
    struct Play {
        QStringList files;
        QList<uint64_t> starts;
        uint32_t flags = 0;
        void* group = nullptr;
        void* user = nullptr;
        bool stopped = false;
        QList<uint64_t> seeks;
        QList<int> modes;
    };

    bool readTimeRange(const QString&, uint64_t&, uint64_t&) override { return false; }
    void* startFileList(PlayPreviewParam* view, QTQLocalRecordPlayFileListParam* param) override
    {
        auto play = std::make_shared<Play>();
        for (int i = 0; i < param->count; ++i) {
            play->files << QFileInfo(QString::fromUtf8(param->files[i].path)).fileName();
            play->starts << param->files[i].startTime;
        }
        play->flags = view->flags;
        play->group = view->syncPlay;
        play->user = param->user;
        plays.append(play);
        param->play = (unsigned long)plays.size();
        return play.get();
    }
    void stop(void* handle) override { static_cast<Play*>(handle)->stopped = true; }
    int setPlayMode(void* handle, unsigned long, int mode, int) override
    {
        if (handle == &group)
            groupModes << mode;
        else
            static_cast<Play*>(handle)->modes << mode;
        return 0;
    }
    int setPlayTimePos(void* handle, unsigned long, uint64_t time) override
    {
        static_cast<Play*>(handle)->seeks << time;
        return 0;
    }
    _TQ_PREVIEW_* createGroup(void*& handle, QTQUserParam*) override
    {
        handle = &group;
        group.play = &group;
        ++groups;
        return &group;
    }
    int startGroup(void*, _TQ_PREVIEW_*) override { return ++groupStarts; }
    void stopGroup(void*, _TQ_PREVIEW_*) override { ++groupStops; }
    void destroyGroup(void*& handle, _TQ_PREVIEW_*) override
    {
        handle = nullptr;
        --groups;
    }

    QList<std::shared_ptr<Play>> plays;
    _TQ_PREVIEW_ group{};
    int groups = 0;
    int groupStarts = 0;
    int groupStops = 0;
    QList<int> groupModes;
};

} // namespace

class TstLocalPlaybackPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        storageTestHome();
        QVERIFY(loadEnglishTexts());
    }
    void init();
    void cleanup();

    void searchBindsTickedChannels();
    void windowsPlayTheirOwnFiles();
    void synchronisedGroup();
    void seekFromABar();
    void speedLadders_data();
    void speedLadders();
    void deletedFileUnbindsTheWindow();
    void staleEndOfList();
    void newDayEmptiesEveryBar();
    void layouts();
    void paging();
    void oneWindowAndBack();

private:
    QString file(const QString& name) const { return m_env->db->dir() + QStringLiteral("/rec/") + name; }
    TQLocalRecordFileInfoPtr addFile(const QString& name, qint64 device, qint64 channel, const QString& start);
    void tick(qint64 channelId);
    Widget_local_Playback_Video* win(int i) const { return m_page->window(i); }
    QModelIndex treeIndex(qint64 id) const;

    std::unique_ptr<TreeTestEnv> m_env;
    std::unique_ptr<TreeServices> m_services;
    std::unique_ptr<FakeDiskSpace> m_space;
    std::unique_ptr<TQTreeModel> m_tree;
    std::unique_ptr<widget_local_playback> m_page;
    FakePlayLibrary m_play;
    std::unique_ptr<TQSeamPart<LocalPlaybackAdapter>> m_playPart;
    qint64 m_nvr = 0, m_gate = 0, m_cam1 = 0, m_cam2 = 0, m_door = 0;
};

void TstLocalPlaybackPage::init()
{
    m_play = FakePlayLibrary();
    m_playPart = std::make_unique<TQSeamPart<LocalPlaybackAdapter>>(&m_play);
    m_env = std::make_unique<TreeTestEnv>();
    LocalStorageServices::install();
    const qint64 d1 = storeDevice("NVR", "10.0.0.1", 5000, 2);
    const qint64 d2 = storeDevice("Cam", "10.0.0.2", 5000, 1);
    const qint64 lobby = storeGroup("Lobby", 0);
    m_nvr = storeGroupDevice("NVR-A", d1, lobby, 0);
    m_cam1 = storeChannel("Cam 1", m_nvr, 0, 0);
    m_cam2 = storeChannel("Cam 2", m_nvr, 1, 1);
    m_gate = storeGroupDevice("Gate", d2, lobby, 1);
    m_door = storeChannel("Door", m_gate, 0, 0);
    m_services = std::make_unique<TreeServices>();
    auto* user = new TQUser;
    user->Type = TQUser::SuperUser;
    Model_ServiceLocator::setCurUser(user);
    m_space = std::make_unique<FakeDiskSpace>();
    m_tree = std::make_unique<TQTreeModel>(m_space.get());
    m_tree->update();
    addFile("cam1a.rf", m_nvr, m_cam1, "20240505 08:00:00");
    addFile("cam1b.rf", m_nvr, m_cam1, "20240505 09:00:00");
    addFile("cam2.rf", m_nvr, m_cam2, "20240505 10:00:00");
    addFile("door.rf", m_gate, m_door, "20240505 11:00:00");
    addFile("door6.rf", m_gate, m_door, "20240506 11:00:00");
    m_page = std::make_unique<widget_local_playback>(nullptr, m_tree.get());
    m_page->calendar()->setSelectDate(QDate(2024, 5, 5));
}

void TstLocalPlaybackPage::cleanup()
{
    m_page.reset();
    m_tree.reset();
    Model_ServiceLocator::setCurUser(nullptr);
    m_services.reset();
    m_env.reset();
    m_playPart.reset();
}

TQLocalRecordFileInfoPtr TstLocalPlaybackPage::addFile(const QString& name, qint64 device, qint64 channel,
                                                       const QString& start)
{
    touch(file(name));
    auto entry = TQLocalRecordFileInfoPtr::create();
    entry->GroupDevId = device;
    entry->ChannelId = channel;
    entry->filePath = file(name);
    entry->SaveTime = QDateTime::fromString(start, QStringLiteral("yyyyMMdd hh:mm:ss"));
    TQLocalRecordFileInfo::Times t;
    t.start = entry->SaveTime;
    t.end = t.start.addSecs(600);
    t.valid = true;
    entry->setTimes(t);
    m_tree->addRecordFile(entry);
    return entry;
}

QModelIndex TstLocalPlaybackPage::treeIndex(qint64 id) const
{
    for (TQGroup* g : m_tree->localGroups())
        for (TQGroupDevice* d : g->devices())
            for (TQGroupChannel* c : d->m_channels)
                if (c->ID == id)
                    return m_tree->indexFromObjectPoint(c);
    return QModelIndex();
}

void TstLocalPlaybackPage::tick(qint64 channelId)
{
    QVERIFY(m_tree->setData(treeIndex(channelId), 2, TQTreeModel::CheckRole));
}

void TstLocalPlaybackPage::searchBindsTickedChannels()
{
    // No tick: nothing is bound.
    m_page->searchRecFilesByDay();
    QVERIFY(!win(0)->getChannel());
    tick(m_door);
    tick(m_cam1);
    // The calendar marks the days of the ticked channels.
    m_page->searchRecFilesByDay();
    QCOMPARE(win(0)->getChannel()->ID, m_door);
    QCOMPARE(win(1)->getChannel()->ID, m_cam1);
    QVERIFY(!win(2)->getChannel());
    QVERIFY(m_tree->getCurCheckedChannels().isEmpty());
    QCOMPARE(m_page->ruler()->GetWndRecFileNum(0), 1);
    QCOMPARE(m_page->ruler()->GetWndRecFileNum(1), 2);
}

void TstLocalPlaybackPage::windowsPlayTheirOwnFiles()
{
    tick(m_door);
    tick(m_cam1);
    m_page->searchRecFilesByDay();
    m_page->play();
    QVERIFY(m_page->isPlaying());
    QCOMPARE(m_play.plays.size(), 2);
    QCOMPARE(m_play.plays.at(0)->files, QStringList({"door.rf"}));
    QCOMPARE(m_play.plays.at(1)->files, QStringList({"cam1a.rf", "cam1b.rf"}));
    QCOMPARE(m_play.plays.at(0)->flags, uint32_t(QTQPlayStartAtOnce));
    QVERIFY(!m_page->synchronous()->isEnabled());
    QVERIFY(!m_page->calendar()->isEnabled());
    // A search while playing binds nothing.
    tick(m_cam2);
    m_page->searchRecFilesByDay();
    QVERIFY(win(0)->getChannel());
    QVERIFY(!win(2)->getChannel());
    m_page->stopAllPlayback();
    QVERIFY(!m_page->isPlaying());
    QVERIFY(m_play.plays.at(0)->stopped && m_play.plays.at(1)->stopped);
    QVERIFY(m_page->calendar()->isEnabled());
}

void TstLocalPlaybackPage::synchronisedGroup()
{
    tick(m_door);
    tick(m_cam1);
    m_page->searchRecFilesByDay();
    m_page->synchronous()->setChecked(true);
    m_page->play();
    QVERIFY(m_page->hasGroup());
    QCOMPARE(m_play.groups, 1);
    QCOMPARE(m_play.groupStarts, 1);
    QCOMPARE(m_play.plays.size(), 2);
    for (const auto& p : m_play.plays) {
        QCOMPARE(p->flags, uint32_t(QTQPlayJoinSync));
        QCOMPARE(p->group, static_cast<void*>(&m_play.group));
    }
    QVERIFY(m_page->isBusy());
    m_page->stop();
    QVERIFY(!m_page->hasGroup());
    QCOMPARE(m_play.groups, 0);
    QVERIFY(!m_page->isPlaying());

    // Without files in any window, Play makes no group.
    m_page->clearAllRecfiles();
    m_page->play();
    QVERIFY(!m_page->hasGroup());
    QCOMPARE(m_play.groups, 0);
}

void TstLocalPlaybackPage::seekFromABar()
{
    tick(m_door);
    tick(m_cam1);
    m_page->searchRecFilesByDay();
    const quint64 at = (quint64(QDateTime(QDate(2024, 5, 5), QTime(9, 5), Qt::UTC).toSecsSinceEpoch())) * 1000000 - 500000;
    // Alone: only the bar's window moves.
    m_page->play();
    emit m_page->ruler()->SendChangePos(QTime(9, 5), 1);
    QCOMPARE(m_play.plays.at(1)->seeks, QList<uint64_t>({at}));
    QVERIFY(m_play.plays.at(0)->seeks.isEmpty());
    m_page->stop();
    // In step: every window moves to that time, between a stop and a start
    // of the group.
    m_page->synchronous()->setChecked(true);
    m_page->play();
    emit m_page->ruler()->SendChangePos(QTime(9, 5), 0);
    QCOMPARE(m_play.plays.at(2)->seeks, QList<uint64_t>({at}));
    QCOMPARE(m_play.plays.at(3)->seeks, QList<uint64_t>({at}));
    QCOMPARE(m_play.groupStops, 1);
    QCOMPARE(m_play.groupStarts, 2);
    // An invalid time seeks nothing.
    m_page->changePlayPos(QTime(), 0);
    QCOMPARE(m_play.plays.at(2)->seeks.size(), 1);
}

void TstLocalPlaybackPage::speedLadders_data()
{
    // Buttons pressed one after another ("f" faster, "s" slower, "p"
    // pause, "n" play) and the speed label after each.
    QTest::addColumn<bool>("inStep");
    QTest::addColumn<QString>("presses");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QList<int>>("modes");
    QTest::newRow("group faster twice, then slower twice")
        << true << "ffss" << QStringList{"x 2", "x 4", "x 2", "1/2"} << QList<int>{16, 17, 16, 4};
    QTest::newRow("group slower to the end") << true << "sssss" << QStringList{"1/2", "1/4", "1/8", "1/16", "1/16"}
                                             << QList<int>{4, 5, 6, 7, 7};
    QTest::newRow("group pause and play") << true << "fpn" << QStringList{"x 2", "", ""} << QList<int>{16, 3, 1};
    QTest::newRow("window alone") << false << "ffsp" << QStringList{"x 2", "x 4", "x 2", ""}
                                  << QList<int>{16, 17, 16, 3};
    QTest::newRow("window paused plays on") << false << "pn" << QStringList{"", ""} << QList<int>{3, 1};
}

void TstLocalPlaybackPage::speedLadders()
{
    QFETCH(bool, inStep);
    QFETCH(QString, presses);
    QFETCH(QStringList, labels);
    QFETCH(QList<int>, modes);
    tick(m_door);
    m_page->searchRecFilesByDay();
    m_page->synchronous()->setChecked(inStep);
    m_page->play();
    QVERIFY(m_page->isPlaying());
    QStringList seen;
    for (QChar c : presses) {
        switch (c.toLatin1()) {
        case 'f': m_page->fast(); break;
        case 's': m_page->slow(); break;
        case 'p': m_page->pause(); break;
        default: m_page->play(); break;
        }
        seen << m_page->speedText();
    }
    QCOMPARE(seen, labels);
    QList<int> sent = inStep ? m_play.groupModes : m_play.plays.at(0)->modes;
    // A step that changes nothing is not sent again.
    sent.erase(std::unique(sent.begin(), sent.end()), sent.end());
    modes.erase(std::unique(modes.begin(), modes.end()), modes.end());
    QCOMPARE(sent, modes);
    QCOMPARE(m_play.plays.size(), 1);
}

void TstLocalPlaybackPage::deletedFileUnbindsTheWindow()
{
    tick(m_door);
    tick(m_cam2);
    m_page->searchRecFilesByDay();
    m_page->play();
    // Cam 2's last file goes while window 1 plays it: the window stops and
    // forgets the node before it is freed.
    const TQLocalRecordFileInfoPtr last = m_tree->channelFiles(int(m_cam2)).first();
    m_tree->delRecordFile(last);
    QVERIFY(!treeIndex(m_cam2).isValid());
    QVERIFY(!win(1)->getChannel());
    QVERIFY(!win(1)->isPlaying());
    QVERIFY(m_play.plays.at(1)->stopped);
    QVERIFY(win(0)->isPlaying());
    // The hub's deletion of a channel reaches the page by id.
    m_page->deletePlaybackChannel(m_services->groups()->getChannelById(
        m_services->groups()->searchGroupDevById(int(m_gate)), m_door));
    QVERIFY(!win(0)->getChannel());
    QVERIFY(!m_page->isPlaying());
}

void TstLocalPlaybackPage::staleEndOfList()
{
    tick(m_door);
    m_page->searchRecFilesByDay();
    m_page->play();
    void* first = m_play.plays.at(0)->user;
    QCoreApplication::postEvent(win(0), new QTQCodeEvent(1005, 11, first));
    m_page->stop();
    m_page->play();
    QCOMPARE(m_play.plays.size(), 2);
    // A notice of the stopped play, queued or late, does not end this one.
    QCoreApplication::postEvent(win(0), new QTQCodeEvent(1005, 11, first));
    QCoreApplication::sendPostedEvents(win(0));
    QVERIFY(win(0)->isPlaying());
    // Its own notice does.
    QSignalSpy ended(win(0), &Widget_local_Playback_Video::filePlayEnd);
    QCoreApplication::postEvent(win(0), new QTQCodeEvent(1005, 11, m_play.plays.at(1)->user));
    QVERIFY(ended.wait(5000));
    QVERIFY(!win(0)->isPlaying());
}

void TstLocalPlaybackPage::newDayEmptiesEveryBar()
{
    tick(m_door);
    tick(m_cam1);
    m_page->searchRecFilesByDay();
    // Window 0 loses its channel through the hub, then the day changes: no
    // bar keeps a file of the freed lists.
    m_page->deletePlaybackChannel(win(0)->getChannel());
    m_page->calendar()->setSelectDate(QDate(2024, 5, 6));
    for (int i = 0; i < widget_local_playback::kWindows; ++i)
        QCOMPARE(m_page->ruler()->GetWndRecFileNum(i), 0);
    QVERIFY(!win(1)->getChannel());
}

void TstLocalPlaybackPage::layouts()
{
    TQPlaybackVideoScreenLayoutManager* m = TQPlaybackVideoScreenLayoutManager::instance();
    QCOMPARE(m->count(), 12);
    QList<int> windows;
    for (int i = 0; i < m->count(); ++i)
        windows << m->getLayout(i)->count();
    QCOMPARE(windows, QList<int>({1, 4, 6, 8, 9, 10, 13, 16, 17, 22, 25, 32}));
    QVERIFY(!m->getLayout(12));
    // The 13-window layout has its large window in the middle.
    QCOMPARE(int(m->getLayout(6)->cellSize(1, 1)), 2);
    QCOMPARE(int(m->getLayout(6)->cellSize(0, 0)), 1);

    // The page starts with four windows; the menu's 32 shows them all.
    QCOMPARE(m_page->shownWindows(), QList<int>({0, 1, 2, 3}));
    m_page->layoutMenu()->button(11)->click();
    QCOMPARE(m_page->shownWindows().size(), 32);
    m_page->layoutMenu()->button(2)->click();
    QCOMPARE(m_page->shownWindows(), QList<int>({0, 1, 2, 3, 4, 5}));
}

void TstLocalPlaybackPage::paging()
{
    // Nine windows with window 31 holding a channel: 0, 9, 18, 27, then 0;
    // the page from 27 leaves its cells after window 31 empty.
    m_page->switchVideoLayout(4);
    m_page->OnNextScreen(); // no channel anywhere: nothing
    QCOMPARE(m_page->firstShownWindow(), 0);
    m_page->window(31)->setChannel(m_tree->ObjectPointFromIndex(treeIndex(m_door)));
    QList<int> firsts;
    for (int i = 0; i < 4; ++i) {
        m_page->OnNextScreen();
        firsts << m_page->firstShownWindow();
        if (firsts.last() == 27)
            QCOMPARE(m_page->shownWindows(), QList<int>({27, 28, 29, 30, 31}));
    }
    QCOMPARE(firsts, QList<int>({9, 18, 27, 0}));
    m_page->OnPreScreen();
    QCOMPARE(m_page->firstShownWindow(), 27);
    m_page->OnPreScreen();
    QCOMPARE(m_page->firstShownWindow(), 18);
    // The layout chosen last, chosen again, changes nothing.
    m_page->switchVideoLayout(4);
    QCOMPARE(m_page->firstShownWindow(), 18);
    QCOMPARE(m_page->shownWindows().first(), 18);
}

void TstLocalPlaybackPage::oneWindowAndBack()
{
    // Window 13 double-clicked in the four-window layout shows alone; again,
    // the four windows from 12 come back.
    emit m_page->window(13)->mouseDoubleClickSignal(13);
    QCOMPARE(m_page->shownWindows(), QList<int>({13}));
    QCOMPARE(m_page->selectedWindow(), 13);
    emit m_page->window(13)->mouseDoubleClickSignal(13);
    QCOMPARE(m_page->shownWindows(), QList<int>({12, 13, 14, 15}));
    QCOMPARE(m_page->firstShownWindow(), 12);
}

QTEST_MAIN(TstLocalPlaybackPage)
#include "tst_local_playback_page.moc"
