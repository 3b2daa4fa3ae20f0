// A local playback window on the page, with a fake play library: which of its
// buttons fit the bar, which work in each play state, its speed steps,
// snapshots, clips and sound, selection, swapping windows by drag and drop,
// channels dropped from the tree, full screen and a change of user.
#include "LocalPlaybackFixture.h"

#include <FileSearch.h>
#include <MimeData.h>
#include <QTQCodeEvent.h>
#include <ToastCounter.h>
#include <TqTreeView.h>
#include <Widget_Local_Playback_Videos.h>
#include <widget_Localplayback_timectrl.h>
#include <Widget_Video.h>
#include <Widget_Video_Controlbar.h>
#include <Widget_Video_Controlbar_Menu.h>

#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QToolButton>

using namespace treefix;
using W = Widget_local_Playback_Video;

namespace {

const char* const kNames[] = {"play", "pause", "stop", "fast", "slow", "single", "zoom", "capture", "record", "sound"};

QString nameOf(const W* w, const QToolButton* b)
{
    for (int c = 0; c < W::ControlCount; ++c)
        if (w->button(W::Control(c)) == b)
            return QLatin1String(kNames[c]);
    return QStringLiteral("?");
}

// The controls the window's bar or menu offers enabled, by name.
QStringList enabled(const W* w, bool actions)
{
    QStringList on;
    for (int c = 0; c < W::ControlCount; ++c)
        if (actions ? w->action(W::Control(c))->isEnabled() : w->button(W::Control(c))->isEnabled())
            on << QLatin1String(kNames[c]);
    return on;
}

QStringList split(const char* names)
{
    return QString::fromLatin1(names).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

bool sendDrop(QWidget* target, QMimeData* mime)
{
    const QPoint at(target->width() / 2, target->height() / 2);
    QDragEnterEvent enter(at, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

} // namespace

class TstLocalPlaybackWindow : public QObject, public LocalPlaybackFixture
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

    void barShowsWhilePointerInside();
    void barFitsItsButtons_data();
    void barFitsItsButtons();
    void buttonStates_data();
    void buttonStates();
    void speedSteps_data();
    void speedSteps();
    void snapshot();
    void clip();
    void soundFollowsTheSelection();
    void selection();
    void endOfListInStep();
    void windowsSwapByDragAndDrop();
    void channelDroppedFromTheTree();
    void fullScreen();
    void userChange();

private:
    TQGroupChannel* channel(qint64 id) const { return m_tree->ObjectPointFromIndex(treeIndex(id)); }
    // Door in window 0 and Cam 1 in window 1, found for the page's day.
    void searchDoorAndCam1()
    {
        tick(m_door);
        tick(m_cam1);
        m_page->searchRecFilesByDay();
    }
};

void TstLocalPlaybackWindow::barShowsWhilePointerInside()
{
    m_page->resize(1000, 700);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    W* w = win(0);
    const auto enter = [w] {
        QEnterEvent e(QPointF(5, 5), QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)));
        QCoreApplication::sendEvent(w, &e);
    };
    const auto leave = [w](QPoint at) {
        QCursor::setPos(at);
        QEvent e(QEvent::Leave);
        QCoreApplication::sendEvent(w, &e);
    };
    // An empty window has no bar.
    enter();
    QVERIFY(w->controlBar()->isHidden());
    tick(m_door);
    m_page->searchRecFilesByDay();
    enter();
    QVERIFY(!w->controlBar()->isHidden());
    // The picture makes room for the bar inside the 1-pixel border.
    QCOMPARE(w->surface()->geometry().bottom(), w->height() - w->controlBar()->height() - 3);
    QCOMPARE(w->controlBar()->geometry(), QRect(1, w->height() - 32, w->width() - 2, 30));
    // A leave onto the window's own area (the bar's pop-up) keeps it...
    leave(w->mapToGlobal(QPoint(w->width() / 2, w->height() - 5)));
    QVERIFY(!w->controlBar()->isHidden());
    // ...a leave outside hides it; the picture takes the whole window again.
    leave(w->mapToGlobal(QPoint(w->width() + 50, w->height() + 50)));
    QVERIFY(w->controlBar()->isHidden());
    QCOMPARE(w->surface()->geometry(), QRect(1, 1, w->width() - 2, w->height() - 2));
}

