// A clip's pictures decoded once through the play SDK's decoder, each packed
// as Y, then U, then V without padding: what a bench's reference draws
// without decoding while it runs. Its own file: the adapter's records and
// the play SDK's header do not meet in one source.
#pragma once

#include <cstdint>
#include <vector>

std::vector<std::vector<uint8_t>> decodedPictures(const char* clip, int width, int height);
