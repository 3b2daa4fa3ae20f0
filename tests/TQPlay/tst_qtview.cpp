// The Qt view layer under a real X server: pictures read back from the
// framebuffer, letterbox bars, digital zoom, the overlay callback, on-screen
// texts, the lifetime of views and renderers, and the one surface that draws
// every view of a window.
#include "Bt601Oracle.h"
#include "Decoder/FFmpegDecoder.h"
#include "FrameSource.h"
#include "LiveTestKit.h"
#include "QtRender.h"
#include "TQPlayQtView.h"
#include "TQVideoView.h"

#include <QApplication>
#include <QLabel>
#include <QOpenGLContext>
#include <QOpenGLFunctions_2_1>
#include <QOpenGLVersionFunctionsFactory>
#include <QOpenGLWidget>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <functional>
#include <thread>

namespace {


struct Yuv {
    int y, u, v;
};
const Yuv kRed{81, 90, 240}, kGreen{145, 54, 34}, kBlue{41, 240, 110}, kYellow{210, 16, 146},
    kBlack{16, 128, 128};

// A picture painted by a function of the pixel, with padded rows.
struct TestPicture {
    int w, h, yPitch, uvPitch;
    std::vector<unsigned char> y, u, v;
    __TQ_DEC_FRAME_S__ pic{};
    TestPicture(int width, int height, const std::function<Yuv(int, int)>& at)
        : w(width), h(height), yPitch(width + 64), uvPitch(width / 2 + 32)
    {
        y.assign(size_t(yPitch) * h, 0);
        u.assign(size_t(uvPitch) * (h / 2), 0);
        v = u;
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c)
                y[size_t(r) * yPitch + c] = uint8_t(at(c, r).y);
        for (int r = 0; r < h / 2; ++r)
            for (int c = 0; c < w / 2; ++c) {
                const Yuv p = at(2 * c, 2 * r);
                u[size_t(r) * uvPitch + c] = uint8_t(p.u);
                v[size_t(r) * uvPitch + c] = uint8_t(p.v);
            }
        pic = __TQ_DEC_FRAME_S__{y.data(), u.data(), v.data(), 0, uint64_t(w), uint64_t(h),
                                 uint64_t(yPitch), uint64_t(uvPitch)};
    }
};

TestPicture quadrants(int w, int h)
{
    return TestPicture(w, h, [=](int c, int r) {
        const Yuv q[4] = {kRed, kGreen, kBlue, kYellow};
        return q[(r >= h / 2 ? 2 : 0) + (c >= w / 2 ? 1 : 0)];
    });
}


bool isBlack(QColor c)
{
    return c.red() < 8 && c.green() < 8 && c.blue() < 8;
}

QString name(QColor c)
{
    return c.name();
}

// A host widget with its renderer, shown on screen.
struct Host {
    QWidget widget;
    std::unique_ptr<CQtRender> render;
    explicit Host(QSize size)
    {
        widget.resize(size);
        widget.show();
        render.reset(new CQtRender(&widget));
    }
    TQVideoView* view() { return widget.findChild<TQVideoView*>(); }
    QImage grab()
    {
        QCoreApplication::processEvents();
        return view()->grabFramebuffer();
    }
};

// A window of two hosts side by side, as a wall lays out its tiles: the
// left one `split` wide, the right one the rest. The renderers come once
// the window is on screen.
struct TwoViews {
    QWidget window;
    QWidget* left;
    QWidget* right;
    std::unique_ptr<CQtRender> a, b;
    explicit TwoViews(int split)
    {
        window.resize(400, 200);
        left = new QWidget(&window);
        left->setGeometry(0, 0, split, 200);
        right = new QWidget(&window);
        right->setGeometry(split, 0, 400 - split, 200);
        window.show();
    }
    bool open()
    {
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        a = std::make_unique<CQtRender>(left);
        b = std::make_unique<CQtRender>(right);
        return true;
    }
    // Gives each view its first picture and waits until both are drawn.
    bool showFirst(TestPicture& leftPicture, TestPicture& rightPicture)
    {
        return a->Update(&leftPicture.pic) == 0 && b->Update(&rightPicture.pic) == 0
            && QTest::qWaitFor(
                   [&] { return TQPlayQtViewPicturesShown(left) == 1 && TQPlayQtViewPicturesShown(right) == 1; },
                   5000);
    }
};

struct OverlayLog {
    int calls = 0;
    unsigned width = 0, height = 0;
    void* context = nullptr;
    bool leaveBlending = false;
};

void drawGreenLine(void* context, unsigned width, unsigned height, void* user, unsigned, unsigned)
{
    auto* log = static_cast<OverlayLog*>(user);
    ++log->calls;
    log->width = width;
    log->height = height;
    log->context = context;
    auto* gl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_2_1>(QOpenGLContext::currentContext());
    gl->glLineWidth(3);
    gl->glBegin(GL_LINES);
    gl->glColor3f(0, 1, 0);
    gl->glVertex2f(0, 100); // GL coordinates: 100 up from the bottom
    gl->glVertex2f(float(width), 100);
    gl->glEnd();
    // As the analysis overlay does: a blended quad, blending left on.
    gl->glEnable(GL_BLEND);
    gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl->glBegin(GL_QUADS);
    gl->glColor4f(1, 1, 1, 0.5f);
    gl->glVertex2f(0, 0);
    gl->glVertex2f(20, 0);
    gl->glVertex2f(20, 20);
    gl->glVertex2f(0, 20);
    gl->glEnd();
    // And states a careless overlay might leave, each of which would
    // change how the next picture looks.
    gl->glEnable(GL_COLOR_LOGIC_OP);
    gl->glLogicOp(GL_COPY_INVERTED);
    gl->glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
}

// Lines a view's callback hands to the surface instead of drawing them:
// each segment's two ends in the callback's coordinates, one colour.
struct Lines {
    std::vector<float> ends;
    QColor colour;
    int calls = 0;
    int refused = 0;
};

void handOverLines(void* context, unsigned, unsigned, void* user, unsigned, unsigned)
{
    auto* lines = static_cast<Lines*>(user);
    ++lines->calls;
    const int count = int(lines->ends.size() / 2);
    std::vector<unsigned char> colours;
    for (int i = 0; i < count; ++i)
        colours.insert(colours.end(), {uchar(lines->colour.red()), uchar(lines->colour.green()),
                                       uchar(lines->colour.blue()), uchar(lines->colour.alpha())});
    if (!TQPlayQtViewDrawLines(context, lines->ends.data(), colours.data(), count))
        ++lines->refused;
}

