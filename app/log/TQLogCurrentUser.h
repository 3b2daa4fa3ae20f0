// The logged-in user as the logs see it. The logs sit below the user model,
// so they learn who is logged in through a seam with one part
// (TQSeam<TQLogCurrentUser::Source>::one()): the start-up adds a source
// that reads the service locator's current user; tests add their own;
// without one nobody is logged in.
#pragma once

#include "TQLogTypes.h"

struct TQLogCurrentUser
{
    qint64 id = TQLogNoId; // TUser row; TQLogNoId while nobody is logged in
    bool superUser = false;

    class Source
    {
    public:
        virtual ~Source() = default;
        virtual TQLogCurrentUser current() const { return TQLogCurrentUser(); }
    };

    // What the seam's source answers now. GUI thread only.
    static TQLogCurrentUser get();
};
