// Fixtures of the playback window and page tests: a fake adapter that hands
// out playback and group records and records every call, rights that allow
// or refuse, a device adapter that answers with a login reply of our
// choosing, settings in a folder of their own, and a toast recorder. The
// devices with channels built in memory are the live view's (TestDevice).
#pragma once

#include "PlaybackFixtures.h"
#include "ToastCounter.h"

#include <LiveTestSupport.h>
#include <PlaybackAdapter.h>
#include <PlaybackRights.h>

#include <CXmlLanguage.h>
#include <GlobalArg.h>
#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>
#include <TQDevice.h>
#include <TQDeviceAdapter.h>
#include <TQGroup.h>
#include <TQGroupChannel.h>
#include <TQGroupDevice.h>
#include <TQLoginReply.h>
#include <TQSeam.h>
#include <Widget_Popup.h>

#include <QApplication>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>

#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// Stands in for the network side. Calls note their arguments, most of them before deciding on an
// answer, so a refused start can be checked too. Tests steer it through the public fields and read
// trace() or the lists afterwards. Two locks divide the shared state: m_callsMutex guards calls
// and repositions, m_reposMutex the holding of repositions and their count. The other lists have
// no lock.
class FakePlaybackAdapter : public PlaybackAdapter
{
public:
    struct Call {
        QString what; // "start", "stop", "mode", "control", "repos", "group-create", ...
        QString text; // what and its arguments
    };
    // Calls come from the GUI thread and, for repositions, from the
    // window's worker.
    void add(const QString& what, const QString& args = QString())
    {
        // An entry without arguments is the bare word, such as "stop"; with arguments it reads
        // like "mode 2 1".
        std::lock_guard<std::mutex> lock(m_callsMutex);
        calls.append({what, args.isEmpty() ? what : what + QLatin1Char(' ') + args});
    }

    // Gives out a zeroed record that stays in `records` until the adapter is destroyed, so a
    // pointer is still valid after its playback was stopped.
    _TQ_PREVIEW_* newRecord()
    {
        auto r = std::make_unique<_TQ_PREVIEW_>();
        std::memset(r.get(), 0, sizeof(_TQ_PREVIEW_));
        // A made-up handle that tells records apart and is not to be dereferenced: the first is
        // 0x100, the second 0x101. Group records take numbers from the same row.
        r->play = reinterpret_cast<void*>(quintptr(0x100 + records.size()));
        records.push_back(std::move(r));
        return records.back().get();
    }

