// A playback window against a fake adapter: what it asks of the device when
// it starts, changes speed and stops, its buttons in each state, and the
// device's messages.
#include "PlaybackTestSupport.h"

#include <PlaybackModes.h>
#include <QTQCodeEvent.h>
#include <Widget_Playback_TimeCtrl.h>
#include <Widget_Playback_Video.h>

#include <Widget_Video.h>
#include <Widget_Video_Controlbar.h>

#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>
#include <QtTest>

using namespace playbacktest;

namespace
{
class Host : public PlaybackWindowHost
{
public:
    void stopAllPlayback() override { ++stops; }
    int stops = 0;
};

// One window on a ruler of four, showing channel 3 of an online device whose
// login reply announces `capability` at byte 282.
struct Fixture {
    explicit Fixture(unsigned capability = 0)
    {
        playbackTestHome();
        deviceAdapter.reply.bytes()[282] = uint8_t(capability);
        device = std::make_unique<TestDevice>(nullptr, 1, 4);
        // Workers reach the device through its session's gate.
        device->device->callGate()->open(reinterpret_cast<void*>(0x77));
        window.setChannel(device->channel(3));
        window.setDate(&day);
        window.setWndIndex(1);
        ruler.AddWndRecTime(1, rec("08:00:00-12:00:00"));
        // 10:20:30 UTC on the day.
        adapter.playedTime = quint64(QDateTime(day, QTime(10, 20, 30), Qt::UTC).toMSecsSinceEpoch()) * 1000;
    }
    FakeDeviceAdapter deviceAdapter;
    TQSeamPart<TQDeviceAdapter> deviceSeam{&deviceAdapter};
    FakePlaybackAdapter adapter;
    TQSeamPart<PlaybackAdapter> adapterSeam{&adapter};
    FakePlaybackRights rights;
    TQSeamPart<PlaybackRights> rightsSeam{&rights};
    std::unique_ptr<TestDevice> device;
    QDate day{2026, 3, 4};
    Host host;
    Widget_Playback_TimeCtrl ruler{nullptr, 4};
    Widget_Playback_Video window{nullptr, &host, &ruler};
};

QStringList enabled(const Widget_Playback_Video& w)
{
    QStringList on;
    for (const char* name : {"play", "pause", "stop", "fast", "slow", "single", "zoom", "capture", "record", "sound", "download"})
        if (w.button(QString::fromLatin1(name))->isEnabled())
            on << QString::fromLatin1(name);
    return on;
}
} // namespace

class tst_playback_window : public QObject
{
    Q_OBJECT
private slots:
    void startsTheDaysPlayback();
    void joinsAGroup();
    void keyFramesOnCapabilityTwo();
    void keyFramesOnCapabilityOne();
    void noControlOnCapabilityZero();
    void noControlOnUnknownCapability();
    void playReturnsToNormalWithoutANewStart();
    void repositionWaitsOffTheGuiThread();
    void stopEndsAWaitingReposition();
    void nothingToPlay();
    void stopResetsTitleAndPointer();
    void buttonStates_data();
    void buttonStates();
    void messages();
    void clearKeepsAPlayingChannel();
    void snapshotNamedByThePlayedTime();
    void sharedSurfaceAndBar();
    void zoomDrags_data();
    void zoomDrags();
    void zoomOnAndOff();
};

void tst_playback_window::startsTheDaysPlayback()
{
    Fixture f;
    QSignalSpy started(&f.window, &Widget_Playback_Video::playStatusChanged);
    f.window.play();
    QCOMPARE(f.adapter.starts.size(), 1);
    const QTQNetRecordPlayParam& p = f.adapter.starts[0];
    QCOMPARE(p.channel, 3u);
    QCOMPARE(p.recordType, uint32_t(-1));
    QCOMPARE(PlaybackRecord::compare(p.start, PlaybackRecord::recordTime(at("00:00:00"))), 0);
    QCOMPARE(PlaybackRecord::compare(p.end, PlaybackRecord::recordTime(at("23:59:59"))), 0);
    QCOMPARE(f.adapter.previews[0].flags, 64u);
    QCOMPARE(f.adapter.previews[0].widget, f.window.surface());
    QCOMPARE(f.window.playMode(), 1);
    QCOMPARE(started.count(), 1);
    QCOMPARE(f.device->channel(3)->playbackStatus(), TQGroupChannel::OpenOnline);
    // The title shows the picture's time, the ruler's pointer follows it.
    f.window.SetTitelTime();
    QCOMPARE(f.window.titleTime(), QString("2026-03-04 10:20:30"));
}

