// The map canvas with a big map: an 8000 x 6000 picture on a 1280 x 800
// canvas with 50 objects, panned 200 steps and zoomed over the whole slider
// (33 to 330), against a bare widget that draws the same source rectangle
// of the same QPixmap into the same output rectangle. A step is the change
// and the repaint Qt makes of it, flushed to the window. One run prints the
// median and p95 wall and processor time per step of both (all steps, then
// the pans and the zoom steps apart), their ratio, and the resident size
// before and after (the canvas must never keep a scaled copy).
//
// The two windows stand side by side: a window that is covered or off the
// screen costs the X server less to flush. The screen must be at least
// 2560 pixels wide:
//
//   xvfb-run -a -s "-screen 0 2560x1080x24" build/bench/bench_emap
//
// "quick" runs every tenth step only, for a profiler.
#include "EmapTestEnv.h"

#include <EmapViewMath.h>
#include <TQEditEmapWidget.h>
#include <TQEmap.h>
#include <TQEmapObject.h>
#include <TQPicLable.h>
#include <Widget_emap_movePanel.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QScreen>
#include <QSlider>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

// What the canvas draws, and nothing else.
class BareWidget : public QWidget
{
public:
    QPixmap picture;
    QRectF output;
    QRectF source;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawPixmap(output, picture, source);
    }
};

long residentKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray& line : f.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

double processCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

struct Stats
{
    double median = 0;
    double p95 = 0;
};

Stats statsOf(QList<double> v)
{
    std::sort(v.begin(), v.end());
    if (v.isEmpty())
        return {};
    return {v.at(v.size() / 2), v.at(std::min<qsizetype>(v.size() - 1, v.size() * 95 / 100))};
}

// The two sides' repaints as functions of their own, so a profile tells
// them apart.
[[gnu::noinline]] void repaintCanvas(QWidget& canvas)
{
    QCoreApplication::sendPostedEvents(&canvas, QEvent::UpdateRequest);
}

