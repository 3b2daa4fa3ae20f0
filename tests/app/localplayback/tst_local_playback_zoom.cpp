// The digital zoom of a local playback window, with a fake play library:
// bands dragged on the surface become the view areas handed to the play
// library (areas within areas, steps too small, clicks and shakes that show
// the whole picture), and zoom mode comes and goes with the button, the
// menu and the stop.
#include "LocalPlaybackFixture.h"

#include <Widget_Video.h>

#include <QAction>
#include <QMouseEvent>
#include <QToolButton>

using namespace treefix;
using W = Widget_local_Playback_Video;

namespace {

struct ZoomDrag {
    QPoint press;
    QPoint release; // reached in one move; equal to press: a click
};

void sendMouse(QWidget* w, QEvent::Type type, QPoint at)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

void drag(W* window, const ZoomDrag& d)
{
    QWidget* surface = window->surface();
    sendMouse(surface, QEvent::MouseButtonPress, d.press);
    if (d.release != d.press)
        sendMouse(surface, QEvent::MouseMove, d.release);
    sendMouse(surface, QEvent::MouseButtonRelease, d.release);
}

// The zoom calls among a play's calls.
QStringList zoomCalls(const QStringList& calls)
{
    QStringList zoom;
    for (const QString& c : calls)
        if (c.startsWith(QLatin1String("draw ")) || c.startsWith(QLatin1String("area ")))
            zoom << c;
    return zoom;
}

const char* const kWhole = "area 0 0 -1 -1 0 0";

} // namespace

Q_DECLARE_METATYPE(QList<ZoomDrag>)

class TstLocalPlaybackZoom : public QObject, public LocalPlaybackFixture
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

    void drags_data();
    void drags();
    void onAndOff();
    void stopLeavesZoom();

private:
    // Door's window playing alone, its surface 400 x 300.
    W* m_window = nullptr;
    QStringList calls() const { return zoomCalls(m_play.plays.at(0)->calls); }
};

void TstLocalPlaybackZoom::init()
{
    setUp();
    tick(m_door);
    m_page->searchRecFilesByDay();
    m_window = win(0);
    m_window->surface()->resize(400, 300);
    QVERIFY(m_window->play(nullptr));
}

void TstLocalPlaybackZoom::drags_data()
{
    QTest::addColumn<QList<ZoomDrag>>("drags");
    QTest::addColumn<QStringList>("areas"); // "left top right bottom surface-width surface-height"
    QTest::newRow("a band shows that part")
        << QList<ZoomDrag>{{{100, 50}, {300, 200}}} << QStringList{"area 100 50 300 200 400 300"};
    QTest::newRow("a band drawn up and to the left is put in order")
        << QList<ZoomDrag>{{{300, 200}, {100, 50}}} << QStringList{"area 100 50 300 200 400 300"};
    QTest::newRow("a click shows the whole picture") << QList<ZoomDrag>{{{50, 50}, {50, 50}}} << QStringList{kWhole};
    QTest::newRow("3 px is still a click") << QList<ZoomDrag>{{{10, 10}, {13, 7}}} << QStringList{kWhole};
    QTest::newRow("4 px draw a band") << QList<ZoomDrag>{{{10, 10}, {10, 14}}} << QStringList{"area 10 10 10 14 400 300"};
    // Half the surface each way: the next band is halved into it; 201 x
    // 151 pixels of band give 100 x 75, truncated.
    QTest::newRow("a second band zooms into the first")
        << QList<ZoomDrag>{{{0, 0}, {199, 149}}, {{0, 0}, {200, 150}}}
        << QStringList{"area 0 0 199 149 400 300", "area 0 0 99 74 400 300"};
    QTest::newRow("areas within areas, offset")
        << QList<ZoomDrag>{{{100, 100}, {299, 249}}, {{200, 150}, {399, 299}}, {{0, 0}, {199, 149}}}
        << QStringList{"area 100 100 299 249 400 300", "area 200 175 299 249 400 300",
                       "area 200 175 249 211 400 300"};
    // 19 of 400 pixels in a half-wide area are 9.5, under the 10 pixels of
    // a step: the area stays and is sent again.
    QTest::newRow("a step under 10 px keeps the area")
        << QList<ZoomDrag>{{{0, 0}, {199, 149}}, {{0, 0}, {18, 40}}}
        << QStringList{"area 0 0 199 149 400 300", "area 0 0 199 149 400 300"};
    QTest::newRow("a click while zoomed shows the whole picture")
        << QList<ZoomDrag>{{{0, 0}, {199, 149}}, {{50, 50}, {50, 50}}}
        << QStringList{"area 0 0 199 149 400 300", kWhole};
    QTest::newRow("a shake while zoomed is a click")
        << QList<ZoomDrag>{{{0, 0}, {199, 149}}, {{50, 50}, {53, 53}}}
        << QStringList{"area 0 0 199 149 400 300", kWhole};
    QTest::newRow("after the whole picture a band starts afresh")
        << QList<ZoomDrag>{{{0, 0}, {199, 149}}, {{50, 50}, {50, 50}}, {{100, 50}, {300, 200}}}
        << QStringList{"area 0 0 199 149 400 300", kWhole, "area 100 50 300 200 400 300"};
}