// A hold whose end a test can see.
struct ProbeHold : CHeldPicture {
};

// A band as the live tile's magnifier draws it from its draw callback: a
// white square where the application last put it, in GL coordinates.
struct Band {
    QRect rect;
};

void drawBand(void*, unsigned, unsigned, void* user, unsigned, unsigned)
{
    const QRect r = static_cast<Band*>(user)->rect;
    auto* gl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_2_1>(QOpenGLContext::currentContext());
    gl->glColor3f(1, 1, 1);
    gl->glBegin(GL_QUADS);
    gl->glVertex2f(float(r.left()), float(r.top()));
    gl->glVertex2f(float(r.left() + r.width()), float(r.top()));
    gl->glVertex2f(float(r.left() + r.width()), float(r.top() + r.height()));
    gl->glVertex2f(float(r.left()), float(r.top() + r.height()));
    gl->glEnd();
}

// What a view of a window changes between two pictures of another view.
enum class QuietChange { Nothing, BandMovedAndHostRepainted, ViewAreaSet };

} // namespace

Q_DECLARE_METATYPE(QuietChange)

class TestQtView : public QObject {
    Q_OBJECT

private slots:
    void quadrantColours();
    void pictureSizeChange();
    void hiddenViewShowsTheNextPictureOnceShown();
    void letterboxBars();
    void zoomEnlargesTheCentre();
    void overlayCallbackDrawsAndStateIsReset();
    void textsPlacedFromTheBottom();
    void heldPictureIsNotOverwrittenBeforeItIsDrawn();
    void heldPictureIsLetGo_data();
    void heldPictureIsLetGo();
    void viewDestroyedBeforeRenderer();
    void rendererDestroyedOffTheGuiThread();
    void liveInstanceIntoAWidget();
    void viewsOfAWindowShareOneSurface();
    void objectTakenByTheWindowRepaintsNoWidget();
    void widgetRepaintedWithAPictureRepaintsOnlyItself();
    void overlaysOfAWindowEachInTheirView();
    void handedOverLinesEachInTheirView();
    void viewWithoutNewPictureKeepsItsDrawing_data();
    void picturesShownCountOnAcrossStreams();
    void viewWithoutNewPictureKeepsItsDrawing();
    void repeatedPictureIsNotDrawnAgain();
};

void TestQtView::quadrantColours()
{
    Host host(QSize(352, 288));
    QVERIFY(QTest::qWaitForWindowExposed(&host.widget));
    TestPicture pic = quadrants(352, 288);
    QCOMPARE(host.render->Update(&pic.pic), 0);
    const QImage img = host.grab();
    QCOMPARE(img.size(), QSize(352, 288));
    const Yuv q[4] = {kRed, kGreen, kBlue, kYellow};
    const QPoint centres[4] = {{88, 72}, {264, 72}, {88, 216}, {264, 216}};
    for (int i = 0; i < 4; ++i) {
        const QColor want = bt601::rgb(q[i].y, q[i].u, q[i].v);
        for (QPoint d : {QPoint(0, 0), QPoint(-40, -30), QPoint(40, 30)}) {
            const QColor got = img.pixelColor(centres[i] + d);
            QVERIFY2(bt601::near(got, want, 2), qPrintable(name(got) + " " + name(want)));
        }
    }
}

void TestQtView::pictureSizeChange()
{
    Host host(QSize(320, 240));
    QVERIFY(QTest::qWaitForWindowExposed(&host.widget));
    TestPicture d1 = quadrants(704, 576);
    host.render->Update(&d1.pic);
    QImage img = host.grab();
    QVERIFY(bt601::near(img.pixelColor(40, 30), bt601::rgb(kRed.y, kRed.u, kRed.v), 2));
    TestPicture hd(1920, 1080, [](int, int) { return kGreen; });
    host.render->Update(&hd.pic);
    img = host.grab();
    for (QPoint p : {QPoint(40, 30), QPoint(280, 210), QPoint(160, 120)})
        QVERIFY(bt601::near(img.pixelColor(p), bt601::rgb(kGreen.y, kGreen.u, kGreen.v), 2));
    int w = 0, h = 0;
    host.render->GetPicSize(w, h);
    QCOMPARE(QSize(w, h), QSize(1920, 1080));
}

void TestQtView::hiddenViewShowsTheNextPictureOnceShown()
{
    Host host(QSize(320, 240));
    QVERIFY(QTest::qWaitForWindowExposed(&host.widget));
    const QColor red = bt601::rgb(kRed.y, kRed.u, kRed.v);
    const QColor green = bt601::rgb(kGreen.y, kGreen.u, kGreen.v);
    TestPicture first(352, 288, [](int, int) { return kRed; });
    TestPicture second(352, 288, [](int, int) { return kGreen; });
    host.render->Update(&first.pic);
    QVERIFY(bt601::near(host.grab().pixelColor(160, 120), red, 2));

    // A tile on another page: its pictures are not taken meanwhile, and it
    // shows its last one until the next comes.
    host.widget.hide();
    QVERIFY(!host.view()->isVisible());
    QCOMPARE(host.render->Update(&second.pic), 0);
    host.widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host.widget));
    QVERIFY(bt601::near(host.grab().pixelColor(160, 120), red, 2));
    host.render->Update(&second.pic);
    QVERIFY(bt601::near(host.grab().pixelColor(160, 120), green, 2));

    // The same with the view alone hidden, as a tile without a stream does.
    host.view()->hide();
    host.render->Update(&first.pic);
    host.view()->show();
    QVERIFY(bt601::near(host.grab().pixelColor(160, 120), green, 2));
    host.render->Update(&first.pic);
    QVERIFY(bt601::near(host.grab().pixelColor(160, 120), red, 2));
}