void tst_playback_window::joinsAGroup()
{
    // As a member of a group the window joins the group's instance.
    Fixture g;
    g.window.play(0x777);
    QCOMPARE(g.adapter.previews[0].flags, 128u);
    QCOMPARE(g.adapter.previews[0].syncPlay, reinterpret_cast<void*>(0x777));
    QVERIFY(g.window.isSynchronised());
}

void tst_playback_window::keyFramesOnCapabilityTwo()
{
    Fixture f(2);
    f.window.play();
    f.adapter.calls.clear();
    f.window.fast();
    QCOMPARE(f.adapter.trace(), QStringList({"control 2", "mode 16 2000"}));
    QVERIFY(f.window.isOnlyIFrameOn());
    f.adapter.calls.clear();
    f.window.slow();
    // Back to all frames, from where the picture is (the device's answer is
    // awaited on a worker), at half speed.
    QCOMPARE(f.adapter.trace({"control", "mode"}), QStringList({"control 0", "mode 4 0"}));
    QTRY_COMPARE(f.adapter.trace({"repos"}), QStringList({QString("repos %1").arg(10 * 3600 + 20 * 60 + 30)}));
    QVERIFY(!f.window.isOnlyIFrameOn());
}

void tst_playback_window::keyFramesOnCapabilityOne()
{
    // Capability 1 asks with command 1 and hands 1000 with the mode.
    Fixture one(1);
    one.window.play();
    one.adapter.calls.clear();
    one.window.fast();
    QCOMPARE(one.adapter.trace(), QStringList({"control 1", "mode 16 1000"}));
    one.adapter.calls.clear();
    one.window.fast();
    QCOMPARE(one.adapter.trace(), QStringList({"mode 17 1000"}));
}

void tst_playback_window::noControlOnCapabilityZero()
{
    Fixture f(0);
    f.window.play();
    f.adapter.calls.clear();
    f.window.fast();
    f.window.fast();
    f.window.slow();
    f.window.play();
    QCOMPARE(f.adapter.trace(), QStringList({"mode 16 0", "mode 17 0", "mode 16 0", "mode 1 0"}));
}

void tst_playback_window::noControlOnUnknownCapability()
{
    // An unknown capability sends nothing either.
    Fixture g(3);
    g.window.play();
    g.adapter.calls.clear();
    g.window.fast();
    QCOMPARE(g.adapter.trace(), QStringList({"mode 16 0"}));
}

void tst_playback_window::playReturnsToNormalWithoutANewStart()
{
    Fixture f(2);
    f.window.play();
    f.window.fast();
    f.adapter.calls.clear();
    f.window.play();
    QCOMPARE(f.adapter.trace({"control", "mode"}), QStringList({"control 0", "mode 1 0"}));
    QTRY_COMPARE(f.adapter.trace({"repos"}), QStringList({QString("repos %1").arg(10 * 3600 + 20 * 60 + 30)}));
    QCOMPARE(f.adapter.starts.size(), 1);
    QTRY_VERIFY(!f.window.isRepositioning());
    f.adapter.calls.clear();
    f.window.pause();
    f.window.single();
    f.window.single();
    f.window.play();
    QCOMPARE(f.adapter.trace(), QStringList({"mode 3 0", "mode 48 0", "mode 48 0", "mode 1 0"}));
}

void tst_playback_window::repositionWaitsOffTheGuiThread()
{
    Fixture f(2);
    f.window.play();
    f.window.SetTitelTime();
    f.window.fast();
    // A device that takes its time to acknowledge the new position.
    f.adapter.holdNextRepositions();
    f.adapter.calls.clear();
    int ticks = 0;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    QSignalSpy done(&f.window, &Widget_Playback_Video::repositioned);
    f.window.slow();
    // slow() returned while the move waits for the device, and the window
    // says so.
    QTRY_COMPARE(f.adapter.repositionsEntered(), 1);
    QVERIFY(f.window.isRepositioning());
    QCOMPARE(f.window.titleTime(), LoadStringFromID(660));
    // Its event loop runs meanwhile, the title is not overwritten by the
    // played time, and its controls answer.
    const int before = ticks;
    QTRY_VERIFY(ticks >= before + 5);
    f.window.SetTitelTime();
    QCOMPARE(f.window.titleTime(), LoadStringFromID(660));
    f.window.pause();
    QCOMPARE(f.adapter.trace({"control", "mode"}), QStringList({"control 0", "mode 4 0", "mode 3 0"}));
    QCOMPARE(done.count(), 0);

    // The answer ends the wait: the play goes on from the played time.
    f.adapter.releaseRepositions();
    QVERIFY(done.wait(5000));
    QVERIFY(!f.window.isRepositioning());
    QCOMPARE(f.adapter.trace({"repos"}), QStringList({QString("repos %1").arg(10 * 3600 + 20 * 60 + 30)}));
    QCOMPARE(f.window.titleTime(), QString("2026-03-04 10:20:30"));
}