[[gnu::noinline]] void repaintBare(QWidget& bare)
{
    bare.update();
    QCoreApplication::sendPostedEvents(&bare, QEvent::UpdateRequest);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    EmapTestEnv env;

    QImage image(8000, 6000, QImage::Format_RGB32);
    {
        QPainter p(&image);
        QLinearGradient g(0, 0, 8000, 6000);
        g.setColorAt(0, Qt::darkBlue);
        g.setColorAt(1, Qt::yellow);
        p.fillRect(image.rect(), g);
    }
    const QString path = env.scratch(QStringLiteral("big.png"));
    image.save(path, "PNG", 100);
    image = QImage();

    TQEmap map(QStringLiteral("big"), path);
    TQEmapTable().addEmap(&map);
    for (int i = 0; i < 50; ++i) {
        TQEmapObject o;
        o.EmapID = map.ID;
        o.Type = TQEmapObject::HotRegion;
        o.LinkMapID = map.ID;
        o.CoordinateX = 4 * i;
        o.CoordinateY = 3.5 * i;
        o.Name = QStringLiteral("object %1").arg(i);
        TQEmapObjectTable().addEmapObject(&o);
    }
    // Left at scale 1.0 with the view it had then: the canvas shows
    // 1280 x 800 of the 8000 x 6000 pixels, so every pan step moves it.
    map.ZoomRate = 1.0;
    map.Width = 1280.0 / 8000 * EmapViewMath::OverviewWidth;
    map.Height = 800.0 / 6000 * EmapViewMath::OverviewHeight;
    TQPicLable label(&map);

    const int stride = argc > 1 && QByteArray(argv[1]) == "quick" ? 10 : 1;
    TQEditEmapWidget canvas;
    canvas.setGeometry(0, 0, 1280, 800);
    canvas.show();
    canvas.init(&label, 1280, 800);
    BareWidget bare;
    bare.picture = QPixmap(path);
    bare.setGeometry(1280, 0, 1280, 800);
    bare.show();
    QApplication::processEvents();
    if (!bare.screen()->geometry().contains(bare.frameGeometry()))
        std::printf("the screen is too small for both windows side by side: the figures are not comparable\n");
    const long before = residentKiB();

    // Wall time and the process's processor time of each step: on a shared
    // machine the wall time also holds the time other programs ran.
    QList<double> canvasSteps, bareSteps, canvasCpu, bareCpu;
    QElapsedTimer t;
    double cpuStart = 0;
    auto begin = [&] {
        cpuStart = processCpuMs();
        t.start();
    };
    auto end = [&](QList<double>& wall, QList<double>& cpu) {
        wall << t.nsecsElapsed() / 1e6;
        cpu << processCpuMs() - cpuStart;
    };
    // A step is the change and the repaint Qt makes of it, as the user
    // sees it: the canvas repaints only what the change asked for. The two
    // take turns at going first, so neither always finds the picture's
    // pixels already in the processor's cache.
    bool bareFirst = false;
    auto step = [&](auto change) {
        // Between a user's steps the event loop runs: repaints still due,
        // and what was put off until then.
        QCoreApplication::processEvents();
        change();
        bare.output = canvas.outputRect();
        bare.source = canvas.sourceRect();
        auto paintBare = [&] {
            begin();
            repaintBare(bare);
            end(bareSteps, bareCpu);
        };
        if (bareFirst)
            paintBare();
        begin();
        repaintCanvas(canvas);
        end(canvasSteps, canvasCpu);
        if (!bareFirst)
            paintBare();
        bareFirst = !bareFirst;
    };
    int pans = 0;
    for (int i = 0; i < 200; i += stride, ++pans)
        step([&] {
            if ((i / 50) % 2 == 0)
                emit canvas.movePanel()->forwordToRight();
            else
                emit canvas.movePanel()->forwordToDown();
        });
    for (int v = EmapViewMath::SliderMin; v <= EmapViewMath::SliderMax; v += stride)
        step([&] { canvas.movePanel()->getSlider()->setValue(v); });
    const long after = residentKiB();

    std::printf("map 8000x6000, canvas 1280x800, 50 objects, %lld steps (%d pans, slider 33..330)\n",
                static_cast<long long>(canvasSteps.size()), pans);
    // Judged on the processor time of all steps, which the machine's other
    // work does not stretch; the rest is shown beside it.
    auto print = [](const char* what, const QList<double>& canvasTimes, const QList<double>& bareTimes) {
        const Stats c = statsOf(canvasTimes);
        const Stats b = statsOf(bareTimes);
        std::printf("%s\n  canvas  median %.3f ms  p95 %.3f ms\n  bare    median %.3f ms  p95 %.3f ms\n", what,
                    c.median, c.p95, b.median, b.p95);
        const double median = b.median > 0 ? c.median / b.median : 0, p95 = b.p95 > 0 ? c.p95 / b.p95 : 0;
        std::printf("  ratio   median %.2f  p95 %.2f (goal <= 1.3)\n", median, p95);
        return median <= 1.3 && p95 <= 1.3;
    };
    print("wall time", canvasSteps, bareSteps);
    const bool stepsMet = print("processor time", canvasCpu, bareCpu);
    print("processor time, the pans", canvasCpu.mid(0, pans), bareCpu.mid(0, pans));
    print("processor time, the zoom steps", canvasCpu.mid(pans), bareCpu.mid(pans));
    // No scaled copy of the map kept: one would be tens of MiB.
    const bool memoryMet = after - before <= 8 * 1024;
    std::printf("RSS     %ld KiB before, %ld KiB after (goal: flat, within 8 MiB)\n", before, after);
    std::printf("verdict: steps %s, memory %s\n", stepsMet ? "met" : "NOT met", memoryMet ? "met" : "NOT met");
    canvas.saveStateToDB();
    return 0;
}
