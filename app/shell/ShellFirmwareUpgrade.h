// The device firmware upgrade window of the maintenance pages, which may
// open by itself once the main window runs. A seam of any number of parts
// (TQSeam<ShellFirmwareUpgrade>): the subsystem that has the window adds
// one; without it nothing happens.
#pragma once

class ShellFirmwareUpgrade
{
public:
    virtual ~ShellFirmwareUpgrade() = default;

    virtual void SetShowFlag(bool) {}
};
