#include "RemoteNetworkPages.h"

#include <RemotePageRegistry.h>

namespace RemoteNetworkPages {

void install()
{
}

} // namespace RemoteNetworkPages
