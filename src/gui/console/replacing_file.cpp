/*
 * Replaces a file by filling a temporary one and renaming it over the target, so a reader opening
 * the path finds the old content or the complete new one. A successful open must be followed by
 * commit or abandon, which close the stream; write_replacing_file runs the whole sequence.
 */
#include "gui/console/replacing_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int replacing_file_open(ReplacingFile& out, const char* target, mode_t mode)
{
    out = ReplacingFile{};
    if (target == nullptr || target[0] == '\0') return 1;
    // The suffix keeps the temporary file in the target's directory, because rename cannot cross
    // file systems.
    std::string pattern = std::string(target) + ".XXXXXX";
    // mkstemp creates the file with O_EXCL and mode 0600.
    const int fd = mkstemp(pattern.data());
    if (fd < 0) {
        std::fprintf(stderr, "replacing_file_open cannot create a file beside %s: %s\n", target, std::strerror(errno));
        return 1;
    }
    // Unlike a mode given at creation, fchmod is not narrowed by the umask.
    if (fchmod(fd, mode) != 0) {
        close(fd);
        unlink(pattern.c_str());
        return 1;
    }
    out.file = fdopen(fd, "wb");
    if (out.file == nullptr) {
        close(fd);
        unlink(pattern.c_str());
        return 1;
    }
    out.temporary = pattern;
    out.target = target;
    return 0;
}

int replacing_file_commit(ReplacingFile& file)
{
    if (file.file == nullptr) return 1;
    // The order matters: stdio's buffer goes to the kernel, then fsync pushes it to the disk,
    // before the rename exposes it.
    const bool written = std::ferror(file.file) == 0 && std::fflush(file.file) == 0 && fsync(fileno(file.file)) == 0;
    // Closed even after a failed write, so the descriptor is not leaked.
    const bool closed = std::fclose(file.file) == 0;
    file.file = nullptr;
    if (!written || !closed || std::rename(file.temporary.c_str(), file.target.c_str()) != 0) {
        std::fprintf(stderr, "replacing_file_commit cannot replace %s\n", file.target.c_str());
        unlink(file.temporary.c_str());
        return 1;
    }
    return 0;
}

void replacing_file_abandon(ReplacingFile& file)
{
    if (file.file != nullptr) std::fclose(file.file);
    file.file = nullptr;
    if (!file.temporary.empty()) unlink(file.temporary.c_str());
}

int write_replacing_file(const char* target, const std::string& text, mode_t mode)
{
    ReplacingFile file;
    if (replacing_file_open(file, target, mode) != 0) return 1;
    if (std::fwrite(text.data(), 1, text.size(), file.file) != text.size()) {
        replacing_file_abandon(file);
        return 1;
    }
    return replacing_file_commit(file);
}
