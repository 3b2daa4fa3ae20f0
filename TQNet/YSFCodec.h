// The protocol's bit scrambler: the bits of a buffer permuted in the order in
// which a Josephus elimination visits them.
#pragma once

#include <cstdint>

// Permute the bits of buf in place; 0 on success (also for len 0), -1 when out
// of memory. YSFDecode undoes YSFEncode for the same len, start and step.
int YSFEncode(char* buf, unsigned len, unsigned start, unsigned step);
int YSFDecode(char* buf, unsigned len, unsigned start, unsigned step);

namespace tqnet {

// The protocol's fixed start and step, for headers and bodies alike.
int ScrambleEncode(void* buf, unsigned len);
int ScrambleDecode(void* buf, unsigned len);

// Number of elimination orders currently cached; for tests and the benchmark.
unsigned ScrambleCacheSize();
void ScrambleCacheClear();

} // namespace tqnet
