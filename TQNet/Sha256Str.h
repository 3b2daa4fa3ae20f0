// SHA-256 of a credential as 64 lowercase hex digits.
#pragma once

// Writes the digest of the NUL-terminated text and a NUL into out (65 bytes);
// nothing for a null argument.
void SHA256Str(const unsigned char* text, unsigned char* out);
