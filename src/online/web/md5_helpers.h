#pragma once
#include <cstddef>
#include <cstdio>

// MD5 (RFC 1321) digests for the web login, the download checks and the updater.

inline constexpr std::size_t kMd5DigestBytes = 16;
inline constexpr std::size_t kMd5HexSize = 33;  // 32 lower-case hexadecimal digits and a terminator

// The MD5 of the text's bytes as 32 lower-case hexadecimal digits and a terminator in out. Does
// nothing when size is below 33, the room those need.
void md5_hex_string(const char* text, char* out, std::size_t size);

// The MD5 of everything left to read in file, read in 1,024-byte blocks: 0, or -1 when reading failed.
int md5_file(std::FILE* file, unsigned char digest[kMd5DigestBytes]);

// A 16-byte digest as 32 lower-case hexadecimal digits and a terminator; out holds 33 bytes.
void md5_digest_hex(const unsigned char digest[kMd5DigestBytes], char out[kMd5HexSize]);
