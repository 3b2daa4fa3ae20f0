#include "DisplayPages.h"

#include <RemotePageRegistry.h>

namespace DisplayPages {

void install()
{
}

} // namespace DisplayPages
