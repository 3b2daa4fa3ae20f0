#include "FreedMemory.h"

#include <QThreadPool>

#include <malloc.h>

void FreedMemory::giveBack()
{
    QThreadPool::globalInstance()->start([] { malloc_trim(0); });
}
