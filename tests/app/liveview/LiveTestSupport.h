// Fixtures of the live-view tests: a fake adapter that hands out preview
// records and records every call, rights that allow or refuse, a toast
// recorder, settings in a temporary folder, and devices with group devices
// and channels built in memory (no database, no session).
#pragma once

#include <LiveAdapter.h>
#include <LiveDeviceSender.h>
#include <LiveRights.h>
#include <LiveToast.h>
#include <QTQAdapter.h>

#include <GlobalArg.h>
#include <TQAppSettings.h>
#include <TQSeam.h>
#include <TQDevice.h>
#include <TQDeviceCallGate.h>
#include <TQGroup.h>
#include <TQGroupChannel.h>
#include <TQGroupDevice.h>

#include <QList>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QWidget>

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class FakeLiveAdapter : public LiveAdapter
{
public:
    struct Start
    {
        void* handle;
        QTQNetPreviewParam preview;
        QWidget* widget;
    };
    struct Report
    {
        void* handle;
        uint16_t type;
        QByteArray body;
        QObject* receiver = nullptr;
        void* user = nullptr;
    };

    _TQ_PREVIEW_* startPreview(void* handle, const QTQNetPreviewParam* preview,
                               const PlayPreviewParam* play) override
    {
        starts.append({handle, *preview, play->widget});
        if (refuseStarts)
            return nullptr;
        if (makeViews && play->widget) {
            // As the play SDK does: a view of its own in the surface.
            auto* view = new QWidget(play->widget);
            view->setObjectName(QStringLiteral("view%1").arg(starts.size()));
            view->show();
        }
        auto record = std::make_unique<_TQ_PREVIEW_>();
        std::memset(record.get(), 0, sizeof(_TQ_PREVIEW_));
        record->play = reinterpret_cast<void*>(quintptr(0x100 + starts.size()));
        _TQ_PREVIEW_* r = record.get();
        std::lock_guard<std::mutex> lock(streamsMutex);
        // As the network library does: a second start of a stream still
        // running joins it.
        for (_TQ_PREVIEW_* running : live) {
            const int i = int(reinterpret_cast<quintptr>(running->play)) - 0x101;
            const Start& s = starts.at(i);
            if ((play->flags & QTQPreviewKeyFrameApart) && s.handle == handle
                && s.preview.channel == preview->channel && s.preview.type == preview->type)
                r->flags = QTQPreviewJoined;
        }
        live.append(r);
        records.push_back(std::move(record));
        return r;
    }
    // Called on the thread of runBlocking's jobs.
    void stopPreview(void*, _TQ_PREVIEW_* record) override
    {
        if (onStop)
            onStop(record);
        std::lock_guard<std::mutex> lock(streamsMutex);
        stops.append(record);
        live.removeAll(record);
    }
    void leavePreview(void*, _TQ_PREVIEW_* record) override
    {
        std::lock_guard<std::mutex> lock(streamsMutex);
        leaves.append(record);
    }
    // At once by default; kept for runHeldJobs() with holdJobs; on the live
    // view's own workers with realWorkers.
    void runBlocking(std::function<void()> job) override
    {
        if (realWorkers)
            LiveAdapter::runBlocking(std::move(job));
        else if (holdJobs)
            heldJobs.push_back(std::move(job));
        else
            job();
    }
    void runHeldJobs()
    {
        std::vector<std::function<void()>> jobs;
        jobs.swap(heldJobs);
        for (auto& job : jobs)
            job();
    }
    QList<_TQ_PREVIEW_*> stoppedStreams()
    {
        std::lock_guard<std::mutex> lock(streamsMutex);
        return stops;
    }
    uint64_t curPlayedTime(void*, unsigned long) override { return playedTime; }
    int capture(void*, const QTQNetDevCaptureParam* param, unsigned long) override
    {
        capturePaths.append(QString::fromUtf8(param->path));
        return captureResult;
    }
    int startLocalRecord(void*, unsigned long, const TQLocalRecordParamEx* param) override
    {
        recordPaths.append(QString::fromUtf8(param->path));
        recordKinds.append(param->option1);
        return recordResult;
    }
    int stopLocalRecord(void*, unsigned long, uint64_t& first, uint64_t& last) override
    {
        ++recordStops;
        first = stopFirst;
        last = stopLast;
        return 0;
    }
    int switchRecordFile(void*, unsigned long, const TQLocalRecordParam*) override { return 0; }
    int openSound(void*, unsigned long play) override
    {
        soundOpens.append(play);
        return 0;
    }
    int closeSound(void*, unsigned long play) override
    {
        soundCloses.append(play);
        return 0;
    }
    int setOsd(void*, unsigned long, int slot, __osd_info_t* item) override
    {
        osd.append({slot, *item});
        return 0;
    }
    int removeOsd(void*, unsigned long, int slot) override
    {
        osdRemoved.append(slot);
        return 0;
    }
    int displayScale(void*, unsigned long, int mode) override
    {
        scales.append(mode);
        return 0;
    }
    int queryParam(void*, const TQNetQueryParamParam* param) override
    {
        queries.append(*param);
        queryRequests.append(QByteArray(static_cast<const char*>(param->request), 36));
        if (queryResult == 0 && param->itemCallback)
            param->itemCallback(colourReply, param->userParam);
        return queryResult;
    }
    int setParam(void*, const TQNetSetParamParam* param) override
    {
        if (param->list) {
            sets.append(QByteArray(static_cast<const char*>(param->list), 16));
        } else if (param->param) {
            // A self-sized record: its first word holds its size.
            uint32_t size = 0;
            std::memcpy(&size, param->param, sizeof size);
            sets.append(QByteArray(static_cast<const char*>(param->param), int(size)));
        }
        return setResult;
    }
    int queryParamEx(void*, const TQNetQueryParamParamEx* param) override
    {
        queryExThread = QThread::currentThread();
        if (onQueryEx)
            onQueryEx();
        queryExTypes.append(param->paramType);
        if (queryExResult == 0 && param->param)
            std::memcpy(param->param, queryExReply.constData(),
                        size_t(qMin(int(param->paramSize), int(queryExReply.size()))));
        return queryExResult;
    }
    int remoteTest(void* handle, const QTQNetRemoteTestParam* param) override
    {
        // Called by the devices' senders, each on a worker of its own.
        std::lock_guard<std::mutex> lock(streamsMutex);
        reports.append({handle, param->msgType, QByteArray(static_cast<const char*>(param->data), int(param->length)),
                        param->receiver, param->user});
        return remoteTestResult;
    }
    void clearDecodeShortage() override { ++shortageClears; }
    int registerDrawFun(void* handle, unsigned long play, QTQDrawCallback callback, void* user,
                        QWidget* surface) override
    {
        drawFuns.append({handle, play, callback, user, surface});
        return drawFunResult;
    }
    int setViewArea(void*, unsigned long play, const tagMYRECT& area, int width, int height) override
    {
        viewAreas.append({play, QRect(QPoint(area.left, area.top), QPoint(area.right, area.bottom)),
                          QSize(width, height)});
        return 0;
    }
    void remoteTestStop(void* handle, int type) override { testStops.append({handle, type}); }
    void simpleCmd(void* handle, int subtype, int type, void* data, int length) override
    {
        std::lock_guard<std::mutex> lock(streamsMutex);
        commands.append({handle, subtype, type,
                         data ? QByteArray(static_cast<const char*>(data), length) : QByteArray()});
    }
    int askJoinKeyFrame(void* handle, const QTQNetPreviewParam* preview) override
    {
        std::lock_guard<std::mutex> lock(streamsMutex);
        keyFrames.append({handle, *preview, nullptr});
        return 0;
    }
    int ptzControl(void* handle, uint32_t command, const PTZControlReq* req) override
    {
        std::lock_guard<std::mutex> lock(streamsMutex);
        ptz.append({handle, command, QByteArray(reinterpret_cast<const char*>(req), int(sizeof *req))});
        return ptzResult;
    }

    QList<Start> starts;
    // Written by stops on workers under streamsMutex (with realWorkers).
    std::mutex streamsMutex;
    QList<_TQ_PREVIEW_*> stops;
    QList<_TQ_PREVIEW_*> leaves; // receivers withdrawn before a stop was handed over
    QList<_TQ_PREVIEW_*> live; // started and not stopped
    std::vector<std::unique_ptr<_TQ_PREVIEW_>> records;
    bool holdJobs = false;
    bool realWorkers = false;
    bool makeViews = false;
    std::vector<std::function<void()>> heldJobs;
    std::function<void(_TQ_PREVIEW_*)> onStop;
    bool refuseStarts = false;
    uint64_t playedTime = 0;
    int captureResult = 0;
    int recordResult = 0;
    uint64_t stopFirst = 1;
    uint64_t stopLast = 2;
    int recordStops = 0;
    QStringList capturePaths, recordPaths;
    QList<uint32_t> recordKinds;
    QList<unsigned long> soundOpens, soundCloses;
    QList<QPair<int, __osd_info_t>> osd;
    QList<int> osdRemoved;
    QList<int> scales;
    QList<TQNetQueryParamParam> queries;
    QList<QByteArray> queryRequests;
    unsigned char colourReply[16] = {16, 0, 0, 0, 0, 0, 0, 0, 10, 20, 30, 40, 0, 50, 0x07, 0};
    int queryResult = 0;
    QList<QByteArray> sets;
    int setResult = 0;
    QList<uint32_t> queryExTypes;
    QByteArray queryExReply;
    int queryExResult = 0;
    std::function<void()> onQueryEx; // runs where the query runs, before it answers
    std::atomic<QThread*> queryExThread{nullptr};
    QList<Report> reports;
    QList<Start> keyFrames; // askJoinKeyFrame's requests
    int shortageClears = 0;
    struct Ptz
    {
        void* handle;
        uint32_t command;
        QByteArray body;
    };
    QList<Ptz> ptz;
    int ptzResult = 0;
    struct DrawFun
    {
        void* handle;
        unsigned long play;
        QTQDrawCallback callback; // null: removed
        void* user;
        QWidget* surface;
    };
    QList<DrawFun> drawFuns;
    int drawFunResult = 0;
    struct ViewArea
    {
        unsigned long play;
        QRect area; // all zero with no size: the whole picture
        QSize size;
    };
    QList<ViewArea> viewAreas;
    int remoteTestResult = 0;
    QList<QPair<void*, int>> testStops;
    struct Command
    {
        void* handle;
        int subtype;
        int type;
        QByteArray body;
    };
    QList<Command> commands;
};

