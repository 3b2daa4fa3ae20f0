// The local video player on real record files of the three formats, drawing
// under Xvfb: the time label and slider move, the end stops it, a start at
// an event time, one playlist entry per file, the second family's files,
// snapshots, and sound shared through the device message hub.
#include "LocalFilesTestEnv.h"

#include <DevMsgDistributor.h>
#include <FileSearch.h>
#include <QTQAdapter.h>
#include <TQDevHubServices.h>
#include <TQSeam.h>
#include <Widget_Menu_OpenVideo.h>

#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QSlider>
#include <QTest>
#include <QToolButton>

namespace {

// The position is in microseconds, on the same scale as the range read in startsAtAnEventTime(),
// so the two can be compared directly. Tests that need a picture first wait until it is no longer
// zero.
quint64 played(const Widget_Menu_OpenVideo& p)
{
    return QTQAdapterGetCurPlayedTime(p.playHandle(), p.playInstance(), 256, 0);
}

} // namespace

// Qt Test runs the slots in the order declared: initTestCase() once, then init() before every test
// and every data row. Each test makes its own player, while the record files are written once and
// shared, so a test that needs a changed or missing file works on a copy.
class TstVideoPlayerGl : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Toasts left by an earlier row would break the tests that compare the whole toast list.
    void init() { LocalFilesTestEnv::closeToasts(); }
    void playsToTheEnd_data();
    void playsToTheEnd();
    void startsAtAnEventTime();
    void oneEntryPerFile();
    void secondFamilyIsNotPlayed();
    void buttonsFollowTheState();
    void snapshotOfAFileNamedByHand();
    void soundIsSharedThroughTheHub();
    void zoomByBand();
    void cutRecordings_data();
    void cutRecordings();

private:
    // Members are destroyed from the last to the first, so the locator goes before the hub part,
    // and the part before the services it points to. Keep that order when adding members.
    LocalFilesTestEnv env{false};
    TQDevHubServices hubServices;
    std::unique_ptr<TQSeamPart<LocatorServices>> hubPart;
    std::unique_ptr<Model_ServiceLocator> locator;
    QString rf, mp4, avi, longRf;
};

void TstVideoPlayerGl::initTestCase()
{
    // The hub part is in place before the locator creates its services; the check on
    // msgDistributor() below proves that a hub came out of it, which the sound test needs.
    hubPart = std::make_unique<TQSeamPart<LocatorServices>>(&hubServices);
    locator = std::make_unique<Model_ServiceLocator>();
    locator->init();
    locator->createServices();
    QVERIFY(Model_ServiceLocator::msgDistributor());
    rf = env.video() + "/clips/a.rf";
    mp4 = env.video() + "/clips/b.mp4";
    avi = env.video() + "/clips/c.avi";
    longRf = env.video() + "/clips/long.rf";
    QVERIFY(LocalFilesTestEnv::writeRecord(rf));
    QVERIFY(LocalFilesTestEnv::writeRecord(mp4));
    QVERIFY(LocalFilesTestEnv::writeRecord(avi));
    // Twenty seconds: the two-second clip ten times over (each key frame
    // carries its parameter sets).
    const QByteArray clip = LocalFilesTestEnv::readFile(QString::fromStdString(tqtest::FixturePath("h264_cif.264")));
    // An empty clip repeated ten times is still empty, so a missing fixture is caught here and not
    // later as a player that will not play.
    QVERIFY(!clip.isEmpty());
    const QString longClip = env.home() + "/long.264";
    QVERIFY(LocalFilesTestEnv::writeFile(longClip, clip.repeated(10)));
    QVERIFY(LocalFilesTestEnv::writeRecord(longRf, longClip.toStdString()));
}

void TstVideoPlayerGl::playsToTheEnd_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("private format") << "a.rf";
    QTest::newRow("mp4") << "b.mp4";
    QTest::newRow("avi") << "c.avi";
}

