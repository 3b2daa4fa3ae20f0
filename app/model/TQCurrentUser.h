// The logged-in user and that user's rights, held for the whole process
// (the service locator's getCurUser, getCurUserRight and setCurUser answer
// from here). GUI thread only.
#pragma once

class TQCurUserRight;
class TQUser;

namespace TQCurrentUser {

// Null before the first login.
TQUser* user();
TQCurUserRight* right();

// Takes ownership of the user: deletes the previous user and rights, stores
// the user and builds its rights.
void set(TQUser* user);

// Deletes the user and rights (tests, shutdown).
void clear();

} // namespace TQCurrentUser
