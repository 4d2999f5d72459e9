/*
 * Opens a path first and then checks the open descriptor, so the file checked is the very file
 * that is read.
 */
#include "shell/base/regular_file.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int open_regular_fd(const char* path)
{
    if (path == nullptr || path[0] == '\0') {
        errno = ENOENT;
        return -1;
    }
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat info = {};
    int failure = 0;
    // Clearing the status flags removes O_NONBLOCK and gives blocking reads; close-on-exec is a
    // descriptor flag and stays set.
    if (fstat(fd, &info) != 0) failure = errno;
    else if (!S_ISREG(info.st_mode)) failure = EINVAL;
    else if (fcntl(fd, F_SETFL, 0) != 0) failure = errno;
    if (failure == 0) return fd;
    close(fd);
    // Set after close, which may change errno itself.
    errno = failure;
    return -1;
}

std::FILE* open_regular_file(const char* path)
{
    const int fd = open_regular_fd(path);
    if (fd < 0) return nullptr;
    std::FILE* file = fdopen(fd, "rb");
    if (file == nullptr) {
        const int saved = errno;
        close(fd);
        errno = saved;
    }
    return file;
}

int is_regular_file(const char* path)
{
    struct stat info = {};
    // stat follows links, so the type tested is that of the file a link names.
    return path != nullptr && stat(path, &info) == 0 && S_ISREG(info.st_mode) ? 1 : 0;
}
