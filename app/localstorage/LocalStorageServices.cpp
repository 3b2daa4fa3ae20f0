/*
 * Two stateless adapters answer calls made through the seams: one creates a recorded-file index
 * for each request, the other works out a channel's mark from the shared tree model.
 */
#include "LocalStorageServices.h"
#include "TQLocalRecordFileInfosMng.h"
#include "TQTreeModel.h"

#include <LocatorServices.h>
#include <TQGroupChannel.h>
#include <TQGroupTreeHooks.h>
#include <TQSeam.h>

namespace {

class StorageLocatorPart : public LocatorServices
{
public:
    TQLocalRecordFileInfosMng* makeLocalRecordFiles(QObject* parent) override
    {
        return new TQLocalRecordFileInfosMng(parent);
    }
};

class StorageTreePart : public TQGroupTreeHooks
{
public:
    int localPlaybackMark(const TQGroupChannel* channel) override
    {
        const TQTreeModel* tree = TQTreeModel::getInstance();
        // The checked test comes first, so it decides the mark when both tests hold.
        if (tree->isGroupChanelChecked(channel))
            return 2;
        return tree->isGroupChannelExit(int(channel->ID)) ? 1 : 0;
    }
};

} // namespace

namespace LocalStorageServices {

void install()
{
    // Static, because the seams receive bare addresses that must stay valid after install()
    // returns.
    static StorageLocatorPart locator;
    static StorageTreePart tree;
    TQSeam<LocatorServices>::add(&locator);
    TQSeam<TQGroupTreeHooks>::add(&tree);
}

} // namespace LocalStorageServices
