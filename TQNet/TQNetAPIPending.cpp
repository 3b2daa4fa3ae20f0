// Functions of the C interface whose sessions this build does not have yet:
// each answers with the interface's failure value (false, 0 or a null handle)
// and touches nothing. A family moves out of this file when its session lands.
#include "TQNet.h"

