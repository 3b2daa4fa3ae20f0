#include "TQLocalDiskInfo.h"

#include <TQAppSettings.h>

#include <QCoreApplication>
#include <QTimerEvent>

#include <atomic>

namespace {
std::atomic<TQLocalDiskInfo*> s_instance{nullptr};
} // namespace

TQLocalDiskInfo* TQLocalDiskInfo::instance()
{
    if (TQLocalDiskInfo* monitor = s_instance.load())
        return monitor;
    auto* monitor = new TQLocalDiskInfo;
    TQLocalDiskInfo* expected = nullptr;
    if (!s_instance.compare_exchange_strong(expected, monitor)) {
        delete monitor;
        return expected;
    }
    return monitor;
}

TQLocalDiskInfo::TQLocalDiskInfo(const TQDiskSpace* space, QObject* parent)
    : QObject(parent)
    , m_space(space)
{
}

TQLocalDiskInfo::~TQLocalDiskInfo()
{
    // Its thread deletes the process's monitor at the end; a later caller
    // gets a new one rather than the freed one.
    TQLocalDiskInfo* self = this;
    s_instance.compare_exchange_strong(self, nullptr);
}

quint64 TQLocalDiskInfo::getDiskFreeSpace(const QString& path, const TQDiskSpace* space)
{
    TQDiskSpace::Space s;
    return space && space->measure(path, s) ? s.freeMB : 0;
}

bool TQLocalDiskInfo::getDiskSizeInfo(const QString& path, quint64& total, quint64& free, const TQDiskSpace* space)
{
    TQDiskSpace::Space s;
    if (!space || !space->measure(path, s))
        return false;
    total = s.totalMB;
    free = s.freeMB;
    return true;
}

bool TQLocalDiskInfo::checkLoaclDiskFreespace(const QString& path)
{
    // The folder itself is measured: cutting it to a "volume" by its
    // leading components names another file system when the folder lies
    // on a mount further down.
    quint64 total = 0;
    quint64 freeMB = 0;
    if (path.isEmpty() || !getDiskSizeInfo(path, total, freeMB, m_space))
        return false;
    const int threshold = TQAppSettings::instance()->diskFree.value();
    if (threshold <= 0 || freeMB >= quint64(threshold))
        return false;
    emit showMessageRequest(path);
    if (freeMB <= kStopRecordMB)
        emit stopRecordRequest(path);
    return true;
}

void TQLocalDiskInfo::doWork() { m_timer.start(kPeriodMs, this); }

void TQLocalDiskInfo::wmQuit() { m_timer.stop(); }

void TQLocalDiskInfo::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timer.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    TQAppSettings* settings = TQAppSettings::instance();
    if (settings->isSetDiskFree.value())
        checkLoaclDiskFreespace(settings->fileVideo.value());
}
