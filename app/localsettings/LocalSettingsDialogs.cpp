/*
 * Adds a ShellDialogs part that offers the local settings and makes a new dialog on each call.
 */
#include "LocalSettingsDialogs.h"

#include "Widget_Config.h"

#include <ShellDialogs.h>
#include <TQSeam.h>

namespace {

class LocalSettingsPart : public ShellDialogs
{
public:
    bool offersLocalSettings() const override { return true; }
    Widget_DialogBase* makeLocalSettings() override { return new Widget_Config; }
};

} // namespace

namespace LocalSettingsDialogs {

void install()
{
    // Static, so the pointer handed over stays valid after install() returns.
    static LocalSettingsPart part;
    TQSeam<ShellDialogs>::add(&part);
}

} // namespace LocalSettingsDialogs
