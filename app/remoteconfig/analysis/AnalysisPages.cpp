#include "AnalysisPages.h"

#include <RemotePageRegistry.h>

namespace AnalysisPages {

void install()
{
}

} // namespace AnalysisPages
