/*
 * Turns passwords into salted hash texts and checks passwords against them. hash() draws a salt,
 * runs derive() and joins scheme, iteration count, salt and hash with "$"; verify() splits that
 * text and runs derive() again with the stored salt and count. Values without the scheme prefix
 * are compared directly as text.
 */
#include "TQPasswordHash.h"

#include <QByteArray>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {

// isHashed() recognises stored rows by this prefix, so changing it would make existing hashes be
// compared as plain passwords.
const QLatin1String kScheme("pbkdf2-sha256");
// Costly enough to slow down guessing from a stolen database file, cheap
// enough for a login on a small machine (about 0.1 s).
const int kIterations = 310000;
// Can change without breaking stored rows, since verify() accepts a salt of any length but zero.
const int kSaltBytes = 16;
// verify() demands exactly this length, so a change would reject every hash stored before.
const int kHashBytes = 32;
// Refuses stored values that would make a login hang.
const int kMaxIterations = 10000000;

// Returns an empty array on failure, which cannot equal the 32 bytes verify() expects.
QByteArray derive(const QString& password, const QByteArray& salt, int iterations)
{
    const QByteArray pw = password.toUtf8();
    QByteArray out(kHashBytes, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(pw.constData(), pw.size(),
                          reinterpret_cast<const unsigned char*>(salt.constData()), salt.size(),
                          iterations, EVP_sha256(), out.size(),
                          reinterpret_cast<unsigned char*>(out.data())) != 1)
        return QByteArray();
    return out;
}

bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    // The sizes must match first, because CRYPTO_memcmp reads the same length from both arrays.
    return a.size() == b.size() && CRYPTO_memcmp(a.constData(), b.constData(), a.size()) == 0;
}

} // namespace

namespace TQPasswordHash {

QString hash(const QString& password)
{
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), salt.size()) != 1)
        return QString();
    const QByteArray h = derive(password, salt, kIterations);
    if (h.isEmpty())
        return QString();
    // Base64 contains no "$", so the text splits back into exactly four parts. The count is stored
    // too, so raising kIterations leaves older rows verifiable.
    return QStringLiteral("%1$%2$%3$%4")
        .arg(kScheme)
        .arg(kIterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(h.toBase64()));
}

bool isHashed(const QString& stored)
{
    return stored.startsWith(kScheme + QLatin1Char('$'));
}

bool verify(const QString& password, const QString& stored)
{
    if (!isHashed(stored))
        return sameBytes(password.toUtf8(), stored.toUtf8());
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4)
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < 1 || iterations > kMaxIterations)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    if (salt.isEmpty() || expected.size() != kHashBytes)
        return false;
    return sameBytes(derive(password, salt, iterations), expected);
}

} // namespace TQPasswordHash
