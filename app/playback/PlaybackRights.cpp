/*
 * Answers whether a channel may be played, captured, recorded or downloaded. The four user checks
 * fetch the current user's rights at each call and refuse when there are none, while
 * devicePlayback asks the channel's group device. The checks show no message themselves; telling
 * the operator is a separate call to refusePlaybackOperation.
 */
#include "PlaybackRights.h"

#include <CXmlLanguage.h>
#include <Model_MsgHelper.h>
#include <Model_ServiceLocator.h>
#include <TQCurUserRight.h>
#include <TQGroupChannel.h>
#include <TQGroupDevice.h>

bool PlaybackRights::userPlayback(const TQGroupChannel* channel) const
{
    const TQCurUserRight* r = Model_ServiceLocator::getCurUserRight();
    return r && r->isPermissionChannelPlayback(channel);
}

bool PlaybackRights::userCapture(const TQGroupChannel* channel) const
{
    const TQCurUserRight* r = Model_ServiceLocator::getCurUserRight();
    return r && r->isPermissionChannelCapture(channel);
}

bool PlaybackRights::userRecord(const TQGroupChannel* channel) const
{
    const TQCurUserRight* r = Model_ServiceLocator::getCurUserRight();
    return r && r->isPermissionChannelRecord(channel);
}

bool PlaybackRights::userDownload(const TQGroupChannel* channel) const
{
    const TQCurUserRight* r = Model_ServiceLocator::getCurUserRight();
    return r && r->isPermissionChannelDownRecord(channel);
}

// A null channel passes too, since it has no group device to ask.
bool PlaybackRights::devicePlayback(const TQGroupChannel* channel) const
{
    const TQGroupDevice* groupDevice = channel ? channel->getGroupDev() : nullptr;
    return !groupDevice || groupDevice->devRemoteRight(1, channel);
}

// `channel` must not be null. Name and text are joined as they are, so any space between them has
// to come from the text.
void refusePlaybackOperation(const TQGroupChannel* channel, int operationText)
{
    // By the name the channel tree shows: the device's channel number alone
    // does not say which device's channel it is.
    Msg() << (channel->Name + LoadStringFromID(operationText));
}
