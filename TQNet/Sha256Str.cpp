/*
 * Hashes a C string in one OpenSSL call and spells the 32 digest bytes as hex text.
 */
#include "Sha256Str.h"

#include <openssl/evp.h>

#include <cstdio>
#include <cstring>

void SHA256Str(const unsigned char* text, unsigned char* out)
{
    if (!text || !out)
        return;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(text, strlen(reinterpret_cast<const char*>(text)), digest, &len, EVP_sha256(),
                   nullptr) != 1
        || len != 32) {
        // A failed digest yields an empty string, so the caller can tell it from a result.
        out[0] = '\0';
        return;
    }
    static const char hex[] = "0123456789abcdef";
    for (unsigned i = 0; i < 32; ++i) {
        // High nibble first: byte 0xA7 becomes "a7".
        out[2 * i] = static_cast<unsigned char>(hex[digest[i] >> 4]);
        out[2 * i + 1] = static_cast<unsigned char>(hex[digest[i] & 0x0F]);
    }
    out[64] = '\0';
}