void TstVideoPlayerGl::playsToTheEnd()
{
    QFETCH(QString, file);
    Widget_Menu_OpenVideo player;
    player.show();
    QVERIFY(QTest::qWaitForWindowExposed(&player));
    // Each setFileName() adds an entry, selects it and starts it, so after these two calls the
    // long file is the current one. Selecting row 0 and double-clicking goes back to the short
    // file and leaves a next entry behind it, which the end of the test needs.
    player.setFileName(env.video() + "/clips/" + file, 0);
    player.setFileName(longRf, 0);
    player.playlist()->setCurrentRow(0);
    player.itemDoubleClicked();
    QCOMPARE(player.state(), int(Widget_Menu_OpenVideo::Playing));
    QVERIFY(player.playHandle());
    QVERIFY(!player.playlist()->item(0)->icon().isNull());

    // The label and the slider move while it plays.
    QTRY_VERIFY((player.OnTimer(), player.slider()->value() > 0));
    // The clip lasts two seconds, but the span from its first to its last frame is a little less,
    // and parts of a second are dropped, hence 1 and not 2.
    QVERIFY(player.timeLabel()->text().endsWith("/00:00:01"));

    // At the end it stops; the next entry is not started.
    QTRY_COMPARE(player.state(), int(Widget_Menu_OpenVideo::Stopped));
    QVERIFY(!player.playHandle());
    QCOMPARE(player.timeLabel()->text(), QString("00:00:00/00:00:00"));
    QCOMPARE(player.slider()->value(), 0);
    // The icon marks the entry being played. Row 1 is checked too, because an icon there would
    // mean that the player had gone on to the long file.
    QVERIFY(player.playlist()->item(0)->icon().isNull());
    QVERIFY(player.playlist()->item(1)->icon().isNull());
}

void TstVideoPlayerGl::startsAtAnEventTime()
{
    // A 20-second file, started 15 s in: its frames are past 15 s long
    // before 15 s of playing could have passed.
    Widget_Menu_OpenVideo player;
    player.show();
    QVERIFY(QTest::qWaitForWindowExposed(&player));
    uint64_t first = 0, last = 0;
    {
        Widget_Menu_OpenVideo probe;
        probe.setFileName(longRf, 0);
        // The range is asked of a running play, so a second player opens the file just for this.
        // The inner block destroys it before the player under test starts the same file.
        QVERIFY(QTQAdapterGetPlayTimeRange(probe.playHandle(), probe.playInstance(), first, last) == 0);
    }
    // At least 18 s of recording puts the event, 15 s in, inside the file with 3 s or more left to
    // play while the checks run.
    QVERIFY(last - first >= 18000000);
    const quint64 event = first + 15000000;
    player.setFileName(longRf, event);
    // QTRY_VERIFY gives up after five seconds by default, so a player that began at the start of
    // the file could not reach the event in time.
    QTRY_VERIFY(played(player) >= event);
    player.OnTimer();
    // The open prefix accepts 10 to 19 seconds, as playing goes on between the wait and this
    // check.
    QVERIFY(player.timeLabel()->text().startsWith("00:00:1"));
    // 15 s of about 20 s is 75 on the slider's scale of 0 to 100; 74 leaves one step for rounding.
    QVERIFY(player.slider()->value() >= 74);
    player.stop();
}

void TstVideoPlayerGl::oneEntryPerFile()
{
    Widget_Menu_OpenVideo player;
    player.setFileName(rf, 0);
    // The same file by a detour through its parent folder: paths have to be compared in their
    // cleaned form, or the list would get a second entry.
    player.setFileName(QDir(env.video()).filePath("clips/../clips/a.rf"), 0);
    QCOMPARE(player.playlist()->count(), 1);
    QCOMPARE(player.playlist()->item(0)->text(), QString("a.rf"));
    QCOMPARE(player.playlist()->item(0)->toolTip(), rf);
    player.setFileName(mp4, 0);
    QCOMPARE(player.playlist()->count(), 2);
    QCOMPARE(player.playlist()->currentRow(), 1);

    // A file gone meanwhile leaves the list when started, with a toast.
    QVERIFY(QFile::copy(avi, env.video() + "/clips/gone.avi"));
    player.setFileName(env.video() + "/clips/gone.avi", 0);
    QVERIFY(player.playHandle());
    // Stopping keeps the entry in the list and selected, so the double click below starts this
    // same entry once its file is gone.
    player.stop();
    QVERIFY(QFile::remove(env.video() + "/clips/gone.avi"));
    player.itemDoubleClicked();
    QCOMPARE(player.playlist()->count(), 2);
    QCOMPARE(player.state(), int(Widget_Menu_OpenVideo::Stopped));
    QCOMPARE(LocalFilesTestEnv::toasts(), QStringList{LoadStringFromID(1082)});
}

