// What replacing the current user involves beyond the users model. A seam
// with one part (TQSeam<TQUserSwitchHooks>::one()), filled by the shell;
// without it the switch goes ahead.
#pragma once

class TQUserSwitchHooks
{
public:
    virtual ~TQUserSwitchHooks() = default;
    // Before another user replaces the current one: when channels are open
    // in live view or playback, ask the operator, write the log-off row of
    // the current user and close those channels. False keeps the current
    // user.
    virtual bool leaveCurrentUser() { return true; }
};
