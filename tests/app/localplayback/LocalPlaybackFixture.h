// The local playback page offscreen over a real group tree and index: two
// devices with three channels and their record files, and a fake play
// library that records every play and control the page asks for.
#pragma once

#include "StorageTestSupport.h"

#include <GroupTreeFixture.h>

#include <LocalPlaybackAdapter.h>
#include <LocalStorageServices.h>
#include <TQLocalRecordFileInfo.h>
#include <TQSeam.h>
#include <TQTreeModel.h>
#include <TQUser.h>
#include <TqCalendar.h>
#include <Widget_local_Playback_Video.h>
#include <widget_local_playback.h>

#include <QFileInfo>
#include <QtTest>

#include <cstring>
#include <memory>

// Every play the page starts, by the surface it draws in.
class FakePlayLibrary : public LocalPlaybackAdapter
{
public:
    // What one startFileList() call was given and what was done to it afterwards. The handle the
    // page receives is a pointer to this record, which is why the methods below can cast it back.
    struct Play {
        QStringList files;
        QList<uint64_t> starts;
        uint32_t flags = 0;
        void* group = nullptr;
        void* user = nullptr;
        bool stopped = false;
        QList<uint64_t> seeks;
        // Modes set on this play alone; those set on the group go to groupModes.
        QList<int> modes;
        // Snapshots, clips, sound and zoom, in call order.
        QStringList calls;
    };

    // Reports that no times could be read and leaves both references untouched.
    bool readTimeRange(const QString&, uint64_t&, uint64_t&) override { return false; }
    void* startFileList(PlayPreviewParam* view, QTQLocalRecordPlayFileListParam* param) override
    {
        // The list owns the record through a shared pointer, so its address stays good as a handle
        // when the list grows. A stopped play stays in the list too, and tests can still look at
        // it.
        auto play = std::make_shared<Play>();
        for (int i = 0; i < param->count; ++i) {
            // Only the file name is kept, since the folder belongs to the test's environment and
            // differs from run to run.
            play->files << QFileInfo(QString::fromUtf8(param->files[i].path)).fileName();
            play->starts << param->files[i].startTime;
        }
        play->flags = view->flags;
        play->group = view->syncPlay;
        play->user = param->user;
        plays.append(play);
        // The number is taken after the append, so the first play gets 1 and none gets 0. The
        // other methods ignore it and go by the handle.
        param->play = (unsigned long)plays.size();
        return play.get();
    }
    void stop(void* handle) override { static_cast<Play*>(handle)->stopped = true; }
    int setPlayMode(void* handle, unsigned long, int mode, int) override
    {
        // The group's handle is not a Play, so it has to be told apart before the cast, or the
        // mode would be written into the wrong object.
        if (handle == &group)
            groupModes << mode;
        else
            static_cast<Play*>(handle)->modes << mode;
        return 0;
    }
    int setPlayTimePos(void* handle, unsigned long, uint64_t time) override
    {
        static_cast<Play*>(handle)->seeks << time;
        return 0;
    }
    // One clock for all plays, in microseconds. It does not run by itself; a test moves it by
    // setting playedTime.
    uint64_t curPlayedTime(void*, unsigned long) override { return playedTime; }
    int capture(void* handle, const QTQNetDevCaptureParam* param, unsigned long) override
    {
        // Reads the first eight bytes of the request as two 32-bit numbers, so at least that much
        // must be there. A path ending in x.png with the numbers 3 and 4 is noted as "capture
        // x.png 3 4".
        uint32_t request[2];
        std::memcpy(request, param->request, sizeof request);
        static_cast<Play*>(handle)->calls << QStringLiteral("capture %1 %2 %3")
                                                 .arg(QFileInfo(QString::fromUtf8(param->path)).fileName())
                                                 .arg(request[0])
                                                 .arg(request[1]);
        // The call is noted before the result is given, so a test that sets a failure can still
        // see that the page tried. Clips and drawing work the same way.
        return captureResult;
    }
    int startClip(void* handle, unsigned long, const TQLocalRecordParamEx* param) override
    {
        static_cast<Play*>(handle)->calls << QStringLiteral("clip %1").arg(QFileInfo(QString::fromUtf8(param->path)).fileName());
        return clipStartResult;
    }
    int stopClip(void* handle, unsigned long) override
    {
        static_cast<Play*>(handle)->calls << QStringLiteral("clip stop");
        return clipStopResult;
    }
    int openSound(void* handle, unsigned long) override
    {
        static_cast<Play*>(handle)->calls << QStringLiteral("sound on");
        return 0;
    }
    int closeSound(void* handle, unsigned long) override
    {
        static_cast<Play*>(handle)->calls << QStringLiteral("sound off");
        return 0;
    }
    int setVolume(void* handle, unsigned long, int volume) override
    {
        static_cast<Play*>(handle)->calls << QStringLiteral("volume %1").arg(volume);
        return 0;
    }
    int registerDraw(void* handle, unsigned long, QTQDrawCallback callback, void*, void*) override
    {
        // A null callback means that drawing is given up again. With refuseDraw set the answer is
        // 1, but the attempt is in the list all the same.
        static_cast<Play*>(handle)->calls << QString::fromLatin1(callback ? "draw on" : "draw off");
        return refuseDraw ? 1 : 0;
    }
    int setViewArea(void* handle, unsigned long, tagMYRECT& r, int width, int height) override
    {
        // The rectangle comes first, then the surface: the upper left quarter of 800 by 600 reads
        // "area 0 0 400 300 800 600".
        static_cast<Play*>(handle)->calls
            << QStringLiteral("area %1 %2 %3 %4 %5 %6").arg(r.left).arg(r.top).arg(r.right).arg(r.bottom).arg(width).arg(height);
        return 0;
    }
    _TQ_PREVIEW_* createGroup(void*& handle, QTQUserParam*) override
    {
        // There is a single group object, used both as the handle and as the returned view; its
        // address is what setPlayMode() looks for. Creating it twice gives the same object, and
        // only the count grows.
        handle = &group;
        group.play = &group;
        ++groups;
        return &group;
    }
    // Returns the running count, so the first start answers 1, not 0 as most calls here do.
    int startGroup(void*, _TQ_PREVIEW_*) override { return ++groupStarts; }
    void stopGroup(void*, _TQ_PREVIEW_*) override { ++groupStops; }
    void destroyGroup(void*& handle, _TQ_PREVIEW_*) override
    {
        handle = nullptr;
        // The count goes up in createGroup() and down here, so zero at the end of a test means
        // that every group made was also destroyed.
        --groups;
    }