void TestQtView::letterboxBars()
{
    Host host(QSize(400, 400));
    QVERIFY(QTest::qWaitForWindowExposed(&host.widget));
    TestPicture pic = quadrants(1920, 1080);
    host.render->Update(&pic.pic);
    host.render->RenderActualProportion(1);
    const QImage img = host.grab();
    // 400 x 225 picture, bars of 87 above and below.
    for (int x : {5, 200, 395}) {
        QVERIFY(isBlack(img.pixelColor(x, 2)));
        QVERIFY(isBlack(img.pixelColor(x, 84)));
        QVERIFY(!isBlack(img.pixelColor(x, 90)));
        QVERIFY(!isBlack(img.pixelColor(x, 309)));
        QVERIFY(isBlack(img.pixelColor(x, 316)));
        QVERIFY(isBlack(img.pixelColor(x, 397)));
    }
    host.render->RenderActualProportion(0); // stretched again: no bars
    const QImage full = host.grab();
    QVERIFY(!isBlack(full.pixelColor(200, 2)));
    QVERIFY(!isBlack(full.pixelColor(200, 397)));

    // On screen, bars coming over the stretched picture: opaque black, not
    // what was drawn there before nor the window behind.
    auto* surface = host.widget.findChild<QOpenGLWidget*>();
    QVERIFY(surface);
    host.render->RenderActualProportion(1);
    QTRY_VERIFY_WITH_TIMEOUT(isBlack(surface->grabFramebuffer().pixelColor(200, 2)), 5000);
    const QImage shown = surface->grabFramebuffer();
    for (QPoint p : {QPoint(5, 2), QPoint(395, 84), QPoint(200, 316), QPoint(5, 397)})
        QVERIFY2(isBlack(shown.pixelColor(p)) && shown.pixelColor(p).alpha() == 255,
                 qPrintable(QStringLiteral("(%1, %2): %3 alpha %4")
                                .arg(p.x())
                                .arg(p.y())
                                .arg(name(shown.pixelColor(p)))
                                .arg(shown.pixelColor(p).alpha())));
    QVERIFY(!isBlack(shown.pixelColor(200, 200)));
}

void TestQtView::zoomEnlargesTheCentre()
{
    Host host(QSize(400, 400));
    QVERIFY(QTest::qWaitForWindowExposed(&host.widget));
    // Red in the centre half, blue around it.
    TestPicture pic(1920, 1080, [](int c, int r) {
        return (c >= 480 && c < 1440 && r >= 270 && r < 810) ? kRed : kBlue;
    });
    host.render->Update(&pic.pic);
    const QColor red = bt601::rgb(kRed.y, kRed.u, kRed.v), blue = bt601::rgb(kBlue.y, kBlue.u, kBlue.v);
    QImage img = host.grab();
    QVERIFY(bt601::near(img.pixelColor(20, 20), blue, 2));
    QVERIFY(bt601::near(img.pixelColor(200, 200), red, 2));

    host.render->AdjustViewArea(480, 480, 270, 270);
    img = host.grab();
    for (QPoint p : {QPoint(4, 4), QPoint(395, 4), QPoint(4, 395), QPoint(395, 395), QPoint(200, 200)})
        QVERIFY2(bt601::near(img.pixelColor(p), red, 2), qPrintable(name(img.pixelColor(p))));

    host.render->AdjustViewArea(0, 1920, 0, 1080); // the whole picture: zoom off
    img = host.grab();
    QVERIFY(bt601::near(img.pixelColor(20, 20), blue, 2));
}

void TestQtView::overlayCallbackDrawsAndStateIsReset()
{
    Host host(QSize(400, 300));
    QVERIFY(QTest::qWaitForWindowExposed(&host.widget));
    TestPicture pic(400, 300, [](int, int) { return kBlue; });
    host.render->Update(&pic.pic);
    OverlayLog log;
    QCOMPARE(host.render->RegisterDrawFun(&drawGreenLine, &log, nullptr), 0);
    QImage img = host.grab();
    QVERIFY(log.calls >= 1);
    QCOMPARE(log.width, 400u);
    QCOMPARE(log.height, 300u);
    QCOMPARE(log.context, static_cast<void*>(host.widget.findChild<QOpenGLWidget*>()->context()));
    // GL's y axis points up: 100 from the bottom is row 199 or 200.
    const QColor line = img.pixelColor(200, 200);
    QVERIFY2(line.green() > 200 && line.red() < 60 && line.blue() < 60, qPrintable(name(line)));
    const QColor blue = bt601::rgb(kBlue.y, kBlue.u, kBlue.v);
    QVERIFY(bt601::near(img.pixelColor(200, 100), blue, 2));

    // What the callback left on (blending, colour, line width, a logical
    // operation, outlined polygons) does not reach the next picture.
    QCOMPARE(host.render->RegisterDrawFun(nullptr, nullptr, nullptr), 0);
    img = host.grab();
    QVERIFY(bt601::near(img.pixelColor(200, 200), blue, 2));
    QVERIFY(bt601::near(img.pixelColor(5, 295), blue, 2));
}

void TestQtView::textsPlacedFromTheBottom()
{
    Host host(QSize(400, 300));
    QVERIFY(QTest::qWaitForWindowExposed(&host.widget));
    TestPicture pic(400, 300, [](int, int) { return kBlack; });
    host.render->Update(&pic.pic);
    auto litIn = [](const QImage& img, QRect r) {
        int lit = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                lit += img.pixelColor(x, y).red() > 128;
        return lit;
    };
    __osd_info_t item{};
    std::strcpy(item.fontName, "DejaVu Sans");
    item.fontSize = 20;
    item.red = item.green = item.blue = 255;
    item.left = 10;
    item.top = 20; // from the bottom
    item.right = 200;
    item.bottom = 60;
    std::strcpy(item.text, "Cam 1920x1080 g42");
    QCOMPARE(host.render->SetOsdString(0, item), 0);
    QImage img = host.grab();
    const QRect below(10, 240, 300, 60); // rows 240 .. 299 in Qt's coordinates
    const QRect above(10, 0, 300, 100);
    QVERIFY(litIn(img, below) > 50);
    QCOMPARE(litIn(img, above), 0);

    // The glyphs come out whole, as the raster engine draws them: GL state
    // left by the picture upload must not skew the glyph cache.
    QImage reference(img.size(), QImage::Format_RGB32);
    reference.fill(Qt::black);
    {
        QPainter p(&reference);
        QFont font("DejaVu Sans");
        font.setPointSize(20);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRect(10, 240, 190, 40), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                   "Cam 1920x1080 g42");
    }
    int differ = 0;
    for (int y = below.top(); y <= below.bottom(); ++y)
        for (int x = below.left(); x <= below.right(); ++x)
            differ += (img.pixelColor(x, y).red() > 128) != (reference.pixelColor(x, y).red() > 128);
    const int lit = litIn(reference, below);
    QVERIFY2(differ * 10 < lit, qPrintable(QString("%1 of %2").arg(differ).arg(lit)));

    // New text at the same place leaves the shown text as it is.
    std::strcpy(item.text, "");
    host.render->SetOsdString(0, item);
    img = host.grab();
    QVERIFY(litIn(img, below) > 50);

    // Removed and set again at the same place before the next pass: the new
    // text shows (how a ticking clock changes its text).
    host.render->RemoveOsdstring(0);
    host.render->SetOsdString(0, item);
    img = host.grab();
    QCOMPARE(litIn(img, below), 0);

    // Elsewhere, the item moves and shows its new text.
    item.left = 330;
    std::strcpy(item.text, "HH");
    host.render->SetOsdString(0, item);
    img = host.grab();
    QCOMPARE(litIn(img, QRect(10, 240, 310, 60)), 0);
    QVERIFY(litIn(img, QRect(330, 240, 69, 60)) > 20);

    host.render->RemoveOsdstring(0);
    img = host.grab();
    QCOMPARE(litIn(img, QRect(0, 0, 400, 300)), 0);
}

