/*
 * Answers permission questions by passing them to the current user's rights object or, for
 * deviceLiveView(), to the channel's group device. A missing object means no, so callers need no
 * login check of their own.
 */
#include "LiveRights.h"

#include <Model_ServiceLocator.h>
#include <TQCurUserRight.h>
#include <TQGroupChannel.h>
#include <TQGroupDevice.h>

namespace {

TQCurUserRight* userRight()
{
    // Asked for on each call and not kept, so a change of user takes effect at the next check.
    return Model_ServiceLocator::getCurUserRight();
}

} // namespace

bool LiveRights::userLiveView(const TQGroupChannel* channel) const
{
    TQCurUserRight* r = userRight();
    return r && r->isPermissionChannelLiveview(channel);
}

bool LiveRights::userCapture(const TQGroupChannel* channel) const
{
    TQCurUserRight* r = userRight();
    return r && r->isPermissionChannelCapture(channel);
}

bool LiveRights::userRecord(const TQGroupChannel* channel) const
{
    TQCurUserRight* r = userRight();
    return r && r->isPermissionChannelRecord(channel);
}

bool LiveRights::userPtz(const TQGroupChannel* channel) const
{
    TQCurUserRight* r = userRight();
    return r && r->isPermissionChannelPTZCtrl(channel);
}

bool LiveRights::userDevConfig(const TQDevice* device) const
{
    TQCurUserRight* r = userRight();
    // The device is checked here because a null one must be refused before the rights object is
    // asked.
    return r && device && r->isPermissionDevConfig(device);
}

bool LiveRights::userDevOperation() const
{
    TQCurUserRight* r = userRight();
    return r && r->isPermissionDevOP();
}

bool LiveRights::deviceLiveView(const TQGroupChannel* channel) const
{
    TQGroupDevice* groupDevice = channel ? channel->getGroupDev() : nullptr;
    // Right 0 is the live view; the page bar asks the same function for right 2 for PTZ. The
    // logged-in user plays no part in this answer.
    return groupDevice && groupDevice->devRemoteRight(0, channel);
}
