/*
 * Makes the shared QSettings at its first use without a lock, and provides the mutex that the
 * items take around each access.
 */
#include "TQAppSettingItem.h"

#include "GlobalArg.h"

#include <atomic>
#include <memory>

namespace {

std::atomic<QSettings*> s_settings{nullptr};

// Destroys the shared object at process exit, which writes pending changes.
struct SettingsReaper
{
    // The pointer is emptied in the same step, so nobody picks up the deleted object.
    ~SettingsReaper() { delete s_settings.exchange(nullptr); }
};

} // namespace

QSettings* TQAppSettingItemBase::settings()
{
    static SettingsReaper reaper;
    QSettings* p = s_settings.load(std::memory_order_acquire);
    if (p)
        return p;
    auto fresh = std::make_unique<QSettings>(*GlobalArg::settingConfigPath(), QSettings::IniFormat);
    // If another thread stored its object first, p now holds that one and fresh is destroyed.
    if (s_settings.compare_exchange_strong(p, fresh.get(), std::memory_order_acq_rel))
        return fresh.release();
    return p;
}

// The mutex is not recursive: a function run by withSettings() must not read or write an item, or
// it waits for itself.
QMutex& TQAppSettingItemBase::lock()
{
    static QMutex m;
    return m;
}
