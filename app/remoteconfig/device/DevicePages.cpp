#include "DevicePages.h"

#include <RemotePageRegistry.h>

namespace DevicePages {

void install()
{
}

} // namespace DevicePages