    // In the order started, so the last entry is the newest play.
    QList<std::shared_ptr<Play>> plays;
    _TQ_PREVIEW_ group{};
    int groups = 0;
    int groupStarts = 0;
    int groupStops = 0;
    QList<int> groupModes;
    // 2024-05-05 08:30:00 UTC
    uint64_t playedTime = 1714897800ull * 1000000;
    // The answers a test can choose for the calls above; the default of 0 lets them succeed.
    int captureResult = 0;
    int clipStartResult = 0;
    int clipStopResult = 0;
    bool refuseDraw = false;
};


// A test calls setUp() before anything else and tearDown() at its end; the helpers use the
// environment and the tree, which exist only in between. The same fixture can be set up again for
// the next test.
class LocalPlaybackFixture
{
public:
    // Channels Cam 1 and Cam 2 of "NVR-A" and Door of "Gate"; files on
    // 5 May 2024 for each (two for Cam 1) and one on 6 May for Door; the
    // page's day is 5 May. Without the fake, the play library plays.
    void setUp(bool fakePlay = true);
    void tearDown();

    QString file(const QString& name) const { return m_env->db->dir() + QStringLiteral("/rec/") + name; }
    // A file of `seconds` from start ("yyyyMMdd hh:mm:ss").
    TQLocalRecordFileInfoPtr addFile(const QString& name, qint64 device, qint64 channel, const QString& start,
                                     int seconds = 600);
    void tick(qint64 channelId);
    Widget_local_Playback_Video* win(int i) const { return m_page->window(i); }
    QModelIndex treeIndex(qint64 id) const;

    std::unique_ptr<treefix::TreeTestEnv> m_env;
    std::unique_ptr<treefix::TreeServices> m_services;
    std::unique_ptr<FakeDiskSpace> m_space;
    std::unique_ptr<TQTreeModel> m_tree;
    std::unique_ptr<widget_local_playback> m_page;
    // Held by value and not cleared in tearDown(), so its records can be read even after the page
    // is gone. It is declared before m_playPart, which keeps its address.
    FakePlayLibrary m_play;
    std::unique_ptr<TQSeamPart<LocalPlaybackAdapter>> m_playPart;
    qint64 m_nvr = 0, m_gate = 0, m_cam1 = 0, m_cam2 = 0, m_door = 0;
};

