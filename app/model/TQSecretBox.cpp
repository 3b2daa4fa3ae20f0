/*
 * Encrypts and decrypts device passwords under one key per installation. seal() and open() take
 * s_mutex, fetch the key through key(), and run the OpenSSL steps outside the lock on their own
 * copy. key() answers from a cache tied to the current folder, else reads the key file, and calls
 * makeKey() just for seal() when no file exists. A sealed value is the prefix followed by the
 * base64 of nonce, ciphertext and tag, so both functions must agree on that layout.
 */
#include "TQSecretBox.h"

#include <GlobalArg.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QStandardPaths>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Changing this would make values already stored look plain, and open() would hand back their
// sealed text.
const QLatin1String kPrefix("tqenc1:");
const char kKeyFileName[] = "device.key";
const int kKeyBytes = 32;
// The sealed text carries no lengths, so existing values can be split correctly only while these
// two sizes stay as they are.
const int kNonceBytes = 12;
const int kTagBytes = 16;
// Binds a value to its use: a sealed value is a device password and nothing else.
const QByteArray kAad("TDevice.Password");

// Guards the three variables below; an empty s_key means nothing is cached.
QMutex s_mutex;
QString s_folder;
QString s_keyFolderOfCache;
QByteArray s_key;

// With no program name from either source and no data location, a home of /home/u gives
// /home/u/.local/share/tqcms.
QString defaultFolder()
{
    QString program = *GlobalArg::programName();
    if (program.isEmpty())
        program = QCoreApplication::applicationName();
    if (program.isEmpty())
        program = QStringLiteral("tqcms");
    QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return data + QLatin1Char('/') + program;
}

QString keyPath(const QString& folder)
{
    return folder + QLatin1Char('/') + QLatin1String(kKeyFileName);
}

// Reads the key file when it is safe to use: a regular file (no link
// followed) of this user that nobody else may read or write, holding a key.
TQSecretBox::KeyState readKey(const QString& path, QByteArray* key)
{
    key->clear();
    // A link makes this fail with an errno other than ENOENT, so it counts as Unsafe. Missing is
    // reserved for ENOENT because it is the state that lets key() make a new file.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? TQSecretBox::KeyState::Missing : TQSecretBox::KeyState::Unsafe;
    struct stat st;
    // One byte more than a key, so that a longer file shows: a 40-byte file reads as 33 and is
    // refused, as is one of 31.
    QByteArray bytes(kKeyBytes + 1, Qt::Uninitialized);
    const bool safe = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()
                      && (st.st_mode & (S_IRWXG | S_IRWXO)) == 0
                      && ::read(fd, bytes.data(), bytes.size()) == kKeyBytes;
    ::close(fd);
    if (!safe)
        return TQSecretBox::KeyState::Unsafe;
    *key = bytes.left(kKeyBytes);
    return TQSecretBox::KeyState::Ready;
}

// Writes a new key to a private temporary file and links it into place, so
// a second process making its key at the same moment either wins or reads
// the winner's complete file; an existing file is never replaced.
QByteArray makeKey(const QString& folder, const QString& path)
{
    QByteArray key(kKeyBytes, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), key.size()) != 1)
        return QByteArray();
    // The temporary file lies in the key's own folder because a hard link cannot cross file
    // systems. mkstemp() writes the final name into its argument, hence the modifiable copy.
    const QByteArray tmp = QFile::encodeName(folder + QStringLiteral("/.device.key.XXXXXX"));
    QByteArray tmpPath = tmp;
    const int fd = mkstemp(tmpPath.data()); // created 0600
    if (fd < 0)
        return QByteArray();
    // The bytes are written and flushed before link() gives the file its final name, so no reader
    // finds a partial key there.
    bool ok = fchmod(fd, S_IRUSR | S_IWUSR) == 0
              && write(fd, key.constData(), key.size()) == key.size()
              && fsync(fd) == 0;
    close(fd);
    // Unlike rename(), link() fails with EEXIST when the name is taken. The key generated here is
    // then dropped for the one in the file, since values sealed with the dropped key could not be
    // opened later.
    if (ok && link(tmpPath.constData(), QFile::encodeName(path).constData()) != 0) {
        ok = false;
        if (errno != EEXIST || readKey(path, &key) != TQSecretBox::KeyState::Ready)
            key.clear();
        unlink(tmpPath.constData());
        return key;
    }
    // The file has two names after link(); this removes the temporary one and leaves the key in
    // place.
    unlink(tmpPath.constData());
    return ok ? key : QByteArray();
}

// Reads s_folder without locking: callers hold s_mutex, which is not recursive.
QString currentFolder()
{
    return s_folder.isEmpty() ? defaultFolder() : s_folder;
}

// The installation's key; made when create is set and no key file exists.
// Empty when it cannot be had.
QByteArray key(bool create)
{
    // The caller must hold s_mutex. The folder is worked out on each call, so a changed program
    // name or folder misses the cache instead of returning the key of another folder.
    const QString folder = currentFolder();
    if (!s_key.isEmpty() && s_keyFolderOfCache == folder)
        return s_key;
    s_key.clear();
    const QString path = keyPath(folder);
    QByteArray k;
    TQSecretBox::KeyState state = readKey(path, &k);
    if (state == TQSecretBox::KeyState::Missing && create) {
        if (!QDir().mkpath(folder))
            return QByteArray();
        ::chmod(QFile::encodeName(folder).constData(), S_IRWXU);
        k = makeKey(folder, path);
        if (!k.isEmpty())
            state = TQSecretBox::KeyState::Ready;
    }
    if (state != TQSecretBox::KeyState::Ready) {
        // A missing key file passes without this warning; the caller sees just the empty key.
        if (state == TQSecretBox::KeyState::Unsafe)
            qWarning().noquote() << "the device password key" << path
                                 << "is not this user's private file; it is neither used nor replaced";
        return QByteArray();
    }
    s_key = k;
    s_keyFolderOfCache = folder;
    return s_key;
}

} // namespace