void tst_playback_window::stopEndsAWaitingReposition()
{
    Fixture f(2);
    f.window.play();
    f.window.fast();
    f.adapter.holdNextRepositions();
    f.window.slow();
    QTRY_COMPARE(f.adapter.repositionsEntered(), 1);
    // The stop returns the move waiting for the device, and waits for it to
    // leave before the playback goes.
    f.window.stop();
    QVERIFY(!f.window.getPlayID());
    QVERIFY(!f.window.isRepositioning());
    QCOMPARE(f.window.titleTime(), QString("0000-00-00 00:00:00"));
    QCOMPARE(f.adapter.trace({"stop"}).size(), 1);
}

void tst_playback_window::nothingToPlay()
{
    {
        // No recordings on the ruler for this window.
        Fixture f;
        f.ruler.ClearWndRecFile(1);
        f.window.play();
        QVERIFY(f.adapter.calls.isEmpty());
    }
    {
        // No playback right: a toast, no start.
        Fixture f;
        f.rights.playback = false;
        ToastCounter toasts;
        f.window.play();
        QVERIFY(f.adapter.calls.isEmpty());
        QCOMPARE(toasts.texts().size(), 1);
        QVERIFY(toasts.texts()[0].contains("4"));
    }
    {
        // A channel whose device went away: play and stop do nothing.
        Fixture f;
        f.device->channel(3)->m_device = nullptr;
        f.window.play();
        f.window.stop();
        f.window.fast();
        QVERIFY(f.adapter.calls.isEmpty());
    }
    {
        // The device refuses to start: nothing changes.
        Fixture f;
        f.adapter.refuseStarts = true;
        f.window.play();
        QCOMPARE(f.window.playMode(), 2);
        QVERIFY(!f.window.getPlayID());
    }
}

void tst_playback_window::stopResetsTitleAndPointer()
{
    Fixture f;
    f.window.play();
    f.window.SetTitelTime();
    f.window.record();
    QVERIFY(f.window.isRecording());
    f.adapter.calls.clear();
    QSignalSpy stopped(&f.window, &Widget_Playback_Video::playStatusChanged);
    f.window.stop();
    // The clip ends before the playback.
    QCOMPARE(f.adapter.trace({"clip-stop", "stop"}).first(), QString("clip-stop"));
    QCOMPARE(f.adapter.trace({"stop"}).size(), 1);
    QVERIFY(!f.window.isRecording());
    QCOMPARE(f.window.titleTime(), QString("0000-00-00 00:00:00"));
    QCOMPARE(f.window.playMode(), 2);
    QVERIFY(!f.window.getPlayID());
    QCOMPARE(stopped.count(), 1);
    QCOMPARE(stopped[0][0].toBool(), false);
    QCOMPARE(f.device->channel(3)->playbackStatus(), TQGroupChannel::ClosedOnline);
}

void tst_playback_window::buttonStates_data()
{
    QTest::addColumn<bool>("synchronised");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("enabled");
    QTest::newRow("alone, stopped") << false << QStringList{} << QStringList{"play"};
    QTest::newRow("alone, playing") << false << QStringList{"play"}
                                    << QStringList{"pause", "stop", "fast", "slow", "single", "zoom", "capture", "record", "sound", "download"};
    QTest::newRow("alone, paused") << false << QStringList{"play", "pause"}
                                   << QStringList{"play", "stop", "fast", "slow", "single", "zoom", "capture", "record", "sound", "download"};
    QTest::newRow("alone, fast") << false << QStringList{"play", "fast"}
                                 << QStringList{"play", "pause", "stop", "fast", "slow", "single", "zoom", "capture", "record", "sound", "download"};
    QTest::newRow("group member, playing") << true << QStringList{"play"} << QStringList{"zoom", "capture", "record", "sound", "download"};
    QTest::newRow("group member, stopped") << true << QStringList{} << QStringList{"download"};
}

