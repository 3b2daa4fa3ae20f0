#include "LocalRecordServices.h"
#include "LocalRecordAdapter.h"
#include "TQLocalRecordFileMng.h"
#include "TQLocalRecordOperator.h"
#include "TQLocalRecordRunningInfoModel.h"
#include "TQLocalRecordStrategy.h"
#include "TQRecordScheModelManager.h"
#include "Widhet_Local_record_ScheAndMng.h"

#include <CXmlLanguage.h>
#include <LocalStorageServices.h>
#include <Model_MsgHelper.h>
#include <PageCatalog.h>
#include <ShellRecorders.h>
#include <TQDeviceSessionHooks.h>
#include <TQDevicesModelHooks.h>
#include <TQGroupTreeHooks.h>
#include <TQLocalDiskInfo.h>
#include <TQSeam.h>
#include <TQTreeModel.h>

#include <QThread>
#include <QWidget>

namespace {

// The recording worker once the main window has made it; before that
// nothing records and there is nothing to stop.
TQLocalRecordOperator* worker() { return TQLocalRecordOperator::existingInstance(); }

// The device sessions hold the schedule lock around a refused device's
// logout. Before the manager exists nothing records, and there is no lock
// to take.
class RecordingSessionPart : public TQDeviceSessionHooks
{
public:
    QMutex* recordScheduleMutex() override
    {
        TQRecordScheModelManager* manager = TQRecordScheModelManager::existingInstance();
        return manager ? &manager->scheduleMutex() : nullptr;
    }
    void SetDeviceOnLine(TQDevice* device) override
    {
        if (TQLocalRecordOperator* w = worker())
            w->SetDeviceOnLine(device);
    }
    void SetDeviceOffLine(TQDevice* device) override
    {
        if (TQLocalRecordOperator* w = worker())
            w->SetDeviceOffLine(device);
    }
    void stopLocalRecordingChannelsForModDev(TQDevice* device) override
    {
        if (TQLocalRecordOperator* w = worker())
            w->stopLocalRecordingChannelsForModDev(device);
    }
};

// The devices model deletes devices and virtual channels without holding
// the schedule lock; their channels leave the strategies under it, which the
// worker walks each cycle.
class RecordingDevicesPart : public TQDevicesModelHooks
{
public:
    void stopLocalRecordingChannels(TQDevice* device) override
    {
        TQLocalRecordOperator* w = worker();
        TQRecordScheModelManager* manager = TQRecordScheModelManager::existingInstance();
        if (!w || !manager)
            return;
        QMutexLocker schedule(&manager->scheduleMutex());
        w->stopLocalRecordingChannels(device);
    }
    void stopLocalRecordVirtualChannel(qint64 id) override
    {
        TQLocalRecordOperator* w = worker();
        TQRecordScheModelManager* manager = TQRecordScheModelManager::existingInstance();
        if (!w || !manager)
            return;
        QMutexLocker schedule(&manager->scheduleMutex());
        w->stopLocalRecordVirtualChannel(quint64(id));
    }
};

class RecordingTreePart : public TQGroupTreeHooks
{
public:
    // The worker guards its own streams; the strategies' channel lists are
    // guarded by the schedule lock, which the deleting caller holds.
    void stopRecordForDelChannel(TQGroupChannel* channel) override
    {
        if (TQLocalRecordOperator* w = worker())
            w->stopRecordForDelChannel(channel);
    }
    void removeFromRecordStrategy(TQLocalRecordStrategy* strategy, TQGroupChannel* channel) override
    {
        strategy->removeChannel(channel);
    }
    void addToRecordStrategy(TQLocalRecordStrategy* strategy, TQGroupChannel* channel) override
    {
        strategy->channels.append(channel);
    }
    void stopRecordForChannel(TQGroupChannel* channel) override
    {
        if (TQLocalRecordOperator* w = worker())
            w->stopRecordForChannel(channel);
    }
    void InsertNewRow(TQGroupChannel* channel, int status) override
    {
        if (TQLocalRecordOperator* w = worker())
            w->InsertNewRow(channel, _Record_Result(status));
    }
    quint64 recordStrategyId(const TQLocalRecordStrategy* strategy) override { return quint64(strategy->ID); }
    void destroyRecordStrategies() override
    {
        if (TQRecordScheModelManager* manager = TQRecordScheModelManager::existingInstance())
            manager->destoryStratrgys();
    }
};

// Moves a worker to a thread of its own that starts it, ends it at the main
// window's quitSig() (waiting for it) and deletes it when the thread ends.
void runOnOwnThread(QObject* worker, QWidget* mainWindow, const char* startSlot, const char* quitSlot)
{
    auto* thread = new QThread(mainWindow);
    QObject::connect(thread, SIGNAL(started()), worker, startSlot);
    QObject::connect(thread, &QThread::finished, worker, &QObject::deleteLater);
    QObject::connect(mainWindow, SIGNAL(quitSig()), worker, quitSlot, Qt::BlockingQueuedConnection);
    // The thread ends once the worker has stopped, and at the latest as the
    // window goes (a window closed without its close event).
    QObject::connect(mainWindow, SIGNAL(quitSig()), thread, SLOT(quit()));
    QObject::connect(mainWindow, &QObject::destroyed, thread, [thread] {
        thread->quit();
        thread->wait();
    });
    worker->moveToThread(thread);
    thread->start();
}

// The status table loads the schedules (every channel takes its strategy)
// before the local tree is built from the index; then the recording worker
// and the disk monitor start on threads of their own.
class RecordingWindowPart : public ShellRecorders
{
public:
    void mainWindowStarting(QWidget* mainWindow) override
    {
        TQLocalRecordRunningInfoModel::getInstance();
        TQTreeModel::getInstance()->update();

        TQLocalRecordOperator* recorder = TQLocalRecordOperator::getInstance();
        TQLocalRecordFileMng::getInstance()->firstScanDisk();
        TQLocalDiskInfo* monitor = TQLocalDiskInfo::instance();
        QObject::connect(monitor, &TQLocalDiskInfo::showMessageRequest, mainWindow,
                         [](const QString&) { Msg() << LoadStringFromID(1341); });
        runOnOwnThread(monitor, mainWindow, SLOT(doWork()), SLOT(wmQuit()));
        runOnOwnThread(recorder, mainWindow, SLOT(doWork()), SLOT(quitWork()));
    }
    void stopRecordings() override
    {
        if (TQLocalRecordOperator* w = worker())
            w->stopAllLocalRecordingChannel();
    }
};

} // namespace

namespace LocalRecordServices {

void install()
{
    LocalStorageServices::install();
    static RecordingSessionPart session;
    static RecordingDevicesPart devices;
    static RecordingTreePart tree;
    static RecordingWindowPart window;
    TQSeam<TQDeviceSessionHooks>::add(&session);
    TQSeam<TQDevicesModelHooks>::add(&devices);
    TQSeam<TQGroupTreeHooks>::add(&tree);
    TQSeam<ShellRecorders>::add(&window);

    // The parts above are added once however often this runs; the page
    // entry must be too.
    if (PageCatalog::find(QStringLiteral("localrecordschedule")))
        return;
    PageCatalog::Entry entry;
    entry.objectName = QStringLiteral("localrecordschedule");
    entry.viewType = 10;
    entry.title = [] { return LoadStringFromID(1315); };
    entry.icon = QStringLiteral("local_record_schedule");
    entry.instanceLimit = 1;
    entry.create = [](QWidget* mainWindow) -> QWidget* { return new Widhet_Local_record_ScheAndMng(mainWindow); };
    PageCatalog::add(entry);
}

} // namespace LocalRecordServices
