#include "LocalRecordServices.h"
#include "TQLocalRecordRunningInfoModel.h"
#include "TQLocalRecordStrategy.h"
#include "TQRecordScheModelManager.h"

#include <LocalStorageServices.h>
#include <PageCatalog.h>
#include <TQDeviceSessionHooks.h>
#include <TQGroupsModel.h>
#include <TQTreeModel.h>

namespace {

// The device sessions hold the schedule lock around a refused device's
// logout. Before the manager exists nothing records, and there is no lock
// to take.
class LocalRecordSessionHooks : public TQDeviceSessionHooks
{
public:
    QMutex* recordScheduleMutex() override
    {
        TQRecordScheModelManager* manager = TQRecordScheModelManager::existingInstance();
        return manager ? &manager->scheduleMutex() : nullptr;
    }
};

} // namespace

namespace LocalRecordServices {

void install()
{
    LocalStorageServices::install();

    TQGroupsModel::Hooks& tree = TQGroupsModel::hooks();
    tree.recordStrategyId = [](const TQLocalRecordStrategy* strategy) { return quint64(strategy->ID); };
    tree.removeFromRecordStrategy = [](TQLocalRecordStrategy* strategy, TQGroupChannel* channel) {
        strategy->removeChannel(channel);
    };
    tree.addToRecordStrategy = [](TQLocalRecordStrategy* strategy, TQGroupChannel* channel) {
        strategy->channels.append(channel);
    };
    tree.destroyRecordStrategies = [] {
        if (TQRecordScheModelManager* manager = TQRecordScheModelManager::existingInstance())
            manager->destoryStratrgys();
    };

    static LocalRecordSessionHooks sessionHooks;
    TQDeviceSessionHooks::install(&sessionHooks);

    // The status table loads the schedules (every channel takes its
    // strategy) before the local tree is built from the index.
    PageCatalog::services().startLocalRecording = [](QWidget*) {
        TQLocalRecordRunningInfoModel::getInstance();
        TQTreeModel::getInstance()->update();
    };
}

} // namespace LocalRecordServices