namespace TQSecretBox {

QString keyFolder()
{
    QMutexLocker lock(&s_mutex);
    return currentFolder();
}

// A cached key counts as Ready without a look at the file. A key read here is not put in the
// cache.
KeyState keyState()
{
    QMutexLocker lock(&s_mutex);
    if (!s_key.isEmpty() && s_keyFolderOfCache == currentFolder())
        return KeyState::Ready;
    QByteArray k;
    return readKey(keyPath(currentFolder()), &k);
}

void setKeyFolder(const QString& folder)
{
    QMutexLocker lock(&s_mutex);
    s_folder = folder;
    // Without this the old key would stay in memory, and returning to its folder would use it
    // without reading the file again.
    s_key.clear();
}

bool isSealed(const QString& stored)
{
    return stored.startsWith(kPrefix);
}

// The result is built in one buffer of nonce (12), ciphertext (as long as the UTF-8 text) and tag
// (16). "abc" gives 12 + 3 + 16 = 31 bytes, 44 characters of base64, and 51 with the prefix.
QString seal(const QString& plain, bool* ok)
{
    if (ok)
        *ok = true;
    if (plain.isEmpty())
        return QString();
    QByteArray k;
    {
        QMutexLocker lock(&s_mutex);
        k = key(true);
    }
    auto fail = [ok]() {
        if (ok)
            *ok = false;
        return QString();
    };
    if (k.isEmpty())
        return fail();
    const QByteArray pt = plain.toUtf8();
    QByteArray out(kNonceBytes + pt.size() + kTagBytes, Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(out.data());
    auto* ct = nonce + kNonceBytes;
    // A fresh nonce for each value: GCM loses its protection when a nonce repeats under the same
    // key. It also makes two seals of one password differ.
    if (RAND_bytes(nonce, kNonceBytes) != 1)
        return fail();
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int len = 0;
    int total = 0;
    // The order matters: cipher, nonce length, then key and nonce, then the associated data (null
    // output), then the text. The chain stops at the first failure, a null context included.
    bool good = ctx
                && EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
                && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) == 1
                && EVP_EncryptInit_ex(ctx, nullptr, nullptr,
                                      reinterpret_cast<const unsigned char*>(k.constData()), nonce) == 1
                && EVP_EncryptUpdate(ctx, nullptr, &len,
                                     reinterpret_cast<const unsigned char*>(kAad.constData()), kAad.size()) == 1
                && EVP_EncryptUpdate(ctx, ct, &len,
                                     reinterpret_cast<const unsigned char*>(pt.constData()), pt.size()) == 1;
    total = len;
    good = good && EVP_EncryptFinal_ex(ctx, ct + total, &len) == 1;
    total += len;
    // GCM adds no padding, so the ciphertext must be as long as the text; the tag goes right
    // behind it and can be fetched only after the final step.
    good = good && total == pt.size()
           && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, kTagBytes, ct + total) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!good)
        return fail();
    return kPrefix + QString::fromLatin1(out.toBase64());
}

QString open(const QString& stored, bool* ok)
{
    if (ok)
        *ok = true;
    if (!isSealed(stored))
        return stored;
    auto fail = [ok]() {
        qWarning() << "a stored device password cannot be read on this installation; it reads as empty";
        if (ok)
            *ok = false;
        return QString();
    };
    // fromBase64() skips foreign characters and reports no error, so damage shows up in the length
    // check or the tag check below.
    const QByteArray raw = QByteArray::fromBase64(stored.mid(kPrefix.size()).toLatin1());
    QByteArray k;
    {
        QMutexLocker lock(&s_mutex);
        k = key(false);
    }
    // 28 bytes is the least a sealed value can have; with 20, ctLen would come out as -8.
    if (k.isEmpty() || raw.size() < kNonceBytes + kTagBytes)
        return fail();
    const auto* nonce = reinterpret_cast<const unsigned char*>(raw.constData());
    const int ctLen = raw.size() - kNonceBytes - kTagBytes;
    const auto* ct = nonce + kNonceBytes;
    // A copy, because EVP_CIPHER_CTX_ctrl() takes a pointer to non-const data.
    QByteArray tag = raw.right(kTagBytes);
    QByteArray pt(ctLen, Qt::Uninitialized);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int len = 0;
    int total = 0;
    bool good = ctx
                && EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
                && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) == 1
                && EVP_DecryptInit_ex(ctx, nullptr, nullptr,
                                      reinterpret_cast<const unsigned char*>(k.constData()), nonce) == 1
                && EVP_DecryptUpdate(ctx, nullptr, &len,
                                     reinterpret_cast<const unsigned char*>(kAad.constData()), kAad.size()) == 1
                && EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(pt.data()), &len, ct, ctLen) == 1;
    total = len;
    // The tag must be set before the final step, which compares it. Until that succeeds pt holds
    // unverified bytes, so nothing of it is returned on failure.
    good = good && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, kTagBytes, tag.data()) == 1
           && EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(pt.data()) + total, &len) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!good)
        return fail();
    return QString::fromUtf8(pt.constData(), total + len);
}

} // namespace TQSecretBox
