/*
 * Copies the current user's id and super-user flag into a value; with no current user the
 * default-constructed value is returned.
 */
#include "TQLogUserSource.h"
#include "TQUser.h"

#include <Model_ServiceLocator.h>

TQLogCurrentUser TQLogUserSource::current() const
{
    TQLogCurrentUser who;
    if (const TQUser* user = Model_ServiceLocator::getCurUser()) {
        who.id = user->ID;
        who.superUser = user->Type == TQUser::SuperUser;
    }
    return who;
}
