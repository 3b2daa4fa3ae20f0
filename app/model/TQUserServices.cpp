/*
 * Fills the service locator's factories with functions that make and release the users model's
 * objects; the two release functions detach the object from its parent before deleting it and need
 * a non-null pointer.
 */
#include "TQUserServices.h"
#include "TQCurUserRight.h"
#include "TQUser.h"
#include "TQUsersModel.h"

#include <Model_ServiceLocator.h>

namespace TQUserServices {

void install()
{
    Model_ServiceLocator::Factories& f = Model_ServiceLocator::factories();
    f.users = [](QObject* parent) { return new TQUsersModel(parent); };
    f.userRight = [](TQUser* user) { return new TQCurUserRight(user, nullptr); };
    f.deleteUser = [](TQUser* user) {
        user->setParent(nullptr);
        delete user;
    };
    f.deleteUserRight = [](TQCurUserRight* right) {
        right->setParent(nullptr);
        delete right;
    };
}

} // namespace TQUserServices
