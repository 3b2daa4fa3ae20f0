// The logged-in user as the logs see it. The logs sit below the user model,
// so the start-up installs a provider that reads the service locator's
// current user; tests install their own.
#pragma once

#include "TQLogTypes.h"

#include <functional>

struct TQLogCurrentUser
{
    qint64 id = TQLogNoId; // TUser row; TQLogNoId while nobody is logged in
    bool superUser = false;

    using Provider = std::function<TQLogCurrentUser()>;
    // Replaces the provider; an empty one means nobody is logged in.
    static void install(Provider provider);
    // What the installed provider answers now. GUI thread only.
    static TQLogCurrentUser get();
};