void TestQtView::heldPictureIsNotOverwrittenBeforeItIsDrawn()
{
    // One view takes the decoder's picture held, the other a packed copy
    // of it made at once; the decoder then goes on decoding (as the play
    // instance does while the GUI thread is busy) before either is drawn.
    Host held(QSize(352, 288)), copied(QSize(352, 288));
    QVERIFY(QTest::qWaitForWindowExposed(&held.widget));
    QVERIFY(QTest::qWaitForWindowExposed(&copied.widget));
    tqtest::FrameSource src;
    src.appendClip(tqtest::FixturePath("h264_cif.264"), 352, 288);
    QVERIFY(src.frames().size() > 40);
    CFFmpegDecoder decoder;
    std::weak_ptr<const CHeldPicture> watch;
    for (size_t i = 0; i < src.frames().size(); ++i) {
        std::vector<uint8_t> bytes = src.frames()[i].bytes();
        __TQ_DEC_FRAME_S__ pic{};
        QCOMPARE(decoder.DecodeFrame(reinterpret_cast<__TQ_FRAME_S__*>(bytes.data()), &pic), 0);
        if (i != 10)
            continue;
        QVERIFY(pic.yPitch > pic.width); // the rows are read in place, padding and all
        const CHeldPictureRef hold = decoder.HoldPicture();
        QVERIFY(hold);
        watch = hold;
        QCOMPARE(held.render->UpdateHeld(&pic, hold), 0);
        QCOMPARE(copied.render->Update(&pic), 0);
    }
    QVERIFY(!watch.expired()); // the view still holds it
    const QImage a = held.grab(), b = copied.grab();
    QCOMPARE(a.size(), b.size());
    QVERIFY2(a == b, "the held picture changed before it was drawn");
    QVERIFY(watch.expired()); // uploaded: back to the decoder
}

void TestQtView::heldPictureIsLetGo_data()
{
    QTest::addColumn<QString>("event");
    QTest::newRow("uploaded") << "uploaded";
    QTest::newRow("a newer picture came first") << "newer";
    QTest::newRow("the view was hidden (another page)") << "hidden";
    QTest::newRow("the stream stopped (renderer destroyed)") << "stopped";
    QTest::newRow("the stream stopped off the GUI thread") << "stopped off the GUI thread";
    QTest::newRow("the view was destroyed with its host's children") << "view destroyed";
}

void TestQtView::heldPictureIsLetGo()
{
    QFETCH(QString, event);
    auto host = std::make_unique<Host>(QSize(320, 240));
    QVERIFY(QTest::qWaitForWindowExposed(&host->widget));
    TestPicture pic = quadrants(352, 288); // padded rows
    auto hold = std::make_shared<const ProbeHold>();
    std::weak_ptr<const CHeldPicture> watch = hold;
    QCOMPARE(host->render->UpdateHeld(&pic.pic, std::move(hold)), 0);
    QVERIFY(!watch.expired());

    if (event == "uploaded") {
        const QImage img = host->grab();
        const QColor red = bt601::rgb(kRed.y, kRed.u, kRed.v), yellow = bt601::rgb(kYellow.y, kYellow.u, kYellow.v);
        QVERIFY2(bt601::near(img.pixelColor(80, 60), red, 2), qPrintable(name(img.pixelColor(80, 60))));
        QVERIFY2(bt601::near(img.pixelColor(240, 180), yellow, 2), qPrintable(name(img.pixelColor(240, 180))));
    } else if (event == "newer") {
        TestPicture next = quadrants(352, 288);
        QCOMPARE(host->render->UpdateHeld(&next.pic, std::make_shared<const ProbeHold>()), 0);
    } else if (event == "hidden") {
        host->widget.hide();
    } else if (event == "stopped") {
        host->render.reset();
        QVERIFY(!host->view());
    } else if (event == "stopped off the GUI thread") {
        std::thread pool([&] { host->render.reset(); });
        pool.join();
        QVERIFY(host->view()); // goes later, on the GUI thread
    } else if (event == "view destroyed") {
        delete host->view();
        QVERIFY(!host->render->hasView());
    }
    QVERIFY(watch.expired());
}

void TestQtView::viewDestroyedBeforeRenderer()
{
    auto* widget = new QWidget;
    widget->resize(200, 150);
    widget->show();
    CQtRender render(widget);
    TestPicture pic = quadrants(64, 64);
    QCOMPARE(render.Update(&pic.pic), 0); // a redraw request is in flight
    delete widget;                        // and the view goes with its host
    QVERIFY(!render.hasView());
    QCOMPARE(render.Update(&pic.pic), 0); // dropped
    QCoreApplication::processEvents();
    int w = 0, h = 0;
    render.GetPicSize(w, h);
    QCOMPARE(w, 64);
}

void TestQtView::rendererDestroyedOffTheGuiThread()
{
    QWidget widget;
    widget.resize(200, 150);
    widget.show();
    auto* render = new CQtRender(&widget);
    TestPicture pic = quadrants(64, 64);
    std::thread pool([&] {
        render->Update(&pic.pic);
        delete render;
    });
    pool.join();
    QTRY_VERIFY_WITH_TIMEOUT(!widget.findChild<TQVideoView*>(), 5000);
}

