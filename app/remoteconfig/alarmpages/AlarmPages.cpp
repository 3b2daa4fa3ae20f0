#include "AlarmPages.h"

#include <RemotePageRegistry.h>

namespace AlarmPages {

void install()
{
}

} // namespace AlarmPages
