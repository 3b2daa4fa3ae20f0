// libFuzzer target: FuzzPrivateReader. With TQ_FUZZ_SEED_DIR set, the seeds are written
// there first, so that a fresh corpus directory starts from valid files.
#include "FuzzTargets.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (const char* dir = std::getenv("TQ_FUZZ_SEED_DIR"))
        rffuzz::WriteSeeds(rffuzz::Target::Private, dir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return rffuzz::FuzzPrivateReader(data, size);
}
