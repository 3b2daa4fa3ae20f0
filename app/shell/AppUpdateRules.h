// The pure rules of the client's self-update: which server version is worth
// offering, which file names a server may hand us, the FTP addresses built
// from them, what the folder listing says of a file's size and how far a
// download has come.
#pragma once

#include <QString>
#include <QStringList>

namespace AppUpdateRules {

// True only for a server version newer than the program's. Versions are
// dotted numbers; a missing position counts as 0 and a version that does not
// parse is never newer.
bool needUpdate(const QString& program, const QString& server);

// The last part of a name the server gives (after "\" became "/"), or an
// empty string for a name that cannot be a file of ours: empty, ".", "..",
// or holding a control character.
QString safeFileName(const QString& name);

// "ftp://host:port/<folder>/Mac/<file>", relative to the login folder, each
// segment percent-encoded; file empty gives the folder itself (ending in
// "/"). Empty when the folder holds a control character or the host is not
// a host name.
QString ftpUrl(const QString& host, int port, const QString& folder, const QString& file);

// The "size=" fact of the entry of that exact name and type=file in an MLSD
// listing; -1 when there is none.
qint64 mlsdSize(const QByteArray& listing, const QString& name);

// The download's percentage for a known size above 0, within 0 to 100; -1
// when the size is not known.
int percentOf(qint64 done, qint64 size);

} // namespace AppUpdateRules
