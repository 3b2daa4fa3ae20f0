#include "StreamPages.h"

#include <RemotePageRegistry.h>

namespace StreamPages {

void install()
{
}

} // namespace StreamPages
