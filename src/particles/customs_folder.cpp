/*
 * Derives a customisation folder name from a player name and builds the paths below the customs
 * root. Path building runs in layers: the folder check gives the directory, the file step adds a
 * file name, and the prepare step also creates the directories. Each layer prints its refusal
 * under the caller's function name and leaves the output path empty on failure.
 */
#include "particles/customs_folder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "shell/base/safe_name.h"

void customs_folder_name(const char* player_name, char (&out)[CUSTOMS_FOLDER_SIZE])
{
    out[0] = '\0';
    if (player_name == nullptr) return;
    const char* open = std::strchr(player_name, '[');
    // The search starts at the '[', so an earlier ']' is ignored: "a]b[c]d" gives "a]bd". Without
    // a closing bracket the name keeps its '['.
    const char* close = open != nullptr ? std::strchr(open, ']') : nullptr;
    std::string folder;
    // The limit counts kept characters, so a clan tag uses up none of the 31.
    for (const char* p = player_name; *p != '\0' && folder.size() < CUSTOMS_FOLDER_SIZE - 1; ++p) {
        if (close != nullptr && p >= open && p <= close) continue;
        folder.push_back(*p >= 'A' && *p <= 'Z' ? static_cast<char>(*p - 'A' + 'a') : *p);
    }
    // A name the helper would have to clean is no folder at all, rather than some other player's folder.
    if (folder.empty() || safe_bare_name(folder.c_str(), CUSTOMS_FOLDER_SIZE - 1) != folder) return;
    // The extra byte is the terminator; the loop's limit guarantees it fits.
    std::memcpy(out, folder.c_str(), folder.size() + 1);
}

std::string lower_case_path(const char* path)
{
    std::string out = path != nullptr ? path : "";
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

int customs_folder_path(const char* function, const char* folder, std::string& dir)
{
    dir.clear();
    if (folder == nullptr || safe_bare_name(folder) != folder || safe_path_in(CUSTOMS_ROOT, folder, dir) != 0) {
        dir.clear();
        std::fprintf(stderr, "%s refused folder name\n", function);
        return 1;
    }
    dir = lower_case_path(dir.c_str());
    return 0;
}

int customs_file_path(const char* function, const char* folder, const char* file, std::string& path)
{
    path.clear();
    std::string dir;
    if (customs_folder_path(function, folder, dir) != 0) return 1;
    if (safe_path_in(dir.c_str(), file, path) != 0) {
        std::fprintf(stderr, "%s refused file name\n", function);
        return 1;
    }
    path = lower_case_path(path.c_str());
    return 0;
}

namespace {
int make_one(const char* function, const char* folder)
{
    // A directory that already exists counts as success, so repeated saves work.
    if (mkdir(folder, 0755) == 0 || errno == EEXIST) return 0;
    std::fprintf(stderr, "%s cannot create %s: %s\n", function, folder, std::strerror(errno));
    return 1;
}
}  // namespace

int prepare_customs_file(const char* function, const char* folder, const char* file, std::string& path)
{
    std::string dir;
    // Both names are checked before any directory is made, so a refusal leaves nothing on disk.
    if (customs_folder_path(function, folder, dir) != 0 || customs_file_path(function, folder, file, path) != 0)
        return 1;
    // mkdir makes one level at a time, so the root has to come first.
    if (make_one(function, CUSTOMS_ROOT) == 0 && make_one(function, dir.c_str()) == 0) return 0;
    path.clear();
    return 1;
}
