// What decoding alone costs: CPU milliseconds per picture of a clip through
// the play SDK's decoder on the calling thread, over about half a second of
// CPU. Its own file: the adapter's records and the play SDK's header do not
// meet in one source.
#pragma once

double decodeMsPerPicture(const char* clip, int width, int height);
