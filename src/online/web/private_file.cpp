/*
 * Creates files under fresh names and replaces existing ones in a single step. replace_file writes
 * a temporary file made by create_exclusive and renames it over the target once its content has
 * reached the disk.
 */
#include "online/web/private_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

std::FILE* create_exclusive(const char* path, mode_t mode)
{
    // A missing file is the normal case and no failure.
    if (unlink(path) != 0 && errno != ENOENT) {
        std::fprintf(stderr, "create_exclusive: cannot remove %s: %s\n", path, std::strerror(errno));
        return nullptr;
    }
    const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) {
        std::fprintf(stderr, "create_exclusive: cannot create %s: %s\n", path, std::strerror(errno));
        return nullptr;
    }
    std::FILE* file = fdopen(fd, "wb");
    // fdopen takes over the descriptor only when it succeeds.
    if (file == nullptr) close(fd);
    return file;
}

int replace_file(const char* path, const void* data, std::size_t size, mode_t mode)
{
    const std::string temporary = std::string(path) + ".tmp";
    std::FILE* file = create_exclusive(temporary.c_str(), mode);
    if (file == nullptr) return 1;
    bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    // The call stands before "&& written" so that it runs even after an earlier failure; in the
    // fclose line this is what closes the file in each case.
    written = std::fflush(file) == 0 && written;
    written = fsync(fileno(file)) == 0 && written;
    written = std::fclose(file) == 0 && written;
    if (!written || std::rename(temporary.c_str(), path) != 0) {
        std::fprintf(stderr, "replace_file: cannot replace %s: %s\n", path, std::strerror(errno));
        std::remove(temporary.c_str());
        return 1;
    }
    return 0;
}
