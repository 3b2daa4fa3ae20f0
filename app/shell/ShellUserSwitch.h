// The shell's part of the users model's TQUserSwitchHooks seam: before
// another user replaces the current one, the channels of groups open in
// live view or playback are closed, after the operator agreed. The log-off
// row comes before the switch, so it carries the previous user's id.
#pragma once

#include <TQUserSwitchHooks.h>

class ShellUserSwitch : public TQUserSwitchHooks
{
public:
    bool leaveCurrentUser() override;
};