void TstLocalPlaybackWindow::barFitsItsButtons_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QStringList>("inBar");
    QTest::addColumn<QStringList>("inPopup");
    QTest::newRow("350: all ten") << 350 << split("play pause stop slow fast single zoom capture record sound")
                                  << QStringList();
    QTest::newRow("349: sound overflows") << 349 << split("play pause stop slow fast single zoom capture record")
                                          << split("sound");
    QTest::newRow("214: the transport only") << 214 << split("play pause stop slow fast single")
                                             << split("zoom capture record sound");
    QTest::newRow("213: single overflows before the tools")
        << 213 << split("play pause stop slow fast") << split("single zoom capture record sound");
    QTest::newRow("40: everything in the pop-up")
        << 40 << QStringList() << split("play pause stop slow fast single zoom capture record sound");
}

void TstLocalPlaybackWindow::barFitsItsButtons()
{
    QFETCH(int, width);
    QFETCH(QStringList, inBar);
    QFETCH(QStringList, inPopup);
    Widget_Video_Controlbar* bar = win(0)->controlBar();
    bar->resize(width, 30);
    QCoreApplication::sendPostedEvents();
    QResizeEvent resize(QSize(width, 30), QSize());
    QCoreApplication::sendEvent(bar, &resize);
    QStringList shown, popped;
    for (QToolButton* b : bar->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
        if (b != bar->moreButton() && !b->isHidden())
            shown << nameOf(win(0), b);
    for (QToolButton* b : bar->menu()->findChildren<QToolButton*>())
        popped << nameOf(win(0), b);
    std::sort(shown.begin(), shown.end());
    std::sort(inBar.begin(), inBar.end());
    QCOMPARE(shown, inBar);
    if (!inPopup.isEmpty()) {
        std::sort(popped.begin(), popped.end());
        std::sort(inPopup.begin(), inPopup.end());
        QCOMPARE(popped, inPopup);
    }
    QCOMPARE(!bar->moreButton()->isHidden(), !inPopup.isEmpty());
}

void TstLocalPlaybackWindow::buttonStates_data()
{
    // Steps: "s" search, "p" play, "z" pause, "w" slower, "f" faster,
    // "1" one frame, "S" synchronous check box on, "x" stop.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QStringList>("on");
    QTest::newRow("empty window") << "" << QStringList();
    QTest::newRow("stopped with files") << "s" << split("play");
    QTest::newRow("playing") << "sp" << split("pause stop fast slow single zoom capture record sound");
    QTest::newRow("paused") << "spz" << split("play stop fast slow single zoom capture record sound");
    QTest::newRow("slow") << "spw" << split("play pause stop fast slow single zoom capture record sound");
    QTest::newRow("fast") << "spf" << split("play pause stop fast slow single zoom capture record sound");
    QTest::newRow("one frame") << "sp1" << split("play pause stop fast slow single zoom capture record sound");
    QTest::newRow("stopped again") << "spx" << split("play");
    QTest::newRow("in step, playing") << "sSp" << split("zoom capture record sound");
    QTest::newRow("in step, stopped") << "sSpx" << QStringList();
}

void TstLocalPlaybackWindow::buttonStates()
{
    QFETCH(QString, steps);
    QFETCH(QStringList, on);
    tick(m_door);
    for (QChar c : steps) {
        switch (c.toLatin1()) {
        case 's': m_page->searchRecFilesByDay(); break;
        case 'S': m_page->synchronous()->setChecked(true); break;
        case 'p': m_page->play(); break;
        case 'z': win(0)->pause(); break;
        case 'w': win(0)->slow(); break;
        case 'f': win(0)->fast(); break;
        case '1': win(0)->single(); break;
        default: m_page->stop(); break;
        }
    }
    QCOMPARE(enabled(win(0), false), on);
    QCOMPARE(enabled(win(0), true), on);
}

void TstLocalPlaybackWindow::speedSteps_data()
{
    // The window's own buttons: "f" faster, "w" slower, "z" pause, "p" play.
    QTest::addColumn<QString>("presses");
    QTest::addColumn<QList<int>>("sent");
    QTest::newRow("faster to x16 and on") << "fffff" << QList<int>{16, 17, 18, 19, 19};
    QTest::newRow("slower to 1/16 and on") << "wwwww" << QList<int>{4, 5, 6, 7, 7};
    QTest::newRow("from 1/2, faster jumps to x2") << "wf" << QList<int>{4, 16};
    QTest::newRow("from 1/4, faster goes to 1/2") << "wwf" << QList<int>{4, 5, 4};
    QTest::newRow("from x4, slower jumps to 1/2") << "ffw" << QList<int>{16, 17, 16};
    QTest::newRow("from x2, slower goes to 1/2") << "fw" << QList<int>{16, 4};
    QTest::newRow("paused, play resumes") << "zp" << QList<int>{3, 1};
    QTest::newRow("fast, play is normal speed") << "ffp" << QList<int>{16, 17, 1};
}

void TstLocalPlaybackWindow::speedSteps()
{
    QFETCH(QString, presses);
    QFETCH(QList<int>, sent);
    tick(m_door);
    m_page->searchRecFilesByDay();
    QVERIFY(win(0)->play(nullptr));
    for (QChar c : presses) {
        switch (c.toLatin1()) {
        case 'f': win(0)->button(W::Fast)->click(); break;
        case 'w': win(0)->button(W::Slow)->click(); break;
        case 'z': win(0)->button(W::Pause)->click(); break;
        default: win(0)->button(W::Play)->click(); break;
        }
    }
    QCOMPARE(m_play.plays.at(0)->modes, sent);
    // Every step works on the one play instance.
    QCOMPARE(m_play.plays.size(), 1);
    QCOMPARE(win(0)->playMode(), sent.last());
    // A button also selects its window.
    QCOMPARE(m_page->selectedWindow(), 0);
}

void TstLocalPlaybackWindow::snapshot()
{
    tick(m_door);
    m_page->searchRecFilesByDay();
    // Without a play there is nothing to take.
    win(0)->capture();
    QVERIFY(m_play.plays.isEmpty());
    QVERIFY(win(0)->play(nullptr));
    const QStringList& calls = m_play.plays.at(0)->calls;
    {
        ToastCounter toasts;
        win(0)->capture();
        // Named after the picture's time; the window index and the local
        // play value ride behind the path.
        QCOMPARE(calls.size(), 2);
        QVERIFY(calls.last().startsWith(QStringLiteral("capture ")));
        QVERIFY(calls.last().endsWith(QStringLiteral(".png 0 256")));
        QVERIFY(calls.last().contains(QStringLiteral("_CH1_8192_")));
        QVERIFY(calls.last().contains(QStringLiteral("20240505083000")));
        QCOMPARE(toasts.texts().size(), 1);
    }
    const auto toastAfter = [&](auto step) {
        ToastCounter toasts;
        step();
        return toasts.texts();
    };
    m_play.playedTime = 0;
    QCOMPARE(toastAfter([&] { win(0)->capture(); }), QStringList{LoadStringFromID(1251)});
    m_play.playedTime = 1714897800ull * 1000000;
    m_play.captureResult = 1;
    QCOMPARE(toastAfter([&] { win(0)->capture(); }), QStringList{LoadStringFromID(1252)});
    // Without the snapshot right: the channel as the tree names it, and the refusal.
    auto* op = new TQUser;
    op->ID = 42;
    op->Type = TQUser::Operator;
    Model_ServiceLocator::setCurUser(op);
    const int before = calls.size();
    QCOMPARE(toastAfter([&] { win(0)->capture(); }),
             QStringList{channel(m_door)->Name + LoadStringFromID(1250)});
    QCOMPARE(calls.size(), before);
}

void TstLocalPlaybackWindow::clip()
{
    tick(m_door);
    m_page->searchRecFilesByDay();
    QVERIFY(win(0)->play(nullptr));
    const QStringList& calls = m_play.plays.at(0)->calls;
    {
        ToastCounter toasts;
        win(0)->record();
        QVERIFY(win(0)->isRecording());
        QVERIFY(calls.last().startsWith(QStringLiteral("clip ")));
        QCOMPARE(toasts.texts(), QStringList{LoadStringFromID(1255)});
    }
    // A failed stop leaves the clip running.
    m_play.clipStopResult = 1;
    win(0)->record();
    QCOMPARE(calls.last(), QStringLiteral("clip stop"));
    QVERIFY(win(0)->isRecording());
    // Stopping the window ends the clip first, also after a failed stop.
    win(0)->stop();
    QCOMPARE(calls.mid(calls.size() - 1), QStringList{QStringLiteral("clip stop")});
    QVERIFY(!win(0)->isRecording());
    // The next play starts with the record button idle; a start the play
    // library refuses records nothing.
    QVERIFY(win(0)->play(nullptr));
    QVERIFY(!win(0)->isRecording());
    m_play.clipStartResult = 1;
    ToastCounter toasts;
    win(0)->record();
    QVERIFY(!win(0)->isRecording());
    QCOMPARE(toasts.texts(), QStringList{LoadStringFromID(1256)});
}

void TstLocalPlaybackWindow::soundFollowsTheSelection()
{
    searchDoorAndCam1();
    m_page->play();
    const QStringList& door = m_play.plays.at(0)->calls;
    const QStringList& cam = m_play.plays.at(1)->calls;
    // Without the automatic sound a play starts silent.
    QCOMPARE(door, QStringList{"sound off"});
    win(0)->sound();
    QVERIFY(win(0)->isSoundOpen() && win(0)->isOpenSound());
    QCOMPARE(m_page->selectedWindow(), 0);
    // Another window selected: the first is muted, its wish kept...
    win(1)->setSelected(true);
    QCOMPARE(door.last(), QStringLiteral("sound off"));
    QVERIFY(!win(0)->isSoundOpen() && win(0)->isOpenSound());
    // ...and comes back with its selection.
    win(0)->setSelected(true);
    QCOMPARE(door.last(), QStringLiteral("sound on"));
    QVERIFY(win(0)->isSoundOpen());
    // Switched off while another window is selected, it stays off.
    win(1)->setSelected(true);
    win(0)->closeSound();
    const int calls = door.size();
    win(0)->setSelected(true);
    QCOMPARE(door.size(), calls);
    QVERIFY(!win(0)->isSoundOpen());
    // Volume only while the sound is wished; out of range never.
    win(1)->sound();
    win(1)->setSoundValue(101);
    win(1)->setSoundValue(40);
    QCOMPARE(cam.last(), QStringLiteral("volume 40"));
    // Stop ends the sound and its wish.
    win(1)->stop();
    QVERIFY(!win(1)->isOpenSound());
    QCOMPARE(cam.last(), QStringLiteral("sound off"));
}

void TstLocalPlaybackWindow::selection()
{
    searchDoorAndCam1();
    QSignalSpy changed(win(0), &W::curIndexChanged);
    win(0)->setSelected(true);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(m_page->selectedWindow(), 0);
    // The selected window again: nothing.
    win(0)->setSelected(true);
    QCOMPARE(changed.size(), 1);
    // The ruler shows the selected window's bar; the tree its channel.
    QCOMPARE(m_page->tree()->currentIndex(), treeIndex(m_door));
    // An empty window clears the selection.
    win(5)->setSelected(true);
    QCOMPARE(m_page->selectedWindow(), -1);
    QVERIFY(!win(0)->isSelected());
}

void TstLocalPlaybackWindow::endOfListInStep()
{
    searchDoorAndCam1();
    m_page->synchronous()->setChecked(true);
    m_page->play();
    QVERIFY(m_page->hasGroup());
    // A member's end of list ends the whole group, stopped by the page.
    QSignalSpy ended(win(1), &W::filePlayEnd);
    QCoreApplication::postEvent(win(1), new QTQCodeEvent(1005, 11, m_play.plays.at(1)->user));
    QVERIFY(ended.wait(5000));
    QVERIFY(!m_page->hasGroup());
    QVERIFY(!m_page->isPlaying());
}

void TstLocalPlaybackWindow::windowsSwapByDragAndDrop()
{
    searchDoorAndCam1();
    m_page->play();
    W* door = win(0);
    W* cam = win(1);
    MimeData<QPointer<W>> drag;
    drag.setData(W::DragFormat, QPointer<W>(door));
    QVERIFY(sendDrop(cam, &drag));
    // The two windows trade places, numbers, records and bars.
    QCOMPARE(win(0), cam);
    QCOMPARE(win(1), door);
    QCOMPARE(cam->index(), 0);
    QCOMPARE(door->index(), 1);
    QCOMPARE(m_page->ruler()->GetWndRecFileNum(0), 2);
    QCOMPARE(m_page->ruler()->GetWndRecFileNum(1), 1);
    QCOMPARE(m_tree->getPlayingFileInfoForIndex(1)->first().path, file("door.rf"));
    QCOMPARE(m_page->shownWindows(), QList<int>({0, 1, 2, 3}));
    // A seek on bar 1 now moves the door's play.
    emit m_page->ruler()->SendChangePos(QTime(11, 5), 1);
    QCOMPARE(m_play.plays.at(0)->seeks.size(), 1);
    QVERIFY(m_play.plays.at(1)->seeks.isEmpty());

    // Onto itself: asked, and nothing moves.
    QSignalSpy asked(door, &W::switchVideoFrame);
    MimeData<QPointer<W>> self;
    self.setData(W::DragFormat, QPointer<W>(door));
    QVERIFY(sendDrop(door, &self));
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().at(0).value<W*>(), door);
    QCOMPARE(asked.first().at(1).value<W*>(), door);
    QCOMPARE(win(1), door);

    // Bytes under the window type from anywhere else are refused.
    QMimeData foreign;
    foreign.setData(W::DragFormat, QByteArray(8, '\x01'));
    QVERIFY(!sendDrop(door, &foreign));
    QVERIFY(!sendDrop(m_page->videoArea(), &foreign));
    QCOMPARE(win(1), door);
}

