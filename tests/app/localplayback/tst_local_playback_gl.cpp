// Local playback with the play library under Xvfb: record files of the box
// clips at known times, indexed; each window shows its own channel's box, a
// double click on a bar lands the play there, and a snapshot and a clip of
// the played picture open in ffprobe; a zoomed window outlines the band
// being dragged and shows its box larger; the windows keep drawing through
// full screen and back, under a window manager on an X server of the test's
// own.
#include "LocalPlaybackFixture.h"

#include <ChildProgram.h>
#include <EverySurfaceDraws.h>
#include <OwnDisplay.h>
#include <FrameSource.h>
#include <LocalRecTimeLabel.h>
#include <RecordFile/BaseRecordFile.h>
#include <RecordFile/RecordFileFactory.h>
#include <Widget_Local_Playback_Videos.h>
#include <Widget_Popup.h>
#include <Widget_Video.h>
#include <widget_Localplayback_AllBars.h>
#include <widget_Localplayback_timectrl.h>
#include <QTQAdapter.h>

#include <QDeadlineTimer>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalSpy>

using namespace treefix;

namespace {

// The colours of the 96 x 96 boxes in the top left corner of live_box_k.
const QColor kRed(0xff, 0x00, 0x00);
const QColor kGreen(0x00, 0xff, 0x00);
const QColor kBlue(0x00, 0x00, 0xff);
// The zoom band's outline.
const QColor kYellow(0xff, 0xff, 0x00);

bool nearColour(QColor a, QColor b)
{
    const int tolerance = 40;
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

// A private-format file of `seconds` of box clip k from the clock time of
// 5 May 2024 (UTC, as the play library keeps its times).
bool writeBoxFile(const QString& path, int k, const QTime& start, int seconds)
{
    tqtest::FrameSource source;
    source.startTime = uint64_t(QDateTime(QDate(2024, 5, 5), start, Qt::UTC).toMSecsSinceEpoch()) * 1000;
    const std::string clip = tqtest::FixturePath("live_box_" + std::to_string(k) + ".264");
    for (int i = 0; i < seconds / 2; ++i)
        source.appendClip(clip, 352, 288);
    std::unique_ptr<CBaseRecordFile> file(TQCreateRecordFile(path.toStdString().c_str()));
    if (!file || file->Open(path.toStdString().c_str(), false) != 0)
        return false;
    for (const tqtest::SourceFrame& f : source.frames()) {
        std::vector<uint8_t> bytes = f.bytes();
        int size = int(bytes.size());
        if (file->WriteFrame(bytes.data(), size) < 0)
            return false;
    }
    return file->Close() == 0;
}

// Pixels near a colour inside a rectangle of the screen.
int pixelsOf(const QImage& shot, const QRect& area, QColor colour)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); y += 2)
        for (int x = area.left(); x <= area.right(); x += 2)
            if (shot.rect().contains(x, y) && nearColour(shot.pixelColor(x, y), colour))
                ++n;
    return n;
}

QString probe(const QString& file, const char* entries)
{
    const auto run = tqtest::RunProgram("ffprobe", {"-v", "error", "-show_entries", entries, "-of",
                                                    "default=noprint_wrappers=1:nokey=1", file.toStdString()});
    return run.finished && run.exitCode == 0 ? QString::fromStdString(run.out).trimmed() : QString();
}

} // namespace

class TstLocalPlaybackGl : public QObject, public LocalPlaybackFixture
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        storageTestHome();
        QVERIFY(loadEnglishTexts());
    }
    void init();
    void cleanup() { tearDown(); }

    void eachWindowShowsItsChannel();
    void barDoubleClickSeeks();
    void snapshotAndClipOpen();
    void zoomShowsTheBoxLarger();
    void windowsPlayThroughFullScreenAndBack();

private:
    // Door, Cam 1 and Cam 2 searched into windows 0, 1 and 2 and played.
    void playThree();
    // The window's played time, waited for (null when none comes).
    QDateTime playedTime(int window);
    // Windows 0 to 2 each draw at least `more` pictures on screen from now.
    bool threeWindowsDraw(int more, QString* why);
};

void TstLocalPlaybackGl::init()
{
    setUp(false);
    // The index knows the fixture's files; they get the pictures now: the
    // door red from 11:00, Cam 1 green from 08:00, Cam 2 blue from 10:00.
    QVERIFY(writeBoxFile(file("door.rf"), 0, QTime(11, 0), 60));
    QVERIFY(writeBoxFile(file("cam1a.rf"), 1, QTime(8, 0), 60));
    QVERIFY(writeBoxFile(file("cam1b.rf"), 1, QTime(9, 0), 10));
    QVERIFY(writeBoxFile(file("cam2.rf"), 2, QTime(10, 0), 60));
    m_page->resize(1200, 800);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
}

