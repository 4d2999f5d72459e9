/*
 * Puts the program into its own folder and supplies the path, folder and listing helpers that work
 * from there. A caller can pass the result of program_file_path to enter_program_folder, after
 * which relative paths resolve against program_folder. Folder creation runs from
 * ensure_parent_dirs to make_dirs, and file writing is handed to the replacing-file helper.
 */
#include "shell/base/program_folder.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "shell/base/regular_file.h"
#include "shell/base/replacing_file.h"

std::string program_folder;

int program_file_path(std::string& out)
{
    char buffer[PATH_MAX];
    // readlink adds no terminator, so one byte is held back for it.
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (n <= 0) return 1;
    buffer[n] = '\0';
    out = buffer;
    return 0;
}

int enter_program_folder(const char* path)
{
    const char* slash = path == nullptr ? nullptr : std::strrchr(path, '/');
    if (slash == nullptr) {
        std::fprintf(stderr, "Unable to split path %s\n", path == nullptr ? "(null)" : path);
        return 1;
    }
    // A program in the root folder: its folder is "/" itself.
    const std::size_t length = slash == path ? 1 : static_cast<std::size_t>(slash - path);
    const std::string folder(path, length);
    if (chdir(folder.c_str()) != 0) {
        std::fprintf(stderr, "Unable to change to dir %s\n", folder.c_str());
        return 1;
    }
    char cwd[PATH_MAX];
    // getcwd gives the absolute path even when the given one was relative; the folder as passed is
    // the fallback.
    program_folder = getcwd(cwd, sizeof(cwd)) != nullptr ? cwd : folder;
    return 0;
}

void init_data_paths()
{
    const char* appdata = std::getenv("APPDATA");
    if (appdata == nullptr || appdata[0] == '\0') return;
    const std::string folder = std::string(appdata) + "/Zelkadon/";
    // The slash at the end of the folder name makes ensure_parent_dirs create "Zelkadon" itself
    // and not just the folder above it.
    ensure_parent_dirs(folder.c_str());
}

void free_data_paths() {}

const char* map_path(const char* path) { return path; }

int file_exists(const char* path)
{
    // Without blocking: a FIFO at the name would otherwise hold the program until something writes to it.
    const int fd = open_regular_fd(path);
    // A directory or device also ends here, so it counts as not existing.
    if (fd < 0) return 0;
    close(fd);
    return 1;
}

int is_writable(const char* path)
{
    if (access(path, F_OK) == 0) return access(path, W_OK) == 0 ? 1 : 0;
    const char* slash = std::strrchr(path, '/');
    const std::string folder = slash == nullptr ? "." : std::string(path, static_cast<std::size_t>(slash - path));
    // For "/x" the part before the slash is empty and stands for the root folder; a name without a
    // slash is checked against ".".
    return access(folder.empty() ? "/" : folder.c_str(), W_OK) == 0 ? 1 : 0;
}

void make_dirs(const char* path, std::size_t from)
{
    std::string work = path;
    for (std::size_t i = from; i < work.size(); ++i) {
        // "a/b/c" creates "a" and then "a/b"; "c" has no slash after it and is left alone. A
        // leading slash is skipped because the folder before it would be an empty name.
        if (work[i] != '/' || i == 0) continue;
        const std::string folder = work.substr(0, i);
        // A folder that already exists is no failure. Other errors are printed and the loop goes
        // on.
        if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST)
            std::fprintf(stderr, "make_dirs cannot create %s: %s\n", folder.c_str(), std::strerror(errno));
    }
}

void ensure_parent_dirs(const char* path)
{
    struct stat st;
    if (stat(path, &st) == 0) return;
    const char* slash = std::strrchr(path, '/');
    if (slash == nullptr) return;
    // The last slash is kept, since make_dirs creates only what stands before a slash.
    const std::string parent(path, static_cast<std::size_t>(slash - path + 1));
    make_dirs(parent.c_str(), 0);
}

DirListing* dir_list_open(const char* folder)
{
    DIR* dir = opendir(folder);
    if (dir == nullptr) return nullptr;
    auto* listing = new DirListing;
    while (const dirent* entry = readdir(dir)) listing->names.emplace_back(entry->d_name);
    closedir(dir);
    // Sorted, so browsers and the slideshow's first replay do not depend on the file system's order.
    std::sort(listing->names.begin(), listing->names.end());
    return listing;
}

const char* dir_list_next(DirListing* listing)
{
    if (listing == nullptr || listing->next >= listing->names.size()) return nullptr;
    // The pointer belongs to the listing and ends with dir_list_close, so a name needed longer has
    // to be copied.
    return listing->names[listing->next++].c_str();
}

void dir_list_close(DirListing* listing) { delete listing; }

int write_file_replacing(const char* path, const std::string& text)
{
    if (write_file_atomic(path, text) != 0) {
        std::fprintf(stderr, "write_file_replacing cannot replace %s: %s\n", path, file_failure_text(errno));
        return 1;
    }
    return 0;
}
