#include "FreedMemory.h"

#include <QTQAdapter.h>

#include <QApplication>
#include <QThreadPool>
#include <QWidget>

#include <atomic>
#include <malloc.h>
#include <mutex>

namespace {

std::mutex& stateMutex()
{
    static std::mutex m;
    return m;
}

// Guarded by stateMutex(). Whoever holds it takes no other lock of ours,
// only the C library's own (mallopt), so the heap policy follows the state.
int inFlight = 0;        // the tiles' stops and the wall stops in progress
bool topsGoBack = false; // since the first of them a wall stop: see WallStop
bool wanted = false;     // a give-back waits for the stops in flight
std::atomic<int> done{0};

void trim()
{
    malloc_trim(0);
    done.fetch_add(1);
}

// A window that shows video is composed through OpenGL, and Qt keeps a copy
// of the part of the window it last sent up until it sends the next. The
// wall's video surface hides when its last view goes, which repaints the
// whole window: a copy of the whole window (6.75 MiB at 1536 x 1152) then
// stayed until anything else in it was repainted, so the memory after
// "Stop all" sat on one of two levels by chance. Two repaints of one pixel
// send what waits first, then the pixel, which is all Qt keeps.
void dropComposedCopies()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        window->repaint(0, 0, 1, 1);
        window->repaint(0, 0, 1, 1);
    }
}

// The play library deletes a stopped stream's view later on the GUI thread
// (a queued deleteLater), with its textures and the picture it held: the
// trim is queued behind those deletions, then runs on a worker.
void trimAfterViews()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        trim();
        return;
    }
    auto* marker = new QObject;
    marker->moveToThread(app->thread());
    QObject::connect(marker, &QObject::destroyed, [] {
        dropComposedCopies();
        QThreadPool::globalInstance()->start([] { trim(); });
    });
    QMetaObject::invokeMethod(marker, "deleteLater", Qt::QueuedConnection);
}

// The end of a stop, which may ask for a give-back: the last to end lets
// the heaps keep their tops again and hands back what the stops freed, if a
// wall stop asked for it.
void stopEnded(bool giveBack = false)
{
    bool last = false;
    {
        std::lock_guard<std::mutex> lock(stateMutex());
        wanted = wanted || giveBack;
        if (--inFlight > 0)
            return;
        if (topsGoBack) {
            topsGoBack = false;
            QTQAdapterKeepHeapTops(true);
        }
        last = wanted;
        wanted = false;
    }
    if (last)
        trimAfterViews();
}

} // namespace

FreedMemory::StopInFlight::StopInFlight()
{
    std::lock_guard<std::mutex> lock(stateMutex());
    ++inFlight;
}

FreedMemory::StopInFlight::~StopInFlight()
{
    stopEnded();
}

FreedMemory::WallStop::WallStop()
{
    std::lock_guard<std::mutex> lock(stateMutex());
    ++inFlight;
    if (!topsGoBack) {
        topsGoBack = true;
        QTQAdapterKeepHeapTops(false);
    }
}

FreedMemory::WallStop::~WallStop()
{
    stopEnded(m_giveBack);
}

void FreedMemory::WallStop::giveBack()
{
    m_giveBack = true;
}

int FreedMemory::givenBack()
{
    return done.load();
}
