#include "LocalRecordServices.h"
#include "TQLocalRecordRunningInfoModel.h"
#include "TQLocalRecordStrategy.h"
#include "TQRecordScheModelManager.h"

#include <LocalStorageServices.h>
#include <ShellRecorders.h>
#include <TQDeviceSessionHooks.h>
#include <TQGroupTreeHooks.h>
#include <TQSeam.h>
#include <TQTreeModel.h>

namespace {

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
};

class RecordingTreePart : public TQGroupTreeHooks
{
public:
    void removeFromRecordStrategy(TQLocalRecordStrategy* strategy, TQGroupChannel* channel) override
    {
        strategy->removeChannel(channel);
    }
    void addToRecordStrategy(TQLocalRecordStrategy* strategy, TQGroupChannel* channel) override
    {
        strategy->channels.append(channel);
    }
    quint64 recordStrategyId(const TQLocalRecordStrategy* strategy) override { return quint64(strategy->ID); }
    void destroyRecordStrategies() override
    {
        if (TQRecordScheModelManager* manager = TQRecordScheModelManager::existingInstance())
            manager->destoryStratrgys();
    }
};

// The status table loads the schedules (every channel takes its strategy)
// before the local tree is built from the index.
class RecordingWindowPart : public ShellRecorders
{
public:
    void mainWindowStarting(QWidget*) override
    {
        TQLocalRecordRunningInfoModel::getInstance();
        TQTreeModel::getInstance()->update();
    }
};

} // namespace

namespace LocalRecordServices {

void install()
{
    LocalStorageServices::install();
    static RecordingSessionPart session;
    static RecordingTreePart tree;
    static RecordingWindowPart window;
    TQSeam<TQDeviceSessionHooks>::add(&session);
    TQSeam<TQGroupTreeHooks>::add(&tree);
    TQSeam<ShellRecorders>::add(&window);
}

} // namespace LocalRecordServices
