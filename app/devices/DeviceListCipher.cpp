/*
 * Turns a password into the text the device list file carries, and back. Encoding copies the UTF-8
 * bytes into a zero-filled 32-byte block, enciphers it in place and writes it as Base64; decoding
 * reverses these steps and stops at the first zero byte. Both directions fetch the key through
 * exportKey on each pass, so they match as long as the setting stays the same. Input of the wrong
 * size or form gives an empty string.
 */
#include "DeviceListCipher.h"

#include <TQAppSettingItem.h>

#include <QLoggingCategory>
#include <QStringDecoder>

#include <openssl/evp.h>

#include <cstring>

Q_LOGGING_CATEGORY(lcDeviceList, "tq.devices.list", QtWarningMsg)

namespace DeviceListCipher {

namespace {

constexpr int Block = 16;
constexpr int PasswordBlock = 32;

const TQAppSettingItem<QString>& keySetting()
{
    static const TQAppSettingItem<QString> item(QStringLiteral("function-customize/device_export_key"),
                                                defaultKeyHex());
    return item;
}

// One ECB pass over whole blocks, without padding.
void crypt(char* buffer, int length, bool encrypt)
{
    if (length <= 0)
        return;
    // Rounds up to whole blocks, 17 to 32 and 16 to 16, so the buffer must reach that far even
    // where length ends earlier.
    const int bytes = (length + Block - 1) / Block * Block;
    const QByteArray key = exportKey();
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    if (!ctx)
        return;
    int out = 0;
    if (EVP_CipherInit_ex(ctx, EVP_aes_128_ecb(), nullptr, reinterpret_cast<const unsigned char*>(key.constData()),
                          nullptr, encrypt ? 1 : 0)
        == 1) {
        // With padding off the output is as long as the input, which the in-place pass needs, and
        // whole blocks leave nothing for a final call.
        EVP_CIPHER_CTX_set_padding(ctx, 0);
        auto* data = reinterpret_cast<unsigned char*>(buffer);
        EVP_CipherUpdate(ctx, data, &out, data, bytes);
    }
    EVP_CIPHER_CTX_free(ctx);
}

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of Alphabet. The terminating zero and "=" also give -1, which is how a group cut
// short is noticed.
int sextet(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

} // namespace

QString defaultKeyHex()
{
    return QStringLiteral("5a3c9e17b2f04d6881ce2a75f3096bd4");
}

QByteArray exportKey()
{
    const QString text = keySetting().value().trimmed();
    const QByteArray key = QByteArray::fromHex(text.toLatin1());
    // fromHex skips characters that are not hex digits, so the size of its result alone would
    // accept 32 digits with spaces among them; the text itself is checked too.
    bool hex = text.size() == 2 * Block;
    for (QChar c : text)
        hex = hex && (c.isDigit() || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')));
    if (hex && key.size() == Block)
        return key;
    qCWarning(lcDeviceList) << "the device export key setting is not 32 hex digits; using the built-in key";
    return QByteArray::fromHex(defaultKeyHex().toLatin1());
}

char* aes_endec(char* buffer, int length)
{
    if (length == 0)
        length = int(std::strlen(buffer)) + 1;
    crypt(buffer, length, true);
    return buffer;
}

// Has no text length for 0, as enciphered bytes may contain zeros that strlen would stop at.
char* aes_dec(char* buffer, int length)
{
    crypt(buffer, length, false);
    return buffer;
}

void base64_bits_to_64(char* out, const unsigned char* in, int length)
{
    int o = 0;
    for (int i = 0; i < length; i += 3) {
        const int n = qMin(3, length - i);
        // Joins up to three bytes into 24 bits, which are then cut into four sextets: "Ma" is
        // 0x4D6100 and gives "TWE=".
        const unsigned v = unsigned(in[i]) << 16 | (n > 1 ? unsigned(in[i + 1]) << 8 : 0u) | (n > 2 ? in[i + 2] : 0u);
        out[o++] = Alphabet[v >> 18 & 63];
        out[o++] = Alphabet[v >> 12 & 63];
        out[o++] = n > 1 ? Alphabet[v >> 6 & 63] : '=';
        out[o++] = n > 2 ? Alphabet[v & 63] : '=';
    }
    out[o] = 0;
}

int base64_64_to_bits(char* out, const char* in)
{
    int written = 0;
    while (*in && *in != '\r') {
        int s[4];
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = in[k];
            // "=" only closes a group, in its last one or two places.
            if (c == '=' && k >= 2 && (k == 3 || in[3] == '=')) {
                s[k] = 0;
                ++pad;
                continue;
            }
            s[k] = sextet(c);
            if (s[k] < 0)
                return -1;
        }
        const unsigned v = unsigned(s[0]) << 18 | unsigned(s[1]) << 12 | unsigned(s[2]) << 6 | unsigned(s[3]);
        out[written++] = char(v >> 16);
        // One "=" leaves two bytes and two leave one: "TWE=" gives back "Ma".
        if (pad < 2)
            out[written++] = char(v >> 8 & 0xff);
        if (pad < 1)
            out[written++] = char(v & 0xff);
        if (pad)
            break;
        in += 4;
    }
    return written;
}

QString encipherPassword(const QString& password)
{
    QByteArray bytes = password.toUtf8();
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    if (bytes.isEmpty() || bytes.size() > PasswordBlock)
        return {};
    char block[PasswordBlock] = {};
    std::memcpy(block, bytes.constData(), size_t(bytes.size()));
    aes_endec(block, PasswordBlock);
    // 32 bytes make 11 groups, so this is 4 * 11 + 1 = 45 characters with the terminating zero.
    char text[4 * ((PasswordBlock + 2) / 3) + 1];
    base64_bits_to_64(text, reinterpret_cast<const unsigned char*>(block), PasswordBlock);
    return QString::fromLatin1(text);
}

QString decipherPassword(const QString& attribute)
{
    const QByteArray text = attribute.toLatin1();
    if (text.isEmpty() || text.size() > 64)
        return {};
    // 64 characters decode to at most 48 bytes.
    char buffer[64] = {};
    if (base64_64_to_bits(buffer, text.constData()) != PasswordBlock)
        return {};
    aes_dec(buffer, PasswordBlock);
    // A 32-byte password fills the block without a terminating zero, so the length search is
    // bounded.
    const QByteArray bytes(buffer, int(qstrnlen(buffer, PasswordBlock)));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() does its work on conversion to QString, so this must come before hasError() is
    // asked.
    const QString decoded = utf8.decode(bytes);
    // Files of older exports carry Latin-1 blocks.
    return utf8.hasError() ? QString::fromLatin1(bytes) : decoded;
}

} // namespace DeviceListCipher
