/*
 * Keeps the two halves of an automatic login in step: a random token in a file and its SHA-256
 * hash in the user's row. choose either issues a token or revokes all of them; issue itself
 * revokes first, then stores the hash, then the file. At start-up, matches hashes the file's token
 * again and compares it with the stored value.
 */
#include "TQAutoLoginToken.h"
#include "TQSecretBox.h"
#include "TQUser.h"
#include "TQUserTable.h"

#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <memory>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char kFileName[] = "autologin.token";
const int kTokenBytes = 32;

QByteArray hashOf(const QByteArray& token)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(token.constData(), size_t(token.size()), digest, &length, EVP_sha256(), nullptr) != 1)
        return QByteArray();
    return QByteArray(reinterpret_cast<const char*>(digest), int(length)).toHex();
}

// The token when the file is a regular file of this user that nobody else
// may read or write; empty otherwise.
QByteArray readToken(const QString& path)
{
    // O_NOFOLLOW makes the open fail when the path itself is a symbolic link.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return QByteArray();
    struct stat st;
    // One byte more than the 64 hex characters of a token: a longer file then reads as 65 bytes
    // and is refused, like a shorter one.
    QByteArray bytes(kTokenBytes * 2 + 1, Qt::Uninitialized);
    // The checks use the open descriptor, so they apply to the very file that is read even if the
    // path is replaced meanwhile.
    const bool safe = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()
                      && (st.st_mode & (S_IRWXG | S_IRWXO)) == 0
                      && ::read(fd, bytes.data(), bytes.size()) == kTokenBytes * 2;
    ::close(fd);
    return safe ? bytes.left(kTokenBytes * 2) : QByteArray();
}

// Writes the file through a private temporary file renamed into place.
bool writeToken(const QString& folder, const QString& path, const QByteArray& token)
{
    if (!QDir().mkpath(folder))
        return false;
    ::chmod(QFile::encodeName(folder).constData(), S_IRWXU);
    // The temporary file lies in the target folder so that the rename stays on one file system and
    // replaces the old token in one step.
    QByteArray tmp = QFile::encodeName(folder + QStringLiteral("/.autologin.token.XXXXXX"));
    const int fd = ::mkstemp(tmp.data()); // created 0600
    if (fd < 0)
        return false;
    // A short write counts as a failure, and the data is synced before the rename gives it the
    // final name.
    const bool ok = ::write(fd, token.constData(), size_t(token.size())) == token.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || ::rename(tmp.constData(), QFile::encodeName(path).constData()) != 0) {
        ::unlink(tmp.constData());
        return false;
    }
    return true;
}

} // namespace

namespace TQAutoLoginToken {

QString filePath()
{
    return TQSecretBox::keyFolder() + QLatin1Char('/') + QLatin1String(kFileName);
}

bool issue(qint64 userId)
{
    // Withdrawing first means that a failure in a later step leaves no earlier token in force.
    revoke();
    QByteArray raw(kTokenBytes, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), raw.size()) != 1)
        return false;
    const QByteArray token = raw.toHex();
    const QByteArray hash = hashOf(token);
    if (hash.isEmpty() || !TQUserTable().setAutoLoginHash(userId, QString::fromLatin1(hash)))
        return false;
    if (writeToken(TQSecretBox::keyFolder(), filePath(), token))
        return true;
    // The hash is already in the row here, so it has to be withdrawn again when the file could not
    // be written.
    revoke();
    return false;
}

void revoke()
{
    TQUserTable().clearAutoLoginHashes();
    QFile::remove(filePath());
}

bool matches(const QString& userName)
{
    const QByteArray token = readToken(filePath());
    if (token.isEmpty())
        return false;
    const QByteArray stored = TQUserTable().autoLoginHash(userName).toLatin1();
    const QByteArray hash = hashOf(token);
    // A user without a stored hash never matches. The sizes must agree before CRYPTO_memcmp, which
    // reads the same length from both and takes a time independent of where they differ.
    return !stored.isEmpty() && stored.size() == hash.size()
           && CRYPTO_memcmp(stored.constData(), hash.constData(), size_t(hash.size())) == 0;
}

void choose(bool automatic, const QString& userName)
{
    bool issued = false;
    if (automatic) {
        const std::unique_ptr<TQUser> user(TQUserTable().getUser(userName));
        issued = user && issue(user->ID);
    } else {
        revoke();
    }
    Model_ServiceLocator::getSettings()->autoLoginUserName.setValue(issued ? userName : QString());
}

} // namespace TQAutoLoginToken
