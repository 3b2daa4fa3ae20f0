// The world of the alarm tests: a real database with one device placed in a
// group, the devices and group tree models made as the start-up makes them
// (sessions over the fake device adapter, so nothing connects), the English
// texts of the build, the alarm list with its own configuration store, and
// fakes for the adapter and the sound.
#pragma once

#include <GroupTreeFixture.h>

#include <AlarmAdapter.h>
#include <CXmlLanguage.h>
#include <Model_Alarm.h>
#include <Model_Alarms.h>
#include <SoundPlayer.h>
#include <TQAlarmConfig.h>
#include <TQAlarmConfigModelMng.h>
#include <TQAlarmConfigStrategy.h>
#include <TQAppSettings.h>
#include <TQLog.h>
#include <TQAlarmLog.h>
#include <TQSeam.h>

#include <QFile>
#include <QMutex>
#include <QWaitCondition>

#include <atomic>
#include <cstring>
#include <memory>

class FakeAlarmAdapter : public AlarmAdapter
{
public:
    ~FakeAlarmAdapter() override
    {
        release();
        qDeleteAll(streams);
    }

    _TQ_PREVIEW_* startPreview(void* handle, const QTQNetPreviewParam* preview, const PlayPreviewParam*) override
    {
        if (refusePreview)
            return nullptr;
        previews.append(*preview);
        previewHandles.append(handle);
        auto* r = new _TQ_PREVIEW_{};
        r->play = reinterpret_cast<void*>(quintptr(0x100 + previews.size()));
        streams.append(r);
        return r;
    }
    void stopPreview(void*, _TQ_PREVIEW_* record) override
    {
        ++previewStops;
        streams.removeOne(record);
        delete record;
    }
    int startLocalRecord(void*, unsigned long, const TQLocalRecordParamEx* param) override
    {
        recordFiles.append(QString::fromUtf8(param->path));
        return recordResult;
    }
    int stopLocalRecord(void*, unsigned long, uint64_t&, uint64_t&) override
    {
        ++recordStops;
        return 0;
    }
    // On a worker: waits while stalled, then writes the picture.
    int deviceCapture(void* handle, const QTQNetDevCaptureParam* param) override
    {
        QMutexLocker lock(&mutex);
        captureHandles.append(handle);
        captureChannels.append(param->channel);
        std::memcpy(lastRequest, param->request, sizeof lastRequest);
        ++capturesEntered;
        while (stalled)
            released.wait(&mutex);
        if (captureResult != 0)
            return captureResult;
        QFile file(QString::fromUtf8(param->path));
        if (file.open(QIODevice::WriteOnly))
            file.write("jpeg");
        return 0;
    }
    void stall()
    {
        QMutexLocker lock(&mutex);
        stalled = true;
    }
    void release()
    {
        QMutexLocker lock(&mutex);
        stalled = false;
        released.wakeAll();
    }
    int entered()
    {
        QMutexLocker lock(&mutex);
        return capturesEntered;
    }

    QList<QTQNetPreviewParam> previews;
    QList<void*> previewHandles;
    QList<_TQ_PREVIEW_*> streams;
    int previewStops = 0;
    bool refusePreview = false;
    QStringList recordFiles;
    int recordResult = 0;
    int recordStops = 0;

    QMutex mutex;
    QWaitCondition released;
    bool stalled = false;
    int capturesEntered = 0;
    int captureResult = 0;
    QList<void*> captureHandles;
    QList<uint32_t> captureChannels;
    uint32_t lastRequest[2] = {};
};

class FakeAlarmSound : public SoundPlayer
{
public:
    bool isAvailable() const override { return true; }
    void playOnce(const QString& file) override { played.append(file); }
    QStringList played;
};

// The alarm log rows posted to the log writer, taken before the writer.
class AlarmLogSpy : public QObject
{
public:
    AlarmLogSpy()
    {
        connect(TQLog::instance(), &TQLog::writeLog, this, [this](TQLogStruct* r) {
            if (auto* a = qobject_cast<TQAlarmLog*>(r))
                rows.append(a->logType);
            delete r;
        });
    }
    QList<int> rows;
};

