/*
 * Asks the seam's source anew on each call, keeping no copy.
 */
#include "TQLogCurrentUser.h"

#include <TQSeam.h>

TQLogCurrentUser TQLogCurrentUser::get()
{
    return TQSeam<Source>::one().current();
}
