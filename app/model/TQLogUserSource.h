// The data model's part of the logs' TQLogCurrentUser::Source seam: the
// service locator's current user.
#pragma once

#include <TQLogCurrentUser.h>

class TQLogUserSource : public TQLogCurrentUser::Source
{
public:
    TQLogCurrentUser current() const override;
};
