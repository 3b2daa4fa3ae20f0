#include "LocalStorageServices.h"
#include "TQLocalRecordFileInfosMng.h"
#include "TQTreeModel.h"

#include <Model_ServiceLocator.h>
#include <TQGroupChannel.h>
#include <TQGroupsModel.h>

namespace LocalStorageServices {

void install()
{
    Model_ServiceLocator::factories().localRecordFiles = [](QObject* parent) {
        return new TQLocalRecordFileInfosMng(parent);
    };
    TQGroupsModel::hooks().localPlaybackMark = [](const TQGroupChannel* channel) {
        const TQTreeModel* tree = TQTreeModel::getInstance();
        if (tree->isGroupChanelChecked(channel))
            return 2;
        return tree->isGroupChannelExit(int(channel->ID)) ? 1 : 0;
    };
}

} // namespace LocalStorageServices
