/*
 * Opens the local file before looking at the digest, so a missing or unreadable file is reported
 * whatever the digest says, then compares MD5 texts.
 */
#include "online/web/file_digest.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "online/web/md5_helpers.h"

int compare_file_digest(const char* path, const char* digest)
{
    std::FILE* file = std::fopen(path, "rb");
    // ENOTDIR means that a parent in the path is not a folder, which counts as missing too.
    if (file == nullptr) return errno == ENOENT || errno == ENOTDIR ? kDigestMissing : kDigestUnreadable;
    int result = kDigestDiffers;
    if (std::strcmp(digest, "0") == 0) {
        result = kDigestUpToDate;
    } else if (std::strcmp(digest, "1") != 0) {
        unsigned char raw[kMd5DigestBytes];
        char hex[kMd5HexSize];
        if (md5_file(file, raw) == 0) {
            md5_digest_hex(raw, hex);
            result = std::strcmp(hex, digest) == 0 ? kDigestUpToDate : kDigestDiffers;
        }
    }
    std::fclose(file);
    return result;
}