void tst_playback_window::buttonStates()
{
    QFETCH(bool, synchronised);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, enabled);
    Fixture f;
    f.window.showVideoCtrlBar(true);
    f.window.changeBtnStatus(0, synchronised);
    for (const QString& s : steps) {
        if (s == "play")
            synchronised ? f.window.play(0x777) : f.window.play();
        else if (s == "pause")
            f.window.pause();
        else
            f.window.fast();
    }
    QCOMPARE(::enabled(f.window), enabled);
}

void tst_playback_window::messages()
{
    {
        // The end of the recordings stops a window playing alone.
        Fixture f;
        f.window.play();
        QTQCodeEvent end(1005, 11, &f.window);
        QCoreApplication::sendEvent(&f.window, &end);
        QVERIFY(!f.window.getPlayID());
    }
    {
        // A group member only reports it.
        Fixture f;
        f.window.play(0x777);
        QSignalSpy ended(&f.window, &Widget_Playback_Video::filePlayEnd);
        QTQCodeEvent end(1005, 11, &f.window);
        QCoreApplication::sendEvent(&f.window, &end);
        QCOMPARE(ended.count(), 1);
        QVERIFY(f.window.getPlayID());
    }
    {
        // The device plays back locally: a toast, and the page stops all.
        Fixture f;
        f.window.play();
        ToastCounter toasts;
        QTQCodeEvent busy(1005, 306, &f.window);
        QCoreApplication::sendEvent(&f.window, &busy);
        QCOMPARE(f.host.stops, 1);
        QCOMPARE(toasts.texts().size(), 1);
    }
}

void tst_playback_window::clearKeepsAPlayingChannel()
{
    Fixture f;
    f.window.play();
    f.window.clearChannelInfo();
    QCOMPARE(f.window.getChannel(), f.device->channel(3));
    QCOMPARE(f.ruler.GetWndRecFileNum(1), 1);
    f.window.stop();
    f.window.clearChannelInfo();
    QVERIFY(!f.window.getChannel());
    QCOMPARE(f.ruler.GetWndRecFileNum(1), 0);
}

void tst_playback_window::snapshotNamedByThePlayedTime()
{
    Fixture f;
    f.window.play();
    f.window.capture();
    QCOMPARE(f.adapter.capturePaths.size(), 1);
    QVERIFY2(QFileInfo(f.adapter.capturePaths[0]).fileName().contains("102030"), qPrintable(f.adapter.capturePaths[0]));
    // Before a picture was played there is nothing to name it by.
    f.adapter.playedTime = 0;
    f.window.capture();
    QCOMPARE(f.adapter.capturePaths.size(), 1);
    f.window.stop();
}

void tst_playback_window::sharedSurfaceAndBar()
{
    Fixture f;
    Widget_Video* surface = f.window.surface();
    QCOMPARE(surface->objectName(), QStringLiteral("video"));
    QVERIFY(!surface->playing);
    f.window.play();
    QVERIFY(surface->playing);
    QCOMPARE(surface->playHandle, quint64(reinterpret_cast<quintptr>(f.window.getPlayID()->play)));
    QCOMPARE(static_cast<void*>(surface->factory), f.device->device->devConnection());
    f.window.stop();
    QVERIFY(!surface->playing);
    QCOMPARE(surface->playHandle, quint64(0));

    // The bar holds the window's buttons, play to single on the left and
    // zoom to download on the right; the menu has a zoom entry too.
    Widget_Video_Controlbar* bar = f.window.controlBar();
    QVERIFY(bar->isHidden());
    f.window.resize(800, 600);
    f.window.show();
    bar->show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    QTRY_VERIFY(bar->width() > 700);
    QList<QToolButton*> shown;
    for (QToolButton* b : bar->findChildren<QToolButton*>())
        if (b->isVisible() && b != bar->moreButton())
            shown << b;
    std::sort(shown.begin(), shown.end(), [](QToolButton* a, QToolButton* b) { return a->x() < b->x(); });
    QStringList names;
    for (QToolButton* b : shown)
        names << b->toolTip();
    QStringList expected;
    for (int text : {1156, 1157, 1158, 1159, 1160, 1161, 1151, 1152, 1153, 1154, 1155})
        expected << LoadStringFromID(text);
    QCOMPARE(names, expected);
    QStringList entries;
    for (QAction* a : f.window.findChildren<QMenu*>().first()->actions())
        if (!a->isSeparator())
            entries << a->text();
    QCOMPARE(entries.indexOf(LoadStringFromID(1151)), 6);
}

