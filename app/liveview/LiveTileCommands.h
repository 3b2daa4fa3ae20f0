// The snapshot and record commands of a live tile as every host offers them
// (the wall's cells, the stand-alone window's bar): nothing without a
// channel, the user's right first, a toast without it.
#pragma once

class PreviewVideo;

namespace LiveTileCommands {

void capture(PreviewVideo* tile);
// Starts or stops the tile's manual recording.
void record(PreviewVideo* tile);

} // namespace LiveTileCommands
