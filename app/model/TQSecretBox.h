// Device passwords at rest. They must be sent to the devices, so they are
// encrypted, not hashed: AES-256-GCM under a random key of this installation,
// kept in an owner-only key file in the user's data folder (away from the
// database, so a copied database file alone reveals nothing). Stored values
// carry the prefix "tqenc1:"; values without it are legacy plain passwords
// and read as they are.
//
// The key is made only when a password is sealed and no key file exists;
// reading never makes one. A key file that is not a regular file of this
// user, readable by nobody else, of the key's length, is never used nor
// replaced.
#pragma once

#include <QString>

namespace TQSecretBox {

// The folder of the key file; the user's data folder of the program unless
// set (tests set their own).
QString keyFolder();
void setKeyFolder(const QString& folder);

enum class KeyState {
    Ready,   // the key file is there and safe to use
    Missing, // no key file: the next seal makes one
    Unsafe,  // a key file of another owner, readable by others, or damaged
};
// Looks at the key file; never makes one.
KeyState keyState();

// The stored form of a password. The empty password stays empty. False in
// *ok (and an empty result) when no key can be read or made.
QString seal(const QString& plain, bool* ok = nullptr);

// The password of a stored value. A legacy plain value comes back as it is;
// a sealed value that this installation cannot open (a missing or unsafe
// key, another installation's key, a damaged value) comes back empty, with
// false in *ok and a warning that names no value.
QString open(const QString& stored, bool* ok = nullptr);

bool isSealed(const QString& stored);

} // namespace TQSecretBox
