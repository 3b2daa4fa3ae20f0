#include "FreedMemory.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <atomic>
#include <malloc.h>
#include <mutex>

namespace {

std::mutex& stateMutex()
{
    static std::mutex m;
    return m;
}

int inFlight = 0;     // guarded by stateMutex()
bool wanted = false;  // a give-back waits for the stops in flight
std::atomic<int> done{0};

void trim()
{
    malloc_trim(0);
    done.fetch_add(1);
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
    QObject::connect(marker, &QObject::destroyed, [] { QThreadPool::globalInstance()->start([] { trim(); }); });
    QMetaObject::invokeMethod(marker, "deleteLater", Qt::QueuedConnection);
}

} // namespace

FreedMemory::StopInFlight::StopInFlight()
{
    std::lock_guard<std::mutex> lock(stateMutex());
    ++inFlight;
}

FreedMemory::StopInFlight::~StopInFlight()
{
    bool last = false;
    {
        std::lock_guard<std::mutex> lock(stateMutex());
        last = --inFlight == 0 && wanted;
        if (last)
            wanted = false;
    }
    if (last)
        trimAfterViews();
}

void FreedMemory::giveBack()
{
    {
        std::lock_guard<std::mutex> lock(stateMutex());
        if (inFlight > 0) {
            wanted = true;
            return;
        }
    }
    trimAfterViews();
}

int FreedMemory::givenBack()
{
    return done.load();
}
