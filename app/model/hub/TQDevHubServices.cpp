#include "TQDevHubServices.h"
#include "DevMsgDistributor.h"

#include <TQSeam.h>

DevMsgDistributor* TQDevHubServices::makeMsgDistributor(QObject* parent)
{
    auto* hub = new DevMsgDistributor(parent);
    TQSeam<TQDeviceHub>::add(hub, hub);
    return hub;
}
