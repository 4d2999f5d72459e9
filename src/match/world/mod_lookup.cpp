/*
 * Maps a bare mod name to a path, refusing names that would need cleaning. Lookup tries the
 * command-line mod first, then the exact name in the mod folder, then a scan ignoring case. Both
 * path functions clear the output before checking the name, so a refused name leaves no old path
 * behind.
 */
#include "match/world/mod_lookup.h"
#include <dirent.h>
#include <strings.h>
#include "shell/base/command_line.h"
#include "shell/base/regular_file.h"
#include "shell/base/safe_name.h"

namespace {
std::string mod_folder = "data/mod";

}  // namespace

void set_mod_folder(const char* folder) { mod_folder = folder ? folder : "data/mod"; }
const char* get_mod_folder() { return mod_folder.c_str(); }

int find_mod_file(const char* name, std::string& path) {
    path.clear();
    if (!name || !*name) return 1;
    std::string bare = safe_bare_name(name);
    // A name that needed cleaning is refused rather than silently turned into another file.
    if (bare.empty() || bare != name) return 1;
    // The mod the user named by its path on the command line.
    if (!mod_argument_path.empty() && bare == mod_argument && is_regular_file(mod_argument_path.c_str())) {
        path = mod_argument_path;
        return 0;
    }
    // The exact spelling goes before the scan because readdir has no fixed order: with "A.tbm" and
    // "a.tbm" both present, the one asked for wins.
    std::string exact = mod_folder + "/" + bare;
    if (is_regular_file(exact.c_str())) {
        path = exact;
        return 0;
    }
    DIR* dir = opendir(mod_folder.c_str());
    if (!dir) return 1;
    int result = 1;
    while (dirent* entry = readdir(dir)) {
        if (strcasecmp(entry->d_name, bare.c_str()) != 0) continue;
        std::string candidate = mod_folder + "/" + entry->d_name;
        // A directory with a matching name is passed over and the scan goes on.
        if (is_regular_file(candidate.c_str())) {
            path = candidate;
            result = 0;
            break;
        }
    }
    closedir(dir);
    return result;
}

int mod_export_path(const char* name, std::string& path) {
    path.clear();
    if (!name) return 1;
    std::string bare = safe_bare_name(name);
    if (bare.empty() || bare != name) return 1;
    return safe_path_in(mod_folder.c_str(), bare.c_str(), path);
}