class FakeLiveRights : public LiveRights
{
public:
    bool userLiveView(const TQGroupChannel*) const override { return live; }
    bool userCapture(const TQGroupChannel*) const override { return capture; }
    bool userRecord(const TQGroupChannel*) const override { return record; }
    bool userPtz(const TQGroupChannel*) const override { return ptz; }
    bool userDevConfig(const TQDevice*) const override { return devConfig; }
    bool userDevOperation() const override { return devOperation; }
    bool deviceLiveView(const TQGroupChannel* channel) const override
    {
        return !refusedChannels.contains(channel);
    }

    bool live = true, capture = true, record = true, ptz = true;
    bool devConfig = true, devOperation = true;
    QList<const TQGroupChannel*> refusedChannels;
};

// What one test function of the wall and tile tests works with: the fake
// adapter and rights as the live view's parts, and a group for its devices.
// Made in init() and dropped in cleanup(), so each function starts afresh;
// the group goes first, while its devices can still reach the fakes.
struct LiveFakes
{
    FakeLiveAdapter adapter;
    FakeLiveRights rights;
    TQSeamPart<LiveAdapter> adapterPart{&adapter};
    TQSeamPart<LiveRights> rightsPart{&rights};
    TQGroup group{QStringLiteral("g"), 0, nullptr};
};