void TstLocalPlaybackWindow::channelDroppedFromTheTree()
{
    tick(m_door);
    m_page->searchRecFilesByDay();
    m_page->play();
    QCOMPARE(m_play.plays.size(), 1);
    // Cam 2 onto window 0 (hit on the picture, as the view lies over it):
    // the door's play stops and Cam 2's files play there.
    m_page->searchResponse(channel(m_cam2), win(0)->surface());
    QVERIFY(m_play.plays.at(0)->stopped);
    QCOMPARE(m_play.plays.size(), 2);
    QCOMPARE(m_play.plays.at(1)->files, QStringList{"cam2.rf"});
    QCOMPARE(win(0)->getChannel()->ID, m_cam2);
    QCOMPARE(m_page->ruler()->GetWndRecFileNum(0), 1);
    QCOMPARE(m_page->selectedWindow(), 0);
    QVERIFY(m_tree->getCurCheckedChannels().isEmpty());
    // Onto a window beside the first: both play their own channel.
    m_page->searchResponse(channel(m_cam1), win(2));
    QCOMPARE(m_play.plays.last()->files, QStringList({"cam1a.rf", "cam1b.rf"}));
    QVERIFY(!m_play.plays.at(1)->stopped);
    // Not onto a window: nothing.
    m_page->searchResponse(channel(m_door), m_page->videoArea());
    QCOMPARE(m_play.plays.size(), 3);

    // While a group plays, drops are refused.
    m_page->stop();
    m_page->synchronous()->setChecked(true);
    m_page->play();
    QVERIFY(m_page->hasGroup());
    const int plays = m_play.plays.size();
    ToastCounter toasts;
    m_page->searchResponse(channel(m_door), win(3));
    QCOMPARE(toasts.texts(), QStringList{LoadStringFromID(1391)});
    QCOMPARE(m_play.plays.size(), plays);
    QVERIFY(!win(3)->getChannel());
}