void TstLocalPlaybackGl::playThree()
{
    tick(m_door);
    tick(m_cam1);
    tick(m_cam2);
    m_page->searchRecFilesByDay();
    m_page->play();
    for (int i = 0; i < 3; ++i)
        QTRY_VERIFY_WITH_TIMEOUT(win(i)->playedTime().isValid(), 20000);
}

QDateTime TstLocalPlaybackGl::playedTime(int window)
{
    QDateTime at;
    const bool known = QTest::qWaitFor([&] { return (at = win(window)->playedTime()).isValid(); }, 20000);
    return known ? at : QDateTime();
}

void TstLocalPlaybackGl::eachWindowShowsItsChannel()
{
    playThree();
    QCOMPARE(playedTime(0).date(), QDate(2024, 5, 5));
    QCOMPARE(playedTime(0).time().hour(), 11);
    QCOMPARE(playedTime(1).time().hour(), 8);
    QCOMPARE(playedTime(2).time().hour(), 10);
    const QColor boxes[3] = {kRed, kGreen, kBlue};
    // Each window's corner shows its own box and none of the others', in
    // the windows' own pictures.
    bool seen = false;
    QString found;
    QDeadlineTimer deadline(30000);
    while (!seen && !deadline.hasExpired()) {
        seen = true;
        found.clear();
        for (int i = 0; i < 3; ++i) {
            const QImage shot = win(i)->surface()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QRect corner(QPoint(0, 0), shot.size() / 4);
            for (int j = 0; j < 3; ++j) {
                const int n = pixelsOf(shot, corner, boxes[j]);
                found += QStringLiteral("w%1/box%2=%3 ").arg(i).arg(j).arg(n);
                if ((i == j) != (n > 100))
                    seen = false;
            }
        }
        if (!seen)
            QTest::qWait(200);
    }
    QVERIFY2(seen, qPrintable(found));
}

void TstLocalPlaybackGl::barDoubleClickSeeks()
{
    playThree();
    widget_Localplayback_timectrl* ctrl = m_page->ruler();
    // Cam 1's bar on a scale of 5 minutes a division from 08:00.
    ctrl->bars()->zoomChangeRes(300, QTime(8, 0));
    ctrl->bars()->rulerWidthChange(60);
    LocalRecTimeLabel* bar = ctrl->bars()->bar(1)->label();
    QSignalSpy seeks(ctrl, &widget_Localplayback_timectrl::SendChangePos);
    const int x = bar->scale().posOf(QTime(8, 0, 40));
    const QPointF at(x, 10);
    QMouseEvent click(QEvent::MouseButtonDblClick, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &click);
    QCOMPARE(seeks.size(), 1);
    const QTime target = seeks.first().at(0).value<QTime>();
    QVERIFY(qAbs(target.secsTo(QTime(8, 0, 40))) <= 5);
    // The play lands there within a second.
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(playedTime(1).time().secsTo(target)) <= 1, 10000);
}

void TstLocalPlaybackGl::snapshotAndClipOpen()
{
    TQAppSettings::instance()->recordType.setValue(1); // MP4
    playThree();
    // The snapshot: a PNG of the played picture, its box in the corner.
    win(1)->capture();
    QString picture;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<Widget_Popup*>(w); p && p->text().endsWith(QStringLiteral(".png")))
            picture = p->text();
    QVERIFY(!picture.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(picture).size() > 0, 10000);
    QCOMPARE(probe(picture, "stream=codec_name"), QStringLiteral("png"));
    const QImage shot = QImage(picture).scaled(352, 288);
    QVERIFY2(nearColour(shot.pixelColor(40, 40), kGreen), qPrintable(shot.pixelColor(40, 40).name()));

    // The clip: two seconds of what plays, in the format of its suffix.
    win(1)->record();
    QVERIFY(win(1)->isRecording());
    const QDateTime from = playedTime(1);
    QTRY_VERIFY_WITH_TIMEOUT(from.secsTo(playedTime(1)) >= 2, 20000);
    win(1)->record();
    QVERIFY(!win(1)->isRecording());
    const QString clip = win(1)->clipPath();
    QVERIFY2(QFileInfo(clip).size() > 0, qPrintable(clip));
    QCOMPARE(probe(clip, "stream=codec_name"), QStringLiteral("h264"));
}