// Every toast shown, in order.
struct ToastLog
{
    ToastLog()
    {
        LiveToast::setSink([this](const QString& text, int kind, int) {
            texts.append(text);
            kinds.append(kind);
        });
    }
    ~ToastLog() { LiveToast::setSink(nullptr); }
    QStringList texts;
    QList<int> kinds;
};

// Settings in a folder of their own; made before anything reads them.
inline QTemporaryDir& liveTestHome()
{
    static QTemporaryDir home;
    static bool set = false;
    if (!set) {
        set = true;
        qputenv("HOME", home.path().toUtf8());
        *GlobalArg::settingConfigPath() = home.filePath(QStringLiteral("livetest.ini"));
        TQAppSettings* s = TQAppSettings::instance();
        s->filePicture.setValue(home.filePath(QStringLiteral("picture")));
        s->fileVideo.setValue(home.filePath(QStringLiteral("video")));
    }
    return home;
}

// One online device placed in a group with count channels, all closed and
// openable, each knowing its device.
struct TestDevice
{
    TestDevice(TQGroup* group, qint64 id, int count, TQDevice::STATUS status = TQDevice::DEV_ONLINE)
    {
        device = new TQDevice;
        device->ID = id;
        device->Name = QStringLiteral("dev%1").arg(id);
        device->setDevStatus(status);
        groupDevice = new TQGroupDevice(device, 0, group);
        groupDevice->ID = id * 10;
        if (group)
            group->toList()->append(groupDevice);
        groupDevice->cerateGroupChannels(uint(count), groupDevice);
        qint64 next = id * 1000;
        for (TQGroupChannel* ch : *groupDevice->getChannels()) {
            ch->m_device = device;
            ch->ID = next++;
            ch->Name = QStringLiteral("ch%1").arg(ch->NO + 1);
            ch->setPreviewStatus(status == TQDevice::DEV_ONLINE ? TQGroupChannel::ClosedOnline
                                                                 : TQGroupChannel::ClosedOffline,
                                 false);
        }
    }
    ~TestDevice()
    {
        if (!groupDevice->parent())
            delete groupDevice;
        delete device;
    }
    TQGroupChannel* channel(int i) const { return groupDevice->getChannel(i); }
    QList<TQGroupChannel*> channels() const { return *groupDevice->getChannels(); }