    int queryRecord(void* handle, const QTQNetQueryRecordParam* param) override
    {
        // Noted before the result is chosen, so failed queries are in the list too.
        queries.append(*param);
        if (queryResult != 0)
            return queryResult; // the device did not answer
        // Runs inside the call, before queryRecord() returns. A test can deliver its found
        // recordings from here, and they then arrive while the caller is still waiting for the
        // return value.
        if (onQuery)
            onQuery(handle, *param);
        return 0;
    }
    _TQ_PREVIEW_* startPlayback(void*, QTQNetRecordPlayParam* param, const PlayPreviewParam* play) override
    {
        // Copies of what the pointers refer to, as the caller's structures may be gone by the time
        // the test looks.
        starts.append(*param);
        previews.append(*play);
        add("start", QStringLiteral("%1 %2").arg(param->channel).arg(play->flags));
        return refuseStarts ? nullptr : newRecord();
    }
    // As the network library does, a stop returns a reposition that waits.
    void stopPlayback(void*, _TQ_PREVIEW_* record) override
    {
        // Written first, so that in the trace "stop" stands before the "repos" of a reposition
        // that this stop sets free.
        add("stop");
        releaseRepositions();
    }
    // After holdNextRepositions(), a reposition waits like one whose device
    // does not answer, until releaseRepositions().
    void reposition(void*, _TQ_PREVIEW_*, const ReposRecordDataReq* req) override
    {
        {
            // The count goes up before the wait, so a test can see through repositionsEntered()
            // that the worker has arrived and is held. The block ends before the other lock is
            // taken, so the two are not held together.
            std::unique_lock<std::mutex> lock(m_reposMutex);
            ++m_repositionsEntered;
            m_reposCond.wait(lock, [this] { return !m_holdRepositions; });
        }
        {
            // This block must close before add() below, which locks the same mutex; a std::mutex
            // can't be locked twice by one thread.
            std::lock_guard<std::mutex> lock(m_callsMutex);
            repositions.append(*req);
        }
        // The target as seconds of the day: 10:30:15 becomes 36000 + 1800 + 15 = 37815.
        add("repos", QString::number(req->start.hour * 3600 + req->start.minute * 60 + req->start.second));
    }
    // Holds every reposition that comes from now on, not just one, until releaseRepositions() or a
    // stop.
    void holdNextRepositions()
    {
        std::lock_guard<std::mutex> lock(m_reposMutex);
        m_holdRepositions = true;
    }
    void releaseRepositions()
    {
        {
            std::lock_guard<std::mutex> lock(m_reposMutex);
            m_holdRepositions = false;
        }
        // Wakes all waiting threads; each looks at the flag again before it goes on.
        m_reposCond.notify_all();
    }
    int repositionsEntered() const
    {
        std::lock_guard<std::mutex> lock(m_reposMutex);
        return m_repositionsEntered;
    }
    void playControl(void*, _TQ_PREVIEW_*, int command) override { add("control", QString::number(command)); }
    int setPlayMode(void*, unsigned long play, int mode, int value) override
    {
        add("mode", QStringLiteral("%1 %2").arg(mode).arg(value));
        // One entry for each "mode" call, in the same order, so the two can be matched by
        // position.
        modePlays.append(play);
        return 0;
    }
    uint64_t curPlayedTime(void*, unsigned long) override { return playedTime; }
    _TQ_PREVIEW_* createGroup(int, void*, QTQUserParam*) override
    {
        add("group-create");
        // Keeps the new group's record for the test to compare with. A refusal returns null and
        // leaves `group` as it was.
        return refuseGroup ? nullptr : (group = newRecord());
    }
    int startGroup(void*, _TQ_PREVIEW_*) override
    {
        add("group-start");
        return 0;
    }
    void stopGroup(void*, _TQ_PREVIEW_*) override { add("group-stop"); }
    int destroyGroup(void*, _TQ_PREVIEW_*) override
    {
        add("group-destroy");
        return 0;
    }
    int capture(void*, const QTQNetDevCaptureParam* param, unsigned long) override
    {
        // The path is taken as UTF-8 and copied into a string, so the caller's buffer need not
        // last.
        capturePaths.append(QString::fromUtf8(param->path));
        return 0;
    }
    int startClip(void*, unsigned long, const TQLocalRecordParamEx* param) override
    {
        clipPaths.append(QString::fromUtf8(param->path));
        add("clip-start");
        return 0;
    }
    int stopClip(void*, unsigned long, uint64_t&, uint64_t&) override
    {
        add("clip-stop");
        return 0;
    }
    int openSound(void*, unsigned long) override { return 0; }
    int registerDraw(void*, unsigned long, QTQDrawCallback callback, void*, QWidget*) override
    {
        // A null callback means that drawing is taken off. The call is noted even when refuseDraw
        // makes the result 1.
        add("draw", callback ? "on" : "off");
        return refuseDraw ? 1 : 0;
    }
    int setViewArea(void*, unsigned long, tagMYRECT& r, int width, int height) override
    {
        // Order in the trace: left, top, right, bottom, then width and height.
        add("area", QString("%1 %2 %3 %4 %5 %6").arg(r.left).arg(r.top).arg(r.right).arg(r.bottom).arg(width).arg(height));
        return 0;
    }
    int closeSound(void*, unsigned long) override { return 0; }
    _TQ_DOWNLOAD_* startDownload(void*, const QTQNetDownloadRecordParam* param) override
    {
        // Record and path are noted even if the download is then refused, so downloads can be
        // longer than downloadRecords.
        downloads.append(*param->record);
        downloadPaths.append(QString::fromUtf8(param->path));
        if (refuseDownloads)
            return nullptr;
        auto d = std::make_unique<_TQ_DOWNLOAD_>();
        std::memset(d.get(), 0, sizeof(_TQ_DOWNLOAD_));
        downloadRecords.push_back(std::move(d));
        return downloadRecords.back().get();
    }
    void stopDownload(void*, _TQ_DOWNLOAD_*) override { ++downloadStops; }