void TstVideoPlayerGl::secondFamilyIsNotPlayed()
{
    const QString jz = env.video() + "/clips/d.jz.avi.mp4";
    // The content is that of the mp4 which plays in playsToTheEnd(), so the name alone makes the
    // difference. QFile::copy() does not overwrite, hence the look for an existing copy first.
    QVERIFY(QFile::exists(jz) || QFile::copy(mp4, jz));
    Widget_Menu_OpenVideo player;
    player.setFileName(jz, 0);
    QCOMPARE(player.state(), int(Widget_Menu_OpenVideo::Stopped));
    QVERIFY(!player.playHandle());
    QCOMPARE(player.playlist()->count(), 1);
    QVERIFY(LocalFilesTestEnv::toasts().isEmpty());
}

void TstVideoPlayerGl::buttonsFollowTheState()
{
    Widget_Menu_OpenVideo player;
    // Lists the enabled buttons in a fixed order. Comparing the whole string also proves that the
    // buttons not named in it are disabled.
    auto enabled = [&] {
        QStringList on;
        for (const char* name : {"playBtn", "pauseBtn", "stopBtn", "fastBtn", "soundBtn"})
            if (player.button(name)->isEnabled())
                on << name;
        return on.join(' ');
    };
    QCOMPARE(enabled(), QString("playBtn"));
    player.setFileName(longRf, 0);
    QCOMPARE(enabled(), QString("pauseBtn stopBtn fastBtn soundBtn"));
    player.pause();
    QCOMPARE(enabled(), QString("playBtn stopBtn fastBtn soundBtn"));
    // Changing speed while paused sets the play going again, so the pause button comes back. From
    // x 2 the slow button then goes straight to 1/2 without passing normal speed, and play()
    // returns to normal, which has no label.
    player.fast();
    QCOMPARE(player.speedLabel()->text(), QString("x 2"));
    QCOMPARE(enabled(), QString("playBtn pauseBtn stopBtn fastBtn soundBtn"));
    player.slow();
    QCOMPARE(player.speedLabel()->text(), QString("1/2"));
    player.play();
    QCOMPARE(player.speedLabel()->text(), QString());
    player.stop();
    QCOMPARE(enabled(), QString("playBtn"));
}

void TstVideoPlayerGl::snapshotOfAFileNamedByHand()
{
    Widget_Menu_OpenVideo player;
    player.show();
    QVERIFY(QTest::qWaitForWindowExposed(&player));
    player.setFileName(longRf, 0);
    // A snapshot needs a picture, so wait until something has been played.
    QTRY_VERIFY(played(player) != 0);
    player.capture();
    const QStringList toasts = LocalFilesTestEnv::toasts();
    QCOMPARE(toasts.size(), 1);
    const QString name = QFileInfo(toasts.first()).fileName();
    QVERIFY2(name.startsWith("long_512_0_0_") && name.endsWith(".png"), qPrintable(toasts.first()));
    QVERIFY(toasts.first().startsWith(env.picture()));
    // QImage is null when the file is missing or cannot be decoded, so this proves that a real
    // picture was written under the name in the toast.
    QVERIFY(!QImage(toasts.first()).isNull());
    player.stop();
}

void TstVideoPlayerGl::soundIsSharedThroughTheHub()
{
    // With several sounds allowed, the player would have no reason to close its own when another
    // window opens one.
    TQAppSettings::instance()->enableMultiSound.setValue(false);
    DevMsgDistributor* hub = Model_ServiceLocator::msgDistributor();
    int othersAsked = 0;
    auto counter = connect(hub, &DevMsgDistributor::closeSoundRequest, this, [&] { ++othersAsked; });

    Widget_Menu_OpenVideo player;
    player.setFileName(longRf, 0);
    QVERIFY(!player.soundOn());
    player.sound();
    QVERIFY(player.soundOn());
    QCOMPARE(othersAsked, 1);
    // Another window opens its sound: the player's closes.
    hub->openSound(nullptr, 0, 0);
    QVERIFY(!player.soundOn());
    // The choice stays for the next file started.
    player.setFileName(rf, 0);
    // The hub closed the sound of the earlier play, not the operator's choice, so the new play
    // opens with sound without another call to sound().
    QVERIFY(player.soundOn());
    player.stop();
    QVERIFY(!player.soundOn());
    // The hub outlives this function, while the counter is a local variable held by reference, so
    // the link is cut before returning.
    disconnect(counter);
}