    // The device as the operator stores the simulator's device at port on
    // loopback.
    void storeSimulatorAt(quint16 port)
    {
        device->Address = QStringLiteral("127.0.0.1");
        device->Port = port;
        device->User = QStringLiteral("admin");
        device->Password = QStringLiteral("sim-pass");
        device->ChannelNum = quint32(channels().size());
    }
    // Logs in to the simulator's device at port; true once it is online.
    bool logInAt(quint16 port)
    {
        storeSimulatorAt(port);
        device->login();
        return QTest::qWaitFor([this] { return device->devStatus() == TQDevice::DEV_ONLINE; }, 15000);
    }
    // Every channel closed and openable, as the tree shows them once the
    // device is online.
    void openable()
    {
        for (TQGroupChannel* ch : channels())
            ch->setPreviewStatus(TQGroupChannel::ClosedOnline, false);
    }

    TQDevice* device;
    TQGroupDevice* groupDevice;
};

// The device takes requests through its call gate, as with a session whose
// handle is a stand-in.
inline void openSession(TQDevice* device, void* handle = reinterpret_cast<void*>(0x77))
{
    device->callGate()->open(handle);
}

// Waits until what the live view handed the device's sender has run.
inline bool sentAll(TQDevice* device)
{
    LiveDeviceSender* sender = LiveDeviceSender::of(device);
    return QTest::qWaitFor([sender] { return sender->idle(); }, 10000);
}

// The three words of a 44-byte PTZ body.
inline QList<uint32_t> ptzWords(const QByteArray& body)
{
    QList<uint32_t> out;
    for (int i = 0; i < 3; ++i) {
        uint32_t w = 0;
        std::memcpy(&w, body.constData() + 4 * i, 4);
        out.append(w);
    }
    return out;
}

// The device grants the PTZ right on its first 32 channels, as its login
// reply's right block would.
inline void grantDevicePtz(TQDevice* device)
{
    auto* rights = const_cast<uchar*>(device->devRemoteRight());
    rights[23] = 1;
    std::memset(rights + 16, 0xff, 4);
}

// Releases the SDKs a test started, once the stream stops the live view
// handed to workers have ended: a stop still running would wait for decode
// work that the released play library no longer runs.
inline void releaseLiveSdk()
{
    LiveAdapter::waitForBlockingJobs();
    QTQAdapterRelease();
}