void TstLocalPlaybackZoom::drags()
{
    QFETCH(QList<ZoomDrag>, drags);
    QFETCH(QStringList, areas);
    m_window->zoom();
    QVERIFY(m_window->isZoomMode());
    for (const ZoomDrag& d : drags)
        drag(m_window, d);
    QCOMPARE(calls(), QStringList{"draw on"} + areas);
    QVERIFY(m_window->dragRect().isNull());
    // Zoom mode stays on through clicks.
    QVERIFY(m_window->isZoomMode());
}

void TstLocalPlaybackZoom::onAndOff()
{
    Widget_Video* surface = m_window->surface();
    // Refused by the play library: no zoom mode.
    m_play.refuseDraw = true;
    m_window->zoom();
    QVERIFY(!m_window->isZoomMode());
    m_play.refuseDraw = false;

    // The button: the surface takes the mouse, with the zoom cursor.
    m_window->button(W::Zoom)->click();
    QVERIFY(m_window->isZoomMode());
    QVERIFY(!surface->testAttribute(Qt::WA_TransparentForMouseEvents));
    QVERIFY(surface->testAttribute(Qt::WA_SetCursor));
    // The band follows the pointer while the button is held.
    sendMouse(surface, QEvent::MouseButtonPress, {20, 30});
    sendMouse(surface, QEvent::MouseMove, {120, 80});
    QCOMPARE(m_window->dragRect(), QRect(QPoint(20, 30), QPoint(120, 80)));
    sendMouse(surface, QEvent::MouseButtonRelease, {120, 80});
    QCOMPARE(m_window->zoomArea(), QRect(QPoint(20, 30), QPoint(120, 80)));
    // A press whose release the context menu took: the pointer moving on
    // without a button draws no band.
    sendMouse(surface, QEvent::MouseButtonPress, {20, 30});
    QMouseEvent hover(QEvent::MouseMove, QPointF(150, 150), surface->mapToGlobal(QPointF(150, 150)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(surface, &hover);
    QVERIFY(m_window->dragRect().isNull());

    // The menu entry leaves: the whole picture, the area forgotten, the
    // mouse the window's again.
    m_window->action(W::Zoom)->trigger();
    QVERIFY(!m_window->isZoomMode());
    QVERIFY(m_window->zoomArea().isEmpty());
    QVERIFY(surface->testAttribute(Qt::WA_TransparentForMouseEvents));
    QVERIFY(!surface->testAttribute(Qt::WA_SetCursor));
    QCOMPARE(calls(), QStringList({"draw on", "draw on", "area 20 30 120 80 400 300", "draw off", kWhole}));
    // Out of zoom mode a drag on the surface zooms nothing.
    drag(m_window, {{0, 0}, {200, 200}});
    QCOMPARE(calls().size(), 5);

    // The next zoom starts from the whole picture.
    m_window->zoom();
    drag(m_window, {{10, 10}, {109, 109}});
    QCOMPARE(calls().last(), QStringLiteral("area 10 10 109 109 400 300"));
}

void TstLocalPlaybackZoom::stopLeavesZoom()
{
    m_window->zoom();
    drag(m_window, {{0, 0}, {199, 149}});
    m_window->stop();
    QVERIFY(!m_window->isZoomMode());
    QVERIFY(m_window->zoomArea().isEmpty());
    // Left while the play was still there to take the calls.
    QCOMPARE(calls().mid(2), QStringList({"draw off", kWhole}));
    QVERIFY(m_play.plays.at(0)->stopped);
    // Without a play there is nothing to zoom.
    m_window->zoom();
    QVERIFY(!m_window->isZoomMode());
    QCOMPARE(calls().size(), 4);
}

QTEST_MAIN(TstLocalPlaybackZoom)
#include "tst_local_playback_zoom.moc"
