// How a part of a live tile reaches the tile's stream: the adapter handle
// the stream runs on and the play instance of its preview record (0
// without one). Both change with every start, so they are asked for each
// time.
#pragma once

#include <functional>

struct LiveStreamHandles
{
    std::function<void*()> handle;
    std::function<unsigned long()> play;
};
