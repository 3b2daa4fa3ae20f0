/*
 * Answers whether the logged-in user may change maps, finds a channel in the device tree and sets
 * its on-map mark. The mark is a field of the channel itself, so markPlaced sets it first and then
 * has the group model refresh that channel.
 */
#include "EmapRights.h"

#include <Model_ServiceLocator.h>
#include <TQCurUserRight.h>
#include <TQGroup.h>
#include <TQGroupChannel.h>
#include <TQGroupDevice.h>
#include <TQGroupsModel.h>

namespace EmapRights {

bool mayEdit()
{
    const TQCurUserRight* right = Model_ServiceLocator::getCurUserRight();
    return right && right->isPermissionEmapOP();
}

} // namespace EmapRights

namespace EmapChannels {

TQGroupChannel* find(TQGroupsModel* groups, int channelId)
{
    if (!groups)
        return nullptr;
    // The first match wins; IDs are compared as int, the form in which the e-map model keeps them.
    for (const TQGroup* group : groups->toList())
        for (TQGroupDevice* device : group->devices())
            for (TQGroupChannel* channel : *device->getChannels())
                if (int(channel->ID) == channelId)
                    return channel;
    return nullptr;
}

void markPlaced(TQGroupChannel* channel, bool placed)
{
    if (!channel)
        return;
    channel->m_onEmap = placed;
    if (TQGroupsModel* groups = Model_ServiceLocator::getGroups())
        groups->updateChannelhotSpot(channel);
}

} // namespace EmapChannels