void TestQtView::liveInstanceIntoAWidget()
{
    TQPlayQtViewInstall();
    QWidget host;
    host.resize(352, 288);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    void* h = TQPlayCreatePlayInstance(TQPLAY_LIVE_STREAM);
    QCOMPARE(TQPlaySetPlayWnd(h, &host), 0);
    QVERIFY(host.findChild<TQVideoView*>());
    OverlayLog log;
    QCOMPARE(TQPlayRegisterDrawFun(h, &drawGreenLine, &log), 0);
    TQPlayStartPlay(h);
    tqtest::FrameSource src;
    src.appendClip(tqtest::FixturePath("h264_cif.264"), 352, 288);
    for (const auto& f : src.frames())
        livetest::input(h, f);
    QTRY_COMPARE_WITH_TIMEOUT(TQPlayGetCurPlayedTime(h), src.frames().back().fields.time, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(log.calls > 0, 5000);
    QCOMPARE(log.width, 352u);
    const QImage img = host.findChild<TQVideoView*>()->grabFramebuffer();
    QVERIFY(!isBlack(img.pixelColor(40, 40)));
    // The view follows its host's size.
    host.resize(500, 400);
    QTRY_COMPARE_WITH_TIMEOUT(host.findChild<TQVideoView*>()->size(), QSize(500, 400), 5000);
    QTemporaryDir dir;
    QCOMPARE(TQPlayCapturePicture(h, dir.filePath("s.png").toUtf8().constData()), 0);
    TQPlayStopPlay(h);
    TQPlayDestroyPlayInstance(h); // the view leaves the host
    QVERIFY(!host.findChild<TQVideoView*>());
    TQSetRenderFactory(nullptr);
}

void TestQtView::viewsOfAWindowShareOneSurface()
{
    TwoViews views(200);
    QVERIFY(views.open());
    auto& [window, left, right, a, b] = views;
    // A bar laid over part of the right view after the views came, as the
    // wall's tool bar is: it stays visible over the video.
    auto* bar = new QWidget(&window);
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, Qt::magenta);
    bar->setPalette(palette);
    bar->setGeometry(250, 150, 100, 30);
    bar->show();
    // A handle whose painting is switched off (a page draws it over the
    // picture itself) cuts no hole into the video under it.
    auto* handle = new QWidget(&window);
    handle->setAutoFillBackground(true);
    handle->setPalette(palette);
    handle->setGeometry(20, 20, 60, 20);
    handle->setUpdatesEnabled(false);
    handle->show();
    const QColor red = bt601::rgb(kRed.y, kRed.u, kRed.v);
    const QColor green = bt601::rgb(kGreen.y, kGreen.u, kGreen.v);
    TestPicture first(352, 288, [](int, int) { return kRed; });
    TestPicture second(352, 288, [](int, int) { return kGreen; });
    QVERIFY(views.showFirst(first, second));
    QCOMPARE(window.findChildren<QOpenGLWidget*>().size(), 1);
    // The window as composed: the surface's picture over the widgets.
    const QImage shot = window.grab().toImage();
    QVERIFY2(bt601::near(shot.pixelColor(100, 100), red, 2), qPrintable(name(shot.pixelColor(100, 100))));
    QVERIFY2(bt601::near(shot.pixelColor(300, 50), green, 2), qPrintable(name(shot.pixelColor(300, 50))));
    QCOMPARE(shot.pixelColor(300, 165), QColor(Qt::magenta));
    QVERIFY2(bt601::near(shot.pixelColor(50, 30), red, 2), qPrintable(name(shot.pixelColor(50, 30))));
    QVERIFY(bt601::near(shot.pixelColor(230, 165), green, 2));

    // A host taken into a window of its own (a wall going full screen)
    // shows its pictures there.
    right->setParent(nullptr);
    right->show();
    QVERIFY(QTest::qWaitForWindowExposed(right));
    QCOMPARE(b->Update(&first.pic), 0);
    QTRY_VERIFY_WITH_TIMEOUT(TQPlayQtViewPicturesShown(right) == 2, 5000);
    QVERIFY(bt601::near(right->grab().toImage().pixelColor(100, 100), red, 2));
    QCOMPARE(right->findChildren<QOpenGLWidget*>().size(), 1);
    // And back: the surface it had as a window stays behind, hidden.
    right->setParent(&window);
    right->setGeometry(200, 0, 200, 200);
    right->show();
    QCOMPARE(b->Update(&second.pic), 0);
    QTRY_VERIFY_WITH_TIMEOUT(TQPlayQtViewPicturesShown(right) == 3, 5000);
    int shownSurfaces = 0;
    for (const QOpenGLWidget* surface : window.findChildren<QOpenGLWidget*>())
        shownSurfaces += surface->isVisible();
    QCOMPARE(shownSurfaces, 1);
    QVERIFY(bt601::near(window.grab().toImage().pixelColor(300, 50), green, 2));
    delete right;
    QCOMPARE(a->Update(&second.pic), 0);
    QTRY_VERIFY_WITH_TIMEOUT(TQPlayQtViewPicturesShown(left) == 2, 5000);
    // Its place in the old window shows no video any more.
    QVERIFY(!bt601::near(window.grab().toImage().pixelColor(300, 100), green, 10));
}

void TestQtView::objectTakenByTheWindowRepaintsNoWidget()
{
    // A wall that lays out a page takes a new layout: an object, which
    // stacks nothing. The next pictures come without a widget of the window
    // repainted (a raise of the surface would repaint all under it), and
    // so does a stopped stream's view going away.
    TwoViews views(200);
    QVERIFY(views.open());
    auto& [window, left, right, a, b] = views;
    TestPicture red(200, 200, [](int, int) { return kRed; });
    TestPicture green(200, 200, [](int, int) { return kGreen; });
    QVERIFY(views.showFirst(red, green));
    struct Paints : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            count += e->type() == QEvent::Paint;
            return false;
        }
    } paints;
    for (QWidget* w : {&window, left, right})
        w->installEventFilter(&paints);
    new QObject(&window);
    QCOMPARE(b->Update(&red.pic), 0);
    QTRY_VERIFY_WITH_TIMEOUT(TQPlayQtViewPicturesShown(right) == 2, 5000);
    QCOMPARE(paints.count, 0);
    // A stopped stream's view, hidden, then deleted with its renderer: its
    // host is not repainted for it.
    QWidget* view = right->findChildren<QWidget*>().value(0);
    QVERIFY(view);
    view->hide();
    QTRY_VERIFY(paints.count > 0); // the hide repaints the view's area
    paints.count = 0;
    b.reset();
    QTRY_VERIFY(right->findChildren<QWidget*>().isEmpty());
    QCOMPARE(a->Update(&green.pic), 0);
    QTRY_VERIFY_WITH_TIMEOUT(TQPlayQtViewPicturesShown(left) == 2, 5000);
    QCOMPARE(paints.count, 0);
    // A widget that comes later lies under the surface until it is raised.
    auto* label = new QWidget(&window);
    label->setGeometry(10, 10, 20, 20);
    label->show();
    QCOMPARE(a->Update(&red.pic), 0);
    QTRY_VERIFY_WITH_TIMEOUT(TQPlayQtViewPicturesShown(left) == 3, 5000);
    QCOMPARE(window.children().last(), window.findChild<QOpenGLWidget*>());
}

