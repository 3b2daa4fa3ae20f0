/*
 * Keeps one user and its rights in two file-level pointers, which set() replaces together and
 * clear() deletes and resets to null.
 */
#include "TQCurrentUser.h"
#include "TQCurUserRight.h"
#include "TQUser.h"

namespace {
TQUser* s_user = nullptr;
TQCurUserRight* s_right = nullptr;
} // namespace

namespace TQCurrentUser {

TQUser* user()
{
    return s_user;
}

TQCurUserRight* right()
{
    return s_right;
}

void clear()
{
    if (s_user) {
        s_user->setParent(nullptr);
        delete s_user;
        s_user = nullptr;
    }
    if (s_right) {
        s_right->setParent(nullptr);
        delete s_right;
        s_right = nullptr;
    }
}

void set(TQUser* user)
{
    // Frees the held user first, so the argument must be a different object.
    clear();
    s_user = user;
    s_right = new TQCurUserRight(user, nullptr);
}

} // namespace TQCurrentUser
