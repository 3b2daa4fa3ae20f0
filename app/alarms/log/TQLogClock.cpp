/*
 * Hands out the clock set by install, or the static system clock while the pointer is null; the
 * atomic pointer makes the swap visible across threads without a lock.
 */
#include "TQLogClock.h"

#include <QAtomicPointer>

namespace {

class SystemClock : public TQLogClock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

const SystemClock s_system;
QAtomicPointer<const TQLogClock> s_installed;

} // namespace

TQLogClock::~TQLogClock() = default;

const TQLogClock& TQLogClock::current()
{
    const TQLogClock* c = s_installed.loadAcquire();
    return c ? *c : s_system;
}

void TQLogClock::install(const TQLogClock* clock)
{
    s_installed.storeRelease(clock);
}