void TstVideoPlayerGl::zoomByBand()
{
    Widget_Menu_OpenVideo player;
    player.show();
    QVERIFY(QTest::qWaitForWindowExposed(&player));
    player.setFileName(longRf, 0);
    QTRY_VERIFY(played(player) != 0);
    player.zoom();
    QVERIFY(player.zoomOn());
    // Switching zoom on only arms the mouse; the whole picture stays until a band is drawn.
    QVERIFY(player.viewArea().isNull());

    QWidget* surface = player.videoSurface();
    auto mouse = [&](QEvent::Type type, QPoint at) {
        // As with a real mouse, the release names the left button as its cause but no longer lists
        // it among the buttons held. sendEvent() delivers at once, so the area can be checked
        // right after the call.
        QMouseEvent e(type, at, surface->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(surface, &e);
    };
    // The first band is taken as drawn.
    mouse(QEvent::MouseButtonPress, {100, 100});
    mouse(QEvent::MouseMove, {300, 250});
    mouse(QEvent::MouseButtonRelease, {300, 250});
    // A QRect made from two points includes both corners, so this area is 201 by 151 pixels.
    QCOMPARE(player.viewArea(), QRect(QPoint(100, 100), QPoint(300, 250)));
    // A click without a drag restores the whole picture.
    mouse(QEvent::MouseButtonPress, {50, 50});
    mouse(QEvent::MouseButtonRelease, {50, 50});
    QVERIFY(player.viewArea().isNull());
    // A stop ends the zoom.
    mouse(QEvent::MouseButtonPress, {100, 100});
    mouse(QEvent::MouseMove, {300, 250});
    mouse(QEvent::MouseButtonRelease, {300, 250});
    QVERIFY(!player.viewArea().isNull());
    player.stop();
    QVERIFY(!player.zoomOn());
    QVERIFY(player.viewArea().isNull());
}

void TstVideoPlayerGl::cutRecordings_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("keep"); // bytes kept; negative: all but that many
    QTest::addColumn<bool>("plays");
    for (const char* f : {"a.rf", "b.mp4", "c.avi"}) {
        QTest::addRow("%s without its last byte", f) << QString(f) << -1 << true;
        QTest::addRow("%s cut inside its header", f) << QString(f) << 20 << false;
    }
}

void TstVideoPlayerGl::cutRecordings()
{
    // A recording cut short plays what it can; one that cannot be opened is
    // named as damaged, not left without a word.
    QFETCH(QString, file);
    QFETCH(int, keep);
    QFETCH(bool, plays);
    QByteArray bytes = LocalFilesTestEnv::readFile(env.video() + "/clips/" + file);
    QVERIFY(!bytes.isEmpty());
    // A negative count is taken off the end: -1 on a file of 5000 bytes keeps 4999, while 20 keeps
    // just the first 20.
    bytes.truncate(keep < 0 ? bytes.size() + keep : keep);
    // The cut copy keeps its name in a folder of its own, so the whole recording stays intact for
    // the other tests and the toast can be checked against the plain name.
    const QString cut = env.video() + "/cut/" + file;
    QDir().mkpath(QFileInfo(cut).absolutePath());
    QVERIFY(LocalFilesTestEnv::writeFile(cut, bytes));
    Widget_Menu_OpenVideo player;
    player.show();
    QVERIFY(QTest::qWaitForWindowExposed(&player));
    player.setFileName(cut, 0);
    // Opening is finished when setFileName() returns, so whether there is a handle can be checked
    // without waiting.
    QCOMPARE(bool(player.playHandle()), plays);
    if (plays) {
        QTRY_VERIFY((player.OnTimer(), player.slider()->value() > 0));
        QVERIFY(LocalFilesTestEnv::toasts().isEmpty());
        player.stop();
    } else {
        QCOMPARE(player.state(), int(Widget_Menu_OpenVideo::Stopped));
        QCOMPARE(LocalFilesTestEnv::toasts(), QStringList{LoadStringFromID(4340).arg(file)});
    }
}

int main(int argc, char** argv)
{
    // This call comes before the QApplication is made, which QTEST_MAIN leaves no room for; hence
    // the main() written out here.
    QTQAdapterPrepareApplication();
    QApplication app(argc, argv);
    TstVideoPlayerGl test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_video_player_gl.moc"