void TstLocalPlaybackWindow::fullScreen()
{
    m_page->resize(1000, 700);
    m_page->show();
    Widget_Local_Playback_Videos* area = m_page->videoArea();
    QVERIFY(!m_page->isFullScreen());
    win(0)->prepareMenu();
    QCOMPARE(win(0)->pageAction(W::FullScreenAction)->text(), LoadStringFromID(1233));
    m_page->controlButton("m_pBtnFullScreen")->click();
    QVERIFY(m_page->isFullScreen());
    QVERIFY(area->window() != m_page->QWidget::window());
    QVERIFY(area->window()->isFullScreen());
    win(0)->prepareMenu();
    QCOMPARE(win(0)->pageAction(W::FullScreenAction)->text(), LoadStringFromID(1232));
    // Escape in the video area comes back; another key does nothing.
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QCoreApplication::sendEvent(area, &other);
    QVERIFY(m_page->isFullScreen());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(area, &escape);
    QVERIFY(escape.isAccepted());
    QVERIFY(!m_page->isFullScreen());
    QCOMPARE(area->window(), m_page->QWidget::window());
    QVERIFY(m_page->isAncestorOf(area));
    // Full screen when the page goes: the area goes with it.
    QPointer<Widget_Local_Playback_Videos> guard(area);
    m_page->FullScreen();
    m_page.reset();
    QVERIFY(guard.isNull());
}

void TstLocalPlaybackWindow::userChange()
{
    searchDoorAndCam1();
    m_page->play();
    win(1)->setSelected(true);
    m_page->curUserChangeRes();
    QVERIFY(!m_page->isPlaying());
    for (int i = 0; i < widget_local_playback::kWindows; ++i) {
        QVERIFY(!win(i)->getChannel());
        QCOMPARE(m_page->ruler()->GetWndRecFileNum(i), 0);
    }
    QCOMPARE(m_page->selectedWindow(), -1);
    QVERIFY(!win(0)->button(W::Play)->isEnabled());
}

QTEST_MAIN(TstLocalPlaybackWindow)
#include "tst_local_playback_window.moc"
