// The local playback page with a fake play library: Search binds the ticked
// channels to windows and each window plays its own channel's files, alone
// or in one synchronised group; bars seek; deleted channels and stale end
// notices leave no window playing the wrong thing.
#include "LocalPlaybackFixture.h"

#include <QTQCodeEvent.h>
#include <TQUsersModel.h>
#include <TQPlaybackVideoScreenLayoutManager.h>
#include <TQVideoScreenLayout.h>
#include <widget_Localplayback_timectrl.h>
#include <Widget_Local_Playback_Videos.h>
#include <Widget_Video.h>
#include <Widget_local_playback_layoutMenu.h>

#include <QCheckBox>
#include <QSignalSpy>
#include <QToolButton>

using namespace treefix;

class TstLocalPlaybackPage : public QObject, public LocalPlaybackFixture
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        storageTestHome();
        QVERIFY(loadEnglishTexts());
    }
    void init() { setUp(); }
    void cleanup() { tearDown(); }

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
    void aChangeOfUserEmptiesEveryWindow();
};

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
    // The label follows the window the user picked.
    m_page->selectWindow(0);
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
    m_page->window(13)->setChannel(m_tree->ObjectPointFromIndex(treeIndex(m_door)));
    emit m_page->window(13)->mouseDoubleClickSignal(13);
    QCOMPARE(m_page->shownWindows(), QList<int>({13}));
    QCOMPARE(m_page->selectedWindow(), 13);
    emit m_page->window(13)->mouseDoubleClickSignal(13);
    QCOMPARE(m_page->shownWindows(), QList<int>({12, 13, 14, 15}));
    QCOMPARE(m_page->firstShownWindow(), 12);
    // A double click on the video area finds the window from the picture
    // hit; back, the layout starts at window 0 and the first shown window
    // stays.
    m_page->switchLayoutMaxOrOneRes(m_page->window(14)->surface());
    QCOMPARE(m_page->shownWindows(), QList<int>({14}));
    m_page->switchLayoutMaxOrOneRes(m_page->window(14));
    QCOMPARE(m_page->shownWindows(), QList<int>({0, 1, 2, 3}));
    QCOMPARE(m_page->firstShownWindow(), 12);
    // Anything not in a window does nothing.
    m_page->switchLayoutMaxOrOneRes(m_page->videoArea());
    m_page->switchLayoutMaxOrOneRes(nullptr);
    QCOMPARE(m_page->shownWindows(), QList<int>({0, 1, 2, 3}));
}

void TstLocalPlaybackPage::aChangeOfUserEmptiesEveryWindow()
{
    // What the previous user found and played goes before the next one
    // sees the page, whatever rights that one holds.
    tick(m_door);
    tick(m_cam1);
    m_page->searchRecFilesByDay();
    m_page->play();
    QVERIFY(m_page->isPlaying());
    emit Model_ServiceLocator::getUsers()->curUserChangeSingal();
    QVERIFY(!m_page->isPlaying());
    QVERIFY(m_play.plays.at(0)->stopped && m_play.plays.at(1)->stopped);
    for (int i : {0, 1}) {
        QVERIFY(!win(i)->getChannel());
        QCOMPARE(m_page->ruler()->GetWndRecFileNum(i), 0);
    }
}

QTEST_MAIN(TstLocalPlaybackPage)
#include "tst_local_playback_page.moc"
