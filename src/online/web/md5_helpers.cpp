/*
 * Computes MD5 digests of a text or an open file through the system's MD5 functions and writes
 * them as hexadecimal. md5_hex_string hashes and formats in one go; after md5_file the caller
 * formats the raw digest with md5_digest_hex.
 */
#include "online/web/md5_helpers.h"

#include <cstdint>
#include <cstring>
#include <md5.h>

static_assert(MD5_DIGEST_LENGTH == kMd5DigestBytes);

void md5_hex_string(const char* text, char* out, std::size_t size)
{
    // 32 digits and the terminator: a smaller buffer would take a one-byte overflow.
    if (size < kMd5HexSize) return;
    MD5_CTX context;
    MD5Init(&context);
    MD5Update(&context, reinterpret_cast<const std::uint8_t*>(text), std::strlen(text));
    unsigned char digest[kMd5DigestBytes];
    MD5Final(digest, &context);
    md5_digest_hex(digest, out);
}

int md5_file(std::FILE* file, unsigned char digest[kMd5DigestBytes])
{
    MD5_CTX context;
    MD5Init(&context);
    unsigned char block[1024];
    std::size_t n;
    while ((n = std::fread(block, 1, sizeof block, file)) > 0) MD5Update(&context, block, n);
    // fread returns 0 both at the end and on an error, so ferror tells them apart. On -1 digest is
    // not written.
    if (std::ferror(file)) return -1;
    MD5Final(digest, &context);
    return 0;
}

void md5_digest_hex(const unsigned char digest[kMd5DigestBytes], char out[kMd5HexSize])
{
    static constexpr char kDigits[] = "0123456789abcdef";
    for (std::size_t i = 0; i < kMd5DigestBytes; ++i) {
        // The high half comes first: 0x3F gives "3f".
        out[2 * i] = kDigits[digest[i] >> 4];
        out[2 * i + 1] = kDigits[digest[i] & 0x0F];
    }
    out[2 * kMd5DigestBytes] = '\0';
}
