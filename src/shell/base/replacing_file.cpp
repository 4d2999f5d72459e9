#include "shell/base/replacing_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kSuffixLength = 6;
// A temporary older than this belongs to no rewrite still under way: its run was killed.
constexpr time_t kStaleSeconds = 3600;
constexpr char kSuffixCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::string folder_of(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_of(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool is_suffix_character(char c)
{
    return c != '\0' && std::strchr(kSuffixCharacters, c) != nullptr;
}

// "<name>.XXXXXX": the shape of this helper's temporaries for the target called name.
bool is_temporary_of(const char* entry, const std::string& name)
{
    const std::size_t length = std::strlen(entry);
    if (length != name.size() + 1 + kSuffixLength || std::strncmp(entry, name.c_str(), name.size()) != 0 ||
        entry[name.size()] != '.')
        return false;
    for (std::size_t i = name.size() + 1; i < length; ++i)
        if (!is_suffix_character(entry[i])) return false;
    return true;
}

// Temporaries of this target that a killed run left: the user's own, old, and never followed.
void remove_stale_temporaries(const std::string& target)
{
    const std::string folder = folder_of(target);
    const std::string name = name_of(target);
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return;
    const time_t now = std::time(nullptr);
    while (const dirent* entry = readdir(dir)) {
        if (!is_temporary_of(entry->d_name, name)) continue;
        const std::string path = folder + "/" + entry->d_name;
        struct stat info = {};
        if (lstat(path.c_str(), &info) != 0 || info.st_uid != geteuid()) continue;
        if (!S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode)) continue;
        if (now - info.st_mtime > kStaleSeconds) unlink(path.c_str());
    }
    closedir(dir);
}

void random_suffix(char* out)
{
    unsigned char bytes[kSuffixLength] = {};
    if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        // No entropy yet: a name that differs per process and call; O_EXCL keeps a clash harmless.
        static unsigned counter = 0;
        unsigned mix = static_cast<unsigned>(getpid()) * 2654435761u ^ static_cast<unsigned>(std::time(nullptr)) ^
                       (++counter * 40503u);
        for (unsigned char& b : bytes) {
            b = static_cast<unsigned char>(mix);
            mix = mix * 1103515245u + 12345u;
        }
    }
    for (int i = 0; i < kSuffixLength; ++i) out[i] = kSuffixCharacters[bytes[i] % (sizeof kSuffixCharacters - 1)];
    out[kSuffixLength] = '\0';
}

// The file the rewrite replaces: the target, or for a user's file the file a link at the target names.
// 1 with errno when the target may not be rewritten; `existing_mode` is -1 for a new file.
int resolve_target(const char* target, unsigned flags, std::string& real, long& existing_mode)
{
    existing_mode = -1;
    real = target;
    struct stat info = {};
    if (lstat(target, &info) != 0) {
        if (errno == ENOENT) return 0;
        return 1;
    }
    if (!(flags & kUserFile)) {
        // Whatever stands there is replaced by the rename; a link is never followed.
        if (S_ISREG(info.st_mode)) existing_mode = static_cast<long>(info.st_mode & 07777);
        return 0;
    }
    if (S_ISLNK(info.st_mode)) {
        char resolved[PATH_MAX];
        if (realpath(target, resolved) == nullptr) return 1;  // a link to nothing: ENOENT
        real = resolved;
        if (stat(resolved, &info) != 0) return 1;
    }
    if (!S_ISREG(info.st_mode)) {
        errno = EINVAL;
        return 1;
    }
    // Made read-only by its user (mode bits count even where the user could write anyway).
    if ((info.st_mode & 0222) == 0) {
        errno = EACCES;
        return 1;
    }
    if (access(real.c_str(), W_OK) != 0) return 1;
    existing_mode = static_cast<long>(info.st_mode & 07777);
    return 0;
}

void sync_folder(const std::string& path)
{
    const int fd = open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

int replacing_file_open(ReplacingFile& out, const char* target, mode_t mode, unsigned flags)
{
    out = ReplacingFile{};
    if (target == nullptr || target[0] == '\0') {
        errno = ENOENT;
        return 1;
    }
    std::string real;
    long existing_mode = -1;
    if (resolve_target(target, flags, real, existing_mode) != 0) return 1;
    remove_stale_temporaries(real);
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        char suffix[kSuffixLength + 1];
        random_suffix(suffix);
        temporary = real + "." + suffix;
        // The kernel applies the umask to a new file's mode; a link at the name makes this fail.
        fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode & 0777);
        if (fd < 0 && errno != EEXIST) return 1;
    }
    if (fd < 0) return 1;
    if (existing_mode >= 0 && fchmod(fd, static_cast<mode_t>(existing_mode) & mode) != 0) {
        const int saved = errno;
        close(fd);
        unlink(temporary.c_str());
        errno = saved;
        return 1;
    }
    out.file = fdopen(fd, "wb");
    if (out.file == nullptr) {
        const int saved = errno;
        close(fd);
        unlink(temporary.c_str());
        errno = saved;
        return 1;
    }
    out.temporary = temporary;
    out.target = real;
    return 0;
}

int close_synced(std::FILE* file)
{
    if (file == nullptr) {
        errno = EBADF;
        return 1;
    }
    int failure = std::ferror(file) != 0 ? (errno != 0 ? errno : EIO) : 0;
    if (std::fflush(file) != 0 && failure == 0) failure = errno;
    if (fsync(fileno(file)) != 0 && failure == 0) failure = errno;
    if (std::fclose(file) != 0 && failure == 0) failure = errno;
    if (failure == 0) return 0;
    errno = failure;
    return 1;
}

int rename_into_place(const char* temporary, const char* target)
{
    if (std::rename(temporary, target) != 0) return 1;
    sync_folder(target);
    return 0;
}

int replacing_file_commit(ReplacingFile& file)
{
    if (file.file == nullptr) {
        errno = EBADF;
        return 1;
    }
    std::FILE* f = file.file;
    file.file = nullptr;
    if (close_synced(f) == 0 && rename_into_place(file.temporary.c_str(), file.target.c_str()) == 0) return 0;
    const int saved = errno;
    unlink(file.temporary.c_str());
    errno = saved;
    return 1;
}

void replacing_file_abandon(ReplacingFile& file)
{
    const int saved = errno;
    if (file.file != nullptr) std::fclose(file.file);
    file.file = nullptr;
    if (!file.temporary.empty()) unlink(file.temporary.c_str());
    errno = saved;
}

int write_file_atomic(const char* target, const std::string& text, mode_t mode, unsigned flags)
{
    ReplacingFile file;
    if (replacing_file_open(file, target, mode, flags) != 0) return 1;
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), file.file) != text.size()) {
        const int saved = errno != 0 ? errno : EIO;
        replacing_file_abandon(file);
        errno = saved;
        return 1;
    }
    return replacing_file_commit(file);
}

std::FILE* create_exclusive(const char* path, mode_t mode)
{
    if (path == nullptr || path[0] == '\0') {
        errno = ENOENT;
        return nullptr;
    }
    // unlink removes a link itself, never what it names.
    if (unlink(path) != 0 && errno != ENOENT) return nullptr;
    const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode & 0777);
    if (fd < 0) return nullptr;
    std::FILE* file = fdopen(fd, "wb");
    if (file == nullptr) {
        const int saved = errno;
        close(fd);
        unlink(path);
        errno = saved;
    }
    return file;
}

const char* file_failure_text(int error)
{
    return error == EINVAL ? "not a regular file" : std::strerror(error);
}
