/*
 * Keeps the names of files found in four fixed folders, one FileList per kind. Each list_ function
 * goes through fill_list, which looks up folder and name part in kListSources, refills that kind's
 * list and stores the count in its global. The lists have to exist first, so create_file_lists
 * comes before any listing.
 */
#include "shell/base/file_lists.h"

#include <cstdio>
#include <cstring>

#include "shell/base/program_folder.h"
#include "shell/base/text_helpers.h"

FileList* file_lists = nullptr;
int replay_count = 0, script_count = 0, mod_count = 0, shader_count = 0;

int FileList::fill(const char* folder, const char* part)
{
    // Clearing first leaves the list empty, not stale, when the folder cannot be opened.
    clear();
    DirListing* listing = dir_list_open(folder);
    if (listing == nullptr) {
        std::fprintf(stderr, "cant open the directory %s\n", folder);
        return -1;
    }
    while (const char* entry = dir_list_next(listing)) {
        // The part may stand anywhere: "rpl" keeps both "a.rpl" and "rpl.txt". The longest name
        // kept has 62 characters.
        if (std::strstr(entry, part) == nullptr || std::strlen(entry) >= 63) continue;
        std::array<char, 64> kept;
        n_strncpyz(kept.data(), entry, kept.size());
        names.push_back(kept);
    }
    dir_list_close(listing);
    return count();
}

void FileList::clear() { names.clear(); }

const char* FileList::name(int index) const
{
    if (index < 0 || index >= count()) return nullptr;
    return names[static_cast<std::size_t>(index)].data();
}

void create_file_lists()
{
    if (file_lists == nullptr) file_lists = new FileList[kFileListCount];
}

void delete_file_lists()
{
    delete[] file_lists;
    file_lists = nullptr;
}

namespace {

struct ListSource {
    const char* folder;
    const char* part;
    int* count;
};

// Indexed by FileListKind, so the rows must stay in the order of that enum.
constexpr ListSource kListSources[] = {
    {"replay", "rpl", &replay_count},
    {"data/script", "lua", &script_count},
    {"data/mod", "zkm", &mod_count},
    {"data/shader", "inc", &shader_count},
};

int fill_list(int kind)
{
    if (file_lists == nullptr) return -1;
    const ListSource& source = kListSources[kind];
    // A failed listing returns -1 to the caller but stores a count of 0.
    const int n = file_lists[kind].fill(source.folder, source.part);
    *source.count = n < 0 ? 0 : n;
    return n;
}

}  // namespace

int list_replays() { return fill_list(FILE_LIST_REPLAYS); }
int list_scripts() { return fill_list(FILE_LIST_SCRIPTS); }
int list_mods() { return fill_list(FILE_LIST_MODS); }
int list_shaders() { return fill_list(FILE_LIST_SHADERS); }

FileList* get_file_list(int kind)
{
    if (file_lists == nullptr || kind < 0 || kind > FILE_LIST_SHADERS) return nullptr;
    return &file_lists[kind];
}
