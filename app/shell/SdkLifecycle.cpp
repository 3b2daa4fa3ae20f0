#include "SdkLifecycle.h"

#include <QTQAdapter.h>

namespace SdkLifecycle {

void start()
{
    QTQAdapterInit();
    // A failed start leaves the adapter unstarted; every later SDK call then
    // fails on its own and the program runs on without the devices.
    (void)QTQAdapterSetEncription(0, true);
}

void release()
{
    QTQAdapterRelease();
}

} // namespace SdkLifecycle
