// libFuzzer target over the device session's report readers.
#include "ReportFuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return reportfuzz::FuzzReports(data, size);
}
