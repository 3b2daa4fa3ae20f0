// Fixtures of the local storage tests: a home folder of the test's own with
// its settings file, channels placed in group devices without a database,
// and volumes of any size.
#pragma once

#include <CXmlLanguage.h>
#include <GlobalArg.h>
#include <TQAppSettings.h>
#include <TQDevice.h>
#include <TQDiskSpace.h>
#include <TQGroup.h>
#include <TQGroupChannel.h>
#include <TQGroupDevice.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>

#include <memory>

// HOME, the program name, the settings file and the picture and video
// folders, set once per test process before anything reads them.
inline QTemporaryDir& storageTestHome()
{
    static QTemporaryDir home;
    static bool set = false;
    if (!set) {
        set = true;
        qputenv("HOME", home.path().toUtf8());
        *GlobalArg::programName() = QStringLiteral("tqcms");
        *GlobalArg::settingConfigPath() = home.filePath(QStringLiteral("tqcms.ini"));
        TQAppSettings* s = TQAppSettings::instance();
        s->filePicture.setValue(home.filePath(QStringLiteral("picture")));
        s->fileVideo.setValue(home.filePath(QStringLiteral("video")));
    }
    return home;
}

// A channel of a group device of a group, with ids and numbers of the
// caller's choice; the objects are the test's.
struct PlacedChannel
{
    PlacedChannel(const QString& deviceName, qint64 deviceId, ushort no, qint64 channelId, int factoryType = 0)
        : group(std::make_unique<TQGroup>(QStringLiteral("G"), 0, nullptr))
        , device(std::make_unique<TQDevice>())
    {
        device->FactoryType = factoryType;
        groupDevice = new TQGroupDevice(deviceName, int(deviceId), group.get());
        groupDevice->ID = deviceId;
        group->toList()->append(groupDevice);
        channel = new TQGroupChannel(QStringLiteral("ch"), no, deviceId, no, groupDevice);
        channel->ID = channelId;
        channel->m_device = device.get();
        groupDevice->getChannels()->append(channel);
    }

    std::unique_ptr<TQGroup> group; // owns the group device and the channel
    std::unique_ptr<TQDevice> device;
    TQGroupDevice* groupDevice = nullptr;
    TQGroupChannel* channel = nullptr;
};

// Volumes of given sizes: a path measures as the space set for it, or as
// the default; paths marked missing cannot be measured.
class FakeDiskSpace : public TQDiskSpace
{
public:
    bool measure(const QString& path, Space& space) const override
    {
        ++queries;
        if (failing || missing.contains(path))
            return false;
        space = volumes.value(path, fallback);
        return true;
    }

    static Space mb(quint64 total, quint64 free)
    {
        Space s;
        s.totalMB = total;
        s.freeMB = free;
        return s;
    }

    Space fallback = mb(100000, 20000);
    QHash<QString, Space> volumes;
    QSet<QString> missing;
    bool failing = false;
    mutable int queries = 0;
};

// The program's English texts, as the build makes them.
inline bool loadEnglishTexts()
{
    InitXmlLanguage(qEnvironmentVariable("TQ_BUILD_DIR") + QStringLiteral("/bin/Language/ENU.xml"));
    return !LoadStringFromID(75).isEmpty();
}

inline bool touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly);
}
