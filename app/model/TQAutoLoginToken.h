// "Log in automatically": the start-up logs a user in without a password
// only when it holds that user's token. The token is a random secret kept in
// an owner-only file beside the device-password key; the user's row holds
// only its hash, so a copied database alone logs nobody in. Issuing a token
// for one user withdraws every other; changing the password withdraws the
// user's own.
#pragma once

#include <QString>

namespace TQAutoLoginToken {

// The token file (in TQSecretBox::keyFolder()).
QString filePath();

// Makes a new token for the user of that ID: its hash in the user's row (all
// other rows lose theirs), the token in the file. False when any step fails;
// nothing then logs in by itself.
bool issue(qint64 userId);

// Withdraws every token: the rows' hashes and the file.
void revoke();

// True when the file holds a token whose hash is the named user's.
bool matches(const QString& userName);

// The operator's choice of "Log in automatically" at a login of the named
// user: ticked, the user gets a new token and the settings its name;
// unticked, every token is withdrawn and the name cleared.
void choose(bool automatic, const QString& userName);

} // namespace TQAutoLoginToken