    // The calls of one kind, as "what a b".
    QStringList trace(const QStringList& kinds = {}) const
    {
        // The worker may be adding a call at this moment, so the list is read under the lock and a
        // copy is returned. Without any kinds given, all calls are returned in the order of their
        // arrival.
        std::lock_guard<std::mutex> lock(m_callsMutex);
        QStringList t;
        for (const Call& c : calls)
            if (kinds.isEmpty() || kinds.contains(c.what))
                t << c.text;
        return t;
    }

    // Held through pointers, so the records stay where they are when the vector grows.
    std::vector<std::unique_ptr<_TQ_PREVIEW_>> records;
    std::vector<std::unique_ptr<_TQ_DOWNLOAD_>> downloadRecords;
    QList<Call> calls;
    QList<QTQNetQueryRecordParam> queries;
    QList<QTQNetRecordPlayParam> starts;
    QList<PlayPreviewParam> previews;
    QList<ReposRecordDataReq> repositions;
    QList<unsigned long> modePlays;
    QStringList capturePaths;
    QStringList clipPaths;
    QList<RecordDetailRsp> downloads;
    QStringList downloadPaths;
    int downloadStops = 0;
    _TQ_PREVIEW_* group = nullptr;
    uint64_t playedTime = 0;
    bool refuseStarts = false;
    bool refuseGroup = false;
    bool refuseDownloads = false;
    bool refuseDraw = false;
    // Any value but 0 makes queryRecord() fail without calling onQuery.
    int queryResult = 0;
    std::function<void(void*, const QTQNetQueryRecordParam&)> onQuery;

private:
    // Mutable so that const functions such as trace() can lock.
    mutable std::mutex m_callsMutex;
    mutable std::mutex m_reposMutex;
    std::condition_variable m_reposCond;
    bool m_holdRepositions = false;
    int m_repositionsEntered = 0;
};

// Tests can switch off playback for the user as a whole and for single channels of the device;
// capture, recording and download are granted throughout.
class FakePlaybackRights : public PlaybackRights
{
public:
    bool userPlayback(const TQGroupChannel*) const override { return playback; }
    bool userCapture(const TQGroupChannel*) const override { return true; }
    bool userRecord(const TQGroupChannel*) const override { return true; }
    bool userDownload(const TQGroupChannel*) const override { return true; }
    bool devicePlayback(const TQGroupChannel* channel) const override
    {
        // A missing channel counts as number -1, so it is allowed unless a test puts -1 in the
        // list.
        return !deviceRefused.contains(channel ? channel->NO : -1);
    }
    bool playback = true;
    QList<int> deviceRefused; // channel numbers the device refuses
};

// Answers every login-reply read with `reply`.
class FakeDeviceAdapter : public TQDeviceAdapter
{
public:
    int GetDevInfo(void*, LoginRsp* out, int length) override
    {
        // Copies no more than the caller's buffer takes: a shorter length gets just the first
        // bytes of the reply.
        std::memcpy(out, reply.bytes(), size_t(qMin(length, int(TQLoginReply::Size))));
        return 0;
    }
    TQLoginReply reply;
};

// Settings, file folders and toasts in a folder of their own; made before
// anything reads them.
inline QTemporaryDir& playbackTestHome()
{
    // Static, so the folder lasts until the program ends and is then removed with its content.
    static QTemporaryDir home;
    static bool set = false;
    // The set-up runs on the first call; later calls just return the folder.
    if (!set) {
        set = true;
        // HOME and the settings path come before TQAppSettings::instance(), so that the settings
        // object is first asked for with both already pointing into the folder.
        qputenv("HOME", home.path().toUtf8());
        *GlobalArg::settingConfigPath() = home.filePath(QStringLiteral("playbacktest.ini"));
        TQAppSettings* s = TQAppSettings::instance();
        s->filePicture.setValue(home.filePath(QStringLiteral("picture")));
        s->fileVideo.setValue(home.filePath(QStringLiteral("video")));
        // Built after `home` and therefore destroyed before it, so the folder still exists while
        // the services shut down.
        static Model_ServiceLocator locator;
        locator.init();
        // Toasts show the texts of the build's language file.
        InitXmlLanguage(qEnvironmentVariable("TQ_BUILD_DIR") + QStringLiteral("/bin/Language/ENU.xml"));
    }
    return home;
}

