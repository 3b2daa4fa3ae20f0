/*
 * Ends the process with qFatal when one() finds several parts.
 */
#include "TQSeam.h"

#include <QtGlobal>

namespace tqseam_p {

void manyParts(const char* interfaceName)
{
    qFatal("%s takes one part, and more than one was added", interfaceName);
}

} // namespace tqseam_p
