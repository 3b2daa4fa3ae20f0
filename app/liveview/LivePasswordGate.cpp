/*
 * Keeps one dialog callback for the whole program and turns its answer into a toast and a return
 * value.
 */
#include "LivePasswordGate.h"

#include "LiveToast.h"

#include <CXmlLanguage.h>
#include <TQDevice.h>

namespace LivePasswordGate {

namespace {

// A function-local static is built on first use, so setDialog() works even during static
// initialisation.
Dialog& dialog()
{
    static Dialog d;
    return d;
}

} // namespace

void setDialog(Dialog d)
{
    dialog() = std::move(d);
}

bool mustChange(const TQDevice* device)
{
    return device && device->m_passwordState == 1;
}

bool run(TQDevice* device, int titleText, int doneText, int failedText)
{
    // A null device returns false without a toast.
    if (!device)
        return false;
    const bool changed = dialog() && dialog()(device, LoadStringFromID(titleText));
    LiveToast::show(LoadStringFromID(changed ? doneText : failedText));
    return changed;
}

} // namespace LivePasswordGate
