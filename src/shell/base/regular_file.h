#pragma once
// Files from outside are read only when they are regular files: a FIFO or a device named as a
// settings file, a texture, a mod or a replay would block the program or never end.
#include <cstdio>

// Opens path for binary reading: the descriptor is opened without blocking (a FIFO without a writer
// cannot hold the program here), checked to be a regular file and then read normally. Null with errno
// on failure (EINVAL: the name is no regular file; file_failure_text gives the words).
std::FILE* open_regular_file(const char* path);
// open_regular_file as a descriptor (O_RDONLY | O_CLOEXEC, blocking reads): -1 with errno on failure.
int open_regular_fd(const char* path);
// 1 when path names a regular file (a link to one counts), else 0.
int is_regular_file(const char* path);
