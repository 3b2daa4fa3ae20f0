// Fixtures of the recording worker tests: a clock the test sets, streams
// that the test feeds with frame times and whose record starts and stops
// it decides, and one strategy with a channel of a device that is online.
#pragma once

#include <DeviceTestSupport.h>
#include <FileSearch.h>
#include <GroupTreeFixture.h>
#include <StorageTestSupport.h>

#include <LocalRecordAdapter.h>
#include <TQClock.h>
#include <TQLocalRecordFileInfosMng.h>
#include <TQLocalRecordOperator.h>
#include <TQLocalRecordStrategy.h>
#include <TQLocalRecordStrategyTime.h>
#include <TQRecordScheModelManager.h>
#include <TQSeam.h>
#include <TQStorageLimits.h>
#include <TQTreeModel.h>

#include <QListWidget>
#include <QMutex>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class SetClock : public TQClock
{
public:
    QDateTime now() const override
    {
        QMutexLocker lock(&m_mutex);
        return m_now;
    }
    void set(const QDateTime& t)
    {
        QMutexLocker lock(&m_mutex);
        m_now = t;
    }

private:
    mutable QMutex m_mutex;
    QDateTime m_now{QDate(2024, 3, 5), QTime(10, 15)};
};

// Streams of the test's making. Frame times are set per channel number;
// every call is logged.
class FakeStreams : public LocalRecordAdapter
{
public:
    _TQ_PREVIEW_* startPreview(void* handle, const QTQNetPreviewParam* preview, const PlayPreviewParam* play) override
    {
        if (duringOpen)
            duringOpen();
        QMutexLocker lock(&mutex);
        log << QStringLiteral("open %1 type %2 mode %3 widget %4")
                   .arg(preview->channel)
                   .arg(preview->type)
                   .arg(preview->previewMode)
                   .arg(play->widget ? 1 : 0);
        if (refuseStreams || !handle)
            return nullptr;
        auto* record = new _TQ_PREVIEW_{};
        record->play = reinterpret_cast<void*>(quintptr(0x100 + ++made));
        record->receiver = preview->receiver;
        record->user = preview->user;
        channelOf[record->play] = preview->channel;
        recordOf[preview->channel] = record;
        return record;
    }
    void stopPreview(void*, _TQ_PREVIEW_* record) override
    {
        QMutexLocker lock(&mutex);
        log << QStringLiteral("close %1").arg(channelOf[record->play]);
        delete record;
    }
    uint64_t curPlayedTime(void*, unsigned long play) override
    {
        QMutexLocker lock(&mutex);
        return frameTime.value(channelOf[reinterpret_cast<void*>(play)]);
    }
    int startLocalRecord(void*, unsigned long play, const TQLocalRecordParamEx* param) override
    {
        QMutexLocker lock(&mutex);
        files << QString::fromUtf8(param->path);
        pictures << QString::fromUtf8(param->picturePath);
        log << QStringLiteral("record %1").arg(channelOf[reinterpret_cast<void*>(play)]);
        return startResult;
    }
    int stopLocalRecord(void*, unsigned long play, uint64_t& first, uint64_t& last) override
    {
        QMutexLocker lock(&mutex);
        log << QStringLiteral("stop %1").arg(channelOf[reinterpret_cast<void*>(play)]);
        first = stopFirst;
        last = stopLast;
        return stopResult;
    }
    QStringList takeLog()
    {
        QMutexLocker lock(&mutex);
        QStringList l;
        l.swap(log);
        return l;
    }

    // Runs as a stream is asked for, before it is made.
    std::function<void()> duringOpen;
    QMutex mutex;
    QMap<uint32_t, quint64> frameTime;
    bool refuseStreams = false;
    int startResult = 0;
    int stopResult = 0;
    quint64 stopFirst = 1709633700000000ull; // 2024-03-05 10:15:00
    quint64 stopLast = 1709633760000000ull;
    int made = 0;
    std::map<void*, uint32_t> channelOf;
    QMap<uint32_t, _TQ_PREVIEW_*> recordOf; // the newest stream of each channel
    QStringList log, files, pictures;
};