void TestQtView::widgetRepaintedWithAPictureRepaintsOnlyItself()
{
    // A label beside the video takes a new text in the very paint that
    // draws a view's next picture: the label alone is repainted, not the
    // window and the views' hosts under the surface that covers them all.
    TwoViews views(200);
    auto& [window, left, right, a, b] = views;
    window.resize(400, 230);
    auto* label = new QLabel(QStringLiteral("Page 1 of 2"), &window);
    label->setGeometry(0, 200, 400, 30);
    label->show();
    QVERIFY(views.open());
    TestPicture red(200, 200, [](int, int) { return kRed; });
    TestPicture green(200, 200, [](int, int) { return kGreen; });
    QVERIFY(views.showFirst(red, green));
    // The label takes a new text at every paint of the window until the
    // picture is drawn, so it changes in the paint that draws it, whenever
    // that comes. What those paints repaint, in the window's coordinates:
    struct Paints : QObject {
        QWidget* window = nullptr;
        QWidget* view = nullptr;
        QLabel* label = nullptr;
        QRegion painted;
        int texts = 0;
        bool eventFilter(QObject* watched, QEvent* e) override
        {
            if (e->type() == QEvent::Paint) {
                auto* w = static_cast<QWidget*>(watched);
                painted += static_cast<QPaintEvent*>(e)->region().translated(w->mapTo(window, QPoint()));
            }
            if (e->type() == QEvent::UpdateRequest && TQPlayQtViewPicturesShown(view) < 2)
                label->setText(QStringLiteral("Page %1 of 2").arg(++texts % 2 + 1));
            return false;
        }
    } paints;
    paints.window = &window;
    paints.view = right;
    paints.label = label;
    for (QWidget* w : {&window, left, right, static_cast<QWidget*>(label)})
        w->installEventFilter(&paints);
    QCOMPARE(b->Update(&red.pic), 0);
    QTRY_VERIFY_WITH_TIMEOUT(TQPlayQtViewPicturesShown(right) == 2, 5000);
    QVERIFY(paints.texts > 0);
    QTRY_COMPARE(paints.painted, QRegion(label->geometry()));
    // On screen, the new picture beside the label; and with nothing else in
    // the window to repaint, the next one reaches the screen too.
    QWidget* const top = &window;
    const auto onScreen = [top] { return top->screen()->grabWindow(top->winId()).toImage().pixelColor(300, 100); };
    QTRY_VERIFY(bt601::near(onScreen(), bt601::rgb(kRed.y, kRed.u, kRed.v), 2));
    paints.painted = QRegion();
    QCOMPARE(b->Update(&green.pic), 0);
    QTRY_VERIFY(bt601::near(onScreen(), bt601::rgb(kGreen.y, kGreen.u, kGreen.v), 2));
    QCOMPARE(paints.painted, QRegion());
}

void TestQtView::overlaysOfAWindowEachInTheirView()
{
    // The surface draws every view's picture first and then every view's
    // callback: each callback still gets its own view's size, place and
    // zoom, and what one leaves on (blending) reaches neither the other
    // view's picture nor the window behind the video.
    TwoViews views(250);
    QVERIFY(views.open());
    auto& [window, left, right, a, b] = views;
    TestPicture pic(300, 200, [](int, int) { return kBlue; });
    OverlayLog logA, logB;
    QCOMPARE(a->RegisterDrawFun(&drawGreenLine, &logA, nullptr), 0);
    QCOMPARE(b->RegisterDrawFun(&drawGreenLine, &logB, nullptr), 0);
    QVERIFY(views.showFirst(pic, pic));
    // The right view shows the middle half of its picture.
    b->AdjustViewArea(75, 75, 50, 50);
    const QImage shot = window.grab().toImage();
    QCOMPARE(logA.width, 250u);
    QCOMPARE(logB.width, 150u);
    QCOMPARE(logA.height, 200u);
    QCOMPARE(logB.height, 200u);
    const QColor blue = bt601::rgb(kBlue.y, kBlue.u, kBlue.v);
    const auto isGreen = [](QColor c) { return c.green() > 200 && c.red() < 60 && c.blue() < 60; };
    // The line 100 up from the bottom, across both views: the middle of
    // the zoomed view stays in the middle.
    for (int x : {5, 240, 260, 395}) {
        const QColor c = shot.pixelColor(x, 100).green() > 200 ? shot.pixelColor(x, 100) : shot.pixelColor(x, 99);
        QVERIFY2(isGreen(c), qPrintable(QStringLiteral("x %1: %2").arg(x).arg(name(c))));
    }
    // The half-white square at the left view's bottom left corner, blended
    // over the picture and opaque in the window; in the zoomed view it lies
    // outside the part shown.
    const QColor square = shot.pixelColor(10, 190);
    const QColor expected((255 + blue.red()) / 2, (255 + blue.green()) / 2, (255 + blue.blue()) / 2);
    QVERIFY2(bt601::near(square, expected, 4), qPrintable(name(square) + QLatin1Char(' ') + name(expected)));
    for (QPoint p : {QPoint(260, 190), QPoint(200, 50), QPoint(300, 50), QPoint(30, 190)})
        QVERIFY2(bt601::near(shot.pixelColor(p), blue, 2),
                 qPrintable(QStringLiteral("(%1, %2): %3").arg(p.x()).arg(p.y()).arg(name(shot.pixelColor(p)))));
}