void TstLocalPlaybackGl::zoomShowsTheBoxLarger()
{
    playThree();
    Widget_local_Playback_Video* cam = win(1);
    Widget_Video* surface = cam->surface();
    const int w = surface->width();
    const int h = surface->height();
    // The share of a part of the surface near a colour, in per cent.
    const auto share = [surface](const QRect& part, QColor colour) {
        const QImage shot = surface->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int all = ((part.width() + 1) / 2) * ((part.height() + 1) / 2);
        return all ? pixelsOf(shot, part, colour) * 100 / all : 0;
    };
    // Beside the box (its 96 x 96 of 352 x 288 pixels) in the whole
    // picture, inside it once the top left quarter fills the surface.
    const QRect beside(QPoint(w * 30 / 100, h * 36 / 100), QPoint(w * 48 / 100, h * 60 / 100));
    QVERIFY(QTest::qWaitFor([&] { return share(QRect(0, 0, w / 5, h / 5), kGreen) > 90; }, 20000));
    QVERIFY(share(beside, kGreen) < 50);

    cam->zoom();
    QVERIFY(cam->isZoomMode());
    const QPoint to(w / 2 - 1, h / 2 - 1);
    const auto send = [surface](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(at), surface->mapToGlobal(QPointF(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(surface, &e);
    };
    send(QEvent::MouseButtonPress, QPoint(0, 0), Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::LeftButton);
    // The band's right edge, a yellow line 5 pixels wide, while it is held.
    const QRect rightEdge(QPoint(to.x() + 1, h / 8), QPoint(to.x() + 1, h * 3 / 8));
    int outlined = 0;
    const bool drawn = QTest::qWaitFor([&] { return (outlined = share(rightEdge, kYellow)) > 90; }, 10000);
    QVERIFY2(drawn, qPrintable(QStringLiteral("%1% of the edge yellow").arg(outlined)));
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    int zoomed = 0;
    const bool larger = QTest::qWaitFor([&] { return (zoomed = share(beside, kGreen)) > 90; }, 10000);
    QVERIFY2(larger, qPrintable(QStringLiteral("%1% green beside the box when zoomed").arg(zoomed)));
    // Leaving zoom shows the whole picture again.
    cam->zoom();
    QVERIFY(QTest::qWaitFor([&] { return share(beside, kGreen) < 50; }, 10000));
}

bool TstLocalPlaybackGl::threeWindowsDraw(int more, QString* why)
{
    return everySurfaceDraws(3, [this](int i) { return win(i)->surface(); }, QStringLiteral("window"), more, why);
}

void TstLocalPlaybackGl::windowsPlayThroughFullScreenAndBack()
{
    playThree();
    QString why;
    QVERIFY2(threeWindowsDraw(5, &why), qPrintable(QStringLiteral("before: ") + why));
    QWidget* area = m_page->videoArea();
    QWidget* top = m_page->QWidget::window();
    QScreen* screen = QGuiApplication::primaryScreen();
    for (int round = 1; round <= 3; ++round) {
        m_page->FullScreen();
        QVERIFY(m_page->isFullScreen());
        QWidget* holder = area->window();
        QVERIFY(holder != top);
        QVERIFY(QTest::qWaitForWindowExposed(holder));
        QTRY_COMPARE(holder->geometry(), screen->geometry());
        QTRY_COMPARE(area->size(), screen->size());
        QVERIFY(!top->isVisible());
        QVERIFY2(threeWindowsDraw(5, &why), qPrintable(QStringLiteral("full screen %1: %2").arg(round).arg(why)));

        // Escape in the area comes back, as the button does.
        QTest::keyClick(area, Qt::Key_Escape);
        QVERIFY(!m_page->isFullScreen());
        QCOMPARE(area->window(), top);
        QVERIFY(QTest::qWaitForWindowExposed(top));
        QVERIFY2(threeWindowsDraw(5, &why), qPrintable(QStringLiteral("back %1: %2").arg(round).arg(why)));
    }
}

int main(int argc, char** argv)
{
    // With a window manager, where the windows once came up as a small
    // framed window at the mouse and came back black.
    tqtest::OwnDisplay display(true);
    if (!display.ready()) {
        fprintf(stderr, "no X server with openbox\n");
        return 1;
    }
    QTQAdapterPrepareApplication();
    QApplication app(argc, argv);
    TstLocalPlaybackGl test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_local_playback_gl.moc"