namespace
{
struct ZoomStep {
    QPoint press;
    QPoint to; // the release point, after one move; equal to press: no move
};

void sendMouse(QWidget* w, QEvent::Type type, QPoint at)
{
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

void drag(Widget_Playback_Video& window, const ZoomStep& s)
{
    QWidget* surface = window.surface();
    sendMouse(surface, QEvent::MouseButtonPress, s.press);
    if (s.to != s.press)
        sendMouse(surface, QEvent::MouseMove, s.to);
    sendMouse(surface, QEvent::MouseButtonRelease, s.to);
}
} // namespace

Q_DECLARE_METATYPE(QList<ZoomStep>)

// Drags on a 400 x 300 surface in zoom mode: each release hands the view
// area to the adapter as "left top right bottom width height".
void tst_playback_window::zoomDrags_data()
{
    QTest::addColumn<QList<ZoomStep>>("steps");
    QTest::addColumn<QStringList>("areas");
    QTest::newRow("first drag shows the band")
        << QList<ZoomStep>{{{100, 50}, {300, 200}}} << QStringList{"area 100 50 300 200 400 300"};
    QTest::newRow("a drag drawn backwards is put in order")
        << QList<ZoomStep>{{{300, 200}, {100, 50}}} << QStringList{"area 100 50 300 200 400 300"};
    QTest::newRow("a shake within 3 pixels is a click: the whole picture")
        << QList<ZoomStep>{{{10, 10}, {12, 13}}} << QStringList{"area 0 0 -1 -1 0 0"};
    QTest::newRow("a second drag zooms into the first")
        << QList<ZoomStep>{{{0, 0}, {199, 149}}, {{0, 0}, {200, 150}}}
        << QStringList{"area 0 0 199 149 400 300", "area 0 0 99 74 400 300"};
    QTest::newRow("a step under 10 pixels keeps the area")
        << QList<ZoomStep>{{{0, 0}, {199, 149}}, {{0, 0}, {10, 10}}}
        << QStringList{"area 0 0 199 149 400 300", "area 0 0 199 149 400 300"};
    QTest::newRow("a click after zooming shows the whole picture")
        << QList<ZoomStep>{{{0, 0}, {199, 149}}, {{50, 50}, {50, 50}}}
        << QStringList{"area 0 0 199 149 400 300", "area 0 0 -1 -1 0 0"};
}

void tst_playback_window::zoomDrags()
{
    QFETCH(QList<ZoomStep>, steps);
    QFETCH(QStringList, areas);
    Fixture f;
    f.window.surface()->resize(400, 300);
    f.window.play();
    f.window.zoom();
    QVERIFY(f.window.isZoomOn());
    f.adapter.calls.clear();
    for (const ZoomStep& s : steps)
        drag(f.window, s);
    QCOMPARE(f.adapter.trace({"area"}), areas);
    QVERIFY(f.window.dragRect().isEmpty());
}

void tst_playback_window::zoomOnAndOff()
{
    Fixture f;
    // Without a playback there is nothing to zoom.
    f.window.zoom();
    QVERIFY(!f.window.isZoomOn());
    QVERIFY(f.adapter.trace({"draw"}).isEmpty());

    f.window.surface()->resize(400, 300);
    f.window.play();
    f.adapter.refuseDraw = true;
    f.window.zoom();
    QVERIFY(!f.window.isZoomOn());
    f.adapter.refuseDraw = false;
    f.window.zoom();
    QVERIFY(f.window.isZoomOn());
    // The band shows while it is dragged.
    sendMouse(f.window.surface(), QEvent::MouseButtonPress, {20, 30});
    sendMouse(f.window.surface(), QEvent::MouseMove, {120, 80});
    QCOMPARE(f.window.dragRect(), QRect(QPoint(20, 30), QPoint(120, 80)));
    sendMouse(f.window.surface(), QEvent::MouseButtonRelease, {120, 80});
    QCOMPARE(f.window.zoomArea(), QRect(QPoint(20, 30), QPoint(120, 80)));
    // Without zoom mode the surface's mouse is left alone.
    f.window.zoom();
    QVERIFY(!f.window.isZoomOn());
    QVERIFY(f.window.zoomArea().isEmpty());
    f.adapter.calls.clear();
    drag(f.window, {{0, 0}, {200, 200}});
    QVERIFY(f.adapter.trace({"area"}).isEmpty());

    // A stop ends the zoom: the overlay goes and the whole picture returns.
    f.window.zoom();
    f.adapter.calls.clear();
    f.window.stop();
    QVERIFY(!f.window.isZoomOn());
    QCOMPARE(f.adapter.trace({"draw", "area"}), QStringList({"draw off", "area 0 0 0 0 0 0"}));
}

QTEST_MAIN(tst_playback_window)
#include "tst_playback_window.moc"
