#include "LocalSettingsDialogs.h"

#include "Widget_Config.h"

#include <PageCatalog.h>

namespace LocalSettingsDialogs {

void install()
{
    PageCatalog::dialogs().localSettings = []() -> Widget_DialogBase* { return new Widget_Config; };
}

} // namespace LocalSettingsDialogs