class AlarmWorld
{
public:
    explicit AlarmWorld(int channels)
    {
        InitXmlLanguage(qEnvironmentVariable("TQ_BUILD_DIR") + QStringLiteral("/bin/Language/ENU.xml"));
        deviceId = treefix::storeDevice(QStringLiteral("dev"), QStringLiteral("127.0.0.1"), 6001, quint32(channels));
        groupId = treefix::storeGroup(QStringLiteral("g"), 0);
        treefix::placeDevice(QStringLiteral("dev"), deviceId, groupId, 0, channels);
        makeServices();
        // A session handle for the snapshot's worker; the fake adapter takes
        // any. The device stays offline so that pop-ups start no video.
        device()->callGate()->open(static_cast<void*>(this));
        TQAppSettings* settings = TQAppSettings::instance();
        settings->filePicture.setValue(env.db->dir() + QStringLiteral("/pictures"));
        settings->fileVideo.setValue(env.db->dir() + QStringLiteral("/videos"));
        settings->soundMotionDetection.setValue(QStringLiteral("motion.wav"));
        settings->soundAlarmInput.setValue(QStringLiteral("input.wav"));
        settings->soundVideoException.setValue(QStringLiteral("loss.wav"));
    }

    // The models made again, as at the next start, with what runs between
    // (a new user logged in, rows stored meanwhile).
    template<typename Fn>
    void restart(Fn between)
    {
        alarms.reset();
        store.reset();
        device()->callGate()->closeAndWait();
        services.reset();
        between();
        makeServices();
        device()->callGate()->open(static_cast<void*>(this));
    }

    void makeServices()
    {
        services = std::make_unique<treefix::TreeServices>();
        store = std::make_unique<TQAlarmConfigModelMng>(groups());
        alarms = std::make_unique<Model_Alarms>();
        alarms->setConfigStore(store.get());
    }
    ~AlarmWorld()
    {
        alarms.reset();
        store.reset();
        device()->callGate()->closeAndWait();
        services.reset();
    }

    TQGroupsModel* groups() const { return services->groups(); }
    TQGroup* group() const { return groups()->toList().first(); }
    TQGroupDevice* groupDevice() const { return group()->toList()->first(); }
    TQDevice* device() const { return groupDevice()->getRealDevice(); }
    TQGroupChannel* channel(int i) const { return groupDevice()->getChannel(i); }

    void alarm(int channelNo, int state, ALARM_TYPE type = ALARM_MOTION)
    {
        qint32 record[2] = {channelNo, state};
        alarms->addAlarm(groupDevice(), reinterpret_cast<char*>(record), type);
    }
    void diskAlarm(unsigned char condition)
    {
        char record[8] = {char(condition)};
        alarms->addAlarm(groupDevice(), record, ALARM_DISK);
    }

    // A new strategy whose motion configuration is set by fn, given to the
    // channels.
    template<typename Fn>
    TQAlarmConfigStrategy* strategy(Fn fn, const QList<int>& channels)
    {
        TQAlarmConfigStrategy* s = store->addAlarmConfigStrategy(QStringLiteral("s"));
        for (TQAlarmConfig* c : store->getAlarmConfig(store->strategies().indexOf(s)))
            fn(c);
        for (int i : channels) {
            channel(i)->m_alarmStrategyID = s->ID;
            channel(i)->m_alarmStrategyChange = 1;
        }
        return s;
    }

    treefix::TreeTestEnv env;
    FakeAlarmAdapter adapter;
    FakeAlarmSound sound;
    TQSeamPart<AlarmAdapter> adapterPart{&adapter};
    TQSeamPart<SoundPlayer> soundPart{&sound};
    qint64 deviceId = -1;
    qint64 groupId = -1;
    std::unique_ptr<treefix::TreeServices> services;
    std::unique_ptr<TQAlarmConfigModelMng> store;
    std::unique_ptr<Model_Alarms> alarms;
};