void TestQtView::handedOverLinesEachInTheirView()
{
    // Two views hand their lines to the surface, which draws both views'
    // in one draw after the callbacks: each view's lines come out where its
    // own projection puts them (the right view is zoomed) and inside the
    // part of its view that shows, never in the other view nor under the
    // strip that covers both views' tops.
    TwoViews views(200);
    QVERIFY(views.open());
    auto& [window, left, right, a, b] = views;
    auto* strip = new QWidget(&window);
    strip->setGeometry(0, 0, 400, 30);
    strip->show();
    // Across and down each view and past its edges; half a pixel puts a
    // line on the pixels it names. The left lines half transparent: the
    // lines are not blended, and the video stays opaque under them.
    Lines l{{-40, 100.5f, 240, 100.5f, 50.5f, -40, 50.5f, 240}, QColor(255, 0, 255, 128)};
    // The right view shows the middle half of its picture: its line at
    // 125.5 up lies at 151 from the bottom, at 100.5 across at 301 from the
    // left edge of the window.
    Lines r{{-40, 125.5f, 240, 125.5f, 100.5f, -40, 100.5f, 240}, QColor(0, 255, 255)};
    QCOMPARE(a->RegisterDrawFun(&handOverLines, &l, nullptr), 0);
    QCOMPARE(b->RegisterDrawFun(&handOverLines, &r, nullptr), 0);
    TestPicture pic(200, 200, [](int, int) { return kBlue; });
    QVERIFY(views.showFirst(pic, pic));
    b->AdjustViewArea(50, 50, 50, 50);
    auto* surface = window.findChild<QOpenGLWidget*>();
    QVERIFY(surface);
    const auto is = [](QColor c, QColor want) {
        return std::abs(c.red() - want.red()) < 8 && std::abs(c.green() - want.green()) < 8
            && std::abs(c.blue() - want.blue()) < 8 && c.alpha() == 255;
    };
    const QColor magenta(255, 0, 255), cyan(0, 255, 255);
    // A line one pixel wide on row or column n, or where GL rounds it, n - 1.
    const auto lineAt = [&](const QImage& img, QPoint p, bool row, QColor want) {
        const QPoint before = row ? p - QPoint(0, 1) : p - QPoint(1, 0);
        return is(img.pixelColor(p), want) || is(img.pixelColor(before), want);
    };
    QImage shot;
    QTRY_VERIFY_WITH_TIMEOUT(lineAt(shot = surface->grabFramebuffer(), QPoint(250, 49), true, cyan), 5000);
    QVERIFY(l.calls >= 1 && r.calls >= 1);
    QCOMPARE(l.refused + r.refused, 0);
    const auto at = [&](QPoint p) {
        return QStringLiteral("(%1, %2): %3 alpha %4")
            .arg(p.x())
            .arg(p.y())
            .arg(name(shot.pixelColor(p)))
            .arg(shot.pixelColor(p).alpha());
    };
    struct Expect {
        QPoint at;
        bool row;
        QColor colour;
    };
    // Each line across its own view, up to both edges, and down from under
    // the strip to the bottom.
    for (const Expect& e : {Expect{{0, 99}, true, magenta}, Expect{{100, 99}, true, magenta},
                            Expect{{199, 99}, true, magenta}, Expect{{50, 30}, false, magenta},
                            Expect{{50, 199}, false, magenta}, Expect{{200, 49}, true, cyan},
                            Expect{{399, 49}, true, cyan}, Expect{{301, 30}, false, cyan},
                            Expect{{301, 199}, false, cyan}})
        QVERIFY2(lineAt(shot, e.at, e.row, e.colour), qPrintable(at(e.at)));
    // Neither line in the other view, nor under the strip, nor where the
    // right line lies unzoomed (74 from the top).
    const QColor blue = bt601::rgb(kBlue.y, kBlue.u, kBlue.v);
    for (QPoint p : {QPoint(200, 99), QPoint(250, 98), QPoint(399, 100), QPoint(0, 49), QPoint(100, 48),
                     QPoint(199, 49), QPoint(250, 74), QPoint(150, 150), QPoint(350, 150)})
        QVERIFY2(bt601::near(shot.pixelColor(p), blue, 2) && shot.pixelColor(p).alpha() == 255, qPrintable(at(p)));
    // Under the strip the surface draws nothing.
    for (QPoint p : {QPoint(50, 0), QPoint(50, 29), QPoint(300, 10), QPoint(301, 29), QPoint(100, 29)})
        QVERIFY2(isBlack(shot.pixelColor(p)), qPrintable(at(p)));

    // Outside a pass the caller draws its lines itself.
    const float ends[4] = {0, 0, 10, 10};
    const unsigned char colours[8] = {};
    QVERIFY(!TQPlayQtViewDrawLines(surface->context(), ends, colours, 2));
}

void TestQtView::viewWithoutNewPictureKeepsItsDrawing_data()
{
    QTest::addColumn<QuietChange>("change");
    // Points of the left view (Qt coordinates) and the colour each shows
    // afterwards: "band", or the picture's "red", "green", "blue".
    QTest::addColumn<QList<QPoint>>("points");
    QTest::addColumn<QStringList>("colours");
    // The left picture's quadrants: red, green over blue, yellow; the band
    // first lies in the blue one.
    QTest::newRow("another view's picture only") << QuietChange::Nothing
                                                 << QList<QPoint>{{40, 160}, {150, 50}, {50, 50}, {50, 110}}
                                                 << QStringList{"band", "green", "red", "blue"};
    QTest::newRow("band moved, host repainted") << QuietChange::BandMovedAndHostRepainted
                                                << QList<QPoint>{{140, 60}, {40, 160}, {50, 50}}
                                                << QStringList{"band", "blue", "red"};
    QTest::newRow("zoomed in, no picture") << QuietChange::ViewAreaSet
                                           << QList<QPoint>{{190, 10}, {150, 50}, {10, 190}, {100, 100}}
                                           << QStringList{"red", "red", "red", "red"};
}

