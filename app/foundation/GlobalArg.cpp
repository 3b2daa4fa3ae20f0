/*
 * Holds the process-wide values behind pointers, each value made on first use and then kept until
 * the process ends. initFromExecutable writes through the same accessors that readers use. The
 * atomics guard only the making of a value, not later writes to it.
 */
#include "GlobalArg.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <atomic>

namespace {

// Created on first use; a losing creator of a race deletes its copy.
template <class T>
T* lazyValue(std::atomic<T*>& slot)
{
    T* p = slot.load(std::memory_order_acquire);
    if (p)
        return p;
    // The parentheses matter: they start an unsigned at 0 instead of leaving it undefined.
    T* fresh = new T();
    // p is null here, as the exchange expects; when another thread was first, the exchange puts
    // that thread's pointer into p, so both callers share one object.
    if (slot.compare_exchange_strong(p, fresh, std::memory_order_acq_rel))
        return fresh;
    delete fresh;
    return p;
}

std::atomic<QString*> s_company{nullptr};
std::atomic<QString*> s_program{nullptr};
std::atomic<QString*> s_settings{nullptr};
std::atomic<QString*> s_status{nullptr};
std::atomic<QString*> s_icon{nullptr};
std::atomic<unsigned*> s_playbackWnd{nullptr};

} // namespace

namespace GlobalArg {

QString* companyName() { return lazyValue(s_company); }
QString* programName() { return lazyValue(s_program); }
QString* settingConfigPath() { return lazyValue(s_settings); }
QString* statusConfigPath() { return lazyValue(s_status); }
QString* windowIconPath() { return lazyValue(s_icon); }
unsigned* supportPlayBackWnd() { return lazyValue(s_playbackWnd); }

QString writableAppDir(const QString& appDir, const QString& program)
{
    const QFileInfo dir(appDir);
    if (dir.isDir() && dir.isWritable())
        return dir.absoluteFilePath();
    QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        data = QDir::homePath() + "/.local/share";
    const QString path = data + "/" + program;
    QDir().mkpath(path);
    return path;
}

void initFromExecutable(const QString& executablePath)
{
    const QFileInfo exe(executablePath);
    *programName() = exe.completeBaseName();
    // The program name must be set before this, since it names the fallback folder. For
    // /opt/x/Viewer the settings are /opt/x/viewer.ini, or viewer.ini in the Viewer data folder
    // when /opt/x is not writable; the icon is looked for beside the executable either way.
    const QString dir = writableAppDir(exe.absolutePath(), *programName());
    *settingConfigPath() = dir + "/" + programName()->toLower() + ".ini";
    *statusConfigPath() = dir + "/statusConfig.ini";
    *windowIconPath() = exe.absolutePath() + "/window.png";
    *supportPlayBackWnd() = 4;
}

} // namespace GlobalArg
