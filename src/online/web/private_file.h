#pragma once
#include <cstddef>
#include <cstdio>
#include <sys/types.h>

// Files the online services write: always created new, never through a name that already exists.

// Creates path for binary writing with the given mode (O_EXCL, O_NOFOLLOW). Whatever stands at the
// name already (a temporary left by an earlier run, or a link planted there) is removed first and
// never followed. Null, with "create_exclusive" and the reason on the error stream, on failure.
std::FILE* create_exclusive(const char* path, mode_t mode);

// Writes size bytes into path + ".tmp" (created by create_exclusive with mode), flushes it to disk
// and renames it over path, so path holds either the old or the whole new content. 0 or 1.
int replace_file(const char* path, const void* data, std::size_t size, mode_t mode);