void TestQtView::viewWithoutNewPictureKeepsItsDrawing()
{
    // A pass draws only the views with something new; the left view's
    // stream has paused (no picture comes) while the right one plays on.
    // Whatever the left view showed stays, and what changes it without a
    // picture (its band, its zoom) still reaches the screen.
    QFETCH(QuietChange, change);
    QFETCH(QList<QPoint>, points);
    QFETCH(QStringList, colours);
    TwoViews views(200);
    QVERIFY(views.open());
    auto& [window, left, right, a, b] = views;
    Band band{QRect(20, 20, 40, 40)};
    QCOMPARE(a->RegisterDrawFun(&drawBand, &band, nullptr), 0);
    TestPicture quarters = quadrants(200, 200);
    TestPicture red(200, 200, [](int, int) { return kRed; });
    TestPicture green(200, 200, [](int, int) { return kGreen; });
    QVERIFY(views.showFirst(quarters, red));
    const QHash<QString, QColor> expected{{"band", Qt::white},
                                          {"red", bt601::rgb(kRed.y, kRed.u, kRed.v)},
                                          {"green", bt601::rgb(kGreen.y, kGreen.u, kGreen.v)},
                                          {"blue", bt601::rgb(kBlue.y, kBlue.u, kBlue.v)}};
    // The surface's own framebuffer, as it is composed on screen: a grab of
    // the window would paint each view alone where the surface has nothing.
    auto* surface = window.findChild<QOpenGLWidget*>();
    QVERIFY(surface);
    QVERIFY(bt601::near(surface->grabFramebuffer().pixelColor(40, 160), Qt::white, 2));

    switch (change) {
    case QuietChange::Nothing:
        break;
    case QuietChange::BandMovedAndHostRepainted:
        band.rect = QRect(120, 120, 40, 40);
        left->update();
        break;
    case QuietChange::ViewAreaSet:
        a->AdjustViewArea(0, 100, 0, 100); // the red quadrant fills the view
        break;
    }
    // Passes that bring the right view's pictures, none the left one's.
    QCOMPARE(b->Update(&green.pic), 0);
    QTRY_VERIFY_WITH_TIMEOUT(TQPlayQtViewPicturesShown(right) == 2, 5000);
    QCOMPARE(b->Update(&red.pic), 0);
    QTRY_VERIFY_WITH_TIMEOUT(TQPlayQtViewPicturesShown(right) == 3, 5000);
    QCOMPARE(TQPlayQtViewPicturesShown(left), 1ull);
    const QImage shot = surface->grabFramebuffer();
    QVERIFY(bt601::near(shot.pixelColor(300, 100), expected["red"], 2));
    for (qsizetype i = 0; i < points.size(); ++i) {
        const QColor c = shot.pixelColor(points[i]);
        QVERIFY2(bt601::near(c, expected[colours[i]], 2) && c.alpha() == 255,
                 qPrintable(QStringLiteral("(%1, %2): %3, not %4")
                                .arg(points[i].x())
                                .arg(points[i].y())
                                .arg(name(c), colours[i])));
    }
}

void TestQtView::picturesShownCountOnAcrossStreams()
{
    // A tile switched to another stream: the new stream's view starts while
    // the stopped one's still waits for its deletion, and the host's count
    // goes on from where it was, whichever view draws.
    Host host(QSize(200, 200));
    QVERIFY(QTest::qWaitForWindowExposed(&host.widget));
    TestPicture red(200, 200, [](int, int) { return kRed; });
    QCOMPARE(host.render->Update(&red.pic), 0);
    QTRY_VERIFY_WITH_TIMEOUT(TQPlayQtViewPicturesShown(&host.widget) == 1, 5000);
    QCOMPARE(host.render->Update(&red.pic), 0);
    QTRY_VERIFY_WITH_TIMEOUT(TQPlayQtViewPicturesShown(&host.widget) == 2, 5000);
    auto next = std::make_unique<CQtRender>(&host.widget);
    QCOMPARE(TQPlayQtViewPicturesShown(&host.widget), 2ull);
    QCOMPARE(next->Update(&red.pic), 0);
    QTRY_VERIFY_WITH_TIMEOUT(TQPlayQtViewPicturesShown(&host.widget) == 3, 5000);
    host.render.reset();
    QCOMPARE(next->Update(&red.pic), 0);
    QTRY_VERIFY_WITH_TIMEOUT(TQPlayQtViewPicturesShown(&host.widget) == 4, 5000);
}

void TestQtView::repeatedPictureIsNotDrawnAgain()
{
    // A paused stream sends the same black picture again and again: the
    // passes other views' pictures bring leave its view as it is (its
    // overlay is not called again), the repeats count as shown, and a
    // changed picture still shows.
    TwoViews views(200);
    QVERIFY(views.open());
    auto& [window, left, right, a, b] = views;
    OverlayLog log;
    QCOMPARE(a->RegisterDrawFun(&drawGreenLine, &log, nullptr), 0);
    TestPicture black(32, 32, [](int, int) { return Yuv{0, 128, 128}; });
    TestPicture red(200, 200, [](int, int) { return kRed; });
    TestPicture green(200, 200, [](int, int) { return kGreen; });
    QVERIFY(views.showFirst(black, red));
    auto* surface = window.findChild<QOpenGLWidget*>();
    QVERIFY(surface);
    QVERIFY(isBlack(surface->grabFramebuffer().pixelColor(150, 40)));
    const int calls = log.calls;

    for (int k = 0; k < 3; ++k)
        QCOMPARE(a->Update(&black.pic), 0);
    QCOMPARE(b->Update(&green.pic), 0);
    QTRY_VERIFY_WITH_TIMEOUT(TQPlayQtViewPicturesShown(right) == 2, 5000);
    QCOMPARE(log.calls, calls);
    QCOMPARE(TQPlayQtViewPicturesShown(left), 4ull);
    QImage shot = surface->grabFramebuffer();
    QVERIFY2(isBlack(shot.pixelColor(150, 40)) && shot.pixelColor(150, 40).alpha() == 255,
             qPrintable(name(shot.pixelColor(150, 40))));
    QVERIFY(bt601::near(shot.pixelColor(300, 40), bt601::rgb(kGreen.y, kGreen.u, kGreen.v), 2));

    QCOMPARE(a->Update(&red.pic), 0);
    QTRY_VERIFY_WITH_TIMEOUT(TQPlayQtViewPicturesShown(left) == 5, 5000);
    QCOMPARE(log.calls, calls + 1);
    shot = surface->grabFramebuffer();
    QVERIFY2(bt601::near(shot.pixelColor(150, 40), bt601::rgb(kRed.y, kRed.u, kRed.v), 2),
             qPrintable(name(shot.pixelColor(150, 40))));
}

int main(int argc, char** argv)
{
    TQPlayQtViewPrepareApplication();
    QApplication app(argc, argv);
    TestQtView test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_qtview.moc"
