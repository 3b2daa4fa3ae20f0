// libFuzzer target over one of the network library's readers, chosen when
// it is built (NETFUZZ_TARGET names a netfuzz::Target).
#include "NetFuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return netfuzz::Run(netfuzz::Target::NETFUZZ_TARGET, data, size);
}
