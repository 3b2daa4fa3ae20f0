// How the device list file carries device passwords: each password as a
// 32-byte block enciphered with AES-128 in ECB mode under the installation's
// export key, then Base64. Files move only between installations that share
// the key, so it is a setting ("function-customize/device_export_key", 32
// hex digits) whose default is the key every installation has always used.
#pragma once

#include <QByteArray>
#include <QString>

namespace DeviceListCipher {

// The 16-byte key: the setting, or the built-in key when the setting is not
// 32 hex digits (with a warning that does not show the value).
QByteArray exportKey();
QString defaultKeyHex();

// Enciphers in place the 16-byte blocks that begin below length; a length
// of 0 means the text length of buffer plus its terminating zero. The
// buffer holds whole blocks. Returns buffer.
char* aes_endec(char* buffer, int length);
// Deciphers in place the 16-byte blocks that begin below length; nothing
// for 0 or less. Returns buffer.
char* aes_dec(char* buffer, int length);

// Writes the Base64 text of length bytes and a terminating zero; out holds
// 4 * ceil(length / 3) + 1 bytes.
void base64_bits_to_64(char* out, const unsigned char* in, int length);
// Decodes groups of four characters until the end of the text, a carriage
// return or a group ending in "="; the number of bytes written, or -1 at a
// character outside the alphabet. out holds 3 bytes per group.
int base64_64_to_bits(char* out, const char* in);

// The "Password" attribute of a password: 44 characters, or empty when the
// password is empty or longer than 32 bytes in UTF-8.
QString encipherPassword(const QString& password);
// The password of an enciphered attribute; empty for anything that is not
// the Base64 of exactly one 32-byte block.
QString decipherPassword(const QString& attribute);

} // namespace DeviceListCipher