// Microseconds since 1970 of a time's own fields.
inline quint64 frameUs(const QDateTime& t)
{
    return quint64(QDateTime(t.date(), t.time(), Qt::UTC).toMSecsSinceEpoch()) * 1000;
}

// The world of one worker test: a database, the process's save path on a
// volume of any size, a strategy listed and recording every day from
// 10:00 to 10:30, and channels of online devices. With fakes, the devices
// and streams are the test's; without, the real adapter's.
class WorkerWorld
{
public:
    explicit WorkerWorld(bool fakes = true)
    {
        if (fakes) {
            devicesPart.emplace(&devices);
            streamsPart.emplace(&streams);
            clockPart.emplace(&clock);
        }
        // The real disk's size plays no part.
        TQStorageLimits::setupMinFreeMB = 0;
        TQStorageLimits::reserveMB = 0;
        TQStorageLimits::workerFullAtMB = 0;
        TQTreeModel::getInstance()->setSavePathFlag(0, _LocalSavePathInfo_S::Usable);
        TQTreeModel::getInstance()->setCurVideoSavePathIndex(0);
        manager.addRecordStratrgy(&list);
        strategy = manager.strategies().last();
        strategy->SwitchFileTime = 5;
        auto* row = new TQLocalRecordStrategyTime;
        row->StrategyID = strategy->ID;
        row->weekDay = 0;
        row->NomalRecord.setBit(20);
        manager.saveStrategyTime(row);
        index = std::make_unique<TQLocalRecordFileInfosMng>();
        worker = std::make_unique<TQLocalRecordOperator>(&manager, nullptr, index.get(), TQTreeModel::getInstance(),
                                                         nullptr);
        QObject::connect(worker.get(), &TQLocalRecordOperator::localRecordStatusChanegeReq,
                         [this](TQGroupChannel* c, LocalRecordResults* r) {
                             QMutexLocker lock(&reportsMutex);
                             reports << QStringLiteral("%1:{%2,%3}").arg(c->NO).arg(r->code).arg(r->status);
                             delete r;
                         });
    }
    ~WorkerWorld()
    {
        worker->stopAllLocalRecordingChannel();
        worker.reset();
        for (auto& p : placed)
            p->channel->m_recordStrategy = nullptr;
    }

    // A channel in the strategy, switched on: of the given device, or of a
    // fake device of its own that is online.
    TQGroupChannel* channel(ushort no, TQDevice* device = nullptr)
    {
        placed.push_back(std::make_unique<PlacedChannel>(QStringLiteral("NVR"), 7, no, 100 + no));
        PlacedChannel& p = *placed.back();
        if (device) {
            p.channel->m_device = device;
        } else {
            p.device->Address = QStringLiteral("10.0.0.7");
            p.device->login();
            FakeDeviceAdapter::postStatus(p.device.get(), 101);
        }
        p.channel->IsChecked = true;
        p.channel->IsStart = true;
        p.channel->m_recordStrategy = strategy;
        strategy->channels.append(p.channel);
        return p.channel;
    }
    QStringList peekReports()
    {
        QMutexLocker lock(&reportsMutex);
        return reports;
    }
    QStringList takeReports()
    {
        QMutexLocker lock(&reportsMutex);
        QStringList r;
        r.swap(reports);
        return r;
    }

    ModelTestDb db;
    RecordingHub hub;
    FakeDeviceAdapter devices;
    std::optional<TQSeamPart<TQDeviceAdapter>> devicesPart;
    SetClock clock;
    std::optional<TQSeamPart<TQClock>> clockPart;
    FakeStreams streams;
    std::optional<TQSeamPart<LocalRecordAdapter>> streamsPart;
    QListWidget list;
    TQRecordScheModelManager manager;
    TQLocalRecordStrategy* strategy = nullptr;
    std::unique_ptr<TQLocalRecordFileInfosMng> index;
    std::unique_ptr<TQLocalRecordOperator> worker;
    std::vector<std::unique_ptr<PlacedChannel>> placed;
    QMutex reportsMutex;
    QStringList reports;
};
