// Who may change maps: the logged-in user with the e-map right. Without a
// logged-in user nobody may.
#pragma once

class TQGroupChannel;
class TQGroupsModel;

namespace EmapRights {

bool mayEdit();

} // namespace EmapRights

namespace EmapChannels {

// The channel of the device tree with this row ID, or null; unlike the
// model's search for placed channels it marks nothing.
TQGroupChannel* find(TQGroupsModel* groups, int channelId);
// Marks whether the channel stands on a map and repaints its row of the
// channel tree; nothing for a null channel.
void markPlaced(TQGroupChannel* channel, bool placed);

} // namespace EmapChannels
