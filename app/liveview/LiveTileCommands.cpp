/*
 * Both commands look up the tile's channel, ask LiveRights for the right on it, and either pass
 * the call to the tile or show text 1482. A null tile counts as one without a channel and gets no
 * toast.
 */
#include "LiveTileCommands.h"

#include "LiveRights.h"
#include "LiveToast.h"
#include "PreviewVideo.h"

#include <CXmlLanguage.h>
#include <TQSeam.h>

namespace LiveTileCommands {

void capture(PreviewVideo* tile)
{
    const TQGroupChannel* channel = tile ? tile->channel() : nullptr;
    if (!channel)
        return;
    if (TQSeam<LiveRights>::one().userCapture(channel))
        tile->capture();
    else
        LiveToast::show(LoadStringFromID(1482));
}

void record(PreviewVideo* tile)
{
    const TQGroupChannel* channel = tile ? tile->channel() : nullptr;
    if (!channel)
        return;
    if (TQSeam<LiveRights>::one().userRecord(channel))
        tile->record();
    else
        LiveToast::show(LoadStringFromID(1482));
}

} // namespace LiveTileCommands
