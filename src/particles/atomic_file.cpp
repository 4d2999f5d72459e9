/*
 * Replaces a file's contents in one step by writing a temporary beside it and renaming that over
 * the path. On failure the temporary is removed and errno tells the cause.
 */
#include "particles/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool write_all(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        // An interrupted write is repeated; a partial one continues from the bytes already done.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

int write_file_atomic(const char* path, const std::string& text)
{
    if (path == nullptr || path[0] == '\0') {
        errno = EINVAL;
        return 1;
    }
    // mkstemp opens with O_CREAT | O_EXCL in the target's own folder, so the rename never crosses a file system.
    std::string temporary = std::string(path) + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) return 1;
    // mkstemp creates the file for its owner only.
    bool ok = fchmod(fd, 0644) == 0;
    ok = ok && write_all(fd, text);
    // Synced before the rename, so the new name does not appear ahead of its data.
    ok = ok && fsync(fd) == 0;
    // Saved because close and unlink may overwrite errno.
    int saved = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    if (ok && std::rename(temporary.c_str(), path) == 0) return 0;
    if (ok) saved = errno;
    ::unlink(temporary.c_str());
    errno = saved;
    return 1;
}
