#pragma once

// Whether a local file matches the digest a list or a request gives for it.
inline constexpr int kDigestUpToDate = 0;
inline constexpr int kDigestDiffers = 1;
inline constexpr int kDigestMissing = 2;
inline constexpr int kDigestUnreadable = 4;  // exists but cannot be opened; errno tells why

// digest is 32 lower-case hexadecimal digits, "0" (any existing file is up to date) or "1" (always
// differs). A file whose reading fails part-way differs.
int compare_file_digest(const char* path, const char* digest);
