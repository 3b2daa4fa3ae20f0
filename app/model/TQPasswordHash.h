// Stored form of user passwords: a salted PBKDF2-SHA256 hash in the text
// "pbkdf2-sha256$<iterations>$<salt, Base64>$<hash, Base64>". Rows written
// before hashing hold the password itself; they still verify, and callers
// re-hash them at the next login.
#pragma once

#include <QString>

namespace TQPasswordHash {

// A new hash of the password with a fresh random salt; empty when the
// random source or the key derivation fails.
QString hash(const QString& password);

// True when the stored value is in the hashed form (and not a legacy plain
// password).
bool isHashed(const QString& stored);

// True when the password matches the stored value: a hash is recomputed with
// its own salt and iteration count; a legacy plain value is compared as is.
// Both comparisons take the same time for every mismatch position.
bool verify(const QString& password, const QString& stored);

} // namespace TQPasswordHash