inline void LocalPlaybackFixture::setUp(bool fakePlay)
{
    using namespace treefix;
    // Drops the plays, counts and chosen results of the previous test. The object stays at the
    // same address, so this has to happen before a page holds handles from it.
    m_play = FakePlayLibrary();
    if (fakePlay)
        m_playPart = std::make_unique<TQSeamPart<LocalPlaybackAdapter>>(&m_play);
    m_env = std::make_unique<TreeTestEnv>();
    LocalStorageServices::install();
    // Both devices are put in the group "Lobby". The ids returned are kept, because addFile() and
    // treeIndex() find devices and channels by them and not by name.
    const qint64 d1 = storeDevice("NVR", "10.0.0.1", 5000, 2);
    const qint64 d2 = storeDevice("Cam", "10.0.0.2", 5000, 1);
    const qint64 lobby = storeGroup("Lobby", 0);
    m_nvr = storeGroupDevice("NVR-A", d1, lobby, 0);
    m_cam1 = storeChannel("Cam 1", m_nvr, 0, 0);
    m_cam2 = storeChannel("Cam 2", m_nvr, 1, 1);
    m_gate = storeGroupDevice("Gate", d2, lobby, 1);
    m_door = storeChannel("Door", m_gate, 0, 0);
    m_services = std::make_unique<TreeServices>();
    auto* user = new TQUser;
    user->Type = TQUser::SuperUser;
    Model_ServiceLocator::setCurUser(user);
    m_space = std::make_unique<FakeDiskSpace>();
    m_tree = std::make_unique<TQTreeModel>(m_space.get());
    m_tree->update();
    // The files can only be added once the tree exists, as addFile() hands each one to it. Without
    // a length they last 600 s, so this one runs from 08:00:00 to 08:10:00 and leaves a gap before
    // the next at 09:00:00.
    addFile("cam1a.rf", m_nvr, m_cam1, "20240505 08:00:00");
    addFile("cam1b.rf", m_nvr, m_cam1, "20240505 09:00:00");
    addFile("cam2.rf", m_nvr, m_cam2, "20240505 10:00:00");
    addFile("door.rf", m_gate, m_door, "20240505 11:00:00");
    addFile("door6.rf", m_gate, m_door, "20240506 11:00:00");
    m_page = std::make_unique<widget_local_playback>(nullptr, m_tree.get());
    // Choosing the day comes last, when the files are in the tree; door6.rf lies on the following
    // day and so outside the selection.
    m_page->calendar()->setSelectDate(QDate(2024, 5, 5));
}

inline void LocalPlaybackFixture::tearDown()
{
    using namespace treefix;
    // The page goes first, as it works on the tree by plain pointer. The play part goes last, so
    // whatever the page still stops while it is destroyed reaches the fake. The disk space object
    // stays until the next setUp() replaces it, after the tree that points to it is gone.
    m_page.reset();
    m_tree.reset();
    Model_ServiceLocator::setCurUser(nullptr);
    m_services.reset();
    m_env.reset();
    m_playPart.reset();
}

inline TQLocalRecordFileInfoPtr LocalPlaybackFixture::addFile(const QString& name, qint64 device, qint64 channel,
                                                              const QString& start, int seconds)
{
    // The entry gets a file on disk at its path, but its times are set by hand below, as nothing
    // is read from the file.
    touch(file(name));
    auto entry = TQLocalRecordFileInfoPtr::create();
    entry->GroupDevId = device;
    entry->ChannelId = channel;
    entry->filePath = file(name);
    entry->SaveTime = QDateTime::fromString(start, QStringLiteral("yyyyMMdd hh:mm:ss"));
    TQLocalRecordFileInfo::Times t;
    t.start = entry->SaveTime;
    // The end is derived from the start, so an entry cannot end before it begins unless a negative
    // length is passed.
    t.end = t.start.addSecs(seconds);
    t.valid = true;
    entry->setTimes(t);
    m_tree->addRecordFile(entry);
    return entry;
}

// Walks groups, devices and channels and compares the id with channels only. An id that no channel
// has gives an invalid index.
inline QModelIndex LocalPlaybackFixture::treeIndex(qint64 id) const
{
    using namespace treefix;
    for (TQGroup* g : m_tree->localGroups())
        for (TQGroupDevice* d : g->devices())
            for (TQGroupChannel* c : d->m_channels)
                if (c->ID == id)
                    return m_tree->indexFromObjectPoint(c);
    return QModelIndex();
}

inline void LocalPlaybackFixture::tick(qint64 channelId)
{
    using namespace treefix;
    // 2 is the value of Qt::Checked. A failed QVERIFY marks the test as failed but returns only
    // from this function, so the calling test goes on.
    QVERIFY(m_tree->setData(treeIndex(channelId), 2, TQTreeModel::CheckRole));
}

